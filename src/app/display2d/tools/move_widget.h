#pragma once

// The "Object Widget" toggle: while it is on, the Orbit tool moves the selected image by
// its frame on the 2D display, and the 3D view shows the move widget of the selected
// record (the pivot, the object's handles or both).
extern bool WidgetVisible;
