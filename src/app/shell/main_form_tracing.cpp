/*
 * Runs the analysis and superimposition lists: highlighting a row previews it, choosing a row goes
 * on to an action, and closing the drop-down takes the preview back. InstallTracingSelectors needs
 * both lists to exist, for it connects their signals and close-up watchers. The analysis preview
 * changes the dataset and is undone at close-up; the superimposition preview leaves the dataset's
 * choice alone and only affects the drawing.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTabWidget>
#include <functional>

#include "app/commands/command_host.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_tracing_questions.h"
#include "app/state/open_patients.h"
#include "document/elements/element_view_settings.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Reports the closing of a list's drop-down: its pop-up window hides.
class TCloseUpWatch : public QObject {
public:
  // The list becomes the watcher's parent and deletes it, so the bare new in
  // InstallTracingSelectors needs no other owner.
  TCloseUpWatch(QComboBox& list, std::function<void()> closed)
      : QObject(&list), closed_(std::move(closed))
  {
    // Asking for the view makes Qt build the pop-up, so its window exists before the first
    // drop-down.
    list.view()->window()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Hide) closed_();
    // False lets the pop-up handle the event itself as well.
    return false;
  }

private:
  std::function<void()> closed_;
};

}  // namespace

TTracingQuestions& TMainForm::TracingAsk()
{
  // Made at the first question and kept, so the dialogs it holds are reused.
  if (!TracingQuestions) TracingQuestions = std::make_unique<TMainFormTracingQuestions>(*this);
  return *TracingQuestions;
}

void TMainForm::InstallTracingSelectors()
{
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionSnakeIcons, CurveIconsIn2D, true);
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionAnalysisToggle,
                 GeneralSettings.analysisOn, true);

  connect(AnalysisCB, &QComboBox::activated, this, &TMainForm::AnalysisCBChange);
  connect(AnalysisCB, &QComboBox::highlighted, this, &TMainForm::AnalysisCBPreview);
  new TCloseUpWatch(*AnalysisCB, [this] { AnalysisCBCloseUp(); });
  connect(SupimpCB, &QComboBox::activated, this, &TMainForm::ListCBChange);
  connect(SupimpCB, &QComboBox::highlighted, this, &TMainForm::SupimpCBPreview);
  new TCloseUpWatch(*SupimpCB, [this] { SupimpCBCloseUp(); });
  // Template names can be longer than the side panel is wide.
  FitComboDropDownOnDrop(AnalysisCB, 0);
  FitComboDropDownOnDrop(SupimpCB, 0);
}

void TMainForm::AnalysisCBChange()
{
  // A list that kept the focus would go on taking arrow keys as new choices.
  if (QApplication::focusWidget() == AnalysisCB) AnalysisCB->clearFocus();
  if (AnalysisChosen(*openPatients_, AnalysisCB->currentText().toStdString()))
    Action(ActionId::ActionAnalysisToggle)->trigger();
}

void TMainForm::AnalysisCBPreview(int index)
{
  TRadiograph* dataset = openPatients_->CurrentRadiograph;
  if (!dataset || index < 0) return;
  bool& shown = GeneralSettings.analysisOn;
  const bool wasShown = shown;
  // Switched on for this one drawing, so a preview shows even while the analysis is off.
  shown = true;
  dataset->SetCurrentAnalysis(AnalysisCB->itemText(index).toStdString());
  DrawDisplay();
  // The repaint is immediate; a queued update would come after the flag is put back.
  DisplayPageCtrl->currentWidget()->repaint();
  shown = wasShown;
}

void TMainForm::AnalysisCBCloseUp()
{
  // Highlighting does not move the list's current text, so setting it again undoes the last
  // preview.
  if (openPatients_->CurrentRadiograph)
    openPatients_->CurrentRadiograph->SetCurrentAnalysis(AnalysisCB->currentText().toStdString());
  // With the analysis off, the previewed drawing has to be cleared from the display.
  if (!GeneralSettings.analysisOn) DrawDisplay();
}

void TMainForm::ListCBChange()
{
  if (QApplication::focusWidget() == SupimpCB) SupimpCB->clearFocus();
  if (Action(ActionId::ActionSuperimpose)->isEnabled())
    Action(ActionId::ActionSuperimpose)->trigger();
}

namespace {

// Character height in screen pixels of the names the superimposition preview writes.
constexpr double PreviewNamePixels = 18;

// The current dataset when it and its patient are shown.
TRadiograph* ShownDataset(TOpenPatients& open)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  const TQXPatient* patient = open.CurrentPatient;
  if (!dataset || !patient || !patient->Visible || !dataset->visible()) return nullptr;
  return dataset;
}

}  // namespace

void TMainForm::SupimpCBPreview(int index)
{
  TRadiograph* dataset = ShownDataset(*openPatients_);
  if (!dataset || !dataset->xRType || index < 0) return;
  TXRayElement* supimp =
      dataset->xRType->FindElement(SupimpCB->itemText(index).toStdString(), xrSupImp);
  if (!supimp) return;
  if (Display3DMode()) {
    // The element is set only while the display draws, so the immediate repaint must come before
    // it is cleared.
    PreviewSupimp = supimp;
    DrawDisplay();
    DisplayPageCtrl->currentWidget()->repaint();
    PreviewSupimp = nullptr;
    return;
  }
  // Drawn over the display's picture, which stays as it is; the names in the display's
  // font at a character height of 18 screen pixels.
  dataset->TransferTo();
  TShapeCanvas canvas = Tools2D().BeginOverlay();
  if (!ViewSettings.font.name.empty()) canvas.font.name = ViewSettings.font.name;
  // 18 pixels at 96 to the inch are 13.5 points; a logicalPerPixel of 2 makes that 27, which keeps
  // the names the same size on the screen at any zoom.
  canvas.font.size = PreviewNamePixels * canvas.logicalPerPixel * 72 / 96;
  // Without graphics nothing is drawn, but the overlay begun above is still shown.
  if (canvas.graphics) supimp->DrawHighlight(&canvas, dataset, false, {0, 0, 1});
  Tools2D().ShowOverlay();
}

void TMainForm::SupimpCBCloseUp()
{
  if (!ShownDataset(*openPatients_)) return;
  // The 3D picture itself holds the preview and is drawn anew; in 2D the untouched bitmap is
  // simply shown again.
  if (Display3DMode())
    DrawDisplay();
  else
    Tools2D().ShowDisplayBitmap();
}
