// Series discovery: grouping by patient, study and series, and slice order.
#include "ui/volume_open/series_tree.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/dicom_test_files.h"
#include "support/temp_folder.h"
#include "volume_open_fixtures.h"

namespace {

// Feeds made-up records, fixture files and a DICOMDIR to the tree builders, then reads the result
// back through node indices. A tree keeps its nodes in one array; roots, parents and children are
// indices into it, so every check walks from tree.roots or from a series found by its UID. Labels,
// child order and the series extent are the observed results. The later tests use a tree put
// together by hand to check which image and slices a selected node stands for, and files that must
// be turned down to check the reasons given.
TDCMInfoStruct Record(const std::string& patient, const std::string& id, const std::string& study,
                      const std::string& series, vector3 position, v2vector3 orientation)
{
  TDCMInfoStruct r;
  r.PatientName = patient;
  r.PatientID = id;
  r.StudyInstanceUID = study;
  r.SeriesInstanceUID = series;
  r.SeriesDescription = series;
  r.ImagePositionPatient = position;
  r.ImageOrientationPatient = orientation;
  r.FileName = "/f/" + series + std::to_string(int(position[0] * 100 + position[1] * 10 + position[2]));
  return r;
}

// Each pair holds the direction along a row, then down a column. Their cross products are (0, 0,
// 1), (-1, 0, 0) for sagittal and (0, 1, 0) for coronal. The coronal list expected below runs
// towards decreasing y, against its normal, so the normal alone does not give the slice order.
const v2vector3 kAxial = {vector3{1, 0, 0}, vector3{0, 1, 0}};
const v2vector3 kSagittal = {vector3{0, 1, 0}, vector3{0, 0, -1}};
const v2vector3 kCoronal = {vector3{1, 0, 0}, vector3{0, 0, -1}};

// Keeps the order of the children, since that order is what the callers compare.
std::vector<vector3> Positions(const TVolumeOpenTree& tree, int32_t series)
{
  std::vector<vector3> out;
  for (int32_t c : tree.nodes[series].children) out.push_back(tree.nodes[c].info.ImagePositionPatient);
  return out;
}

// Returns the first match in depth-first order and looks at the series UID alone, so a test must
// not use one UID in two studies. The -1 for no match is not a node index.
int32_t FindSeries(const TVolumeOpenTree& tree, const std::string& uid)
{
  for (int32_t n : tree.DepthFirst())
    if (tree.nodes[n].info.RecordType == dcmSeries && tree.nodes[n].info.SeriesInstanceUID == uid)
      return n;
  return -1;
}

TEST(SeriesTree, GroupsByPatientStudyAndSeries)
{
  TVolumeOpenTree tree;
  // Traced: the first two records make patient A with study s1 and series x and y. The third has
  // ID 2 and opens a second patient. The fourth names patient B, but s1 is known, so w becomes the
  // third series there. The last joins x although other records came between.
  BuildFolderTree(tree, {Record("A", "1", "s1", "x", {0, 0, 1}, kAxial),
                         Record("A", "1", "s1", "y", {0, 0, 1}, kAxial),
                         Record("A", "2", "s2", "z", {0, 0, 1}, kAxial),
                         Record("B", "9", "s1", "w", {0, 0, 1}, kAxial),
                         Record("A", "1", "s1", "x", {0, 0, 2}, kAxial)});
  // Same name, other ID: two patients; a known study under another patient takes the
  // series (no patient of its own).
  ASSERT_EQ(tree.roots.size(), 2u);
  const TVolumeOpenNode& first = tree.nodes[tree.roots[0]];
  EXPECT_EQ(first.label, "PATIENT: A");
  ASSERT_EQ(first.children.size(), 1u);
  // The two spaces surround an empty study description, which Record leaves unset.
  EXPECT_EQ(tree.nodes[first.children[0]].label, "STUDY:  (series: 3)");
  EXPECT_EQ(tree.nodes[FindSeries(tree, "x")].label, "SERIES: x (images: 2)");
  EXPECT_EQ(tree.nodes[FindSeries(tree, "w")].parent, first.children[0]);
  // The second root is A with ID 2; no root for B exists.
  EXPECT_EQ(tree.nodes[tree.roots[1]].label, "PATIENT: A");
}

TEST(SeriesTree, SliceOrderRunsRightAnteriorSuperior)
{
  struct Case {
    const char* name;
    v2vector3 orientation;
    std::vector<vector3> found;
    std::vector<vector3> listed;
    // Distance from the first listed slice to the last, not the gap between neighbours: coronal
    // positions 4, 2 and 1 give 3, and two slices at one place give 0.
    double extent;
  };
  const Case cases[] = {
      {"axial", kAxial, {{0, 0, 3}, {0, 0, 1}, {0, 0, 2}}, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, 2},
      // Towards decreasing x (the patient's right) and decreasing y (anterior).
      {"sagittal", kSagittal, {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}}, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}, 2},
      {"coronal", kCoronal, {{0, 1, 0}, {0, 4, 0}, {0, 2, 0}}, {{0, 4, 0}, {0, 2, 0}, {0, 1, 0}}, 3},
      {"same", kAxial, {{0, 0, 5}, {0, 0, 5}}, {{0, 0, 5}, {0, 0, 5}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<TDCMInfoStruct> records;
    // The case name serves as series UID, by which FindSeries finds the node again.
    for (const vector3& p : c.found) records.push_back(Record("P", "1", "s", c.name, p, c.orientation));
    TVolumeOpenTree tree;
    BuildFolderTree(tree, records);
    const int32_t series = FindSeries(tree, c.name);
    EXPECT_EQ(Positions(tree, series), c.listed) << c.name;
    EXPECT_DOUBLE_EQ(tree.nodes[series].info.SeriesThickness, c.extent) << c.name;
  }
}

TEST(SeriesTree, FramesOfStacksAndWithoutPositions)
{
  TDCMInfoStruct image = Record("P", "1", "s", "m", {0, 0, 10}, kAxial);
  image.NumberOfFrames = 3;
  image.SliceThickness = 2;
  image.FileName = "/d/m.dcm";
  TDCMFrameArray frames(3);
  // Stack positions differ from the file order, so sorting shows: frames 1, 2, 3 lie at z = 6, 2,
  // 4 and are listed as 2, 3, 1. A label gives the place in the list first and then the frame's
  // number in the file, both counted from 1.
  const uint32_t positions[3] = {3, 1, 2};
  for (int j = 0; j < 3; ++j) {
    frames[j].StackID = "1";
    frames[j].InStackPositionNumber = positions[j];
    frames[j].ImageOrientationPatient = kAxial;
    frames[j].ImagePositionPatient = {0, 0, 2.0f * float(positions[j])};
  }
  TVolumeOpenTree tree;
  BuildMultiframeTree(tree, image, frames);
  // Goes down patient, study, series and image, taking the first child each time; the frames hang
  // below the image.
  const int32_t imageNode = tree.nodes[tree.nodes[tree.nodes[tree.roots[0]].children[0]].children[0]].children[0];
  const auto& children = tree.nodes[imageNode].children;
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(tree.nodes[children[0]].label, "1: FRAME: 2");
  EXPECT_EQ(tree.nodes[children[2]].label, "3: FRAME: 1");
  EXPECT_EQ(tree.nodes[imageNode].label, "IMAGE: /d/m.dcm (frames: 3)");
  EXPECT_EQ(tree.nodes[imageNode].path, "/d/m.dcm");
  EXPECT_EQ(tree.nodes[children[1]].info.ImagePositionPatient, (vector3{0, 0, 4}));
  // Frames without orientation: positions spaced by the thickness along the normal, or
  // against it; then sorted upwards.
  for (bool reverse : {false, true}) {
    image.ReverseFramesZ = reverse;
    // The same tree is built again, so the builder has to drop the earlier content: otherwise
    // roots[0] would still lead to the frames of the previous build.
    BuildMultiframeTree(tree, image, TDCMFrameArray(3));
    const int32_t again = tree.nodes[tree.nodes[tree.nodes[tree.roots[0]].children[0]].children[0]].children[0];
    const auto& listed = tree.nodes[again].children;
    // From z = 10 with thickness 2 the frames lie at 10, 12, 14, or at 10, 8, 6 when reversed.
    // Sorted upwards, the reversed list starts with frame 3 at 6.
    EXPECT_EQ(tree.nodes[listed[0]].info.ImagePositionPatient, (vector3{0, 0, reverse ? 6.0f : 10.0f}));
    EXPECT_EQ(tree.nodes[listed[0]].label, reverse ? "1: FRAME: 3" : "1: FRAME: 1");
  }
}

TEST(SeriesTree, FolderOfPydicomSeries)
{
  std::vector<TDCMInfoStruct> records;
  for (const std::string& file : ListFilesBelow(VolumeOpenFixture("series"))) {
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    // Files the reader turns down are skipped, so the count below covers only files accepted as
    // images.
    if (PeekDICOMImageEx(file, info, frames)) records.push_back(info);
  }
  ASSERT_EQ(records.size(), 9u);
  TVolumeOpenTree tree;
  BuildFolderTree(tree, records);
  ASSERT_EQ(tree.roots.size(), 1u);
  const int32_t study = tree.nodes[tree.roots[0]].children[0];
  EXPECT_EQ(tree.nodes[study].label, "STUDY: Open test (series: 2)");
  const int32_t axial = tree.nodes[study].children[0];
  EXPECT_EQ(tree.nodes[axial].label, "SERIES: axial (images: 4)");
  // Named against the slice order: the files come back upwards.
  EXPECT_EQ(tree.nodes[tree.nodes[axial].children[0]].label,
            "1: IMAGE: 1: " + VolumeOpenFixture("series/a004.dcm"));
  // Four slices over 6 mm are 2 mm apart; the five of the other series span the same 6 mm at 1.5
  // mm.
  EXPECT_NEAR(tree.nodes[axial].info.SeriesThickness, 6, 1e-9);
  const int32_t downward = tree.nodes[study].children[1];
  // Instance 5 comes first: position decides the order, not the instance number.
  EXPECT_EQ(tree.nodes[tree.nodes[downward].children[0]].info.InstanceNumber, 5);
  EXPECT_NEAR(tree.nodes[downward].info.SeriesThickness, 6, 1e-9);
}

}  // namespace

namespace {

TEST(SeriesTree, DicomDirOfImagesOnlyGetsTheLevelsAbove)
{
  // dcmmkdir's DICOMDIR relinked so that its nine IMAGE records stand at the root.
  TVolumeOpenTree tree;
  ASSERT_TRUE(BuildDicomDirTree(tree, VolumeOpenFixture("disc/IMAGESONLY")));
  ASSERT_EQ(tree.roots.size(), 1u);
  const TVolumeOpenNode& patient = tree.nodes[tree.roots[0]];
  EXPECT_EQ(patient.label, "PATIENT: Volume Phantom");
  ASSERT_EQ(patient.children.size(), 1u);
  const TVolumeOpenNode& study = tree.nodes[patient.children[0]];
  EXPECT_EQ(study.label, "STUDY: Open test (series: 1)");
  // The records bring no series level, so all nine images share one made series.
  const TVolumeOpenNode& series = tree.nodes[study.children.at(0)];
  EXPECT_EQ(series.label, "SERIES: axial (images: 9)");
  EXPECT_EQ(tree.nodes[series.children[0]].info.RecordType, dcmImage);

  TVolumeOpenTree none;
  // A valid slice file is still no directory: the call fails and must leave the tree without
  // nodes.
  EXPECT_FALSE(BuildDicomDirTree(none, VolumeOpenFixture("series/a001.dcm")));
  EXPECT_TRUE(none.nodes.empty());
}

}  // namespace

namespace {

// A tree made by hand: record types and children, the labels the node names.
struct THandTree {
  TVolumeOpenTree tree;
  // The label is the node count before the addition, which is the new node's index. A parent of -1
  // makes a root. Nodes are numbered in call order, so inserting a call shifts the numbers used in
  // the comments and failure messages of the test below.
  int32_t Add(int32_t parent, int32_t type)
  {
    TDCMInfoStruct r;
    r.RecordType = type;
    return tree.Add(parent, r, std::to_string(tree.nodes.size()));
  }
};

// What each selected node previews and builds from.
TEST(SeriesTree, SelectionGivesTheImageShownAndTheSlicesBuilt)
{
  THandTree h;
  // Patient 0 > study 1 > series 2 > image 3 with frames 4, 5.
  const int32_t patient = h.Add(-1, dcmPatient), study = h.Add(patient, dcmStudy);
  const int32_t onlyImage = h.Add(study, dcmSeries), multi = h.Add(onlyImage, dcmImage);
  const int32_t frame0 = h.Add(multi, dcmFrame), frame1 = h.Add(multi, dcmFrame);
  // Patient 6 > studies 7 and 8; study 7 > series 9 of images 10, 11; series 12 of image
  // 13 and multi-frame image 14 (frame 15); empty series 16.
  const int32_t twoStudies = h.Add(-1, dcmPatient), studyA = h.Add(twoStudies, dcmStudy);
  h.Add(twoStudies, dcmStudy);
  const int32_t plain = h.Add(studyA, dcmSeries), first = h.Add(plain, dcmImage),
                second = h.Add(plain, dcmImage);
  const int32_t mixed = h.Add(studyA, dcmSeries);
  h.Add(mixed, dcmImage);
  h.Add(h.Add(mixed, dcmImage), dcmFrame);
  const int32_t empty = h.Add(studyA, dcmSeries);
  struct Case {
    int32_t node;
    bool valid;
    // The image is the node previewed; the series is the node whose children are the slices. For a
    // multi-frame file that is the image node itself, as its frames are the slices.
    int32_t image, series;
  };
  // A node above the slices counts only while each level down has a single child. Two studies,
  // three series, or a series mixing plain and multi-frame images leave no single stack, and an
  // empty series has none.
  const Case cases[] = {
      {patient, true, frame0, multi},  // one study of one series of one multi-frame image
      {study, true, frame0, multi},
      {onlyImage, true, frame0, multi},
      {multi, true, frame0, multi},
      {frame1, true, frame1, multi},
      {twoStudies, false, -1, -1},
      {studyA, false, -1, -1},  // three series
      {plain, true, first, plain},
      {second, true, second, plain},
      {mixed, false, -1, -1},
      {empty, false, -1, -1},
      {-1, false, -1, -1},
  };
  for (const Case& c : cases) {
    // Both start at 0, a real node index, so an expected -1 proves that the call wrote it.
    int32_t image = 0, series = 0;
    EXPECT_EQ(h.tree.SelectionOf(c.node, image, series), c.valid) << c.node;
    EXPECT_EQ(image, c.image) << c.node;
    EXPECT_EQ(series, c.series) << c.node;
  }
}

// A file left out of a scan says why: it cannot be opened, it is no DICOM file, or a
// DICOM file without an image; the summary names the unreadable first.
TEST(SeriesTree, FilesLeftOutSayWhy)
{
  TempFolder folder;
  // The unnamed stream is destroyed at the end of the statement, which closes the file before
  // anything reads it.
  std::ofstream(folder.File("notes.txt")) << "Scanned on Tuesday\n";
  TTestDicom small;
  small.rows = small.columns = 2;
  // 2 x 2 samples of two bytes each.
  small.pixels.assign(8, '\0');
  const std::string slice = TestDicomFile(small);
  // Cutting 20 bytes removes more than the 8 bytes of samples, so that the start of the pixel
  // element goes as well and not just its content.
  std::ofstream(folder.File("nopixels.dcm"), std::ios::binary)
      << slice.substr(0, slice.size() - 20);
  struct Case {
    std::string file;
    bool unreadable;
    std::string reason;
  };
  const Case cases[] = {
      {folder.File("gone.dcm"), true,
       "Cannot open file \"" + folder.File("gone.dcm") + "\". No such file or directory"},
      {folder.File("notes.txt"), false, "not a DICOM file"},
      {folder.File("nopixels.dcm"), false, "The file holds no pixel data"},
  };
  std::vector<TLeftOutFile> leftOut;
  for (const Case& c : cases) {
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    TLeftOutFile why;
    EXPECT_FALSE(PeekDICOMImageEx(c.file, info, frames, &why)) << c.file;
    EXPECT_EQ(why.fileName, c.file);
    EXPECT_EQ(why.unreadable, c.unreadable) << c.file;
    EXPECT_EQ(why.reason, c.reason) << c.file;
    leftOut.push_back(why);
  }
  // The unreadable file appears with its full path and reason, the others by their path relative
  // to the folder. The total of 7 is only quoted in the heading.
  EXPECT_EQ(LeftOutSummary(leftOut, 7, folder.Str()),
            "3 of 7 files were left out:\nError reading DICOM file: " + cases[0].file + " (" +
                cases[0].reason +
                ")\nnotes.txt (not a DICOM file)\nnopixels.dcm (The file holds no pixel data)");
  EXPECT_EQ(LeftOutSummary({}, 7, folder.Str()), "");
  // Equal entries are not merged: 20 of the 23 are listed and the last line counts the other 3.
  std::vector<TLeftOutFile> many(23,
                                 TLeftOutFile{folder.File("sub/x.bin"), false, "not a DICOM file"});
  const std::string summary = LeftOutSummary(many, 30, folder.Str());
  // The heading with its line break takes 30 characters, and "sub/" the next 4: a file in a
  // subfolder keeps that part of its path.
  EXPECT_EQ(summary.substr(0, 34), "23 of 30 files were left out:\nsub/");
  EXPECT_EQ(summary.substr(summary.size() - 12), "\nand 3 more.");
}

}  // namespace
