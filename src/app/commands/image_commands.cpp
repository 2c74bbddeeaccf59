/*
 * Runs the image menu's pixel operations on one image record, without dialogs of its own. Most
 * operations store the undo picture, change the bitmap, recalculate the bounds where the geometry
 * may change, and finish by preparing the texture and recording a dirty reason. Input that can
 * fail is checked before the undo picture is taken. Saving works the other way round: it clears
 * the dirty mark once the file is written.
 */
#include "app/commands/image_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "app/settings/settings_values.h"
#include "document/patient/rad_dirty.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/processing/bitmap_rotation.h"
#include "image/processing/bitmap_threshold.h"
#include "image/processing/colour_maps.h"
#include "image/processing/contrast.h"
#include "image/processing/local_threshold.h"
#include "image/record/raw_image.h"
#include "platform/bitmap_utilities.h"

namespace {

// What goes with a filter besides its pixel work: the reason recorded when the image is marked
// dirty, and the progress caption, empty for filters that take no gauge.
struct TFilterStep {
  TRadDirty reason;
  const char* progressCaption;
};

// The switch has no default, so a compiler can warn when a new filter is not listed; the last
// return serves values outside the enumeration.
TFilterStep StepOf(TImageFilter filter)
{
  switch (filter) {
    case TImageFilter::AutoImprove: return {d_ImageEqualized, ""};
    case TImageFilter::AdaptiveEqualize: return {d_ImageAdaptEqualized, " Adaptive equalize... "};
    case TImageFilter::ContrastLimitedEqualize:
      return {d_ImageContrastLimitAdaptEqualized, " Contrast limited adaptive equalize... "};
    case TImageFilter::AutoLevels: return {d_ImageLevels, ""};
    case TImageFilter::AdaptiveLevels: return {d_ImageAdaptLevels, " Adaptive levels... "};
    case TImageFilter::Invert: return {d_ImageInverted, ""};
    case TImageFilter::SwapRedBlue: return {d_ImageSwapRB, ""};
    case TImageFilter::SmartBlur:
    case TImageFilter::EdgePreservingSmoothing: return {d_ImageSmoothEdgePres, ""};
    // The local thresholds and "Make Opaque" change pixels like any other filter: unmarked,
    // closing the patient would drop them without asking.
    case TImageFilter::LocalOtsu:
    case TImageFilter::LocalSegmentation:
    case TImageFilter::MakeOpaque: return {d_ObjectModified, ""};
  }
  return {d_ObjectModified, ""};
}

// Call this after the pixels have changed, since the texture is prepared from the bitmap as it
// stands.
void Finish(TRawImage& image, TRadDirty reason, const std::string& extra = "")
{
  image.PrepareTexture();
  image.SetDirty(true, reason, extra);
}

std::string UpperText(std::string text)
{
  // The character goes in as unsigned char because toupper is undefined for negative values, which
  // a plain char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

std::string ImageFilterProgressCaption(TImageFilter filter)
{
  return StepOf(filter).progressCaption;
}

// Applies one filter and records it. The gauge is handed to the three adaptive filters and is not
// used by the others.
void RunImageFilter(TRawImage& image, TImageFilter filter, TProgressGauge* gauge)
{
  image.ImageToUndo(&image.RI_bitmap);
  Bitmap* bitmap = &image.RI_bitmap;
  switch (filter) {
    case TImageFilter::AutoImprove: AutoImproveBitmap(bitmap); break;
    case TImageFilter::AdaptiveEqualize:
      // Both adaptive equalizations use the same routine and block size; this one passes a fixed
      // 100 where the contrast limited one passes the user's clip setting.
      AdaptiveHistogramEqualize(bitmap, GeneralSettings.adaptiveSize, 100, gauge);
      break;
    case TImageFilter::ContrastLimitedEqualize:
      AdaptiveHistogramEqualize(bitmap, GeneralSettings.adaptiveSize, GeneralSettings.claheClip,
                                gauge);
      break;
    case TImageFilter::AutoLevels: AutoLevelsBitmap(bitmap, GeneralSettings.levelsCutoff); break;
    case TImageFilter::AdaptiveLevels:
      AdaptiveLevelsBitmap(bitmap, GeneralSettings.adaptiveSize, GeneralSettings.levelsCutoff,
                           gauge);
      break;
    case TImageFilter::Invert:
      for (int row = 0; row < bitmap->Height(); ++row) {
        uint32_t* pixel = bitmap->ScanLine(row);
        // The mask flips the three colour bytes and keeps the top byte, the alpha: 0xFF102030
        // becomes 0xFFEFDFCF. Applying it twice restores the pixel.
        for (int x = 0; x < bitmap->Width(); ++x) pixel[x] ^= 0x00FFFFFFu;
      }
      break;
    case TImageFilter::SwapRedBlue: BitmapSwapRedBlue(bitmap); break;
    case TImageFilter::SmartBlur: image.SmartBlur(); break;
    case TImageFilter::EdgePreservingSmoothing: image.EdgePreservingSmoothingRotatingMask(); break;
    case TImageFilter::LocalOtsu:
    case TImageFilter::LocalSegmentation: LocalThresholdBitmap(bitmap); break;
    case TImageFilter::MakeOpaque: image.MakeOpaque(); break;
  }
  Finish(image, StepOf(filter).reason);
}

void FuzzyHyperbolizeImage(TRawImage& image, int32_t membershipType, double beta,
                           double sigmoidGamma, double sigmoidX0, double gaussSigma)
{
  image.ImageToUndo(&image.RI_bitmap);
  FuzzyHistogramHyperbolize(&image.RI_bitmap, membershipType, beta, sigmoidGamma, sigmoidX0,
                            gaussSigma);
  Finish(image, d_ImageEqualized);
}

void ImageInvert(TRawImage& image)
{
  RunImageFilter(image, TImageFilter::Invert, nullptr);
}

// Takes either the number of a built-in colour map or the name of a map file. The map is obtained
// first, so a failure returns false with the picture and its undo store unchanged.
bool ImageColorize(TRawImage& image, const std::string& lutFile)
{
  TLutArray map{};
  int64_t number = -1;
  // Text that is a whole number from 0 to 75 selects a built-in map. "12" is such a number, while
  // "76" and "warm.lut" are treated as file names.
  const bool builtIn = TryStrToInt64(lutFile, number) && number >= 0 && number <= 75;
  if (builtIn ? !IncludedColorMap(int(number), map) : !LoadColorMapFile(map, lutFile)) return false;
  image.ImageToUndo(&image.RI_bitmap);
  ColorizeBitmap(&image.RI_bitmap, map);
  Finish(image, d_ImageColorized);
  return true;
}

void ImageThreshold(TRawImage& image, int32_t threshold)
{
  image.ImageToUndo(&image.RI_bitmap);
  ThresholdBitmap(&image.RI_bitmap, threshold, false, 0x000000, 0xFFFFFF, false);
  Finish(image, d_ImageThreshold);
}

void ImageConvertPolar(TRawImage& image)
{
  image.ImageToUndo(&image.RI_bitmap);
  const TWaitCursor wait;
  Bitmap& bitmap = image.RI_bitmap;
  // The centre is halved in floating point, so an image 5 pixels wide is centred at 2.5 rather
  // than 2.
  BitmapToPolar(&bitmap, bitmap.Width() / 2.0, bitmap.Height() / 2.0);
  image.CalculateBoundingCoords();
  Finish(image, d_ObjectModified);
}

void RotateImageBy(TRawImage& image, int32_t degrees)
{
  image.ImageToUndo(&image.RI_bitmap);
  RotateBitmapRight(&image.RI_bitmap, degrees);
  // A quarter turn swaps width and height, so the bounds are recalculated from the turned bitmap
  // before the texture is prepared.
  image.CalculateBoundingCoords();
  Finish(image, d_ImageRotatedDegrees, Format("%g", {double(degrees)}, FileFormatSettings));
}

// Turns the image by an angle typed in degrees. Returns false, with nothing changed, when the
// image has no valid data or the text is not a number.
bool RotateImageFree(TRawImage& image, const std::string& angleText)
{
  double angle = 0;
  // The rotation dialog shows and takes the angle in the user's number format.
  if (!image.HasValidData() || !TryStrToFloat(angleText, angle, DefaultLocaleFormatSettings()))
    return false;
  image.ImageToUndo(&image.RI_bitmap);
  // The routine takes radians with the opposite sign: 90 degrees becomes about -1.571. The dirty
  // record below keeps the angle as typed, written in the file number format.
  RotateBitmapFree(&image.RI_bitmap, -angle * std::numbers::pi / 180);
  image.CalculateBoundingCoords();
  Finish(image, d_ImageRotatedDegrees, Format("%g", {angle}, FileFormatSettings));
  return true;
}

// Returns the message to show, or an empty text when the bitmap kept its size and nothing was
// done.
std::string DownsampleImage(TRawImage& image, double scaleX, double scaleY)
{
  const int oldWidth = image.RI_bitmap.Width(), oldHeight = image.RI_bitmap.Height();
  image.Downsample(scaleX, scaleY);
  const int newWidth = image.RI_bitmap.Width(), newHeight = image.RI_bitmap.Height();
  // A refused downsampling (a side would vanish) must not shrink the image in the scene.
  if (newWidth == oldWidth && newHeight == oldHeight) return {};
  // The scene size follows by the inverse factors, so a scaleX of 2 gives 0.5; the third axis
  // stays as it is.
  image.Resize(float(1 / scaleX), float(1 / scaleY), 1.0f);
  image.PrepareTexture();
  image.SetDirty(true, d_ImageDownsampled, "");
  image.SetLinkDirty(true, d_ImageDownsampled, "");
  return Format("Downsampled image from %d x %d to %d x %d pixels.",
                {oldWidth, oldHeight, newWidth, newHeight});
}

std::string CropImage(TRawImage& image)
{
  // The old size has to be read before the crop, because the message reports both sizes.
  const int oldWidth = image.RI_bitmap.Width(), oldHeight = image.RI_bitmap.Height();
  image.Crop();
  image.PrepareTexture();
  image.SetDirty(true, d_ImageCropped, "");
  image.SetLinkDirty(true, d_ImageCropped, "");
  return Format("Image cropped from %d x %d to %d x %d pixels.",
                {oldWidth, oldHeight, image.RI_bitmap.Width(), image.RI_bitmap.Height()});
}

// True when the clip box would really cut something. On a 640 x 480 image, a box from (0, 0) to
// (640, 480) gives false and one from (10, 0) to (640, 480) gives true.
bool ImageHasClipBox(const TRawImage& image)
{
  const TClipAr& clip = image.clip;
  // Rounded as the crop itself rounds (to the nearest, halves to even).
  const auto round = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
  const int32_t x0 = round(clip[0][0]), y0 = round(clip[0][1]);
  // The size is rounded from the difference, not taken between rounded corners: from 0.5 to 3 the
  // width is 2.5, rounded to 2. An empty or inverted box then counts as none.
  const int32_t cw = round(clip[1][0] - clip[0][0]), ch = round(clip[1][1] - clip[0][1]);
  if (cw <= 0 || ch <= 0) return false;
  return x0 != 0 || y0 != 0 || cw != image.RI_bitmap.Width() || ch != image.RI_bitmap.Height();
}

// The order of these five entries must match byFilter and extensions in ImageSaveKind, which are
// indexed by the chosen filter's position counted from 0.
std::string ImageSaveFilter()
{
  return "JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files (*.bmp)|*.bmp|PNG files "
         "(*.png)|*.png|Bitmap files ARGB 32bit format (*.bmp)|*.bmp|PGM files (*.pgm)|*.pgm";
}

// Decides the format from the name first and the filter second: "a.png" is PNG whatever the
// filter. A name without an extension takes the filter's, so "scan" with index 0 becomes
// "scan.jpg" in the caller's string.
TImageFileKind ImageSaveKind(std::string& fileName, int32_t filterIndex)
{
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  // A dot before the last slash belongs to a folder, so "/data.v2/scan" has no extension.
  const std::string extension =
      dot == std::string::npos || (slash != std::string::npos && dot < slash)
          ? std::string()
          : UpperText(fileName.substr(dot));
  static constexpr TImageFileKind byFilter[] = {TImageFileKind::JPEG, TImageFileKind::BMP,
                                                TImageFileKind::PNG, TImageFileKind::BMP32,
                                                TImageFileKind::PGM};
  const TImageFileKind chosen =
      filterIndex >= 0 && filterIndex < 5 ? byFilter[filterIndex] : TImageFileKind::Unknown;
  if (extension == ".PGM") return TImageFileKind::PGM;
  if (extension == ".JPG" || extension == ".JPEG") return TImageFileKind::JPEG;
  if (extension == ".PNG") return TImageFileKind::PNG;
  // Two filters share this extension, so the chosen filter decides between the plain and the
  // 32-bit format.
  if (extension == ".BMP")
    return chosen == TImageFileKind::BMP32 ? TImageFileKind::BMP32 : TImageFileKind::BMP;
  // An unsupported extension such as ".tif" is refused rather than replaced. Past this line
  // filterIndex is known to be 0 to 4, which the array access below needs.
  if (!extension.empty() || chosen == TImageFileKind::Unknown) return TImageFileKind::Unknown;
  static constexpr const char* extensions[] = {".jpg", ".bmp", ".png", ".bmp", ".pgm"};
  fileName += extensions[filterIndex];
  return chosen;
}

// Returns 0 on success. A nonzero result, which includes -1 for an unknown kind, leaves the dirty
// mark and the file name as they were.
int32_t SaveImageAs(TRawImage& image, const std::string& fileName, TImageFileKind kind,
                    int32_t jpegQuality, bool jpegGrayscale)
{
  int32_t result = -1;
  switch (kind) {
    case TImageFileKind::PGM: result = image.SaveToFilePGM(fileName); break;
    case TImageFileKind::JPEG:
      result = image.SaveToFileJPEG(fileName, jpegQuality, jpegGrayscale);
      break;
    case TImageFileKind::BMP: result = image.SaveToFileBMP(fileName); break;
    case TImageFileKind::BMP32: result = image.SaveToFileBMP(fileName, true); break;
    case TImageFileKind::PNG: result = image.SaveToFilePNG(fileName); break;
    case TImageFileKind::Unknown: break;
  }
  if (result != 0) return result;
  image.SetDirty(false, d_ObjectSaved, "");
  // Saving under a new name makes the image refer to another file, so its link is marked as
  // changed although the picture itself is now saved.
  if (fileName != image.fileName) {
    image.fileName = fileName;
    image.SetLinkDirty(true, d_LinkedObjectMod, "");
  }
  return 0;
}
