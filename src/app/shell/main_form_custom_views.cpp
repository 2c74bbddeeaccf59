/*
 * Connects the custom views window with the main form: the window asks through this host whether a
 * slot is filled, and has views captured, restored or removed. The window is built on first use
 * and afterwards only hidden, so it is reused.
 */
#include "app/shell/main_form_custom_views.h"

#include <QAction>

#include "app/commands/tool_window_place.h"
#include "app/display3d/views/captured_views.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"

TMainFormCustomViews::TMainFormCustomViews(TMainForm& form) : form_(form) {}

TMainFormCustomViews::~TMainFormCustomViews() = default;

void TMainFormCustomViews::Action3DViewCustomWinExecute(bool checked)
{
  if (!checked) {
    if (window_) window_->hide();
    return;
  }
  if (!window_) {
    window_ = std::make_unique<TCustom3DViewForm>(*this, &form_);
    window_->AfterConstruction();
    window_->CenterInOwner();
    KeepToolWindowPosition(*window_, ToolWindowPositions.custom3DViews,
                           ToolWindowPositions.custom3DViewsSet);
  }
  // Refreshed at each showing, because the captured views may have changed while the window was
  // hidden.
  window_->MyUpdate();
  window_->show();
  window_->raise();
}

bool TMainFormCustomViews::Filled(int32_t idx)
{
  return CapturedView3D(idx).set;
}

void TMainFormCustomViews::Capture(int32_t idx)
{
  form_.CaptureView(idx);
}

bool TMainFormCustomViews::Thumbnail(Bitmap& picture)
{
  return form_.CaptureViewGetBitmap(picture);
}

void TMainFormCustomViews::Restore(int32_t idx, int32_t option)
{
  form_.RestoreCapturedView(idx, option);
}

void TMainFormCustomViews::Remove(int32_t idx)
{
  // Only the mark is cleared; the slot then counts as empty for Filled.
  CapturedView3D(idx).set = false;
}

void TMainFormCustomViews::Closed()
{
  form_.Action(ActionId::Action3DViewCustomWin)->setChecked(false);
}
