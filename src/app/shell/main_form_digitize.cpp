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
#include "app/shell/main_form_digitize_links.h"
#include "app/shell/main_form_services.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/task_message.h"
#include "mesh/model/mesh_surface.h"
#include "ui/digitize/dig_stats_dlg.h"
#include "ui/digitize/digitize_windows.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

bool IsImage(const TRadChild& aRecord)
{
  return aRecord.IsImageRecord();
}

// The casts in these tests also accept classes derived from the named one, and they look at the
// object's real type, not at a stored kind.
bool IsMesh(const TRadChild& aRecord)
{
  return dynamic_cast<const TMeshSurface*>(&aRecord) != nullptr;
}

bool IsVolume(const TRadChild& aRecord)
{
  return dynamic_cast<const TRawVolume*>(&aRecord) != nullptr;
}

bool IsSlice(const TRadChild& aRecord)
{
  return dynamic_cast<const TVolSlice*>(&aRecord) != nullptr;
}

}  // namespace

void TMainForm::InstallDigitizeCommands()
{
  // The order matters: the windows take a reference to the links, so the links must exist first.
  // The form owns all three objects, while tracingWindows_ receives plain pointers that are valid
  // only as long as the form keeps them.
  digitizeLinks_ = std::make_unique<TMainFormDigitizeLinks>(*this);
  digitizeWindows_ = std::make_unique<TDigitizeWindows>(this, *digitizeLinks_);
  tracingWindows_->digitizeWindows = digitizeWindows_.get();
  tablet_ = std::make_unique<TTabletDigitizing>(*openPatients_);
  tracingWindows_->tablet = tablet_.get();
}

void TMainFormDigitizeLinks::CentreDisplay(double x, double y)
{
  // The 3D view keeps its own camera; the hidden 2D view stays where the user left it.
  if (form_.DisplayPageCtrl->currentWidget() != form_.TabSheet2D) return;
  // The conversion cuts off the fraction, so x = 12.9 centres on 12.
  form_.Display2D->CenterInDisplayRobust(int32_t(x), int32_t(y));
}

bool TMainFormDigitizeLinks::AutoCentre()
{
  return GeneralSettings.autoCenterDigitizing;
}

bool TMainFormDigitizeLinks::Display3D()
{
  return form_.Display3DMode();
}

void TMainFormDigitizeLinks::Beep()
{
  QApplication::beep();
}

TRadChild* MakeReferenceOfClass(TOpenPatients& open, int32_t classes)
{
  // By default all four kinds are accepted. The value 1 narrows the choice to images and 2 to
  // meshes; any other value, 0 for example, keeps the full list.
  std::vector<TRecordKindTest> kinds{IsMesh, IsVolume, IsImage, IsSlice};
  if (classes == 1) kinds = {IsImage};
  if (classes == 2) kinds = {IsMesh};
  // Callers must be ready for null, which means that no object of the wanted kinds became the
  // reference.
  if (!open.SelectObjectClassAsReference(kinds)) return nullptr;
  return open.ReferenceObject;
}

TRadChild* TMainFormDigitizeLinks::ReferenceOfClass(int32_t classes)
{
  return MakeReferenceOfClass(form_.OpenPatients(), classes);
}

bool TMainFormDigitizeLinks::AskEndDigitizing(QWidget* parent, const TDigStatistics& stats)
{
  return TDigStatsDlg::Ask(parent, stats);
}

bool TMainFormDigitizeLinks::AskTpsWarping(bool referenceOffered, bool& fromReference,
                                           uint8_t& mode)
{
  TTpsChoice choice;
  // On a refusal both output parameters keep the values the caller gave them.
  if (!form_.TracingAsk().AskTpsWarping(referenceOffered, choice)) return false;
  fromReference = choice.fromReference;
  // The two choices are merged bit by bit into one byte: a baseOn of 1 and a compute of 4 would
  // give 5.
  mode = static_cast<uint8_t>(choice.baseOn | choice.compute);
  return true;
}

bool TMainFormDigitizeLinks::AskYesNo(QWidget* parent, const char* text)
{
  // Only an explicit Yes counts as agreement; any other result of the message is a no.
  return ShowTaskMessage(parent, QString(), QString::fromUtf8(text), tdiNone, tcbYes | tcbNo,
                         tcbNo) == mrYes;
}

std::optional<std::pair<int, int>> TMainFormDigitizeLinks::RememberedPosition()
{
  // The flag, not the coordinates, tells whether a position was stored, so a window left at 0, 0
  // is still remembered correctly.
  if (!ToolWindowPositions.digitizeRemembered) return std::nullopt;
  return std::pair{int(ToolWindowPositions.digitizeLeft), int(ToolWindowPositions.digitizeTop)};
}

void TMainFormDigitizeLinks::RememberPosition(int left, int top)
{
  ToolWindowPositions.digitizeRemembered = true;
  ToolWindowPositions.digitizeLeft = left;
  ToolWindowPositions.digitizeTop = top;
}

std::optional<std::pair<int, int>> TMainFormDigitizeLinks::DefaultPosition()
{
  // The centre of the object tree, converted to screen coordinates; unlike the remembered
  // position, this one is present on each call.
  const QPoint centre = form_.IconListBox->mapToGlobal(form_.IconListBox->rect().center());
  return std::pair{centre.x(), centre.y()};
}

void TMainFormDigitizeLinks::DigitizingEnded()
{
  // Queued so that the code reporting the end can finish before the form changes the current
  // record and the tool. With the form as the receiver, Qt drops the call if the form is destroyed
  // first.
  QMetaObject::invokeMethod(
      &form_, [form = &form_] { form->EndDigitize(); }, Qt::QueuedConnection);
}

void TMainForm::EndDigitize()
{
  TOpenPatients& open = *openPatients_;
  tablet_->StopDigitizer();
  // May be null when no radiograph is current, hence the test before DigDevice is read. The
  // pointer is taken before SetCurrent, so the rest works with the same dataset.
  TRadiograph* dataset = open.CurrentRadiograph;
  open.SetCurrent(dataset);
  UpdateIconArea();
  DrawDisplay();
  // Only the digitizing tool is put away; if another tool has been chosen by now, it stays
  // selected.
  if (Current2DTool == toolDig) SelectTool(Action(ActionId::ActionNone));
  if (dataset && dataset->DigDevice != 2)
    PostToConsole("If needed, set the magnification using the magnification tool.", 1, 61);
}

void TMainFormTracingWindows::OpenDigitizeWindow(TRadChild& aRecord, int32_t flag)
{
  // The pointer is set by InstallDigitizeCommands. As long as it is null, this call and the ones
  // below do nothing.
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
  // Null also stands for digitize windows that are not installed, so the caller has to check the
  // result.
  return digitizeWindows ? digitizeWindows->Curve(aRecord) : nullptr;
}
