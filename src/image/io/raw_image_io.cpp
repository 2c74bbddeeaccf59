// The image record's file readers and writers and its sample intake.
#include <algorithm>

#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "image/io/imaging_plate_raw.h"
#include "image/io/jpeg_encoder.h"
#include "image/io/pgm_format.h"
#include "image/io/png_decoder.h"
#include "image/io/png_encoder.h"
#include "image/io/sample_intake.h"
#include "image/record/raw_image.h"

namespace {

// A file name of nothing but blanks and control characters names no file.
bool IsBlankName(const std::string& name)
{
  // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as blanks where
  // char is signed. An empty name counts as blank too.
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Replaces the image by what `read` returns: 0 when loaded, -1 when reading throws. The old image
// is gone in both cases; bitsPerSample is merely the depth left in the empty record after a failed
// read, as success takes the reader's own.
template <typename Read>
int32_t LoadSamples(TRawImage& image, Stream& stream, int32_t bitsPerSample, Read read)
{
  image.Clear();
  image.SamplesPerPixel = 1;
  image.BitsPerSample = bitsPerSample;
  image.width = image.height = 0;
  try {
    // The size is stored only after the read has finished, so a failed read leaves 0 x 0.
    ImageSamples samples = read(stream);
    image.width = samples.width;
    image.height = samples.height;
    image.SamplesPerPixel = samples.samplesPerPixel;
    image.BitsPerSample = samples.bitsPerSample;
    image.theBits = MemoryStream(std::move(samples.bytes));
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

// Writes the encoded display bitmap, complete or not at all: 0 written, -1 not.
template <typename Encode>
int32_t SaveEncoded(const TRawImage& image, const std::string& fileName, Encode encode)
{
  if (IsBlankName(fileName) || !image.HasValidData()) return -1;
  try {
    // The encoder runs before WriteFileAtomically is entered, so an encoding failure never touches
    // the file.
    WriteFileAtomically(fileName, encode(image.RI_bitmap));
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

int32_t TRawImage::LoadFromStreamPGM(Stream& aStream)
{
  return LoadSamples(*this, aStream, 8, [](Stream& s) { return ReadPGM(s); });
}

int32_t TRawImage::LoadFromStreamAgfaRAW(Stream& aStream)
{
  return LoadSamples(*this, aStream, 16, [](Stream& s) { return ReadImagingPlateRaw(s); });
}

int32_t TRawImage::SaveToFilePGM(const std::string& aFileName)
{
  const TServicesWaitCursor waitCursor;
  // Failure is 1 here, while the other savers return -1, so a caller testing for a negative result
  // would miss it.
  return SaveEncoded(*this, aFileName, EncodePGM) == 0 ? 0 : 1;
}

int32_t TRawImage::SaveToFileJPEG(const std::string& aFileName, int32_t quality, bool grayscale)
{
  return SaveEncoded(*this, aFileName,
                     [&](const Bitmap& b) { return EncodeJPEG(b, quality, grayscale); });
}

int32_t TRawImage::SaveToFileBMP(const std::string& aFileName, bool argb32)
{
  // Images with alpha keep it in a 32-bit file; all others are written with 24 bits
  // unless 32 are asked for.
  const bool withAlpha = argb32 || (SamplesPerPixel == 4 && BitsPerSample == 8);
  return SaveEncoded(*this, aFileName, [&](const Bitmap& b) {
    MemoryStream bmp;
    b.SaveToStream(bmp, ImageFileFormat::BMP, {.keepAlpha = withAlpha});
    return bmp.Bytes();
  });
}

int32_t TRawImage::SaveToFilePNG(const std::string& aFileName)
{
  return SaveEncoded(*this, aFileName, EncodePNG);
}

bool TRawImage::SamplesFitPNG() const
{
  // The bytes can stay empty because PNGKeepsSamples looks only at the sample count and depth. It
  // knows nothing of floating-point samples, so these are ruled out separately.
  return PNGKeepsSamples({width, height, SamplesPerPixel, BitsPerSample, {}}) && !dataFormatFloat;
}

int32_t TRawImage::SaveSamplesToFilePNG(const std::string& aFileName)
{
  // Writes theBits and not RI_bitmap, so it asks for HasData where SaveEncoded asks for
  // HasValidData.
  if (IsBlankName(aFileName) || !HasData() || !SamplesFitPNG()) return -1;
  try {
    WriteFileAtomically(
        aFileName, EncodeSamplesPNG({width, height, SamplesPerPixel, BitsPerSample, theBits.Bytes()}));
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

// Decodes before clearing, so the present image survives both a false result and a decoding error.
// Such an error reaches the caller as an exception, unlike in LoadSamples.
bool TRawImage::LoadDeepPNG(std::string_view bytes)
{
  std::optional<ImageSamples> samples = DecodeDeepPNG(bytes);
  if (!samples) return false;
  Clear();
  width = samples->width;
  height = samples->height;
  SamplesPerPixel = samples->samplesPerPixel;
  BitsPerSample = samples->bitsPerSample;
  theBits = MemoryStream(std::move(samples->bytes));
  return true;
}

void TRawImage::GetBitsFromBitmap(const Bitmap* aBitmap)
{
  // A null bitmap leaves the image as it is.
  if (!aBitmap) return;
  Clear();
  int32_t samplesPerPixel = 0;
  std::string samples = SamplesFromBitmap(*aBitmap, samplesPerPixel);
  SamplesPerPixel = samplesPerPixel;
  BitsPerSample = 8;
  width = aBitmap->Width();
  height = aBitmap->Height();
  theBits = MemoryStream(std::move(samples));
}

void TRawImage::GetBitsFromStream(const MemoryStream& aMS)
{
  // An empty stream keeps the present samples. Width, height and sample format are not touched, so
  // the caller must keep them in step with the new bytes.
  if (aMS.Size() > 0) theBits = MemoryStream(aMS.Bytes());
}

// Adds rows to the samples already held. SamplesPerPixel and BitsPerSample must be set beforehand,
// as they describe the buffer's layout; width and height are not updated here.
void TRawImage::AddRGBScanLines(std::span<const uint8_t> buffer, int32_t bytesPerLine,
                                int32_t lineGap, int32_t bufferBytes)
{
  std::string rows;
  AppendScanLines(rows, buffer, bytesPerLine, lineGap, bufferBytes, SamplesPerPixel, BitsPerSample);
  // The stream position may be anywhere, and writing there could overwrite earlier rows.
  theBits.Seek(0, SeekOrigin::End);
  theBits.WriteBuffer(rows.data(), static_cast<int64_t>(rows.size()));
}

void TRawImage::CompressMultiImage(int32_t numImages)
{
  // A value outside 0..3, such as 7, falls back to averaging.
  const auto mode = MultiScanCombination >= 0 && MultiScanCombination <= 3
                        ? static_cast<ScanCombination>(MultiScanCombination)
                        : ScanCombination::Average;
  // Widened before multiplying: 32767 x 32767 x 3 is 3221028867, more than 32 signed bits hold.
  const int64_t frameSamples = int64_t(width) * height * SamplesPerPixel;
  theBits =
      MemoryStream(CombineScans(theBits.Bytes(), numImages, frameSamples, BitsPerSample, mode));
}

void TRawImage::MakeOpaque()
{
  if (SamplesPerPixel != 4 || BitsPerSample != 8 || !HasData()) return;
  uint8_t* samples = theBits.Memory();
  // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on.
  for (int64_t i = 3; i < theBits.Size(); i += 4) samples[i] = 255;
  // SaveEncoded writes RI_bitmap, which would otherwise still hold the old alpha.
  DrawToBitmap(&RI_bitmap);
}

void TRawImage::SwapBlueRed()
{
  // Only the samples are passed on for swapping; RI_bitmap is not redrawn here as MakeOpaque does.
  if (!HasData()) return;
  SwapBlueRedSamples(std::span(theBits.Memory(), static_cast<size_t>(theBits.Size())),
                     SamplesPerPixel, BitsPerSample);
}
