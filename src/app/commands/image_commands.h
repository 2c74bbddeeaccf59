#pragma once

#include <cstdint>
#include <string>

class TProgressGauge;
class TRawImage;

// The pixel commands of the Image menu on one image's display bitmap: each keeps one
// undo step, rebuilds the texture and marks the image changed with its reason. The
// caller refreshes the window.

enum class TImageFilter {
  AutoImprove,
  AdaptiveEqualize,
  ContrastLimitedEqualize,
  AutoLevels,
  AdaptiveLevels,
  Invert,
  SwapRedBlue,
  SmartBlur,
  EdgePreservingSmoothing,
  LocalOtsu,
  LocalSegmentation,
  MakeOpaque,
};
// gauge: stepped by the adaptive filters; may be null.
void RunImageFilter(TRawImage& image, TImageFilter filter, TProgressGauge* gauge);
// The status caption of a filter that shows progress; empty for the others.
std::string ImageFilterProgressCaption(TImageFilter filter);

// Fuzzy histogram hyperbolisation with the options dialog's values.
void FuzzyHyperbolizeImage(TRawImage& image, int32_t membershipType, double beta,
                           double sigmoidGamma, double sigmoidX0, double gaussSigma);
// The negative of the image.
void ImageInvert(TRawImage& image);
// A built-in colour map ("0" to "75") or a ".lut" file; false, changing nothing, when
// neither gives a map.
bool ImageColorize(TRawImage& image, const std::string& lutFile);
// Grey levels above the threshold black, the others white, all opaque.
void ImageThreshold(TRawImage& image, int32_t threshold);

// "Convert to Polar Coordinates": the picture resampled about its centre, one row per degree
// (360 rows), a column per pixel of radius; one image undo step.
void ImageConvertPolar(TRawImage& image);
// Quarter and half turns (-90, 90, 180).
void RotateImageBy(TRawImage& image, int32_t degrees);
// Turns by an angle typed in the user's number format; false, changing nothing, for a
// text that is not a number.
bool RotateImageFree(TRawImage& image, const std::string& angleText);
// Fewer pixels at the same size in the scene; the console line to show.
std::string DownsampleImage(TRawImage& image, double scaleX, double scaleY);
// The image cut to its clip box; the console line to show.
std::string CropImage(TRawImage& image);
// The clip box cuts something off the image (it is not the whole image, nor empty).
bool ImageHasClipBox(const TRawImage& image);

// The picture files an image is saved to, in the order of the save dialog's filter.
enum class TImageFileKind { JPEG, BMP, PNG, BMP32, PGM, Unknown };
// "JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|..." of the save dialog.
std::string ImageSaveFilter();
// The kind a file name asks for by its extension; with an unknown or no extension the
// kind of the filter chosen (filterIndex 0-based), whose extension is then appended.
TImageFileKind ImageSaveKind(std::string& fileName, int32_t filterIndex);
// Writes the image in that kind; 0 when written. The image is marked saved and, under a
// new name, its link marked changed.
int32_t SaveImageAs(TRawImage& image, const std::string& fileName, TImageFileKind kind,
                    int32_t jpegQuality, bool jpegGrayscale);
