#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "document/elements/presentation_slide.h"

// One export's shapes on a slide, in drawing order (the first lies lowest); several are
// one group.
struct TSlideDrawing {
  std::deque<TSlideEntry> shapes;
};

struct TSlideContent {
  std::vector<TSlideDrawing> drawings;
};

// A presentation the exports draw into, kept whole so that every export rewrites the file
// complete. Sizes in points.
struct TPresentationContent {
  float slideWidth = 720, slideHeight = 540;
  std::vector<TSlideContent> slides;
  int32_t shownSlide = 0;  // the slide an export draws on unless told another, from 0
};

// The box the shapes cover, in points (a turned picture by its turned corners).
struct TSlideBounds {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
};
TSlideBounds ShapesBounds(const std::deque<TSlideEntry>& shapes);

// Fits the shapes to the slide as one: with scale, by the factor that makes the larger of
// width and height 95 % of the slide's, about their top-left corner (a drawing that is one
// text box also scales its font); with alignMiddle, centred on the slide.
void PlaceDrawing(std::deque<TSlideEntry>& shapes, float slideWidth, float slideHeight,
                  bool scale, bool alignMiddle);

// The presentation as a .pptx package: one slide master and a blank layout, each slide's
// drawings as lines, free-forms, preset figures, text boxes and pictures, a drawing of
// several shapes as a group.
std::string PresentationPackage(const TPresentationContent& presentation);
