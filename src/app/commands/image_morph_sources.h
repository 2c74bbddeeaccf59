#pragma once
// What image morphing needs of the open patients: whether a morph can run, and the
// landmarks of a dataset for it.

#include <string>

#include "image/analysis/image_morph.h"

class TOpenPatients;
class TRadiograph;
class TRawImage;

// Empty when the current dataset, the Morph Source Dataset (reference dataset) and the
// Morph Source Image (reference object) allow a morph; otherwise the reason, checked in
// this order: "No Datasets.", "No image.", "No Morph Source Dataset.", "Current is Morph
// Source.", "Cannot morph Templates.", "Not of the same Template.", "Some points not valid."
std::string AreXRaysReadyForMorph(const TOpenPatients& open);

// The Morph Source Image; null when the reference object is no image.
TRawImage* MorphSourceImage(const TOpenPatients& open);

// The dataset's morph landmarks with the image's corners last (an invalid point or the
// end of a drawing is an empty entry), in world coordinates or, with inPixels, in the
// image's pixel coordinates. The dataset's coordinates are lent to its template on the way.
TMorphPoints CollectMorphLandmarks(TRadiograph* dataset, const TRawImage& image, bool inPixels);
