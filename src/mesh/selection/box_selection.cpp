// Selecting triangles and vertices inside an oriented box, and fitting the box to them.

#include "mesh/selection/box_selection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "math/geometry/containment.h"
#include "math/geometry/vector_ops.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

int32_t SelectInBox(TMeshSurface& mesh, int32_t group, const vectord3& xdir, const vectord3& ydir,
                    const vectord3& zdir, const vectord3& origin, double dx, double dy, double dz)
{
  // The range is tested before the loop, so a value that does not fit throws with no byte written;
  // the bare cast would turn 256 into 0.
  if (group < 0 || group > 255)
    throw std::out_of_range("selection group " + std::to_string(group) + " does not fit a group byte");
  int32_t count = 0;
  // One corner inside is enough, and the break keeps a triangle with several corners inside from
  // counting twice. A triangle that crosses the box with all corners outside keeps its byte.
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
    for (int c = 0; c < 3; ++c)
      if (PointInOrientedBox(xdir, ydir, zdir, origin, dx, dy, dz, PosD(mesh, 3 * t + c))) {
        mesh.groupingTris[t] = static_cast<uint8_t>(group);
        ++count;
        break;
      }
  return count;
}

int32_t SelectVerticesInBox(TMeshSurface& mesh, const vectord3& xdir, const vectord3& ydir,
                            const vectord3& zdir, const vectord3& origin, double dx, double dy,
                            double dz, const vectord3&)
{
  int32_t count = 0;
  for (TMeshVertex& v : mesh.vertices)
    if (PointInOrientedBox(xdir, ydir, zdir, origin, dx, dy, dz, vectord3{v.x, v.y, v.z})) {
      // Bit 0 is set and the other flag bits stay. Vertices already selected are counted too, so
      // the result is the number inside, not the number newly selected.
      v.bitFlag |= 1;
      ++count;
    }
  return count;
}

int32_t TrimSelectInBox(const TMeshSurface& mesh, const vectord3& xdir, const vectord3& ydir,
                        const vectord3& zdir, vectord3& origin, double& dx, double& dy, double& dz)
{
  // The bounds start reversed, lo at the far sides and hi at 0, so that the vertices inside pull
  // them to their true extent.
  vectord3 lo{dx, dy, dz}, hi{0, 0, 0}, local;
  int32_t count = 0;
  for (const TMeshVertex& v : mesh.vertices) {
    if (!PointInOrientedBoxLocal(xdir, ydir, zdir, origin, dx, dy, dz, vectord3{v.x, v.y, v.z}, local)) continue;
    ++count;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], local[a]);
      hi[a] = std::max(hi[a], local[a]);
    }
  }
  // an empty box has no tight fit: it is left as given instead of turned inside out
  if (count == 0) return 0;
  // lo is measured from the old origin along the axes: with dx = 10 and local x values of 2 and 7,
  // origin moves 2 along xdir and dx becomes 5. A single vertex leaves sides of 0. The loop tests
  // against the old box, so origin and sides may change only after it.
  origin = VectorAdd3D(origin, VectorAdd3D(VectorScale3D(xdir, lo[0]),
                                           VectorAdd3D(VectorScale3D(ydir, lo[1]), VectorScale3D(zdir, lo[2]))));
  dx = hi[0] - lo[0];
  dy = hi[1] - lo[1];
  dz = hi[2] - lo[2];
  return count;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::SelectInBox(int32_t group, const vectord3& xdir, const vectord3& ydir,
                                  const vectord3& zdir, const vectord3& origin, double dx,
                                  double dy, double dz)
{
  // The :: is needed: inside the class the plain name finds the member, which hides the free
  // function.
  return ::SelectInBox(*this, group, xdir, ydir, zdir, origin, dx, dy, dz);
}

int32_t TMeshSurface::SelectVerticesInBox(const vectord3& xdir, const vectord3& ydir,
                                          const vectord3& zdir, const vectord3& origin, double dx,
                                          double dy, double dz, const vectord3& vpos)
{
  return ::SelectVerticesInBox(*this, xdir, ydir, zdir, origin, dx, dy, dz, vpos);
}

int32_t TMeshSurface::TrimSelectInBox(const vectord3& xdir, const vectord3& ydir,
                                      const vectord3& zdir, vectord3& origin, double& dx,
                                      double& dy, double& dz) const
{
  return ::TrimSelectInBox(*this, xdir, ydir, zdir, origin, dx, dy, dz);
}
