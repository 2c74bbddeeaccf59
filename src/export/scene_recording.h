#pragma once

#include <functional>
#include <memory>

#include "platform/bitmap.h"
#include "render/recorder/vdraw_canvas.h"

// A scene drawn once with the recorder on, for the 3D PDF: `draw` renders into the
// bitmap it is given and says whether it drew. Returns the closed recording, or null
// when the drawing failed or threw.
std::unique_ptr<VDrawCanvas> RecordScene(const std::function<bool(Bitmap&)>& draw);
