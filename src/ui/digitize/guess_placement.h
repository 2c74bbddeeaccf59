#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

class TDigSnake;
class TXRay;

// Where the digitize window expects the elements still to digitize, from what is already
// digitized. Plain computation on the dataset and its template.

// A pair of corresponding positions: in the dataset and in the template's stored shape.
struct TAnchorPair {
  TFloatPoint dataset;
  TFloatPoint stored;
};

// The landmarks valid both in the dataset and in the template's stored coordinates.
std::vector<TAnchorPair> LandmarkPairs(TXRay& dataset);

// The least-squares similarity (scale, rotation, translation) carrying the pairs'
// dataset positions onto their stored ones, inverted and applied to a stored position:
// where that position is expected in the dataset. None with fewer than two pairs or when
// the dataset positions coincide. The rotation is taken with the two-argument arc
// tangent, so datasets turned by more than a quarter turn are placed right.
std::optional<TFloatPoint> ExpectedPosition(const std::vector<TAnchorPair>& pairs,
                                            TFloatPoint stored);

// Places an unedited curve of the dataset's template (one of its DigSnakes, holding the
// dataset's coordinates) at its guessed position: a copy of the template's stored curve
// of the same name, carried by the Procrustes fit of the landmarks and the ends and
// middles of the other curves onto the dataset. The curve ends unedited; nothing for an
// edited curve. Needs the dataset's coordinates transferred into its template.
void MoveSnakeToGuessPos(TXRay& dataset, TDigSnake& curve);
