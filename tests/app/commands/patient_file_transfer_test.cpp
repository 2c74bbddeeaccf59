/*
 * Chosen patients or dataset lines are copied into another file, an XML patients file is converted
 * to UTF-8, and the browser window that offers both commands is driven through its actions.
 * CopyRowsToFile takes row numbers counted from 1 and asks before it replaces a row already in the
 * destination. TFakeFileQuestions supplies the queued answers and the chosen file name and records
 * every text shown. Since a cancelled or failed copy must leave both files as they were, the tests
 * compare whole files, not single rows.
 */
#include "app/commands/patient_file_transfer.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "app/commands/patient_browser.h"
#include "app/commands/patient_browser_rows.h"
#include "command_test_support.h"
#include "fake_file_questions.h"
#include "framework/program/program_folders.h"
#include "framework/xml/text_encoding.h"
#include "support/outside_tool.h"

namespace {

// A line of an old datasets file: a 112-character head (name, birth date, sex, date
// taken, magnification, comments, template) and the point block `rest`.
std::string Line(const std::string& name, const std::string& rest)
{
  // Name 30, the fields up to the magnification 31, comments 30 and template 21, commas included,
  // make 112. The name may have at most 30 characters: the subtraction is unsigned and would wrap
  // round to a huge count.
  std::string head = name + std::string(30 - name.size(), ' ') + ",3/7/1990  ,F,12/1/2020 ,0.   ," +
                     std::string(30, ' ') + ",Ceph                ";
  // All heads are alike except for the name, so in these tests the name alone decides whether two
  // lines are the same radiograph.
  return head + "," + rest + "\r\n";
}

const std::string kDone = "Copying cancelled. Original files have not been changed.";

class PatientFileTransfer : public CommandTest {
protected:
  std::string Csv(const std::string& name, const std::string& text)
  {
    const std::string file = work.File(name);
    Write(file, text);
    return file;
  }
  // Builds the exact question expected for a duplicate, which begins with the name of the patient.
  static std::string Ask(const std::string& name)
  {
    return name +
           ": Radiograph is already present in the destination file.\r\n\r\nDo you want "
           "to replace it?";
  }
  // The names of the folder's files that start with "~qx" or "qx".
  std::vector<std::string> TemporaryFiles()
  {
    std::vector<std::string> names;
    // The order of a directory_iterator is unspecified, so the result is only suited to
    // comparisons with no name or a single one.
    for (const auto& entry : std::filesystem::directory_iterator(work.File("")))
      if (const std::string name = entry.path().filename().string();
          name.rfind("~qx", 0) == 0 || name.rfind("qx", 0) == 0)
        names.push_back(name);
    return names;
  }
  TFakeFileQuestions files;
};

TEST_F(PatientFileTransfer, DatasetLinesAreAppendedOrReplacedAsAnswered)
{
  const std::string source =
      Line("Ann", "1") + Line("Bob", "2") + Line("Cid", "3") + Line("Ann", "4") + Line("Dan", "5");
  // Eve is not in the source and must survive every copy; Dan is not in here and is therefore
  // appended without a question.
  const std::string dest =
      Line("Bob", "old") + Line("Eve", "9") + Line("Ann", "old") + Line("Cid", "old");
  struct Case {
    std::vector<int32_t> rows;
    // Taken from the front, one for each question. An answer for all rows stands alone, since no
    // further question follows it.
    std::deque<int> answers;
    std::string expected;  // empty: the destination stays as it was
    size_t questions;
  };
  // In the first case rows 5, 2, 3 are handled in the order of the source: Bob is asked about and
  // answered Yes, Cid is answered No, and Dan is new. The old Bob leaves the front, and the new
  // Bob and then Dan go to the end. In the last case Cancel at Cid also discards the Yes already
  // given for Bob.
  const Case cases[] = {
      // Yes moves the replaced line to the end, in its new form; No leaves the old one.
      {{5, 2, 3},
       {rqYes, rqNo},
       Line("Eve", "9") + Line("Ann", "old") + Line("Cid", "old") + Line("Bob", "2") +
           Line("Dan", "5"),
       2},
      // Yes to All answers the later duplicates without asking.
      {{2, 3},
       {rqYesToAll},
       Line("Eve", "9") + Line("Ann", "old") + Line("Bob", "2") + Line("Cid", "3"),
       1},
      {{2, 3, 5}, {rqNoToAll}, dest + Line("Dan", "5"), 1},
      // Two lines matching one destination line, both Yes: it goes once, both come.
      {{1, 4},
       {rqYes, rqYes},
       Line("Bob", "old") + Line("Eve", "9") + Line("Cid", "old") + Line("Ann", "1") +
           Line("Ann", "4"),
       2},
      {{5, 2, 3}, {rqYes, rqCancel}, "", 2},
  };
  for (const Case& c : cases) {
    // Both files are written anew for each case, because a successful copy changes the
    // destination.
    const std::string src = Csv("source.csv", source);
    const std::string dst = Csv("dest.csv", dest);
    files.asked.clear();
    files.replaceAnswers = c.answers;
    EXPECT_EQ(CopyRowsToFile(src, dst, c.rows, files), !c.expected.empty());
    EXPECT_EQ(Read(dst), c.expected.empty() ? dest : c.expected) << c.rows.size();
    EXPECT_EQ(Read(src), source);
    // A cancelled copy adds one closing message to the questions, hence the extra 1.
    EXPECT_EQ(files.asked.size(), c.questions + (c.expected.empty() ? 1 : 0));
    // The first question is about the lowest chosen row that is already present: row 1 is Ann, and
    // in every other case it is row 2, Bob, even where 5 is listed first.
    EXPECT_EQ(files.asked[0], Ask(c.rows[0] == 1 ? "Ann" : "Bob"));
    if (c.expected.empty()) {
      EXPECT_EQ(files.asked.back(), kDone);
    }
  }
}

TEST_F(PatientFileTransfer, CopyIntoANewFileAndRefusals)
{
  const std::string src = Csv("source.csv", Line("Ann", "1") + Line("Bob", "2") + Line("Cid", "3"));
  const std::string dst = work.File("NEW.CSV");
  // Rows 3 and 1 arrive as Ann and Cid, in the order of the source and not of the selection. The
  // upper-case extension counts as CSV, and a destination that does not exist yet is created.
  ASSERT_TRUE(CopyRowsToFile(src, dst, {3, 1}, files));
  EXPECT_EQ(Read(dst), Line("Ann", "1") + Line("Cid", "3"));
  EXPECT_TRUE(files.asked.empty());

  const std::string xml = work.File("p.xml");
  EXPECT_FALSE(CopyRowsToFile(src, xml, {1}, files));
  // The formats agree here, so this call gets past the first check and is refused only because
  // both paths are the same.
  EXPECT_FALSE(CopyRowsToFile(src, src, {1}, files));
  EXPECT_FALSE(std::filesystem::exists(xml));
  EXPECT_EQ(files.asked,
            (std::vector<std::string>{"Cannot copy: Source and destination files need to be of "
                                      "the same format:\r\nboth CSV, or both XML.",
                                      "Cannot copy: Source and destination files are the same."}));
}

TEST_F(PatientFileTransfer, ReadOnlyDestinationIsLeftWhole)
{
  const std::string src = Csv("source.csv", Line("Ann", "1"));
  const std::string dst = Csv("dest.csv", Line("Bob", "2"));
  // Without write permission the copy has to fail before the destination is touched. Two messages
  // follow, first the likely cause and then the assurance that nothing has changed.
  std::filesystem::permissions(dst, std::filesystem::perms::owner_read);
  EXPECT_FALSE(CopyRowsToFile(src, dst, {1}, files));
  std::filesystem::permissions(dst, std::filesystem::perms::owner_all);
  EXPECT_EQ(Read(dst), Line("Bob", "2"));
  EXPECT_EQ(files.asked,
            (std::vector<std::string>{
                "Error copying. Destination file may be Read-only.",
                "Error during copying. Original files have not been changed."}));
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// The copy goes through a temporary file beside the destination that is gone afterwards;
// the destination keeps its permissions.
TEST_F(PatientFileTransfer, CopyLeavesNoTemporaryFileAndKeepsPermissions)
{
  namespace fs = std::filesystem;
  const std::string src = Csv("source.csv", Line("Ann", "1") + Line("Bob", "2"));
  const std::string dst = Csv("dest.csv", Line("Bob", "old"));
  // Read and write for the owner and read for the group, 0640. A file newly created under the
  // common umask 022 would be 0644, so finding 0640 afterwards shows that the mode was carried
  // over to the replacement.
  fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files.replaceAnswers = {rqYes};
  ASSERT_TRUE(CopyRowsToFile(src, dst, {1, 2}, files));
  EXPECT_EQ(Read(dst), Line("Ann", "1") + Line("Bob", "2"));
  EXPECT_EQ(fs::status(dst).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  // An occupied temporary name is passed over.
  Write(work.File("~qx0001.bak"), "x");
  // The occupied name must be neither overwritten nor removed: it is the only temporary file left,
  // and the copy itself still succeeds.
  ASSERT_TRUE(CopyRowsToFile(src, work.File("other.csv"), {2}, files));
  EXPECT_EQ(Read(work.File("other.csv")), Line("Bob", "2"));
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"~qx0001.bak"});
}

// The patients copied into a patients file are where every reader counts them: xmllint's
// count of patient elements agrees with the browser's rows.
TEST_F(PatientFileTransfer, CopiedPatientsAreCountedAlikeByTheBrowserAndXmllint)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n";
  // The second patient is an empty self-closing element. It has to count as a row, otherwise row 3
  // would not be Cid.
  const std::string src =
      Csv("source.xml", head +
                            "<patient><ID>1</ID><name>Ann</name></patient>\n<patient/>\n"
                            "<patient><ID>3</ID><name>Cid</name></patient>\n</patients>\n");
  const std::string dst =
      Csv("dest.xml", head + "<patient><ID>9</ID><name>Zoe</name></patient>\n</patients>\n");
  // Two rows join the one already there, which makes three. If the copy fails, the first recorded
  // message is printed with the failure.
  ASSERT_TRUE(CopyRowsToFile(src, dst, {3, 2}, files))
      << (files.asked.empty() ? "" : files.asked[0]);
  std::vector<TBrowserRow> rows;
  ASSERT_TRUE(ListBrowserRows(dst, TBrowserFilter{}, rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Cid");
  // The path stands in single quotes so that the shell passes it on as one argument even when it
  // contains spaces.
  const std::string command = "/usr/bin/xmllint --xpath 'count(//patient)' '" + dst + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[64] = {};
  const size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  // xmllint prints the count followed by a line end, which the expected text therefore includes.
  EXPECT_EQ(std::string(buffer, n), std::to_string(rows.size()) + "\n");
}

TEST_F(PatientFileTransfer, ConversionDecodesKeepsTheRootTagAndBacksUp)
{
  struct Case {
    std::string before, after;
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  // In ISO-8859-1 é is the single byte E9; in UTF-8 it becomes the two bytes C3 A9. The conversion
  // also turns plain \n into \r\n and ends the last line. The declaration is replaced as a whole,
  // so a root tag that shares its line has to be moved to a line of its own.
  const Case cases[] = {
      // The root tag on the declaration's line stays.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><patients>\n<patient><name>Jos\xE9</name>"
       "</patient>\n</patients>",
       decl + "<patients>\r\n<patient><name>Jos\xC3\xA9</name></patient>\r\n</patients>\r\n"},
      // No declaration: one goes in front.
      {"<patients>\r\n</patients>\r\n", decl + "<patients>\r\n</patients>\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertedToUTF8(c.before, *TTextEncoding::Named("ISO-8859-1")), c.after);

  const std::string file = Csv("patients.xml", cases[0].before);
  // The first backup name is taken, so the original has to go to .~2 and the older backup stays as
  // it is.
  Write(work.File("patients.~1"), "older");
  ASSERT_TRUE(ConvertToUTF8(file, *TTextEncoding::Named("ISO-8859-1"), files));
  EXPECT_EQ(Read(file), cases[0].after);
  EXPECT_EQ(Read(work.File("patients.~2")), cases[0].before);
  EXPECT_EQ(Read(work.File("patients.~1")), "older");
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  EXPECT_TRUE(files.asked.empty());
}

TEST_F(PatientFileTransfer, BrowserOffersConversionOnlyForOtherEncodingsAndListsOldFiles)
{
  const std::string file = Csv(
      "patients.xml",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><patients>\n<patient><ID>1</ID><name>Jos\xE9"
      "</name></patient>\n</patients>\n");
  TOpenXRayDlg browser(open, ask);
  // Set before any action is triggered, so that dialogs and messages go to the fake and the test
  // does not wait for a user.
  browser.SetFileQuestions(&files);
  EXPECT_EQ(browser.ActionCopyTo->toolTip(), "Copy to File");
  EXPECT_EQ(browser.ActionCopyTo->statusTip(), "Copy selected items to another file.");
  EXPECT_EQ(browser.ActionConvert->toolTip(), "Convert encoding");
  EXPECT_EQ(browser.ActionConvert->statusTip(), "Convert character encoding to UTF-8.");
  EXPECT_EQ(browser.ConvertBut->toolTip(), "Convert encoding");
  EXPECT_EQ(browser.ConvertBut->statusTip(), "Convert character encoding to UTF-8.");
  browser.FileOpen(file);
  // A child widget counts as not visible in Qt until its window is shown, and this window never
  // is. isHidden tells whether the button itself has been hidden.
  EXPECT_FALSE(browser.ConvertBut->isHidden());
  browser.ActionConvert->trigger();
  // After the conversion the browser has read the file again: it is UTF-8 now, so there is nothing
  // left to offer, and the name appears decoded in the list below.
  EXPECT_TRUE(browser.ConvertBut->isHidden());
  ASSERT_EQ(browser.ListViewXML->topLevelItemCount(), 1);
  EXPECT_EQ(browser.ListViewXML->topLevelItem(0)->text(2), QString::fromUtf8("Jos\xC3\xA9"));

  // An old datasets file lists its lines; every line keeps its number under the filter.
  const std::string csv = Csv("old.csv", Line("Ann", "1") + Line("Bob", "2,\"img.png\""));
  browser.FileOpen(csv);
  // XML patients and old dataset lines have separate list widgets, and conversion is not offered
  // for the old format.
  EXPECT_TRUE(browser.ListViewXML->isHidden());
  EXPECT_TRUE(browser.ConvertBut->isHidden());
  ASSERT_EQ(browser.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(browser.ListView->topLevelItem(1)->text(1), "Bob");
  EXPECT_EQ(browser.ListView->topLevelItem(1)->text(4), "Ceph");
  // The quoted text after the first number of Bob's line is shown as the image name.
  EXPECT_EQ(browser.ListView->topLevelItem(1)->text(6), "img.png");
  browser.ListView->topLevelItem(1)->setSelected(true);
  // Items count from 0 and records from 1, so the second item is record 2, the number that
  // CopyRowsToFile expects.
  EXPECT_EQ(browser.SelectedRecords(), std::vector<int32_t>{2});
  // "Copy to..." of the selected line: the dialog opens first in the default patient-file
  // folder, then where the last file was chosen.
  files.saveFile = work.File("copy.csv");
  files.asked.clear();
  browser.ActionCopyTo->trigger();
  // Only the title of the file dialog is recorded: copy.csv is new, so no question about replacing
  // follows.
  EXPECT_EQ(files.asked, std::vector<std::string>{"Select the destination file"});
  EXPECT_EQ(files.dialogFolder, DataFilePath);
  EXPECT_EQ(Read(work.File("copy.csv")), Line("Bob", "2,\"img.png\""));
  // A name without extension gets ".xml", which is not the listed file's format.
  files.saveFile = work.File("plain");
  files.asked.clear();
  browser.ActionCopyTo->trigger();
  // The folder of copy.csv is remembered from the first copy and takes the place of DataFilePath.
  EXPECT_EQ(files.dialogFolder, std::filesystem::path(work.File("copy.csv")).parent_path().string());
  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[1],
            "Cannot copy: Source and destination files need to be of the same format:\r\nboth "
            "CSV, or both XML.");
  // The name had already become plain.xml when the formats were compared, and the refusal comes
  // before any file is created.
  EXPECT_FALSE(std::filesystem::exists(work.File("plain.xml")));
}

}  // namespace
