#pragma once
// Bringing a dataset's tracing and an image into register: by two pairs of points, by
// a template drawing fitted to the image's edges, and by moving a drawing's points onto
// the edges found along their normals.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/digitize/active_shape.h"

class TMovement;
class TRadChild;
class TRadiograph;
class TXRPoint;

enum class TAlignResize : uint8_t { None, Image, Dataset };
enum class TAlignTarget : uint8_t { Image, Dataset };

struct TAlignOptions {
  TAlignResize resize = TAlignResize::Image;
  TAlignTarget translate = TAlignTarget::Image;
  TAlignTarget rotate = TAlignTarget::Image;
};

// How movements of records are committed: applied and recorded for undo (doTheMovement),
// or only recorded because they are applied already (keepTheMovement).
struct TAlignMoves {
  std::function<void(TMovement&, TRadChild&)> doTheMovement;
  std::function<void(TMovement&, TRadChild&)> keepTheMovement;
};

enum class TAlignResult : uint8_t {
  Done,
  NoImage,
  PointsNotValid,
  InvalidPointDistance,
  GraphicNotValid,
  TooFewPoints
};

// Moves the image or the dataset (as the options say) so that the tracing's points p1
// and p2 come to lie on the image positions xp1 and xp2: scaled by the ratio of the
// distances, translated so that p1 meets xp1, turned about p1 by the angle between the
// lines. Image movements are recorded for undo and the image's file marked changed;
// dataset movements are applied directly. Refusals come before anything moves.
TAlignResult AlignByPoints(TRadiograph& dataset, TRadChild* image, TXRPoint& p1, TXRPoint& p2,
                           const TXRPoint& xp1, const TXRPoint& xp2, const TAlignOptions& options,
                           const TAlignMoves& moves);

// The settings of the two automatic methods.
struct TEdgeFitSettings {
  std::string drawing;  // the template drawing fitted or adjusted
  int32_t hotZone = 5;  // search half-length in millimetres
  int32_t interpolate = 3;  // points placed between a spline drawing's control points
  int32_t repeat = 5;  // further rounds of edge search and fit
};

// Fits the drawing to the image's edges (repeat + 1 rounds of edge search and similarity
// fit), then aligns by its first point and the point farthest from it. showSegment
// receives the search segment of every point of every round.
TAlignResult AutoRefine(TRadiograph& dataset, TRadChild* image, const TEdgeFitSettings& settings,
                        const TAlignOptions& options, const TAlignMoves& moves,
                        const TSearchSegmentView& showSegment = {});
// Moves each valid digitized point of the drawing onto the edge found along its normal,
// as one undoable snapshot of the dataset; showSegment receives every search segment.
TAlignResult AdjustPoints(TRadiograph& dataset, TRadChild* image, const TEdgeFitSettings& settings,
                          const TAlignMoves& moves, const TSearchSegmentView& showSegment = {});
