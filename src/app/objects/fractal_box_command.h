#pragma once

#include <functional>

class Bitmap;
class TCommandContext;
class TCommandRegistry;

// Draws into a w x h target of the main rendering context and reads it into picture.
using TFractalBoxRender =
    std::function<bool(int w, int h, const std::function<void()>& draw, Bitmap& picture)>;

// "Fractal Box Counting...": for a selected image the image's own counting; for a mesh
// (its vertices, or its isopoints when the user chooses them) or a point cloud, the points
// in world coordinates go to the modal "Fractal Box Counting" window, whose box plot
// renders through render.
void RegisterFractalBoxCommand(TCommandRegistry& commands, TCommandContext& window,
                               TFractalBoxRender render);
