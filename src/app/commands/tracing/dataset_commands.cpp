/*
 * Carries out the menu commands on the current dataset: digitizing, selecting, and moving or
 * fetching coordinates. A command takes its dataset from TOpenPatients, puts questions and
 * messages through TTracingQuestions, and leaves the geometry to the dataset and the projectors.
 * Commands that record an undo step save the coordinates before and after the change in one
 * snapshot and hand it to KeepTheMovement, so the order of save, change, save matters. The display
 * is redrawn at the end, after the data has settled.
 */
#include "app/commands/tracing/dataset_commands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/commands/patient_open.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tablet_digitizing.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/image_plane.h"
#include "document/patient/patient.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr const char* NoProtocol = "Cannot digitize. No Protocol has been defined in the Template";

TXRay* CurrentDataset(const TOpenPatients& open)
{
  // Null both when nothing is current and when the current radiograph is not a TXRay, so callers
  // need one test only.
  return dynamic_cast<TXRay*>(open.CurrentRadiograph);
}

// Runs change on the tracing and records the coordinates before and after as one
// undo step.
template <class Change>
void RecordedAsOneStep(TRadiograph& aRad, Change change)
{
  // The undo list must be filled before change runs and the redo list after it. The step is kept
  // even if change moved nothing, so callers do their checks first.
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  aRad.SaveTransformCoords(snapshot->undoPList);
  change();
  aRad.SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, aRad);
}

void ReportNoProtocol(TTracingQuestions& ask)
{
  ask.ShowMessage(NoProtocol, "", TMessageIcon::Error);
  MainServices().PostToConsole(NoProtocol, 2, -1);
}

void RefreshAll()
{
  MainServices().UpdateIconArea();
  MainServices().UpdateActionsAndMenus();
  MainServices().DrawDisplay();
}

}  // namespace

void ActionNewExecute(TOpenPatients& open, TTracingQuestions& ask, TTabletDigitizing& tablet)
{
  if (!open.CurrentPatient) return;
  TNewPatientFields fields;
  if (!ask.AskNewDataset(fields)) return;
  // A negative result means there is no new dataset to digitize. Otherwise the next call finds the
  // dataset through open, as the current one.
  if (NewDatasetFromFields(open, fields) < 0) return;
  StartDigitizingNewDataset(open, ask, tablet);
  RefreshAll();
}

void StartDigitizingNewDataset(TOpenPatients& open, TTracingQuestions& ask,
                               TTabletDigitizing& tablet)
{
  TXRay* dataset = CurrentDataset(open);
  if (!dataset || !dataset->xRType) return;
  // Checked before the input source is asked for, so the user answers no question for a
  // digitization that cannot start.
  if (dataset->xRType->Protocols.empty()) {
    ReportNoProtocol(ask);
    return;
  }
  AutoAskForImage(open, ask, tablet);
  dataset->Digitize(-1);
  MainServices().PostToConsole(
      "Select and use the [Digitizer] tool for digitizing the points "
      "on-screen.",
      1, 6);
}

void ActionRedigitizeExecute(TOpenPatients& open, TTracingQuestions& ask, TTabletDigitizing& tablet)
{
  TXRay* dataset = CurrentDataset(open);
  if (!dataset || !dataset->xRType) return;
  if (dataset->xRType->Protocols.empty()) {
    ReportNoProtocol(ask);
    return;
  }
  AutoAskForImage(open, ask, tablet);
  // The conditions are tested from left to right, so the question appears only when there are
  // valid points to align with and the setting asks for it.
  const bool adjust = dataset->ValidDigPoints() > 0 && GeneralSettings.askPositionalAdjustment &&
                      ask.AskYesNo(
                          "If the radiograph has changed position since the last digitization,\r\n"
                          "Morvane can adjust by using two reference points.\r\n\r\n"
                          "Do you need positional adjustment?",
                          "", TMessageIcon::None);
  // Without adjustment this is the same start value a new dataset gets; -3 is passed only after a
  // yes.
  dataset->Digitize(adjust ? -3 : -1);
  RefreshAll();
}

void AutoAskForImage(TOpenPatients& open, TTracingQuestions& ask, TTabletDigitizing& tablet)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  // A setting of 0 means ask each time. If the user answers 4 and ticks the box for next time,
  // both the setting and the dataset become 4, and later calls skip the question. Without an
  // answer the dataset gets 1 and the setting stays 0.
  if (GeneralSettings.inputDevice != 0) {
    dataset->DigDevice = GeneralSettings.inputDevice;
  } else {
    bool sameNextTime = false;
    const std::optional<int32_t> code = ask.AskInputSource(sameNextTime);
    if (code && sameNextTime) GeneralSettings.inputDevice = *code;
    dataset->DigDevice = code ? *code : 1;
  }
  // Device 2 goes to the tablet and 3 to 7 to the question interface; any other value, such as the
  // fallback 1, starts nothing here.
  if (dataset->DigDevice == 2)
    tablet.StartDigitizer(ask);
  else if (dataset->DigDevice >= 3 && dataset->DigDevice <= 7)
    ask.StartInputSource(dataset->DigDevice);
}

void ActionDatasetRecalcPointsExecute(TOpenPatients& open)
{
  if (!open.CurrentRadiograph) return;
  open.CurrentRadiograph->RecalcPointsNotDigitized();
  MainServices().DrawDisplay();
}

void ActionDatasetsAllRecalcPointsExecute(TOpenPatients& open)
{
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return;
  // The patient's children may be records of other kinds, which the cast skips. The display is
  // drawn once after the loop, not per dataset.
  for (int32_t i = 0; i < patient->ChildCount(); ++i)
    if (auto* dataset = dynamic_cast<TXRay*>(patient->Child(i))) {
      dataset->RecalcPointsNotDigitized();
      dataset->UpdateMarkers();
    }
  MainServices().DrawDisplay();
}

void ActionDatasetSymmetryRelabelExecute(TOpenPatients& open)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  // Set from inside the lambda, since RecordedAsOneStep returns nothing, and read afterwards for
  // the console message.
  int32_t pairs = 0;
  RecordedAsOneStep(*dataset, [&] { pairs = dataset->RelabelSymmetry(); });
  MainServices().PostToConsole(
      "Symmetric points and curves relabelled: " + std::to_string(pairs) + ".", 0, -1);
  MainServices().DrawDisplay();
}

void SelectAllOrNone(TOpenPatients& open, TTracingQuestions& ask, bool all)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  if (all)
    dataset->SelectAll();
  else
    dataset->SelectNone();
  // The name is read after the selection has changed, so the status shows the new one.
  ask.SetSelectionStatus(dataset->CurrentAreaName());
  MainServices().DrawDisplay();
}

void ActionSelectInverseExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  dataset->SelectInverse();
  ask.SetSelectionStatus(dataset->CurrentAreaName());
  MainServices().DrawDisplay();
}

void ActionSelectAreaExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset || !dataset->xRType) return;
  TXRayType& type = *dataset->xRType;
  const std::vector<std::string> areas = type.ElementNames({xrArea});
  std::vector<std::string> points = type.ElementNames({xrDigPoint});
  // Points and curves share one list in the dialog, curves after points, so the kind of a chosen
  // name is not known afterwards.
  for (const std::string& curve : type.ElementNames({xrDigSnake})) points.push_back(curve);
  std::vector<std::string> chosenAreas, chosenPoints;
  // Preselects what is selected now: areas go to the first list, all other elements to the second.
  for (TXRayElement* element : dataset->currentArea)
    (element->ElementType() == xrArea ? chosenAreas : chosenPoints).push_back(element->name);
  // The chosen lists go in as the present selection and come back as the new one. On cancel the
  // function leaves before currentArea is cleared, so the old selection stays.
  if (!ask.AskSelectArea(areas, points, chosenAreas, chosenPoints)) return;
  dataset->currentArea.clear();
  auto add = [&](const std::string& name, TElementType kind) {
    if (TXRayElement* element = type.FindElement(name, kind))
      dataset->currentArea.push_back(element);
  };
  for (const std::string& name : chosenAreas) add(name, xrArea);
  // The shared list does not tell the kinds apart, so each name is looked up as a point and as a
  // curve; add ignores the lookup that finds nothing.
  for (const std::string& name : chosenPoints) {
    add(name, xrDigPoint);
    add(name, xrDigSnake);
  }
  dataset->UpdateMarkers();
  ask.SetSelectionStatus(dataset->CurrentAreaName());
  MainServices().DrawDisplay();
}

TRadChild* CoordinatesMesh(const TOpenPatients& open)
{
  // The selected record takes precedence over the reference object. Without a patient selected is
  // null, the cast fails, and the reference is still tried.
  TRadChild* selected = open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
  if (dynamic_cast<TMeshSurface*>(selected)) return selected;
  if (dynamic_cast<TMeshSurface*>(open.ReferenceObject)) return open.ReferenceObject;
  return nullptr;
}

void ActionDigCoordsExecute(TOpenPatients& open, TTracingQuestions& ask, TRadChild* mesh)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  // The dialog works directly on the dataset, so a cancel must load the saved coordinates back.
  // Only the OK path hands the snapshot on as an undo step.
  if (ask.EditPointCoordinates(*dataset, mesh)) {
    dataset->SaveTransformCoords(snapshot->redoPList);
    KeepTheMovement(*snapshot, *dataset);
  } else {
    dataset->LoadTransformCoords(snapshot->undoPList);
  }
  // Needed on both paths, because the coordinates have been either edited or put back.
  dataset->UpdateMarkers();
  dataset->CalculateBoundingCoords();
  MainServices().DrawDisplay();
}

namespace {

bool IsProjectionTarget(const TRadChild& aRecord)
{
  // The lookups are called with a non-const pointer, and only whether they find something counts
  // here. The kinds accepted must match the branches of ProjectedPoint, or a chosen reference
  // would leave the points where they are.
  auto* record = const_cast<TRadChild*>(&aRecord);
  return MeshProjectorOf(record) || IsosurfaceProjectorOf(record) || ImagePlaneOf(record) ||
         SlicePlaneProjectorOf(record);
}

// The closest place of the reference object to a valid point.
vectord3 ProjectedPoint(TXRPoint& point, TRadChild& ref)
{
  // Starts as the point's own place, so a reference that fits none of the branches returns the
  // point unmoved.
  vectord3 found{point.GetX(), point.GetY(), point.GetZ()};
  const vectord3 at = found;
  if (TMeshSurfaceProjector* mesh = MeshProjectorOf(&ref)) {
    // The x of NaN stays in place for points that are not a TDigPoint; for a landmark
    // calcSurfaceDir gets the chance to replace it with a direction for the search.
    vectord3 dir{std::nan(""), 0.0, 0.0};
    if (auto* landmark = dynamic_cast<TDigPoint*>(&point)) landmark->calcSurfaceDir(dir);
    mesh->ClosestToPtNN(at, dir, found);
  } else if (TIsosurfaceProjector* volume = IsosurfaceProjectorOf(&ref)) {
    volume->ClosestToPt(at, found);
  } else if (TImagePlane* plane = ImagePlaneOf(&ref)) {
    plane->ProjectPtOnPlane(at[0], at[1], at[2], found);
  } else if (TSlicePlaneProjector* slice = SlicePlaneProjectorOf(&ref)) {
    slice->ProjectPtOnSlicePlane(at, -1, found);  // the active plane
  }
  return found;
}

// The reference object is there and, for a mesh, holds a surface; else says why not.
bool ReferenceUsable(TRadChild* ref, TTracingQuestions& ask)
{
  if (!ref) {
    ask.ShowMessage("No Reference Object has been specified.", "", TMessageIcon::None);
    return false;
  }
  // Only a mesh is tested for valid data; the other kinds of reference pass once they exist.
  if (MeshProjectorOf(ref) && !ref->HasValidData()) {
    ask.ShowMessage("Cannot project points", "Reference mesh does not have a valid surface",
                    TMessageIcon::Error);
    return false;
  }
  return true;
}

// The dataset's selected points and curves, after TransferTo; empty with the message.
std::vector<TXRayElement*> SelectedItems(TRadiograph& dataset, TTracingQuestions& ask)
{
  // Must come before CollectPoints, whose elements are then read and moved by the callers. Callers
  // stop on an empty result, as the message has been shown already.
  dataset.TransferTo();
  std::vector<TXRayElement*> items = dataset.CollectPoints();
  if (items.empty())
    ask.ShowMessage("No points or curves selected",
                    "Select some points and/or curves and try again", TMessageIcon::None);
  return items;
}

// The position of an element in a list of the template, -1 when absent.
int32_t PositionIn(const TElementOwnList& list, const TXRayElement* element)
{
  // Compares addresses, not names, so a point and a curve of the same name are never mixed up.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == element) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

void ActionCoordsProjectExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  // When no candidate was chosen, null is passed on even if an earlier reference object is still
  // set, so the user gets the message instead of a projection onto something unsuitable.
  const bool chosen = open.SelectObjectClassAsReference({&IsProjectionTarget});
  if (!ReferenceUsable(chosen ? open.ReferenceObject : nullptr, ask)) return;
  TRadChild& ref = *open.ReferenceObject;
  // Collected before the snapshot is built, so an empty selection leaves no undo step behind.
  const std::vector<TXRayElement*> items = SelectedItems(*dataset, ask);
  if (items.empty()) return;
  const TWaitCursor wait;
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  {
    // The gauge lives only in this block and is gone before the results are stored and drawn.
    const TGaugeScope gauge(" Projecting... ", static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      if (auto* point = dynamic_cast<TXRPoint*>(items[i])) {
        if (point->GetValid()) {
          const vectord3 found = ProjectedPoint(*point, ref);
          point->SetXYZ(found[0], found[1], found[2]);
        }
        // An invalid point is not moved but counts as done.
        if (gauge.Bar()) gauge.Bar()->SetPosition(static_cast<int32_t>(i));
      } else if (auto* curve = dynamic_cast<TDigSnake*>(items[i])) {
        curve->ProjectPoints(&ref);
      }
    }
  }
  // Counterpart of the TransferTo in SelectedItems. It has to run before the redo save, so that
  // the step records the projected places.
  dataset->TransferFrom();
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  dataset->UpdateMarkers();
  dataset->CalculateBoundingCoords();
  dataset->SetDirty(true, d_Radiograph_PointTransform, "");
  MainServices().DrawDisplay();
  RefreshMouseCursor();
}

void ActionDigCoordsRelocateOnObjExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  // Unlike projecting, this does not pick a reference itself: it uses the one already set, or
  // shows the message.
  if (!dataset || !dataset->xRType || !ReferenceUsable(open.ReferenceObject, ask)) return;
  TRadChild* ref = open.ReferenceObject;
  const std::vector<TXRayElement*> items = SelectedItems(*dataset, ask);
  if (items.empty()) return;
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  // The relocation calls take positions in the template's lists instead of pointers, so the
  // selected elements are sorted into two index lists. Selected points 0 and 3 with curve 1 give
  // landmarks {0, 3} and curves {1}.
  T1DIntegerArray landmarks, curves;
  for (TXRayElement* item : items) {
    if (const int32_t i = PositionIn(dataset->xRType->DigPoints, item); i >= 0)
      landmarks.push_back(i);
    if (const int32_t i = PositionIn(dataset->xRType->DigSnakes, item); i >= 0) curves.push_back(i);
  }
  // One flag per entry of landmarks, in the same order, and created outside the loop so that it
  // carries over from pass to pass.
  T1DBooleanArray moved(landmarks.size(), false);
  const TWaitCursor wait;
  constexpr int passes = 20;
  // Each pass starts from the places the previous one left, and redrawing inside the loop shows
  // the points moving. There is no early stop; with only curves selected the loop is skipped.
  for (int pass = 0; pass < passes && !landmarks.empty(); ++pass) {
    dataset->RelocatePoints(landmarks, moved, ref);
    dataset->UpdateMarkers();
    dataset->CalculateBoundingCoords();
    MainServices().DrawDisplay();
  }
  // The curves' searches stay shown through the closing redraw.
  const TSearchSegmentsShown segments;
  if (!curves.empty()) {
    // The passes have changed the dataset since SelectedItems made its transfer, so it is repeated
    // for the curves to start from the relocated points.
    dataset->TransferTo();
    dataset->RelocateCurves(curves, ref);
    dataset->TransferFrom();
  }
  // Taken after both points and curves, so one undo takes back all passes together.
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  MainServices().DrawDisplay();
  RefreshMouseCursor();
}

void ActionGetCoordsExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TXRay* dataset = CurrentDataset(open);
  if (!dataset) return;
  TRadiograph* ref = open.theReference();
  // Returns nothing, which lets each check below show its reason and leave in a single statement.
  auto refuse = [&ask](const char* why) {
    ask.ShowMessage(std::string("Could not get coordinates. ") + why, "", TMessageIcon::None);
  };
  // The null test comes first because the later checks read through ref.
  if (!ref) return refuse("No reference Dataset.");
  if (ref == dataset) return refuse("Reference Dataset identical to selected.");
  // Templates are matched by name, so two datasets qualify even if they hold separate template
  // objects.
  if (!ref->xRType || !dataset->xRType || ref->xRType->name != dataset->xRType->name)
    return refuse("Reference Dataset is not of the same Template.");
  if (dataset->currentArea.empty()) return refuse("No points selected.");
  // Reached only after all checks, so a refused request records no undo step.
  RecordedAsOneStep(*dataset, [&] { dataset->TransferFromR(*ref); });
  MainServices().DrawDisplay();
}

void ActionGetFromTypeExecute(TOpenPatients& open)
{
  TXRay* dataset = CurrentDataset(open);
  if (!dataset) return;
  RecordedAsOneStep(*dataset, [&] { dataset->TransferFromType(); });
  MainServices().DrawDisplay();
}

void ActionGetFromTypeTPSExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  TRadiograph* ref = open.theReference();
  // The reference can be offered only if it is another dataset with a template of the same name.
  const bool offered = ref && ref != dataset && ref->xRType && dataset->xRType &&
                       ref->xRType->name == dataset->xRType->name;
  TTpsChoice choice;
  if (!ask.AskTpsWarping(offered, choice)) return;
  // Overrides whatever the dialog returned, so an unsuitable reference is never passed on; null
  // then makes the template's defaults the source.
  if (!offered) choice.fromReference = false;
  // The two parts of the choice are added into the single mode value the warping takes.
  const auto mode = static_cast<uint8_t>(choice.baseOn + choice.compute);
  GetFromTypeTPS(dataset, choice.fromReference ? ref : nullptr, mode);
}

void GetFromTypeTPS(TRadiograph* aRad, TRadiograph* aRefRad, uint8_t mode)
{
  // The cast gives null for a null aRad as well as for a radiograph that is not a TXRay, and both
  // end here without an undo step.
  auto* dataset = dynamic_cast<TXRay*>(aRad);
  if (!dataset) return;
  {
    // The inner block restores the cursor before the redraw.
    const TWaitCursor wait;
    RecordedAsOneStep(*dataset, [&] { dataset->AutoDigitizeTPSWithCurves(aRefRad, mode); });
  }
  MainServices().DrawDisplay();
}

bool AnalysisChosen(TOpenPatients& open, const std::string& analysisName)
{
  // The analysis is set whether or not analyses are shown, so it is already in place when the
  // caller switches them on.
  if (open.CurrentRadiograph) open.CurrentRadiograph->SetCurrentAnalysis(analysisName);
  if (GeneralSettings.analysisOn) {
    MainServices().DrawDisplay();
    return false;
  }
  // Analyses are off: nothing is drawn here, and true asks the caller to toggle the switch.
  return true;
}
