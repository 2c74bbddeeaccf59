#pragma once

class TCommandContext;
class TCommandRegistry;

// "Fractal Box Counting...": for a selected image the image's own counting; for a mesh
// (its vertices, or its isopoints when the user chooses them) or a point cloud, the points
// in world coordinates go to the modal "Fractal Box Counting" window.
void RegisterFractalBoxCommand(TCommandRegistry& commands, TCommandContext& window);
