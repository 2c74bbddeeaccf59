/*
 * Collects where a line meets the visible records of the open patients and uses the result in two
 * ways. The ruler keeps the whole list, sorted along its line, in the shared RulerIntersections,
 * while the eye intersection adds the shown axis planes and keeps just the nearest hit in front.
 * Label placement works on that shared list afterwards and needs boxes measured in the same order.
 * Label rectangles count y downwards and the stored offsets count it upwards, so the sign of y
 * flips between them.
 */
#include "app/display3d/ruler_intersections.h"

#include <cmath>
#include <limits>

#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "math/geometry/box_ray.h"
#include "math/geometry/vector_ops.h"
#include "math/text/sorting.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// Every crossing of the line through p along d with one visible record.
void RecordCrossings(const TRadChild& record, const vectord3& p, const vectord3& d,
                     TRulerIntersectionArray& out)
{
  if (!record.visible()) return;
  if (const auto* mesh = dynamic_cast<const TMeshSurface*>(&record)) {
    TRulerIntersectionArray hits;
    mesh->TriRayAllIntersections(p, d, hits);
    out.insert(out.end(), hits.begin(), hits.end());
  } else if (const auto* image = dynamic_cast<const TRawImage*>(&record)) {
    TRulerIntersection hit;
    if (image->TriRayIntersection(p, d, hit) == 0) out.push_back(hit);
  } else if (const auto* slice = dynamic_cast<const TVolSlice*>(&record)) {
    TRulerIntersectionArray hits;
    slice->TriRayIntersections(p, d, hits);
    out.insert(out.end(), hits.begin(), hits.end());
  } else if (const auto* volume = dynamic_cast<const TRawVolume*>(&record)) {
    TRulerIntersectionArray hits;
    volume->TriRayIntersectionsOrthoSlices(p, d, hits);
    out.insert(out.end(), hits.begin(), hits.end());
    // A volume adds its slice crossings in every rendering mode; its isosurfaces count only while
    // they are really rendered.
    if (volume->renderingMode == vrmIso && volume->renderVolumeFlag) {
      // The slice crossings are already in out, and leaving them in hits would risk adding them
      // twice.
      hits.clear();
      volume->TriRayAllIsoIntersections(p, d, false, volume->isoRender, hits);
      out.insert(out.end(), hits.begin(), hits.end());
    }
  }
}

void AllCrossings(const TOpenPatients& open, const vectord3& p, const vectord3& d,
                  TRulerIntersectionArray& out)
{
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot)
    if (const TQXPatient* patient = open.Slot(slot))
      for (int32_t i = 0; i < patient->ChildCount(); ++i)
        RecordCrossings(*patient->Child(i), p, d, out);
}

bool Overlaps(const TRect& r, const TRect& s)
{
  // Rectangles that merely touch count as overlapping: a right edge at 50 meets a left edge at 50.
  return !(r.Right < s.Left || r.Bottom < s.Top || s.Right < r.Left || s.Bottom < r.Top);
}

void MoveRect(TRect& r, int32_t dx, int32_t dy)
{
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

int32_t Round(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

// Pushes rect (and its offset) along (dx, dy) until it clears each of the others in turn.
void PushApart(TRect& rect, vectord2& offset, double dx, double dy, const std::vector<TRect>& others)
{
  // ex and ey are the signed distances that would clear other horizontally or vertically. Clearing
  // one axis is enough, so the shorter way along the direction wins. With (dx, dy) = (0.6, 0.8),
  // ex = 30 and ey = 20, the ratios are 50 and 25, so the label moves by (15, 20).
  for (const TRect& other : others) {
    if (!Overlaps(rect, other)) continue;
    const double ex = dx > 0 ? other.Right - rect.Left : other.Left - rect.Right;
    const double ey = dy > 0 ? other.Bottom - rect.Top : other.Top - rect.Bottom;
    double sx = 0.0, sy = 0.0;
    // An axis-parallel direction is handled apart, as the ratios below would divide by zero.
    if (dx == 0) {
      sy = ey;
    } else if (dy == 0) {
      sx = ex;
    } else if (ey / dy > ex / dx) {
      sx = ex;
      sy = dy * ex / dx;
    } else {
      sx = dx * ey / dy;
      sy = ey;
    }
    MoveRect(rect, Round(sx), Round(sy));
    // The offset keeps the unrounded shift, with y turned upwards, while the rectangle moved by
    // whole pixels.
    offset[0] += sx;
    offset[1] -= sy;
  }
}

// Places one label 20 pixels out along (dx, dy); returns its moved rectangle.
TRect PlaceLabel(const TRulerLabelBox& box, double dx, double dy, vectord2& offset, int32_t& align)
{
  // Alignment 2 makes the text end at the anchor instead of starting there, so a label on the left
  // grows away from the ruler. For dx = -1, dy = 0 and a width of 60 the offset is (-20, 0) and
  // the rectangle moves left by 60 and then by 20.
  offset = {20.0 * dx, -20.0 * dy};
  align = offset[0] > 0 ? 0 : 2;
  TRect rect = box.rect;
  if (align == 2) MoveRect(rect, -Round(box.width), 0);
  MoveRect(rect, Round(offset[0]), -Round(offset[1]));
  return rect;
}

}  // namespace

double RulerLength()
{
  return VectorDistance3D(Ruler3DEnd(0), Ruler3DEnd(1));
}

std::string RulerCrossingText(double distance)
{
  return Format("%.3f", {distance / LengthUnitFactor});
}

std::string RulerLengthText()
{
  return Format("%.3f mm", {RulerLength() / LengthUnitFactor});
}

void CalcRuler3DIntersections(const TOpenPatients& open)
{
  const vectord3 p0 = Ruler3DEnd(0);
  const vectord3 d = VectorSub3D(Ruler3DEnd(1), p0);
  if (std::abs(VectorLength3D(d)) <= 1e-12) return;
  TRulerIntersectionArray found;
  AllCrossings(open, p0, d, found);
  for (TRulerIntersection& hit : found) {
    hit.curOffset = {0.0, 0.0};
    hit.align = 0;
  }
  const int32_t n = static_cast<int32_t>(found.size());
  // The sort takes inclusive bounds, and for an empty list the upper one would be -1.
  if (n > 0) {
    std::vector<double> keys(n);
    std::vector<int32_t> index(n);
    for (int32_t i = 0; i < n; ++i) {
      keys[i] = found[i].distance;
      index[i] = i;
    }
    // The indices travel with their keys, so index lists the old positions in sorted order:
    // distances 7, -2, 4 give 1, 2, 0.
    QuickSortDoublesWithIndex(keys, index, 0, n - 1);
    TRulerIntersectionArray sorted;
    sorted.reserve(n);
    for (int32_t i : index) sorted.push_back(found[i]);
    found = std::move(sorted);
  }
  // Also runs when nothing was hit, which clears the crossings of an earlier ruler position.
  RulerIntersections = std::move(found);
}

int32_t Calc3DEyeIntersection(const TOpenPatients& open, const vectord3& startPt,
                              const vectord3& viewDir, TRulerIntersection& bestFoundPt)
{
  TRulerIntersectionArray candidates;
  AllCrossings(open, startPt, viewDir, candidates);
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (!View3DSettings.axisPlanes[axis]) continue;
    const double S = View3DSettings.axisPlaneSizes[axis];
    // The corners run around the square's edge, so the triangles 0-1-2 and 0-2-3 together cover it
    // without a gap.
    std::array<vectord3, 4> c;
    if (axis == 0)
      c = {vectord3{0, -S, -S}, vectord3{0, S, -S}, vectord3{0, S, S}, vectord3{0, -S, S}};
    else if (axis == 1)
      c = {vectord3{-S, 0, -S}, vectord3{S, 0, -S}, vectord3{S, 0, S}, vectord3{-S, 0, S}};
    else
      c = {vectord3{-S, -S, 0}, vectord3{-S, S, 0}, vectord3{S, S, 0}, vectord3{S, -S, 0}};
    TRulerIntersection hit;
    if (RayTriangleIntersect(startPt, viewDir, c[0], c[1], c[2], hit) == 0)
      candidates.push_back(hit);
    if (RayTriangleIntersect(startPt, viewDir, c[0], c[2], c[3], hit) == 0)
      candidates.push_back(hit);
  }
  double best = std::numeric_limits<float>::max();
  bool found = false;
  // The strict comparison keeps the earlier candidate on a tie, so a record wins over an axis
  // plane at the same distance.
  for (const TRulerIntersection& hit : candidates)
    if (hit.distance >= 0.0 && hit.distance < best) {
      best = hit.distance;
      bestFoundPt = hit;
      found = true;
    }
  return found ? 0 : -1;
}

void RearrangeRulerIntersectionLabels(const std::vector<TRulerLabelBox>& crossingBoxes,
                                      const TRulerLabelBox& lengthBox)
{
  const size_t n = RulerIntersections.size();
  // Boxes and crossings are matched by index, so a differing count leaves all offsets alone.
  if (n <= 1 || !RulerIntersectionsShown || crossingBoxes.size() != n) return;
  const vectord2 a0 = crossingBoxes.front().anchor, a1 = crossingBoxes.back().anchor;
  // Perpendicular to the ruler's image on the screen. Anchors (100, 100) and (200, 100) give (0,
  // -1), which sends the first label upwards, as y counts down here.
  vectord2 normal = VectorNormalize2D(vectord2{a1[1] - a0[1], -(a1[0] - a0[0])});
  // When the ruler points straight at the eye its anchors coincide and there is no perpendicular,
  // so the labels go sideways.
  if (normal[0] == 0.0 && normal[1] == 0.0) normal = {1.0, 0.0};
  const double nx = normal[0], ny = normal[1];
  std::vector<TRect> rects;
  for (size_t i = 0; i < n; ++i) {
    const double side = i % 2 == 0 ? 1.0 : -1.0;
    int32_t align = 0;
    rects.push_back(PlaceLabel(crossingBoxes[i], side * nx, side * ny,
                               RulerIntersections[i].curOffset, align));
    RulerIntersections[i].align = static_cast<uint8_t>(align);
  }
  // Label 0 stays where it was placed. Each later one is pushed only against those before it,
  // whose positions are final by then.
  for (size_t i = 1; i < n; ++i) {
    const double side = i % 2 == 0 ? 1.0 : -1.0;
    PushApart(rects[i], RulerIntersections[i].curOffset, side * nx, side * ny,
              std::vector<TRect>(rects.begin(), rects.begin() + i));
  }
  // Continues the alternation as if the length label were number n: after three labels on sides +,
  // -, + it goes to the - side.
  const double side = n % 2 == 0 ? 1.0 : -1.0;
  TRect lengthRect = PlaceLabel(lengthBox, side * nx, side * ny, RulerLengthLabelOffset,
                                RulerLengthLabelAlign);
  PushApart(lengthRect, RulerLengthLabelOffset, side * nx, side * ny, rects);
}
