#pragma once

#include "app/objects/object_rendering.h"
#include "ui/slices/vol_slice_frm.h"

class TMainForm;

// The 3D view of the main window as the object commands use it.
class TMainFormObjectRendering final : public TObjectRendering {
public:
  explicit TMainFormObjectRendering(TMainForm& form) : form_(form) {}

  bool ViewExtent(int32_t& W, int32_t& H, double& h, double& r) override;
  std::array<int32_t, 2> MaxPictureSize() override;
  bool ScenePicture(Bitmap& picture, int32_t width, int32_t height, bool keepAlpha) override;
  void BakeAmbientOcclusion(TMeshSurface& mesh) override;

private:
  TMainForm& form_;
};

// The main window as the slice windows' host: they draw with the 3D view's context, and a
// closed window of the selected slice refreshes the side panel until the window goes.
class TMainFormSliceWindows final : public TSliceWindowHost {
public:
  explicit TMainFormSliceWindows(TMainForm& form) : form_(form) {}

  bool RenderSlice(TVolSlice& slice, const TSliceViewState& view, int width, int height,
                   Bitmap& picture) override;
  bool OpenGLAvailable() override;
  void SliceWindowClosed(TVolSlice& slice) override;
  // The main window is going: the slice windows closed with it tell it nothing more.
  void MainWindowGoing() { windowGoing_ = true; }

private:
  TMainForm& form_;
  bool windowGoing_ = false;
};
