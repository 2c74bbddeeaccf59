#pragma once
// The DICOMDIR reader: the directory records of a DICOM medium as a tree of patients,
// studies, series and images, each node carrying one TDCMInfoStruct. Record offsets
// that lead back to a record already read end the walk instead of looping. Root records
// of any type are read with the records beneath them; a first-root offset that names a
// record lying lower in the tree is replaced by the first record no record links to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/formats/dicom_file_records.h"

class Stream;

// One node of the directory tree; nodes are listed parent before child, siblings in
// their order on the medium.
struct TDicomDirNode {
  TDCMInfoStruct info;
  int32_t parent = -1;  // index of the parent node, -1 at the root level
};

class TDICOMDir {
public:
  // Reads the directory from the stream's start (with or without the 128-byte
  // preamble) and appends its records to theTree. True when the file meta information
  // and the root record offsets were found, also when the walk stopped early at a record
  // that could not be read, an offset that loops, or records left unlinked
  // (walkStopReason says which); false,
  // adding nothing, when the file is not a DICOMDIR.
  bool LoadFromStream(Stream& aMS);

  std::vector<TDicomDirNode> theTree;
  std::string walkStopReason;  // empty when every record was read
};

// The path of the file a record's ReferencedFileID (components joined with "\") names
// inside the medium folder. Components are matched case-insensitively, as media are
// written in upper case; an empty, "." or ".." component, a path separator inside a
// component, or a file that does not exist gives no path.
std::optional<std::string> ResolveDicomFileID(const std::string& mediumFolder,
                                              const std::string& fileID);
