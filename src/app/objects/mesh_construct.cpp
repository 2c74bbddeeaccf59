#include "app/objects/mesh_construct.h"

#include <chrono>
#include <cmath>

#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/text/format_settings.h"
#include "math/geometry/convex_hull.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// The source's points as it stores them, without its placement; false for a record that
// is neither a mesh nor a point cloud.
bool SourcePoints(const TRadChild& source, TVd3Array& points)
{
  if (const auto* mesh = dynamic_cast<const TMeshSurface*>(&source)) {
    points.reserve(mesh->vertices.size());
    for (const TMeshVertex& v : mesh->vertices) points.push_back({v.x, v.y, v.z});
    return true;
  }
  if (const auto* cloud = dynamic_cast<const TPointCloud*>(&source)) {
    points.reserve(cloud->vertices.size());
    for (const TPtCloudVertex& v : cloud->vertices) points.push_back({v.x, v.y, v.z});
    return true;
  }
  return false;
}

// A new mesh of patient built from soup, named, coloured and selected; the offered colour
// moves on. Null, nothing added, when the soup gives no mesh.
TMeshSurface* AddSoupMesh(TOpenPatients& open, TQXPatient& patient, const TVd3Array& soup,
                          const TNewMeshLook& look)
{
  auto* mesh = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  if (!mesh->CreateFromTriSoup(soup)) {
    patient.DeleteChildbyRef(mesh);
    return nullptr;
  }
  mesh->name = look.name;
  mesh->SetColor(look.colour);
  NextCreationColor();
  open.SetSelected(&patient, mesh);
  return mesh;
}

}  // namespace

TMeshSurface* CreateConvexHull(TOpenPatients& open, TRadChild& source, const TNewMeshLook& look)
{
  const TWaitCursor wait;
  TVd3Array points;
  if (!source.parent || !SourcePoints(source, points)) return nullptr;
  TVd3Array triangles;
  int32_t result = 0;
  // The hull only reads its own copy of the points; Stop leaves the patient as it was.
  RunLongProcess(
      [&](TLongProcessStruct& s) { result = ConvexHull3D(points, triangles, s.gauge); }, {},
      {.message = " Constructing convex hull... ", .offThread = true});
  if (result == -3) return nullptr;
  if (result == -1) {
    MainServices().PostToConsole("Convex hull could not be computed in 3D: too few points", 1, -1);
    return nullptr;
  }
  if (result == -2) {
    MainServices().PostToConsole("Convex hull could not be computed in 3D: all points are coplanar",
                                 1, -1);
    return nullptr;
  }
  return AddSoupMesh(open, *source.parent, triangles, look);
}

std::string ElapsedSecondsText(int64_t milliseconds)
{
  return Format("Time elapsed: %d secs", {int32_t(std::nearbyint(double(milliseconds) / 1000))});
}

TMeshSurface* CreateBallPivotSurface(TOpenPatients& open, TMeshSurface& aMesh, double radiusMm,
                                     bool front, const TNewMeshLook& look)
{
  if (!aMesh.parent) return nullptr;
  const TWaitCursor wait;
  TLongProcessStruct params;
  params.single1 = float(radiusMm * UnitsPerMillimetre);
  params.bool1 = front;
  const auto start = std::chrono::steady_clock::now();
  // The source is only read, and the window is modal meanwhile: off the user-interface thread.
  const TLongProcessStruct result = RunLongProcess(
      [&aMesh](TLongProcessStruct& s) { aMesh.MeshAwareBallPivot(s); }, params,
      {.message = " Constructing surface... ", .butCaption = "Stop", .offThread = true});
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  MainServices().PostToConsole(ElapsedSecondsText(elapsed.count()), 0, -1);
  if (result.vd3.empty()) return nullptr;
  TMeshSurface* mesh = AddSoupMesh(open, *aMesh.parent, result.vd3, look);
  if (mesh) mesh->theMatrix = aMesh.theMatrix;
  return mesh;
}
