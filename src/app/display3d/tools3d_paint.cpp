// The painting tools of the 3D view on the right button: the paintbrush on meshes
// (triangles flooded from the one under the mouse, by count or by area), on volumes
// (label voxels about the surface point) and on images (selection pixels), and the
// region-growing seeds of volumes. A point on the background is no point: the brush and
// the seeds then do nothing. Every stroke and seed on a volume is one step of its label
// undo.

#include <cmath>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/primitives/draw_settings.h"
#include "volume/record/raw_volume.h"

namespace {

enum TSeedTool : int32_t {
  kThresholdSeed = 15,
  kThresholdGradientSeed = 16,
  kStatisticsSeed = 17,
  kIsosurfaceSeed = 18,
  kMaxGradientSeed = 19,
};

TRadChild* SelectedRecord(TOpenPatients& open)
{
  return open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
}

// What one dab of the brush reaches: an area in model units squared while the brush
// counts area; else triangles, with Ctrl the whole surface, a negative size a share of
// the mesh in thousandths.
double MeshBrushAmount(const TMeshSurface& mesh, bool ctrl)
{
  if (MeshBrushByArea) return MeshBrushAreaSize * SceneUnitsPerMM * SceneUnitsPerMM;
  const int32_t triangles = mesh.TriangleCount();
  if (ctrl) return triangles;
  if (MeshBrushSize < 0) return std::nearbyint(double(triangles) * -MeshBrushSize / 1000.0);
  return MeshBrushSize;
}

// The triangle under the window point: on the press the nearest of all the ray's hits, in
// a drag the first the ray meets; -1 when it misses.
int32_t BrushTriangle(const TMeshSurface& mesh, const vectord3& origin, const vectord3& direction,
                      bool press)
{
  if (!press) {
    vectord3 found{};
    return mesh.TriRayIntersection(origin, direction, found, false);
  }
  TRulerIntersectionArray hits;
  mesh.TriRayAllIntersections(origin, direction, hits);
  const TRulerIntersection* nearest = nullptr;
  for (const TRulerIntersection& hit : hits)
    if (!nearest || hit.distance < nearest->distance) nearest = &hit;
  return nearest ? nearest->idx : -1;
}

void PaintMesh(TMeshSurface& mesh, int32_t tri, Qt::KeyboardModifiers keys)
{
  const bool ctrl = keys.testFlag(Qt::ControlModifier);
  const bool select = !keys.testFlag(Qt::ShiftModifier);
  const double amount = MeshBrushAmount(mesh, ctrl);
  switch (MeshBrushMode) {
    case 0: mesh.SelectAdjacentTriangles(tri, amount, select, MeshBrushByArea, true); break;
    case 1:
      if (amount > 1 && !ctrl)
        mesh.SelectAdjacentTrianglesBorders(tri, amount, select, MeshBrushByArea, true);
      break;
    case 2: mesh.SelectAdjacentTrianglesFlat(tri, amount, select, MeshBrushByArea, true); break;
    default: break;
  }
}

}  // namespace

void TView3D::Chooser3DDownMesh(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(open_));
  vectord3 origin{}, direction{};
  if (!mesh || !EyeRay(x, y, origin, direction)) return;
  const int32_t tri = BrushTriangle(*mesh, origin, direction, true);
  if (tri < 0) return;
  PaintMesh(*mesh, tri, keys);
  links_.reactions.DrawDisplay();
}

void TView3D::Chooser3DMoveMesh(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(open_));
  vectord3 origin{}, direction{};
  if (!mesh || !EyeRay(x, y, origin, direction)) return;
  const int32_t tri = BrushTriangle(*mesh, origin, direction, false);
  if (tri >= 0) PaintMesh(*mesh, tri, keys);
}

void TView3D::Chooser3DUpMesh()
{
  links_.reactions.PropertiesChanged();
}

void TView3D::LabelBrushDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  LabelBrushMove(Qt::RightButton, keys, x, y);
  links_.reactions.DrawDisplay();
}

void TView3D::LabelBrushMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, int32_t x,
                             int32_t y)
{
  TRadChild* selected = SelectedRecord(open_);
  auto* volume = dynamic_cast<TRawVolume*>(selected);
  auto* image = dynamic_cast<TRawImage*>(selected);
  if (!volume && !image) return;
  BrushCursorShown = RequestSurfacePoint(x, y, SurfacePickLookAt);
  if (!BrushCursorShown) return;
  BrushCursorPos = SurfacePoint3D;
  if (!buttons.testFlag(Qt::RightButton)) return;
  const bool set = !keys.testFlag(Qt::ShiftModifier);
  const vectord3& p = SurfacePoint3D;
  if (volume) {
    if (BrushShape == 0)
      volume->MarkVoxelsSphere(float(p[0]), float(p[1]), float(p[2]), set);
    else
      volume->MarkVoxels(float(p[0]), float(p[1]), float(p[2]), set);
  } else {
    image->SelectionSelect(p[0], p[1], p[2], set, links_.tools.ImageBrushRadius());
  }
}

void TView3D::LabelBrushUp()
{
  if (auto* volume = dynamic_cast<TRawVolume*>(SelectedRecord(open_))) volume->PushLabels();
  BrushCursorShown = false;
}

void TView3D::SeedDown(int32_t x, int32_t y)
{
  auto* volume = dynamic_cast<TRawVolume*>(SelectedRecord(open_));
  if (!volume || !RequestSurfacePoint(x, y, SurfacePickLookAt)) return;
  const TSeedSettings settings = links_.tools.SeedSettings();
  const float px = float(SurfacePoint3D[0]), py = float(SurfacePoint3D[1]),
              pz = float(SurfacePoint3D[2]);
  const std::array<int32_t, 2>& t = volume->volThresholds;
  const int32_t tool = links_.tools.CurrentTool();
  if (tool < kThresholdSeed || tool > kMaxGradientSeed) return;
  // Stopped, the labels are put back as they were.
  const T3D8bitArray before = volume->theLabelVoxels;
  bool stopped = false;
  RunLongProcess(
      [&](TLongProcessStruct&) {
        switch (tool) {
          case kThresholdSeed: volume->RegionGrow3DThreshold(px, py, pz, t[0], t[1]); break;
          case kThresholdGradientSeed:
            volume->RegionGrow3DThresholdGradient(px, py, pz, t[0], t[1], settings.gradientLimit,
                                                  settings.gradientBelow);
            break;
          case kStatisticsSeed: volume->RegionGrow3DStats(px, py, pz); break;
          case kIsosurfaceSeed:
            volume->RegionGrow3DSurface(px, py, pz, t[size_t(settings.isoThreshold == 1)]);
            break;
          default: volume->RegionGrow3DMaxGradient(px, py, pz, settings.maxGradientLimit); break;
        }
        stopped = !LongProcessGoOn();
      },
      {}, {.message = " Selecting voxels... ", .offThread = true});
  if (stopped) {
    volume->theLabelVoxels = before;
    return;
  }
  volume->PushLabels();
  links_.reactions.DrawDisplay();
}
