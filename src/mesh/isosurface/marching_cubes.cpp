// The fixed-threshold marching-cubes builders of TMeshSurface: plain, capped, sliver-free,
// both, and sliver-free over nested rows. Every build works on its own arrays and replaces
// the mesh's only when it is complete, so a failed build leaves the mesh and its
// threshold as they were.

#include "mesh/isosurface/marching_cubes.h"

#include <new>

#include "mesh/isosurface/mc_frame.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The common path of all the builders: V is the voxel source, flat or nested, and the two flags
// choose border rule and vertex placement. Callers must have checked the grid, because the sources
// read without bounds checks.
template <class V>
int32_t BuildFrame(TMeshSurface& mesh, const V& vox, float athreshold, bool capped, bool noSkinny,
                   TProgressGauge* aGauge)
{
  // The 0.1 puts the level between whole voxel values when the threshold is whole: at 100 the
  // level is 100.1, so a voxel of 100 is outside and one of 101 inside. On an edge from 100 to 104
  // the linear placement then cuts at 0.1 / 4 = 0.025, close to the grid point but not on it.
  const TFrameOptions options{.level = static_cast<float>(static_cast<double>(athreshold) + 0.1),
                              .capped = capped,
                              .noSkinny = noSkinny,
                              .splitHigh = MCSplitsHighVoxels};
  try {
    // The policy keeps a reference to vox, so the source has to outlive the sweep.
    TFramePolicy<V> policy(vox, options);
    TIsoOutput out;
    if (!RunMarchingCubesSweep(policy, vox.nx, vox.ny, vox.nz, aGauge, out)) return -1;
    // The mesh records the caller's threshold without the 0.1, rounded: 100.4 is built at level
    // 100.5 but stored as 100.
    return InstallIsosurface(mesh, out, RoundThreshold(athreshold)) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like any other failed build; the partial arrays in out are
    // freed as the stack unwinds.
    return -1;
  }
}

int32_t BuildFlat(TMeshSurface& mesh, float athreshold, const T3D16bitArray& theVoxels16,
                  const TAddrLUT& AddrLUT, TProgressGauge* aGauge, bool capped, bool noSkinny)
{
  // The row count is tested first because the steps below index AddrLUT[0] to AddrLUT[2]
  // unchecked.
  if (theVoxels16.empty() || AddrLUT.size() != 3) return -1;
  // A cube needs two samples along each axis, and the row lengths become the int32_t grid sides in
  // MakeFlatVoxels, so longer rows would not survive the narrowing.
  for (const auto& row : AddrLUT)
    if (row.size() < 2 || row.size() > static_cast<size_t>(INT32_MAX)) return -1;
  if (!AddressTableFits(AddrLUT, theVoxels16.size())) return -1;
  // The flat source holds only pointers into theVoxels16 and AddrLUT, so neither may be changed or
  // resized until the build returns.
  return BuildFrame(mesh, MakeFlatVoxels(theVoxels16, AddrLUT), athreshold, capped, noSkinny,
                    aGauge);
}

}  // namespace

int32_t ConstructMesh_TopologicalMC(TMeshSurface& mesh, float athreshold,
                                    const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                    TProgressGauge* aGauge)
{
  // Without capping, a surface that reaches the grid border ends there with open edges.
  return BuildFlat(mesh, athreshold, theVoxels16, AddrLUT, aGauge, false, false);
}

int32_t ConstructMesh_TopologicalMC_Cap(TMeshSurface& mesh, float athreshold,
                                        const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                        TProgressGauge* aGauge)
{
  // In a volume of 200 throughout with threshold 100, the plain builder finds no crossed edge.
  // Here the border layer reads 0, so a closed shell appears within the outermost cells, cut at
  // 100.1 / 200, about half an edge in from the border.
  return BuildFlat(mesh, athreshold, theVoxels16, AddrLUT, aGauge, true, false);
}

int32_t ConstructMesh_TopologicalMCNoSkinny(TMeshSurface& mesh, float athreshold,
                                            const T3D16bitArray& theVoxels16,
                                            const TAddrLUT& AddrLUT, TProgressGauge* aGauge)
{
  // Only the placement and the triangle table change: the same voxels count as inside as in the
  // plain builder, so the same grid edges carry vertices, though some cubes gain a centre vertex.
  return BuildFlat(mesh, athreshold, theVoxels16, AddrLUT, aGauge, false, true);
}

int32_t ConstructMesh_TopologicalMCNoSkinny_Cap(TMeshSurface& mesh, float athreshold,
                                                const T3D16bitArray& theVoxels16,
                                                const TAddrLUT& AddrLUT, TProgressGauge* aGauge)
{
  return BuildFlat(mesh, athreshold, theVoxels16, AddrLUT, aGauge, true, true);
}

int32_t ConstructMesh_TopologicalMCNoSkinny_Stream(TMeshSurface& mesh, float athreshold,
                                                   const T3D16bitData& voxelData,
                                                   TProgressGauge* aGauge)
{
  // This has to come first: it rejects an empty volume or an empty first plane, either of which
  // would make the reads of voxelData[0][0] below invalid.
  if (!NestedVolumeIsRectangular(voxelData)) return -1;
  const TNestedVoxels16 vox{&voxelData, static_cast<int32_t>(voxelData.size()),
                            static_cast<int32_t>(voxelData[0].size()),
                            static_cast<int32_t>(voxelData[0][0].size())};
  // Rows of length 0 pass the rectangular test when all are alike, so they are turned away here
  // together with sides of 1.
  if (vox.nx < 2 || vox.ny < 2 || vox.nz < 2) return -1;
  return BuildFrame(mesh, vox, athreshold, false, true, aGauge);
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::ConstructMesh_TopologicalMC(float athreshold,
                                                  const T3D16bitArray& theVoxels16,
                                                  const TAddrLUT& AddrLUT, TProgressGauge* aGauge)
{
  // The leading :: is needed: inside the member, the plain name finds the member itself and hides
  // the free function.
  return ::ConstructMesh_TopologicalMC(*this, athreshold, theVoxels16, AddrLUT, aGauge);
}

int32_t TMeshSurface::ConstructMesh_TopologicalMC_Cap(float athreshold,
                                                      const T3D16bitArray& theVoxels16,
                                                      const TAddrLUT& AddrLUT,
                                                      TProgressGauge* aGauge)
{
  return ::ConstructMesh_TopologicalMC_Cap(*this, athreshold, theVoxels16, AddrLUT, aGauge);
}

int32_t TMeshSurface::ConstructMesh_TopologicalMCNoSkinny(float athreshold,
                                                          const T3D16bitArray& theVoxels16,
                                                          const TAddrLUT& AddrLUT,
                                                          TProgressGauge* aGauge)
{
  return ::ConstructMesh_TopologicalMCNoSkinny(*this, athreshold, theVoxels16, AddrLUT, aGauge);
}

int32_t TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Cap(float athreshold,
                                                              const T3D16bitArray& theVoxels16,
                                                              const TAddrLUT& AddrLUT,
                                                              TProgressGauge* aGauge)
{
  return ::ConstructMesh_TopologicalMCNoSkinny_Cap(*this, athreshold, theVoxels16, AddrLUT, aGauge);
}

int32_t TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Stream(float athreshold,
                                                                 const T3D16bitData& voxelData,
                                                                 TProgressGauge* aGauge)
{
  // The rows are read in place through a pointer, not copied into a flat array, so voxelData must
  // stay unchanged during the call.
  return ::ConstructMesh_TopologicalMCNoSkinny_Stream(*this, athreshold, voxelData, aGauge);
}
