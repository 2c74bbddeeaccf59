/*
 * Saves a template patient through SavePatientComplete and checks the questions asked, the file
 * written and the backups made. The fixture supplies a patient marked as a template with one
 * dataset on the sample template. Tests queue answers in ask.choices, as the index of the chosen
 * button, and read the questions back from ask.asked. The loaded copy of the template is shared
 * with other patients' datasets, which the last test relies on.
 */
#include <filesystem>

#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "command_test_support.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

class TemplateSave : public CommandTest {
protected:
  // The patient has no ID and is marked as a template before its dataset is added. NewXRayBasic
  // returns 0 on success.
  TQXPatient& Template()
  {
    TQXPatient& p = Open("", "Tmpl");
    p.isTemplate = true;
    EXPECT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
    return p;
  }
  // Reads the file back and compares the template's name, so an unreadable file and one holding
  // another template both give false.
  static bool IsTemplateFile(const std::string& file)
  {
    TXRayType type;
    return type.ReadFromFile(file) && type.name == SampleTemplate;
  }
  const std::string deprecated =
      "The QXR file format is deprecated. Some properties cannot be saved.\r\nPlease consider "
      "saving in the QXRX format.";
};

TEST_F(TemplateSave, OldFormatIsOfferedTheSwitchToTheNewOne)
{
  TQXPatient& p = Template();
  struct Case {
    int choice;
    std::string written;  // empty: nothing saved
  };
  // Choices 2 and -1 save nothing, 1 keeps the old format, and 0 switches: FileName itself then
  // moves from a.qxr to a.qxrx.
  const Case cases[] = {{2, ""}, {-1, ""}, {1, "a.qxr"}, {0, "a.qxrx"}};
  for (const Case& c : cases) {
    // The third case leaves a.qxr behind; removing it lets each case start without an existing
    // file.
    std::filesystem::remove_all(work.Path() / "a.qxr");
    p.FileName = work.File("a.qxr");
    ask.asked.clear();
    ask.choices = {c.choice};
    EXPECT_EQ(SavePatientComplete(ask, &p, false, true, false, false, &open), !c.written.empty());
    EXPECT_EQ(ask.asked.front(), deprecated);
    if (c.written.empty()) {
      EXPECT_FALSE(std::filesystem::exists(p.FileName));
    } else {
      EXPECT_EQ(p.FileName, work.File(c.written));
      EXPECT_TRUE(IsTemplateFile(p.FileName)) << c.written;
    }
  }
}

TEST_F(TemplateSave, AnotherExtensionIsRefusedWithABoxEvenForConsoleOnlyErrors)
{
  TQXPatient& p = Template();
  p.FileName = work.File("t.xml");
  // The flag must make no difference here: the box appears both times and the console stays empty.
  for (const bool consoleOnlyErrors : {false, true}) {
    ask.asked.clear();
    console.lines.clear();
    EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, consoleOnlyErrors, false, &open));
    EXPECT_EQ(ask.asked, std::vector<std::string>{
                             "Error saving Template. File must have the .QXRX or .QXR extension"});
    EXPECT_TRUE(console.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(p.FileName));
  }
}

TEST_F(TemplateSave, ExistingFileIsBackedUpUnderTheFirstFreeNumber)
{
  TQXPatient& p = Template();
  p.FileName = work.File("b.qxrx");
  Write(p.FileName, "old");
  Write(work.File("b.~1"), "one");
  Write(work.File("b.~2"), "two");
  const std::string question = "Saving \"Tmpl\" in:\r\n" + p.FileName +
                               "\r\n\r\nFile exists and will be overwritten. Backup file?";
  // Of the three answers, 2 cancels and leaves the file as it was, 0 backs it up first, and 1
  // overwrites without a backup. Since b.~1 and b.~2 are taken, the backup goes to b.~3, and the
  // later overwrite must not make b.~4.
  ask.choices = {2};
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, false, false, &open));
  EXPECT_EQ(ask.asked, std::vector<std::string>{question});
  EXPECT_EQ(Read(p.FileName), "old");

  ask.choices = {0};
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false, &open));
  EXPECT_EQ(Read(work.File("b.~3")), "old");
  EXPECT_EQ(Read(work.File("b.~1")), "one");
  EXPECT_TRUE(IsTemplateFile(p.FileName));

  ask.choices = {1};
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false, &open));
  EXPECT_FALSE(std::filesystem::exists(work.File("b.~4")));
}

TEST_F(TemplateSave, DatasetsOfOtherPatientsUsingTheTemplateAreReported)
{
  TQXPatient& p = Template();
  p.FileName = work.File("c.qxrx");
  // Taken before the save, so that comparing it afterwards shows the very same object is still
  // loaded, not an equal one read anew.
  const TXRayType* used = static_cast<TXRay*>(p.CurrentRad)->xRType;
  // Alone: the loaded copy stays while the template patient's own dataset uses it.
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false, &open));
  EXPECT_EQ(LoadedTypes().size(), 1u);
  EXPECT_EQ(LoadedTypes()[0].get(), used);

  Open("2", "Patient");
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
  ask.asked.clear();
  // The file exists from the first save, so the overwrite question comes first and is answered
  // without a backup; the notice about other datasets is the last thing asked.
  ask.choices = {1};
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false, &open));
  EXPECT_EQ(ask.asked.back(),
            "Some loaded datasets use this Template.\r\nYou will need to reload "
            "them to use the updated Template.");
  EXPECT_EQ(ask.offered.back(), std::vector<std::string>{"OK"});
}

}  // namespace
