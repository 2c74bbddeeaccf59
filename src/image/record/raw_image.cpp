/*
 * Manages an image's state around two stores: the acquired samples in theBits and the display
 * bitmap rendered from them. DrawToBitmap turns samples, levels and gamma into RI_bitmap, and
 * PrepareTexture then has to follow so that the drawn texture matches. Undo swaps whole bitmaps
 * and leaves the samples alone, so a filter or crop exists only in the bitmap. Saving a deep image
 * compares the two to decide which one goes to disk.
 */
#include "image/record/raw_image.h"

#include <filesystem>
#include <stdexcept>

#include "document/patient/record_types.h"
#include "framework/program/services.h"
#include "framework/program/silent_abort.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"

int32_t MultiScanCombination = 0;
int32_t MaxTextureSize = 4096;
float SelectionOpacity = 1.0f;
bool InterpolatePixels = false;

namespace {

const ResourceString SImageName{"raw_image.SImageName", "Image %d"};

// Slots are numbered from 1, so element 0 stays unused; the check also keeps a negative number
// from turning into a huge size_t.
size_t ViewIndex(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("Captured view index out of range");
  return static_cast<size_t>(Idx);
}

}  // namespace

TRawImage::TRawImage()
{
  isExternal = true;
  // Inside a constructor the virtual call reaches this class's NameTemplate, even when a derived
  // object is being built.
  name = Format(NameTemplate(), {1});
  Clear();
  fileName.clear();
}

std::string TRawImage::NameTemplate() const
{
  return SImageName.str();
}

TRawImage::~TRawImage() = default;

bool TRawImage::HasValidData() const
{
  return RI_bitmap.Width() > 0 && RI_bitmap.Height() > 0;
}

bool TRawImage::HasData() const
{
  return theBits.Size() > 0;
}

int32_t TRawImage::ImageSize() const
{
  if (theBits.Size() > INT32_MAX) throw std::out_of_range("Image samples exceed 2 GB");
  return static_cast<int32_t>(theBits.Size());
}

int32_t TRawImage::BytesPerSample() const
{
  // Rounds up to whole bytes: 12 bits give 19 / 8 = 2.
  return (BitsPerSample + 7) / 8;
}

int32_t TRawImage::MaxShades() const
{
  if (BitsPerSample >= 0 && BitsPerSample <= 16) return 1 << BitsPerSample;
  return 65536;
}

void TRawImage::Clear()
{
  theBits.Clear();
  SamplesPerPixel = BitsPerSample = width = height = 0;
  winMin = winMax = origWinMin = origWinMax = 0;
  dataFormatFloat = false;
  gamma = origGamma = 1.0;
  imageUndoFlag = tImUndo_None;
  undoOriginShift = {0, 0};
  blendingMode = tImBlend_Alpha;
  ignoreAlpha = false;
  CalculateBoundingCoords();
}

void TRawImage::CopyData(const TRawImage& aSource)
{
  if (&aSource == this) return;  // Clear would empty the source too
  Clear();
  name = aSource.name;
  SetColor(aSource.FColor);
  SetOpacity(aSource.FOpacity);
  SetVisible(aSource.FVisible);
  theMatrix = aSource.theMatrix;
  preMoveMatrix = aSource.preMoveMatrix;
  SamplesPerPixel = aSource.SamplesPerPixel;
  BitsPerSample = aSource.BitsPerSample;
  dataFormatFloat = aSource.dataFormatFloat;
  width = aSource.width;
  height = aSource.height;
  winMin = aSource.winMin;
  winMax = aSource.winMax;
  origWinMin = aSource.origWinMin;
  origWinMax = aSource.origWinMax;
  gamma = aSource.gamma;
  origGamma = aSource.origGamma;
  imageUndoFlag = aSource.imageUndoFlag;
  theBits = MemoryStream(aSource.theBits.Bytes());
  // Rendering reads the format, levels and samples, so it comes after they are set; the undo
  // bitmap starts as this same picture, not as the source's saved one.
  DrawToBitmap(&RI_bitmap);
  RI_undoBitmap = RI_bitmap;
  aMS = MemoryStream(aSource.aMS.Bytes());
  selectedPixels = MemoryStream(aSource.selectedPixels.Bytes());
  selMS = MemoryStream(aSource.selMS.Bytes());
}

void TRawImage::ImageToUndo(const Bitmap* aBit)
{
  RI_undoBitmap = aBit ? *aBit : Bitmap();
  // Zeroed for the new step, so a caller that moves the origin has to set its shift after this
  // call.
  undoOriginShift = {0, 0};
  imageUndoFlag = tImUndo_Undo;
}

void TRawImage::ImageFromUndo()
{
  // Swapping in a bitmap never saved would blank the image.
  if (RI_undoBitmap.Empty() && imageUndoFlag == tImUndo_None) return;
  std::swap(RI_bitmap, RI_undoBitmap);
  if (undoOriginShift[0] != 0 || undoOriginShift[1] != 0) {
    const TMatrix4d shift =
        MatrixTranslate4x4D(MatrixIdentity4x4D(), undoOriginShift[0], undoOriginShift[1], 0, true);
    theMatrix = MatrixMultiply4x4D(shift, theMatrix);
    // Negated so that the next swap moves the image back: a shift of (10, 5) becomes (-10, -5).
    undoOriginShift = {-undoOriginShift[0], -undoOriginShift[1]};
  }
  imageUndoFlag = imageUndoFlag == tImUndo_Redo ? tImUndo_Undo : tImUndo_Redo;
  PrepareTexture();
}

void TRawImage::ResetImage()
{
  winMin = origWinMin;
  winMax = origWinMax;
  gamma = origGamma;
  // The levels must be back before rendering, and the bitmap rendered before the texture is built
  // from it.
  DrawToBitmap(&RI_bitmap);
  PrepareTexture();
  imageUndoFlag = tImUndo_None;
  undoOriginShift = {0, 0};
}

void TRawImage::SaveDefault(const std::string& aFileName)
{
  const std::string target = std::filesystem::path(aFileName).replace_extension(".png").string();
  const bool deep = BitsPerSample > 8;
  // Tested only for deep images, since it renders the whole picture again. An unchanged 32-bit
  // image is refused below, yet the same image altered by a blur is written with 8 bits.
  const bool changedOnScreen = deep && !ShowsItsSamples();
  if (deep && !changedOnScreen && !SamplesFitPNG()) {
    MainServices().PostToConsole(
        Format("The image \"%s\" is not saved: a PNG file cannot keep its samples (%d bits, "
               "%d per pixel) at their depth. It stays linked to its file.",
               {name, BitsPerSample, SamplesPerPixel}),
        2, -1);
    throw EAbort();
  }
  // Set only past the refusal, so a refused image keeps its old link.
  fileName = target;
  if ((deep && !changedOnScreen ? SaveSamplesToFilePNG(fileName) : SaveToFilePNG(fileName)) != 0)
    throw EAbort();
  if (changedOnScreen)
    MainServices().PostToConsole(
        Format("The image \"%s\" is saved as shown on screen, with 8 bits per sample instead of "
               "%d: its changes (filters, turns, crops, size) exist only there.",
               {name, BitsPerSample}),
        1, -1);
}

bool TRawImage::ShowsItsSamples() const
{
  Bitmap rendered;
  DrawToBitmap(&rendered);
  return rendered == RI_bitmap;
}

void TRawImage::CalculateBoundingCoords()
{
  boundingCoords = {{{0, 0, 0}, {double(RI_bitmap.Width()), double(RI_bitmap.Height()), 0}}};
  clip = boundingCoords;
}

void TRawImage::SaveCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  CapturedViewFlags[i] = true;
  CapturedViews[i] = FVisible;
}

void TRawImage::RestoreCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  // A slot whose flag is not set leaves the visibility as it is.
  if (CapturedViewFlags[i]) SetVisible(CapturedViews[i]);
}

bool TRawImage::IsTransparent() const
{
  return blendingMode == tImBlend_Alpha && FOpacity < 1;
}

bool TRawImage::HasTransparency() const
{
  return IsTransparent();
}

bool TRawImage::HasOpaqueness() const
{
  // Maximum blending counts as opaque at any opacity: at 0.5 this is true and IsTransparent false.
  return blendingMode == tImBlend_Max || FOpacity == 1;
}

void RegisterImageRecordType()
{
  RegisterPatientRecordType("Image", &NewRecord<TRawImage>);
}
