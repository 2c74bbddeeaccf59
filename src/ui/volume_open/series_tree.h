#pragma once
// The tree of the volume-open dialog without its window: PATIENT, STUDY, SERIES, IMAGE
// and FRAME nodes, each carrying the record of its DICOM file or frame, filled from a
// folder of DICOM files or one multi-frame file, the images of every series and the
// frames of every multi-frame image in slice order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/formats/dicom_file_records.h"

struct TVolumeOpenNode {
  TDCMInfoStruct info;
  std::string label;
  int32_t parent = -1;
  std::vector<int32_t> children;
};

class TVolumeOpenTree {
public:
  std::vector<TVolumeOpenNode> nodes;
  std::vector<int32_t> roots;

  void Clear();
  int32_t Add(int32_t parent, const TDCMInfoStruct& info, const std::string& label);
  // Every node, parent before children, siblings in order.
  std::vector<int32_t> DepthFirst() const;
  // The series a build takes for a selected node: a frame's image, a single-frame
  // image's series, a multi-frame image itself; -1 above the series level.
  int32_t SeriesOf(int32_t node) const;
};

// The header of one DICOM file (frame 0): its record (RecordType IMAGE, FileName set)
// and frames; false for a file that is not DICOM or cannot be read.
bool PeekDICOMImageEx(const std::string& fileName, TDCMInfoStruct& info, TDCMFrameArray& frames);

// Every regular file of folder and its subfolders, sorted by path.
std::vector<std::string> ListFilesBelow(const std::string& folder);

// Builds the tree from the records of the DICOM files of a folder, in list order:
// grouped by patient (name and ID), study and series UID; every series in slice order
// with its extent; multi-frame images with their frames (read again through
// PeekDICOMImageEx); count suffixes on the labels.
void BuildFolderTree(TVolumeOpenTree& tree, const std::vector<TDCMInfoStruct>& records);
// The tree of a DICOMDIR: its records, each image completed with the header of its file,
// missing patient, study and series levels added above, series in slice order. False,
// with the tree empty, when the file is no readable DICOMDIR.
bool BuildDicomDirTree(TVolumeOpenTree& tree, const std::string& dicomDirFile);
// The tree of one multi-frame file.
void BuildMultiframeTree(TVolumeOpenTree& tree, const TDCMInfoStruct& image,
                         TDCMFrameArray frames, const std::string& shortName);

// Puts the children of node in slice order: along the normal of the first child's
// orientation, sagittal stacks towards the patient's right, coronal towards anterior,
// axial towards superior. Frames of stacks by stack ID and position number.
void ApplySliceOrder(TVolumeOpenTree& tree, int32_t node, bool byStackPosition);
