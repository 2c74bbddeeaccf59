#pragma once
// The crossings of the 3D ruler with the visible records, the first record point along
// the viewing direction (the eye intersection) and the placement of the crossings'
// distance labels on the screen. No OpenGL here: the scene pass measures the labels.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "render/text_types.h"

class TOpenPatients;

// RulerIntersections := every crossing of the whole line through the two ends of the
// 3D ruler (Ruler3DPoints) with a visible mesh, image, volume slice (its visible planes)
// or volume (its shown display slices and, rendered as isosurfaces, its surfaces) of any
// open patient, sorted by
// signed distance from the first end (model units, negative before it). A ruler of
// zero length leaves the list as it was.
void CalcRuler3DIntersections(const TOpenPatients& open);

// The first crossing in front of startPt along viewDir (the camera looking into the
// scene) with a visible mesh, image or volume, or with a shown axis plane of the 3D view
// settings. 0 and bestFoundPt when one was found; -1 and bestFoundPt untouched
// otherwise. Crossings behind startPt are never taken: they lie behind the eye.
int32_t Calc3DEyeIntersection(const TOpenPatients& open, const vectord3& startPt,
                              const vectord3& viewDir, TRulerIntersection& bestFoundPt);

// One label as the scene pass measured it: its rectangle with no offset (pixels, y
// down), its anchor on the screen (y down) and its text width.
struct TRulerLabelBox {
  TRect rect;
  vectord2 anchor{0.0, 0.0};
  double width = 0.0;
};

// Places the crossing labels (one box per entry of RulerIntersections, in order) on
// alternating sides of the ruler's screen image and pushes each away from the labels
// before it; then places the ruler-length label (lengthBox) after them. Writes
// curOffset and align of every entry, RulerLengthLabelOffset and RulerLengthLabelAlign.
// Nothing happens unless there are more than one crossing and RulerIntersectionsShown.
void RearrangeRulerIntersectionLabels(const std::vector<TRulerLabelBox>& crossingBoxes,
                                      const TRulerLabelBox& lengthBox);

// Distance label of a crossing ("%.3f" mm) and of the ruler's length ("%.3f mm").
std::string RulerCrossingText(double distance);
std::string RulerLengthText();
// The length of the ruler in model units.
double RulerLength();
