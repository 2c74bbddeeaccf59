/*
 * Keeps a digitized curve's vertices in two lists and derives evenly spaced points from the spline
 * through them. allPoints owns the vertex objects and activePoints holds raw pointers to its
 * leading entries, so code that changes the count has to keep the two in the same order from entry
 * 0. Sampling runs from Polyspline through PointsForActiveShape to SampleCoords, and both
 * distributing methods pass those samples to WalkAtSpacing. The plane transformations hand the
 * vertex objects themselves to the point-list helpers.
 */
#include "document/traced/dig_snake.h"

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "document/construct/point_lists.h"
#include "document/traced/element_transform.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SVertexName{"dig_snake.SVertexName", "Point %d on %s"};
const ResourceString SReadVertexName{"dig_snake.SReadVertexName", "Point on %s"};

}  // namespace

const char* const kCurveRelocationNames[3] = {"None", "Image Gradient", "Loop Constriction"};

std::unique_ptr<TXROwnedPoint> TDigSnake::NewVertex()
{
  auto p = std::make_unique<TXROwnedPoint>();
  p->Owner = this;
  return p;
}

void TDigSnake::NameVertex(TXROwnedPoint* p, int number) const
{
  // The number counts from 1: active vertex 0 of a curve named "Rim" becomes "Point 1 on Rim". The
  // curve's name is copied into the text, so it must be set before the vertices are named, as the
  // copy methods do.
  p->name = Format(SVertexName.str(), {number, name});
}

void TDigSnake::NameReadVertex(TXROwnedPoint* p) const
{
  p->name = Format(SReadVertexName.str(), {name});
}

void TDigSnake::ClearVertices()
{
  // The raw pointers go before the objects they point to, so activePoints is not left with
  // dangling entries.
  activePoints.clear();
  allPoints.clear();
}

void TDigSnake::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TDigSnake*>(aElem);
  // A copy onto itself has to stop here, because ClearVertices below would destroy the vertices
  // about to be read. Null or an element of another type leaves this curve unchanged.
  if (!src || src == this) return;
  name = src->name;
  isDirty = src->isDirty;
  hotZone = src->hotZone;
  description = src->description;
  lockBias = src->lockBias;
  isClosed = src->isClosed;
  edgeTrans = src->edgeTrans;
  relocateKind = src->relocateKind;
  is3D = src->is3D;
  CopyLinksFrom(*src);
  ClearVertices();
  for (size_t i = 0; i < src->activePoints.size(); ++i) {
    TXROwnedPoint* s = src->activePoints[i];
    auto p = NewVertex();
    p->SetXYZ(s->GetX(), s->GetY(), s->GetZ());
    // SetXYZ makes a point valid, so the source's flag has to be written after it.
    p->SetValid(s->GetValid());
    NameVertex(p.get(), static_cast<int>(i) + 1);
    activePoints.push_back(p.get());
    allPoints.push_back(std::move(p));
  }
}

// Unlike CopyFrom, this keeps the existing vertex objects, so pointers to them stay usable.
// sourceSnake is read without a test and must not be null.
void TDigSnake::CopySnake(TDigSnake* sourceSnake)
{
  name = sourceSnake->name;
  isDirty = sourceSnake->isDirty;
  hotZone = sourceSnake->hotZone;
  description = sourceSnake->description;
  lockBias = sourceSnake->lockBias;
  relocateKind = sourceSnake->relocateKind;
  edgeTrans = sourceSnake->edgeTrans;
  is3D = sourceSnake->is3D;
  isClosed = sourceSnake->isClosed;
  symmetryPair = sourceSnake->symmetryPair;
  CopySnakePoints(sourceSnake);
}

void TDigSnake::CopySnakePoints(TDigSnake* sourceSnake)
{
  // Read the source first: it may be this curve.
  std::vector<std::array<double, 3>> pos;
  std::vector<bool> valid;
  for (TXROwnedPoint* s : sourceSnake->activePoints) {
    pos.push_back({s->GetX(), s->GetY(), s->GetZ()});
    valid.push_back(s->GetValid());
  }
  activePoints.clear();
  for (size_t i = 0; i < pos.size(); ++i) {
    // i grows by one per pass, so one new object is enough. When the source is shorter, the
    // surplus objects stay behind the active ones as reserve.
    if (i >= allPoints.size()) allPoints.push_back(NewVertex());
    TXROwnedPoint* p = allPoints[i].get();
    p->SetXYZ(pos[i][0], pos[i][1], pos[i][2]);
    p->SetValid(valid[i]);
    p->Owner = this;
    NameVertex(p, static_cast<int>(i) + 1);
    activePoints.push_back(p);
  }
}

void TDigSnake::AddPoint(double x, double y, double z, int idx)
{
  const size_t n = activePoints.size();
  const std::array<float, 3> added = {static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(z)};
  std::vector<std::array<float, 3>> pos;
  size_t used = 0;
  for (size_t k = 0; k <= n; ++k) {
    // With three vertices and idx 0, pass 0 takes vertex 0, pass 1 the new point, and passes 2 and
    // 3 the old vertices 1 and 2. An idx that matches no pass, such as -1 or 7, lets the old
    // vertices run out first, and the new point comes last.
    if ((k > 0 && static_cast<int64_t>(k) - 1 == idx) || used >= n) {
      pos.push_back(added);
    } else {
      TXROwnedPoint* p = activePoints[used++];
      pos.push_back({static_cast<float>(p->GetX()), static_cast<float>(p->GetY()),
                     static_cast<float>(p->GetZ())});
    }
  }
  activePoints.clear();
  // allPoints already holds the n active vertices, so at most one object is missing. The positions
  // are written back from slot 0, so an object behind the insertion takes over its predecessor's
  // position: a vertex pointer follows the index, not the place on the curve.
  if (allPoints.size() < n + 1) allPoints.push_back(NewVertex());
  for (size_t k = 0; k <= n; ++k) {
    TXROwnedPoint* p = allPoints[k].get();
    p->SetXYZ(pos[k][0], pos[k][1], pos[k][2]);
    p->Owner = this;
    NameVertex(p, static_cast<int>(k) + 1);
    activePoints.push_back(p);
  }
}

void TDigSnake::SetNumberOfPoints(int num)
{
  const size_t count = num > 0 ? static_cast<size_t>(num) : 0;
  // Slots beyond the old count start at zero, so a vertex taken from the reserve does not bring
  // back its former position. Going from 3 to 5 puts vertices 3 and 4 at the origin; a negative
  // num empties the active list.
  std::vector<std::array<float, 3>> pos(count, {0.0f, 0.0f, 0.0f});
  for (size_t k = 0; k < count && k < activePoints.size(); ++k)
    pos[k] = {static_cast<float>(activePoints[k]->GetX()),
              static_cast<float>(activePoints[k]->GetY()),
              static_cast<float>(activePoints[k]->GetZ())};
  activePoints.clear();
  while (allPoints.size() < count) allPoints.push_back(NewVertex());
  for (size_t k = 0; k < count; ++k) {
    TXROwnedPoint* p = allPoints[k].get();
    p->SetXYZ(pos[k][0], pos[k][1], pos[k][2]);
    p->Owner = this;
    NameVertex(p, static_cast<int>(k) + 1);
    activePoints.push_back(p);
  }
  isDirty = true;
}

void TDigSnake::ReverseSnakePoints()
{
  const size_t n = activePoints.size();
  // Swaps position and validity from both ends inwards. With five vertices, 0 and 4 then 1 and 3
  // change places, and vertex 2 is not touched.
  for (size_t i = 0; i < n / 2; ++i) {
    TXROwnedPoint* a = activePoints[i];
    TXROwnedPoint* b = activePoints[n - 1 - i];
    TXRPoint tmp;
    tmp.SetXYZ(a->GetX(), a->GetY(), a->GetZ());
    tmp.SetValid(a->GetValid());
    a->SetXYZ(b->GetX(), b->GetY(), b->GetZ());
    a->SetValid(b->GetValid());
    b->SetXYZ(tmp.GetX(), tmp.GetY(), tmp.GetZ());
    b->SetValid(tmp.GetValid());
    NameVertex(a, static_cast<int>(i) + 1);
    NameVertex(b, static_cast<int>(n - i));
  }
}

void TDigSnake::Translate(double dx, double dy)
{
  TranslatePointList2D(Vertices(), dx, dy);
}

void TDigSnake::Scale(double dx, double dy, double scale)
{
  ScalePointList2D(Vertices(), scale, dx, dy);
}

void TDigSnake::Rotate(double dx, double dy, double theta)
{
  RotatePointList2D(Vertices(), theta, dx, dy);
}

void TDigSnake::MatrixTransform(const TMatrix4d& theMatrix)
{
  TransformElementPoints({this}, theMatrix);
}

std::vector<TXRPoint*> TDigSnake::Vertices() const
{
  return {activePoints.begin(), activePoints.end()};
}

TElementLinks TDigSnake::Links()
{
  return {{symmetryPair, xrDigSnake, "symmetryPair", lrUsual}};
}

namespace {

double Distance(const vectord3& a, const vectord3& b)
{
  return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                   (b[2] - a[2]) * (b[2] - a[2]));
}

double PolylineLength(const TVd3Array& s)
{
  double length = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) length += Distance(s[i], s[i + 1]);
  return length;
}

// Walks the polyline s, handing place(k, position) the points every spacing along it
// for k = 1 ... last; a position reached becomes the start of the rest of its segment.
void WalkAtSpacing(TVd3Array s, double spacing, int last,
                   const std::function<void(int, const vectord3&)>& place)
{
  int k = 1;
  double acc = 0;
  size_t i = 0;
  while (i + 1 < s.size()) {
    const vectord3 a = s[i], b = s[i + 1];
    const double d = Distance(a, b);
    acc += d;
    if (acc < spacing) {
      ++i;
      continue;
    }
    // Stops before positions the caller sets itself. It also ends the loop when spacing is 0,
    // where i no longer advances and k alone grows.
    if (k > last) return;
    // Steps back from b by the overshoot. For samples at x = 0, 3 and 10 and spacing 5, acc is 10
    // on the second segment with d = 7, so t = 1 - 5/7 and the point lands at x = 5.
    const double t = d > 0 ? 1 - (acc - spacing) / d : 0;
    const vectord3 p{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    place(k, p);
    s[i] = p;
    ++k;
    acc = 0;
  }
}

TVd3Array SampleCoords(const TLinkedPointList& samples)
{
  TVd3Array s;
  s.reserve(samples.size());
  for (const auto& p : samples) s.push_back(PointCoords(*p));
  return s;
}

}  // namespace

std::unique_ptr<TPolySpline> TDigSnake::Polyspline()
{
  auto spline = std::make_unique<TPolySpline>();
  std::vector<TXRPoint*> taken;
  for (TXROwnedPoint* p : activePoints)
    if (taken.empty() || PointCoords(*taken.back()) != PointCoords(*p)) taken.push_back(p);
  // The closing vertex is added after duplicates are collapsed, so A, A, B becomes A, B, A. A
  // single distinct vertex is not repeated, which lets the sampling method recognise it by its
  // vertex count.
  if (isClosed && taken.size() > 1) {
    taken.push_back(taken.front());
    spline->endConditions = cbec_cyclic;
  }
  spline->vertices = SplineVerticesOf(taken);
  return spline;
}

TLinkedPointList TDigSnake::PointsForActiveShapeAndSegmentInfo(int aStep,
                                                               T1DIntegerArray& segmentAr)
{
  // This return and the one for a single vertex leave segmentAr as it was passed in.
  if (activePoints.empty()) return {};
  const std::unique_ptr<TPolySpline> spline = Polyspline();
  if (spline->vertices.size() == 1) {
    // A curve of one distinct vertex is sampled as that one point.
    const TSplineVertex& v = spline->vertices.front();
    return LinkedPointsOf({TSplinePoint{v.x, v.y, v.z, 0, 0, true}});
  }
  return LinkedPointsOf(spline->SplinePoints(aStep, segmentAr));
}

TLinkedPointList TDigSnake::PointsForActiveShape(int aStep)
{
  T1DIntegerArray noSegments;
  return PointsForActiveShapeAndSegmentInfo(aStep, noSegments);
}

void TDigSnake::DistributePoints(int aNum)
{
  if (activePoints.size() < 2) return;
  // The shape is sampled before the count changes; vertices added or dropped below would otherwise
  // bend the spline being measured.
  const TVd3Array samples = SampleCoords(PointsForActiveShape(SplineStep));
  if (samples.size() < 2) return;
  const int count = static_cast<int>(activePoints.size());
  if (aNum > 1 && aNum > count) {
    for (int j = count + 1; j <= aNum; ++j) {
      if (static_cast<int>(allPoints.size()) < j) allPoints.push_back(NewVertex());
      TXROwnedPoint* p = allPoints[j - 1].get();
      p->Owner = this;
      NameVertex(p, j);
      activePoints.push_back(p);
    }
  } else if (aNum > 1 && aNum < count) {
    // Drops pointers only; the objects remain in allPoints for a later increase.
    activePoints.resize(aNum);
  }
  const int n = static_cast<int>(activePoints.size());
  const double length = PolylineLength(samples);
  int last = n - 1;
  // An open curve's end is set directly, so rounding in the walk cannot leave it short of the
  // spline's end.
  if (!isClosed) {
    const vectord3& end = samples.back();
    activePoints[n - 1]->SetX(end[0]);
    activePoints[n - 1]->SetY(end[1]);
    activePoints[n - 1]->SetZ(end[2]);
    last = n - 2;
  }
  // A closed curve has one more gap, from the last vertex back to vertex 0. Four vertices on a
  // length of 12 lie 3 apart when closed and 4 apart when open.
  const double spacing = length / (isClosed ? n : n - 1);
  WalkAtSpacing(samples, spacing, last, [&](int k, const vectord3& p) {
    activePoints[k]->SetX(p[0]);
    activePoints[k]->SetY(p[1]);
    activePoints[k]->SetZ(p[2]);
  });
  isDirty = true;
}

void TDigSnake::CreateDistributedPoints(TVd3Array& dPoints, int aNum)
{
  dPoints.clear();
  const TVd3Array samples = SampleCoords(PointsForActiveShape(SplineStep));
  if (samples.size() <= 2) return;
  // Guards the division by aNum - 1 and the indexing below. It comes after the sample test, so a
  // curve with too few samples returns quietly whatever aNum is.
  if (aNum < (isClosed ? 1 : 2))
    throw std::out_of_range(Format("Curve %s: %d distributed points are too few", {name, aNum}));
  dPoints.assign(aNum, vectord3{0, 0, 0});
  dPoints[0] = samples.front();
  int last = aNum - 1;
  if (!isClosed) {
    dPoints[aNum - 1] = samples.back();
    last = aNum - 2;
  }
  const double spacing = PolylineLength(samples) / (isClosed ? aNum : aNum - 1);
  WalkAtSpacing(samples, spacing, last, [&](int k, const vectord3& p) { dPoints[k] = p; });
}
