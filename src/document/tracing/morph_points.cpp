/*
 * Flattens the morph points of a template's drawings and the corners of an image into one list of
 * independent copies, which therefore stays usable after the template has been evaluated for
 * another dataset.
 */
#include "document/tracing/morph_points.h"

#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/patient/image_plane.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"

std::vector<std::unique_ptr<TXRPoint>> CollectMorphPoints(TRadiograph* dataset,
                                                          const TImagePlane& image)
{
  std::vector<std::unique_ptr<TXRPoint>> result;
  if (!dataset) return result;
  dataset->TransferTo();
  if (dataset->xRType) {
    for (const auto& element : dataset->xRType->Xgraphics) {
      const auto* drawing = dynamic_cast<const TXRGraphic*>(element.get());
      if (!drawing || !drawing->morphing) continue;
      for (const std::unique_ptr<TXRPoint>& p : drawing->PointsForMorph()) {
        // A null handed out by the drawing itself is passed on, so one drawing can contribute more
        // than its closing null.
        if (!p) {
          result.push_back(nullptr);
          continue;
        }
        std::unique_ptr<TXRPoint> copy = TXRPoint::Build3D(p->GetX(), p->GetY(), p->GetZ());
        // Invalid points are copied with their flag rather than dropped, which keeps the order and
        // number of a drawing's points.
        copy->SetValid(p->GetValid());
        result.push_back(std::move(copy));
      }
      result.push_back(nullptr);
    }
  }
  T2DSingleArray corners;
  image.CornerCoords(corners);
  for (const std::vector<float>& c : corners) result.push_back(TXRPoint::Build3D(c[0], c[1], c[2]));
  return result;
}
