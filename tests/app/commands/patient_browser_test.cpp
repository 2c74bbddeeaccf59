#include "app/commands/patient_browser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/commands/delete_folders_form.h"
#include "app/commands/patient_dialogs.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/settings/settings_values.h"
#include "command_test_support.h"
#include "document/patient/patient_file.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"

namespace {

std::string CountPatientsWithXmllint(const std::string& file)
{
  std::string output;
  FILE* pipe =
      popen(("/usr/bin/xmllint --xpath 'count(//patient)' '" + file + "' 2>&1").c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

class PatientBrowser : public CommandTest {
protected:
  // Saves patients (ID, name, sex) in this order through the program's writer, which puts
  // each new patient first in the file, then closes them all.
  void SavePatients(const std::vector<std::tuple<std::string, std::string, bool>>& patients)
  {
    for (const auto& [id, name, female] : patients) {
      TQXPatient& p = Open(id, name);
      p.Sex = female;
      p.DateOfBirth = EncodeDate(1980, 1, 2);
      ASSERT_TRUE(SavePatientComplete(ask, &p, false, true, true, false));
    }
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
  }

  // The "#" and ID columns of the list, as "3:c".
  static std::vector<std::string> Shown(const TOpenXRayDlg& dlg)
  {
    std::vector<std::string> shown;
    for (int i = 0; i < dlg.ListViewXML->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = dlg.ListViewXML->topLevelItem(i);
      shown.push_back((item->text(bcIndex) + ":" + item->text(bcID)).toStdString());
    }
    return shown;
  }

  static void Select(TOpenXRayDlg& dlg, const std::vector<int>& listRows)
  {
    dlg.ListViewXML->clearSelection();
    for (int r : listRows) dlg.ListViewXML->topLevelItem(r)->setSelected(true);
  }
};

using Listed = std::vector<std::string>;

// The "Objects" cell draws an icon and a count per known kind, greyed while the objects
// are not to be loaded.
TEST_F(PatientBrowser, TheObjectsCellDrawsKindIconsGreyedWhenNotIncluded)
{
  Write(patientsFile,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patients>\n<patient><ID>1</ID><name>A</name>"
        "<linkedObject type=\"Mesh\"/><linkedObject type=\"Mesh\"/>"
        "<linkedObject type=\"Volume\"/><linkedObject type=\"Other\"/></patient>\n"
        "<patient><ID>2</ID><name>B</name></patient>\n</patients>\n");
  TOpenXRayDlg dlg(open, ask);
  dlg.resize(900, 400);
  dlg.show();
  dlg.FileOpen(patientsFile);
  QTreeWidget& list = *dlg.ListViewXML;
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(bcObjects), QStringLiteral("Mesh 2  Volume 1"));
  const auto cell = [&list](int row) {
    const QRect r = list.visualItemRect(list.topLevelItem(row));
    const int left = list.header()->sectionViewportPosition(bcObjects);
    return list.viewport()
        ->grab(QRect(left, r.top(), list.header()->sectionSize(bcObjects), r.height()))
        .toImage();
  };
  const auto inked = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 160;
    return n;
  };
  list.clearSelection();
  const QImage drawn = cell(0);
  EXPECT_GT(inked(drawn), 20) << "icons and counts";
  EXPECT_EQ(inked(cell(1)), 0) << "a patient without objects";
  list.topLevelItem(0)->setText(bcObjects, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
  EXPECT_EQ(cell(0), drawn) << "the words are not drawn under the icons";
  dlg.ActionIncludeImage->trigger();
  EXPECT_NE(cell(0), drawn) << "greyed";
}

// Letter case is ignored also in accented letters: "Émile" and "émile" sort as equals (by
// their "#" numbers), and dataset templates "Céph" and "CÉPH" count as one.
TEST_F(PatientBrowser, AccentedCapitalsSortAndCountWithTheirSmallLetters)
{
  Write(patientsFile,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patients>\n"
        "<patient><ID>1</ID><name>\xc3\xa9mile</name><dataset type=\"C\xc3\xa9ph\"/>"
        "<dataset type=\"C\xc3\x89PH\"/></patient>\n"
        "<patient><ID>2</ID><name>\xc3\x89mile</name></patient>\n"
        "<patient><ID>3</ID><name>\xc3\xa9mile</name></patient>\n</patients>\n");
  TOpenXRayDlg dlg(open, ask);
  dlg.resize(900, 400);
  dlg.show();
  dlg.FileOpen(patientsFile);
  QTreeWidget& list = *dlg.ListViewXML;
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(0)->text(bcDatasets), QString::fromUtf8("2: C\xc3\xa9ph"));
  const auto clickHeader = [&list](int column) {
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  clickHeader(bcName);
  EXPECT_EQ(Shown(dlg), (Listed{"1:1", "2:2", "3:3"}));
  clickHeader(bcName);  // descending
  EXPECT_EQ(Shown(dlg), (Listed{"3:3", "2:2", "1:1"}));
}

// The filter fields show only while "Filter:" is checked; columns are at least as wide as
// their captions, rows 22 px high; the help opens by button and by F1.
TEST_F(PatientBrowser, FilterFieldsColumnsAndHelp)
{
  SavePatients({{"a", "A", true}});
  TOpenXRayDlg dlg(open, ask);
  dlg.resize(900, 400);
  dlg.show();
  dlg.FileOpen(patientsFile);
  EXPECT_FALSE(dlg.FilterGB->isVisible());
  dlg.FilterCheck->setChecked(true);
  EXPECT_TRUE(dlg.FilterGB->isVisible());
  EXPECT_TRUE(dlg.FilterEdits[1]->isEnabled());
  dlg.FilterCheck->setChecked(false);
  EXPECT_FALSE(dlg.FilterGB->isVisible());

  const QTreeWidget& list = *dlg.ListViewXML;
  const QFontMetrics metrics(list.font());
  for (int c = 0; c < bcObjects; ++c) {
    const QString caption = list.headerItem()->text(c);
    EXPECT_GE(list.header()->sectionSize(c), metrics.horizontalAdvance(caption + "XXX"))
        << caption.toStdString();
  }
  EXPECT_EQ(list.header()->sectionResizeMode(bcObjects), QHeaderView::Fixed);
  EXPECT_GE(list.visualItemRect(list.topLevelItem(0)).height(), 22);
  // The list's pop-up items tell the status bar what they do.
  for (const QAction* a : list.actions())
    if (!a->isSeparator()) EXPECT_FALSE(a->statusTip().isEmpty()) << a->text().toStdString();

  console.helpTopics.clear();
  QTest::mouseClick(dlg.findChild<QPushButton*>("HelpBut"), Qt::LeftButton);
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QTest::keyClick(&dlg, Qt::Key_F1);
  EXPECT_EQ(console.helpTopics, (std::vector<int32_t>{184, 184}));
}

TEST_F(PatientBrowser, ListsFiltersSortsAndOpensByPositionInTheFile)
{
  SavePatients({{"b", "Bea", true}, {"a", "Al", false}, {"c", "Cy", true}, {"ab", "Abe", false}});
  TOpenXRayDlg dlg(open, ask);
  dlg.FileOpen(patientsFile);
  // File order: ab, c, a, b.
  EXPECT_EQ(Shown(dlg), (Listed{"3:a", "1:ab", "4:b", "2:c"}));  // by ID at first
  EXPECT_EQ(dlg.ListViewXML->topLevelItem(0)->text(bcSex).toStdString(), "M");
  EXPECT_EQ(dlg.ListViewXML->topLevelItem(2)->text(bcSex).toStdString(), "F");
  EXPECT_EQ(dlg.ListViewXML->topLevelItem(0)->text(bcBirthDate).toStdString(),
            DateToStr(EncodeDate(1980, 1, 2), DefaultLocaleFormatSettings()));
  EXPECT_EQ(dlg.StatusTotal->text().toStdString(), "Total count: 4");
  if (std::filesystem::exists(kXmllint)) {
    EXPECT_EQ(CountPatientsWithXmllint(patientsFile),
              std::to_string(dlg.ListViewXML->topLevelItemCount()) + "\n");
  }

  dlg.SortBy(bcID);  // the same column again: descending
  EXPECT_EQ(Shown(dlg), (Listed{"2:c", "4:b", "1:ab", "3:a"}));
  dlg.SortBy(bcIndex);
  EXPECT_EQ(Shown(dlg), (Listed{"1:ab", "2:c", "3:a", "4:b"}));

  // Filtering never renumbers; typing takes effect on "Apply".
  dlg.FilterCheck->setChecked(true);
  QTest::keyClicks(dlg.FilterEdits[0], "a");
  EXPECT_EQ(Shown(dlg).size(), 4u);
  ASSERT_TRUE(dlg.ApplyBut->isEnabled());
  QTest::mouseClick(dlg.ApplyBut, Qt::LeftButton);
  EXPECT_FALSE(dlg.ApplyBut->isEnabled());
  EXPECT_EQ(Shown(dlg), (Listed{"1:ab", "3:a"}));
  EXPECT_EQ(dlg.GridTitle->text().toStdString(), "  Patients in file (after filtering):");

  // The lookup of the command line and automation ignores the dialog's filter.
  EXPECT_EQ(GetRecordsByData(patientsFile, "", "", false), (std::vector<int32_t>{1, 2, 3, 4}));

  // "Load" needs a chosen row, its button too.
  auto* loadBut = dlg.findChild<QPushButton*>("LoadBut");
  ASSERT_NE(loadBut, nullptr);
  dlg.ListViewXML->clearSelection();
  EXPECT_FALSE(loadBut->isEnabled());
  Select(dlg, {1});
  EXPECT_TRUE(dlg.ActionLoad->isEnabled());
  EXPECT_TRUE(loadBut->isEnabled());
  dlg.ActionIncludeImage->trigger();  // load without the linked objects, greyed in the list
  EXPECT_EQ(dlg.SelectedRecords(), std::vector<int32_t>{3});
  EXPECT_EQ(dlg.ListViewXML->topLevelItem(0)->foreground(bcObjects).color(),
            dlg.palette().color(QPalette::Disabled, QPalette::Text));
  QTest::mouseClick(loadBut, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.SelectedRecordsArray, std::vector<int32_t>{3});
  EXPECT_EQ(OpenBrowserSelection(open, &ask, dlg), 1);
  ASSERT_NE(open.CurrentPatient, nullptr);
  EXPECT_EQ(open.CurrentPatient->GetID(), "a");
  EXPECT_EQ(open.CurrentPatient->GetName(), "Al");
  EXPECT_FALSE(IncludeLinkedObjects);
  IncludeLinkedObjects = true;
}

// "Open Patient...": the browser shows the default file, is kept by its owner between
// showings, and its OK result opens the chosen rows; Cancel opens nothing.
TEST_F(PatientBrowser, OpenPatientCommandShowsTheBrowserAndOpensTheChoice)
{
  SavePatients({{"a", "A", true}, {"b", "B", true}});
  RadiographSettings.defaultFile = patientsFile;
  QWidget owner;
  TPatientDialogs dialogs(&owner);
  auto choose = [&](bool load) {
    QTimer::singleShot(0, [&owner, load] {
      auto* dlg = owner.findChild<TOpenXRayDlg*>();
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->StatusCanLoad->text().toStdString(), "Can load: 10");
      dlg->SortBy(bcID);  // descending: b first
      dlg->ListViewXML->topLevelItem(0)->setSelected(true);
      if (load)
        dlg->ActionLoad->trigger();
      else
        dlg->reject();
    });
  };
  choose(false);
  EXPECT_EQ(ActionOpenExecute(open, dialogs, &owner), 0);
  EXPECT_EQ(open.NumberOfPatients(), 0);
  choose(true);  // the second click on the column sorts ascending again: a first
  EXPECT_EQ(ActionOpenExecute(open, dialogs, &owner), 1);
  ASSERT_NE(open.CurrentPatient, nullptr);
  EXPECT_EQ(open.CurrentPatient->GetID(), "a");
  EXPECT_EQ(owner.findChildren<TOpenXRayDlg*>().size(), 1);
}

TEST_F(PatientBrowser, DeletesTheChosenRowsAndListsTheFileAgain)
{
  SavePatients({{"a", "A", true}, {"b", "B", true}, {"c", "C", true}});
  TOpenXRayDlg dlg(open, ask);
  dlg.FileOpen(patientsFile);
  EXPECT_FALSE(dlg.ActionDelete->isEnabled());
  dlg.ActionSelectAll->trigger();
  EXPECT_EQ(dlg.SelectedRecords().size(), 3u);
  dlg.ActionSelectInverse->trigger();
  EXPECT_FALSE(dlg.ActionDelete->isEnabled());
  Select(dlg, {0, 2});
  dlg.ActionSelectInverse->trigger();  // leaves only the second row, b
  ask.yes = false;
  dlg.ActionDelete->trigger();
  EXPECT_EQ(Shown(dlg).size(), 3u);
  ask.yes = true;
  dlg.ActionDelete->trigger();
  EXPECT_EQ(Shown(dlg), (Listed{"2:a", "1:c"}));  // b was the second of c, b, a
  if (std::filesystem::exists(kXmllint)) {
    EXPECT_EQ(CountPatientsWithXmllint(patientsFile), "2\n");
  }
}

TEST_F(PatientBrowser, DeletingAPatientWithObjectsOffersItsFolder)
{
  TQXPatient& p = Open("a", "A");
  AddObject(p, "x");
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, true, false));
  const std::string folder = p.GetObjectFolderName();
  open.RemovePatient(&p);
  TOpenXRayDlg dlg(open, ask);
  dlg.FileOpen(patientsFile);
  Select(dlg, {0});
  int offered = -1;
  QTimer::singleShot(0, [&] {
    auto* form = dlg.findChild<TDeleteFoldersForm*>();
    ASSERT_NE(form, nullptr);
    offered = form->FoldersCheckLB->count();
    form->reject();
  });
  dlg.ActionDelete->trigger();
  EXPECT_EQ(offered, 1);
  EXPECT_TRUE(Shown(dlg).empty());
  EXPECT_TRUE(std::filesystem::exists(folder));  // the folder dialog was closed unused
}

// A damaged file lists nothing and says why, so that it does not pass for a file without
// patients: broken markup, and a file that lost its root line and was cut short (which
// used to list as empty without a word).
TEST_F(PatientBrowser, MissingOrBrokenFilesListNothing)
{
  TOpenXRayDlg dlg(open, ask);
  const std::string broken = work.File("broken.xml");
  Write(broken, "<patients><patient><ID>1</name></patient></patients>");
  dlg.FileOpen(broken);
  EXPECT_TRUE(Shown(dlg).empty());
  EXPECT_FALSE(dlg.ListViewXML->isEnabled());
  EXPECT_EQ(dlg.StatusTotal->text().toStdString(), "No matching cases found.");
  EXPECT_EQ(ask.asked, Listed{"Could not read file:\r\n" + broken +
                              " | Bad XML: Mismatched tag end: \"name\""});
  // The list is read under the wait cursor, which ends with the listing.
  EXPECT_EQ(ask.messagesUnderWait, std::vector<bool>{true});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  QApplication::clipboard()->setText("old");
  dlg.ActionCopyList->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "");

  const std::string cut = work.File("cut.xml");
  std::ifstream in(
      std::string(MORVANE_TEST_DATA) + "/document/patient/patients_root_line_lost_and_cut.xml",
      std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Write(cut, bytes.str());
  ask.asked.clear();
  dlg.FileOpen(cut);
  EXPECT_TRUE(Shown(dlg).empty());
  EXPECT_EQ(ask.asked, Listed{"Could not read file:\r\n" + cut +
                              " | the file is damaged: its first element is <patient>, where a "
                              "patients file begins with <patients>"});
  ask.asked.clear();

  const std::string missing = work.File("missing.xml");
  dlg.FileOpen(missing);
  EXPECT_TRUE(Shown(dlg).empty());
  ASSERT_EQ(ask.asked.size(), 1u);
  const std::string expected = "Could not access file:\r\n" + missing + " | Possible reasons";
  EXPECT_EQ(ask.asked[0].substr(0, expected.size()), expected);
}

// A hand-written file: rows, sexes, dataset summaries and objects as the list shows them.
TEST(PatientBrowserRows, RowsOfAHandWrittenFile)
{
  TempFolder folder;
  const std::string file = folder.File("p.xml");
  {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<patients>\n"
           "<patient><ID> 7 </ID><name>A &amp; B</name><sex>male</sex>"
           "<birthDate>not a date</birthDate>"
           "<dataset type=\"Ceph\"></dataset><dataset type=\"x &lt;1&gt;\"></dataset>"
           "<dataset type=\"CEPH\"/>"  // empty, yet the reader loads it
           "<linkedObject type=\"Mesh\"></linkedObject><internalObject type=\"Image\">"
           "</internalObject></patient>\n"
           "<patient><ID>8</ID><sex>Male</sex></patient>\n"
           "<patient/>\n</patients>\n";
  }
  std::vector<TBrowserRow> rows;
  ASSERT_TRUE(ListBrowserRows(file, TBrowserFilter{}, rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "7");
  EXPECT_EQ(rows[0].name, "A & B");
  EXPECT_EQ(rows[0].sex, "M");
  EXPECT_EQ(rows[0].birthDate, "not a date");
  EXPECT_EQ(rows[0].datasets, "2: Ceph | 1: x <1>");
  EXPECT_EQ(rows[0].objects, " Mesh Image");
  EXPECT_EQ(rows[1].sex, "F");  // only "male" exactly is male
  EXPECT_EQ(rows[2].index, 3);
  EXPECT_EQ(rows[2].datasets, "");
  EXPECT_FALSE(ListBrowserRows(folder.File("missing.xml"), TBrowserFilter{}, rows));
}

TEST(PatientBrowserRows, LookupByPositionIDAndName)
{
  TempFolder folder;
  const std::string file = folder.File("p.xml");
  std::ofstream(file, std::ios::binary)
      << "<patients><patient><ID>1</ID><name>Ann</name></patient>"
         "<patient><name>Ann</name></patient><patient><ID>1</ID><name>Bo</name></patient>"
         "</patients>";
  using Numbers = std::vector<int32_t>;
  struct Case {
    int32_t idx;
    std::string id, name;
    uint8_t dontcare;
    Numbers found;
  } cases[] = {
      {0, "", "", 7, {1, 2, 3}}, {0, "", "Ann", 1, {2}},  // an empty ID matches only empty IDs
      {0, "1", "", 5, {1, 3}},   {3, "1", "Bo", 0, {3}}, {2, "1", "Bo", 0, {}},
      {2, "x", "x", 6, {2}},     {0, "1", "an", 1, {}},  // exact, case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dontcare) + " " + c.id + " " + c.name);
    EXPECT_EQ(GetRecordsByParams(file, c.idx, c.id, c.name, c.dontcare), c.found);
  }
  EXPECT_TRUE(GetRecordsByParams(folder.File("missing.xml"), 1, "", "", 7).empty());
}

TEST(PatientBrowserRows, FilterEditsCountWhenNotBlank)
{
  TBrowserRow row;
  row.id = "AB 12";
  row.name = "Smith";
  struct Case {
    std::string id, name;
    bool passes;
  } cases[] = {
      {"B", "", true},     {"b", "", false},  // case-sensitive
      {" 12", "", true},   {" A", "", false},  // a leading blank counts
      {"   ", "x", false}, {"   ", "", true},  // blanks only do not count
      {"AB", "mit", true}, {"AB", "Jo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + "|" + c.name);
    TBrowserFilter filter{true, c.id, c.name, ""};
    EXPECT_EQ(filter.Passes(row), c.passes);
    filter.enabled = false;
    EXPECT_TRUE(filter.Passes(row));
  }
}

// Texts equal but for case fall back on "#", so the order is total and repeatable.
TEST(PatientBrowserRows, SortingIsTotal)
{
  std::vector<TBrowserRow> rows(4);
  const char* const names[] = {"b", "SAME", "a", "same"};
  for (int i = 0; i < 4; ++i) {
    rows[i].index = i + 1;
    rows[i].name = names[i];
  }
  auto order = [&](int column, bool ascending) {
    std::sort(rows.begin(), rows.end(), [&](const TBrowserRow& x, const TBrowserRow& y) {
      return BrowserRowBefore(x, y, column, ascending);
    });
    std::vector<int32_t> indexes;
    for (const TBrowserRow& r : rows) indexes.push_back(r.index);
    return indexes;
  };
  EXPECT_EQ(order(bcName, true), (std::vector<int32_t>{3, 1, 2, 4}));
  EXPECT_EQ(order(bcName, false), (std::vector<int32_t>{4, 2, 1, 3}));
  EXPECT_EQ(order(bcIndex, false), (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_FALSE(BrowserRowBefore(rows[0], rows[0], bcIndex, true));
}

}  // namespace

namespace {

// Two lines of an old datasets file of the sample template, the second with its image.
std::string OldLine(const std::string& name, const std::string& date, const std::string& tail)
{
  return name + std::string(30 - name.size(), ' ') + ",3/7/1990  ,M," + date +
         std::string(10 - date.size(), ' ') + ",0.   ," + std::string(30, ' ') +
         ",Ceph & <Test>       ," + tail + "\r\n";
}

TEST_F(PatientBrowser, OldDatasetFilesAreListedFilteredAndOpenedByLine)
{
  const std::string file = work.File("old.csv");
  Write(file, OldLine("Ann Lee", "12/1/2020", "1,2,nil,nil,nil,nil,nil") +
                  OldLine("Bob Roe", "5/6/2021", "10,20,30,40,50,5,6"));
  TOpenXRayDlg dlg(open, ask);
  dlg.FileOpen(file);
  ASSERT_EQ(dlg.ListView->topLevelItemCount(), 2);
  EXPECT_FALSE(dlg.ListView->isHidden());
  EXPECT_TRUE(dlg.ListViewXML->isHidden());
  const QTreeWidgetItem* bob = dlg.ListView->topLevelItem(1);
  EXPECT_EQ(bob->text(ccName), "Bob Roe");
  EXPECT_EQ(bob->text(ccSex), "M");
  EXPECT_EQ(bob->text(ccDate).toStdString(),
            DateToStr(EncodeDate(2021, 6, 5), DefaultLocaleFormatSettings()));
  EXPECT_EQ(bob->text(ccTemplate).toStdString(), SampleTemplate);

  // The name filter keeps Bob under his line number.
  dlg.FilterCheck->setChecked(true);
  dlg.FilterEdits[1]->setText("Bob");
  dlg.ApplyBut->setEnabled(true);
  dlg.ApplyBut->click();
  ASSERT_EQ(dlg.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.ListView->topLevelItem(0)->text(ccIndex), "2");

  dlg.ListView->topLevelItem(0)->setSelected(true);
  dlg.ActionLoad->trigger();
  ASSERT_EQ(OpenBrowserSelection(open, &ask, dlg), 1);
  ASSERT_NE(open.CurrentPatient, nullptr);
  EXPECT_EQ(open.CurrentPatient->GetName(), "Bob Roe");
}

// The command line's and automation's lookups read an old datasets file as the browser
// lists it: by line number and name, there being no ID.
TEST_F(PatientBrowser, LookupsFindOldDatasetLinesByNumberAndName)
{
  const std::string file = work.File("old.csv");
  const std::string tail = "1,2,nil,nil,nil,nil,nil";
  Write(file, OldLine("Ann Lee", "12/1/2020", tail) + OldLine("Bob Roe", "5/6/2021", tail) +
                  OldLine("Ann Lee", "3/3/2022", tail));
  using Rows = std::vector<int32_t>;
  EXPECT_EQ(GetRecordsByData(file, "Ann Lee", "", false), (Rows{1, 3}));
  EXPECT_EQ(GetRecordsByData(file, "Bo", "7", true), (Rows{2}));
  EXPECT_EQ(GetRecordsByData(file, "", "", false), (Rows{1, 2, 3}));
  EXPECT_EQ(GetRecordsByParams(file, 2, "x", "Bob Roe", 0), (Rows{2}));
  EXPECT_EQ(GetRecordsByParams(file, 1, "", "Bob Roe", 0), Rows{});
  EXPECT_EQ(GetRecordsByParams(file, 0, "", "Ann Lee", 1), (Rows{1, 3}));
  EXPECT_EQ(GetRecordsByParams(file, 3, "", "", 7), (Rows{1, 2, 3}));
  EXPECT_EQ(GetRecordsByParams(work.File("missing.csv"), 1, "", "", 7), Rows{});

  EXPECT_EQ(OpenPatientByData(open, file, "Bob Roe", "", false, false), 1);
  ASSERT_NE(open.CurrentPatient, nullptr);
  EXPECT_EQ(open.CurrentPatient->GetName(), "Bob Roe");
}

}  // namespace

namespace {

// Clicks the header of a list at the middle of a column.
void ClickHeader(QTreeWidget& list, int column)
{
  QHeaderView* header = list.header();
  QTest::mouseClick(
      header->viewport(), Qt::LeftButton, {},
      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
             header->height() / 2));
}

}  // namespace

// Header clicks sort both lists by one shared choice, a double-click loads the rows, and
// "Load Datasets" needs the old-format list and a current patient that is no template.
TEST_F(PatientBrowser, HeaderClicksDoubleClickAndLoadDatasetsThroughTheWindow)
{
  const std::string file = work.File("old.csv");
  Write(file, OldLine("Bob Roe", "12/1/2020", "1,2,nil,nil,nil,nil,nil") +
                  OldLine("Ann Lee", "5/6/2021", "10,20,30,40,50,5,6"));
  TOpenXRayDlg dlg(open, ask);
  dlg.resize(900, 500);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.FileOpen(file);
  QTreeWidget& list = *dlg.ListView;
  for (const QTreeWidget* l : {dlg.ListView, dlg.ListViewXML})
    EXPECT_EQ(l->toolTip().toStdString(),
              "Double-click to load a radiograph\nClick on column "
              "header to sort\nRight-click for menu");
  auto names = [&list] {
    std::vector<std::string> shown;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      shown.push_back(list.topLevelItem(i)->text(ccName).toStdString());
    return shown;
  };
  ClickHeader(list, ccIndex);
  EXPECT_EQ(names(), (std::vector<std::string>{"Bob Roe", "Ann Lee"}));
  ClickHeader(list, ccIndex);  // the same column again: descending
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann Lee", "Bob Roe"}));
  ClickHeader(list, ccName);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann Lee", "Bob Roe"}));
  EXPECT_EQ(list.topLevelItem(0)->background(ccName), dlg.palette().button())
      << "the sorted column stands out";

  auto* loadDatasetsBut = [&dlg] {
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "Load &Datasets") return b;
    return static_cast<QPushButton*>(nullptr);
  }();
  ASSERT_NE(loadDatasetsBut, nullptr);
  list.topLevelItem(1)->setSelected(true);
  EXPECT_FALSE(loadDatasetsBut->isEnabled()) << "no current patient";
  TQXPatient& current = Open("p", "Current");
  list.clearSelection();
  current.isTemplate = true;
  list.topLevelItem(1)->setSelected(true);
  EXPECT_FALSE(loadDatasetsBut->isEnabled()) << "the current patient is a template";
  current.isTemplate = false;
  list.clearSelection();
  list.topLevelItem(1)->setSelected(true);
  ASSERT_TRUE(loadDatasetsBut->isEnabled());
  QTest::mouseClick(loadDatasetsBut, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.LoadIntoFlag);
  EXPECT_EQ(dlg.SelectedRecordsArray, std::vector<int32_t>{1});

  // A double-click on a row runs "Load": the plain load, by line number.
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.setResult(QDialog::Rejected);
  const QRect row = list.visualItemRect(list.topLevelItem(0));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.LoadIntoFlag);
  EXPECT_EQ(dlg.SelectedRecordsArray, std::vector<int32_t>{2});
}
