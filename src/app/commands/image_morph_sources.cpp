/*
 * Decides whether two tracings and an image allow a morph, and turns a tracing's landmarks into
 * points for it. Both tasks walk the list from CollectMorphPoints and keep its gaps, so that an
 * entry of one dataset can be paired with the entry at the same position in the other.
 */
#include "app/commands/image_morph_sources.h"

#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/tracing/morph_points.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

const char* const kNoDatasets = "No Datasets.";
const char* const kNoImage = "No image.";
const char* const kNoSource = "No Morph Source Dataset.";
const char* const kCurrentIsSource = "Current is Morph Source.";
const char* const kTemplate = "Cannot morph Templates.";
const char* const kOtherTemplate = "Not of the same Template.";
const char* const kInvalid = "Some points not valid.";

// "1" for every valid morph landmark of the dataset, "0" for an invalid one.
std::string ValidityPattern(TRadiograph* dataset, const TRawImage& image)
{
  // Two valid points, a gap and an invalid point give "11|0". Equal patterns thus mean equal
  // counts, gaps and validity; a point invalid in both datasets is no obstacle.
  std::string pattern;
  for (const auto& p : CollectMorphPoints(dataset, image))
    if (p)
      pattern += p->GetValid() ? '1' : '0';
    else
      pattern += '|';
  return pattern;
}

}  // namespace

TRawImage* MorphSourceImage(const TOpenPatients& open)
{
  return dynamic_cast<TRawImage*>(open.ReferenceObject);
}

std::string AreXRaysReadyForMorph(const TOpenPatients& open)
{
  TRadiograph* current = open.CurrentRadiograph;
  if (!current) return kNoDatasets;
  const TRawImage* image = MorphSourceImage(open);
  if (!image) return kNoImage;
  auto* source = dynamic_cast<TRadiograph*>(open.ReferenceDataset);
  if (!source) return kNoSource;
  if (source == current) return kCurrentIsSource;
  if (dynamic_cast<TXRayType*>(source)) return kTemplate;
  // Templates are compared by name, so two separate type objects with the same name match; a
  // dataset without a type does not.
  if (!source->xRType || !current->xRType || source->xRType->name != current->xRType->name)
    return kOtherTemplate;
  const std::string sourcePattern = ValidityPattern(source, *image);
  const std::string currentPattern = ValidityPattern(current, *image);
  if (sourcePattern != currentPattern) return kInvalid;
  return {};
}

TMorphPoints CollectMorphLandmarks(TRadiograph* dataset, const TRawImage& image, bool inPixels)
{
  // theMatrix leads from pixels to world, so its inverse leads back: with a plain scale of 0.5,
  // world 10 becomes pixel 20.
  const TMatrix4d toPixels = MatrixInverse4x4D(image.theMatrix);
  TMorphPoints points;
  for (const auto& p : CollectMorphPoints(dataset, image)) {
    if (!p || !p->GetValid()) {
      // Gaps and invalid points keep an empty entry; skipping them would shift later landmarks
      // against the other dataset.
      points.push_back(std::nullopt);
      continue;
    }
    const vectord3 world{p->GetX(), p->GetY(), p->GetZ()};
    points.push_back(inPixels ? MatrixTransformPoint3D(world, toPixels) : world);
  }
  return points;
}
