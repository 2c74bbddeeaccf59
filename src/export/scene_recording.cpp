/*
 * Runs a draw callback with a recording canvas attached to the draw pass and hands over the canvas
 * once it is closed.
 */
#include "export/scene_recording.h"

#include "render/draw_pass.h"

TResult<std::unique_ptr<VDrawCanvas>> RecordScene(const std::function<bool(Bitmap&)>& draw)
{
  auto canvas = std::make_unique<VDrawCanvas>();
  // This failure stands when draw returns false without raising.
  TStatus status = TStatus::Failure("The view could not be drawn off screen");
  {
    TDrawPassScope pass;
    pass->vdRecording = true;
    pass->vdCanvas = canvas.get();
    Bitmap picture;
    try {
      if (draw(picture)) status = {};
    } catch (const std::exception& e) {
      status = TStatus::FromException(e);
    }
  }
  if (!status.Ok()) return status;
  canvas->CloseAll();
  return canvas;
}
