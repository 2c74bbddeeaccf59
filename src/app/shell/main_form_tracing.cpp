#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTabWidget>
#include <chrono>
#include <functional>
#include <thread>

#include "app/commands/command_host.h"
#include "app/commands/movement_form.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/commands/tracing/template_commands.h"
#include "app/commands/tracing/tracing_commands.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display3d/view3d.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_tracing_questions.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/movement.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "render/opengl_camera.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Reports the closing of a list's drop-down: its pop-up window hides.
class TCloseUpWatch : public QObject {
public:
  TCloseUpWatch(QComboBox& list, std::function<void()> closed)
      : QObject(&list), closed_(std::move(closed))
  {
    list.view()->window()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Hide) closed_();
    return false;
  }

private:
  std::function<void()> closed_;
};

}  // namespace

TTracingQuestions& TMainForm::TracingAsk()
{
  if (!TracingQuestions) TracingQuestions = std::make_unique<TMainFormTracingQuestions>(*this);
  return *TracingQuestions;
}

void TMainForm::InstallTracingCommands()
{
  TOpenPatients& open = *openPatients_;
  // What the rules read of the selected record's movements, the selected image and the
  // element put aside for pasting.
  AddActionInputs([&open](TActionInputs& in) {
    // The selected record's own lists: the movements window reads them only while shown.
    const TRadChild* selected = open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
    if (selected && !selected->TotalUndo.empty())
      in.lastMovement = selected->TotalUndo.back()->AsString(80);
    if (selected && !selected->TotalRedo.empty())
      in.lastMovementRedo = selected->TotalRedo.back()->AsString(80);
    const auto* image = dynamic_cast<const TRawImage*>(
        open.CurrentPatient ? open.CurrentPatient->GetSelectedImage() : nullptr);
    in.selectedImageUndoFlag = image ? static_cast<int32_t>(image->imageUndoFlag) : 0;
    in.copiedElementTemplate = CopiedElementTemplate;
    in.pivotAutoObject = PivotAutoObject;
    in.pageAreaToMove = PageAreaToMove;
  });
  // Actions that run one command with their position in the list.
  auto byPosition = [this](std::initializer_list<ActionId> ids, std::function<void(int32_t)> run) {
    int32_t position = 0;
    for (ActionId id : ids) {
      OnAction(id, [run, position] { run(position); });
      ++position;
    }
  };

  const ActionId planes[] = {ActionId::ActionAxisPlaneX, ActionId::ActionAxisPlaneY,
                             ActionId::ActionAxisPlaneZ};
  for (ActionId plane : planes) Action(plane)->setCheckable(true);
  byPosition({planes[0], planes[1], planes[2]}, [this, planes](int32_t axis) {
    bool& shown = View3DSettings.axisPlanes.at(size_t(axis));
    shown = !shown;
    Action(planes[axis])->setChecked(shown);
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionDatasetLockMove,
                 LockedDatasetSelectedArea, false);
  OnAction(ActionId::ActionAreaTriVertToggle, [this] {
    OutlineSelectsVertices = !OutlineSelectsVertices;
    Action(ActionId::ActionAreaTriVertToggle)->setChecked(OutlineSelectsVertices);
  });
  Action(ActionId::ActionAreaTriVertToggle)->setCheckable(true);
  Action(ActionId::ActionAreaSelectClear);
  OnAction(ActionId::ActionAreaSelectClear, [this] {
    if (!AreaOutline.empty()) PreviousAreaOutline = AreaOutline;
    AreaOutline.clear();
    DrawDisplay();
  });
  Action(ActionId::ActionAreaSelectPrevious);
  OnAction(ActionId::ActionAreaSelectPrevious, [this] {
    AreaOutline = PreviousAreaOutline;
    DrawDisplay();
  });

  // Placement of objects.
  // Undo and Redo go through the movements window, filled for the selected object.
  auto stepMovement = [this, &open](bool undo) {
    TMovementForm& window = MovementWindow();
    window.GetMovements(open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr);
    if (undo)
      window.UndoLast();
    else
      window.RedoLast();
  };
  OnAction(ActionId::ActionUndoLast, [stepMovement] { stepMovement(true); });
  OnAction(ActionId::ActionRedoLast, [stepMovement] { stepMovement(false); });
  // A frame of the alignment's turn: painted at once, then held for 11 ms.
  auto frame = [this] {
    const auto start = std::chrono::steady_clock::now();
    DisplayPageCtrl->currentWidget()->repaint();
    std::this_thread::sleep_until(start + std::chrono::milliseconds(11));
  };
  byPosition({ActionId::ActionAlignAxisX, ActionId::ActionAlignAxisY, ActionId::ActionAlignAxisZ},
             [&open, frame](int32_t axis) { AlignAxis(open, axis, Ruler3DPoints, frame); });
  byPosition({ActionId::ActionAlignZtoZX, ActionId::ActionAlignZtoZY, ActionId::ActionAlignXtoXZ,
              ActionId::ActionAlignXtoXY, ActionId::ActionAlignYtoYZ, ActionId::ActionAlignYtoYX},
             [&open, frame](int32_t tag) { AlignAxisToPlane(open, tag, Ruler3DPoints, frame); });
  OnAction(ActionId::ActionPivotAlignRotAxis,
           [] { PivotAlignRotAxis(RotationCentre3D, RotationAxisPt3D); });
  OnAction(ActionId::ActionPivotSetTarget, [this] {
    const vector3& target = View3D().Camera().cameraPos.pos;
    PivotPoint = {target[0], target[1], target[2]};
    DrawDisplay();
  });
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionPivotAutoObject, PivotAutoObject,
                 false);
  byPosition(
      {ActionId::ActionMovePageTracing, ActionId::ActionMovePageText, ActionId::ActionMovePageExt},
      [this](int32_t area) {
        PageAreaToMove = area;
        // Choosing Page Translate again would give Orbit: another area keeps it.
        constexpr int32_t PageTranslateTool = 10;
        if (Current2DTool == PageTranslateTool)
          DrawDisplay();
        else if (HasCommand(ActionId::ActionPageT))
          Action(ActionId::ActionPageT)->trigger();
      });
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionSnakeIcons, CurveIconsIn2D, true);

  // Display selectors of the tracing.
  RegisterToggle(*commandHost_, *commandHost_, ActionId::ActionAnalysisToggle,
                 GeneralSettings.analysisOn, true);
  connect(AnalysisCB, &QComboBox::activated, this, &TMainForm::AnalysisCBChange);
  connect(AnalysisCB, &QComboBox::highlighted, this, &TMainForm::AnalysisCBPreview);
  new TCloseUpWatch(*AnalysisCB, [this] { AnalysisCBCloseUp(); });
  connect(SupimpCB, &QComboBox::activated, this, &TMainForm::ListCBChange);
  connect(SupimpCB, &QComboBox::highlighted, this, &TMainForm::SupimpCBPreview);
  new TCloseUpWatch(*SupimpCB, [this] { SupimpCBCloseUp(); });
}

void TMainForm::AnalysisCBChange()
{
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
  shown = true;
  dataset->SetCurrentAnalysis(AnalysisCB->itemText(index).toStdString());
  DrawDisplay();
  DisplayPageCtrl->currentWidget()->repaint();
  shown = wasShown;
}

void TMainForm::AnalysisCBCloseUp()
{
  if (openPatients_->CurrentRadiograph)
    openPatients_->CurrentRadiograph->SetCurrentAnalysis(AnalysisCB->currentText().toStdString());
  if (!GeneralSettings.analysisOn) DrawDisplay();
}

void TMainForm::ListCBChange()
{
  if (QApplication::focusWidget() == SupimpCB) SupimpCB->clearFocus();
  if (Action(ActionId::ActionSuperimpose)->isEnabled())
    Action(ActionId::ActionSuperimpose)->trigger();
}

namespace {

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
  if (!supimp || Display3DMode()) return;
  // Drawn over the display's picture, which stays as it is.
  dataset->TransferTo();
  TShapeCanvas canvas = Tools2D().BeginOverlay();
  if (canvas.graphics) supimp->DrawHighlight(&canvas, dataset, false, {0, 0, 1});
  Tools2D().ShowOverlay();
}

void TMainForm::SupimpCBCloseUp()
{
  if (!ShownDataset(*openPatients_)) return;
  if (Display3DMode())
    DrawDisplay();
  else
    Tools2D().ShowDisplayBitmap();
}
