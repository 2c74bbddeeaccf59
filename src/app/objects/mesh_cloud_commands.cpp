#include "app/objects/mesh_cloud_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

// A new cloud of the current patient with points in mesh's coordinates, taken into the
// world by its matrix; named by the patient (unique among its records) and coloured from
// the table of new objects, whose index moves on.
void AddCloud(TCommandContext& window, const TMeshSurface& mesh, const TVd3Array& points)
{
  TQXPatient& patient = *window.OpenPatients().CurrentPatient;
  auto& cloud = *static_cast<TPointCloud*>(patient.AddChild(&NewRecord<TPointCloud>));
  cloud.SetColor(CreationColor());
  NextCreationColor();
  cloud.GetPointsFromArray(points, mesh.theMatrix);
  ReportCloudBuild(cloud);
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();
  window.DrawDisplay();
}

}  // namespace

void RegisterMeshCloudCommands(TCommandRegistry& commands, TCommandContext& window)
{
  const auto selectedMesh = [&window]() -> TMeshSurface* {
    if (!window.OpenPatients().CurrentPatient) return nullptr;
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  commands.Register(ActionId::ActionMeshCloudFromIsolines, [&window, selectedMesh] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (mesh->isoLinePoints.empty()) {
      window.FileQuestions().Message("", "There are no points to create a Point Cloud.", false);
      return;
    }
    TVd3Array points;
    points.reserve(mesh->isoLinePoints.size());
    for (const vector3& p : mesh->isoLinePoints) points.push_back({p[0], p[1], p[2]});
    AddCloud(window, *mesh, points);
  });
  commands.Register(ActionId::ActionMeshCloudFromSelectedVertices, [&window, selectedMesh] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    TVd3Array points;
    for (const TMeshVertex& v : mesh->vertices)
      if (v.bitFlag & 1) points.push_back({v.x, v.y, v.z});
    if (!points.empty()) AddCloud(window, *mesh, points);
  });
}
