// Guided digitizing in the main window: the digitize windows of the datasets being
// digitized, with the main window's services they use.
#include <QAction>
#include <QApplication>

#include "app/commands/tracing/tablet_digitizing.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/panels/object_tree.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_services.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "ui/digitize/digitize_windows.h"

namespace {

bool IsImage(const TRadChild& aRecord)
{
  return aRecord.IsImageRecord();
}

}  // namespace

void TMainForm::InstallDigitizeCommands()
{
  digitizeWindows_ = std::make_unique<TDigitizeWindows>(this, [this] {
    TDigitizeLinks links;
    links.centreDisplay = [this](double x, double y) {
      Display2D->CenterInDisplayRobust(int32_t(x), int32_t(y));
    };
    links.autoCentre = [] { return GeneralSettings.autoCenterDigitizing; };
    links.display3D = [this] { return Display3DMode(); };
    links.beep = [] { QApplication::beep(); };
    // Images are the only reference objects there are; meshes, volumes and slices
    // join the classes as they come.
    links.referenceOfClass = [this](int32_t classes) -> TRadChild* {
      if (classes == 2) return nullptr;
      if (!openPatients_->SelectObjectClassAsReference({IsImage})) return nullptr;
      return openPatients_->ReferenceObject;
    };
    links.askTpsWarping = [this](bool referenceOffered, bool& fromReference, uint8_t& mode) {
      TTpsChoice choice;
      if (!TracingAsk().AskTpsWarping(referenceOffered, choice)) return false;
      fromReference = choice.fromReference;
      mode = static_cast<uint8_t>(choice.baseOn | choice.compute);
      return true;
    };
    links.rememberedPosition = []() -> std::optional<std::pair<int, int>> {
      if (!ToolWindowPositions.digitizeRemembered) return std::nullopt;
      return std::pair{int(ToolWindowPositions.digitizeLeft), int(ToolWindowPositions.digitizeTop)};
    };
    links.rememberPosition = [](int left, int top) {
      ToolWindowPositions.digitizeRemembered = true;
      ToolWindowPositions.digitizeLeft = left;
      ToolWindowPositions.digitizeTop = top;
    };
    links.defaultPosition = [this]() -> std::optional<std::pair<int, int>> {
      const QPoint centre = IconListBox->mapToGlobal(IconListBox->rect().center());
      return std::pair{centre.x(), centre.y()};
    };
    links.digitizingEnded = [this] {
      QMetaObject::invokeMethod(
          this, [this] { EndDigitize(); }, Qt::QueuedConnection);
    };
    return links;
  });
  tracingWindows_->digitizeWindows = digitizeWindows_.get();
  tablet_ = std::make_unique<TTabletDigitizing>(*openPatients_);
  tracingWindows_->tablet = tablet_.get();
}

void TMainForm::EndDigitize()
{
  TOpenPatients& open = *openPatients_;
  tablet_->StopDigitizer();
  TRadiograph* dataset = open.CurrentRadiograph;
  open.SetCurrent(dataset);
  UpdateIconArea();
  DrawDisplay();
  if (Current2DTool == toolDig) SelectTool(Action(ActionId::ActionNone));
  if (dataset && dataset->DigDevice != 2)
    PostToConsole("If needed, set the magnification using the magnification tool.", 1, 61);
}

void TMainFormTracingWindows::OpenDigitizeWindow(TRadChild& aRecord, int32_t flag)
{
  if (digitizeWindows) digitizeWindows->Open(aRecord, flag);
}

void TMainFormTracingWindows::DigitizeWindowPoint(TRadChild& aRecord, double X, double Y, double Z,
                                                  TRadChild* aChild, bool shift)
{
  if (digitizeWindows) digitizeWindows->Point(aRecord, X, Y, Z, aChild, shift);
}

void TMainFormTracingWindows::ShowDigitizeWindow(TRadChild& aRecord, bool visible)
{
  if (digitizeWindows) digitizeWindows->Show(aRecord, visible);
}

void TMainFormTracingWindows::CloseDigitizeWindow(TRadChild& aRecord)
{
  if (digitizeWindows) digitizeWindows->Close(aRecord);
  // The tablet closes unless another dataset still digitizes from it.
  if (tablet) tablet->StopDigitizer(&aRecord);
}

TDigSnake* TMainFormTracingWindows::DigitizeWindowCurve(TRadChild& aRecord)
{
  return digitizeWindows ? digitizeWindows->Curve(aRecord) : nullptr;
}
