#include "image/formats/formats_test_support.h"

#include "framework/files/file_io.h"
#include "image/formats/dicom_dir.h"

std::string FormatsFixture(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/image/formats/" + name;
}

std::string FormatsFixtureBytes(const std::string& name)
{
  return ReadWholeFile(FormatsFixture(name));
}

std::string DicomDirTreeText(const TDICOMDir& dir)
{
  std::string text;
  for (const TDicomDirNode& node : dir.theTree) {
    int depth = 0;
    for (int32_t p = node.parent; p >= 0; p = dir.theTree[p].parent) ++depth;
    text +=
        std::string(2 * depth, ' ') + node.info.RecordTypeName + "|" + node.info.FileName + "\n";
  }
  return text;
}
