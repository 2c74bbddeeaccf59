/*
 * Checks what SavePatientComplete does to the patients file, to the object files in a patient's
 * folder and to the questions put to the user, both when a save works and when it is declined or
 * fails. The tests mostly build a patient with Open and AddObject, save it, change the patient,
 * the files or the prepared answers, and save again. They then compare file contents, object
 * links, console lines and the questions recorded in ask. Two local record classes override
 * SaveDefault to bring about outcomes that the plain test object does not produce.
 */
#include "app/commands/patient_save.h"

#include <filesystem>

#include "app/commands/patient_open.h"
#include "command_test_support.h"
#include "document/patient/byte_parse.h"
#include "document/patient/patient_file.h"

namespace fs = std::filesystem;

namespace {

class PatientSave : public CommandTest {
protected:
  // The names of the files in a folder, sorted.
  static std::vector<std::string> Files(const std::string& folder)
  {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // A directory iterator gives no fixed order, and listings taken at different moments are
    // compared with each other, so they need sorting.
    std::sort(names.begin(), names.end());
    return names;
  }
  static int32_t Rows(const std::string& file)
  {
    std::vector<TPatientRow> rows;
    ListPatientRows(Read(file), rows);
    return static_cast<int32_t>(rows.size());
  }
};

TEST_F(PatientSave, ObjectsAreNumberedInRecordOrderAndOlderFilesGoAfterTheFileIsReplaced)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& a = AddObject(p, "first");
  TTestLinkedObject& b = AddObject(p, "second");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, true));
  const std::string folder = p.GetObjectFolderName();
  EXPECT_EQ(fs::path(a.fileName).parent_path(), fs::path(folder));
  // Only the number is compared, because the rest of the name differs from one save to the next.
  EXPECT_EQ(fs::path(a.fileName).filename().string().substr(0, 7), "Obj001_");
  EXPECT_EQ(fs::path(b.fileName).filename().string().substr(0, 7), "Obj002_");
  EXPECT_EQ(Read(b.fileName), "second");
  EXPECT_FALSE(p.GetDeepDirty());
  EXPECT_EQ(Files(folder).size(), 3u);  // two objects and Patient.xml
  EXPECT_TRUE(console.Has("0 Patient saved."));

  // Copies are needed because the next save puts new names into a.fileName and b.fileName, after
  // which the old paths could not be looked up.
  const std::string oldA = a.fileName, oldB = b.fileName;
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, true));
  // The list was not cleared after the first save, so an exact match also proves that the first
  // save asked nothing.
  EXPECT_EQ(ask.asked, (std::vector<std::string>{"Update existing patient?",
                                                 "Replace existing object files?"}));
  EXPECT_FALSE(fs::exists(oldA));
  EXPECT_FALSE(fs::exists(oldB));
  EXPECT_EQ(Read(a.fileName), "first");
  // Still two objects and Patient.xml: the older files were removed rather than left beside the
  // new ones.
  EXPECT_EQ(Files(folder).size(), 3u);
  EXPECT_EQ(Rows(patientsFile), 1);
}

TEST_F(PatientSave, AFailedWriteKeepsTheFileTheOldObjectsAndTheLinks)
{
  // A patients file in a one-byte encoding that cannot hold the record's new name.
  std::string head;
  TQXPatient::WriteXMLFileHead(head, TTextEncoding::Ansi());
  TQXPatient::WriteXMLFileTail(head, TTextEncoding::Ansi());
  Write(patientsFile, head);
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& a = AddObject(p, "kept");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  const std::string before = Read(patientsFile);
  const std::string oldName = a.fileName;
  const std::vector<std::string> oldFiles = Files(p.GetObjectFolderName());

  a.data = "changed";
  a.name = "Mesh \xE6\x82\xA3";
  a.SetDirty(true, d_ObjectSaved, "");
  // The new data could go into an object file, but the record's name cannot go into the patients
  // file. The failed save must therefore leave no new object file behind, keep the link on the old
  // one, and leave the object dirty so that the change is not taken for saved.
  EXPECT_FALSE(SavePatientComplete(ask, &p, true, true, false, true));
  EXPECT_EQ(Read(patientsFile), before);
  EXPECT_EQ(a.fileName, oldName);
  EXPECT_EQ(Read(oldName), "kept");
  EXPECT_EQ(Files(p.GetObjectFolderName()), oldFiles);
  EXPECT_TRUE(a.Dirty);
  EXPECT_TRUE(console.Has("2 Saving failed."));
  EXPECT_EQ(ask.asked.back().substr(0, 13), "Could not sav");
}

TEST_F(PatientSave, LinkedObjectsNotReadStayInTheFileAndTheirFilesStay)
{
  TQXPatient& p = Open("1", "Ann");
  AddObject(p, "unread");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  const std::string unreadFile = dynamic_cast<TTestLinkedObject&>(*p.Child(0)).fileName;
  open.RemovePatient(&p);

  // With this switch off the linked object is left out of memory, so the patient shows no children
  // although the file still lists one.
  IncludeLinkedObjects = false;
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  TQXPatient& again = *open.CurrentPatient;
  EXPECT_EQ(again.ChildCount(), 0);
  AddObject(again, "new");
  // This save replaces the patient's block while one of its records is not in memory. That record
  // has to be carried over from the file, and its object file must not be cleared away as an older
  // one; otherwise saving would lose data that was never read.
  ASSERT_TRUE(SavePatientComplete(ask, &again, true, true, false, false));
  EXPECT_EQ(Read(unreadFile), "unread");

  IncludeLinkedObjects = true;
  open.RemovePatient(&again);
  // With the switch on again both records are read, the carried-over one ahead of the one added
  // later.
  ASSERT_EQ(MainOpenPatientArray(open, &ask, patientsFile, {1}, true), 1);
  ASSERT_EQ(open.CurrentPatient->ChildCount(), 2);
  EXPECT_EQ(dynamic_cast<TTestLinkedObject&>(*open.CurrentPatient->Child(0)).data, "unread");
  EXPECT_EQ(dynamic_cast<TTestLinkedObject&>(*open.CurrentPatient->Child(1)).data, "new");
}

// A record kind that holds data but writes no file (no writer of its own).
class TSilentObject : public TTestLinkedObject {
public:
  // Returns normally without creating anything, so the absence of the file is the only sign that
  // nothing was written.
  void SaveDefault(const std::string&) override {}
};

TEST_F(PatientSave, AnObjectThatWritesNoFileKeepsItsOldFile)
{
  TQXPatient& p = Open("1", "Ann");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  auto& silent = static_cast<TSilentObject&>(*p.AddChild(&NewRecord<TSilentObject>));
  silent.loaded = true;
  silent.fileName = (fs::path(p.GetObjectFolderName()) / "scan.tob").string();
  Write(silent.fileName, "original");
  // One unwritten object does not fail the whole save: the result is true, the console names the
  // object, and its link still leads to the original file.
  EXPECT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  EXPECT_TRUE(console.Has("2 Could not save object: " + silent.name));
  EXPECT_EQ(Read(silent.fileName), "original");
}

// A linked object that, while it is written, puts a non-empty folder in the place of one of
// the older object files, so that the older file cannot be deleted afterwards.
class TBlockingObject : public TTestLinkedObject {
public:
  void SaveDefault(const std::string& aFileName) override
  {
    // The object's own file is written first, so its data is saved in full and only the clearing
    // of older files meets the obstacle.
    TTestLinkedObject::SaveDefault(aFileName);
    // The plain file has to go before a folder can take the same path. The inner folder matters
    // too, since an empty folder could be deleted as easily as a file.
    fs::remove(blocked);
    fs::create_directories(fs::path(blocked) / "inside");
  }
  std::string blocked;
};

TEST_F(PatientSave, OlderObjectFilesThatStayAreReported)
{
  TQXPatient& p = Open("1", "Ann");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  const std::string folder = p.GetObjectFolderName();
  // The name has the same Obj, number and underscore form as the files the save writes, so this
  // one passes for a leftover of an earlier save.
  const std::string stale = (fs::path(folder) / "Obj009_00000000.tob").string();
  Write(stale, "stale");
  auto& blocking = static_cast<TBlockingObject&>(*p.AddChild(&NewRecord<TBlockingObject>));
  blocking.loaded = true;
  blocking.data = "new";
  blocking.blocked = stale;
  ask.asked.clear();
  // A leftover that cannot be deleted is only reported: the save returns true, the new object file
  // is complete, and the user gets a box as well as a console line.
  EXPECT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  EXPECT_TRUE(
      console.Has("2 Some patient's objects may not have been saved. Could not delete "
                  "older files in folder " +
                  folder + "."));
  EXPECT_EQ(ask.asked.back(),
            "Could not empty folder for saving patient's objects | Could not delete older files "
            "in folder " +
                folder +
                ".\r\n\r\nYou may not have access permission to this folder, "
                "or some files may be locked by another programme.\r\nSome object files may not be "
                "updated.");
  EXPECT_EQ(Read(blocking.fileName), "new");
  EXPECT_TRUE(console.Has("0 Patient saved."));
}

TEST_F(PatientSave, PatientsFilesThatCannotBeWrittenAreNamed)
{
  TQXPatient& p = Open("1", "Ann");
  const std::string missing = work.File("no folder/p.xml");
  p.FileName = missing;
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, false, false));
  EXPECT_EQ(ask.asked.back(), "Could not save | Could not create file \"" + missing + "\".");
  EXPECT_TRUE(console.Has("2 Saving failed."));

  p.FileName = patientsFile;
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false));
  const std::string before = Read(patientsFile);
  // The file stays readable, so only writing is refused. That must give the message about access,
  // not the one about creating a file seen for the missing folder.
  fs::permissions(patientsFile, fs::perms::owner_read | fs::perms::group_read);
  p.SetName("Anna");
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, false, false));
  EXPECT_EQ(ask.asked.back(), "Could not save | Could not get access to write to file \"" +
                                  patientsFile + "\".\r\nFile may be in use by another programme.");
  fs::permissions(patientsFile, fs::perms::owner_all);
  EXPECT_EQ(Read(patientsFile), before);
}

TEST_F(PatientSave, DecliningTheObjectFolderStillSavesThePatient)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& a = AddObject(p, "one");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  const std::string first = a.fileName;
  a.data = "two";
  ask.replaceObjectFiles = false;
  // Declining concerns the objects alone: the save still returns true, while the link and the file
  // keep "one" and the changed data stays in memory.
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, false));
  EXPECT_TRUE(console.Has("0 Saving of objects cancelled."));
  EXPECT_EQ(a.fileName, first);
  EXPECT_EQ(Read(first), "one");
}

TEST_F(PatientSave, ExistingPatientAskedUnlessNotChecked)
{
  TQXPatient& p = Open("1", "Ann");
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, false, false));
  const std::string once = Read(patientsFile);
  // The patient is already in the file from the first save, so the question comes up; answering no
  // makes the save return false and leaves the file byte for byte as it was.
  ask.overwritePatient = false;
  EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, false, false));
  EXPECT_TRUE(console.Has("0 Saving cancelled."));
  EXPECT_EQ(Read(patientsFile), once);
  // With the fourth argument false nothing is looked up or asked, and the patient is added beside
  // the existing one, which gives two rows with the same ID.
  ASSERT_TRUE(SavePatientComplete(ask, &p, false, false, false, false));
  EXPECT_EQ(Rows(patientsFile), 2);
}

// A file of the wrong kind, or a datasets file without a dataset to write, is refused in
// a box without the error icon (nothing failed); only the console is told when asked.
TEST_F(PatientSave, FilesOfOtherKindsAreRefusedWithAMessage)
{
  TQXPatient& p = Open("1", "Ann");
  struct Case {
    std::string file;
    std::string console;
  } cases[] = {
      {work.File("p.txt"), "2 Error saving Patient. File must have the .XML or .CSV extension"},
      {work.File("p.csv"), "2 Saving failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    p.FileName = c.file;
    console.lines.clear();
    ask.asked.clear();
    EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, false, false));
    EXPECT_TRUE(console.Has(c.console));
    EXPECT_EQ(ask.asked.size(), 1u);
    EXPECT_EQ(ask.errorIcons, std::vector<bool>{false});
    ask.errorIcons.clear();
    // The refusal comes before anything is created, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(c.file));
    console.lines.clear();
    ask.asked.clear();
    // The same save with the fifth argument true is refused just the same, but without a box, so a
    // caller has to look at the result.
    EXPECT_FALSE(SavePatientComplete(ask, &p, false, true, true, false));
    EXPECT_TRUE(ask.asked.empty());
  }
}

TEST_F(PatientSave, SaveCommandPromptsWithoutAFileOrForSaveInto)
{
  TQXPatient& p = Open("1", "Ann");
  ActionSaveExecute(open, ask, false);
  EXPECT_TRUE(fs::exists(patientsFile));
  EXPECT_TRUE(ask.asked.empty());
  // The last argument true brings up the prompt even though the patient already has a file.
  ActionSaveExecute(open, ask, true);
  p.FileName.clear();
  ActionSaveExecute(open, ask, false);
  // Three calls give two prompts: the first had a file name and was not asked to prompt, so it
  // saved directly. Each prompt names the patient by ID.
  EXPECT_EQ(ask.asked, (std::vector<std::string>{"Save 1", "Save 1"}));
  EXPECT_EQ(ask.promptCalls, (std::vector<TCallMode>{scmSave, scmSave}));
  EXPECT_EQ(ask.promptModes, (std::vector<TSaveDlgMode>{sdmPackOrSeparate, sdmPackOrSeparate}));
}

}  // namespace
