#pragma once
// DICOM files written by the tests themselves: slices in explicit VR little endian with
// the 128-byte preamble and the file meta information, and DICOMDIRs whose records point
// at such files. Every value is written as the standard's encoding rules give it, so the
// files read the same in any outside DICOM tool.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TTestDicom {
  std::string patientName = "Test^Patient";
  std::string patientID = "T1";
  std::string studyUID = "1.2.826.0.1.3680043.2.1";
  std::string seriesUID = "1.2.826.0.1.3680043.2.1.1";
  std::string seriesDescription = "test";
  int32_t instance = 1;
  std::array<double, 3> position{0, 0, 0};
  std::array<double, 6> orientation{1, 0, 0, 0, 1, 0};
  std::array<double, 2> spacing{1, 1};  // between rows, between columns (mm)
  double thickness = 1;
  int32_t rows = 1, columns = 1, frames = 1;
  int32_t samplesPerPixel = 1;
  std::string photometric = "MONOCHROME2";
  int32_t bitsAllocated = 16, bitsStored = 16, highBit = 15, pixelRepresentation = 0;
  std::optional<std::array<double, 2>> window;  // centre, width
  double intercept = 0;
  uint32_t privateBytes = 0;  // a private element of this many bytes before the patient
  std::string pixels;  // as stored: little-endian samples, colour interleaved
};

// The bytes of the file.
std::string TestDicomFile(const TTestDicom& d);

// One directory record and the records below it. type: "PATIENT", "STUDY", "SERIES" or
// "IMAGE"; text: the patient name, study description or series description; fileID: the
// referenced file of an image, its components joined with "\".
struct TTestDirRecord {
  std::string type;
  std::string text;
  std::string fileID;
  std::vector<TTestDirRecord> children;
};

// The bytes of a DICOMDIR holding the records (offsets from the file's first byte), with
// or without the 128-byte preamble and its "DICM" marker.
std::string TestDicomDirFile(const std::vector<TTestDirRecord>& roots, bool withPreamble = true);
