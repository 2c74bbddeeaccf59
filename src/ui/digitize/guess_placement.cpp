/*
 * Estimates where template elements lie in a dataset by fitting pairs of matching positions.
 * LandmarkPairs() supplies the pairs; ExpectedPosition() solves a flat similarity for one
 * position, while MoveSnakeToGuessPos() adds anchors from other curves and carries a whole curve
 * through a Procrustes fit. Both need two pairs at least, since one pair fixes neither scale nor
 * rotation.
 */
#include "ui/digitize/guess_placement.h"

#include <cmath>

#include "document/construct/point_sets.h"
#include "document/elements/xray_point.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "math/linalg/procrustes.h"

namespace {

TDigSnake* StoredCurve(TXRayType& type, const std::string& name)
{
  for (auto& element : type.DigSnakesTmpl)
    if (element->name == name) return static_cast<TDigSnake*>(element.get());
  return nullptr;
}

TFloatPoint At(TXROwnedPoint* p)
{
  return {p->GetX(), p->GetY()};
}

// Ends and middles of the other curves, paired with the stored curves of their names.
void AddCurveAnchors(TXRayType& type, const TDigSnake& curve, std::vector<TAnchorPair>& pairs)
{
  for (size_t i = 0; i < type.DigSnakes.size(); ++i) {
    TDigSnake* k = type.DigSnakeAt(i);
    if (k == &curve) continue;
    TDigSnake* t = StoredCurve(type, k->name);
    if (!t) continue;
    const auto& kp = k->activePoints;
    const auto& tp = t->activePoints;
    if (kp.empty() || tp.empty()) continue;
    pairs.push_back({At(kp.front()), At(tp.front())});
    if (kp.size() > 1 && tp.size() > 1) pairs.push_back({At(kp.back()), At(tp.back())});
    // The middle is taken only when both curves have a point between their ends. Point counts may
    // differ: with 7 and 5 points, index 3 is paired with index 2.
    if (kp.size() > 2 && tp.size() > 2)
      pairs.push_back({At(kp[(kp.size() - 1) / 2]), At(tp[(tp.size() - 1) / 2])});
  }
}

TMatrix4d Identity()
{
  TMatrix4d m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

TMatrix4d Translation(double x, double y, double z)
{
  TMatrix4d m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

}  // namespace

std::vector<TAnchorPair> LandmarkPairs(TXRay& dataset)
{
  std::vector<TAnchorPair> pairs;
  if (!dataset.xRType) return pairs;
  TXRayType& type = *dataset.xRType;
  // Points are matched by index, not by name, so the three lists must keep the same order.
  for (size_t i = 0; i < type.DigPoints.size() && i < dataset.Points.size(); ++i) {
    TDigPoint* d = dataset.Points[i].get();
    auto* t = i < type.DigPointsTmpl.size() ? dynamic_cast<TXRPoint*>(type.DigPointsTmpl[i].get())
                                            : nullptr;
    if (d && t && d->GetValid() && t->GetValid())
      pairs.push_back({{d->GetX(), d->GetY()}, {t->GetX(), t->GetY()}});
  }
  return pairs;
}

std::optional<TFloatPoint> ExpectedPosition(const std::vector<TAnchorPair>& pairs,
                                            TFloatPoint stored)
{
  if (pairs.size() < 2) return std::nullopt;
  TVd2Array datasetPositions, storedPositions;
  for (const TAnchorPair& p : pairs) {
    datasetPositions.push_back({p.dataset.x, p.dataset.y});
    storedPositions.push_back({p.stored.x, p.stored.y});
  }
  TFloatPoint cd{0, 0}, ct{0, 0};
  ArrayCentroid2D(datasetPositions, cd.x, cd.y);
  ArrayCentroid2D(storedPositions, ct.x, ct.y);
  // With both sets centred, a = A / S is scale times cosine and b = B / S scale times sine.
  // Dataset (0,0), (2,0) and stored (0,0), (0,4) give S = 2, A = 0, B = 4: scale 2, a quarter
  // turn.
  double S = 0, A = 0, B = 0;
  for (const TAnchorPair& p : pairs) {
    const double dx = p.dataset.x - cd.x, dy = p.dataset.y - cd.y;
    const double tx = p.stored.x - ct.x, ty = p.stored.y - ct.y;
    S += dx * dx + dy * dy;
    A += dx * tx + dy * ty;
    B += dx * ty - dy * tx;
  }
  if (S == 0) return std::nullopt;
  const double a = A / S, b = B / S;
  const double theta = std::atan2(b, a);
  const double s = std::hypot(a, b);
  TFloatPoint q = s == 0 ? stored : TFloatPoint{(stored.x - ct.x) / s, (stored.y - ct.y) / s};
  q = {q.x + cd.x, q.y + cd.y};
  RotatePoint2D(q.x, q.y, -theta, cd);
  return q;
}

void MoveSnakeToGuessPos(TXRay& dataset, TDigSnake& curve)
{
  if (curve.isDirty || !dataset.xRType) return;
  TXRayType& type = *dataset.xRType;
  std::vector<TAnchorPair> pairs = LandmarkPairs(dataset);
  AddCurveAnchors(type, curve, pairs);
  if (TDigSnake* stored = StoredCurve(type, curve.name)) curve.CopyFrom(stored);
  curve.isDirty = false;
  if (pairs.size() >= 2) {
    T2DRealArray d, t, R;
    for (const TAnchorPair& p : pairs) {
      // The fit works in three dimensions, so the flat positions get z = 0.
      d.push_back({p.dataset.x, p.dataset.y, 0.0});
      t.push_back({p.stored.x, p.stored.y, 0.0});
    }
    double sizeD = 0, sizeT = 0;
    ProcrustesFit(d, t, R, sizeD, sizeT, 0);
    // A size of zero means coinciding anchors: the scale would be zero or a division by zero.
    if (sizeD > 0 && sizeT > 0) {
      // The order matters: the offset in row 3 is taken off first so that scaling and rotation act
      // about the origin, and row 4 then moves the result into the dataset.
      curve.MatrixTransform(Translation(-R[3][0], -R[3][1], -R[3][2]));
      TMatrix4d scale = Identity();
      scale[0] = scale[5] = scale[10] = sizeD / sizeT;
      curve.MatrixTransform(scale);
      TMatrix4d rotation = Identity();
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rotation[r * 4 + c] = R[r][c];
      curve.MatrixTransform(rotation);
      curve.MatrixTransform(Translation(R[4][0], R[4][1], R[4][2]));
    }
  }
  dataset.SetDirty(true, d_DigitizeDirtySnake, "");
}
