/*
 * Recomputes the frames between the keys of a movie channel, in place and from the key values
 * alone. RecalcOwnerFrames picks the routine for each channel by its kind; every routine first
 * runs KeyPass to mark the frames and list the key positions. Scalars then go through a cubic
 * spline or straight lines, rotations through quaternions aligned to one hemisphere. Key frames
 * are read but never changed, so running it again gives the same result.
 */
#include "export/timeline_interp.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_decompose.h"
#include "math/geometry/quaternion_ops.h"

// Asks for splines instead of straight lines; UseSpline also wants three keys, and matrix channels
// do not consult it.
bool SmoothMotion = false;

// Computes the second derivatives of a natural spline, zero at both ends. x must be strictly
// increasing, since its differences are divisors. For x = 0, 1, 2 and y = 0, 1, 0 the result is 0,
// -3, 0.
void CubicSpline(const std::vector<double>& x, const std::vector<double>& y,
                 std::vector<double>& y2)
{
  const size_t n = x.size();
  y2.assign(n, 0);
  if (n < 2) return;
  std::vector<double> u(n, 0);
  // Forward elimination of the tridiagonal system: until the back substitution, y2 holds the
  // factor of the next unknown and u the reduced right-hand side.
  for (size_t i = 1; i + 1 < n; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2;
    y2[i] = (sig - 1) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  y2[n - 1] = 0;
  // The test decrements k first, so the loop runs from n - 2 down to 0 without wrapping the
  // unsigned index.
  for (size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
}

double SplineInterpolation(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& y2, double xv)
{
  // Needs at least two points: an empty x would wrap the index, and a single one would make h
  // zero. The bisection narrows to the segment around xv; beyond the ends, the outer segment is
  // extended.
  size_t lo = 0, hi = x.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (hi + lo) / 2;
    if (x[mid] > xv)
      hi = mid;
    else
      lo = mid;
  }
  const double h = x[hi] - x[lo];
  const double a = (x[hi] - xv) / h;
  const double b = (xv - x[lo]) / h;
  // The straight line between the two points plus a cubic term that vanishes at both. With the
  // points 0, 1, 0 and y2 = 0, -3, 0, xv = 0.5 gives 0.5 + 0.1875 = 0.6875.
  return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6;
}

namespace {

int32_t RoundInt(double v)
{
  // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
  // 4.
  return static_cast<int32_t>(std::nearbyint(v));
}

uint8_t RoundByte(double v)
{
  // A spline can overshoot its keys, so the value is limited to the byte range before the cast,
  // which would otherwise not be defined.
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

// The key pass: the key frames in order; non-keys emptied, those between the first
// and last key marked interpolated. Empty when the channel has no key.
template <class Frame>
std::vector<double> KeyPass(std::vector<Frame>& frames)
{
  std::vector<double> x;
  for (size_t f = 0; f < frames.size(); ++f) {
    // Marks of an earlier run are cleared here, so frames that lie outside the keys after a key
    // was removed do not stay interpolated.
    if (frames[f].key == movFRec)
      x.push_back(static_cast<double>(f));
    else
      frames[f].key = movFEmpty;
  }
  if (x.empty()) return x;
  // With keys at 2 and 5 of eight frames, 3 and 4 become interpolated while 0, 1, 6 and 7 stay
  // empty.
  for (size_t f = static_cast<size_t>(x.front()); f <= static_cast<size_t>(x.back()); ++f)
    if (frames[f].key == movFEmpty) frames[f].key = movFInter;
  return x;
}

bool UseSpline(const std::vector<double>& x)
{
  // Through two keys a natural spline is a straight line anyway, so the linear path serves them.
  return SmoothMotion && x.size() >= 3;
}

// Splines one scalar of the frames through its key values and stores it in every
// interpolated frame between the first and last key.
template <class Frame, class Get, class Set>
void SplineChannel(std::vector<Frame>& frames, const std::vector<double>& x, Get get, Set set)
{
  std::vector<double> y, y2;
  // The key values are gathered before any frame is written; x holds frame numbers as doubles,
  // hence the casts back to an index.
  for (double k : x) y.push_back(get(frames[static_cast<size_t>(k)]));
  CubicSpline(x, y, y2);
  for (size_t f = static_cast<size_t>(x.front()); f <= static_cast<size_t>(x.back()); ++f)
    if (frames[f].key == movFInter)
      set(frames[f], SplineInterpolation(x, y, y2, static_cast<double>(f)));
}

// Jagged interpolation of the scalar channels: each non-key frame between two keys gets
// the straight line of its neighbours, with t rounded to single precision.
template <class Frame, class Lerp>
void LinearChannel(std::vector<Frame>& frames, Lerp lerp)
{
  const int n = static_cast<int>(frames.size());
  int previous = -1;
  for (int f = 0; f < n; ++f) {
    if (frames[f].key == movFRec) {
      previous = f;
      continue;
    }
    int next = f + 1;
    while (next < n && frames[next].key != movFRec) ++next;
    // Frames before the first or after the last key have only one neighbour; they are marked empty
    // and keep their old value.
    if (previous < 0 || next >= n) {
      frames[f].key = movFEmpty;
      continue;
    }
    frames[f].key = movFInter;
    const double t = static_cast<float>(static_cast<double>(f - previous) / (next - previous));
    lerp(frames[f], frames[previous], frames[next], t);
  }
}

// Aligns each quaternion to the hemisphere of the one before it.
void AlignHemispheres(std::vector<quaternion>& q)
{
  // q and -q are the same rotation, but interpolating between opposite signs would take the long
  // way round. The order matters: each one is compared with its predecessor after that one may
  // have been flipped.
  for (size_t k = 1; k < q.size(); ++k)
    if (QuatDistance(QuatNegate(q[k]), q[k - 1]) < QuatDistance(q[k], q[k - 1]))
      q[k] = QuatNegate(q[k]);
}

// For every frame strictly between consecutive keys, the key pair and t in double.
template <class Fill>
void BetweenKeys(const std::vector<double>& x, Fill fill)
{
  // Keys at 2 and 6 call fill for frames 3, 4 and 5 with t = 0.25, 0.5 and 0.75; adjacent keys or
  // a single key call nothing.
  for (size_t i = 0; i + 1 < x.size(); ++i) {
    const auto a = static_cast<size_t>(x[i]), b = static_cast<size_t>(x[i + 1]);
    for (size_t f = a + 1; f < b; ++f) fill(f, i, static_cast<double>(f - a) / (b - a));
  }
}

double Lerp(double a, double b, double t)
{
  return a + t * (b - a);
}

}  // namespace

void RecalcFramesInteger(std::vector<TMovieFrameInteger>& theFrames)
{
  const std::vector<double> x = KeyPass(theFrames);
  if (x.empty()) return;
  if (UseSpline(x)) {
    SplineChannel(
        theFrames, x, [](const TMovieFrameInteger& f) { return double(f.vInteger); },
        [](TMovieFrameInteger& f, double v) { f.vInteger = RoundInt(v); });
  } else {
    LinearChannel(theFrames, [](TMovieFrameInteger& f, const TMovieFrameInteger& a,
                                const TMovieFrameInteger& b, double t) {
      f.vInteger = RoundInt(Lerp(a.vInteger, b.vInteger, t));
    });
  }
}

void RecalcFramesSingle(std::vector<TMovieFrameSingle>& theFrames)
{
  const std::vector<double> x = KeyPass(theFrames);
  if (x.empty()) return;
  if (UseSpline(x)) {
    SplineChannel(
        theFrames, x, [](const TMovieFrameSingle& f) { return double(f.vSingle); },
        [](TMovieFrameSingle& f, double v) { f.vSingle = static_cast<float>(v); });
  } else {
    LinearChannel(theFrames, [](TMovieFrameSingle& f, const TMovieFrameSingle& a,
                                const TMovieFrameSingle& b, double t) {
      f.vSingle = static_cast<float>(Lerp(a.vSingle, b.vSingle, t));
    });
  }
}

void RecalcFramesRGB(std::vector<TMovieFrameRGB>& theFrames)
{
  const std::vector<double> x = KeyPass(theFrames);
  if (x.empty()) return;
  // Member pointers let one piece of code treat red, green and blue as three independent scalars.
  uint8_t tagRGBTRIPLE::*channels[3] = {&tagRGBTRIPLE::rgbtRed, &tagRGBTRIPLE::rgbtGreen,
                                        &tagRGBTRIPLE::rgbtBlue};
  if (UseSpline(x)) {
    for (auto channel : channels)
      SplineChannel(
          theFrames, x, [channel](const TMovieFrameRGB& f) { return double(f.vRGB.*channel); },
          [channel](TMovieFrameRGB& f, double v) { f.vRGB.*channel = RoundByte(v); });
  } else {
    LinearChannel(theFrames, [&channels](TMovieFrameRGB& f, const TMovieFrameRGB& a,
                                         const TMovieFrameRGB& b, double t) {
      for (auto channel : channels)
        f.vRGB.*channel = RoundByte(Lerp(a.vRGB.*channel, b.vRGB.*channel, t));
    });
  }
}

// Splits each key matrix into scale, rotation and translation and interpolates these separately,
// because blending the elements directly would shear and shrink the object during a turn. KeyPass
// has already set the marks, so only the matrices are filled in.
void RecalcFramesMatrix(std::vector<TMovieFrameMatrix>& theFrames)
{
  const std::vector<double> x = KeyPass(theFrames);
  if (x.empty()) return;
  std::vector<quaternion> q;
  std::vector<TMatrixComponents> parts;
  for (double k : x) {
    const TMatrixComponents c = MatrixDecompose4x4D(theFrames[static_cast<size_t>(k)].vMatrix);
    parts.push_back(c);
    q.push_back(QuatFromMatrix4x4D(MatrixRotationFromAngles4x4D(c)));
  }
  AlignHemispheres(q);
  BetweenKeys(x, [&](size_t f, size_t i, double t) {
    const quaternion r = QuatSlerp(q[i], q[i + 1], t);
    const TMatrix4d R = QuatToMatrix4x4D(r);
    TMatrix4d M{};
    for (int row = 0; row < 3; ++row) {
      // The scale multiplies whole rows of the rotation, so with row vectors it acts before the
      // rotation; the translation goes into row 3 afterwards.
      const double s = Lerp(parts[i].scale[row], parts[i + 1].scale[row], t);
      for (int col = 0; col < 4; ++col) M[row * 4 + col] = s * R[row * 4 + col];
    }
    M[15] = 1;
    for (int k = 0; k < 3; ++k)
      M[12 + k] = Lerp(parts[i].translation[k], parts[i + 1].translation[k], t);
    theFrames[f].vMatrix = M;
  });
}

namespace {

// Takes eye, side and up as rows 0, 1 and 2 of a rotation. They must be perpendicular unit
// vectors; with side = up x eye this order is right-handed, as a quaternion requires.
quaternion CameraQuaternion(const TGLCameraPos& c)
{
  TMatrix4d B{};
  for (int k = 0; k < 3; ++k) {
    B[k] = c.eye[k];
    B[4 + k] = c.side[k];
    B[8 + k] = c.up[k];
  }
  B[15] = 1;
  return QuatFromMatrix4x4D(B);
}

// Must read the rows in the order CameraQuaternion wrote them, or the axes would be swapped.
void SetCameraRotation(TGLCameraPos& c, const quaternion& q)
{
  const TMatrix4d R = QuatToMatrix4x4D(q);
  for (int k = 0; k < 3; ++k) {
    c.eye[k] = static_cast<float>(R[k]);
    c.side[k] = static_cast<float>(R[4 + k]);
    c.up[k] = static_cast<float>(R[8 + k]);
  }
}

// Needs the final eye and dist, so it comes last wherever a camera is interpolated.
void SetOrigin(TGLCameraPos& c)
{
  for (int k = 0; k < 3; ++k) c.origin[k] = c.eye[k] * c.dist;
}

}  // namespace

// Interpolates the orientation as a quaternion and pos, dist and zoomExtent as scalars, then
// derives origin. The smooth path splines every component over all keys; the other one works on
// each pair of neighbouring keys.
void RecalcFramesCamera(std::vector<TMovieFrameCamera>& theFrames)
{
  const std::vector<double> x = KeyPass(theFrames);
  if (x.empty()) return;
  std::vector<quaternion> q;
  for (double k : x) q.push_back(CameraQuaternion(theFrames[static_cast<size_t>(k)].cameraPosition));
  AlignHemispheres(q);
  if (UseSpline(x)) {
    const size_t first = static_cast<size_t>(x.front()), last = static_cast<size_t>(x.back());
    // Collects the four components, which are splined one after another, until a frame's
    // quaternion is complete.
    std::vector<quaternion> frameQ(theFrames.size());
    double quaternion::*components[4] = {&quaternion::x, &quaternion::y, &quaternion::z,
                                          &quaternion::w};
    for (auto comp : components) {
      std::vector<double> y, y2;
      for (const quaternion& k : q) y.push_back(k.*comp);
      CubicSpline(x, y, y2);
      for (size_t f = first; f <= last; ++f)
        if (theFrames[f].key == movFInter)
          frameQ[f].*comp = SplineInterpolation(x, y, y2, static_cast<double>(f));
    }
    // Splining the components separately does not keep unit length, so each quaternion is
    // normalized before it becomes a rotation.
    for (size_t f = first; f <= last; ++f)
      if (theFrames[f].key == movFInter)
        SetCameraRotation(theFrames[f].cameraPosition, QuatNormalize(frameQ[f]));
    for (int k = 0; k < 3; ++k)
      SplineChannel(
          theFrames, x, [k](const TMovieFrameCamera& f) { return double(f.cameraPosition.pos[k]); },
          [k](TMovieFrameCamera& f, double v) { f.cameraPosition.pos[k] = static_cast<float>(v); });
    SplineChannel(
        theFrames, x, [](const TMovieFrameCamera& f) { return double(f.cameraPosition.dist); },
        [](TMovieFrameCamera& f, double v) { f.cameraPosition.dist = static_cast<float>(v); });
    SplineChannel(
        theFrames, x, [](const TMovieFrameCamera& f) { return double(f.zoomExtent); },
        [](TMovieFrameCamera& f, double v) { f.zoomExtent = static_cast<float>(v); });
    // A separate pass, since eye and dist are both in place only after the splines above.
    for (size_t f = first; f <= last; ++f)
      if (theFrames[f].key == movFInter) SetOrigin(theFrames[f].cameraPosition);
    return;
  }
  BetweenKeys(x, [&](size_t f, size_t i, double t) {
    // The references stay valid because the vector is not resized, and out is never one of the two
    // keys.
    const TMovieFrameCamera& a = theFrames[static_cast<size_t>(x[i])];
    const TMovieFrameCamera& b = theFrames[static_cast<size_t>(x[i + 1])];
    TMovieFrameCamera& out = theFrames[f];
    SetCameraRotation(out.cameraPosition, QuatSlerp(q[i], q[i + 1], t));
    out.zoomExtent = static_cast<float>(Lerp(a.zoomExtent, b.zoomExtent, t));
    for (int k = 0; k < 3; ++k)
      out.cameraPosition.pos[k] =
          static_cast<float>(Lerp(a.cameraPosition.pos[k], b.cameraPosition.pos[k], t));
    out.cameraPosition.dist =
        static_cast<float>(Lerp(a.cameraPosition.dist, b.cameraPosition.dist, t));
    SetOrigin(out.cameraPosition);
  });
}

// Works on the arrays in place and leaves ownership with the caller. Rows with an index out of
// range or a null array are passed over.
void RecalcOwnerFrames(const TMovieAttributeArray& structure,
                       std::vector<std::unique_ptr<TMovieFrameArray>>& arrays)
{
  for (const TMovieAttrRec& row : structure) {
    if (row.framesIdx < 0 || static_cast<size_t>(row.framesIdx) >= arrays.size()) continue;
    TMovieFrameArray* array = arrays[static_cast<size_t>(row.framesIdx)].get();
    if (!array) continue;
    switch (row.kind) {
      case mfInteger:
        // The cast is checked, so a row whose kind does not match the stored array type leaves
        // that array untouched.
        if (auto* a = dynamic_cast<TMovieFrameArrayInteger*>(array)) RecalcFramesInteger(a->theFrames);
        break;
      case mfSingle:
        if (auto* a = dynamic_cast<TMovieFrameArraySingle*>(array)) RecalcFramesSingle(a->theFrames);
        break;
      case mfRGB:
        if (auto* a = dynamic_cast<TMovieFrameArrayRGB*>(array)) RecalcFramesRGB(a->theFrames);
        break;
      case mfMatrix:
        if (auto* a = dynamic_cast<TMovieFrameArrayMatrix*>(array)) RecalcFramesMatrix(a->theFrames);
        break;
      case mfCamera:
        if (auto* a = dynamic_cast<TMovieFrameArrayCamera*>(array)) RecalcFramesCamera(a->theFrames);
        break;
      default:
        break;
    }
  }
}
