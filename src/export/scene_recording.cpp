#include "export/scene_recording.h"

#include <exception>

#include "render/draw_pass.h"

std::unique_ptr<VDrawCanvas> RecordScene(const std::function<bool(Bitmap&)>& draw)
{
  auto canvas = std::make_unique<VDrawCanvas>();
  bool drawn = false;
  {
    TDrawPassScope pass;
    pass->vdRecording = true;
    pass->vdCanvas = canvas.get();
    Bitmap picture;
    try {
      drawn = draw(picture);
    } catch (const std::exception&) {
      drawn = false;
    }
  }
  if (!drawn) return nullptr;
  canvas->CloseAll();
  return canvas;
}
