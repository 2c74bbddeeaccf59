/*
 * Drives the export and import dialogs through their buttons and handlers, then checks the
 * balloons, message boxes, control states and file bytes that come out. The dialogs reach the
 * outside through replaceable callbacks such as showMessage, pickRecords and chooseOutputFile, so
 * a test sets a callback first and then clicks the button that uses it. Export tests share one
 * fixture, which keeps a shown form and a recorder for its messages; import tests build their own
 * form on the base fixture. Both forms fill their template list when shown, so a template can be
 * chosen only after show().
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <numeric>

#include <gtest/gtest.h>

#include "app/commands/exchange/dataset_import.h"
#include "app/commands/exchange/export_form.h"
#include "app/commands/exchange/export_sheet_writer.h"
#include "app/commands/exchange/import_form.h"
#include "app/commands/exchange/point_source_list.h"
#include "app/commands/template_names_combo.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "exchange_test_support.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"

namespace {

// Records the message boxes and answers them.
struct TMessages {
  // The three lists grow together, one entry per box, so back() on each of them describes the same
  // box.
  std::vector<QString> titles, texts;
  std::vector<TTaskDialogIcon> icons;
  // Read when a box appears, not when the recorder is made, so a test can change the reply between
  // two clicks.
  int answer = mrYes;
  // The returned function holds a pointer to this object, which must therefore outlive the form
  // that calls it.
  auto Recorder()
  {
    return [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                  TTaskDialogCommonButtons) {
      titles.push_back(title);
      texts.push_back(text);
      icons.push_back(icon);
      return answer;
    };
  }
};

// Gives every export test a visible form with the "Ceph Exchange" template and the ID column
// chosen. Message boxes go to messages and a document to be opened ends up as a path in opened, so
// no test waits for a person or starts another program.
class ExportFormTest : public ExchangeTest {
protected:
  void SetUp() override
  {
    ExchangeTest::SetUp();
    form = std::make_unique<TExportForm>(open);
    form->showMessage = messages.Recorder();
    form->openDocument = [this](const std::string& f) { opened = f; };
    form->show();
    // findText gives -1 for a missing name. The assertion then fails the set-up, and GoogleTest
    // skips the test body.
    const int at = form->TypeNamesCB->findText("Ceph Exchange");
    ASSERT_GE(at, 0);
    form->TypeNamesCB->setCurrentIndex(at);
    // Called by hand so that the handler runs even when the index was already the current one, a
    // case in which Qt reports no index change.
    form->TypeNamesCBChange();
    form->IdCB->setChecked(true);
  }
  void TearDown() override
  {
    // The form goes before the base fixture is torn down, so it never outlives what that fixture
    // set up for it.
    form.reset();
    ExchangeTest::TearDown();
  }
  // Stands in for the user picking a file and some of its patients. Record numbers count from 1,
  // and returning true means the choice was accepted.
  void PickFile(const std::string& file, std::vector<int32_t> records)
  {
    // Captured by value, because the callback stays in the form after this function and its
    // arguments are gone.
    form->pickRecords = [=](std::string& f, std::vector<int32_t>& r) {
      f = file;
      r = records;
      return true;
    };
    form->FileInButClick();
  }
  // Patients A, B and C, each with one dataset of one point, all picked.
  void PickThreePatients()
  {
    for (const char* id : {"A", "B", "C"}) {
      TQXPatient p;
      p.SetID(id);
      // One coordinate pair fills the template's first point; the other two stay unset and are
      // exported as nil.
      AddDataset(p, {{1, 2}});
      ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
    }
    PickFile(patientsFile, {1, 2, 3});
  }

  // Declared before form, so it is destroyed after it: the form's showMessage points into this
  // object.
  TMessages messages;
  std::unique_ptr<TExportForm> form;
  std::string opened;
};

// Walks through the refusals in the order the form makes them. Each step cures the previous
// complaint and leaves the next one in place, so moving a step changes which message appears.
TEST_F(ExportFormTest, ChecksRefuseBeforeAnythingIsWritten)
{
  const std::string out = work.File("refused.txt");
  form->SendFileRB->setChecked(true);
  form->OKBtnClick();
  EXPECT_EQ(form->lastBalloon, "No datasets have been selected");

  // With the source switched to the loaded patients and none open, the refusal is a message box
  // instead of a balloon.
  form->GetDataLoadedRB->setChecked(true);
  form->OKBtnClick();
  ASSERT_EQ(messages.titles.size(), 1u);
  EXPECT_EQ(messages.titles.back(), "No patients are loaded");

  OpenWorkedExample();
  // 1001 is refused as a centroid size before the missing output file is noticed. Unticking
  // ResizeCB is enough to get past this check, although the field still holds 1001.
  form->ResizeCB->setChecked(true);
  form->CentroidEd->setText("1001");
  form->OKBtnClick();
  EXPECT_EQ(form->lastBalloon, "Centroid size not valid");
  form->ResizeCB->setChecked(false);

  form->OKBtnClick();
  EXPECT_EQ(form->lastBalloon, "No output file has been selected");

  form->chooseOutputFile = [&] { return out; };
  // The callback alone changes nothing; the button's handler has to run for the form to take the
  // path.
  form->FileOutButClick();
  form->DelimRB4->setChecked(true);
  form->DelimEd->setText(".");
  form->DecimalDotRB->setChecked(true);
  form->OKBtnClick();
  EXPECT_EQ(messages.titles.back(), "The delimiter character is the same as the decimal separator");
  EXPECT_FALSE(std::filesystem::exists(out));

  // The file now exists, so the next run has to ask. Answering mrNo must leave these bytes in
  // place, and mrYes must replace them completely.
  Write(out, "kept");
  form->DelimRB1->setChecked(true);
  messages.answer = mrNo;
  form->OKBtnClick();
  EXPECT_EQ(messages.titles.back(), "Output file already exists. Overwrite it?");
  EXPECT_EQ(Read(out), "kept");

  messages.answer = mrYes;
  form->OKBtnClick();
  EXPECT_EQ(messages.titles.back(), "Total Datasets exported to file: 1");
  // The text starts with the UTF-8 byte-order mark. The unset point N gives nil twice, and "Y "
  // and "Ar" are one header name because adjacent literals are joined.
  EXPECT_EQ(Read(out),
            "\xEF\xBB\xBFID\tX S\tY S\tX N\tY N\tX Ar\tY "
            "Ar\r\nP01\t10.25\t-3.5\tnil\tnil\t1.2346\t7\r\n");
}

// The export never writes over the patients file it reads; with no template at all the
// lists stay empty and the Export button refuses for the page shown.
TEST_F(ExportFormTest, SameInputAndOutputAndAnEmptyTemplateListAreRefused)
{
  PickThreePatients();
  const std::string before = Read(patientsFile);
  form->SendFileRB->setChecked(true);
  form->chooseOutputFile = [this] { return patientsFile; };
  form->FileOutButClick();
  form->OKBtnClick();
  // back() on an empty vector is undefined, so the test stops here if no box came up.
  ASSERT_FALSE(messages.titles.empty());
  EXPECT_EQ(messages.titles.back(), "Source and Destination files are the same");
  EXPECT_EQ(Read(patientsFile), before);

  // TemplatePath is shared by the whole program. The form reads it while being shown, so it is put
  // back straight after show(), before anything else needs the real templates.
  const std::string savedPath = TemplatePath;
  TempFolder empty;
  TemplatePath = empty.Path().string();
  form->hide();
  form->show();
  TemplatePath = savedPath;
  EXPECT_EQ(form->TypeNamesCB->count(), 0);
  EXPECT_EQ(form->AnalysesCB->count(), 0);
  EXPECT_EQ(form->PointsObjCB->count(), 0);
  // A patient has to be open here, otherwise "No patients are loaded" would come up before the
  // checks on the chosen page.
  OpenWorkedExample();
  form->GetDataLoadedRB->setChecked(true);
  // The page on view decides which empty list is complained about: the points page names graphic
  // and shape, the analysis page names the analysis.
  form->PgCtrl->setCurrentWidget(form->TabPoints);
  form->OKBtnClick();
  EXPECT_EQ(form->lastBalloon, "No graphic and no shape is selected");
  form->PgCtrl->setCurrentWidget(form->TabAnalysis);
  form->OKBtnClick();
  EXPECT_EQ(form->lastBalloon, "No analysis is selected");
  EXPECT_EQ(Read(patientsFile), before);
}

// The output file chosen without an extension gets ".txt"; an existing file is not
// questioned by the file dialog (the Export button asks).
// The output file dialog opens in the default patient-file folder (not the folder of the
// default patient file) and adds the text extension.
TEST_F(ExportFormTest, OutputFileDialogOpensInThePatientFolderAndAddsTheTextExtension)
{
  // DataFilePath is a program-wide setting, so the old value is kept and restored once the dialog
  // has closed.
  const std::string savedFolder = DataFilePath;
  DataFilePath = work.File("patient files");
  std::filesystem::create_directories(DataFilePath);
  QString suffix, folder;
  // Armed before the click, because the click does not return until the modal dialog is closed.
  // chooseOutputFile is left unset here so that the real file dialog opens.
  WhenModalShown([&](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    suffix = chooser->defaultSuffix();
    folder = chooser->directory().absolutePath();
    EXPECT_TRUE(chooser->testOption(QFileDialog::DontConfirmOverwrite));
    // The name is given without an extension; the ".txt" expected below comes from the dialog's
    // default suffix.
    ChooseFile(*chooser, QString::fromStdString(work.File("coordinates")));
  });
  form->SendFileRB->setChecked(true);
  form->FileOutBut->click();
  DataFilePath = savedFolder;
  EXPECT_EQ(suffix, QStringLiteral("txt"));
  // Both sides go through QDir::absolutePath, so the two paths are written in the same form before
  // they are compared.
  EXPECT_EQ(folder.toStdString(),
            QDir(QString::fromStdString(work.File("patient files"))).absolutePath().toStdString());
  EXPECT_EQ(form->ExportOutFileName, work.File("coordinates.txt"));
  EXPECT_EQ(form->FileOutEd->text().toStdString(), work.File("coordinates.txt"));
}

// The controls that follow the send, source and header choices, clicked as the user does.
TEST_F(ExportFormTest, DependentControlsFollowTheSendSourceAndHeaderChoices)
{
  // One combination of choices. In the four rows below headers is the opposite of fromLoaded, so
  // the rows cover every pair of destination and source but not every mix with headers.
  struct Case {
    bool toFile, fromLoaded, headers;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, false},
                       Case{true, true, false}}) {
    (c.toFile ? form->SendFileRB : form->SendExcelRB)->click();
    (c.fromLoaded ? form->GetDataLoadedRB : form->GetFileRB)->click();
    // A click toggles a check box, so it is clicked only when its state differs from the wanted
    // one. The radio buttons above can be clicked again without harm.
    if (form->HeadersCB->isChecked() != c.headers) form->HeadersCB->click();
    // Labels a failure with two digits: "10" means sent to a file and read from a picked file.
    const std::string at = std::to_string(c.toFile) + std::to_string(c.fromLoaded);
    EXPECT_EQ(form->AbbCB->isEnabled(), c.headers) << at;
    EXPECT_EQ(form->ExcelRowColumnRG->isEnabled(), !c.toFile) << at;
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->FileOutBut, form->DelimGroupBox, form->DelimRB1, form->DelimRB4, form->DelimEd,
             form->EncodeRG, form->DecimalRG, form->NewLineAfterPointCB})
      EXPECT_EQ(w->isEnabled(), c.toFile) << at << " " << w->objectName().toStdString();
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->FileInBut, form->FlipVerticalCB, form->FileInLbl})
      EXPECT_EQ(w->isEnabled(), !c.fromLoaded) << at << " " << w->objectName().toStdString();
  }
  // The delimiter field must be enabled before typing, since a disabled widget ignores keys, and
  // it is enabled only for file output.
  form->SendFileRB->click();
  QTest::keyClicks(form->DelimEd, ";");
  EXPECT_TRUE(form->DelimRB4->isChecked()) << "typing a delimiter chooses Other:";
}

// The dialog keeps its size; F1 opens its help page.
TEST_F(ExportFormTest, FixedSizeWithHelpOnF1)
{
  // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  console.helpTopics.clear();
  form->activateWindow();
  // Activation is asynchronous. Without the wait the key press could arrive before the window is
  // ready to handle it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F1);
  EXPECT_EQ(console.helpTopics, std::vector<int32_t>{143});
}

// The point list: each source with its kind's icon, a chosen item on the selection fill,
// and a drop-down as wide as its longest item.
TEST_F(ExportFormTest, ThePointListShowsKindIconsAndSelectionAndWidensItsDropDown)
{
  QComboBox& list = *form->PointsObjCB;
  ASSERT_GE(list.count(), 1);
  EXPECT_EQ(list.itemText(0), QStringLiteral("<All Points>"));
  // QIcon has no comparison operator, so icons are compared by the pixels they draw at 16 by 16.
  const auto pixels = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
  EXPECT_EQ(pixels(list.itemIcon(0)), pixels(ElementKindIcon(xrDigSnake)));
  // Shows that different kinds draw different pictures; if all icons came out blank, the
  // comparison above would pass without proving anything.
  EXPECT_NE(pixels(ElementKindIcon(xrDrawing)), pixels(ElementKindIcon(xrAllPoints)));

  // The row is painted straight into an image, whose pixels start uninitialised, so the delegate
  // has to fill the background itself. The point (190, 10) lies near the right edge of the 200
  // pixel row, past the short text, and shows the fill.
  QImage item(200, 20, QImage::Format_ARGB32);
  QStyleOptionViewItem option;
  option.rect = item.rect();
  option.state = QStyle::State_Selected | QStyle::State_Enabled;
  {
    // The inner scope ends the painter before the image is read.
    QPainter painter(&item);
    list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
  }
  EXPECT_EQ(item.pixelColor(190, 10), QColor(198, 211, 239));
  option.state = QStyle::State_Enabled;
  {
    QPainter painter(&item);
    list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
  }
  EXPECT_EQ(item.pixelColor(190, 10), QColor(Qt::white));

  // Sixty wide letters make the new item the longest, and the drop-down is then measured against
  // that last item.
  list.addItem(ElementKindIcon(xrDrawing), QString(60, QLatin1Char('W')));
  list.showPopup();
  EXPECT_GE(list.view()->minimumWidth(),
            list.fontMetrics().horizontalAdvance(list.itemText(list.count() - 1)));
  list.hidePopup();
}

// An export that cannot be completed says so with the reason and leaves the output as it
// was: a file that cannot be written (its folder is missing, or it is read-only), and a
// source file that cannot be read, which would have given an export without its datasets.
// No count of exported datasets follows.
TEST_F(ExportFormTest, AFailedExportSaysWhyAndLeavesTheFileAsItWas)
{
  OpenWorkedExample();
  form->SendFileRB->setChecked(true);
  const std::string readOnly = work.File("read_only.txt");
  Write(readOnly, "kept");
  // Leaves only the owner's read permission, so the later Read still works while opening the file
  // for writing fails.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  const std::string damaged = work.File("damaged.xml");
  // The text breaks off inside the dataset start tag, so the file exists and can be opened but is
  // not well-formed XML.
  Write(damaged, "<?xml version=\"1.0\"?>\n<patients>\n<patient><dataset");
  // The expected reason is the path at fault: the output path in the first two rows, the source
  // path in the last two.
  const struct {
    std::string source;  // empty: the open patients
    std::string output;
    std::string reason;  // part of the message's text
    std::string title;
  } cases[] = {
      {"", work.File("missing/out.txt"), work.File("missing/out.txt"),
       "File error. File not found"},
      {"", readOnly, readOnly, "File error. File may be in use by another programme"},
      {work.File("gone.csv"), work.File("from_gone.txt"), work.File("gone.csv"),
       "The datasets could not be exported"},
      {damaged, work.File("from_damaged.txt"), damaged, "The datasets could not be exported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    if (c.source.empty()) {
      form->GetDataLoadedRB->setChecked(true);
    } else {
      PickFile(c.source, {1});
      form->GetFileRB->setChecked(true);
    }
    // Captures the loop's c by reference; the next pass replaces the callback before it is used
    // again.
    form->chooseOutputFile = [&] { return c.output; };
    form->FileOutButClick();
    // Only the titles are cleared. Once a new title is recorded, back() on icons and texts belongs
    // to the same box, because the three are appended together.
    messages.titles.clear();
    form->OKBtnClick();
    ASSERT_FALSE(messages.titles.empty());
    EXPECT_EQ(messages.titles.back().toStdString(), c.title);
    EXPECT_EQ(messages.icons.back(), tdiError);
    EXPECT_TRUE(messages.texts.back().contains(QString::fromStdString(c.reason)))
        << messages.texts.back().toStdString();
    for (const QString& title : messages.titles)
      EXPECT_FALSE(title.startsWith("Total Datasets exported")) << title.toStdString();
    // This file was there before the run, so its content is compared. The other outputs did not
    // exist, and a failed run must not leave a new file behind.
    if (c.output == readOnly)
      EXPECT_EQ(Read(readOnly), "kept");
    else
      EXPECT_FALSE(std::filesystem::exists(c.output));
  }
}

// Tries to close the dialog from inside its own run. The form must stay alive and visible, because
// the export is still on the call stack and uses it; the request only ends the run, after which
// the controls come back.
TEST_F(ExportFormTest, ClosingDuringARunStopsItAndKeepsWhatTheRunUses)
{
  // A failed assertion inside the helper returns only from the helper, so this wrapper is needed
  // to stop the test as well.
  ASSERT_NO_FATAL_FAILURE(PickThreePatients());
  const std::string out = work.File("stopped.txt");
  form->chooseOutputFile = [&] { return out; };
  form->FileOutButClick();
  form->SendFileRB->setChecked(true);
  int steps = 0;
  // Steps: the start, the first patient's start tag, the first patient written.
  form->onRunStep = [&] {
    // By the third step one patient is written, so the count is 1. close() and reject() are both
    // called because a dialog can be dismissed by either route.
    if (++steps == 3) {
      form->close();
      form->reject();
    }
  };
  form->OKBtnClick();
  EXPECT_FALSE(form->ExportRunning);
  EXPECT_EQ(messages.titles.back(), "Total Datasets exported to file: 1");
  // The patient in the stopped file is C, the last one saved: the run writes C first, and A and B
  // are never reached.
  EXPECT_EQ(Read(out),
            "\xEF\xBB\xBFID\tX S\tY S\tX N\tY N\tX Ar\tY Ar\r\nC\t1\t2\tnil\tnil\tnil\tnil\r\n");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->OKBtn->text(), "&Export");
  EXPECT_TRUE(form->TypeNamesCB->isEnabled());
}

// While a run goes only Export (reading "Cancel") and Help take input; a click on
// "Cancel" stops the run before the next patient and the file keeps what was written.
TEST_F(ExportFormTest, DuringARunOnlyCancelAndHelpTakeInput)
{
  ASSERT_NO_FATAL_FAILURE(PickThreePatients());
  const std::string out = work.File("cancelled.txt");
  form->SendFileRB->click();
  form->chooseOutputFile = [&] { return out; };
  form->FileOutBut->click();
  ASSERT_EQ(form->FileOutEd->text().toStdString(), out);
  QStringList usable;
  int steps = 0;
  // Steps: the start, the first patient's start tag, the first patient written.
  form->onRunStep = [&] {
    if (++steps != 3) return;
    // Collects buttons, edit fields, combo boxes and tab bars at any depth. isEnabled() is also
    // false when a parent is disabled, so locking a whole group counts.
    for (QWidget* w : form->findChildren<QWidget*>())
      if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w)) &&
          w->isEnabled())
        usable << w->objectName();
    // The button that started the run is clicked again from within it, which now means cancel.
    QTest::mouseClick(form->OKBtn, Qt::LeftButton);
  };
  form->OKBtn->click();
  // Sorted so that the comparison does not depend on the order in which the children were created.
  usable.sort();
  EXPECT_EQ(usable.join(", ").toStdString(), "HelpBut, OKBtn");
  EXPECT_EQ(messages.titles.back(), "Total Datasets exported to file: 1");
  EXPECT_EQ(Read(out),
            "\xEF\xBB\xBFID\tX S\tY S\tX N\tY N\tX Ar\tY Ar\r\nC\t1\t2\tnil\tnil\tnil\tnil\r\n");
  EXPECT_EQ(form->OKBtn->text(), "&Export");
  EXPECT_TRUE(form->DecimalRG->isEnabled());
  EXPECT_TRUE(form->DelimEd->isEnabled());
}

// No step chooses file output, so the run goes to a worksheet. The path handed to openDocument
// must be the one kept in ExportSheetFile, and the test removes that file itself.
TEST_F(ExportFormTest, WorksheetRunOpensTheFileItWrote)
{
  OpenWorkedExample();
  form->GetDataLoadedRB->setChecked(true);
  form->OKBtnClick();
  EXPECT_EQ(messages.titles.back(), "Total Datasets exported to Excel: 1");
  EXPECT_EQ(opened, form->ExportSheetFile);
  EXPECT_GT(std::filesystem::file_size(opened), 0u);
  std::filesystem::remove(opened);
}

// Goes through a whole import: copying the header line, the two balloons for missing files, then a
// run over two lines.
TEST_F(ExchangeTest, ImportFormReadsTheChosenFileIntoTheOutputFile)
{
  TImportDataForm form;
  std::vector<QString> titles;
  form.showMessage = [&](const QString& title, TTaskDialogIcon, TTaskDialogCommonButtons) {
    titles.push_back(title);
    return mrOk;
  };
  form.show();
  form.TypeNamesCB->setCurrentIndex(form.TypeNamesCB->findText("Ceph Exchange"));
  form.DelimCommaRB->setChecked(true);
  form.CopyHeadBut->click();
  EXPECT_EQ(titles.back(), "Headers copied to Clipboard");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), ImportHeaderLine(Template(), ','));
  // The copied header used commas, but the lines written below are separated by tabs, so the
  // delimiter is switched before the run.
  form.DelimTabRB->setChecked(true);
  form.OKBtn->click();
  EXPECT_EQ(form.lastBalloon, "No input file selected");
  const std::string in = work.File("in.txt");
  // Seven fixed fields come before the coordinates. In the second line the four after "M" are
  // empty, so 3 and 4 are the first point's X and Y. The leading byte-order mark must not become
  // part of the first ID.
  Write(in,
        "\xEF\xBB\xBFP1\tA\tF\t2000-01-01\t2010-01-01\t\t0\t1.5\t2\r\nP2\tB\tM\t\t\t\t\t3\t4\r\n");
  form.chooseInputFile = [&] { return in; };
  form.chooseOutputFile = [&] { return patientsFile; };
  form.FileInBut->click();
  form.OKBtn->click();
  EXPECT_EQ(form.lastBalloon, "No output file has been selected");
  form.FileOutBut->click();
  form.DecimalDotRB->setChecked(true);
  form.OKBtn->click();
  EXPECT_EQ(titles.back(), "Processed Datasets: 2");
  TQXPatient second;
  // A result of 0 means the record was loaded; the second argument is the record's position in the
  // file, counted from 1.
  ASSERT_EQ(second.LoadFromXMLFile(patientsFile, 2), 0);
  EXPECT_EQ(second.GetID(), "P2");
  // Names typed without an extension get the dialogs' default ones.
  form.chooseInputFile = [&] { return work.File("data"); };
  form.chooseOutputFile = [&] { return work.File("more"); };
  form.FileInBut->click();
  form.FileOutBut->click();
  EXPECT_EQ(form.FileInEd->text().toStdString(), work.File("data.txt"));
  EXPECT_EQ(form.FileOutEd->text().toStdString(), work.File("more.xml"));
}

// A delimiter equal to the decimal point refuses to start; an input file that cannot be
// read says so and writes nothing; the clipboard's lines are read like a file's.
TEST_F(ExchangeTest, ImportFormRefusesClashingCharactersAndTakesTheClipboard)
{
  TImportDataForm form;
  std::vector<QString> titles;
  std::vector<TTaskDialogIcon> icons;
  form.showMessage = [&](const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons) {
    titles.push_back(title);
    icons.push_back(icon);
    return mrOk;
  };
  form.show();
  form.TypeNamesCB->setCurrentIndex(form.TypeNamesCB->findText("Ceph Exchange"));
  // The missing input file is chosen from the start, yet the first run reports only the clashing
  // characters, which shows that this check comes before any reading.
  form.chooseInputFile = [&] { return work.File("missing.txt"); };
  form.chooseOutputFile = [&] { return patientsFile; };
  form.FileInBut->click();
  form.FileOutBut->click();

  form.DelimCommaRB->click();
  form.DecimalCommaRB->click();
  form.OKBtn->click();
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "The Delimiter and Decimal Point cannot be the same character");
  EXPECT_EQ(icons[0], tdiError);

  form.DelimTabRB->click();
  form.DecimalDotRB->click();
  form.OKBtn->click();
  // The second run adds two boxes, the read error and then the count of 0, which makes three in
  // all.
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[1], "Could not read from the input file");
  EXPECT_EQ(icons[1], tdiError);
  EXPECT_EQ(titles[2], "Processed Datasets: 0");
  EXPECT_FALSE(std::filesystem::exists(patientsFile));

  QGuiApplication::clipboard()->setText(QStringLiteral("P7\tCase\tf\t\t\t\t1\t2.5\t-3\r\n"));
  form.GetClipboardRB->click();
  form.OKBtn->click();
  EXPECT_EQ(titles.back(), "Processed Datasets: 1");
  TQXPatient read;
  ASSERT_EQ(read.LoadFromXMLFile(patientsFile, 1), 0);
  EXPECT_EQ(read.GetID(), "P7");
  EXPECT_TRUE(read.Sex);
  auto& dataset = dynamic_cast<TXRay&>(*read.Child(0));
  // Points hold ten times the imported number: 2.5 becomes 25 and -3 becomes -30. The lower-case
  // "f" above is read as female.
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetX(), 25);
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetY(), -30);
}

// While an import runs only Cancel, Help and the header box can be used; Cancel stops it
// after the line being written and the count says how many were.
TEST_F(ExchangeTest, ImportFormLocksItsSettingsWhileRunningAndCancelStopsIt)
{
  TImportDataForm form;
  std::vector<QString> titles;
  form.showMessage = [&](const QString& title, TTaskDialogIcon, TTaskDialogCommonButtons) {
    titles.push_back(title);
    return mrOk;
  };
  form.show();
  form.TypeNamesCB->setCurrentIndex(form.TypeNamesCB->findText("Ceph Exchange"));
  const std::string in = work.File("many.txt");
  std::string lines;
  // Each line ends after the seventh field, the magnification, so these patients carry no
  // coordinates. Fifty lines give the cancel time to arrive before the last one.
  for (int i = 1; i <= 50; ++i) lines += "P" + std::to_string(i) + "\tA\tF\t\t\t\t0\r\n";
  Write(in, lines);
  form.chooseInputFile = [&] { return in; };
  form.chooseOutputFile = [&] { return patientsFile; };
  form.FileInBut->click();
  form.FileOutBut->click();
  std::vector<QWidget*> enabledWhileRunning;
  QString caption;
  // Starts as true so that the check below also fails if the timer's function never runs.
  bool closed = true;
  // A zero timer fires when events are next processed, which happens while the import started by
  // the click below is running. It must be set up first, because that click returns only when the
  // import has ended.
  QTimer::singleShot(0, &form, [&] {
    caption = form.OKBtn->text();
    for (QWidget* w : form.findChildren<QWidget*>())
      if (!w->objectName().isEmpty() &&
          (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QLineEdit*>(w)))
        if (w->isEnabled() && w->isVisibleTo(&form)) enabledWhileRunning.push_back(w);
    form.reject();
    closed = !form.isVisible();
    form.OKBtn->click();
  });
  form.OKBtn->click();
  EXPECT_EQ(caption, "Cancel");
  std::vector<QWidget*> expected{form.HeadersCB, form.OKBtn, form.HelpBut};
  // Both lists are sorted by address, so only their membership is compared.
  std::sort(expected.begin(), expected.end());
  std::sort(enabledWhileRunning.begin(), enabledWhileRunning.end());
  EXPECT_EQ(enabledWhileRunning, expected);
  EXPECT_FALSE(closed) << "the dialog cannot be closed while an import runs";
  ASSERT_FALSE(titles.empty());
  // Takes the number after ": ", so "Processed Datasets: 12" gives 12. How many lines get written
  // before the cancel depends on timing, hence a range instead of an exact count.
  const int written = titles.back().section(QLatin1String(": "), 1).toInt();
  EXPECT_GE(written, 1);
  EXPECT_LT(written, 50) << titles.back().toStdString();
  EXPECT_EQ(form.OKBtn->text(), "&Process");
  EXPECT_TRUE(form.TypeNamesCB->isEnabled());
}

// The template list starts at the default template (its exact name only, else the first);
// a template file that can no longer be read copies no header.
TEST_F(ExchangeTest, ImportFormStartsAtTheDefaultTemplateAndSaysWhenOneCannotBeRead)
{
  TImportDataForm form;
  std::vector<QString> titles;
  std::vector<TTaskDialogIcon> icons;
  std::vector<TTaskDialogCommonButtons> buttons;
  form.showMessage = [&](const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons b) {
    titles.push_back(title);
    icons.push_back(icon);
    buttons.push_back(b);
    return mrOk;
  };
  form.DefaultType = "Ceph Exchange";
  form.show();
  EXPECT_EQ(form.TypeNamesCB->currentText(), "Ceph Exchange");
  form.hide();
  // The default differs from the real name only in case, so it does not match and the list falls
  // back to its first entry.
  form.DefaultType = "ceph exchange";
  form.show();
  EXPECT_EQ(form.TypeNamesCB->currentIndex(), 0);
  EXPECT_EQ(form.TypeNamesCB->currentText().toStdString(), SampleTemplate);

  form.TypeNamesCB->setCurrentIndex(form.TypeNamesCB->findText("Ceph Exchange"));
  // Spoiled after the list was filled, so the name can still be chosen while its file no longer
  // loads.
  Write(templates.File("exchange.qxrx"), "not a template");
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTest::mouseClick(form.CopyHeadBut, Qt::LeftButton);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "Could not read Template file");
  EXPECT_EQ(icons[0], tdiError);
  EXPECT_EQ(buttons[0], tcbClose);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The button and the F1 key must each ask for the same topic, so the list holds it twice.
TEST_F(ExchangeTest, ImportFormsHelpButtonAndF1OpenItsTopic)
{
  TImportDataForm form;
  form.show();
  form.HelpBut->click();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(console.helpTopics, (std::vector<int32_t>{351, 351}));
}

// The balloon points at the input file button, so it has to go when the layout under it moves. A
// null hWndTip means that no balloon is showing.
TEST_F(ExchangeTest, ImportFormsMissingFileBalloonClosesWhenTheDialogIsResized)
{
  ASSERT_NE(BalloonTip, nullptr);
  TImportDataForm form;
  form.show();
  form.OKBtn->click();
  ASSERT_FALSE(BalloonTip->hWndTip.isNull()) << "the missing input file shows its balloon";
  EXPECT_EQ(BalloonTip->ti.hwnd, form.FileInBut);
  form.resize(form.width() + 40, form.height() + 20);
  EXPECT_TRUE(BalloonTip->hWndTip.isNull());
}

// The options clicked and typed in the window reach the file: fields, delimiter typed in
// "Other:", decimal comma, no byte-order mark, a point per line, abbreviated names.
TEST_F(ExportFormTest, OptionsSetInTheWindowShapeTheFileWritten)
{
  OpenWorkedExample();
  const std::string out = work.File("clicked.txt");
  form->chooseOutputFile = [&] { return out; };
  form->GetDataLoadedRB->click();
  form->SendFileRB->click();
  form->FileOutBut->click();
  // Describes one run: the buttons to click, the text to type as delimiter (null for none) and the
  // exact bytes expected. The ID column appears in both runs because SetUp ticks it.
  struct Case {
    std::vector<QAbstractButton*> clicks;
    const char* delimiter;
    std::string bytes;
  };
  const Case cases[] = {
      {{form->NameCB, form->DecimalCommaRB, form->EncodeUtf8RB, form->NewLineAfterPointCB},
       ";;",
       "ID;;Name;;S\r\nN\r\nAr\r\nP01;;Case 1\r\n10,25;;-3,5\r\nnil;;nil\r\n1,2346;;7\r\n"},
      {{form->SexNumCB, form->DecimalDotRB, form->DelimRB3, form->ExportZcoordCB, form->AbbCB},
       nullptr,
       "\xEF\xBB\xBFID SexNum XS YS ZS XN YN ZN XAr YAr ZAr\r\nP01 1 10.25 -3.5 0 nil nil nil "
       "1.2346 7 0\r\n"},
  };
  for (const Case& c : cases) {
    for (QAbstractButton* b : c.clicks) b->click();
    // Typing also selects "Other:", so the first row needs no click on that radio button. The
    // second row types nothing and takes the space from DelimRB3.
    if (c.delimiter) QTest::keyClicks(form->DelimEd, c.delimiter);
    form->OKBtn->click();
    EXPECT_EQ(messages.titles.back(), "Total Datasets exported to file: 1");
    EXPECT_EQ(Read(out), c.bytes);
    // Ticked boxes are clicked off again so that the next row starts without them. Radio buttons
    // are not undone this way, which is why the byte-order mark is chosen again below.
    for (QAbstractButton* b : c.clicks)
      if (b->isCheckable() && qobject_cast<QCheckBox*>(b)) b->click();  // back off
    form->EncodeBomRB->click();
  }
}

// The underlined letters of "Template:" and "Analysis:" take the focus to their lists.
TEST_F(ExportFormTest, LabelAcceleratorsFocusTheTemplateAndAnalysisLists)
{
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->PgCtrl->setCurrentWidget(form->TabAnalysis);
  // Focus starts on a third control, so finding it in a list afterwards proves that the key moved
  // it. The analysis page must be on view for its list to take focus.
  form->OKBtn->setFocus();
  QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->AnalysesCB);
  QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->TypeNamesCB);
}

// A refusal's balloon goes when the user switches to another program.
TEST_F(ExportFormTest, TheRefusalBalloonClosesWhenTheProgramIsLeft)
{
  ASSERT_NE(BalloonTip, nullptr);
  form->OKBtn->click();
  ASSERT_FALSE(BalloonTip->hWndTip.isNull()) << "no input chosen shows its balloon";
  EXPECT_EQ(BalloonTip->ti.hwnd, form->FileInBut);
  // Emits the signal Qt sends when the program loses the foreground, so no other window is needed.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(BalloonTip->hWndTip.isNull());
}

// As many datasets as the column limit are already too many, because the sheet needs one column
// more than there are datasets: 16384 give 16385. The question comes before the source is read, so
// patientsFile need not exist, and mrNo means nothing is opened.
TEST_F(ExportFormTest, TooManyWorksheetColumnsAskFirst)
{
  std::vector<int32_t> records(TSheetExportWriter::ColumnLimit);
  std::iota(records.begin(), records.end(), 1);
  PickFile(patientsFile, records);
  form->ExcelColumnRB->setChecked(true);
  messages.answer = mrNo;
  form->OKBtnClick();
  ASSERT_FALSE(messages.titles.empty());
  EXPECT_EQ(messages.titles.back(),
            "You are exporting 16385 columns. This exceeds the limit of your Excel "
            "version.\r\nContinue anyway?");
  EXPECT_EQ(opened, "");
}

}  // namespace
