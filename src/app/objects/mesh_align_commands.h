#pragma once

#include <functional>

#include "framework/vector_types.h"

class TCommandContext;
class TCommandRegistry;
class TMeshAlignFrm;

// "Mesh Registration..." shows the Align Meshes window, "Align to Mesh..." shows it in its
// dataset mode, and "Position / Rotation / Scale..." shows the object-position dialog.
// Both follow every change of the selection and of the open patients; the dialog also
// follows every movement. display3DMode tells whether the 3D page is the active one.
void RegisterMeshAlignCommands(TCommandRegistry& commands, TCommandContext& window,
                               std::function<bool()> display3DMode);

// The position dialog follows the selected record's pose, when it is shown.
void RefreshPositionWindow();
// The Align Meshes window follows the selection (its counts), when it is shown.
void RefreshAlignWindow();
// A ray of the 3D digitizer: while the Align Meshes window is shown it takes a pair point
// there (true); otherwise false and nothing happens.
bool AlignmentPairRay(const vectord3& origin, const vectord3& direction);
// Whether the Align Meshes window is shown.
bool AlignmentWindowShown();
// Presses the Align Meshes window's Align button while the window is shown (true);
// otherwise false and nothing happens.
bool PressAutoAlignButton();
// The Align Meshes window's pair points in the 3D view, while it is shown.
void DrawAlignmentPairs();
// Closes the Align Meshes window when it is shown (the program is ending).
void CloseMeshAlignWindow();
// The program's Align Meshes window, made hidden at its first use: the aligner of scripts.
TMeshAlignFrm& MeshAligner(TCommandContext& window);
