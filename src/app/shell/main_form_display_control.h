#pragma once

#include "app/shell/display_control.h"

class TMainForm;

// The main window's own displays: the 2D display with its tools; the 3D view is not
// built yet.
class TMainFormDisplayControl final : public TDisplayControl {
public:
  explicit TMainFormDisplayControl(TMainForm& form) : form_(form) {}
  TToolDragState DragState() override;
  void SetToolCursor(Qt::KeyboardModifiers shift) override;
  void TranslateRotateCancel() override;
  void ImageTransCancel() override;
  void KeyboardMove(int& key, Qt::KeyboardModifiers shift) override;
  int32_t Zoom2D() override;
  void ZoomCenterInDisplay(int32_t zoom) override;
  void ZoomIn3DMode(double step) override;
  void MagnificationAdjust(double step, Qt::KeyboardModifiers shift) override;
  void SelectTool(int32_t tool) override;
  void PanelDisplayResize() override;
  void SetAutoLifeSize(bool on) override;

private:
  TMainForm& form_;
};
