#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TRawImage;

// Patient data a DICOM file carried; each flag says whether the file held the value.
struct TDicomPatientData {
  bool nameFlag = false, idFlag = false, sexFlag = false, dobFlag = false;
  std::string name, id;
  bool female = false;
  double dob = 0;  // TDateTime
};

// What a DICOM reader found besides the samples.
struct TDicomImageInfo {
  bool patientDataRead = false;
  TDicomPatientData patient;
  bool hasPixelSpacing = false;
  double spacingX = 0, spacingY = 0;  // tenths of a millimetre
  bool hasWindow = false;
  int32_t windowCentre = 0, windowWidth = 0;
};

// An image picked out of a DICOMDIR: its file and the frame (0-based) of a multi-frame file.
struct TDicomDirPick {
  std::string file;
  int32_t frame = 0;
};

// The readers of the image file formats that live below the commands, installed by the
// program's wiring into the open patients' set. Each fills the image's samples, format,
// width and height from the whole file and answers false when the bytes are not its
// format. Empty readers read nothing.
struct TImageFormatReaders {
  // ".TIF", ".TIFF", ".CR2" and ".VIFF" files; the extension in capitals.
  std::function<bool(std::string_view bytes, const std::string& ext, TRawImage& image)> byExtension;
  // One frame (0-based) of a DICOM file with its pixels (bits per sample rounded up to
  // whole bytes).
  std::function<bool(std::string_view bytes, TRawImage& image, TDicomImageInfo& info,
                     int32_t frame)>
      dicom;
  // The fallback for files no other reader takes.
  std::function<bool(std::string_view bytes, TRawImage& image)> nnt;
  // The file of an image the user picks out of a DICOMDIR (the open-slices dialog) and its
  // frame; an empty file when none was picked.
  std::function<TDicomDirPick(const std::string& dicomDirFile)> dicomDir;
};
