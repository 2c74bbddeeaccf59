/*
 * Patients are removed from an XML patients file by row and from an old-format file by line
 * number, and the folders with their objects are deleted in a separate step. ActionDeleteExecute
 * asks for confirmation and chooses by extension between the two kinds of file. DeleteFromXMLFile
 * returns the names of folders that may go too, and DeleteObjectsFolder takes such a name together
 * with the base folder. Whatever fails or is declined must leave the file as it was, so the tests
 * read its contents again after each refusal.
 */
#include "app/commands/patient_file_delete.h"

#include <cstdio>
#include <filesystem>

#include "app/commands/patient_save.h"
#include "command_test_support.h"

namespace fs = std::filesystem;

namespace {

using PatientFileDelete = CommandTest;
using Names = std::vector<std::string>;

TEST_F(PatientFileDelete, OffersOnlyExistingFoldersOfTheRemovedPatients)
{
  // Rows: 3 "c" (no objects), 2 "b" (objects), 1 "a" (objects, folder gone later).
  std::string folderA, folderB;
  for (const char* id : {"a", "b", "c"}) {
    TQXPatient& p = Open(id, "P");
    // Without objects "c" has no folder, so it must add nothing to the list of offered folders.
    if (std::string(id) != "c") AddObject(p, id);
    ASSERT_TRUE(SavePatientComplete(ask, &p, std::string(id) != "c", true, true, false));
    if (std::string(id) == "a") folderA = p.GetObjectFolderName();
    if (std::string(id) == "b") folderB = p.GetObjectFolderName();
  }
  // The saved patient still refers to this folder, but one that is gone from the disk must not be
  // offered.
  fs::remove_all(folderA);
  ask.asked.clear();
  const Names offered = DeleteFromXMLFile(ask, patientsFile, {1, 2, 3});
  ASSERT_EQ(ask.asked.size(), 1u);
  EXPECT_EQ(ask.asked[0].substr(0, 17), "Patients deleted.");
  EXPECT_TRUE(ask.warned.empty());  // the folder question has no icon
  // The names offered are relative to the base folder, which is why the next call passes
  // work.Str() along with the name.
  EXPECT_EQ(offered, Names{fs::path(folderB).filename().string()});
  EXPECT_TRUE(DeleteObjectsFolder(work.Str(), offered[0]));
  EXPECT_FALSE(fs::exists(folderB));

  ask.asked.clear();
  // An empty selection ends quietly: no question and no message.
  EXPECT_TRUE(DeleteFromXMLFile(ask, patientsFile, {}).empty());
  EXPECT_TRUE(ask.asked.empty());
}

TEST_F(PatientFileDelete, FailuresAreReportedAndLeaveTheFile)
{
  const std::string text = work.File("notes.txt");
  Write(text, "not a patients file\n");
  EXPECT_TRUE(DeleteFromXMLFile(ask, text, {1}).empty());
  EXPECT_EQ(ask.asked,
            Names{"Could not read from file:\r\n" + text + " | No patient was deleted."});
  EXPECT_EQ(Read(text), "not a patients file\n");
  ask.asked.clear();
  EXPECT_TRUE(DeleteFromXMLFile(ask, "", {1}).empty());
  EXPECT_EQ(ask.asked, Names{"No file name"});
}

TEST_F(PatientFileDelete, OldFormatLinesAreRemovedByNumber)
{
  const std::string file = work.File("old.csv");
  struct Case {
    std::vector<int32_t> lines;
    std::string after;
  } cases[] = {
      {{2}, "one\r\nthree\nfour"},
      {{4, 1}, "two\nthree\n"},
      {{9}, "one\r\ntwo\nthree\nfour"},
  };
  for (const Case& c : cases) {
    Write(file, "one\r\ntwo\nthree\nfour");
    EXPECT_TRUE(DeleteFromFile(ask, file, c.lines));
    EXPECT_EQ(Read(file), c.after);
  }
  EXPECT_FALSE(DeleteFromFile(ask, work.File("missing.csv"), {1}));
  // The list holds this one message only, so the three cases above passed without any.
  EXPECT_EQ(ask.asked, Names{"Error deleting patient or dataset."});
}

TEST_F(PatientFileDelete, OldFormatRewriteTakesTheNextFreeTemporaryName)
{
  const std::string file = work.File("old.csv");
  Write(file, "one\ntwo\n");
  // An unusual mode, so that the check below can tell whether the rewritten file took over the
  // permissions of the old one.
  fs::permissions(file, fs::perms(0640));
  char name[16];
  // Takes the 255 names from 0001 to 00FF. The number is written as four upper-case hex digits, so
  // the next one is 0100.
  for (int k = 1; k <= 0xFF; ++k) {
    std::snprintf(name, sizeof name, "~qx%04X.tmp", k);
    Write(work.File(name), "taken");
  }
  // ~qx00FF.tmp is followed by ~qx0100.tmp, which is renamed over the file.
  EXPECT_TRUE(DeleteFromFile(ask, file, {1}));
  EXPECT_EQ(Read(file), "two\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_FALSE(fs::exists(work.File("~qx0100.tmp")));
  EXPECT_EQ(Read(work.File("~qx00FF.tmp")), "taken");
  EXPECT_TRUE(ask.asked.empty());

  // With 0100 taken as well the search gives up instead of going on to 0101, and the file keeps
  // its one remaining line.
  Write(work.File("~qx0100.tmp"), "taken");
  EXPECT_FALSE(DeleteFromFile(ask, file, {1}));
  EXPECT_EQ(ask.asked, Names{"Unable to create temporary file"});
  EXPECT_EQ(Read(file), "two\n");

  // A file that may not be replaced is kept, and no temporary file is left.
  fs::remove(work.File("~qx0001.tmp"));
  // On POSIX systems a rename needs write access to the folder, not to the file it replaces, so a
  // plain rename would succeed here. The refusal has to come from the mode of the file itself.
  // Freeing ~qx0001.tmp first makes sure that the failure is not the one about temporary names
  // again.
  fs::permissions(file, fs::perms(0440));
  ask.asked.clear();
  EXPECT_FALSE(DeleteFromFile(ask, file, {1}));
  EXPECT_EQ(ask.asked, Names{"Error deleting patient or dataset."});
  EXPECT_EQ(Read(file), "two\n");
  EXPECT_FALSE(fs::exists(work.File("~qx0001.tmp")));
}

TEST_F(PatientFileDelete, DeleteCommandAsksFirstAndPicksTheFileKind)
{
  // The upper-case extension has to be recognised as an old-format file too.
  const std::string csv = work.File("old.CSV");
  Write(csv, "one\ntwo\n");
  // Starts with a leftover entry to show that the list is emptied even when the command stops
  // early because nothing is selected.
  Names folders{"stale"};
  EXPECT_FALSE(ActionDeleteExecute(ask, csv, {}, folders));
  EXPECT_TRUE(ask.asked.empty());
  EXPECT_TRUE(folders.empty());
  ask.yes = false;
  EXPECT_FALSE(ActionDeleteExecute(ask, csv, {1}, folders));
  EXPECT_EQ(Read(csv), "one\ntwo\n");
  // The confirmation carries a warning icon and is therefore recorded in warned as well, unlike
  // the question about folders.
  EXPECT_EQ(ask.warned, Names{"This will permanently delete all selected radiographs"});
  ask.yes = true;
  EXPECT_TRUE(ActionDeleteExecute(ask, csv, {1}, folders));
  EXPECT_EQ(Read(csv), "two\n");

  // Any other name is a patients XML file: a plain text file is refused unchanged.
  const std::string text = work.File("notes.txt");
  Write(text, "one\ntwo\n");
  ask.asked.clear();
  EXPECT_TRUE(ActionDeleteExecute(ask, text, {1}, folders));
  // The confirmation comes first, then the failure to read. The command returns true although no
  // row was removed, so its result does not tell whether the file changed.
  ASSERT_EQ(ask.asked.size(), 2u);
  EXPECT_EQ(ask.asked[1].substr(0, 25), "Could not read from file:");
  EXPECT_EQ(Read(text), "one\ntwo\n");
}

TEST_F(PatientFileDelete, FolderDeletionStaysBelowTheBaseFolder)
{
  fs::create_directories(work.File("inner/deep"));
  fs::create_directory(templates.File("outside"));
  // The link lies inside the base folder but leads out of it; following it would delete a folder
  // that belongs elsewhere.
  fs::create_directory_symlink(templates.File("outside"), work.File("link"));
  // Each name leads away from the base folder in its own way. An absolute path such as /tmp
  // replaces the base when std::filesystem joins the two, and inner/../.. looks like a subfolder
  // but resolves to the parent of the base.
  for (const char* name : {"../", "/tmp", "link", "inner/../..", ""})
    EXPECT_FALSE(DeleteObjectsFolder(work.Str(), name)) << name;
  EXPECT_TRUE(fs::exists(templates.File("outside")));
  // The folder still contains "deep", so the deletion has to be recursive.
  EXPECT_TRUE(DeleteObjectsFolder(work.Str(), "inner"));
  EXPECT_FALSE(fs::exists(work.File("inner")));
}

}  // namespace
