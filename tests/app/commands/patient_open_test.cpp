/*
 * Exercises creating patients and datasets, and reading patients back from an XML file into the
 * ten slots of the open-patients table. The tests share the fixture's open, ask, patientsFile,
 * templates and work members. Those that need a file on disk first write one with
 * SavePatientComplete or Write, free the slots they used, and then open by row number or by
 * matching text. Rows in a file count from 1, while slots count from 0.
 */
#include "app/commands/patient_open.h"

#include <chrono>
#include <filesystem>

#include "app/commands/patient_save.h"
#include "app/settings/settings_values.h"
#include "command_test_support.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"

namespace {

using PatientOpen = CommandTest;

TEST_F(PatientOpen, CommandPatientsFillTheLowestSlotUntilNoneIsFree)
{
  // This text cannot be parsed as a date, so each new patient must fall back to today, which the
  // DateOfBirth check below compares with Date().
  RadiographSettings.defaultDOB = "not a date";
  RadiographSettings.defaultSex = false;
  for (int i = 0; i < TOpenPatients::SlotCount; ++i)
    EXPECT_EQ(NewPatientByCommand(open, std::to_string(i), "P"), i);
  TQXPatient* last = open.Slot(9);
  EXPECT_EQ(open.CurrentPatient, last);
  EXPECT_EQ(last->FileName, patientsFile);
  EXPECT_FALSE(last->Sex);
  EXPECT_EQ(last->DateOfBirth, Date());
  // With slots 0 to 9 taken, one call reports -1 and the other nullptr; the count staying at 10
  // shows that a refused patient leaves nothing behind.
  EXPECT_EQ(NewPatientByCommand(open, "10", "P"), -1);
  EXPECT_EQ(CreatePatient(open, "10", "P", "2001-02-03", true), nullptr);
  EXPECT_EQ(open.NumberOfPatients(), 10);
}

TEST_F(PatientOpen, CommandLineBirthDatesInEitherForm)
{
  // A year alone is expected to take today's month and day: on 14 July, "2001" gives 2001-07-14.
  // 2001 is not a leap year, so on 29 February that date does not exist and today itself is
  // expected.
  int year, month, day;
  DecodeDate(Date(), year, month, day);
  TDateTime thisDayIn2001 = 0;
  const bool existsIn2001 = TryEncodeDate(2001, month, day, thisDayIn2001);
  struct Case {
    std::string dob;
    TDateTime expected;
  } cases[] = {
      {"2001-02-03", EncodeDate(2001, 2, 3)},
      {"20010203", EncodeDate(2001, 2, 3)},
      {"2001", existsIn2001 ? thisDayIn2001 : Date()},
      {"20010231", Date()},  // no 31st of February
      {"2001-02-31", Date()},
      {"", Date()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dob);
    const int32_t slot = NewPatientByCommandExt(open, "1", "P", c.dob, false);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(open.Slot(slot)->DateOfBirth, c.expected);
    open.RemovePatient(open.Slot(slot));
  }
}

TEST_F(PatientOpen, NewDatasetNeedsACurrentPatientAndSharesItsTemplate)
{
  // With no current patient the call returns -3 and adds nothing; once Open has made one current,
  // the same call returns 0.
  EXPECT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), -3);
  TQXPatient& p = Open("1", "A");
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
  ASSERT_EQ(p.ChildCount(), 2);
  auto& first = dynamic_cast<TXRay&>(*p.Child(0));
  auto& second = dynamic_cast<TXRay&>(*p.Child(1));
  EXPECT_EQ(p.CurrentRad, &second);
  // This compares pointers: both datasets must refer to one template object, not to two equal
  // copies.
  EXPECT_EQ(first.xRType, second.xRType);
  EXPECT_FALSE(first.xRType->fileMissing);
  EXPECT_TRUE(second.Dirty);
}

// Datasets opened from the same unchanged template file share one template; once the file
// is written anew a dataset read afterwards gets its own, and opening frees the templates
// that no open dataset uses any more.
TEST_F(PatientOpen, OpenedDatasetsShareTheirTemplateUntilItsFileChanges)
{
  const std::string templateFile = templates.File("ceph.qxrx");
  TQXPatient& saved = Open("1", "A");
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templateFile, true), 0);
  ASSERT_TRUE(SavePatientComplete(ask, &saved, false, true, true, false));
  // The patient goes before the list is cleared because its dataset holds a plain pointer to a
  // template in that list. Starting with an empty list also means that the sizes checked below
  // come only from the opens that follow.
  open.RemovePatient(&saved);
  LoadedTypes().clear();

  const auto templateOf = [this](int32_t slot) {
    return dynamic_cast<TXRay&>(*open.Slot(slot)->Child(0)).xRType;
  };
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  EXPECT_EQ(templateOf(0), templateOf(1));
  EXPECT_EQ(LoadedTypes().size(), 1u);

  namespace fs = std::filesystem;
  // Only the modification time moves, by one hour; the content stays the same. The time alone must
  // therefore be enough to make the next open load a second template.
  fs::last_write_time(templateFile, fs::last_write_time(templateFile) + std::chrono::hours(1));
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  EXPECT_NE(templateOf(2), templateOf(0));
  EXPECT_EQ(LoadedTypes().size(), 2u);

  // Closing keeps the templates; the next open frees the one only closed patients used.
  const TXRayType* changed = templateOf(2);
  open.RemovePatient(open.Slot(1));
  open.RemovePatient(open.Slot(0));
  EXPECT_EQ(LoadedTypes().size(), 2u);
  // Slots 0 and 1 were the only users of the older template, so this open takes the list from two
  // entries to one. The patient it reads then shares the newer template that slot 2 still holds.
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  ASSERT_EQ(LoadedTypes().size(), 1u);
  EXPECT_EQ(LoadedTypes().front().get(), changed);
  EXPECT_EQ(dynamic_cast<TXRay&>(*open.CurrentPatient->Child(0)).xRType, changed);
}

TEST_F(PatientOpen, NewPatientFromTheDialogWithItsFirstDataset)
{
  TNewPatientFields fields;
  fields.id = "9";
  fields.name = "Ann";
  fields.dateOfBirth = "no date";
  fields.fileName = work.File("mine.xml");
  fields.female = false;
  fields.withDataset = true;
  fields.templateName = SampleTemplate;
  fields.templateFile = templates.File("ceph.qxrx");
  fields.comments = "first";
  // One call does both steps: the patient becomes current, and its dataset becomes both its first
  // child and the current radiograph.
  TQXPatient* p = CreateNewPatient(open, fields);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(open.CurrentPatient, p);
  EXPECT_EQ(p->FileName, fields.fileName);
  EXPECT_EQ(p->DateOfBirth, Date());
  EXPECT_FALSE(p->Sex);
  ASSERT_EQ(p->ChildCount(), 1);
  EXPECT_EQ(open.CurrentRadiograph, p->Child(0));
  EXPECT_EQ(dynamic_cast<TXRay&>(*p->Child(0)).Comments, "first");
}

// Writes patients "1".."n" to the patients file.
void SavePatients(TOpenPatients& open, TFakeQuestions& ask, int n)
{
  // Freeing the slot after each save means that n is not bound by the number of slots. A failing
  // ASSERT_TRUE leaves only this helper, so the calling test would go on with fewer patients in
  // the file.
  for (int i = 1; i <= n; ++i) {
    const int32_t slot = NewPatientByCommand(open, std::to_string(i), "Patient");
    ASSERT_TRUE(SavePatientComplete(ask, open.Slot(slot), false, true, true, false));
    open.RemovePatient(open.Slot(slot));
  }
}

TEST_F(PatientOpen, ReadsOnlyAsManyPatientsAsThereAreFreeSlots)
{
  SavePatients(open, ask, 4);
  // Eight busy slots leave only 8 and 9 free, so of the four requested rows just the first two are
  // read: row 1, patient "4", goes to slot 8 and row 2, patient "3", to slot 9.
  for (int i = 0; i < 8; ++i) Open("x" + std::to_string(i), "Busy");
  // Saving inserts each patient first: rows 1..4 hold patients 4..1.
  EXPECT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1, 2, 3, 4}, false), 2);
  EXPECT_EQ(open.Slot(8)->GetID(), "4");
  EXPECT_EQ(open.Slot(9)->GetID(), "3");
  EXPECT_EQ(open.CurrentPatient, open.Slot(9));
  EXPECT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, false), 0);
  EXPECT_TRUE(ask.asked.empty());
}

TEST_F(PatientOpen, AFailedEntryTakesNoSlotAndIsReported)
{
  SavePatients(open, ask, 1);
  const std::string damaged = work.File("damaged.xml");
  std::string bytes = Read(patientsFile);
  Write(damaged, bytes.substr(0, bytes.size() / 2));
  // A result of 1 does not by itself mean that one patient was opened: here the table stays empty,
  // which is why NumberOfPatients is checked as well.
  EXPECT_EQ(MainOpenPatientArray(open, &ask, damaged, {1}, false), 1);  // -(-1)
  EXPECT_EQ(open.NumberOfPatients(), 0);
  ASSERT_EQ(ask.asked.size(), 1u);
  // The 38 characters end with the minus sign, so any negative error number passes.
  EXPECT_EQ(ask.asked[0].substr(0, 38), "Error loading dataset. Error number: -");
  ask.asked.clear();
  // With the last argument true the same failure gives the same result but raises no message.
  EXPECT_EQ(MainOpenPatientArray(open, &ask, damaged, {1}, true), 1);
  EXPECT_TRUE(ask.asked.empty());
}

TEST_F(PatientOpen, OpeningAnOpenPatientAgainWarns)
{
  SavePatients(open, ask, 1);
  EXPECT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, false), 1);
  EXPECT_TRUE(ask.asked.empty());
  // A second copy is allowed: the call still returns 1 and the copy takes a slot of its own, with
  // the warning as the only difference.
  EXPECT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, false), 1);
  ASSERT_EQ(ask.asked.size(), 1u);
  EXPECT_EQ(ask.asked[0].substr(0, 20), "Patient opened twice");
  EXPECT_EQ(open.NumberOfPatients(), 2);
  // Saving either copy then asks before replacing the block both came from.
  ask.overwritePatient = false;
  EXPECT_FALSE(SavePatientComplete(ask, open.Slot(0), false, true, false, false));
  EXPECT_EQ(ask.asked.back(), "Update existing patient?");
}

TEST_F(PatientOpen, RecordsByDataMatchWholeOrPartialTextsAndCountEveryRow)
{
  Write(patientsFile,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patients>\n"
        "<patient><ID>A1</ID><name>Smith</name></patient>\n"
        "<patient/>\n"
        "<patient><ID>A2</ID><name>Smithers</name></patient>\n"
        "</patients>\n");
  using Rows = std::vector<int32_t>;
  // The empty patient element in the middle matches no name but still uses up row number 2, so
  // Smithers is found as row 3. Row numbers must count it, because they are what the opening
  // functions use to pick a patient.
  EXPECT_EQ(GetRecordsByData(patientsFile, "Smith", "", false), (Rows{1}));
  EXPECT_EQ(GetRecordsByData(patientsFile, "Smith", "", true), (Rows{1, 3}));
  EXPECT_EQ(GetRecordsByData(patientsFile, "", "2", true), (Rows{3}));
  EXPECT_EQ(GetRecordsByData(patientsFile, "", "", false), (Rows{1, 2, 3}));
  EXPECT_EQ(GetRecordsByData(work.File("none.xml"), "", "", false), Rows{});
  EXPECT_EQ(OpenPatientByData(open, "", "Smithers", "", true, false), 1);
  EXPECT_EQ(open.CurrentPatient->GetID(), "A2");
  EXPECT_EQ(OpenPatientByData(open, patientsFile, "Jones", "", true, false), 0);
}

}  // namespace
