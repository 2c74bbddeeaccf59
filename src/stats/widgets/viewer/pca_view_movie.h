#pragma once
// Frames of the PCA viewer's movies along its keyframes: a frame sets the component
// values between two keyframes, and the shape view or the plot is rendered off screen.

#include <cstdint>

class Bitmap;
class TPCAViewForm;

// Sets the component values of movie frame f (0-based) and keeps them in
// pcaFramePosition; nothing for a frame beyond the last.
void SetMovieFrame(TPCAViewForm& form, int32_t f);
// The shown 3D view (the shape view unless the page "Plot" is shown) rendered at frame f
// into picture at the movie size w x h; the window's own component values are the same
// afterwards. False for a frame beyond the last or when rendering fails.
bool SetToMovieFrames(TPCAViewForm& form, Bitmap& picture, int32_t f, int32_t w, int32_t h);
// The movie slider at position (frame position - 1 is the frame).
void MovieTrackBarChange(TPCAViewForm& form, int position);
// Rebuilds the movie frames of the keyframes onto the movie slider: disabled below two
// keyframes (false), else enabled over every frame and set to the last (toLast) or the
// first, which is shown.
bool CalcMovieFrames(TPCAViewForm& form, bool toLast);
