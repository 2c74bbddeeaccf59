#pragma once
// The readers of this folder as the image commands call them: each reads a whole
// file's bytes (a view of them, mapped or read, that the caller keeps for the call) into
// an image record's samples, format, width and height (nothing else of the record
// changes) and answers false, with the reason, when the bytes are not a
// file it can read; the record is then left as it was. The caller draws the display
// bitmap, sets the pixel size and takes the window levels and patient data it wants.

#include <cstdint>
#include <string>
#include <string_view>

#include "image/formats/dicom_image.h"

class TRawImage;

// What a DICOM file gave besides the samples.
struct TDicomImageFileInfo {
  bool patientDataRead = false;  // patient holds at least one value
  TDicomDataHeader patient;
  bool hasPixelSpacing = false;
  double spacingX = 0;  // tenths of a millimetre per pixel
  double spacingY = 0;
  bool hasWindow = false;  // in the units of the converted samples
  int32_t windowCentre = 0;
  int32_t windowWidth = 0;
};

// ".TIF", ".TIFF", ".VIFF" and ".CR2" files (ext with its dot, any case); VIFF float
// samples set dataFormatFloat. Other extensions are refused.
bool ReadImageByExtension(std::string_view bytes, const std::string& ext, TRawImage& image,
                          std::string* reason = nullptr);

// Frame `frame` of a DICOM file; bits per sample are the bits stored rounded up to
// whole bytes.
bool ReadDicomImage(std::string_view bytes, TRawImage& image, TDicomImageFileInfo& info,
                    std::string* reason = nullptr, int32_t frame = 0);

// An NNT file.
bool ReadNntImage(std::string_view bytes, TRawImage& image, std::string* reason = nullptr);
