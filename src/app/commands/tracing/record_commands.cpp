/*
 * Removes, flips, shows and marks records of the open patients. Removals, single or in bulk, all
 * pass through Remove, which makes the rest of the program let go of a record before it is
 * deleted. Flips come in two kinds: ObjectFlip builds a movement and so can be undone, while
 * ImageFlipResample rewrites the pixels in place. The commands look up the selection when they run
 * and refresh the window after a change.
 */
#include "app/commands/tracing/record_commands.h"

#include <QAction>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <utility>

#include "app/commands/command_host.h"
#include "app/commands/patient_questions.h"
#include "app/commands/tracing/object_placement.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_windows.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

// The smallest and largest coordinate along one axis.
struct TSpan {
  // The limits start crossed over, so the first Add sets both ends, and lo > hi marks a span that
  // has received nothing.
  double lo = std::numeric_limits<double>::max();
  double hi = std::numeric_limits<double>::lowest();
  void Add(double v)
  {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return lo > hi; }
  // A span from 2 to 10 gives 6; an empty one gives 0, so a flip without usable points mirrors
  // about the origin.
  double Middle() const { return Empty() ? 0 : lo + (hi - lo) / 2; }
};

double Coordinate(TXRPoint& p, int32_t axis)
{
  return axis == 0 ? p.GetX() : axis == 1 ? p.GetY() : p.GetZ();
}

// The span of the valid points and curve points among the elements.
TSpan PointsSpan(const std::vector<TXRayElement*>& elements, int32_t axis)
{
  TSpan span;
  auto add = [&span, axis](TXRPoint& p) {
    if (p.GetValid()) span.Add(Coordinate(p, axis));
  };
  for (TXRayElement* e : elements) {
    // A curve contributes its active points instead of a position of its own, so it is tested
    // before the plain point. Elements of other kinds are passed over.
    if (auto* curve = dynamic_cast<TDigSnake*>(e))
      for (TXROwnedPoint* p : curve->activePoints) add(*p);
    else if (auto* point = dynamic_cast<TXRPoint*>(e))
      add(*point);
  }
  return span;
}

TSpan BoxSpan(const TRect3D& box, int32_t axis)
{
  // Adding both sides lets the span sort them, so it doesn't matter which side of the box has the
  // larger value.
  TSpan span;
  span.Add(axis == 0 ? box.Left : axis == 1 ? box.Top : box.ZNear);
  span.Add(axis == 0 ? box.Right : axis == 1 ? box.Bottom : box.ZFar);
  return span;
}

// The record's bounding box in world coordinates along one axis.
TSpan WorldSpan(const TRadChild& record, int32_t axis)
{
  // All corners are transformed, because after a rotation any of them may become the outermost
  // along the axis.
  TSpan span;
  for (const auto& corner : record.boundingCoords)
    span.Add(MatrixTransformPoint3D({corner[0], corner[1], corner[2]}, record.theMatrix)[axis]);
  return span;
}

// Lets go of a record about to be removed, as closing it does.
void LetGo(TOpenPatients& open, TRadChild& record)
{
  TRadiograph* current = open.CurrentRadiograph;
  // An alignment in progress works on the patient's selected image, so its window is closed if
  // that image is the record being removed.
  if (current && current->Aligning && record.parent &&
      record.parent->GetSelectedImage() == &record)
    TracingAlignment().CloseAlignTracingWindow(*current);
  open.ForgetRecord(&record);
}

// The record must have a parent. The parent pointer and the name are read before the deletion,
// since the reference must not be used after it.
void Remove(TOpenPatients& open, TRadChild& record)
{
  TQXPatient* patient = record.parent;
  LetGo(open, record);
  patient->SetDirty(true, d_ObjectClosed, record.name);
  patient->DeleteChildbyRef(&record);
}

// Removes the current patient's records that match, scanning from the first record again
// after each removal.
int32_t RemoveWhere(TOpenPatients& open, const std::function<bool(TRadChild&)>& remove)
{
  // Deleting a child changes the list being walked and would invalidate the loop's iterators,
  // hence the break and the new scan. Two matches among five records take three passes, the last
  // finding nothing and ending the loop. The predicate may therefore see the same record several
  // times and has to answer consistently.
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return 0;
  int32_t removed = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& child : patient->Children)
      if (remove(*child)) {
        Remove(open, *child);
        ++removed;
        found = true;
        break;
      }
  }
  return removed;
}

}  // namespace

bool ObjectClose(TOpenPatients& open, TPatientQuestions& ask, TRadChild* aChild)
{
  if (!aChild || !aChild->parent) return false;
  // An unmodified record goes without a question. For a modified dataset the user confirms the
  // removal; for other records the user is asked about saving, and a false answer leaves the
  // record in place.
  if (aChild->Dirty) {
    const bool keep = dynamic_cast<TRadiograph*>(aChild)
                          ? !ask.AskYesNo("Remove the dataset?", "The dataset has been modified.", true)
                          : !ask.AskToSave(*aChild->parent, aChild, sdmObject, scmClose);
    if (keep) return false;
  }
  Remove(open, *aChild);
  return true;
}

void ObjectFlip(TOpenPatients& open, TRadChild* aChild, int32_t flipAxis)
{
  if (!aChild) return;
  // Values other than 0 and 1 count as the z axis, which also keeps the index within both arrays
  // below.
  const int32_t axis = flipAxis == 0 || flipAxis == 1 ? flipAxis : 2;
  static constexpr std::array<TMovementType, 3> wholeKinds{mFlipHAll, mFlipVAll, mFlipZAll};
  static constexpr std::array<TMovementType, 3> areaKinds{mFlipH, mFlipV, mFlipZ};
  TMovementType kind = wholeKinds[size_t(axis)];
  const TMoveArea* area = nullptr;
  TSpan span;
  if (auto* dataset = dynamic_cast<TRadiograph*>(aChild)) {
    dataset->TransferTo();
    // With a current area only the collected points determine the middle, and the area goes along
    // with the movement. Otherwise the whole dataset is flipped about the middle of its bounds,
    // with a null area.
    if (!dataset->currentArea.empty()) {
      span = PointsSpan(dataset->CollectPoints(), axis);
      kind = areaKinds[size_t(axis)];
      area = &dataset->currentArea;
    } else {
      span = BoxSpan(dataset->BoundsRect3D(), axis);
    }
  } else {
    span = WorldSpan(*aChild, axis);
  }
  // The mirror sits at the middle of the span, so what is flipped stays within the same extent.
  auto movement = TMovement::BuildFlip(kind, area, axis, float(span.Middle()));
  DoTheMovement(open, *movement, *aChild);
  aChild->SetDirty(true, d_ObjectFlipped, "");
}

// Leaves the record's matrix alone and puts nothing on the undo list; repeating the same flip
// restores the pixels. Axis 0 mirrors left to right, and any other value mirrors top to bottom.
void ImageFlipResample(TRawImage& image, int32_t flipAxis)
{
  Bitmap& bitmap = image.RI_bitmap;
  const int32_t width = bitmap.Width(), height = bitmap.Height();
  if (flipAxis == 0) {
    for (int32_t y = 0; y < height; ++y) std::reverse(bitmap.ScanLine(y), bitmap.ScanLine(y) + width);
  } else {
    // Half the height is enough, as each swap settles two rows. With 5 rows, 0 trades with 4 and 1
    // with 3, and the middle row stays; going through all rows would swap everything back.
    for (int32_t y = 0; y < height / 2; ++y)
      std::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(y) + width,
                       bitmap.ScanLine(height - 1 - y));
  }
  // The texture has to be prepared again because the bitmap beneath it has changed.
  image.PrepareTexture();
  image.SetDirty(true, d_ObjectFlipped, "");
}

int32_t RemoveDatasetsExceptFirst(TOpenPatients& open)
{
  const TQXPatient* patient = open.CurrentPatient;
  if (!patient) return 0;
  // Stays null if the patient has no dataset; the removal then matches nothing, since it asks for
  // datasets only. The pointer remains usable during the removals because its own record is
  // excluded.
  TRadChild* first = nullptr;
  for (const auto& child : patient->Children)
    if (dynamic_cast<TRadiograph*>(child.get())) {
      first = child.get();
      break;
    }
  return RemoveWhere(open, [first](TRadChild& record) {
    return &record != first && dynamic_cast<TRadiograph*>(&record);
  });
}

int32_t RemoveObjectsExceptDatasets(TOpenPatients& open)
{
  return RemoveWhere(open, [](TRadChild& record) { return !dynamic_cast<TRadiograph*>(&record); });
}

int32_t RemoveDatasetsOfOtherTemplates(TOpenPatients& open)
{
  const auto* reference = dynamic_cast<const TRadiograph*>(open.ReferenceDataset);
  if (!reference) return 0;
  // Copied so that the comparison doesn't depend on any record while others are being deleted. The
  // reference itself has this name and so is kept.
  const std::string name = reference->xRType ? reference->xRType->name : std::string();
  return RemoveWhere(open, [name](TRadChild& record) {
    const auto* dataset = dynamic_cast<const TRadiograph*>(&record);
    return dataset && (dataset->xRType ? dataset->xRType->name : std::string()) != name;
  });
}

namespace {

// Makes the record the reference, or lets it go when it is the reference already.
void ToggleReference(TCommandContext& window, TRadChild* record, const TRadChild* reference)
{
  // Passing false for the present reference releases it. Nothing is refreshed if the call reports
  // false.
  if (!window.OpenPatients().ObjectSetRef(record, record != reference)) return;
  window.UpdateIconArea();
  window.DrawDisplay();
}

}  // namespace

void RegisterRecordCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  // Handlers copy this closure, as it is local to this function; the references inside it must
  // outlive the commands.
  const auto refreshAll = [&window, &open] {
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    open.UpdateAllOpenWindows();
    window.DrawDisplay();
  };
  commands.Register(ActionId::ActionObjectClose, [&window, &open, refreshAll] {
    if (ObjectClose(open, window.PatientQuestions(), SelectedRecord(window))) refreshAll();
  });
  commands.Register(ActionId::ActionInView, [&window, &open] {
    TRadChild* record = SelectedRecord(window);
    if (!record) return;
    record->SetVisible(!record->visible());
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionPatientInView, [&window, &open] {
    TQXPatient* patient = open.CurrentPatient;
    if (!patient) return;
    patient->Visible = !patient->Visible;
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  // "Reference" toggles the selected object, or the current dataset, as the reference.
  commands.Register(ActionId::ActionObjectSetRef, [&window, &open] {
    ToggleReference(window, SelectedRecord(window), open.ReferenceObject);
  });
  commands.Register(ActionId::ActionSetRef, [&window, &open] {
    ToggleReference(window, open.CurrentRadiograph, open.ReferenceDataset);
  });
  QAction& warped = commands.Action(ActionId::ActionSetInWarpingField);
  warped.setCheckable(true);
  warped.setToolTip(QStringLiteral("Warped by TPS"));
  warped.setStatusTip(
      QStringLiteral("Allow object to be warped by a thin-plate spline warping field."));
  commands.Register(ActionId::ActionSetInWarpingField, [&window] {
    TRadChild* record = SelectedRecord(window);
    if (!record) return;
    record->WarpingEnabled = !record->WarpingEnabled;
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
  for (ActionId mirror :
       {ActionId::ActionObjectFlipX, ActionId::ActionObjectFlipY, ActionId::ActionObjectFlipZ}) {
    // The axis comes from the action's own table entry, so the order of this list has no effect.
    const int32_t axis = ActionEntry(mirror).tag;
    commands.Register(mirror, [&window, &open, axis] {
      if (TRadChild* record = SelectedRecord(window)) {
        ObjectFlip(open, record, axis);
        // DoTheMovement doesn't redraw, so the flip would stay unseen until the next paint without
        // this.
        window.DrawDisplay();
      }
    });
  }
  for (ActionId flip : {ActionId::ActionImageFlipResampleX, ActionId::ActionImageFlipResampleY}) {
    const int32_t axis = ActionEntry(flip).tag;
    commands.Register(flip, [&window, &open, axis] {
      if (auto* image = dynamic_cast<TRawImage*>(SelectedRecord(window))) {
        ImageFlipResample(*image, axis);
        window.UpdateIconArea();
        window.DrawDisplay();
      }
    });
  }
  const std::pair<ActionId, int32_t (*)(TOpenPatients&)> removals[] = {
      {ActionId::ActionCloseExceptDatasets, RemoveObjectsExceptDatasets},
      {ActionId::ActionCloseExceptRefDatasets, RemoveDatasetsOfOtherTemplates},
      {ActionId::ActionCloseDatasetExceptFirst, RemoveDatasetsExceptFirst}};
  for (const auto& [removal, remove] : removals)
    commands.Register(removal, [&open, refreshAll, remove] {
      // A removal that found nothing to remove costs no refresh.
      if (open.CurrentPatient && remove(open) > 0) refreshAll();
    });
}
