// The handle of an area on the 2D display and its name written beside it.

#include "document/elements/area_protocol.h"
#include "document/elements/element_view_settings.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/plain_drawing.h"

void TArea::DrawHandle(TShapeCanvas* aCanvas) const
{
  double x = 0, y = 0, z = 0;
  // The mean is computed last, so nothing is summed up when there is no canvas or names are off.
  if (!aCanvas || !AreaHandleNames || !AverageOfPoints(x, y, z)) return;
  const TShapeBrush background{0xFFFFFF, FontTransparent};
  // The 10 is added after ShapeL has converted the mean, so the gap doesn't depend on tracing
  // units.
  PlainTextOut(*aCanvas, background, {ShapeL(x) + 10, ShapeL(y) + 10}, name);
}

std::unique_ptr<TMarkerExtended> TArea::HandleMarker() const
{
  double x = 0, y = 0, z = 0;
  if (!AverageOfPoints(x, y, z)) return nullptr;
  auto m = std::make_unique<TMarkerExtended>();
  // SetOwner needs a non-const element, hence the cast in this const method. The caller owns the
  // returned marker.
  m->SetOwner(const_cast<TArea*>(this));
  m->origin = {x, y};
  m->SetShapeType(MarkerHandleShape);
  m->brush.color = MarkerHandleFill;
  m->pen.color = MarkerHandleLine;
  m->size = 5 * MarkerHandleSize;
  return m;
}
