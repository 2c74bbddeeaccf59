/*
 * Tests the batch run, which opens chosen patients of an input file, runs a list of commands on
 * each, appends the result to an output file and closes the patient again. Some tests call
 * RunBatch directly; others work the dialog, with its file picker and message box replaced by
 * lambdas. The batch shares the list of open patients with the user, so several tests check that
 * no patient of the batch stays open and that the user's own patient is left alone. Results are
 * read back from the output file.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands/exchange/batch_process.h"
#include "app/commands/exchange/batch_process_form.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/patient_close.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "exchange_test_support.h"
#include "support/help_topics.h"

class BatchTest : public ExchangeTest {
protected:
  void SetUp() override
  {
    ExchangeTest::SetUp();
    input = work.File("input.xml");
    output = work.File("output.xml");
    // The resulting order makes A record 1, B record 2 and C record 3, and the record numbers in
    // the tests rely on it.
    for (const char* id : {"C", "B", "A"}) {  // each goes first: A, B, C
      TQXPatient p;
      p.SetID(id);
      p.SetName(std::string("Name ") + id);
      AddDataset(p, {{1, 2}});
      ASSERT_TRUE(p.SaveToXMLFileAppend(input));
    }
  }
  // The batch takes the records of the input file.
  void PickFromInput(TBatchProcessFrm& form, std::vector<int32_t> records)
  {
    // The record list is captured by value because the parameter is gone by the time the form
    // calls this. Returning true stands for a user who confirmed the choice.
    form.pickRecords = [this, records](std::string& f, std::vector<int32_t>& r) {
      f = input;
      r = records;
      return true;
    };
  }
  // The IDs of the patients of a file, in file order.
  static std::vector<std::string> Ids(const std::string& file)
  {
    std::vector<std::string> ids;
    // Records count from 1 and the number of them is not known beforehand, so reading goes on
    // until a load fails or gives no ID. A file that does not exist therefore yields an empty
    // list.
    for (int32_t i = 1;; ++i) {
      TQXPatient p;
      if (p.LoadFromXMLFile(file, i) != 0 || p.GetID().empty()) return ids;
      ids.push_back(p.GetID());
    }
  }

  std::string input, output;
};

TEST_F(BatchTest, EmptyListSavesEachSelectedPatientOnceAndClosesIt)
{
  TQXPatient& mine = Open("MINE", "The user's");
  // Record 1 is listed twice but saved once, so 3, 1, 1 gives two saved patients, C and A. The
  // command list is empty, so they are only copied.
  const TBatchSummary summary = RunBatch(open, ask, input, {3, 1, 1}, {}, output, {});
  EXPECT_EQ(summary.saved, 2);
  EXPECT_TRUE(summary.failures.empty());
  auto ids = Ids(output);
  // Sorted because this test is about which patients were saved, not about their order in the
  // file.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(open.Slot(0), &mine);
}

// Lines of an old datasets file are processed in the order chosen, a line chosen twice
// twice, each appended to the output file.
TEST_F(BatchTest, ALineOfADatasetsFileChosenTwiceIsProcessedTwice)
{
  // The columns have fixed widths: a name of 7 characters plus 23 spaces fills 30, and the
  // template name of 13 characters is padded with 7 spaces to 20.
  const std::string head = ",1/2/1980  ,M,5/6/2021  ,0.   ,                              ,";
  const std::string tail = std::string(SampleTemplate).append(20 - SampleTemplate.size(), ' ') +
                           ",10,20,30,40,50,5,6\r\n";
  const std::string csv = work.File("old.csv");
  Write(csv, "Ann Lee" + std::string(23, ' ') + head + tail + "Bob Roe" + std::string(23, ' ') +
                 head + tail);
  const std::string out = work.File("out.csv");
  // Unlike records of a patients file, repeated lines are kept: 2, 2, 1 gives Bob, Bob, Ann and a
  // count of 3.
  const TBatchSummary summary = RunBatch(open, ask, csv, {2, 2, 1}, {}, out, {});
  EXPECT_EQ(summary.saved, 3);
  EXPECT_TRUE(summary.failures.empty());
  std::vector<std::string> names;
  std::istringstream lines(Read(out));
  // Both names are exactly 7 characters long, so the start of each line is enough to tell them
  // apart.
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, 7));
  EXPECT_EQ(names, (std::vector<std::string>{"Bob Roe", "Bob Roe", "Ann Lee"}));
  EXPECT_EQ(open.NumberOfPatients(), 0);
}

TEST_F(BatchTest, CommandsThatMoveAwayFromTheProcessedPatientNeverTouchTheUsersPatient)
{
  TQXPatient& mine = Open("MINE", "The user's");
  // Marked as changed so that a batch which saved or reset the wrong patient would show in the
  // checks at the end of the loop.
  mine.SetDirty(true, d_PatientSaved, "");
  const std::string minesFile = mine.FileName;
  struct Case {
    const char* what;
    std::function<void()> command;
    int saved;
    size_t failures;
  };
  // Changing the current patient or throwing does not stop the save, so B is written and no
  // failure is listed. Closing the processed patient leaves nothing to save, which counts as one
  // failure and none saved.
  const Case cases[] = {
      {"makes the user's patient current", [&] { open.SetSelected(&mine, nullptr); }, 1, 0},
      {"closes the current patient", [&] { PatientClose(open, ask, open.CurrentPatient, false); },
       0, 1},
      {"throws", [] { throw std::runtime_error("failed"); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Saving appends, so a B written by an earlier case would still be found if the file stayed.
    std::filesystem::remove(output);
    const TBatchSummary summary =
        RunBatch(open, ask, input, {2}, {{c.what, c.command}}, output, {});
    EXPECT_EQ(summary.saved, c.saved);
    EXPECT_EQ(summary.failures.size(), c.failures);
    EXPECT_EQ(Ids(output), c.saved ? std::vector<std::string>{"B"} : std::vector<std::string>{});
    ASSERT_EQ(open.NumberOfPatients(), 1);
    EXPECT_EQ(open.Slot(0), &mine);
    EXPECT_TRUE(mine.GetDeepDirty());
    EXPECT_EQ(mine.FileName, minesFile);
  }
}

TEST_F(BatchTest, FailedSaveIsListedNotCounted)
{
  // The folder in the output path does not exist, so the save fails. The patient must still be
  // closed afterwards.
  const TBatchSummary summary =
      RunBatch(open, ask, input, {1}, {}, work.File("missing/folder/out.xml"), {});
  EXPECT_EQ(summary.saved, 0);
  ASSERT_EQ(summary.failures.size(), 1u);
  EXPECT_NE(summary.failures[0].find("could not be saved"), std::string::npos);
  EXPECT_EQ(open.NumberOfPatients(), 0);
}

TEST_F(BatchTest, DialogRefusesBeforeOpeningAnything)
{
  TBatchProcessFrm form(open, ask, {});
  std::vector<QString> titles;
  // Keeps the titles for the checks and answers at once, so no real message box waits for a user.
  form.showMessage = [&](const QString& title, const QString&, TTaskDialogIcon,
                         TTaskDialogCommonButtons) {
    titles.push_back(title);
    return mrYes;
  };
  PickFromInput(form, {1});
  form.show();
  struct Case {
    std::string output;
    const char* refusal;
  };
  const Case cases[] = {
      {"", "No output file has been selected"},
      {work.File("out.txt"), "Error saving Patient. File must have the .XML or .CSV extension"},
      {input, "Source and Destination files are the same"},
  };
  // The input is chosen first, since otherwise the form would stop at the missing datasets and
  // never reach the checks on the output name.
  form.FileInButClick();
  for (const Case& c : cases) {
    form.FileOutEd->setText(QString::fromStdString(c.output));
    form.BatchOKBtnClick();
    EXPECT_EQ(titles.back(), c.refusal);
  }
  // The capital extension must be accepted, so that the only remaining reason to refuse is the
  // lack of room.
  form.FileOutEd->setText(QString::fromStdString(work.File("out.XML")));
  // Fills every slot, leaving no place where the batch could open a patient.
  for (int i = 0; i < TOpenPatients::SlotCount; ++i) Open("P" + std::to_string(i), "Full");
  form.BatchOKBtnClick();
  EXPECT_EQ(titles.back(), "No room for more patients in Morvane");
  EXPECT_FALSE(std::filesystem::exists(work.File("out.XML")));
}

// Nothing chosen to process is refused; an existing output file is replaced only when the
// user answers Yes, and one that cannot be removed stops the batch before it opens anything.
TEST_F(BatchTest, DialogAsksBeforeReplacingAnExistingOutputFile)
{
  TBatchProcessFrm form(open, ask, {});
  struct Shown {
    QString title;
    TTaskDialogIcon icon;
  };
  std::vector<Shown> shown;
  // Captured by reference below, so one lambda serves for both the No and the Yes answer.
  int answer = mrNo;
  form.showMessage = [&](const QString& title, const QString&, TTaskDialogIcon icon,
                         TTaskDialogCommonButtons) {
    shown.push_back({title, icon});
    return answer;
  };
  PickFromInput(form, {1});
  form.show();
  Write(output, "old");
  form.FileOutEd->setText(QString::fromStdString(output));
  // The output file exists already, yet the missing input is reported first and no question about
  // overwriting appears.
  form.BatchOKBtn->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.back().title, "No datasets have been selected");

  form.FileInBut->click();
  // Cleared before each click, so the counts cover the messages of that click alone.
  shown.clear();
  form.BatchOKBtn->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Output file already exists. Overwrite it?");
  EXPECT_EQ(shown[0].icon, tdiWarning);
  // After No the file keeps its old text and no patient has been opened.
  EXPECT_EQ(Read(output), "old");
  EXPECT_EQ(open.NumberOfPatients(), 0);

  answer = mrYes;
  shown.clear();
  form.BatchOKBtn->click();
  // The first message is the question about overwriting, the second the summary of the finished
  // run.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].title, "Patients saved: 1. Not saved: 0");
  EXPECT_EQ(Ids(output), (std::vector<std::string>{"A"})) << "the old file is gone, not added to";

  const std::string busy = work.File("busy.xml");
  // A folder that is not empty takes the place of the output file. It exists, so the question is
  // asked, but it cannot be removed like a file, and the error follows.
  std::filesystem::create_directories(busy + "/inside");
  form.FileOutEd->setText(QString::fromStdString(busy));
  shown.clear();
  form.BatchOKBtn->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].title, QString::fromStdString("Could not overwrite output file " + busy));
  EXPECT_EQ(shown[1].icon, tdiError);
  EXPECT_EQ(open.NumberOfPatients(), 0);
  EXPECT_EQ(form.BatchOKBtn->text(), "Process and Save");
}

// While a batch runs only its Cancel button is live; a Cancel in the middle of a
// patient's list ends the batch without saving that patient half processed.
TEST_F(BatchTest, CancelWhileRunningStopsWithoutSavingAHalfProcessedPatient)
{
  // The command below needs the form, which is built after it, so it goes through this pointer. It
  // is set before the batch starts.
  TBatchProcessFrm* batch = nullptr;
  std::vector<std::string> looked, after;
  QStringList live;
  const char* const names[] = {"Label1",       "FileInBut", "FileInLbl",    "FileInEd",
                               "Label2",       "ActionsLB", "AllActionsCB", "AddActionBut",
                               "DelActionBut", "Label6",    "FileOutBut",   "FileOutEd",
                               "BatchOKBtn",   "CancelBut", "HelpBut",      "ProgressBar1"};
  TBatchProcessFrm form(open, ask,
                        {{"Look and cancel",
                          [&] {
                            looked.push_back(open.CurrentPatient->GetID());
                            for (const char* name : names)
                              if (batch->findChild<QWidget*>(name)->isEnabled()) live << name;
                            live << batch->BatchOKBtn->text();
                            // During the run this button reads "Cancel", so clicking it from
                            // inside a command asks the batch to stop and does not start a second
                            // one.
                            batch->BatchOKBtn->click();
                          }},
                         {"Afterwards", [&] { after.push_back(open.CurrentPatient->GetID()); }}});
  batch = &form;
  QStringList titles, texts;
  form.showMessage = [&](const QString& title, const QString& text, TTaskDialogIcon,
                         TTaskDialogCommonButtons) {
    titles << title;
    texts << text;
    return mrYes;
  };
  PickFromInput(form, {1, 2, 3});
  form.show();
  form.FileInBut->click();
  form.FileOutEd->setText(QString::fromStdString(output));
  // Both commands are added through the dialog. With no current row a new entry goes to the end of
  // the list, so they run in the order of the loop.
  for (int i : {0, 1}) {
    form.AllActionsCB->setCurrentIndex(i);
    form.ActionsLB->setCurrentRow(-1);
    form.AddActionBut->click();
  }
  ASSERT_EQ(form.ActionsLB->count(), 2);
  ASSERT_EQ(form.ActionsLB->item(0)->text(), "Look and cancel");
  form.BatchOKBtn->click();

  // The cancel takes effect between two commands: the first one has seen A, the second never runs,
  // and records 2 and 3 are not opened.
  EXPECT_EQ(looked, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(live, QStringList({"Label1", "Label2", "BatchOKBtn", "ProgressBar1", "Cancel"}));
  // Only A was begun, so one patient counts as not saved, not all three chosen.
  EXPECT_EQ(titles, QStringList({"Patients saved: 0. Not saved: 1"}));
  EXPECT_TRUE(texts.value(0).contains("not saved")) << texts.value(0).toStdString();
  EXPECT_TRUE(Ids(output).empty());
  EXPECT_EQ(open.NumberOfPatients(), 0);
  // The caption and the controls must return to their idle state, or the dialog could not be used
  // for another run.
  EXPECT_EQ(form.BatchOKBtn->text(), "Process and Save");
  EXPECT_TRUE(form.FileInBut->isEnabled());
  EXPECT_TRUE(form.FileOutEd->isEnabled());
}

// The command at work is shown selected on the screen while it runs, each in turn.
TEST_F(BatchTest, TheRunningCommandIsShownSelectedWhileItRuns)
{
  TBatchProcessFrm* batch = nullptr;
  std::vector<bool> shownSelected;
  // Runs as the batch command itself, so it sees the dialog exactly as it looks while a command is
  // at work.
  const auto look = [&] {
    QListWidget* list = batch->ActionsLB;
    const int row = list->currentRow();
    // The rows as the screen shows them: the running one against the other one.
    const auto onScreen = [&](int r) {
      const QRect item = list->visualItemRect(list->item(r));
      // The point lies a third of the row's width right of its centre, five sixths of the way
      // across, where the short label does not reach and the background shows. It is mapped to the
      // form because the grab below counts from the form's corner.
      const QPoint at = list->viewport()->mapTo(batch, item.center() + QPoint(item.width() / 3, 0));
      // Reads the pixel from the screen and not from the widget's state, so a selection that was
      // set but not yet painted would be noticed.
      return batch->screen()
          ->grabWindow(batch->winId(), at.x(), at.y(), 1, 1)
          .toImage()
          .pixel(0, 0);
    };
    // The list holds exactly two rows, so 1 - row is always the other one. Different colours mean
    // that the running row stands out.
    shownSelected.push_back(onScreen(row) != onScreen(1 - row));
  };
  TBatchProcessFrm form(open, ask, {{"First", look}, {"Second", look}});
  batch = &form;
  form.showMessage = [](const QString&, const QString&, TTaskDialogIcon, TTaskDialogCommonButtons) {
    return mrYes;
  };
  PickFromInput(form, {1});
  form.show();
  // The window has to be on the screen before pixels can be read from it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.FileInBut->click();
  form.FileOutEd->setText(QString::fromStdString(output));
  for (int i : {0, 1}) {
    form.AllActionsCB->setCurrentIndex(i);
    form.ActionsLB->setCurrentRow(-1);
    form.AddActionBut->click();
  }
  // Removes the selection left from adding the commands, and the short wait lets the list repaint,
  // so that any highlight seen later comes from the run.
  form.ActionsLB->setCurrentRow(-1);
  QTest::qWait(50);
  form.BatchOKBtn->click();
  EXPECT_EQ(shownSelected, (std::vector<bool>{true, true}));
}

// An output name typed without an extension is a patients file; F1 opens the help topic.
TEST_F(BatchTest, OutputNameGetsTheDefaultExtensionAndF1OpensHelp)
{
  TBatchProcessFrm form(open, ask, {});
  // The name is passed without an extension so that what the form adds can be seen; 284 is the
  // help topic expected.
  ExpectXmlOutputNameAndHelpTopic(form, work.File("converted"), 284);
}
