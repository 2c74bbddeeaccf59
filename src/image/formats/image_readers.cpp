/*
 * Decodes a file's bytes with a format reader that lives only for the call, then moves its samples
 * into the caller's image record. Each entry point keeps the same order: load, pass on the
 * reader's error text on failure, and touch the record only after success, through one shared
 * helper. That order is what leaves the record unchanged when a load fails.
 */
#include "image/formats/image_readers.h"

#include <algorithm>
#include <cctype>

#include "image/formats/cr2_image.h"
#include "image/formats/nnt_image.h"
#include "image/formats/tiff_image.h"
#include "image/formats/viff_image.h"
#include "image/record/raw_image.h"

namespace {

// Returns false in every case, so a caller can store the reason and fail in one statement; with a
// null reason the text is dropped.
bool Refuse(std::string* reason, const std::string& why)
{
  if (reason) *reason = why;
  return false;
}

// Takes the reader's samples over without copying them.
void Fill(TRawImage& image, int32_t width, int32_t height, int32_t samplesPerPixel,
          int32_t bitsPerSample, MemoryStream&& samples)
{
  image.width = width;
  image.height = height;
  image.SamplesPerPixel = samplesPerPixel;
  image.BitsPerSample = bitsPerSample;
  image.dataFormatFloat = false;
  image.theBits = std::move(samples);
  // Rewinds, so that the next read from the record starts at the first sample wherever the reader
  // left the position.
  image.theBits.SetPosition(0);
}

}  // namespace

bool ReadImageByExtension(std::string_view bytes, const std::string& ext, TRawImage& image,
                          std::string* reason)
{
  std::string upper = ext;
  // The unsigned char parameter matters: toupper is undefined for negative char values other than
  // EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == ".TIF" || upper == ".TIFF") {
    TTiffImage tiff;
    if (!tiff.LoadFromBytes(bytes)) return Refuse(reason, tiff.errorText);
    Fill(image, static_cast<int32_t>(tiff.width), static_cast<int32_t>(tiff.height),
         tiff.SamplesPerPixel, tiff.BitPerSample[0], std::move(tiff.theStream));
    return true;
  }
  MemoryStream stream{std::string(bytes)};
  if (upper == ".VIFF") {
    TViffImage viff;
    if (!viff.LoadFromStream(stream)) return Refuse(reason, viff.errorText);
    Fill(image, viff.width, viff.height, viff.SamplesPerPixel, viff.BitsPerSample,
         std::move(viff.theStream));
    // Must come after Fill, which resets the flag to false.
    image.dataFormatFloat = viff.IsFloat();
    return true;
  }
  if (upper == ".CR2") {
    TCR2Image cr2;
    if (!cr2.LoadFromStream(stream)) return Refuse(reason, cr2.errorText);
    Fill(image, cr2.width, cr2.height, cr2.SamplesPerPixel, cr2.BitPerSample[0],
         std::move(cr2.theStream));
    return true;
  }
  return Refuse(reason, "Files of the type " + ext + " cannot be read");
}

bool ReadDicomImage(std::string_view bytes, TRawImage& image, TDicomImageFileInfo& info,
                    std::string* reason, int32_t frame)
{
  TDICOMImage dicom;
  if (!dicom.LoadFromBytes(bytes, frame, true)) return Refuse(reason, dicom.errorText);
  Fill(image, dicom.width, dicom.height, dicom.SamplesPerPixel, dicom.BytesPerOutputSample() * 8,
       std::move(dicom.theStream));
  // Clears what an earlier file left, so no old value survives; a failed load has already returned
  // and leaves info as it was.
  info = {};
  info.patientDataRead = dicom.PatientDataRead();
  info.patient = dicom.dataHeader;
  info.hasPixelSpacing = dicom.pixelSpacingFlag;
  info.spacingX = dicom.pixelSpacingX;
  info.spacingY = dicom.pixelSpacingY;
  info.hasWindow = dicom.winCenterWidthFlag;
  info.windowCentre = dicom.winCenter;
  info.windowWidth = dicom.winWidth;
  return true;
}

bool ReadNntImage(std::string_view bytes, TRawImage& image, std::string* reason)
{
  TNNTImage nnt;
  MemoryStream stream{std::string(bytes)};
  if (!nnt.LoadFromStream(stream)) return Refuse(reason, nnt.errorText);
  Fill(image, nnt.width, nnt.height, nnt.SamplesPerPixel, nnt.BitsPerSample, std::move(nnt.theStream));
  return true;
}
