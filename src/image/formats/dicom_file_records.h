#pragma once
// What the DICOM readers find in a file, one record per file, directory record, frame
// or numbered image file, and one per frame of a multi-frame file.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

// Record kinds of TDCMInfoStruct::RecordType; other values only for other directory
// record kinds.
enum TDCMRecordType : int32_t {
  dcmPatient = 0,
  dcmStudy = 1,
  dcmSeries = 2,
  dcmImage = 3,
  dcmFrame = 4,
};

struct TDCMInfoStruct {
  uint32_t NextRecord = 0;  // directory only: offset of the next directory record
  int32_t RecordType = 0;
  std::string RecordTypeName;  // directory only: the record's type name
  std::string FileName;
  std::string StudyDescription;
  std::string SeriesDescription;
  std::string PatientName;
  std::string PatientID;
  std::string StudyInstanceUID;
  std::string SeriesInstanceUID;
  std::string ManufacturerModelName;
  std::string SeriesNumber;
  int32_t InstanceNumber = 0;
  vector3 ImagePositionPatient{0, 0, 0};
  v2vector3 ImageOrientationPatient{};  // direction cosines of the rows, then the columns
  int32_t NumberOfFrames = 0;
  double ImageDistance = 0;
  double SeriesThickness = 0;
  double SliceThickness = 0;
  double PixelX = 0;
  double PixelY = 0;
  std::string StackID;
  uint32_t InStackPositionNumber = 0;
  bool ReverseFramesZ = false;
};

// Empties the eleven text fields (record type name, file name, study and series
// descriptions, patient name and id, study and series instance UIDs, model name, series
// number, stack id); the numbers are left as they are.
void ClearDICOMFileInfo(TDCMInfoStruct& info);

struct TDCMFrameStruct {
  double SliceThickness = 0;
  vector3 ImagePositionPatient{0, 0, 0};
  v2vector3 ImageOrientationPatient{};
  std::string StackID;
  uint32_t InStackPositionNumber = 0;
  bool DataValid = false;
};
using TDCMFrameArray = std::vector<TDCMFrameStruct>;
