#pragma once
// The DICOM image reader: one Part-10 file (128-byte preamble and "DICM") or bare data
// set, in implicit or explicit VR little endian, explicit VR big endian, or encapsulated
// lossless JPEG (processes 14 and 14 with the first-order predictor). The header is read
// into plain fields; on request the pixels of one frame become unsigned 8- or 16-bit grey
// samples, or blue-green-red colour pixels, in theStream.
//
// The file meta information is recognised by any element of group 0002, with or
// without its group length. A lossless-JPEG frame may span several fragments; they are
// found through the offset table when its entries name fragment starts, else (no table,
// or one that misses) a single frame takes every fragment and several frames one
// fragment each, or the fragments that start a JPEG image. Per-frame items beyond the
// number of frames are passed over. MONOCHROME1 is inverted for signed and unsigned
// samples alike; 1-bit samples become 0 and 255.
//
// Pixel data the reader cannot turn into true samples is refused with a reason in
// errorText: the other encapsulated transfer syntaxes (named), photometric
// interpretations other than MONOCHROME1, MONOCHROME2 and RGB, a frame number past the
// last frame, a lossless-JPEG frame that does not decode completely or whose fragments
// cannot be told apart, and pixel data shorter than the frame. Samples are converted
// in one pass over the frame, straight into theStream.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "image/formats/dicom_file_records.h"

// Patient data of the file; each flag tells whether its value was read.
struct TDicomDataHeader {
  bool PatientNameFlag = false;
  std::string PatientName;
  bool PatientIDFlag = false;
  std::string PatientID;
  bool PatientSexFlag = false;
  bool PatientSex = false;  // true: female
  bool PatientDOBFlag = false;
  TDateTime PatientDOB = 0;
  bool AcquisitionDateFlag = false;
  TDateTime AcquisitionDate = 0;
};

// Orientation codes: the direction an image edge faces in the patient.
enum TImageOrientationCode : int32_t {
  orUnknown = 0,
  orAnterior = 1,
  orPosterior = 2,
  orRight = 3,
  orLeft = 4,
  orSuperior = 5,
  orInferior = 6,
};

class TDICOMImage {
public:
  // Reads the header from the stream's start; with loadImage also converts frame
  // frameNum (0-based). True when the pixel data element was reached and, with
  // loadImage, the frame was converted; false with the reason in errorText otherwise.
  // Without loadImage a stream other than a memory stream is read only up to its pixel
  // data element (in growing pieces from its start), so a header costs little of a file.
  bool LoadFromStream(Stream& aMS, int32_t frameNum, bool loadImage);
  // The same on the bytes of a whole file.
  bool LoadFromBytes(std::string_view data, int32_t frameNum, bool loadImage);
  // True when any patient value of dataHeader was read.
  bool PatientDataRead() const;

  MemoryStream theStream;
  bool LE = true;
  bool explicitVR = true;
  int32_t width = 0;
  int32_t height = 0;
  int32_t SamplesPerPixel = 1;
  std::string photometric;
  int32_t bitsAlloc = 0;
  int32_t bitsStored = 0;
  int32_t highBit = 0;
  int32_t pixelRepres = 0;
  int32_t planarConfiguration = 0;  // 1: colour stored plane by plane
  int32_t winCenter = 0;
  int32_t winWidth = 0;
  double rescaleIntercept = 0;
  double rescaleSlope = 0;
  bool winCenterWidthFlag = false;
  std::string LUTFunction;
  double sliceThickness = 1.0;
  double pixelSpacingX = 1.0;  // ten times the first pixel-spacing value
  double pixelSpacingY = 1.0;
  bool pixelSpacingFlag = false;
  int32_t imageOrientation[2] = {0, 0};  // [0] the top edge, [1] the right edge
  int32_t imageNumber = 0;
  int32_t numberOfFrames = 1;
  TDicomDataHeader dataHeader;
  TDCMInfoStruct InfoStruct = DefaultInfo();
  TDCMFrameArray FramesInfo;
  std::string transferSyntax;  // empty for a bare data set
  std::string errorText;  // why the last load failed

  // Bytes per converted sample: (bitsStored + 7) div 8.
  int32_t BytesPerOutputSample() const { return (bitsStored + 7) / 8; }

private:
  static TDCMInfoStruct DefaultInfo();
  bool LoadHeaderFromStream(Stream& aMS, int32_t frameNum);
  // data holds the first bytes of a file of fileSize bytes (all of them unless the
  // header alone is read).
  bool Load(std::string_view data, int32_t frameNum, bool loadImage, uint64_t fileSize);
  void ReadHeader(std::string_view data, int32_t frameNum, bool loadImage, uint64_t fileSize);

  bool pixelDataReached_ = false;
  uint64_t pixelDataStart_ = 0;
  uint32_t pixelDataLength_ = 0;
  uint64_t walkEnd_ = 0;  // where the last header walk stopped short of the pixel data
};
