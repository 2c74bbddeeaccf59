#pragma once
// The points that drive a landmark-based warp of an image.

#include <memory>
#include <vector>

class TImagePlane;
class TRadiograph;
class TXRPoint;

// For each drawing of the dataset's template marked for morphing, in order, new copies
// of its morph points evaluated on this dataset (its coordinates are lent to the
// template first), then a null entry closing the drawing; last the four corners of the
// image's display bitmap in world coordinates. A null dataset gives an empty list.
std::vector<std::unique_ptr<TXRPoint>> CollectMorphPoints(TRadiograph* dataset,
                                                          const TImagePlane& image);
