// The name of an area written beside its handle on the 2D display.

#include "document/elements/area_protocol.h"

#include "document/elements/element_view_settings.h"
#include "render/shapes2d/plain_drawing.h"

void TArea::DrawHandle(TShapeCanvas* aCanvas) const
{
  double x = 0, y = 0, z = 0;
  if (!aCanvas || !AreaHandleNames || !AverageOfPoints(x, y, z))
    return;
  const TShapeBrush background{0xFFFFFF, FontTransparent};
  PlainTextOut(*aCanvas, background, {ShapeL(x) + 10, ShapeL(y) + 10}, name);
}
