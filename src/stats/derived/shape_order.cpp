#include "stats/derived/shape_order.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

TXRPCA* Shape(TXRay& x, const std::string& shapeName)
{
  if (!x.xRType) return nullptr;
  x.TransferTo();
  return dynamic_cast<TXRPCA*>(x.xRType->FindElement(shapeName, xrPCA));
}

}  // namespace

T1DRealVector ShapeReferenceCoordinates(TXRay& x, const std::string& shapeName)
{
  T1DRealVector coords;
  TXRPCA* shape = Shape(x, shapeName);
  if (!shape || !shape->AllPointsValid()) return coords;
  std::vector<TXRPoint*> points;
  shape->AllPointsList(points);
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
  if (e == std::string::npos) return (v < 0 ? "-" : " ") + s;
  const std::string exponent = s.substr(e + 2);
  return (v < 0 ? "-" : " ") + s.substr(0, e) + "E" + s[e + 1] +
         std::string(4 - std::min<size_t>(4, exponent.size()), '0') + exponent;
}

std::string SortedListLine(const TDistIndex& entry)
{
  return std::to_string(entry.fileIndex) + entry.dataStr + FixedScientific(entry.distance) + "\r\n";
}
