/*
 * Fits a chain of points to edges in an image. AlignToImage samples the brightness across the
 * chain at each point and stores the strongest edge in foundPoints; BestFit then moves, scales and
 * turns the whole chain to lie closest to those finds. points and foundPoints run in parallel,
 * entry i of one belonging to entry i of the other, and a find that is not valid keeps its pair
 * out of the fit. Initialize must come first, and each BestFit uses the finds of the last
 * AlignToImage.
 */
#include "ui/digitize/active_shape.h"

#include <cmath>
#include <numbers>

#include "document/construct/point_constructions.h"
#include "document/elements/xray_point.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap_utilities.h"

namespace {

constexpr double kSigma = 3.0;
constexpr double kResponseScale = 1000.0;
constexpr int kLuminanceRadius = 2;

// Builds the first derivative of a Gaussian. The weights are antisymmetric around a zero centre,
// so even brightness sums to about 0 while a step gives a peak; they are largest in size 3 samples
// from the centre, where t equals kSigma.
std::vector<double> EdgeKernel()
{
  const int c = kEdgeKernelHalfWidth;
  std::vector<double> k(2 * c + 1);
  const double norm = kSigma * std::sqrt(2 * std::numbers::pi);
  for (int i = 0; i <= 2 * c; ++i) {
    const double t = c - i;
    k[i] = (t / (kSigma * kSigma)) * std::exp(-(t * t) / (2 * kSigma * kSigma)) / norm;
  }
  return k;
}

// Samples of the image's display luminance along a line in tracing coordinates, lifted
// onto the image plane; empty when the plane stands edge-on.
class TPlaneSampler {
public:
  explicit TPlaneSampler(const TRawImage& image) : image_(image)
  {
    T2DSingleArray c;
    image.CornerCoords(c);
    const double u[3] = {c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
    const double v[3] = {c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
    // Normal of the image plane, the cross product of two edges from corner 0; with d_ it gives
    // the plane equation n * p + d = 0.
    n_[0] = u[1] * v[2] - u[2] * v[1];
    n_[1] = u[2] * v[0] - u[0] * v[2];
    n_[2] = u[0] * v[1] - u[1] * v[0];
    d_ = -(n_[0] * c[0][0] + n_[1] * c[0][1] + n_[2] * c[0][2]);
    inverse_ = MatrixInverse4x4D(image.theMatrix);
  }
  // Must be true before Luminance is called, which divides by n_[2].
  bool Usable() const { return n_[2] != 0; }
  double Luminance(double x, double y) const
  {
    // Solves the plane equation for z, then the inverse matrix takes the lifted point back to
    // pixel coordinates.
    const double z = -(d_ + n_[0] * x + n_[1] * y) / n_[2];
    const vectord3 pixel = MatrixTransformPoint3D({x, y, z}, inverse_);
    return BitmapMeanLuminance(image_.RI_bitmap, pixel[0], pixel[1], kLuminanceRadius);
  }

private:
  const TRawImage& image_;
  double n_[3]{};
  double d_ = 0;
  TMatrix4d inverse_{};
};

bool InRange(int64_t index, size_t size)
{
  return index >= 0 && index < static_cast<int64_t>(size);
}

}  // namespace

// Returns the offset of the kernel window with the strongest response, not the edge's own
// position: the edge lies kEdgeKernelHalfWidth samples further on. 0 means no edge, which is
// unambiguous because the first and last offsets are never candidates.
int32_t StrongestEdgeIndex(const std::vector<double>& profile)
{
  static const std::vector<double> k = EdgeKernel();
  const int64_t L = static_cast<int64_t>(profile.size()) - 2 * kEdgeKernelHalfWidth;
  if (L < 3) return 0;
  std::vector<double> r(L);
  for (int64_t m = 0; m < L; ++m) {
    double sum = 0;
    for (size_t t = 0; t < k.size(); ++t) sum += profile[m + t] * k[t];
    // The absolute value makes dark-to-light and light-to-dark edges count alike.
    r[m] = std::abs(kResponseScale * sum);
  }
  int32_t best = 0;
  double bestValue = 0;
  for (int64_t m = 1; m < L - 1; ++m) {
    // Only strict local maxima count, so a response that merely rises towards the end of the
    // profile is no edge. Of equal peaks the first wins.
    const double s = (r[m] > r[m - 1] && r[m] > r[m + 1]) ? r[m] : 0;
    if (s > bestValue) {
      best = static_cast<int32_t>(m);
      bestValue = s;
    }
  }
  return best;
}

TActiveShape::TActiveShape() = default;
TActiveShape::~TActiveShape() = default;

// Copies the coordinates, so fitting never moves the given points. preIdx and postIdx are offsets
// to the neighbours, not absolute indices.
void TActiveShape::Initialize(const std::vector<TXRPoint*>& aL)
{
  points.clear();
  foundPoints.clear();
  const int32_t last = static_cast<int32_t>(aL.size()) - 1;
  for (int32_t i = 0; i <= last; ++i) {
    auto p = std::make_unique<TLinkedPoint>();
    p->SetXYZ(aL[i]->GetX(), aL[i]->GetY(), 0);
    if (auto* linked = dynamic_cast<TLinkedPoint*>(aL[i])) {
      p->preIdx = linked->preIdx;
      p->postIdx = linked->postIdx;
    } else {
      // Plain points form an open chain: of four points the first gets 0 and 1, the middle ones -1
      // and 1, the last -1 and 0. An end point thus stands in for its own missing neighbour.
      p->preIdx = i == 0 ? 0 : -1;
      p->postIdx = i == last ? 0 : 1;
    }
    auto f = std::make_unique<TLinkedPoint>();
    f->SetXYZ(0, 0, 0);
    f->SetValid(false);
    f->preIdx = p->preIdx;
    f->postIdx = p->postIdx;
    points.push_back(std::move(p));
    foundPoints.push_back(std::move(f));
  }
}

// One find is enough for true, yet BestFit leaves the shape alone with a single find, since its
// spread is 0.
bool TActiveShape::CheckFoundPoints() const
{
  for (const auto& f : foundPoints)
    if (f->GetValid()) return true;
  return false;
}

// Averages only points that have a valid find, so this centre and the one from AverageFound cover
// the same pairs. Gives 0, 0 when there are none.
void TActiveShape::Average(double& x, double& y) const
{
  x = y = 0;
  int n = 0;
  for (size_t i = 0; i < points.size(); ++i)
    if (foundPoints[i]->GetValid()) {
      x += points[i]->GetX();
      y += points[i]->GetY();
      ++n;
    }
  if (n > 0) x /= n, y /= n;
}

void TActiveShape::AverageFound(double& x, double& y) const
{
  x = y = 0;
  int n = 0;
  for (const auto& f : foundPoints)
    if (f->GetValid()) {
      x += f->GetX();
      y += f->GetY();
      ++n;
    }
  if (n > 0) x /= n, y /= n;
}

// Sum of squared distances from the centre, without a root: (1,0) and (-1,0) give 2.
double TActiveShape::NormCG() const
{
  double cx, cy;
  Average(cx, cy);
  double e = 0;
  for (size_t i = 0; i < points.size(); ++i)
    if (foundPoints[i]->GetValid())
      e += std::pow(points[i]->GetX() - cx, 2) + std::pow(points[i]->GetY() - cy, 2);
  return e;
}

void TActiveShape::Translate(double dx, double dy)
{
  for (auto& p : points) p->SetXY(p->GetX() + dx, p->GetY() + dy);
}

// The centre comes from the matched points alone, but all points are scaled about it.
void TActiveShape::ScaleCG(double aScale)
{
  double cx, cy;
  Average(cx, cy);
  for (auto& p : points) p->SetXY((p->GetX() - cx) * aScale + cx, (p->GetY() - cy) * aScale + cy);
}

void TActiveShape::Rotate(double theta, double rx, double ry)
{
  const double c = std::cos(theta), s = std::sin(theta);
  for (auto& p : points) {
    const double x = p->GetX() - rx, y = p->GetY() - ry;
    p->SetXY(x * c - y * s + rx, x * s + y * c + ry);
  }
}

void TActiveShape::AlignToImage(const TRawImage& aRawImage, const TSearchSegmentView& showSegment)
{
  if (maxRange <= 0) maxRange = 1;
  const int c = kEdgeKernelHalfWidth;
  // The kernel uses up 2 * c samples, which leaves 2 * maxRange + 1 window offsets; a maxRange of
  // 10 gives 21, of which the inner 19 can be an edge.
  const int n = 2 * maxRange + 1 + 2 * c;
  const TPlaneSampler sampler(aRawImage);
  std::vector<double> profile(n);
  for (size_t j = 0; j < points.size(); ++j) {
    TLinkedPoint& found = *foundPoints[j];
    // Cleared first, so a point skipped by one of the exits below does not bring an old find into
    // the fit.
    found.SetValid(false);
    TLinkedPoint& P = *points[j];
    // Signed arithmetic lets an offset before the first point become -1 and fail InRange instead
    // of wrapping to a huge index.
    const int64_t a = static_cast<int64_t>(j) + P.preIdx, b = static_cast<int64_t>(j) + P.postIdx;
    if (!sampler.Usable() || !InRange(a, points.size()) || !InRange(b, points.size())) continue;
    double x0, y0, x1, y1, z;
    if (!PerpendicularPointToLine(-maxRange, points[a].get(), points[b].get(), &P, x0, y0, z) ||
        !PerpendicularPointToLine(maxRange, points[a].get(), points[b].get(), &P, x1, y1, z))
      continue;
    x0 = std::nearbyint(x0), y0 = std::nearbyint(y0);
    x1 = std::nearbyint(x1), y1 = std::nearbyint(y1);
    if (showSegment) showSegment(x0, y0, x1, y1);
    const double dx = (x1 - x0) / n, dy = (y1 - y0) / n;
    for (int w = 0; w < n; ++w) profile[w] = sampler.Luminance(x0 + w * dx, y0 + w * dy);
    const int32_t m = StrongestEdgeIndex(profile);
    if (m == 0) continue;
    // Window m starts at sample m and its centre lies c samples later, hence c + m steps from the
    // segment's start.
    found.SetXYZ(std::nearbyint(x0 + dx * (c + m)), std::nearbyint(y0 + dy * (c + m)), 0);
  }
}

// Least-squares similarity fit: a and b are the scale times the cosine and sine of the angle.
// Points (1,0), (-1,0) with finds (0,2), (0,-2) give e = 2, a = 0, b = 4 / 2 = 2, so scale 2 and a
// quarter turn.
void TActiveShape::BestFit()
{
  double gx, gy, fx, fy;
  Average(gx, gy);
  AverageFound(fx, fy);
  const double e = NormCG();
  double a = 0, b = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!foundPoints[i]->GetValid()) continue;
    const double px = points[i]->GetX() - gx, py = points[i]->GetY() - gy;
    const double qx = foundPoints[i]->GetX() - fx, qy = foundPoints[i]->GetY() - fy;
    a += px * qx + py * qy;
    b += px * qy - py * qx;
  }
  // No valid pairs, or matched points that all coincide, leave scale and angle undefined; the
  // shape is then not even translated.
  if (e == 0) return;
  a /= e;
  b /= e;
  // Moving first puts the matched centre on (fx, fy); ScaleCG keeps it there, so Rotate can turn
  // about that same point.
  Translate(fx - gx, fy - gy);
  ScaleCG(std::hypot(a, b));
  Rotate(std::atan2(b, a), fx, fy);
}
