#pragma once

#include <functional>
#include <memory>

#include "framework/status.h"
#include "platform/bitmap.h"
#include "render/recorder/vdraw_canvas.h"

// A scene drawn once with the recorder on, for the 3D PDF: `draw` renders into the
// bitmap it is given and says whether it drew. Answers the closed recording, or why there
// is none: what the drawing raised, or "The view could not be drawn off screen".
TResult<std::unique_ptr<VDrawCanvas>> RecordScene(const std::function<bool(Bitmap&)>& draw);
