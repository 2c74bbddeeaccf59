#pragma once
// The "Custom 3D Views" window on the main window: its slots are the 3D view's captured
// views; the checked action "3D Custom Views" shows and hides it.

#include <memory>

#include "ui/export/custom3d_view_form.h"

class TMainForm;

class TMainFormCustomViews final : public TCustomViewsHost {
public:
  explicit TMainFormCustomViews(TMainForm& form);
  ~TMainFormCustomViews() override;

  // Shows the window (made at the first use) when the action is checked, else hides it.
  void Action3DViewCustomWinExecute(bool checked);
  TCustom3DViewForm* Form() const { return window_.get(); }

  bool Filled(int32_t idx) override;
  void Capture(int32_t idx) override;
  bool Thumbnail(Bitmap& picture) override;
  void Restore(int32_t idx, int32_t option) override;
  void Remove(int32_t idx) override;
  void Closed() override;

private:
  TMainForm& form_;
  std::unique_ptr<TCustom3DViewForm> window_;
};
