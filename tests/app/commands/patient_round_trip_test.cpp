/*
 * Runs whole sessions against patient files on disk and judges the files twice, with the program's
 * own row parser and with xmllint as an independent reader. RunXmllint starts the tool and
 * collects its output, and ExpectValidWithRows sets the tool's verdict and count beside those of
 * ListPatientRows. Both tests call that check after saving, one of them also after deleting, and
 * then open the patients again to compare what comes back. They ask for the outside tool first,
 * since each check depends on it.
 */
#include <cstdio>
#include <filesystem>

#include "app/commands/patient_close.h"
#include "app/commands/patient_file_delete.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/settings/settings_values.h"
#include "command_test_support.h"
#include "document/patient/byte_parse.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "support/outside_tool.h"

namespace {

// xmllint's output for the arguments, and its exit status.
std::string RunXmllint(const std::string& arguments, int& status)
{
  std::string output;
  // Error output is folded into the normal output, so the complaint about a malformed file shows
  // up in the comparison with an empty text.
  FILE* pipe = popen((std::string(kXmllint) + " " + arguments + " 2>&1").c_str(), "r");
  // When the pipe cannot be opened, status keeps the caller's value. ExpectValidWithRows starts it
  // at -1, so its check for 0 then fails instead of passing unnoticed.
  if (!pipe) return output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  status = pclose(pipe);
  return output;
}

class RoundTrip : public CommandTest {
protected:
  // The file is well-formed for xmllint, and its count of patient elements is ours.
  void ExpectValidWithRows(const std::string& file, size_t rows);
};

void RoundTrip::ExpectValidWithRows(const std::string& file, size_t rows)
{
  int status = -1;
  EXPECT_EQ(RunXmllint("--noout '" + file + "'", status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunXmllint("--xpath 'count(//patient)' '" + file + "'", status),
            std::to_string(rows) + "\n");
  std::vector<TPatientRow> ours;
  ASSERT_TRUE(ListPatientRows(ReadFile(file), ours));
  EXPECT_EQ(ours.size(), rows);
}

// A new user's first session: a patient with a dataset and a linked object is created,
// saved, closed and opened again, and everything comes back.
TEST_F(RoundTrip, CreateSaveCloseReopen)
{
  REQUIRE_OUTSIDE_TOOL(kXmllint);
  RadiographSettings.defaultDOB = DateToStr(EncodeDate(1990, 7, 14), DefaultLocaleFormatSettings());
  // The name holds an ampersand, quotes and angle brackets, which XML treats specially, so getting
  // it back unchanged shows that escaping on save and unescaping on load match.
  const int32_t slot = NewPatientByCommand(open, "P-17", "Ada & \"Bo\" <Lee>");
  ASSERT_EQ(slot, 0);
  TQXPatient& p = *open.Slot(slot);
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), false), 0);
  auto& dataset = dynamic_cast<TXRay&>(*p.CurrentRad);
  dataset.Comments = "first visit";
  const size_t points = dataset.Points.size();
  ASSERT_GT(points, 0u);
  AddObject(p, "mesh bytes");
  // An image whose pixels were never read keeps its link and its file.
  RegisterImageRecordType();
  TRadChild* image = p.AddChild(&NewRecord<TRawImage>);
  image->name = "Lateral";
  image->fileName = work.File("lateral.png");
  Write(image->fileName, "pixels");
  image->SetDirty(false, d_ObjectLoaded, "");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, true));
  ExpectValidWithRows(patientsFile, 1);
  // The object folder gets a Patient.xml of its own, which must be as valid as the main file and
  // hold this one patient.
  ExpectValidWithRows(p.GetObjectFolderName() + "/Patient.xml", 1);
  ActionCloseExecute(open, ask, false);
  EXPECT_TRUE(ask.asked.empty());  // nothing left unsaved
  ASSERT_EQ(open.NumberOfPatients(), 0);

  ASSERT_EQ(OpenPatientByData(open, "", "", "P-17", true, false), 1);
  TQXPatient& back = *open.CurrentPatient;
  EXPECT_EQ(back.GetName(), "Ada & \"Bo\" <Lee>");
  EXPECT_EQ(back.DateOfBirth, EncodeDate(1990, 7, 14));
  EXPECT_TRUE(back.Sex);
  // Children come back in the order they were added: dataset, linked object, image. The casts by
  // index below rely on that.
  ASSERT_EQ(back.ChildCount(), 3);
  auto& dataset2 = dynamic_cast<TXRay&>(*back.Child(0));
  EXPECT_EQ(dataset2.xRType->name, SampleTemplate);
  EXPECT_FALSE(dataset2.xRType->fileMissing);
  EXPECT_EQ(dataset2.Comments, "first visit");
  EXPECT_EQ(dataset2.Points.size(), points);
  EXPECT_EQ(back.CurrentRad, &dataset2);
  auto& object = dynamic_cast<TTestLinkedObject&>(*back.Child(1));
  EXPECT_TRUE(object.loaded);
  EXPECT_EQ(object.data, "mesh bytes");
  auto* image2 = dynamic_cast<TRawImage*>(back.Child(2));
  ASSERT_NE(image2, nullptr);
  EXPECT_EQ(image2->name, "Lateral");
  EXPECT_EQ(image2->fileName, work.File("lateral.png"));
  EXPECT_EQ(Read(work.File("lateral.png")), "pixels");
  EXPECT_FALSE(back.GetDeepDirty());
}

TEST_F(RoundTrip, FilesStayWellFormedThroughSavesAndDeletions)
{
  REQUIRE_OUTSIDE_TOOL(kXmllint);
  for (int i = 0; i < 4; ++i) {
    TQXPatient& p = Open(std::to_string(i), "P");
    ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, true, false));
    ExpectValidWithRows(patientsFile, i + 1);
  }
  // An empty patient element is a row for xmllint and for us.
  std::string bytes = ReadFile(patientsFile);
  bytes.insert(bytes.find("\t<patient>"), "\t<patient/>\n");
  Write(patientsFile, bytes);
  ExpectValidWithRows(patientsFile, 5);
  // Both numbers refer to the file as it stands before the deletion. Its rows are the empty
  // element, then "3", "2", "1", "0", so rows 1 and 3 are the empty one and "2". Deleting one
  // after the other without adjusting would remove "1" instead.
  DeleteFromXMLFile(ask, patientsFile, {1, 3});
  ExpectValidWithRows(patientsFile, 3);
  // The four patients from the loop still hold slots 0 to 3, so the three read here land in slots
  // 4 to 6.
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1, 2, 3}, true), 3);
  std::vector<std::string> ids;
  for (int i = 4; i < 7; ++i) ids.push_back(open.Slot(i)->GetID());
  EXPECT_EQ(ids, (std::vector<std::string>{"3", "1", "0"}));
}

}  // namespace
