#pragma once
// The PCA viewer's exports that need the program's export layer: "Export as Image..." of
// its 3D views (the Save Image Options dialog, then PNG, JPEG or BMP), "Export as
// 3D-PDF..." of the shape view (recorded scene, U3D, the PDF with its fifteen views) and
// "Create Movie..." (an AVI movie or numbered JPEG or BMP files along the keyframes,
// written under the long-operation runner; Stop leaves no file).

class TPCAViewForm;

// Wires the viewer's three commands.
void InstallPCAViewerExports(TPCAViewForm& form);
