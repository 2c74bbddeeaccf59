#pragma once

class Bitmap;

// Turns the bitmap about its middle by the angle (radians, clockwise on screen as y grows
// downwards) into a bitmap just large enough for the turned picture; samples are bilinear
// and opaque, corners outside the source opaque white. Nothing for a null bitmap.
void RotateBitmapFree(Bitmap* bitmap, double angle);

// Quarter and half turns without resampling: 90 clockwise, -90 counter-clockwise, 180.
// Any other angle, or a null bitmap, leaves it as it is.
void RotateBitmapRight(Bitmap* bitmap, double degrees);
