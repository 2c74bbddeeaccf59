/*
 * Answers the 3D view's requests with the main window's parts: status bar, actions, tool settings,
 * digitize windows and pop-up menus. The menus are looked up by object name and filled or adjusted
 * just before they open. Opening does not wait for a choice, so an item's handler runs after the
 * view's call has returned: it keeps copies of what it needs and checks again what may have gone.
 * Where a window, menu or widget is tested for null, its absence makes the request do nothing or
 * give a default.
 */
#include "app/shell/main_form_view3d_links.h"

#include <QAction>
#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d.h"
#include "app/display3d/views/orbit_strips.h"
#include "app/display3d/views/wheel_images.h"
#include "app/display3d/zoom_field.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/mesh_undo_step.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/icon_area_images.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "stats/widgets/warp/warp_tps_form.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/volume/segment_form.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// A current patient exists and one of the open patients still holds record.
bool RecordStillOpen(TOpenPatients& open, const TRadChild* record)
{
  // Record may have been deleted by the time of the call, so it is handed on as a pointer and not
  // read through here. Callers must have a true answer before they dereference it.
  if (!open.CurrentPatient) return false;
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    if (patient->ContainsChild(record)) return true;
  return false;
}

// The 3D ruler's menu for ruler end `end`: "Project on:" lists the visible meshes,
// volumes, images and slices of the open patients.
void PopupRuler3DMenu(TMainForm& form, int32_t end, int32_t x, int32_t y)
{
  // Found by object name: if a name here and the menu's own name differ, the menu does not open
  // and nothing reports it.
  auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuRuler3D"));
  auto* projectOn = form.findChild<QMenu*>(QStringLiteral("PMRuler3DProject"));
  if (!menu || !projectOn) return;
  // Clearing deletes the items the submenu made at the last opening, and their connections with
  // them.
  projectOn->clear();
  for (TQXPatient* patient : OpenPatientsInOrder(form.OpenPatients()))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      TRadChild* record = patient->Child(i);
      // Each item shows the object tree's picture of its record's kind.
      const int32_t kind = dynamic_cast<TMeshSurface*>(record) ? TreeImage::Mesh
                           : dynamic_cast<TRawVolume*>(record) ? TreeImage::Volume
                           : dynamic_cast<TRawImage*>(record)  ? TreeImage::Picture
                           : dynamic_cast<TVolSlice*>(record)  ? TreeImage::VolumeSlice
                                                               : -1;
      // -1 marks a record of none of the four kinds, which cannot be projected on.
      if (kind < 0 || !record->visible()) continue;
      QAction* item = projectOn->addAction(
          QIcon(IconAreaPixmap(kind)),
          QString::fromStdString(patient->Title() + ": " + record->Title()));
      // The menu stays open while the program runs on: by the click the record may have
      // closed, or no patient be current any more.
      QObject::connect(item, &QAction::triggered, &form, [&form, record, end] {
        // The test has to come first, since the captured pointer does not keep the record alive.
        if (RecordStillOpen(form.OpenPatients(), record))
          form.View3D().ProjectRulerOnObject(*record, end);
      });
    }
  // With nothing to project on the submenu is greyed, and the menu opens all the same.
  projectOn->setEnabled(!projectOn->isEmpty());
  // x and y are relative to the 3D view's paint box, while a menu is placed in screen coordinates.
  // popup returns at once, before anything is chosen.
  menu->popup(form.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

// The sliding submenu and its separator show while the warping window is open on its
// custom group and a point was clicked: the submenu's tag holds the point's index in the
// template, its checked mode the point's mode in the group (4 for no member).
void ShowSlidingModes(TMainForm& form, const std::string& pointName)
{
  auto* sliding = form.findChild<QMenu*>(QStringLiteral("MenuChooser3DSlideSub"));
  auto* separator = form.findChild<QAction*>(QStringLiteral("MenuChooser3DWarpSep"));
  if (!sliding || !separator) return;
  auto* warp = form.findChild<TWarpTPSForm*>();
  // Null when the window was never made, is hidden, or has no sliding group to give; each case
  // hides the sliding items.
  TXRSlidingGroup* group = warp && warp->isVisible() ? warp->SlidingGroup() : nullptr;
  TRadiograph* current = form.OpenPatients().CurrentRadiograph;
  // -1 stands for no usable point and decides below whether the submenu shows.
  int index = -1;
  if (group && current && current->xRType && !pointName.empty()) {
    const auto& points = current->xRType->DigPoints;
    // The search runs to the end, so of several points with the same name the last one counts.
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i]->name == pointName) index = int(i);
  }
  // A submenu's entry is hidden through its menu action; hiding the menu itself would only close
  // it.
  sliding->menuAction()->setVisible(index >= 0);
  separator->setVisible(index >= 0);
  if (index < 0) return;
  SetTag(sliding, index);
  const TXRayElement* point = current->xRType->DigPoints[size_t(index)].get();
  int mode = 4;
  // points and slidingModes run in parallel. If the clicked point is points[2] and slidingModes[2]
  // is 1, the item tagged 1 gets the check mark. A modes list that is too short makes at() throw
  // instead of reading past its end.
  for (size_t k = 0; k < group->points.size(); ++k)
    if (group->points[k] == point) mode = group->slidingModes.at(k);
  for (QAction* item : sliding->actions()) item->setChecked(Tag(item) == mode);
}

// The Select / Move tool's menu: the areas and the point found under the mouse ahead of
// its fixed items (the sliding submenu and its separator, hidden until the warping window
// chooses a sliding group, then "Select All", "Select None" and "Select Area...").
void PopupChooser3DMenu(TMainForm& form, const TChooserItems& items, int32_t x, int32_t y)
{
  auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuChooser3D"));
  if (!menu) return;
  // The items of the last opening are the menu's own; the fixed ones belong elsewhere.
  for (QAction* item : menu->actions())
    if (item->parent() == menu) delete item;
  // Taken after the old items are gone, so it is the first fixed one. In an empty menu it is null,
  // and insertAction then appends.
  QAction* fixed = menu->actions().value(0);
  auto addChoice = [&form, menu, fixed, &items](const std::string& caption) {
    auto* item = new QAction(QString::fromStdString(caption), menu);
    menu->insertAction(fixed, item);
    // Copied out because items belongs to the caller and may no longer exist when the entry is
    // clicked; the caption is captured by value for the same reason.
    const bool add = items.addToSelection;
    QObject::connect(item, &QAction::triggered, &form,
                     [&form, caption, add] { form.View3D().Chooser3DMenuAreaClick(caption, add); });
  };
  // Each entry goes in front of the same fixed item, so the entries keep the order of the calls:
  // areas A and B with point P give A, B, a separator, P, then the fixed items.
  for (const std::string& area : items.areas) addChoice(area);
  if (!items.areas.empty()) {
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(fixed, separator);
  }
  if (!items.point.empty()) addChoice(items.point);
  // Runs at each opening, with or without a point, so that sliding items shown for an earlier
  // click are hidden again.
  ShowSlidingModes(form, items.point);
  menu->popup(form.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

}  // namespace

void TMainFormView3DLinks::PostToConsole(const std::string& text, uint8_t priority)
{
  form_.PostToConsole(text, priority);
}

void TMainFormView3DLinks::Log(const std::string& text)
{
  WriteLog(LogFileName, text);
}

void TMainFormView3DLinks::StatusText(const std::string& text)
{
  form_.TheStatusBar->SetPanelText(0, QString::fromStdString(text));
}

void TMainFormView3DLinks::ItemText(const std::string& text)
{
  form_.TheStatusBar->SetPanelText(1, QString::fromStdString(text));
}

void TMainFormView3DLinks::ZoomCaption(const std::string& text)
{
  zoomField_.Zoom3DPanel->setText(QString::fromStdString(text));
}

void TMainFormView3DLinks::WheelFrame(TWheelImage wheel, int32_t frame)
{
  // The enumeration's value is the index, so TWheelImage and WheelImages must keep the same order.
  // A strip that is not there is skipped.
  if (TOrbitStrip* strip = form_.WheelImages[int(wheel)]) strip->ShowFrame(frame);
}

void TMainFormView3DLinks::RotationLockImage(bool locked)
{
  if (form_.Orbit3DImage) form_.Orbit3DImage->setIcon(RotationLockIcon(locked));
}

void TMainFormView3DLinks::VolumeRenderProgress(int32_t picture)
{
  QLabel* image = form_.VolumeRenderProgressIm;
  QAction* shown = form_.VolumeRenderProgressAct;
  if (!image || !shown) return;
  // Only a change reaches the label, so a series repaints it once per stage.
  if (picture < 0) {
    // A negative picture means no progress to show; the label keeps its last picture while hidden.
    if (shown->isVisible()) shown->setVisible(false);
    return;
  }
  // A property not yet set reads as 0, the same as picture 0; the visibility test still gets that
  // picture set while the action is hidden.
  if (image->property("picture").toInt() != picture || !shown->isVisible()) {
    image->setProperty("picture", picture);
    image->setPixmap(VolumeProgressPicture(picture));
    shown->setVisible(true);
  }
}

void TMainFormView3DLinks::ErrorBox(const std::string& text)
{
  ShowTaskMessage(&form_, QString::fromStdString(text), QString(), tdiError, tcbClose, tcbClose);
}

int32_t TMainFormView3DLinks::CurrentTool()
{
  // The variable TMainFormTools2DWindow::ToolChosen sets, so both displays follow one choice of
  // tool.
  return Current2DTool;
}

int32_t TMainFormView3DLinks::TranslateAxisMode()
{
  return form_.Tools2D().Tools().Selection.TranslateConstraint;
}

int32_t TMainFormView3DLinks::ImageBrushRadius()
{
  return form_.Tools2D().Tools().BrushSize;
}

TSeedSettings TMainFormView3DLinks::SeedSettings()
{
  TSeedSettings settings;
  const TSegmentForm* segment = form_.SegmentForm;
  // Without the segmentation window the view gets the defaults of TSeedSettings.
  if (!segment) return settings;
  settings.gradientLimit = segment->RGGradientLimitTB->value();
  // A group with no button checked gives -1, which reads here as not below.
  settings.gradientBelow = segment->ThresholdGradientAboveBelowRG->checkedId() == 0;
  // Only button 1 gives 1; any other button, or none, gives 0.
  settings.isoThreshold = segment->RGIsoThresholdRG->checkedId() == 1 ? 1 : 0;
  settings.maxGradientLimit = segment->RGMaxGradientLimitTB->value();
  return settings;
}

bool TMainFormView3DLinks::Display3DMode()
{
  return form_.Display3DMode();
}

void TMainFormView3DLinks::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormView3DLinks::SelectionChanged()
{
  form_.UpdateIconArea();
  form_.UpdateActionsAndMenus();
}

void TMainFormView3DLinks::PropertiesChanged()
{
  form_.UpdateRadAuxPages();
}

void TMainFormView3DLinks::RulerChanged()
{
  // "Resize to Ruler..." takes the last length measured, in 2D or in 3D.
  form_.Tools2D().Tools().RulerLength = RulerLength();
  // The coordinates dialog is brought up to date only if it exists; the length above is stored
  // either way.
  if (form_.RulerCoordsDlg) form_.RulerCoordsDlg->MyUpdate();
}

void TMainFormView3DLinks::PresetView(int32_t tag)
{
  // Tags count from 1: tag 1 asks for offset 0, Action3DView1 itself, and tag 4 for offset 3. The
  // preset actions therefore have to stay in tag order.
  form_.Action(ActionAfter(ActionId::Action3DView1, tag - 1))->trigger();
}

void TMainFormView3DLinks::CutAlongLine()
{
  form_.Action(ActionId::ActionMeshCutDo)->trigger();
}

TDigPoint* TMainFormView3DLinks::DigitizeWindowPoint(TRadChild& dataset)
{
  TDigitizeForm* window = form_.DigitizeWindows().FormOf(dataset);
  // Null also stands for a dataset that has no digitize window.
  return window ? window->CurrentPoint() : nullptr;
}

void TMainFormView3DLinks::DigitizeWindowMoved(TRadChild& dataset, const TMatrix4d& matrix)
{
  if (TDigitizeForm* window = form_.DigitizeWindows().FormOf(dataset))
    window->TransformPointList(matrix);
}

void TMainFormView3DLinks::AlignmentPoint(TRadChild& dataset, double x, double y)
{
  TracingAlignment().AlignTracingWindowPoint(dataset, x, y, 0);
}

bool TMainFormView3DLinks::MeshUndoStep(TMeshSurface& mesh, const std::string& caption)
{
  // Lives to the end of the method and so spans the whole snapshot.
  const TWaitCursor wait;
  return SnapshotMeshOrAsk(mesh, {uatMeshAll}, caption, form_.FileQuestions());
}

void TMainFormView3DLinks::HolesChanged()
{
  form_.OpenPatients().UpdateAllOpenWindows();
}

void TMainFormView3DLinks::ObjectPoseChanged()
{
  RefreshPositionWindow();
}

void TMainFormView3DLinks::MeshSelectionChanged()
{
  RefreshAlignWindow();
}

bool TMainFormView3DLinks::AlignmentPairRay(const vectord3& origin, const vectord3& direction)
{
  // Here and in the next two methods the leading :: reaches the free function. The parameters are
  // the same, so without it the method would call itself without end.
  return ::AlignmentPairRay(origin, direction);
}

bool TMainFormView3DLinks::AlignmentWindowShown()
{
  return ::AlignmentWindowShown();
}

void TMainFormView3DLinks::DrawAlignmentPairs()
{
  ::DrawAlignmentPairs();
}

void TMainFormView3DLinks::ChooserMenu(const TChooserItems& items, int32_t x, int32_t y)
{
  PopupChooser3DMenu(form_, items, x, y);
}

void TMainFormView3DLinks::CutPointMenu(int32_t x, int32_t y)
{
  // The point is in paint box coordinates, as for the other menus of the view.
  if (auto* menu = form_.findChild<QMenu*>(QStringLiteral("PopupMeshCutPts")))
    menu->popup(form_.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

void TMainFormView3DLinks::HoleMenu(int32_t hole, int32_t x, int32_t y)
{
  const TQXPatient* patient = form_.OpenPatients().CurrentPatient;
  // The hole's number is taken to belong to the current patient's selected child, so the mesh
  // under the mouse must be that child. Another kind of record, or no selection, opens no menu.
  auto* mesh = dynamic_cast<TMeshSurface*>(patient ? patient->SelectedChild : nullptr);
  auto* menu = form_.findChild<QMenu*>(QStringLiteral("PopupMenuMeshHoles"));
  if (!mesh || !menu) return;
  QAction* selected = form_.Action(ActionId::ActionMeshHoleSelect);
  // The action carries the hole's number to whatever handles the click later; each opening
  // overwrites it.
  selected->setData(hole);
  // Setting the check mark emits toggled but not triggered, so a handler bound to triggered does
  // not run while the menu is being prepared.
  selected->setChecked(mesh->IsHoleSelected(hole));
  menu->popup(form_.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

void TMainFormView3DLinks::RulerMenu(int32_t end, int32_t x, int32_t y)
{
  PopupRuler3DMenu(form_, end, x, y);
}
