/*
 * Measures how far one dataset lies from another in three ways: by a shape's Procrustes distance,
 * by a drawing's points after superimposition, or by the values of an analysis. For each way the
 * reference dataset's numbers are copied out first, and other datasets are then compared with that
 * copy. The copy is needed because TransferTo loads a dataset into the template's own elements,
 * replacing what they held. The remaining functions sort the distances, pick the ones to deliver
 * and format their lines.
 */
#include "stats/derived/shape_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

// Loads x into the template before the lookup, as Analysis does, so the caller can read x's
// coordinates from the element returned. Null stands for a missing template, an unknown name or an
// element of another type.
TXRPCA* Shape(TXRay& x, const std::string& shapeName)
{
  if (!x.xRType) return nullptr;
  x.TransferTo();
  return dynamic_cast<TXRPCA*>(x.xRType->FindElement(shapeName, xrPCA));
}

// Does no transfer, unlike Shape and Analysis: the caller must have loaded the dataset already.
TXRGraphic* Drawing(TXRay& x, const std::string& drawingName)
{
  return x.xRType ? dynamic_cast<TXRGraphic*>(x.xRType->FindElement(drawingName, xrDrawing)) : nullptr;
}

TXRAnalysis* Analysis(TXRay& x, const std::string& analysisName)
{
  if (!x.xRType) return nullptr;
  x.TransferTo();
  return dynamic_cast<TXRAnalysis*>(x.xRType->FindElement(analysisName, xrAnalysis));
}

// The value of a variable on x as its text shows it; false when it is not valid there or
// the text is no number.
bool VariableValue(TXRVariable& variable, TXRay& x, double& value)
{
  const std::string text = variable.TextPlain(&x, -2);
  return variable.GetValid() && TryTextToValue(text, value);
}

}  // namespace

T1DRealVector ShapeReferenceCoordinates(TXRay& x, const std::string& shapeName)
{
  T1DRealVector coords;
  TXRPCA* shape = Shape(x, shapeName);
  if (!shape || !shape->AllPointsValid()) return coords;
  std::vector<TXRPoint*> points;
  shape->AllPointsList(points);
  // A flat shape leaves z out, so 4 points give 8 numbers, against 12 in three dimensions.
  const bool solid = shape->Dimensions() == 3;
  for (TXRPoint* p : points) {
    coords.push_back(p->GetX());
    coords.push_back(p->GetY());
    if (solid) coords.push_back(p->GetZ());
  }
  return coords;
}

bool ShapeDistance(TXRay& x, const std::string& shapeName, const T1DRealVector& reference,
                   double& distance)
{
  TXRPCA* shape = Shape(x, shapeName);
  std::string text;
  return shape && shape->ProcrustesDist(reference, text) && TryTextToValue(text, distance);
}

void SortByDistance(std::vector<TDistIndex>& distances)
{
  std::stable_sort(distances.begin(), distances.end(),
                   [](const TDistIndex& a, const TDistIndex& b) { return a.distance < b.distance; });
}

std::vector<size_t> DeliveryOrder(size_t measured, TShapeDelivery option, int32_t count)
{
  const bool all = option == TShapeDelivery::WriteAll;
  const bool worst = option == TShapeDelivery::LoadWorst || option == TShapeDelivery::WriteWorst;
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  // With 5 measured and a count of 3, the best options give 0, 1, 2 and the worst ones 4, 3, 2.
  const size_t n = all ? measured : std::min(measured, static_cast<size_t>(std::max(count, 0)));
  std::vector<size_t> order;
  for (size_t i = 0; i < n; ++i) order.push_back(worst ? measured - 1 - i : i);
  return order;
}

std::string FixedScientific(double v)
{
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, std::abs(v), std::chars_format::scientific, 14).ptr;
  std::string s(text, end);  // "d.dddddddddddddde+dd"
  const size_t e = s.find('e');
  // Infinity and NaN have no exponent and are returned unpadded.
  if (e == std::string::npos) return (v < 0 ? "-" : " ") + s;
  // to_chars writes at least two exponent digits, padded here to four: -0.0025 arrives as
  // 2.50000000000000e-03 and leaves as -2.50000000000000E-0003.
  const std::string exponent = s.substr(e + 2);
  return (v < 0 ? "-" : " ") + s.substr(0, e) + "E" + s[e + 1] +
         std::string(4 - std::min<size_t>(4, exponent.size()), '0') + exponent;
}

std::string SortedListLine(const TDistIndex& entry)
{
  // No separator is added, so dataStr has to bring its own blanks.
  return std::to_string(entry.fileIndex) + entry.dataStr + FixedScientific(entry.distance) + "\r\n";
}

bool DrawingReferencePoints(TXRay& x, const std::string& drawingName,
                            std::vector<TDrawingPoint>& points)
{
  points.clear();
  if (!x.xRType) return false;
  x.TransferTo();
  TXRGraphic* drawing = Drawing(x, drawingName);
  if (!drawing || drawing->UsesPCA()) return false;
  for (TXRayElement* e : drawing->points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    // An element that is no point still gets an entry, marked invalid, because
    // SuperimposedDistance pairs points by index.
    points.push_back(p ? TDrawingPoint{p->GetX(), p->GetY(), p->GetZ(), p->GetValid()}
                       : TDrawingPoint{});
  }
  return true;
}

bool SuperimposedDistance(TXRay& current, TXRay& d, const std::string& supimpName,
                          const std::string& drawingName, const std::vector<TDrawingPoint>& reference,
                          double& distance)
{
  if (!d.xRType) return false;
  d.TransferTo();
  auto* supimp = dynamic_cast<TXRSupimp*>(d.xRType->FindElement(supimpName, xrSupImp));
  if (!supimp || !supimp->ValidPoints(&d)) return false;
  std::vector<std::unique_ptr<TMovement>> moves;
  if (!supimp->Movements(current, d, moves)) return false;
  // The moves change d itself, not a copy. The template still holds the coordinates from before
  // them, hence the second transfer ahead of reading the drawing.
  for (auto& m : moves) m->Redo(d);
  d.TransferTo();
  TXRGraphic* drawing = Drawing(d, drawingName);
  // The loop below indexes reference by the drawing's points, so a shorter reference would be read
  // past its end.
  if (!drawing || drawing->points.size() > reference.size()) return false;
  double sum = 0;
  for (size_t j = 0; j < drawing->points.size(); ++j) {
    auto* p = dynamic_cast<TXRPoint*>(drawing->points[j]);
    const TDrawingPoint& r = reference[j];
    if (!p || !r.valid || !p->GetValid()) continue;
    sum += (p->GetX() - r.x) * (p->GetX() - r.x) + (p->GetY() - r.y) * (p->GetY() - r.y);
    if (auto* dig = dynamic_cast<TDigPoint*>(p); dig && dig->is3D)
      sum += (p->GetZ() - r.z) * (p->GetZ() - r.z);
  }
  // The sum is not divided by the number of points: a single point off by 3 in x and 4 in y gives
  // 5.
  distance = std::sqrt(sum);
  return true;
}

bool AnalysisReferenceValues(TXRay& x, const std::string& analysisName, std::vector<double>& values,
                             std::vector<bool>& usable)
{
  values.clear();
  usable.clear();
  TXRAnalysis* analysis = Analysis(x, analysisName);
  if (!analysis) return false;
  for (TXRayElement* e : analysis->points) {
    auto* variable = dynamic_cast<TXRVariable*>(e);
    double value = 0;
    const bool ok = variable && VariableValue(*variable, x, value);
    // The 0 only holds the place, keeping values and usable parallel to the analysis's points.
    values.push_back(ok ? value : 0);
    usable.push_back(ok);
  }
  return true;
}

bool AnalysisDistance(TXRay& x, const std::string& analysisName, const std::vector<double>& values,
                      const std::vector<bool>& usable, double& distance)
{
  TXRAnalysis* analysis = Analysis(x, analysisName);
  if (!analysis) return false;
  double sum = 0;
  for (size_t i = 0; i < analysis->points.size() && i < usable.size(); ++i) {
    if (!usable[i]) continue;
    auto* variable = dynamic_cast<TXRVariable*>(analysis->points[i]);
    double value = 0;
    // A variable usable in the reference but not here fails the whole dataset, since leaving out
    // its term would make the distance look smaller than it is.
    if (!variable || !VariableValue(*variable, x, value)) return false;
    sum += (values[i] - value) * (values[i] - value);
  }
  distance = std::sqrt(sum);
  return true;
}
