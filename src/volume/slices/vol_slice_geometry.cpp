// The sampled path with its moving frames, the box and plane matrices, projection onto a
// plane and ray hits on the visible planes.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "document/elements/xray_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"
#include "render/spline/poly_spline.h"
#include "volume/slices/vol_slice.h"

namespace {

// A natural cubic spline in chord-length parameter through the points, sampled every
// SplineStep units; empty when fewer than two distinct consecutive points remain.
TSplinePoints SampleCurve(const std::vector<std::unique_ptr<TXRPoint>>& points)
{
  // Works on the stored coordinates, before theMatrix, which the callers apply later.
  // CalcPointsFrames and DistributePoints share this sampling, so both see the same curve.
  TPolySpline spline;
  spline.endConditions = cbec_relax;
  for (const auto& p : points)
    spline.vertices.push_back({p->StoredX(), p->StoredY(), p->StoredZ(), nullptr});
  T1DIntegerArray noSegments;
  return spline.SplinePoints(SplineStep, noSegments);
}

vector3 Rotated(const vector3& v, const vector3& axis, double angle)
{
  // The axis runs through the origin, so a direction is turned without being shifted. The angle is
  // in radians.
  const TMatrix4d r =
      MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {axis[0], axis[1], axis[2], 1}, angle, true);
  const TVector4f q = MatrixProjectVector4S({v[0], v[1], v[2], 1}, r);
  return {q[0], q[1], q[2]};
}

TMatrix4d Translation(double x, double y, double z)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), x, y, z, true);
}

TMatrix4d Scale(const std::array<float, 3>& d)
{
  TMatrix4d s = MatrixIdentity4x4D();
  s[0] = d[0];
  s[5] = d[1];
  s[10] = d[2];
  return s;
}

TMatrix4d Chain(std::initializer_list<TMatrix4d> ms)
{
  // The first matrix in the list acts first on a point, since points are row vectors multiplied
  // from the left. Changing the order of a list changes the result.
  TMatrix4d r = MatrixIdentity4x4D();
  for (const TMatrix4d& m : ms) r = MatrixMultiply4x4D(r, m);
  return r;
}

}  // namespace

void TVolSlice::CalcPointsFrames()
{
  // Works in stages that build on each other: positions, then tangents and arc length, then the
  // roll of each sample, then the frames. The old samples are replaced completely.
  const TSplinePoints samples = SampleCurve(pathPts);
  pathDetailed.assign(samples.size(), TVolSlicePtStruct{});
  for (size_t i = 0; i < samples.size(); ++i)
    pathDetailed[i].coords = {static_cast<float>(samples[i].x), static_cast<float>(samples[i].y),
                              static_cast<float>(samples[i].z)};
  pathLength = 0;
  // A path that cannot be sampled is left with no samples and length 0. IdxAtPosition then returns
  // -1, and the matrix methods return the identity.
  if (pathDetailed.size() < 2) {
    pathDetailed.clear();
    return;
  }
  const size_t last = pathDetailed.size() - 1;
  // The running length is kept aside in double, because t can be worked out only when the total is
  // known.
  std::vector<double> along(pathDetailed.size(), 0.0);
  for (size_t i = 0; i < last; ++i) {
    const vector3 d = VectorSub3S(pathDetailed[i + 1].coords, pathDetailed[i].coords);
    pathLength += VectorLength3S(d);
    along[i + 1] = pathLength;
    pathDetailed[i].Tvec = VectorNormalize3S(d);
  }
  // No segment follows the last sample, so it takes the direction of the one before.
  pathDetailed[last].Tvec = pathDetailed[last - 1].Tvec;
  for (size_t i = 1; i < last; ++i) pathDetailed[i].t = static_cast<float>(along[i] / pathLength);
  // Set outright instead of divided, so that a position of exactly 1 falls within the last
  // interval. The first sample keeps its initial 0.
  pathDetailed[last].t = 1;

  // The roll rises linearly from pathUps[k - 1] to pathUps[k] between control points
  // k - 1 and k, taken at normalised positions (k - 1) / M and k / M.
  pathDetailed[0].twist = pathUps.empty() ? 0.0f : pathUps[0];
  if (pathUps.size() >= 2) {
    const size_t M = pathUps.size() - 1;
    const double s = 1.0 / double(M);
    // Shares an amount equally among the samples in a range. The frame loop below passes roll on
    // from sample to sample, so the shares add up along the path. A range without samples is
    // skipped, which avoids a division by zero.
    auto addOver = [&](double from, double to, double amount) {
      size_t n = 0;
      for (const auto& p : pathDetailed) n += p.t >= from && p.t <= to;
      if (n == 0) return;
      for (auto& p : pathDetailed)
        if (p.t >= from && p.t <= to) p.twist = static_cast<float>(p.twist + amount / double(n));
    };
    // Over the span from k - 1 to k the two calls add pathUps[k] - pathUps[k - 1]. With rolls 0,
    // 0.6 and 0.2, the first half adds 0.6 and the second -0.6 + 0.2 = -0.4, which ends at 0.2.
    for (size_t k = 0; k <= M; ++k) {
      if (k > 0) addOver(double(k - 1) * s, double(k) * s, pathUps[k]);
      if (k < M) addOver(double(k) * s, double(k + 1) * s, -double(pathUps[k]));
    }
  }

  // The global angle turns about z before z is turned onto the first tangent, so it acts as a roll
  // about the start of the path.
  TMatrix4d R0 = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {0, 0, 1, 1}, globalAngle, true);
  const vector3 zAxis{0, 0, 1};
  const float a = VectorAngle3S(zAxis, pathDetailed[0].Tvec);
  // When the path starts along z no turn is needed, and the cross product would give no axis.
  if (a != 0) {
    const vector3 axis = VectorNormalize3S(VectorCross3S(zAxis, pathDetailed[0].Tvec));
    R0 = MatrixMultiply4x4D(
        R0, MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {axis[0], axis[1], axis[2], 1}, a, true));
  }
  const TVector4f n0 = MatrixProjectVector4S({0, 1, 0, 1}, R0);
  pathDetailed[0].Nvec = {n0[0], n0[1], n0[2]};
  for (size_t i = 0; i <= last; ++i) {
    TVolSlicePtStruct& p = pathDetailed[i];
    // Each normal is derived from the side vector of the sample before, which carries the frame
    // along the curve without sudden flips. The samples must therefore be handled in order.
    if (i > 0) p.Nvec = VectorCross3S(p.Tvec, pathDetailed[i - 1].Bvec);
    p.Nvec = VectorNormalize3S(p.Nvec);
    // The roll goes in before Bvec is built, so the next sample inherits it.
    if (p.twist != 0) p.Nvec = VectorNormalize3S(Rotated(p.Nvec, p.Tvec, p.twist));
    p.Bvec = VectorNormalize3S(VectorCross3S(p.Nvec, p.Tvec));
  }
}

void TVolSlice::SetPoint(int32_t idx, float x, float y, float z)
{
  // Checked before anything changes, so the path is untouched when this throws.
  if (idx < 0 || static_cast<size_t>(idx) >= pathPts.size())
    throw std::out_of_range("path point index out of range");
  pathPts[static_cast<size_t>(idx)]->SetXYZ(x, y, z);
  CalcPointsFrames();
}

void TVolSlice::DistributePoints(int32_t aNum)
{
  if (pathPts.size() < 2) return;
  // Taken before points are added or removed, so the new points are spread over the old curve.
  const TSplinePoints samples = SampleCurve(pathPts);
  const auto n = static_cast<int32_t>(samples.size());
  if (n < 2) return;
  // There cannot be more control points than samples to put them on.
  aNum = std::min(aNum, n);
  const auto L0 = static_cast<int32_t>(pathPts.size());
  // With 0, 1, a negative number or the present count, the number of points stays and they are
  // just spread again. Points and rolls are removed in pairs to keep both lists in step; added
  // points start at the origin and get their places below.
  if (aNum != 0 && aNum != L0 && aNum >= 2) {
    while (static_cast<int32_t>(pathPts.size()) > aNum) {
      pathPts.pop_back();
      pathUps.pop_back();
    }
    while (static_cast<int32_t>(pathPts.size()) < aNum) AppendPathPoint(0, 0, 0, 0);
  }
  const size_t L = pathPts.size();
  // With 101 samples and 5 points the step is 25.25, so the inner points take samples 25, 50 and
  // 76. The first point stays, and the last is set to the final sample separately because its
  // index would be 101, past the end.
  const double step = double(n) / double(L - 1);
  const TSplinePoint& end = samples.back();
  pathPts[L - 1]->SetXYZ(end.x, end.y, end.z);
  for (size_t j = 1; j + 1 < L; ++j) {
    const auto k = static_cast<size_t>(std::nearbyint(double(j) * step));
    const TSplinePoint& s = samples[std::min(k, samples.size() - 1)];
    pathPts[j]->SetXYZ(s.x, s.y, s.z);
  }
  CalcPointsFrames();
}

int32_t TVolSlice::IdxAtPosition(float aPos) const
{
  // Gives the sample at the start of the interval, and a position on a boundary belongs to the
  // earlier one: with t = 0, 0.5 and 1, position 0.5 gives 0 and position 1 gives 1. A position
  // outside 0 to 1 gives the last index.
  for (size_t i = 0; i + 1 < pathDetailed.size(); ++i)
    if (pathDetailed[i].t <= aPos && aPos <= pathDetailed[i + 1].t) return static_cast<int32_t>(i);
  return static_cast<int32_t>(pathDetailed.size()) - 1;
}

TMatrix4d TVolSlice::MatrixAtDetailedIdx(int32_t Idx) const
{
  TMatrix4d m = MatrixIdentity4x4D();
  if (Idx < 0 || static_cast<size_t>(Idx) >= pathDetailed.size()) return m;
  const TVolSlicePtStruct& p = pathDetailed[static_cast<size_t>(Idx)];
  // The frame's axes are the rows and the position is the fourth row, so a row vector (x, y, z, 1)
  // becomes x * Bvec + y * Nvec + z * Tvec + coords.
  const vector3* rows[4] = {&p.Bvec, &p.Nvec, &p.Tvec, &p.coords};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m[4 * r + c] = (*rows[r])[static_cast<size_t>(c)];
  return m;
}

TMatrix4d TVolSlice::MatrixAtInterpolatedPos(float aPos) const
{
  TMatrix4d m = MatrixIdentity4x4D();
  if (aPos < 0 || aPos > 1 || pathDetailed.empty()) return m;
  const size_t last = pathDetailed.size() - 1;
  size_t i = 0;
  float e = 0;
  for (size_t k = 0; k < last; ++k)
    if (pathDetailed[k].t <= aPos && aPos <= pathDetailed[k + 1].t) {
      i = k;
      // The fraction of the way between the two samples: position 0.225 between t = 0.2 and 0.3
      // gives 0.25.
      e = (aPos - pathDetailed[k].t) / (pathDetailed[k + 1].t - pathDetailed[k].t);
      break;
    }
  const size_t mIdx = i == last ? i : i + 1;
  const TVolSlicePtStruct& a = pathDetailed[i];
  const TVolSlicePtStruct& b = pathDetailed[mIdx];
  // Axes are interpolated by angle, which keeps their length, and positions along a straight line.
  const vector3 rows[3] = {VectorSlerp3S(a.Bvec, b.Bvec, e), VectorSlerp3S(a.Nvec, b.Nvec, e),
                           VectorSlerp3S(a.Tvec, b.Tvec, e)};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[4 * r + c] = rows[r][static_cast<size_t>(c)];
  for (int c = 0; c < 3; ++c)
    m[12 + c] = (1 - e) * double(a.coords[static_cast<size_t>(c)]) +
                e * double(b.coords[static_cast<size_t>(c)]);
  return m;
}

TMatrix4d TVolSlice::ImageMatrix() const
{
  // Centres the box on the origin, scales it, puts it on the path and then applies theMatrix. With
  // width 256 and pixel size 2.5, x = 0 lands at -320 and x = 256 at 320 along Bvec.
  return Chain({Translation(-width / 2.0, -height / 2.0, -depth / 2.0), Scale(pixelDims),
                MatrixAtInterpolatedPos(pathPosition), theMatrix});
}

TMatrix4d TVolSlice::SliceMatrix(int32_t slice) const
{
  // R turns the flat plane into its direction in the box, and T then moves it in pixels measured
  // from the box centre. Both come before the scale, so the offsets are fractions of half the box.
  TMatrix4d R = MatrixIdentity4x4D();
  TMatrix4d T = MatrixIdentity4x4D();
  const double w = width / 2.0, h = height / 2.0, d = depth / 2.0;
  switch (slice) {
    case 0:
      T = Translation(w * sliceOffsets[0], -h, -d);
      // Plane 0 keeps its y, while its x runs along the depth of the box.
      R = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {0, 1, 0, 1}, -std::numbers::pi / 2, true);
      break;
    case 1:
      T = Translation(-w, h * sliceOffsets[1], -d);
      // Plane 1 keeps its x, while its y runs along the depth.
      R = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {1, 0, 0, 1}, std::numbers::pi / 2, true);
      break;
    case 2: T = Translation(-w, -h, d * sliceOffsets[2]); break;
    default: break;
  }
  return Chain({R, T, Scale(pixelDims), MatrixAtInterpolatedPos(pathPosition), theMatrix});
}

void TVolSlice::ProjectPtOnPlane(double x, double y, double z, int32_t thePlane,
                                 vectord3& foundPt) const
{
  int32_t plane = thePlane;
  // For a plane outside 0 to 2 the active plane with the highest number is taken, and plane 2 if
  // none is active.
  if (plane < 0 || plane > 2) {
    plane = 2;
    for (int32_t k = 2; k >= 0; --k)
      if (activeSlice[static_cast<size_t>(k)]) {
        plane = k;
        break;
      }
  }
  const TMatrix4d M = SliceMatrix(plane);
  vectord3 q = MatrixTransformPoint3D({x, y, z}, MatrixInverse4x4D(M));
  // In plane coordinates z is the distance from the plane, so setting it to zero puts the point on
  // it.
  q[2] = 0;
  foundPt = MatrixTransformPoint3D(q, M);
}

int32_t TVolSlice::TriRayIntersections(const vectord3& thePt, const vectord3& theDir,
                                       TRulerIntersectionArray& foundPts) const
{
  const TMatrix4d M = ImageMatrix();
  const TMatrix4d inv = MatrixInverse4x4D(M);
  // The ray is moved into box pixels, where the planes are simple rectangles. The direction is not
  // normalised, so the parameter t means the same in the box as in the world.
  const vectord3 o = MatrixTransformPoint3D(thePt, inv);
  const vectord3 dir = MatrixTransformDirection3D(theDir, inv);
  // Room for one hit per plane, cut down to the real number at the end. Hits are in plane order,
  // not sorted by distance.
  foundPts.assign(3, TRulerIntersection{});
  int32_t count = 0;
  // Möller-Trumbore without culling; the ray parameter may be negative.
  auto hit = [&](const vectord3& v0, const vectord3& v1, const vectord3& v2, double& t) {
    const vectord3 e1 = VectorSub3D(v1, v0), e2 = VectorSub3D(v2, v0);
    const vectord3 p = VectorCross3D(dir, e2);
    const double det = VectorDot3D(e1, p);
    // The ray is parallel to the triangle, and dividing by det would be meaningless.
    if (std::abs(det) <= 1e-12) return false;
    const vectord3 s = VectorSub3D(o, v0);
    const double u = VectorDot3D(s, p) / det;
    if (u < 0 || u > 1) return false;
    const vectord3 q = VectorCross3D(s, e1);
    const double v = VectorDot3D(dir, q) / det;
    if (v < 0 || u + v > 1) return false;
    t = VectorDot3D(e2, q) / det;
    return true;
  };
  const double W = width, H = height, D = depth;
  for (size_t k = 0; k < 3; ++k) {
    if (!sliceVisibility[k]) continue;
    std::array<vectord3, 4> V;
    if (k == 0) {
      // The same position and corners as in PlaneCorners, so that the ray hits the planes where
      // they are drawn. A change to one must be made to the other.
      const double c = W / 2 * (sliceOffsets[0] + 1.0);
      V = {{{c, 0, 0}, {c, H, 0}, {c, 0, D}, {c, H, D}}};
    } else if (k == 1) {
      const double c = H / 2 * (sliceOffsets[1] + 1.0);
      V = {{{0, c, 0}, {W, c, 0}, {0, c, D}, {W, c, D}}};
    } else {
      const double c = D / 2 * (sliceOffsets[2] + 1.0);
      V = {{{0, 0, c}, {W, 0, c}, {0, H, c}, {W, H, c}}};
    }
    double t = 0;
    // The rectangle is two triangles sharing the diagonal from V[1] to V[2]. The second is tried
    // only if the first is missed, so a ray through the diagonal counts once.
    if (!hit(V[0], V[1], V[2], t) && !hit(V[1], V[2], V[3], t)) continue;
    const vectord3 boxPt{o[0] + t * dir[0], o[1] + t * dir[1], o[2] + t * dir[2]};
    TRulerIntersection& r = foundPts[static_cast<size_t>(count++)];
    r.coords = MatrixTransformPoint3D(boxPt, M);
    // Measured in world units between the points, since t is no length. The sign tells the side:
    // negative means the plane lies behind thePt.
    const double dist = VectorDistance3D(thePt, r.coords);
    r.distance = t < 0 ? -dist : (t == 0 ? 0 : dist);
  }
  foundPts.resize(static_cast<size_t>(count));
  return count;
}

int32_t TVolSlice::PanoramicColumns() const
{
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(pixelDims[2] > 0)) return 0;
  const double c = std::nearbyint(pathLength / double(pixelDims[2]));
  // A path of 300 with pixels of 2.5 gives 120 columns. The upper limit keeps the cast within 32
  // bits, and a value that is not finite gives 0.
  return c > 0 && c < 1e9 ? static_cast<int32_t>(c) : 0;
}
