/*
 * Moves the current dataset's selected points onto the reference mesh, in one random placement or
 * by repeated repulsion sweeps. Both commands find the mesh and the points first and give up with
 * no point moved when either is missing. They then save the coordinates into a snapshot, write new
 * positions through PlacePoints, save again and hand the snapshot to KeepTheMovement. TransferTo
 * has to run before positions are written, because PlacePoints ends by letting the dataset take
 * the template's points back.
 */
#include "app/objects/points_on_mesh.h"

#include "app/commands/command_host.h"

#include <limits>
#include <vector>

#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/tracing/radiograph.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

bool IsMesh(const TRadChild& record)
{
  return dynamic_cast<const TMeshSurface*>(&record) != nullptr;
}

// The reference mesh, chosen automatically when only one mesh is shown; null with the
// message when there is none.
const TMeshSurface* ReferenceMesh(TOpenPatients& open, TTracingQuestions& ask)
{
  if (!open.SelectObjectClassAsReference({&IsMesh})) {
    ask.ShowMessage("No mesh selected as Reference", "Select a mesh as the Reference Object.",
                    TMessageIcon::None);
    return nullptr;
  }
  return dynamic_cast<const TMeshSurface*>(open.ReferenceObject);
}

// The selected points (curves left out); empty with the message.
std::vector<TXRPoint*> SelectedPoints(TRadiograph& dataset, TTracingQuestions& ask)
{
  std::vector<TXRPoint*> points;
  for (TXRayElement* element : dataset.CollectPointsOnly())
    if (auto* point = dynamic_cast<TXRPoint*>(element)) points.push_back(point);
  if (points.empty())
    ask.ShowMessage("No points selected", "Select some points and try again", TMessageIcon::None);
  return points;
}

// Point i of the template at positions[i], then the dataset takes them back.
void PlacePoints(TRadiograph& dataset, const std::vector<TXRPoint*>& points,
                 const TVd3Array& positions)
{
  // positions must hold an entry for each point, in the same order as points.
  for (size_t i = 0; i < points.size(); ++i)
    points[i]->SetXYZ(positions[i][0], positions[i][1], positions[i][2]);
  dataset.TransferFrom();
}

void Redraw(TRadiograph& dataset)
{
  dataset.UpdateMarkers();
  dataset.CalculateBoundingCoords();
  MainServices().DrawDisplay();
}

}  // namespace

void DistributePointsOnMesh(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  const TMeshSurface* mesh = ReferenceMesh(open, ask);
  if (!mesh) return;
  const std::vector<TXRPoint*> points = SelectedPoints(*dataset, ask);
  if (points.empty()) return;
  TVd3Array positions(points.size());
  // Positions are drawn before the snapshot is built, so a mesh without area leaves the points
  // untouched and adds no undo step.
  if (!mesh->DistributePointsRandom(positions, int32_t(points.size()))) {
    ask.ShowMessage("Cannot distribute points", "The reference mesh has no surface area.",
                    TMessageIcon::Error);
    return;
  }
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  dataset->TransferTo();
  PlacePoints(*dataset, points, positions);
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  Redraw(*dataset);
}

void DiffusePointsOnMesh(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* dataset = open.CurrentRadiograph;
  if (!dataset) return;
  const TMeshSurface* mesh = ReferenceMesh(open, ask);
  if (!mesh) return;
  // The points' coordinates are read further down as the starting positions, so the template has
  // to be filled first.
  dataset->TransferTo();
  const std::vector<TXRPoint*> points = SelectedPoints(*dataset, ask);
  if (points.empty()) return;
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  TVd3Array positions;
  for (TXRPoint* point : points) positions.push_back({point->GetX(), point->GetY(), point->GetZ()});
  {
    const TWaitCursor wait;
    // Starting from the largest double, a finite push in the first sweep cannot count as a rise,
    // so damping begins at 0.
    double previous = std::numeric_limits<double>::max(), damping = 0.0;
    for (int pass = 0; pass < 50; ++pass) {
      const double push = mesh->SlidePointsByRepulsion(positions, damping);
      // Each push is compared with that of the sweep just before: 5, 4, 4.5 raises damping once,
      // to 0.1. The tenth rise brings it to about 1 and ends the loop before that sweep's
      // positions are placed.
      if (push > previous) damping += 0.1;
      if (damping > 0.99) break;
      previous = push;
      PlacePoints(*dataset, points, positions);
      Redraw(*dataset);
    }
  }
  // Saved once after the loop, so one undo goes back over all sweeps together.
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  RefreshMouseCursor();
}

void RegisterPointsOnMeshCommands(TCommandRegistry& commands, TCommandContext& window)
{
  commands.Register(ActionId::ActionDigCoordsRandomOnObj, [&window] {
    DistributePointsOnMesh(window.OpenPatients(), window.TracingQuestions());
    window.UpdateActionsAndMenus();
  });
  commands.Register(ActionId::ActionDigCoordsRepulsionOnObj, [&window] {
    DiffusePointsOnMesh(window.OpenPatients(), window.TracingQuestions());
    window.UpdateActionsAndMenus();
  });
}
