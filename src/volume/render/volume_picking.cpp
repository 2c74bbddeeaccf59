// Picking rays through the volume: the cell walk that finds where a ray crosses the
// threshold isosurfaces, used for the point under the mouse and for the 3D ruler.
#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "volume/render/soft_ray.h"

namespace {

float Signum(float v)
{
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Puts a half-voxel shift in front of theMatrix, because the walk uses cell space with the voxel
// values at integer points: cell coordinate (3, 0, 0) enters theMatrix as (3.5, 0.5, 0.5).
TMatrix4d VoxelToWorld(const TRawVolume& v)
{
  TMatrix4d half = MatrixIdentity4x4D();
  half[12] = half[13] = half[14] = 0.5;
  return MatrixMultiply4x4D(half, v.theMatrix);
}

// The walk of one ray through the cells of the march box.
class IsoMarch {
public:
  IsoMarch(const TRawVolume& v, uint8_t surfaces) : v_(v), surfaces_(surfaces)
  {
    // clip[1] is exclusive, and the 1.0001 keeps a truncated position in a cell with an upper
    // neighbour: clip[1] = 256 gives 254.9999, so the last cell is 254, between voxels 254 and
    // 255.
    for (int i = 0; i < 3; ++i) {
      lo_[i] = float(v.clip[0][i]);
      hi_[i] = float(v.clip[1][i] - 1.0001);
    }
    // Outside 0..7 the mask is 0, and both label tests in Accepts then pass for any address within
    // the label array.
    mask_ = v.currentLabel >= 0 && v.currentLabel <= 7 ? uint8_t(1u << v.currentLabel) : 0;
  }

  // Set-up: axes, entry into the box (false on a miss), the walking direction.
  bool Start(const vec3f& o, vec3f d)
  {
    // Taken before the zero components are replaced below, so an axis the ray does not move along
    // keeps sign 0 and WalkBrick never shifts its cell index.
    for (int i = 0; i < 3; ++i) s_[i] = Signum(d[i]);
    a_ = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(d[i]) > std::fabs(d[a_])) a_ = i;
    int side[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
      side[i] = lo_[i] > o[i] ? -1 : (o[i] > hi_[i] ? 1 : 0);
      inside = inside && side[i] == 0;
    }
    p_ = o;
    if (!inside) {
      // Of the planes the origin lies outside of, the one reached last is the entry: with lo_ 0,
      // origin (-5, -2, 4) and d (1, 1, 0), T is (5, 2, -1) and the entry (0, 3, 4). A largest T
      // below 0 is a miss. Axis k takes the plane's own coordinate, so rounding cannot leave it
      // outside.
      float T[3];
      for (int i = 0; i < 3; ++i)
        T[i] = side[i] != 0 && d[i] != 0 ? ((side[i] < 0 ? lo_[i] : hi_[i]) - o[i]) / d[i] : -1;
      int k = 0;
      for (int i = 1; i < 3; ++i)
        if (T[i] > T[k]) k = i;
      if (T[k] < 0) return false;
      for (int i = 0; i < 3; ++i) {
        p_[i] = i == k ? (side[k] < 0 ? lo_[k] : hi_[k]) : o[i] + T[k] * d[i];
        if (i != k && (p_[i] < lo_[i] || p_[i] > hi_[i])) return false;
      }
    }
    // Zeros become 1e-5 so that inv_ stays finite. Dividing by the largest component then makes t
    // count voxels along the main axis: (2, -4, 1) becomes (0.5, -1, 0.25).
    for (float& c : d)
      if (c == 0) c = 1e-5f;
    const float major = std::fabs(d[a_]);
    for (int i = 0; i < 3; ++i)
      if (i != a_) d[i] /= major;
    d[a_] = Signum(d[a_]);
    d_ = d;
    for (int i = 0; i < 3; ++i) {
      inv_[i] = 1.0f / d_[i];
      step_[i] = std::fabs(inv_[i]);
    }
    return true;
  }

  const vec3f& Entry() const { return p_; }
  const vec3f& Direction() const { return d_; }
  int MainAxis() const { return a_; }

  // The walk. crossing(point, surface) and endOfCell(exit point) return true to
  // end the ray; betweenBricks() likewise before each brick jump.
  template <class Crossing, class EndOfCell, class BetweenBricks>
  void Run(Crossing crossing, EndOfCell endOfCell, BetweenBricks betweenBricks)
  {
    const int32_t n[3] = {v_.xnum, v_.ynum, v_.znum};
    // Bounds the brick jumps, so that rounding at brick walls cannot keep the loop running; a 100
    // x 100 x 100 volume gets 8 * 300 + 64 = 2464.
    const size_t guard = 8 * (size_t(n[0]) + n[1] + n[2]) + 64;
    vec3f p = p_;
    for (size_t jumps = 0; jumps < guard; ++jumps) {
      std::array<int32_t, 3> cell;
      for (int i = 0; i < 3; ++i) cell[size_t(i)] = std::clamp(int32_t(p[i]), 0, n[i] - 1);
      const size_t brickIndex = BrickIndexOf(v_, cell);
      const THierarchicalBrick& b = v_.theHBricks[brickIndex];
      // Tests both thresholds whichever surfaces were asked for; CellCrossings does the selection.
      const bool holds = CellsMayCross(v_, brickIndex, v_.volThresholds[0]) ||
                         CellsMayCross(v_, brickIndex, v_.volThresholds[1]);
      if (holds && WalkBrick(p, cell, b, crossing, endOfCell)) return;
      if (betweenBricks()) return;
      const float first[3] = {float(b.x), float(b.y), float(b.z)},
                  last[3] = {float(b.ex), float(b.ey), float(b.ez)};
      float t = 1e30f;
      for (int i = 0; i < 3; ++i)
        t = std::min(t, ((d_[i] < 0 ? first[i] - 0.0001f : last[i] + 0.0001f) - p[i]) * inv_[i]);
      vec3f next;
      for (int i = 0; i < 3; ++i) next[i] = p[i] + std::max(t, 0.0f) * d_[i];
      std::array<int32_t, 3> nextCell;
      for (int i = 0; i < 3; ++i) nextCell[size_t(i)] = std::clamp(int32_t(next[i]), 0, n[i] - 1);
      if (BrickIndexOf(v_, nextCell) ==
          brickIndex)  // a brick not on the size grid: move on half a voxel
        for (int i = 0; i < 3; ++i) next[i] += 0.5f * d_[i];
      p = next;
      for (int i = 0; i < 3; ++i)
        if (p[i] < lo_[i] || p[i] > hi_[i]) return;
    }
  }

private:
  // The label of the cell's lowest corner voxel decides, since WalkBrick passes that address. Mode
  // 0 takes all cells, 1 those with the current label's bit, 2 those without it; in a volume
  // without labels 1 and 2 accept nothing.
  bool Accepts(uint32_t address) const
  {
    switch (v_.renderingObject) {
      case 0: return true;
      case 1:
        return v_.HasLabels && address < v_.theLabelVoxels.size() &&
               (v_.theLabelVoxels[address] & mask_) == mask_;
      case 2:
        return v_.HasLabels && address < v_.theLabelVoxels.size() &&
               (v_.theLabelVoxels[address] & mask_) == 0;
      default: return false;
    }
  }

  // Steps from cell to neighbouring cell: tMax holds the t of the next wall for each axis, and the
  // axis with the smallest value moves. True ends the whole ray because a callback asked for it;
  // false lets Run go on behind this brick.
  template <class Crossing, class EndOfCell>
  bool WalkBrick(const vec3f& p, std::array<int32_t, 3> v, const THierarchicalBrick& b,
                 Crossing& crossing, EndOfCell& endOfCell)
  {
    const int32_t n[3] = {v_.xnum, v_.ynum, v_.znum};
    const int32_t first[3] = {b.x, b.y, b.z}, last[3] = {b.ex, b.ey, b.ez};
    float tMax[3];
    for (int i = 0; i < 3; ++i)
      tMax[i] = (float(v[size_t(i)] + (d_[i] < 0 ? 0 : 1)) - p[i]) * inv_[i];
    const size_t guard = size_t(n[0]) + n[1] + n[2] + 8;
    for (size_t k = 0; k < guard; ++k) {
      // Both limits come from the cell's own walls each time, so no error adds up over the steps.
      // In the first cell tIn can be negative, as p may lie inside it, and the segment then begins
      // behind p.
      float tIn = -1e30f, tOut = 1e30f;
      for (int i = 0; i < 3; ++i) {
        const auto c = float(v[size_t(i)]);
        tIn = std::max(tIn, ((d_[i] < 0 ? c + 1 : c) - p[i]) * inv_[i]);
        tOut = std::min(tOut, ((d_[i] < 0 ? c : c + 1) - p[i]) * inv_[i]);
      }
      const vec3f Pout{p[0] + tOut * d_[0], p[1] + tOut * d_[1], p[2] + tOut * d_[2]};
      const uint32_t base = v_.VoxelAddress(v[0], v[1], v[2]);
      if (Accepts(base) && CellCrossings(p, v, tIn, Pout, crossing)) return true;
      if (endOfCell(Pout)) return true;
      // With tMax (0.5, 0.3, 0.9) this picks axis 1; on a tie the higher axis wins.
      const int a = tMax[1] > tMax[0] ? (tMax[2] > tMax[0] ? 0 : 2) : (tMax[2] > tMax[1] ? 1 : 2);
      v[size_t(a)] += int32_t(s_[a]);
      tMax[a] += step_[a];
      const int32_t c = v[size_t(a)];
      if (s_[a] < 0 ? (c < first[a] || c < int32_t(v_.clip[0][a]))
                    : (c > last[a] || c >= int32_t(v_.clip[1][a])))
        return false;
      if (c < 0 || c > n[a] - 1) return false;
    }
    return false;
  }

  // Treats the value as linear between the two ends of the ray's segment in the cell, so a surface
  // yields at most one crossing per cell. Surface 0 is reported before surface 1 whatever their
  // order on the ray.
  template <class Crossing>
  bool CellCrossings(const vec3f& p, const std::array<int32_t, 3>& v, float tIn, const vec3f& Pout,
                     Crossing& crossing)
  {
    const int32_t n[3] = {v_.xnum, v_.ynum, v_.znum};
    // At the last voxel of an axis the corner repeats, which keeps the address inside the volume.
    const int32_t up[3] = {std::min(v[0] + 1, n[0] - 1), std::min(v[1] + 1, n[1] - 1),
                           std::min(v[2] + 1, n[2] - 1)};
    float c[8];
    for (int k = 0; k < 8; ++k)
      c[k] = v_.theVoxels16[v_.VoxelAddress(k & 1 ? up[0] : v[0], k & 2 ? up[1] : v[1],
                                            k & 4 ? up[2] : v[2])];
    const vec3f Pin{p[0] + tIn * d_[0], p[1] + tIn * d_[1], p[2] + tIn * d_[2]};
    auto interpolate = [&](const vec3f& P) {
      const float f[3] = {P[0] - float(v[0]), P[1] - float(v[1]), P[2] - float(v[2])};
      float sum = 0;
      for (int k = 0; k < 8; ++k)
        sum += c[k] * (k & 1 ? f[0] : 1 - f[0]) * (k & 2 ? f[1] : 1 - f[1]) *
               (k & 4 ? f[2] : 1 - f[2]);
      // Rounded to whole voxel values, so an end can equal the threshold exactly; its sign is then
      // 0 and differs from either side.
      return std::nearbyint(sum);
    };
    bool sIn = false;
    float valueIn = 0, valueOut = 0;
    for (int m = 0; m < 2; ++m) {
      if (!(surfaces_ >> m & 1)) continue;
      const auto T = float(v_.volThresholds[size_t(m)]);
      bool straddles = false;
      for (int k = 1; k < 8; ++k) straddles = straddles || (c[0] < T ? c[k] >= T : c[k] < T);
      if (!straddles) continue;
      if (!sIn) {
        valueIn = interpolate(Pin);
        valueOut = interpolate(Pout);
        sIn = true;
      }
      // Equal ends have equal signs and are skipped here, so the division never sees 0. With T =
      // 100 and ends 80 and 120, w is 20 / 40 = 0.5, halfway along the segment.
      if (Signum(T - valueIn) == Signum(T - valueOut)) continue;
      const float w = (T - valueIn) / (valueOut - valueIn);
      const vec3f P{Pin[0] + (Pout[0] - Pin[0]) * w, Pin[1] + (Pout[1] - Pin[1]) * w,
                    Pin[2] + (Pout[2] - Pin[2]) * w};
      if (crossing(P, m)) return true;
    }
    return false;
  }

  const TRawVolume& v_;
  uint8_t surfaces_;
  uint8_t mask_ = 0;
  vec3f lo_{}, hi_{}, p_{}, d_{}, s_{}, inv_{}, step_{};
  int a_ = 0;
};

vectord3 ToWorld(const TMatrix4d& V, const vec3f& p)
{
  return MatrixTransformPoint3D({p[0], p[1], p[2]}, V);
}

}  // namespace

// Carries the ray into cell space, walks it to its end and collects the crossings as world points
// in walk order, with distances from thePt. isoIdx 0 or 1 picks that surface, 2 and above both, a
// negative one none. True means only that the ray met the clip box, so the list can be empty; on
// false foundPts is left unchanged.
bool TRawVolume::TriRayAllIsoIntersections(const vectord3& thePt, const vectord3& theDir,
                                           bool /*stopAtFirst*/, int32_t isoIdx,
                                           TRulerIntersectionArray& foundPts) const
{
  if (theVoxels16.empty() || theHBricks.empty()) return false;
  const uint8_t surfaces = isoIdx < 0 ? 0 : (isoIdx == 0 ? 1 : (isoIdx == 1 ? 2 : 3));
  const TMatrix4d V = VoxelToWorld(*this);
  const TMatrix4d Minv = MatrixInverse4x4D(V);
  const vectord3 o = MatrixTransformPoint3D(thePt, Minv),
                 d = MatrixTransformDirection3D(theDir, Minv);
  IsoMarch march(*this, surfaces);
  if (!march.Start({float(o[0]), float(o[1]), float(o[2])},
                   {float(d[0]), float(d[1]), float(d[2])}))
    return false;
  TRulerIntersectionArray found;
  march.Run(
      [&](const vec3f& P, int) {
        TRulerIntersection hit;
        hit.coords = ToWorld(V, P);
        hit.distance = std::sqrt((hit.coords[0] - thePt[0]) * (hit.coords[0] - thePt[0]) +
                                 (hit.coords[1] - thePt[1]) * (hit.coords[1] - thePt[1]) +
                                 (hit.coords[2] - thePt[2]) * (hit.coords[2] - thePt[2]));
        found.push_back(hit);
        return false;
      },
      [](const vec3f&) { return false; }, [] { return false; });
  foundPts = std::move(found);
  return true;
}

// Walks the ray of one pixel and adds up opacity at the crossings until it reaches the requested
// one; geometry drawn at the pixel can end the ray earlier. Here a negative isoIdx means both
// surfaces and 2 or above none, unlike in TriRayAllIsoIntersections. wx, wy and wz are written
// only when the result is true.
bool TRawVolume::RayCastHitVolume(float screenX, float screenY, float opacity, bool stopAtFirst,
                                  int32_t isoIdx, double& wx, double& wy, double& wz)
{
  if (theVoxels16.empty() || theHBricks.empty()) return false;
  // Kept above 0, since otherwise a ray without any crossing would satisfy alpha >= opacity at the
  // end and answer the zero candidate.
  opacity = opacity > 1 ? 1.0f : (opacity <= 0 ? 0.0001f : opacity);
  const uint8_t surfaces = isoIdx < 0 ? 3 : (isoIdx == 0 ? 1 : (isoIdx == 1 ? 2 : 0));
  const TMatrix4d V = VoxelToWorld(*this);
  TSoftRayView view = CurrentSoftRayView();
  view.modelView = MatrixMultiply4x4D(V, view.modelView);
  auto unproject = [&](double x, double y, double z) {
    double ox, oy, oz;
    GLUnProject(x, y, z, view.modelView, view.projection, view.viewport, ox, oy, oz);
    return vec3f{float(ox), float(oy), float(oz)};
  };
  // These four points give the origin of any pixel by linear steps; the direction found at pixel
  // (0, 0) serves all of them, which fits a parallel projection.
  const vec3f P0 = unproject(0, 0, 0), P1 = unproject(0, 0, 1), PX = unproject(1, 0, 0),
              PY = unproject(0, 1, 0);
  const int32_t w = view.viewport[2], h = view.viewport[3];
  const auto px = int32_t(std::clamp(std::nearbyint(screenX), 0.0f, 65535.0f));
  const auto py = int32_t(std::clamp(std::nearbyint(float(h) - screenY), 0.0f, 65535.0f));
  if (px >= w || py >= h) return false;
  vec3f o, d;
  for (int i = 0; i < 3; ++i) {
    d[i] = P1[i] - P0[i];
    o[i] = P0[i] + float(px) * (PX[i] - P0[i]) + float(py) * (PY[i] - P0[i]);
  }
  const size_t pixel = size_t(py) * size_t(w) + size_t(px);
  bool geometry = false;
  vec3f G{};
  if (pixel < pixelGeometricAr.size() && pixel < pixelDepthAr.size()) {
    const TRGBAPixel& s = pixelGeometricAr[pixel];
    // A pixel in the background colour counts as empty; any other has its depth turned into the
    // point G in cell space.
    geometry = !(s[0] == backgroundCol.rgbtRed && s[1] == backgroundCol.rgbtGreen &&
                 s[2] == backgroundCol.rgbtBlue);
    if (geometry) G = unproject(px, py, pixelDepthAr[pixel]);
  }
  auto answer = [&](const vec3f& p) {
    const vectord3 world = ToWorld(V, p);
    wx = world[0];
    wy = world[1];
    wz = world[2];
    return true;
  };
  IsoMarch march(*this, surfaces);
  const vec3f rawD = d;
  if (!march.Start(o, d)) return geometry && answer(G);
  const int a = march.MainAxis();
  // G and the entry lie on the same ray, so one coordinate orders them; the main axis is where the
  // ray moves most.
  if (geometry && (G[a] - march.Entry()[a]) * rawD[a] <= 0) return answer(G);
  const vec3f& dir = march.Direction();
  float alpha = 0;
  int32_t peel = peelingCount;
  vec3f candidate{};
  auto done = [&] { return alpha >= 0.99999f || alpha >= opacity; };
  march.Run(
      [&](const vec3f& P, int m) {
        // The first peelingCount crossings are passed over. After them a transparency of 0.6 at
        // each crossing gives alpha 0.4, then 0.4 + 0.6 * 0.4 = 0.64, so an opacity of 0.5 picks
        // the second.
        if (--peel >= 0) return false;
        candidate = P;
        alpha += (1 - alpha) * (1 - volThresholdsTransparency[size_t(m)]);
        if (stopAtFirst) alpha = 1;
        return false;
      },
      [&](const vec3f& X) {
        // A negative product means G lies before this cell's exit, so the geometry hides what
        // follows.
        if (geometry && (G[a] - X[a]) * dir[a] < 0) {
          alpha = 1;
          candidate = G;
          return true;
        }
        return done();
      },
      done);
  // The volume alone did not reach the opacity, so the geometry behind it takes the pick.
  if (opacity > alpha && geometry) {
    candidate = G;
    alpha = 1;
  }
  return alpha >= opacity && answer(candidate);
}
