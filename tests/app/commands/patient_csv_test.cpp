/*
 * Lines of an old comma-separated datasets file are opened as patients, changed and saved back,
 * and the file is compared byte for byte. MainOpenPatientArray takes line numbers counted from 1
 * and gives 1 for a line it opened or the negated error number; SavePatientComplete then replaces
 * the line the patient came from or appends a new one. The fixed column widths of the head matter
 * throughout, since the tests cut lines at those columns. The last test covers patients marked as
 * templates, which are saved to a template file instead.
 */
#include <filesystem>

#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "command_test_support.h"
#include "document/patient/patient_file.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_decompose.h"

namespace {

// Two lines of an old datasets file: heads of 112 columns, no image block, the points S,
// N (3D) and Me of the sample template.
const std::string kFirst =
    "Ann Lee                       ,3/7/1990  ,F,12/1/2020 ,0.   ,"
    "                              ,Ceph & <Test>       "
    ",1,2,nil,nil,nil,nil,nil\r\n";
// The numbers after the head fill the points in template order: S takes 10,20, N takes 30,40,50
// because it is 3D, and Me takes 5,6.
const std::string kSecond =
    "Bob Roe                       ,1/2/1980  ,M,5/6/2021  ,0.   ,"
    "                              ,Ceph & <Test>       "
    ",10,20,30,40,50,5,6\r\n";

class PatientCsv : public CommandTest {
protected:
  // Each test starts from both lines, so an untouched file reads back as exactly kFirst + kSecond.
  std::string File()
  {
    const std::string file = work.File("old.csv");
    Write(file, kFirst + kSecond);
    return file;
  }
};

TEST_F(PatientCsv, OpensALineAsAPatientAndSavesItBackInPlace)
{
  const std::string file = File();
  ASSERT_EQ(MainOpenPatientArray(open, &ask, file, {2}, false), 1);
  TQXPatient* p = open.CurrentPatient;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetName(), "Bob Roe");
  EXPECT_FALSE(p->Sex);
  // Dates in the file put the day first: 1/2/1980 is 1 February 1980.
  EXPECT_EQ(p->DateOfBirth, EncodeDate(1980, 2, 1));
  auto* x = dynamic_cast<TXRay*>(p->CurrentRad);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Points[1]->GetZ(), 50);

  // Only S changes, from 10,20 to 11,21. It is a 2D point, so its zero Z does not appear in the
  // saved line.
  x->Points[0]->SetXYZ(11, 21, 0);
  ASSERT_TRUE(SavePatientComplete(ask, p, false, true, false, false));
  EXPECT_EQ(ask.asked, std::vector<std::string>{"Update existing patient?"});
  // A patient without an image writes the empty image block.
  const std::string second = kSecond.substr(0, 112) + ",0,\"\",0,0,1,1,11,21,30,40,50,5,6\r\n";
  // The first line has to come back unchanged, padding and line end included, although the whole
  // file is compared after the save.
  EXPECT_EQ(Read(file), kFirst + second);
}

TEST_F(PatientCsv, DeclinedOverwriteLeavesTheFileAndANewDatasetIsAppended)
{
  const std::string file = File();
  ASSERT_EQ(MainOpenPatientArray(open, &ask, file, {1}, false), 1);
  TQXPatient* p = open.CurrentPatient;
  ask.overwritePatient = false;
  EXPECT_FALSE(SavePatientComplete(ask, p, false, true, false, false));
  EXPECT_TRUE(console.Has("0 Saving cancelled."));
  EXPECT_EQ(Read(file), kFirst + kSecond);

  // Overwriting is still declined here, so the save can succeed only if no existing line counts as
  // the same dataset. A new comment is enough for that, while the moved point in the test above
  // still led to an update of its line.
  static_cast<TXRay*>(p->CurrentRad)->Comments = "second visit";
  ASSERT_TRUE(SavePatientComplete(ask, p, false, true, false, false));
  const std::string all = Read(file);
  // Makes sure that a third head of 112 columns is there before substr reads from it.
  ASSERT_GT(all.size(), (kFirst + kSecond).size() + 112);
  // The comments begin at column 61: name 30, birth date 10, sex 1, date taken 10 and
  // magnification 5, plus five commas. The columns before them are the same as in the line the
  // patient was opened from.
  EXPECT_EQ(all.substr(kFirst.size() + kSecond.size(), 61), kFirst.substr(0, 61));
  EXPECT_EQ(all.substr(kFirst.size() + kSecond.size() + 61, 12), "second visit");
}

// Objects cannot go with an old datasets file: saving with them asks first; "Cancel"
// saves nothing, "Continue" saves the dataset alone.
TEST_F(PatientCsv, SavingWithObjectsAsksFirst)
{
  const std::string file = File();
  ASSERT_EQ(MainOpenPatientArray(open, &ask, file, {1}, false), 1);
  TQXPatient* p = open.CurrentPatient;
  static_cast<TXRay*>(p->CurrentRad)->Comments = "changed";
  ask.saveWithoutObjects = false;
  // The first flag asks for the objects to be saved too, which is what brings up the question.
  EXPECT_FALSE(SavePatientComplete(ask, p, true, false, false, false));
  EXPECT_EQ(ask.asked.back(), "Objects cannot be linked to CSV files. Continue anyway?");
  EXPECT_TRUE(console.Has("0 Saving cancelled."));
  EXPECT_EQ(Read(file), kFirst + kSecond);
  ask.saveWithoutObjects = true;
  EXPECT_TRUE(SavePatientComplete(ask, p, true, false, false, false));
  EXPECT_NE(Read(file).find("changed"), std::string::npos);
}

TEST_F(PatientCsv, AnUnreadableLineTakesNoSlotAndIsReported)
{
  const std::string file = work.File("bad.csv");
  Write(file, "Ann,3/7/1990,F,12/1/2020,0,,No such template,1,2\r\n");
  // The result is the error number negated, 9 becoming -9. The last argument is true here and the
  // failure is found on the console; the tests that pass false find it among the questions asked.
  EXPECT_EQ(MainOpenPatientArray(open, &ask, file, {1}, true), -9);
  EXPECT_EQ(open.CurrentPatient, nullptr);
  EXPECT_TRUE(
      console.Has("2 Error loading dataset. Error number: 9 Line 1 of the datasets file could "
                  "not be read."));
}

// "Load Datasets": a line that fails leaves the current patient in its slot with the records
// it had; a good line then adds its dataset and keeps the patient's identity.
TEST_F(PatientCsv, LoadingDatasetsIntoTheCurrentPatient)
{
  const std::string bad = work.File("bad.csv");
  Write(bad, "Ann,3/7/1990,F,12/1/2020,0,,No such template,1,2\r\n");
  TQXPatient& current = Open("7", "Current");
  AddObject(current, "kept");
  // The flag is set once for both opens: a failed load must not clear it, or the good line would
  // open as a second patient.
  LoadIntoCurrentPatient = true;
  EXPECT_EQ(MainOpenPatientArray(open, &ask, bad, {1}, false), -9);
  EXPECT_EQ(ask.asked.size(), 1u);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(open.Slot(0), &current);
  // The one child is the object added above; the failed line has left no half-made dataset behind.
  EXPECT_EQ(current.ChildCount(), 1);

  EXPECT_EQ(MainOpenPatientArray(open, &ask, File(), {2}, false), 1);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  // The new dataset joins the object as the second child and becomes the current one, while the
  // name and ID in the line, those of Bob Roe, are ignored.
  ASSERT_EQ(current.ChildCount(), 2);
  EXPECT_NE(dynamic_cast<TXRay*>(current.Child(1)), nullptr);
  EXPECT_EQ(current.CurrentRad, current.Child(1));
  EXPECT_EQ(current.GetName(), "Current");
  EXPECT_EQ(current.GetID(), "7");
}

// Coordinates that do not fit the template (status 11) are told as such.
TEST_F(PatientCsv, CoordinatesThatDoNotFitTheTemplateAreTold)
{
  const std::string file = work.File("coords.csv");
  // More coordinates than the template has points.
  std::string line = kFirst;
  // The template takes 2 + 3 + 2 = 7 numbers, so four more cannot be placed. The line end is put
  // back after them to keep everything on one line.
  line.replace(line.find("\r\n"), 2, ",7,8,9,10\r\n");
  Write(file, line);
  EXPECT_EQ(MainOpenPatientArray(open, &ask, file, {1}, false), -11);
  ASSERT_EQ(ask.asked.size(), 1u);
  EXPECT_EQ(ask.asked[0],
            "Error loading dataset. Error number: 11 | Error loading the coordinates.\r\nCheck "
            "that the Template corresponds to the file.");
}

TEST_F(PatientCsv, TheImageOfALineBecomesARecordThatWritesTheSameBlock)
{
  RegisterImageRecordType();
  // The block opens with the rotation 0.5 and the image path and closes with the scales 2 and 0.5.
  // The empty block written for a patient without an image has 0 and 1,1 in those places.
  const std::string block = ",0.5,\"\\sub\\a.bmp\",3,4,2,0.5";
  const std::string file = work.File("image.csv");
  Write(file, kFirst.substr(0, 112) + block + ",1,2,nil,nil,nil,nil,nil\r\n");
  ImagePath = work.Path().string();
  ASSERT_EQ(MainOpenPatientArray(open, &ask, file, {1}, false), 1);
  TQXPatient* p = open.CurrentPatient;
  ASSERT_EQ(p->ChildCount(), 2);
  TRadChild* image = p->Child(1);
  // The path in the line is relative and uses backslashes; it is joined to ImagePath with forward
  // slashes. The test creates no a.bmp, so the record has to be made even when the picture is not
  // there.
  EXPECT_EQ(image->fileName, work.Path().string() + "/sub/a.bmp");
  const TMatrixComponents c = MatrixDecompose4x4D(image->theMatrix);
  EXPECT_NEAR(c.angles[2], 0.5, 1e-6);
  EXPECT_NEAR(c.scale[0], 2, 1e-6);
  EXPECT_NEAR(c.scale[1], 0.5, 1e-6);
  p->SelectedChild = image;
  const std::string line = CsvDatasetLine(*static_cast<TXRay*>(p->CurrentRad));
  // The block starts right after the 112-column head. Comparing it as text shows that splitting
  // the matrix back into angle and scales gives the same digits as were read.
  EXPECT_EQ(line.substr(112, block.size()), block);
  // ImagePath is a global, so a value left here would reach the tests that run later in the same
  // process.
  ImagePath.clear();
}

TEST_F(PatientCsv, TemplatePatientsAreSavedInTheirTemplateFile)
{
  TQXPatient& p = Open("", "Tmpl");
  p.isTemplate = true;
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
  for (const char* name : {"t.qxrx", "t.qxr"}) {
    p.FileName = work.File(name);
    ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false)) << name;
    TXRayType type;
    // Reading the file back as a template shows that both extensions yield template content, not a
    // patient record.
    EXPECT_TRUE(type.ReadFromFile(p.FileName)) << name;
    EXPECT_EQ(type.name, SampleTemplate);
  }
  // Without a current dataset there is no template to write, so the save fails and says so on the
  // console. CurrentRad stays null for the .xml name below, where no file may be created either.
  p.CurrentRad = nullptr;
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, true, false));
  EXPECT_TRUE(console.Has("2 Saving failed."));
  p.FileName = work.File("t.xml");
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, true, false));
  EXPECT_FALSE(std::filesystem::exists(p.FileName));
}

}  // namespace
