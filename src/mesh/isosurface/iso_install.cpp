// Installing a built isosurface into its mesh, and the checks shared by the builders.

#include <cmath>
#include <limits>

#include "mesh/isosurface/iso_twins.h"
#include "mesh/isosurface/iso_voxels.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/model/mesh_surface.h"

TMeshVertex TIsoOutput::FreshVertex()
{
  TMeshVertex v{};
  // NaN compares unequal to everything, itself included, so an attr nobody has written can be told
  // from a real 0 with std::isnan.
  v.attr = std::numeric_limits<float>::quiet_NaN();
  return v;
}

int32_t RoundThreshold(double athreshold)
{
  // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(athreshold);
  // The negated test also catches NaN, which ends up as the lowest int32_t; casting it, or a value
  // out of range, would be undefined.
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

bool InstallIsosurface(TMeshSurface& mesh, TIsoOutput& out, int32_t threshold)
{
  // One zero group byte per triangle, allocated before the mesh is touched.
  T1DByteVector groups(out.edges.size() / 3, 0);
  // The marks may allocate: set them while a failure still leaves the geometry alone.
  mesh.SetDirty(true, d_ObjectCreated, "");
  mesh.SetLinkDirty(true, d_ObjectCreated, "");
  // Only a negative result is a failure; a positive one counts non-manifold edges, and such a
  // surface is still installed.
  if (ConnectOnEveryCore(out.vertices, out.edges) < 0) return false;
  mesh.vertices.swap(out.vertices);
  mesh.edges.swap(out.edges);
  mesh.groupingTris.swap(groups);
  mesh.threshold = threshold;
  mesh.CalculateBoundingCoords();
  return true;
}

bool AddressTableFits(const TAddrLUT& AddrLUT, size_t count)
{
  if (AddrLUT.size() != 3) return false;
  uint64_t last = 0;
  for (const auto& row : AddrLUT) {
    uint32_t highest = 0;
    for (uint32_t a : row) highest = std::max(highest, a);
    // The axes are indexed independently, so the highest address is the sum of the row maxima: 1,
    // 2 and 4 give 7, which needs a count of at least 8. The 64-bit sum of three 32-bit values
    // cannot wrap.
    last += highest;
  }
  return last < count;
}

bool NestedVolumeIsRectangular(const T3D16bitData& data)
{
  if (data.empty() || data[0].empty()) return false;
  const size_t ny = data[0].size(), nz = data[0][0].size();
  for (const auto& plane : data) {
    if (plane.size() != ny) return false;
    for (const auto& row : plane)
      if (row.size() != nz) return false;
  }
  return true;
}
