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
  std::string path;  // the file's full name inside the label, shortened when shown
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
  // What a selected node shows and builds: the image or frame previewed and the node
  // whose children are the slices (a series, or a multi-frame image for its frames).
  // A patient or study stands for its only child; a series for its first image, or for
  // the frames of its only image when that has frames; an image with frames for its
  // frames; an image without frames or a frame for itself in its parent. False for a
  // patient or study of several children, a series of several images one of which has
  // frames, an empty series, or no node.
  bool SelectionOf(int32_t node, int32_t& image, int32_t& series) const;
};

// Why a file was left out of a folder scan.
struct TLeftOutFile {
  std::string fileName;
  bool unreadable = false;  // it could not be opened or read
  std::string reason;
};

// The header of one DICOM file (frame 0), read only up to its pixel data: its record
// (RecordType IMAGE, FileName set) and frames; false for a file that is not DICOM or
// cannot be read, with why in leftOut when given.
bool PeekDICOMImageEx(const std::string& fileName, TDCMInfoStruct& info, TDCMFrameArray& frames,
                      TLeftOutFile* leftOut = nullptr);
// What the user reads about the files a scan of folder left out, of `scanned` files;
// empty when none was left out. Unreadable files first, each as "Error reading DICOM
// file: " and its full name; then the others by their names inside the folder with the
// reason; at most 20 files named.
std::string LeftOutSummary(const std::vector<TLeftOutFile>& files, size_t scanned,
                           const std::string& folder);

// Discovery steps: done of total.
using TDiscoveryProgress = std::function<void(int32_t done, int32_t total)>;

// Every regular file of folder and its subfolders, sorted by path.
std::vector<std::string> ListFilesBelow(const std::string& folder);

// Builds the tree from the records of the DICOM files of a folder, in list order:
// grouped by patient (name and ID), study and series UID; every series in slice order
// with its extent; multi-frame images with their frames (read again through
// PeekDICOMImageEx); count suffixes on the labels.
void BuildFolderTree(TVolumeOpenTree& tree, const std::vector<TDCMInfoStruct>& records,
                     const TDiscoveryProgress& progress = nullptr);
// The tree of a DICOMDIR: its records, each image completed with the header of its file,
// missing patient, study and series levels added above, series in slice order,
// multi-frame images with their frames as in a folder. False, with the tree empty, when
// the file is no readable DICOMDIR.
// progress counts the records, advancing for each image whose file was read.
bool BuildDicomDirTree(TVolumeOpenTree& tree, const std::string& dicomDirFile,
                       const TDiscoveryProgress& progress = nullptr);
// The tree of one multi-frame file; progress counts its frames.
void BuildMultiframeTree(TVolumeOpenTree& tree, const TDCMInfoStruct& image,
                         TDCMFrameArray frames, const TDiscoveryProgress& progress = nullptr);

// Puts the children of node in slice order: along the normal of the first child's
// orientation, sagittal stacks towards the patient's right, coronal towards anterior,
// axial towards superior. Frames of stacks by stack ID and position number.
void ApplySliceOrder(TVolumeOpenTree& tree, int32_t node, bool byStackPosition);
