// The 3D markers of a tracing: its selected points and the area handles.
#include <algorithm>

#include "document/elements/area_protocol.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/elements/xray_point.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/shapes2d/marker.h"

namespace {

// Takes the red component from the lowest byte, then green, then blue: 0x0000FF gives pure red.
// The top byte is ignored and the colour is opaque.
void SetMarkerColor(uint32_t color)
{
  SetCurrentColor4f((color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                    ((color >> 16) & 0xFF) / 255.0f, 1);
}

}  // namespace

void TRadiograph::Draw3DMarkers(const vector3&)
{
  if (!visible() || (parent && !parent->Visible) || !xRType) return;
  // Must precede the drawing: the points read below belong to the template, which holds this
  // record's coordinates only after the transfer.
  TransferTo();
  SetMarkerColor(MarkerNormalFill);
  TGraphicInfo info;
  info.penWidth = float(MarkerNormalSize);
  info.isFilled = true;
  info.isFlat = Marker3DFlat;
  const auto& digPoints = xRType->DigPoints;
  for (TXRayElement* e : CollectPoints()) {
    if (auto* curve = dynamic_cast<TDigSnake*>(e)) {
      // A curve draws its own vertex markers and skips the point handling below; one that is not
      // dirty draws nothing.
      if (curve->isDirty) curve->DrawMarkers(nullptr, 127, this);
      continue;
    }
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (!p || !p->GetValid()) continue;
    if (DrawPass.PickingPass) {
      auto it = std::find_if(digPoints.begin(), digPoints.end(),
                             [&](const auto& d) { return d.get() == p; });
      // The identifier follows the position in DigPoints, not in the selection; a point outside
      // that list gets 0.
      const uint32_t id = it == digPoints.end() ? 0u : uint32_t(10000 + (it - digPoints.begin()));
      // The identifier's low byte goes into the red bits of the ARGB value and its third byte into
      // the blue ones. Position 5 gives 10005 = 0x2715, hence 0xFF152700. Alpha stays full so that
      // blending cannot alter the identifier.
      info.penColor = info.brushColor =
          0xFF000000u | ((id & 0xFF) << 16) | (id & 0xFF00) | ((id >> 16) & 0xFF);
    } else {
      const uint8_t alpha = Marker3DTransparent ? 127 : 255;
      info.penColor = ColorToARGB(MarkerNormalLine, alpha);
      info.brushColor = ColorToARGB(MarkerNormalFill, alpha);
    }
    DrawTracingMarker3D({p->GetX(), p->GetY(), p->GetZ()}, float(5 * MarkerNormalSize),
                        MarkerNormalShape, info);
  }
  if (AreaHandlesShown) {
    SetMarkerColor(MarkerHandleFill);
    for (size_t i = 0; i < xRType->Areas.size(); ++i) {
      double x = 0, y = 0, z = 0;
      // An area without an average is skipped, yet i still counts it, so 30000 + i keeps naming
      // the position in Areas.
      if (!static_cast<TArea&>(*xRType->Areas[i]).AverageOfPoints(x, y, z)) continue;
      SetPickColor(int32_t(30000 + i));
      GLDrawMarker(float(x), float(y), float(z), float(5 * MarkerHandleSize), MarkerHandleShape,
                   nullptr);
    }
  }
  // Clears the last identifier, so that later drawing is not picked as the last area.
  SetPickColor(0);
}
