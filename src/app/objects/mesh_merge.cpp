/*
 * Merges the visible meshes of a patient by turning them into one signed distance grid and
 * extracting its zero level. MeshCreateFromMeshes drives the path: it collects the meshes, has
 * MeshMergeGridOf lay out the grid, and lets MeshMergeSample fill it mesh by mesh through
 * SampleMesh, which feeds a running weighted mean per voxel. The surface extracted from those
 * values is then scaled and moved from voxel steps to world units. The new record joins the
 * patient only after all this has succeeded, so a stop or failure adds nothing.
 */
#include "app/objects/mesh_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

float MeshMergeErrorRange = 0.5f;
float MeshMergeRamp = 1.0f;

namespace {

// Model units per millimetre.
constexpr double UnitsPerMillimetre = 10;
// The scanning direction of meshes that have none.
const vectord3 DefaultScannerDir{0, 0, 1};
// Vertices nearer than this many edges to an open border weigh less.
constexpr double BorderRamp = 20;
constexpr int16_t NoData = std::numeric_limits<int16_t>::min();

vectord3 Add(const vectord3& a, const vectord3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
vectord3 Scale(const vectord3& a, double s)
{
  return {a[0] * s, a[1] * s, a[2] * s};
}
double Distance(const vectord3& a, const vectord3& b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Takes direct children of the patient only, in their order; the pointers stay owned by the
// patient.
std::vector<TMeshSurface*> VisibleMeshes(TQXPatient& patient)
{
  std::vector<TMeshSurface*> meshes;
  for (const auto& child : patient.Children)
    if (auto* mesh = dynamic_cast<TMeshSurface*>(child.get()); mesh && mesh->FVisible)
      meshes.push_back(mesh);
  return meshes;
}

bool HasScannerDir(const TMeshSurface& mesh)
{
  return mesh.scannerDir[0] != 0 || mesh.scannerDir[1] != 0 || mesh.scannerDir[2] != 0;
}

// Weight of each vertex before the barycentric blend: how squarely the scanner saw it,
// lowered near open borders.
std::vector<double> CornerWeights(const TMeshSurface& mesh)
{
  std::vector<double> weights(mesh.vertices.size(), 1.0);
  // Starts at 255, above BorderRamp, so a vertex whose entry is left untouched is not lowered.
  T1DByteVector fromBorder(mesh.vertices.size(), 255);
  mesh.EdgesFromBoundary(fromBorder);
  const bool scanned = HasScannerDir(mesh);
  for (size_t i = 0; i < weights.size(); ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    if (scanned) {
      // The squared cosine between normal and scanning direction, given unit vectors: 1 when seen
      // head on, 0.25 at 60 degrees. Squaring also makes the sign of either vector irrelevant.
      const double cosine =
          v.nx * mesh.scannerDir[0] + v.ny * mesh.scannerDir[1] + v.nz * mesh.scannerDir[2];
      weights[i] = cosine * cosine;
    }
    // Rises linearly from 0 on the border: 5 edges away gives 5 / 20 = 0.25, and from 20 edges on
    // the weight is unchanged.
    if (i < fromBorder.size() && fromBorder[i] < BorderRamp)
      weights[i] *= fromBorder[i] / BorderRamp;
  }
  return weights;
}

// One running weighted mean per voxel in 4 bytes, so that no list of samples has to be kept.
// Weights are stored in hundredths: 100 stands for a weight of 1.
struct TAccumulator {
  std::vector<int16_t> values;
  std::vector<uint16_t> weights;

  void Add(size_t i, double sample, double w)
  {
    // For example, a stored value of 40 with weight 100 and a new sample of 100 with w 0.5 give (1
    // * 40 + 0.5 * 100) / 1.5 = 60, and the stored weight becomes 150.
    const double W = weights[i] / 100.0;
    const double mean = (W * values[i] + w * sample) / (W + w);
    const double added = std::nearbyint(100 * w);
    // A sample that would overflow either 16-bit field is dropped whole, leaving the earlier mean
    // and weight as they were. At full weight a voxel takes 655 samples before this happens.
    if (weights[i] + added >= 65535 || std::fabs(mean) >= 32768) return;
    weights[i] = static_cast<uint16_t>(weights[i] + added);
    // -32768 stays the mark of voxels without data.
    values[i] = static_cast<int16_t>(std::clamp(std::nearbyint(mean), -32767.0, 32767.0));
  }
};

// False when the run is stopped.
bool SampleMesh(const TMeshSurface& mesh, const TMeshMergeGrid& grid,
                const TMeshMergeOptions& options, TAccumulator& sum)
{
  // For each triangle, visits the voxels near it, casts a line through each voxel along the
  // scanning direction, and records the signed distance to the hit. The intersection is done in
  // mesh coordinates but distances are measured in world units, so a scaled matrix does not
  // distort them.
  const bool useWeights = options.useWeights;
  const double inner = UnitsPerMillimetre * options.errorRange;
  const double ramp = UnitsPerMillimetre * options.ramp;
  const double reach = inner + ramp;
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  // The mesh's own direction is stored in mesh coordinates and turned into world ones; the default
  // is already a world direction and does not follow the mesh's matrix.
  const vectord3 dW =
      HasScannerDir(mesh)
          ? MatrixTransformDirection3D({mesh.scannerDir[0], mesh.scannerDir[1], mesh.scannerDir[2]},
                                       mesh.theMatrix)
          : DefaultScannerDir;
  const vectord3 dL = MatrixTransformDirection3D(dW, inverse);
  const std::vector<double> corner = useWeights ? CornerWeights(mesh) : std::vector<double>();
  const auto triangles = static_cast<int32_t>(mesh.edges.size() / 3);
  const TGaugeScope gauge(Format(" Voxelizing: %s... ", {mesh.name}), 100);
  int32_t shown = 0;
  for (int32_t t = 0; t < triangles; ++t) {
    const auto percent = static_cast<int32_t>(100.0 * t / triangles);
    // Steps the gauge only when the whole percentage has grown, which keeps the calls to about a
    // hundred per mesh. This is also the only place where a stop is noticed during sampling.
    if (percent > shown) {
      if (!LongProcessStep(gauge.Bar(), percent)) return false;
      shown = percent;
    }
    vectord3 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
    vectord3 hi = Scale(lo, -1);
    double c[3] = {1, 1, 1};
    for (int k = 0; k < 3; ++k) {
      const int32_t vi = mesh.edges[size_t(3 * t + k)].v;
      const TMeshVertex& v = mesh.vertices[size_t(vi)];
      if (useWeights) c[k] = corner[size_t(vi)];
      const vectord3 world = MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
      // Sweeps each corner by reach both ways along the scanning direction. A line in that
      // direction can hit the triangle within reach only from inside the box around these points.
      for (const double side : {-reach, reach}) {
        const vectord3 p = Add(world, Scale(dW, side));
        for (int a = 0; a < 3; ++a) {
          lo[a] = std::min(lo[a], p[a]);
          hi[a] = std::max(hi[a], p[a]);
        }
      }
    }
    int32_t from[3], to[3];
    for (int a = 0; a < 3; ++a) {
      // Rounded outwards and clamped to the grid, so the index below stays in range. A box wholly
      // outside the grid gives from above to, and the loops do not run.
      from[a] =
          std::max(0, static_cast<int32_t>(std::floor((lo[a] - grid.origin[a]) / grid.voxel)));
      to[a] = std::min(grid.n[a] - 1,
                       static_cast<int32_t>(std::ceil((hi[a] - grid.origin[a]) / grid.voxel)));
    }
    for (int32_t z = from[2]; z <= to[2]; ++z)
      for (int32_t y = from[1]; y <= to[1]; ++y)
        for (int32_t x = from[0]; x <= to[0]; ++x) {
          const vectord3 P{grid.origin[0] + x * grid.voxel, grid.origin[1] + y * grid.voxel,
                           grid.origin[2] + z * grid.voxel};
          vectord3 hit, bary;
          const int32_t side =
              mesh.TriLineIntersection(MatrixTransformPoint3D(P, inverse), dL, t, hit, bary, false);
          // 0 means that the line misses the triangle; otherwise the sign tells on which side of
          // it the voxel lies.
          if (side == 0) continue;
          const double d = Distance(P, MatrixTransformPoint3D(hit, mesh.theMatrix));
          if (d >= reach) continue;
          double w = 1;
          if (useWeights) {
            // The vertex weights are blended at the hit point by its barycentric coordinates.
            w = bary[0] * c[0] + bary[1] * c[1] + bary[2] * c[2];
            // With the default 0.5 mm and 1 mm, inner is 5 and ramp 10 units, so d = 10 gives a
            // factor of 1 - 5 / 10 = 0.5. A ramp of 0 never reaches this division, since d is then
            // below inner.
            if (d > inner) w *= 1 - (d - inner) / ramp;
          }
          if (w <= 0) continue;
          // x runs fastest, then y, then z: in a grid 10 x 20 x 30, voxel (3, 2, 1) is 3 + 20 +
          // 200 = 223.
          const size_t i = size_t(x) + size_t(y) * size_t(grid.n[0]) +
                           size_t(z) * size_t(grid.n[0]) * size_t(grid.n[1]);
          // The distance goes in as signed hundredths of a voxel: d = 3 with voxel 2 on side -1 is
          // stored as -150.
          sum.Add(i, d / grid.voxel * side * 100, w);
        }
  }
  return true;
}

std::string VoxelsText(const TMeshMergeGrid& grid)
{
  return Format("Voxels: %d x %d x %d.", {grid.n[0], grid.n[1], grid.n[2]});
}

}  // namespace

// Works on the transformed corners of each bounding box, so a rotated mesh may get a box larger
// than its exact extent.
bool MeshMergeGridOf(const std::vector<TMeshSurface*>& meshes, int32_t maxVoxels, double reach,
                     TMeshMergeGrid& grid, std::string& reason)
{
  reason.clear();
  // Begins with an inverted box, which the first point replaces. With no meshes it stays inverted
  // and the extent test below fails.
  vectord3 bmin{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
  vectord3 bmax = Scale(bmin, -1);
  double smallestEdge = std::numeric_limits<double>::max();
  for (TMeshSurface* mesh : meshes) {
    const TClipAr& box = mesh->boundingCoords;
    // The three bits of corner choose low or high per axis: 5, binary 101, takes high x, low y and
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
      const vectord3 p = MatrixTransformPoint3D(
          {box[corner & 1][0], box[(corner >> 1) & 1][1], box[(corner >> 2) & 1][2]},
          mesh->theMatrix);
      for (int a = 0; a < 3; ++a) {
        bmin[a] = std::min(bmin[a], p[a]);
        bmax[a] = std::max(bmax[a], p[a]);
      }
    }
    // In automatic mode the finest mesh sets the voxel size for all of them.
    if (maxVoxels == 0) smallestEdge = std::min<double>(smallestEdge, mesh->AverageTriangleSize());
  }
  const double extent[3] = {bmax[0] - bmin[0], bmax[1] - bmin[1], bmax[2] - bmin[2]};
  if (meshes.empty() || (extent[0] <= 0 && extent[1] <= 0 && extent[2] <= 0)) return false;
  grid.voxel =
      maxVoxels == 0 ? smallestEdge : std::max({extent[0], extent[1], extent[2]}) / maxVoxels;
  if (!(grid.voxel > 0) || !std::isfinite(grid.voxel)) {
    reason =
        "Volumetric Mesh Merging needs triangles in every visible mesh for its automatic "
        "grid. Hide the meshes without triangles or choose a number of voxels.";
    return false;
  }
  const double margin = std::max(grid.voxel, reach);
  for (int a = 0; a < 3; ++a) {
    grid.origin[a] = bmin[a] - margin;
    // With an extent of 100, 50 voxels and a reach of 15, voxel is 2 and margin 15, so n is 130 /
    // 2 + 1 = 66. The samples then run from 15 below the box to 15 above it; the + 1 provides the
    // closing sample.
    const double n = std::ceil((bmax[a] + margin - grid.origin[a]) / grid.voxel + 1);
    if (!(n >= 2) || n > std::numeric_limits<int32_t>::max()) {
      reason = "Volumetric Mesh Merging found no grid for these meshes.";
      return false;
    }
    grid.n[a] = static_cast<int32_t>(n);
  }
  return true;
}

T1DSmallIntVector MeshMergeSample(const std::vector<TMeshSurface*>& meshes,
                                  const TMeshMergeGrid& grid, const TMeshMergeOptions& options)
{
  const size_t count = size_t(grid.n[0]) * size_t(grid.n[1]) * size_t(grid.n[2]);
  TAccumulator sum;
  // Takes 4 bytes per voxel for both arrays; a failed allocation leaves as std::bad_alloc, which
  // the caller must catch.
  sum.values.assign(count, 0);
  sum.weights.assign(count, 0);
  for (const TMeshSurface* mesh : meshes)
    if (!SampleMesh(*mesh, grid, options, sum)) return {};
  // Done only after the last mesh: during accumulation an untouched voxel is 0, which would
  // otherwise pass for a point on the surface.
  for (size_t i = 0; i < count; ++i)
    if (sum.weights[i] == 0) sum.values[i] = NoData;
  return std::move(sum.values);
}

TMeshSurface* MeshCreateFromMeshes(TOpenPatients& open, TQXPatient& patient,
                                   const TMeshMergeOptions& options, const std::string& name,
                                   tagRGBTRIPLE colour)
{
  const std::vector<TMeshSurface*> meshes = VisibleMeshes(patient);
  if (meshes.empty()) return nullptr;
  const double reach = UnitsPerMillimetre * (options.errorRange + options.ramp);
  TMeshMergeGrid grid;
  std::string reason;
  if (!MeshMergeGridOf(meshes, options.maxVoxels, reach, grid, reason)) {
    if (!reason.empty()) MainServices().PostToConsole(reason, 2, -1);
    return nullptr;
  }
  const std::string noMemory = "Not enough memory for Volumetric Mesh Merging. " + VoxelsText(grid);
  const uint64_t count = uint64_t(grid.n[0]) * uint64_t(grid.n[1]) * uint64_t(grid.n[2]);
  // Checked before anything is allocated: 1300 x 1300 x 1300 is 2,197,000,000 voxels, above the
  // limit of 2,147,483,647, and ends here with the memory message.
  if (count > uint64_t(std::numeric_limits<int32_t>::max())) {
    MainServices().PostToConsole(noMemory, 2, -1);
    return nullptr;
  }
  // The record is owned locally until it is inserted, so each early return below frees it.
  auto record = NewRecord<TMeshSurface>();
  auto* mesh = static_cast<TMeshSurface*>(record.get());
  int32_t built = -1;
  bool noMemoryLeft = false;
  bool stopped = false;
  // The meshes are only read and the new one belongs to no patient yet: off the
  // user-interface thread.
  RunLongProcess(
      [&](TLongProcessStruct&) {
        // Runs off the user-interface thread, so it only sets flags here; the messages are posted
        // after the run.
        try {
          const T1DSmallIntVector values = MeshMergeSample(meshes, grid, options);
          // The grid has at least 2 voxels a side, so an empty result can only mean a stop.
          if (values.empty()) {
            stopped = true;
            return;
          }
          const TGaugeScope gauge(" Constructing mesh... ", 0);
          built = mesh->ConstructMesh_TopologicalMC_RawVol(grid.n[0], grid.n[1], grid.n[2], values,
                                                           0.0f, false, gauge.Bar());
          // A negative count alone may be a failure; it counts as a stop only when the user has
          // asked for one.
          stopped = built < 0 && !LongProcessGoOn();
        } catch (const std::bad_alloc&) {
          noMemoryLeft = true;
        }
      },
      {}, {.message = " Voxelizing... ", .offThread = true});
  // Stopped, nothing is added.
  if (stopped) return nullptr;
  if (noMemoryLeft) {
    MainServices().PostToConsole(noMemory, 2, -1);
    return nullptr;
  }
  // A grid whose samples hold no zero crossing gives no surface: nothing is added.
  if (built < 0 || mesh->edges.empty()) {
    MainServices().PostToConsole("Volumetric Mesh Merging found no surface. " + VoxelsText(grid), 2,
                                 -1);
    return nullptr;
  }
  // Ownership passes to the patient here; mesh stays usable as a plain pointer.
  patient.InsertChildToChildren(std::move(record), patient.ChildCount());
  mesh->name = name;
  mesh->SetColor(colour);
  NextCreationColor();
  // The extraction was given only voxel counts, so the size of a voxel and the origin of the grid
  // are applied now. FreezeTransform has to come after both, and the normals are computed last,
  // from the final shape.
  mesh->Resize(float(grid.voxel), float(grid.voxel), float(grid.voxel));
  mesh->SetPosition(float(grid.origin[0]), float(grid.origin[1]), float(grid.origin[2]));
  mesh->FreezeTransform();
  mesh->CalculateVertexNormalsFromFaces(true);
  open.SetSelected(&patient, mesh);
  MainServices().PostToConsole("Volumetric Mesh Merging. " + VoxelsText(grid), 0, -1);
  return mesh;
}

TMeshSurface* MeshCreateFromMeshesNormalVolume(TOpenPatients& open, TQXPatient& patient,
                                               const TMeshMergeOptions& options,
                                               const std::string& name, tagRGBTRIPLE colour)
{
  return MeshCreateFromMeshes(open, patient, options, name, colour);
}
