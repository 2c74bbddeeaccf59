/*
 * Turns the point source named in the options into a point list and export coordinates.
 * PassesSkipRule and PreparePoints resolve the source by the same name and kind, so the skip test
 * and the export concern the same element. PreparePoints transfers the dataset into its template,
 * then reflects, resizes and centres in that order, working on copies in coords and not on the
 * points themselves.
 */
#include "app/commands/exchange/export_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Half-way between the smallest and the largest Y of the dataset's valid points and curve
// points; NaN when it has none.
double MiddleOfValidY(TXRay& aXRay)
{
  // The bounds start crossed, so low stays above high until a valid point is taken; that is how
  // the return line tells an empty dataset.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  auto take = [&](TXRPoint& p) {
    if (!p.GetValid()) return;
    low = std::min(low, p.GetY());
    high = std::max(high, p.GetY());
  };
  for (auto& p : aXRay.Points) take(*p);
  for (auto& c : aXRay.Snakes)
    for (TXRPoint* p : c->activePoints) take(*p);
  return low <= high ? low + (high - low) / 2 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

bool ExportPointList(TXRayType& aType, const TExportOptions& options, std::vector<TXRPoint*>& list)
{
  list.clear();
  if (options.pointsName.empty()) {
    for (auto& p : aType.DigPoints) list.push_back(static_cast<TXRPoint*>(p.get()));
    return true;
  }
  TXRayElement* e = aType.FindElement(options.pointsName, options.pointsKind);
  if (auto* drawing = dynamic_cast<TXRGraphic*>(e)) {
    drawing->AllPointsDeep(list);
    return true;
  }
  if (auto* shape = dynamic_cast<TXRPCA*>(e)) {
    shape->AllPointsList(list);
    return true;
  }
  // Reached when no element was found, since a cast of null gives null, or when it is neither a
  // drawing nor a shape; list is then empty.
  return false;
}

bool PassesSkipRule(TXRay& aXRay, const TExportOptions& options)
{
  if (!options.skipMissingPoints || options.page != TExportPage::Points || !aXRay.xRType)
    return true;
  TXRayType& t = *aXRay.xRType;
  if (options.pointsName.empty())
    return aXRay.ValidDigPoints() == static_cast<int32_t>(t.DigPoints.size());
  TXRayElement* e = t.FindElement(options.pointsName, options.pointsKind);
  if (auto* drawing = dynamic_cast<TXRGraphic*>(e)) return drawing->AllPointsValidEx();
  if (auto* shape = dynamic_cast<TXRPCA*>(e)) return shape->AllPointsValid();
  return false;
}

bool PreparePoints(TXRay& aXRay, const TExportOptions& options, bool flip,
                   TPreparedPoints& prepared)
{
  prepared = {};
  if (!aXRay.xRType) return false;
  const double middle = flip ? MiddleOfValidY(aXRay) : 0;
  aXRay.TransferTo();
  if (!ExportPointList(*aXRay.xRType, options, prepared.list)) return false;
  std::array<double, 3> centroid{0, 0, 0};
  for (TXRPoint* p : prepared.list) {
    if (!p->GetValid()) continue;
    // With valid Y from 10 to 30 the middle is 20, and a point at 12 goes to 28. The range is that
    // of the whole dataset, not of the chosen source.
    const double y = flip ? 2 * middle - p->GetY() : p->GetY();
    prepared.coords.push_back({p->GetX(), y, p->GetZ()});
    for (int k = 0; k < 3; ++k) centroid[k] += prepared.coords.back()[k];
  }
  const double n = static_cast<double>(prepared.coords.size());
  if (n > 0)
    for (double& c : centroid) c /= n;
  if (options.resize) {
    double sum = 0;
    for (const auto& c : prepared.coords)
      for (int k = 0; k < 3; ++k) sum += (centroid[k] - c[k]) * (centroid[k] - c[k]);
    // The sum is 0 when there are no points or all coincide; a size of 1 then avoids dividing by
    // zero.
    const double size = sum == 0 ? 1 : std::sqrt(sum);
    const double factor = options.centroidSize * UnitsPerMillimetre / size;
    for (auto& c : prepared.coords)
      for (double& v : c) v *= factor;
    // Scaling is about the origin, so the centroid moves by the same factor; without this the
    // centring below would subtract the old position.
    for (double& v : centroid) v *= factor;
  }
  if (options.centroidAtOrigin)
    for (auto& c : prepared.coords)
      for (int k = 0; k < 3; ++k) c[k] -= centroid[k];
  return true;
}
