#pragma once
// The policy of the fixed-threshold marching-cubes builders for the slab sweep
// (mc_sweep.h). Private to the mesh library's builders.
//
// A voxel is above when its value exceeds the level L. With the border rule (capped) the
// outermost voxel layer reads 0 wherever voxels are classified or interpolated, so every
// surface is closed; the gradient samplers always read the stored voxels. The table
// index is the case index, complemented unless MCSplitsHighVoxels; the triangle writer's
// vertex order makes every triangle face the side below the level, as the vertex
// normals (the negated gradient) do.
//
// Classic placement: linear interpolation on the grid edge, normal blended from the
// grid points' gradients. Sliver-free placement: from the edge midpoint, an anchor on
// the far side of the level slides along the tangent plane toward the midpoint, then a
// bisection between anchor and midpoint finds the level on the tricubic field; the
// normal is the gradient there. Cases of MCTriTableNoSkinny with the centre flag get
// one more vertex, the mean of the hexagon's.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "math/geometry/vector_ops.h"
#include "mesh/isosurface/iso_voxels.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/isosurface/mc_tables.h"

struct TFrameOptions {
  float level = 0.0f;  // L
  bool capped = false;
  bool noSkinny = false;
  bool splitHigh = false;  // MCSplitsHighVoxels, read once per build
};

// floor(level) within -1..65535: a whole voxel value v lies above level exactly when
// v > CutoffOf(level). Nothing lies above a NaN level.
inline int32_t CutoffOf(float level)
{
  const double f = std::floor(static_cast<double>(level));
  if (!(f >= -1)) return f < -1 ? -1 : 65535;
  return static_cast<int32_t>(std::min(f, 65535.0));
}

template <class V>
class TFramePolicy {
public:
  static constexpr bool kCountFirst = true;
  // Copies place vertices alike (the field's cache only saves work), so slabs of z may be
  // swept at once, each with its own copy.
  static constexpr bool kSlabsInParallel = true;
  static constexpr double kSlideStartStep = 0.5;
  static constexpr int32_t kSlideSteps = 5;
  static constexpr int32_t kBisectionSteps = 6;

  TFramePolicy(const V& vox, const TFrameOptions& options)
      : vox_(vox), o_(options), cutoff_(CutoffOf(options.level)), field_(vox), gradient_(vox)
  {}

  uint16_t Read(int32_t x, int32_t y, int32_t z) const
  {
    if (o_.capped &&
        (x == 0 || y == 0 || z == 0 || x == vox_.nx - 1 || y == vox_.ny - 1 || z == vox_.nz - 1))
      return 0;
    return vox_.At(x, y, z);
  }

  // A whole value lies above L exactly when it lies above floor(L); the capped border
  // reads 0.
  void Classify(int32_t z, uint8_t* plane) const
  {
    for (int32_t y = 0; y < vox_.ny; ++y)
      ClassifyRow(y, z, plane + static_cast<size_t>(y) * vox_.nx);
  }
  void ClassifyRow(int32_t y, int32_t z, uint8_t* out) const
  {
    const int32_t nx = vox_.nx;
    const uint8_t border = 0 > cutoff_;
    if (o_.capped && (z == 0 || z == vox_.nz - 1 || y == 0 || y == vox_.ny - 1)) {
      std::fill(out, out + nx, border);
      return;
    }
    vox_.AboveInRow(y, z, cutoff_, out);
    if (o_.capped) out[0] = out[nx - 1] = border;
  }

  int32_t TableIndex(int32_t caseIndex) const { return o_.splitHigh ? caseIndex : 255 - caseIndex; }
  int32_t CubeTriangles(int32_t c) const
  {
    return o_.noSkinny ? MCTriCountNoSkinny[TableIndex(c)] : MCTriCount[TableIndex(c)];
  }
  int32_t CubeExtraVertices(int32_t c) const
  {
    return o_.noSkinny ? MCTriTableNoSkinny[TableIndex(c)][0] : 0;
  }

  void PlaceVertex(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v)
  {
    if (o_.noSkinny)
      PlaceOnField(x, y, z, axis, v);
    else
      PlaceLinear(x, y, z, axis, v);
  }

  template <class Out>
  bool EmitCube(int32_t caseIndex, const int32_t (&ev)[12], Out& out)
  {
    const int32_t t = TableIndex(caseIndex);
    if (!o_.noSkinny) {
      const auto& row = MCTriTable[t];
      for (int32_t k = 0; k < 15 && row[k] >= 0; k += 3)
        if (!Write(ev[row[k]], ev[row[k + 1]], ev[row[k + 2]], out)) return false;
      return true;
    }
    const auto& row = MCTriTableNoSkinny[t];
    int32_t centre = -1;
    if (row[0] == 1 && !AppendCentre(row, ev, out, centre)) return false;
    auto vertexOf = [&](int8_t e) { return e == 12 ? centre : ev[e]; };
    for (int32_t k = 1; k < 19 && row[k] >= 0; k += 3)
      if (!Write(vertexOf(row[k]), vertexOf(row[k + 1]), vertexOf(row[k + 2]), out)) return false;
    return true;
  }

private:
  template <class Out>
  bool Write(int32_t u1, int32_t u2, int32_t u3, Out& out) const
  {
    return o_.splitHigh ? out.AddTriangle(u3, u2, u1) : out.AddTriangle(u2, u3, u1);
  }

  static void Store(TMeshVertex& v, const vectord3& p, const vectord3& n)
  {
    v.x = static_cast<float>(p[0]);
    v.y = static_cast<float>(p[1]);
    v.z = static_cast<float>(p[2]);
    v.nx = static_cast<float>(n[0]);
    v.ny = static_cast<float>(n[1]);
    v.nz = static_cast<float>(n[2]);
  }

  void PlaceLinear(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v) const
  {
    const int32_t b[3] = {x + (axis == 0), y + (axis == 1), z + (axis == 2)};
    const int32_t A = Read(x, y, z), B = Read(b[0], b[1], b[2]);
    const float t =
        static_cast<float>((static_cast<double>(o_.level) - A) / static_cast<double>(B - A));
    vectord3 p{static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
    p[axis] = static_cast<float>(t + static_cast<float>(p[axis]));
    const vectord3 ga = GridGradient(vox_, x, y, z), gb = GridGradient(vox_, b[0], b[1], b[2]);
    vectord3 n;
    for (int32_t i = 0; i < 3; ++i) n[i] = ga[i] + t * (gb[i] - ga[i]);
    Store(v, p, VectorNormalize3D(n));
  }

  void PlaceOnField(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v)
  {
    const double L = o_.level;
    const vectord3 a0{static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
    vectord3 a1 = a0;
    a1[axis] += 1.0;
    const double val1 = Read(x + (axis == 0), y + (axis == 1), z + (axis == 2));
    vectord3 m = a0;
    m[axis] += 0.5;
    float fm = 0.0f;
    field_.ValueAtPoint(m, fm);
    const double dm = fm - L;
    vectord3 anchor = a0;
    vectord3 gAnchor{};
    if (dm * (val1 - L) < 0) {
      anchor = a1;
      gradient_.GradientAt(a1, gAnchor);
    } else {
      gradient_.GradientAt(a0, gAnchor);
    }
    float h = static_cast<float>(kSlideStartStep);
    for (int32_t s = 0; s < kSlideSteps; ++s) {
      const vectord3 d{m[0] - anchor[0], m[1] - anchor[1], m[2] - anchor[2]};
      const vectord3 dir = VectorNormalize3D(VectorCross3D(VectorCross3D(gAnchor, d), gAnchor));
      const vectord3 trial{anchor[0] + h * dir[0], anchor[1] + h * dir[1], anchor[2] + h * dir[2]};
      float ft = 0.0f;
      if (field_.ValueAtPoint(trial, ft) && dm * (ft - L) < 0) {
        anchor = trial;
        gradient_.GradientAt(trial, gAnchor);
      }
      h = static_cast<float>(h * 0.5);
    }
    vectord3 q = m;
    double fq = fm;
    vectord3 xpt = m;
    for (int32_t s = 0; s < kBisectionSteps; ++s) {
      xpt = {(anchor[0] + q[0]) * 0.5, (anchor[1] + q[1]) * 0.5, (anchor[2] + q[2]) * 0.5};
      float fx = 0.0f;
      field_.ValueAtPoint(xpt, fx);
      if ((fq - L) * (fx - L) > 0) {
        q = xpt;
        fq = fx;
      } else {
        anchor = xpt;
      }
    }
    vectord3 g{};
    gradient_.GradientAt(xpt, g);
    Store(v, xpt, VectorNormalize3D(g));
  }

  // Adds the mean of the hexagon's vertices as vertex centre; false when no place is left.
  template <class Out>
  bool AppendCentre(const std::array<int8_t, 19>& row, const int32_t (&ev)[12], Out& out,
                    int32_t& centre) const
  {
    float sum[6] = {0, 0, 0, 0, 0, 0};
    int32_t count = 0;
    for (int32_t k = 1; k < 19 && row[k] >= 0; ++k) {
      if (row[k] == 12) continue;
      const TMeshVertex& e = out.Vertex(ev[row[k]]);
      const float add[6] = {e.x, e.y, e.z, e.nx, e.ny, e.nz};
      for (int32_t i = 0; i < 6; ++i)
        sum[i] = static_cast<float>(static_cast<double>(sum[i]) + add[i]);
      ++count;
    }
    TMeshVertex* c = out.NewVertex(centre);
    if (!c) return false;
    const double n = count;
    c->x = static_cast<float>(sum[0] / n);
    c->y = static_cast<float>(sum[1] / n);
    c->z = static_cast<float>(sum[2] / n);
    c->nx = static_cast<float>(sum[3] / n);
    c->ny = static_cast<float>(sum[4] / n);
    c->nz = static_cast<float>(sum[5] / n);
    return true;
  }

  const V& vox_;
  TFrameOptions o_;
  int32_t cutoff_;  // floor(L), kept within -1..65535
  TTricubicField<V> field_;
  TSobelField<V> gradient_;
};
