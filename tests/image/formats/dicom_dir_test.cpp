/*
 * Loads DICOMDIR bytes through a memory stream into a flat record tree and checks the records,
 * their parent links and the reason the walk stopped. Input is either a stored fixture, sometimes
 * with bytes patched, or a directory built from nested records. Other tests resolve the
 * backslash-separated file IDs of such records against a folder on disk and clear a record's info
 * structure between uses.
 */
#include "image/formats/dicom_dir.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/formats/formats_test_support.h"
#include "support/dicom_test_files.h"
#include "support/temp_folder.h"

namespace {

TEST(DicomDir, TreeMatchesTheReferenceReading)
{
  MemoryStream stream(FormatsFixtureBytes("dicom/DICOMDIR"));
  TDICOMDir dir;
  ASSERT_TRUE(dir.LoadFromStream(stream));
  EXPECT_EQ(dir.walkStopReason, "");
  EXPECT_EQ(DicomDirTreeText(dir), FormatsFixtureBytes("dicom/DICOMDIR.tree"));
  // The size is asserted, not just expected, because the indexing below would read past the vector
  // if the tree were shorter.
  ASSERT_EQ(dir.theTree.size(), 10u);
  EXPECT_EQ(dir.theTree[0].info.RecordType, dcmPatient);
  EXPECT_EQ(dir.theTree[0].info.PatientName, "Jane Doe");
  EXPECT_EQ(dir.theTree[2].info.RecordType, dcmSeries);
  EXPECT_EQ(dir.theTree[2].info.SeriesNumber, "1");
  EXPECT_EQ(dir.theTree[5].info.InstanceNumber, 3);
}

TEST(DicomDir, LoopingOffsetsEndTheWalk)
{
  // The patient record's next-record offset is set to the patient record itself.
  std::string bytes = FormatsFixtureBytes("dicom/DICOMDIR");
  // Both patterns hold an explicit VR header, tag 0004,1400 or 0004,1200 with VR UL and length 4.
  // The length 8 is passed because the bytes contain zeros, which would end a plain C string
  // early.
  const std::string nextTag("\x04\x00\x00\x14UL\x04\x00", 8);
  const std::string firstTag("\x04\x00\x00\x12UL\x04\x00", 8);
  // The header takes 8 bytes, so adding 8 to its position lands on the 4-byte offset value.
  const size_t firstAt = bytes.find(firstTag) + 8;
  const size_t nextAt = bytes.find(nextTag) + 8;
  // Copying the directory's first-record offset over the first next-record offset makes that
  // record its own successor. The replacement has equal length, so all other offsets in the file
  // stay valid.
  bytes.replace(nextAt, 4, bytes.substr(firstAt, 4));
  MemoryStream stream(bytes);
  TDICOMDir dir;
  ASSERT_TRUE(dir.LoadFromStream(stream));
  // The load still succeeds with all ten records: the repeated offset ends the walk, adds no
  // duplicate and is reported in walkStopReason.
  EXPECT_EQ(dir.theTree.size(), 10u);
  EXPECT_NE(dir.walkStopReason.find("lead back"), std::string::npos);
}

TEST(DicomDir, NotADirectoryAddsNothing)
{
  MemoryStream image(FormatsFixtureBytes("dicom/mono1_explicit.dcm"));
  TDICOMDir dir;
  EXPECT_FALSE(dir.LoadFromStream(image));
  EXPECT_TRUE(dir.theTree.empty());
}

TEST(DicomDir, FileIdsResolveInsideTheMediumOnly)
{
  TempFolder medium;
  std::filesystem::create_directories(medium.Path() / "images");
  WriteFileAtomically(medium.File("images/s0i0"), "x");
  WriteFileAtomically(medium.File("IMG1"), "x");
  struct Case {
    std::string id;
    bool found;
  };
  // The folder on disk is lower case, so this ID resolves by ignoring case. A directory, an empty
  // component, a forward slash or a ".." is refused, even where "IMAGES\..\IMG1" would lead back
  // to an existing file inside the medium.
  const Case cases[] = {{"IMAGES\\S0I0", true},
                        {"images\\s0i0", true},
                        {"IMG1", true},
                        {"IMAGES", false},
                        {"..\\IMG1", false},
                        {"IMAGES\\..\\IMG1", false},
                        {"\\IMG1", false},
                        {"/etc/passwd", false},
                        {"IMAGES\\", false},
                        {"IMAGES/S0I0", false},
                        {"", false}};
  for (const Case& c : cases) {
    const std::optional<std::string> path = ResolveDicomFileID(medium.Str(), c.id);
    EXPECT_EQ(path.has_value(), c.found) << c.id;
    if (path) {
      // Searching backwards from index 0 can match at the start alone, so this is a prefix test:
      // the resolved path must begin with the medium's folder.
      EXPECT_EQ(path->rfind(medium.Str(), 0), 0u) << *path;
    }
  }
}

}  // namespace

namespace {

TEST(DicomFileRecords, ClearingEmptiesTheTextsAndKeepsTheNumbers)
{
  TDCMInfoStruct info;
  for (std::string* text :
       {&info.RecordTypeName, &info.FileName, &info.StudyDescription, &info.SeriesDescription,
        &info.PatientName, &info.PatientID, &info.StudyInstanceUID, &info.SeriesInstanceUID,
        &info.ManufacturerModelName, &info.SeriesNumber, &info.StackID})
    *text = "x";
  info.InstanceNumber = 7;
  info.SliceThickness = 1.5;
  ClearDICOMFileInfo(info);
  // The joined string is empty exactly when each of the eleven texts is, so one comparison covers
  // them all.
  EXPECT_EQ(info.RecordTypeName + info.FileName + info.StudyDescription + info.SeriesDescription +
                info.PatientName + info.PatientID + info.StudyInstanceUID + info.SeriesInstanceUID +
                info.ManufacturerModelName + info.SeriesNumber + info.StackID,
            "");
  EXPECT_EQ(info.InstanceNumber, 7);
  EXPECT_EQ(info.SliceThickness, 1.5);
}

}  // namespace

namespace {

// A record without a study description shows the one read before it; a record of another
// type is code -1 with no file; an item of undefined length is measured by its delimiter,
// or by the end of the file when it has none; a file without the preamble, its offsets
// counted from its first byte, reads the same.
TEST(DicomDir, RecordsKeepTheirOrderAndTheirValues)
{
  const std::vector<TTestDirRecord> roots = {
      {"PATIENT",
       "Doe^Jane",
       "",
       {{"STUDY",
         "Head CT",
         "",
         {{"SERIES", "axial", "", {{"IMAGE", "", "IMAGES\\S0I0", {}}, {"SR DOCUMENT", "", "SR\\A", {}}}}}}}}};
  const std::string bytes = TestDicomDirFile(roots);
  // The last record's item made undefined, its delimiter before the sequence's.
  const size_t lastItem = bytes.rfind(std::string("\xFE\xFF\x00\xE0", 4));
  std::string undefined = bytes;
  // The length field follows the item's 4-byte tag. The delimiter added next lies behind the start
  // of the last item, so record offsets stored in the file still point to the right places.
  undefined.replace(lastItem + 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  undefined.insert(undefined.size() - 8, std::string("\xFE\xFF\x0D\xE0\0\0\0\0", 8));
  // Dropping 16 bytes removes both 8-byte delimiters, the item's and the sequence's, so the last
  // item runs to the end of the data.
  const std::string cut = undefined.substr(0, undefined.size() - 16);
  const std::string bare = TestDicomDirFile(roots, false);
  // The difference is the 128-byte preamble plus the 4-byte "DICM" mark.
  ASSERT_EQ(bare.size(), bytes.size() - 132);
  // as_const gives this pointer the same type as the other three; a braced list of mixed pointer
  // types would not compile here.
  for (const std::string* file : {&bytes, &std::as_const(undefined), &cut, &bare}) {
    MemoryStream stream(*file);
    TDICOMDir dir;
    ASSERT_TRUE(dir.LoadFromStream(stream));
    EXPECT_EQ(dir.walkStopReason, "");
    ASSERT_EQ(dir.theTree.size(), 5u);
    // Records are stored parent first: patient 0, study 1, series 2, then the image and the
    // document, which both name index 2 as parent. A root has -1.
    const std::vector<int32_t> parents{-1, 0, 1, 2, 2};
    for (size_t i = 0; i < parents.size(); ++i) EXPECT_EQ(dir.theTree[i].parent, parents[i]);
    EXPECT_EQ(dir.theTree[2].info.StudyDescription, "Head CT ");  // texts keep their padding
    EXPECT_EQ(dir.theTree[2].info.SeriesDescription, "axial ");
    EXPECT_EQ(dir.theTree[3].info.FileName, "IMAGES\\S0I0");
    EXPECT_EQ(dir.theTree[4].info.RecordType, -1);
    EXPECT_EQ(dir.theTree[4].info.RecordTypeName, "SR DOCUMENT");
    EXPECT_EQ(dir.theTree[4].info.FileName, "");
  }
}

}  // namespace
