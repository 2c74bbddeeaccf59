#pragma once
// The PCA viewer's 3D shape view in its window, and the pictures of its 3D views: the
// shape view (page "Graph", tab "3D") or the scatter plot (page "Plot").

#include <string>

class Bitmap;
class TPCAViewForm;

// Puts the shape view into OpenGLPaintBox and wires "Copy 3D as Image" and the movie
// slider.
void InstallShapeView3D(TPCAViewForm& form);

// Whether a 3D view is shown: the page "Plot", or the page "Graph" with its tab "3D".
bool Is3DExport(const TPCAViewForm& form);
bool PlotShown(const TPCAViewForm& form);

// The shown 3D view (the shape view unless plot) rendered off screen at w x h pixels;
// false, the picture unchanged, when it cannot be.
bool GetOpenGL3D_OffScreen(TPCAViewForm& form, Bitmap& picture, int w, int h, bool plot);

// "Copy 3D as Image": the shown 3D view at its panel's size to the clipboard.
void ActionCopy3DImageExecute(TPCAViewForm& form);

// The file chosen in the window's save dialog (Qt filter; a name typed without an
// extension gets defaultExt; an existing file is asked about), starting in folder (the
// dialog's own choice when empty); empty when cancelled.
std::string ChooseSaveFile(TPCAViewForm& form, const char* filter, const char* defaultExt,
                           const std::string& folder = {});
