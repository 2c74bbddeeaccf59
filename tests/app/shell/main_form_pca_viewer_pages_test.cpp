// The PCA viewer's pages "Data", "Statistics" and "Misc" and "Create Datasets" of the
// page "Graph", through the window opened from the Tools menu.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <sstream>

#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "framework/widgets/screen_ppi.h"
#include "pca_viewer_fixture.h"
#include "stats/plot/plot_settings.h"
#include "stats/widgets/viewer/pca_data_page.h"
#include "stats/widgets/viewer/pca_dataset_size_dlg.h"
#include "stats/widgets/viewer/pca_misc_page.h"
#include "stats/widgets/viewer/pca_statistics_page.h"
#include "stats/widgets/viewer/select_one_dlg.h"

namespace {

// The eight specimens of tests/tools/pca_viewer_permutation_reference.py: groups 0 and
// 1 alternating, scores on PC 1 and PC 2, centroid size 20.
TSpecimenTable EightSpecimens()
{
  const double spec[8][3] = {{0, 0.10, 0.00}, {1, 0.25, 0.10}, {0, 0.20, 0.05},  {1, 0.35, -0.02},
                             {0, 0.15, -0.05}, {1, 0.40, 0.03}, {0, 0.30, 0.02}, {1, 0.22, 0.07}};
  TSpecimenTable t;
  for (int i = 0; i < 8; ++i) {
    t.PCScoresData.push_back({20, std::log(20.0), spec[i][1], spec[i][2], 0, 0, 0, 0});
    t.GroupsData.push_back(int32_t(spec[i][0]));
    t.NamesData.push_back("S" + std::to_string(i + 1));
    t.XData.push_back(0);
  }
  return t;
}

std::vector<double> ReferenceLine(int line)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/stats/pca_viewer_permutation.txt");
  std::string text;
  for (int i = 0; i <= line && std::getline(in, text);) {
    if (text.rfind('#', 0) == 0) continue;
    if (i++ == line) break;
  }
  std::istringstream fields(text);
  std::vector<double> values;
  for (double v = 0; fields >> v;) values.push_back(v);
  return values;
}

// Answers the viewer's dialogs: files, input boxes (input), the Dataset Size dialog
// (sizeItem) and messages (titles noted; "Yes" where offered, else Close or OK).
struct Answers {
  std::string file;
  QString input;
  int sizeItem = 3;
  std::vector<std::string> messages;

  std::function<void(QWidget*)> Answer()
  {
    return [this](QWidget* dialog) {
      if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
        ChooseFile(*chooser, QString::fromStdString(file));
      } else if (auto* box = qobject_cast<QInputDialog*>(dialog)) {
        box->setTextValue(input);
        QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
      } else if (auto* size = qobject_cast<TDatasetSizeOptForm*>(dialog)) {
        size->SetItemIndex(sizeItem);
        QMetaObject::invokeMethod(size->OKBut, &QAbstractButton::click, Qt::QueuedConnection);
      } else {
        auto* title = dialog->findChild<QLabel*>("MainInstruction");
        messages.push_back(title ? title->text().toStdString() : "");
        for (const char* name : {"Yes", "Close", "OK"})
          if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
            QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            break;
          }
      }
    };
  }
};

// The position of a model point among the template's landmarks, which is that of its
// point in a dataset of the template.
size_t LandmarkIndex(const TXRayType& type, const TXRayElement* point)
{
  for (size_t j = 0; j < type.DigPoints.size(); ++j)
    if (type.DigPoints[j].get() == point) return j;
  return type.DigPoints.size();
}

// The dataset's coordinates of the model's shape points, in the model's order; empty when
// the dataset lacks one of them.
std::vector<std::array<double, 2>> ShapePoints(const TXRay& dataset, const TXRayType& type,
                                               const TXRPCA& model)
{
  std::vector<std::array<double, 2>> p;
  for (const TXRayElement* point : model.points) {
    const size_t j = LandmarkIndex(type, point);
    if (j >= dataset.Points.size()) return {};
    p.push_back({dataset.Points[j]->GetX(), dataset.Points[j]->GetY()});
  }
  return p;
}

// Puts table into the viewer as a loaded one and shows the page.
void ShowTable(TPCAViewForm& v, TSpecimenTable table, QWidget* page)
{
  v.pcaDataTables[0] = std::move(table);
  v.PCAComboChange();
  v.PgCtrl->setCurrentWidget(page);
}

// Types text into cell (row, col) of the grid's widget and presses Enter.
void TypeIntoCell(QTableWidget& grid, int row, int col, const QString& text)
{
  grid.setCurrentCell(row, col);
  grid.editItem(grid.item(row, col));
  // The editor of the cell before may still wait for its deletion, hidden.
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The item view commits the edit in a queued call.
  QApplication::processEvents();
}

void Select(QTableWidget& grid, int top, int left, int bottom, int right)
{
  grid.setCurrentCell(top, left);
  grid.clearSelection();
  grid.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

// Right-clicks the selection's top-left cell and picks action from the pop-up menu.
void CellCommand(TPCADataPage& page, QAction* action)
{
  QTableWidget& grid = *page.StringGrid1;
  const QTableWidgetSelectionRange s = grid.selectedRanges().value(0);
  const QRect cell = grid.visualItemRect(grid.item(s.topRow(), s.leftColumn()));
  QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(grid.viewport(), &click);
  ASSERT_TRUE(page.PopupMenu1->isVisible());
  action->trigger();
  page.PopupMenu1->close();
}

// Right-clicks the header of grid column col and picks action from the pop-up menu.
void HeaderCommand(TPCADataPage& page, int col, QAction* action)
{
  QHeaderView* header = page.StringGrid1->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(col) + 5, header->height() / 2);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
  QApplication::sendEvent(header->viewport(), &click);
  ASSERT_TRUE(page.PopupMenu1->isVisible());
  action->trigger();
  page.PopupMenu1->close();
}

}  // namespace

TEST_F(MainFormPCAViewerTest, DataGridEditsAndItsCommandsChangeTheTable)
{
  OpenCurrentDataset();
  Answers answers;
  RunViewer(
      {[&](TPCAViewForm& v) {
         ShowTable(v, EightSpecimens(), v.TabData);
         TPCADataPage& page = *v.DataPage;
         QTableWidget& grid = *page.StringGrid1;
         const TSpecimenTable& t = v.pcaDataTables[0];
         ASSERT_EQ(grid.rowCount(), 8);
         ASSERT_EQ(grid.columnCount(), 4 + 6);
         // Name, Group, X and ln(CS) as the window was made, the PCs at the default width.
         EXPECT_EQ((std::vector<int>{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2),
                                     grid.columnWidth(3), grid.columnWidth(4)}),
                   (std::vector<int>{100, 40, 70, 70, 64}));
         // The window's Help opens its topic.
         std::vector<std::string> opened;
         const auto openHelp = Form().OpenHelpPage;
         Form().OpenHelpPage = [&opened](const std::string& page) { opened.push_back(page); };
         v.HelpBut->click();
         ASSERT_EQ(opened.size(), 1u);
         EXPECT_NE(opened[0].find("206"), std::string::npos) << opened[0];
         Form().OpenHelpPage = openHelp;
         // Restored from the task bar, the window keeps its table and choices.
         v.PCNumCB->setCurrentIndex(2);
         QShowEvent restored;
         QSpontaneKeyEvent::setSpontaneous(&restored);
         QApplication::instance()->notify(&v, &restored);
         EXPECT_EQ(v.PCNumCB->currentIndex(), 2);
         v.PCNumCB->setCurrentIndex(1);
         ASSERT_EQ(t.Count(), 8u);
         EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), "ln(CS)");
         EXPECT_EQ(grid.horizontalHeaderItem(4)->text(), "PC 1");
         EXPECT_EQ(grid.item(1, 4)->text(), "0.25");

         // An X typed into the second row reaches the table and the regressions.
         TypeIntoCell(grid, 1, 2, "1.5");
         EXPECT_FLOAT_EQ(t.XData[1], 1.5f);
         EXPECT_DOUBLE_EQ(t.XMax, 1.5);
         EXPECT_NEAR(v.pcaRegress.XMean, 1.5 / 8, 1e-12);
         // Group 1's line on the Y axis chosen as ln(CS): named as the list shows it, slope 0
         // and the ln(20) of every specimen as intercept.
         PlotSettings().groupRegression[1] = 1;
         v.PlotYCB->setCurrentIndex(1);
         Q_EMIT v.PlotYCB->activated(1);
         const QStringList memo = page.MemoRegress->toPlainText().split('\n');
         ASSERT_GE(memo.size(), 4);
         EXPECT_EQ(memo[0].toStdString(), "Group 1:");
         EXPECT_TRUE(memo[1].startsWith("PC 1 = ")) << memo[1].toStdString();
         EXPECT_EQ(memo[2].toStdString(), "ln(CS) = 0 X  +  2.99573227355399");
         EXPECT_TRUE(memo[3].startsWith("PC 3 = ")) << memo[3].toStdString();
         PlotSettings().groupRegression[1] = 0;
         v.PlotYCB->setCurrentIndex(3);
         Q_EMIT v.PlotYCB->activated(3);
         // A group that does not read shows and stores 0; Delete clears a cell to 0.
         TypeIntoCell(grid, 1, 1, "x");
         EXPECT_EQ(grid.item(1, 1)->text(), "0");
         EXPECT_EQ(t.GroupsData[1], 0);
         grid.setFocus();
         grid.setCurrentCell(3, 1);
         QTest::keyClick(&grid, Qt::Key_Delete);
         EXPECT_EQ(t.GroupsData[3], 0);
         EXPECT_EQ(grid.item(3, 1)->text(), "0");

         // Copy of two rows of name, group and X.
         Select(grid, 0, 0, 1, 2);
         CellCommand(page, page.ActionDataCopy);
         EXPECT_EQ(QApplication::clipboard()->text(), "S1\t0\t0\r\nS2\t0\t1.5");

         // Blanks split when there is no tab: X, ln(CS) and PC 1 of the third specimen.
         QApplication::clipboard()->setText("1 2 3");
         Select(grid, 2, 2, 2, 2);
         CellCommand(page, page.ActionDataPaste);
         EXPECT_FLOAT_EQ(t.XData[2], 1);
         EXPECT_DOUBLE_EQ(t.PCScoresData[2][1], 2);
         EXPECT_DOUBLE_EQ(t.PCScoresData[2][2], 3);
         EXPECT_DOUBLE_EQ(t.PCScoresData[2][0], 20);  // the size stays
         // A field that is not a number is refused once, and not written.
         QApplication::clipboard()->setText("y\t4");
         CellCommand(page, page.ActionDataPaste);
         EXPECT_EQ(answers.messages,
                   std::vector<std::string>{
                       "Some text could not be pasted because it was not recognized as a valid number"});
         EXPECT_FLOAT_EQ(t.XData[2], 1);
         EXPECT_DOUBLE_EQ(t.PCScoresData[2][1], 4);

         // Two lines pasted as new rows after the last specimen, from the group column.
         QApplication::clipboard()->setText("1\t2\r\n1\t3");
         Select(grid, 7, 1, 7, 1);
         CellCommand(page, page.ActionDataPasteNewRows);
         ASSERT_EQ(t.Count(), 10u);
         EXPECT_EQ(t.GroupsData[9], 1);
         EXPECT_FLOAT_EQ(t.XData[9], 3);
         EXPECT_EQ(t.NamesData[8], "");
         EXPECT_EQ(t.PCScoresData[9].size(), 8u);
         EXPECT_EQ(grid.rowCount(), 10);

         // Deleting them after the confirmation.
         Select(grid, 8, 3, 9, 3);
         CellCommand(page, page.ActionDataDelete);
         EXPECT_EQ(answers.messages.back(), "Delete the selected rows?");
         ASSERT_EQ(t.Count(), 8u);
         EXPECT_EQ(grid.rowCount(), 8);

         // Sorting by PC 1, descending, from the header's pop-up menu: every value moves
         // with its specimen.
         HeaderCommand(page, 4, page.ActionDataSortDesc);
         EXPECT_EQ(t.NamesData[0], "S3");  // PC 1 pasted as 3
         EXPECT_EQ(t.NamesData[1], "S6");
         EXPECT_DOUBLE_EQ(t.PCScoresData[1][2], 0.40);
         EXPECT_EQ(t.GroupsData[1], 1);
         EXPECT_EQ(grid.item(0, 0)->text(), "S3");
         // The header's Copy takes the whole column.
         HeaderCommand(page, 0, page.ActionDataCopy);
         EXPECT_EQ(QApplication::clipboard()->text().count("\r\n"), 7);
         EXPECT_TRUE(QApplication::clipboard()->text().startsWith("S3\r\nS6\r\n"));

         // Fill With... writes one text into every selected cell.
         answers.input = "7";
         Select(grid, 0, 1, 1, 1);
         CellCommand(page, page.PopMenuFill);
         EXPECT_EQ(t.GroupsData[0], 7);
         EXPECT_EQ(t.GroupsData[1], 7);
         EXPECT_EQ(t.GroupsData[2], 0);

         // Clear, after its question, empties the name and zeroes the numbers of the cells.
         ASSERT_EQ(t.NamesData[0], "S3");
         ASSERT_FLOAT_EQ(t.XData[0], 1);
         Select(grid, 0, 0, 0, 2);
         CellCommand(page, page.ActionDataClear);
         EXPECT_EQ(answers.messages.back(), "Clear the contents of the selected cells?");
         EXPECT_EQ(t.NamesData[0], "");
         EXPECT_EQ(t.GroupsData[0], 0);
         EXPECT_FLOAT_EQ(t.XData[0], 0);
         EXPECT_EQ(t.GroupsData[1], 7);
         // Select All takes every data cell.
         CellCommand(page, page.ActionDataSelectAll);
         const QList<QTableWidgetSelectionRange> all = grid.selectedRanges();
         ASSERT_EQ(all.size(), 1);
         EXPECT_EQ(all[0].topRow(), 0);
         EXPECT_EQ(all[0].leftColumn(), 0);
         EXPECT_EQ(all[0].bottomRow(), grid.rowCount() - 1);
         EXPECT_EQ(all[0].rightColumn(), grid.columnCount() - 1);

         // From a header's menu Paste starts at the first specimen of that column, and
         // Paste as New Rows inserts after the first specimen, filling from that column.
         const std::string second = t.NamesData[1];
         QApplication::clipboard()->setText("4\r\n5");
         HeaderCommand(page, 1, page.ActionDataPaste);
         EXPECT_EQ(t.GroupsData[0], 4);
         EXPECT_EQ(t.GroupsData[1], 5);
         QApplication::clipboard()->setText("6\r\n7");
         HeaderCommand(page, 2, page.ActionDataPasteNewRows);
         ASSERT_EQ(t.Count(), 10u);
         EXPECT_FLOAT_EQ(t.XData[1], 6);
         EXPECT_FLOAT_EQ(t.XData[2], 7);
         EXPECT_EQ(t.NamesData[1], "");
         EXPECT_EQ(t.GroupsData[2], 0);
         EXPECT_EQ(t.NamesData[3], second);
         Select(grid, 1, 0, 2, 0);
         CellCommand(page, page.ActionDataDelete);
         ASSERT_EQ(t.Count(), 8u);
       },
       [&](TPCAViewForm& v) {
         TPCADataPage& page = *v.DataPage;
         const TSpecimenTable& t = v.pcaDataTables[0];
         // Fill Random: a count out of range changes nothing; 5 gives five numbered
         // specimens of the sample's consensus size.
         answers.input = "100001";
         QTest::mouseClick(page.CreateRandomBut, Qt::LeftButton);
         EXPECT_EQ(t.Count(), 8u);
         // The number column widens to show four-digit specimen numbers whole.
         answers.input = "1000";
         QTest::mouseClick(page.CreateRandomBut, Qt::LeftButton);
         ASSERT_EQ(t.Count(), 1000u);
         const QHeaderView& numbers = *page.StringGrid1->verticalHeader();
         EXPECT_GE(numbers.width(), numbers.fontMetrics().horizontalAdvance(QStringLiteral("1000")) + 8);
         answers.input = "5";
         QTest::mouseClick(page.CreateRandomBut, Qt::LeftButton);
         ASSERT_EQ(t.Count(), 5u);
         EXPECT_EQ(t.NamesData[4], "5");
         EXPECT_FLOAT_EQ(float(t.PCScoresData[0][0]), float(std::exp(model_->ConsensusLnCS)));
         EXPECT_EQ(t.PCScoresData[0][4], 0);  // PC 3 has no variance
         EXPECT_EQ(page.StringGrid1->rowCount(), 5);

         // Create Datasets: one CSV line per specimen.
         answers.file = folder_.File("specimens.csv");
         QTest::mouseClick(page.CreateDatasetsFromDataBut, Qt::LeftButton);
         std::vector<std::string> lines;
         ASSERT_TRUE(ReadCsvDatasetLines(answers.file, lines));
         ASSERT_EQ(lines.size(), 5u);
         EXPECT_EQ(lines[0].rfind("1 ", 0), 0u) << lines[0];
         // A name typed without an extension gives a patients file, one patient a specimen.
         answers.file = folder_.File("specimens");
         QTest::mouseClick(page.CreateDatasetsFromDataBut, Qt::LeftButton);
         const std::string patients = ReadWholeFile(folder_.File("specimens.xml"));
         EXPECT_EQ(patients.rfind("<?xml", 0), 0u);
         size_t count = 0;
         for (size_t at = patients.find("<patient"); at != std::string::npos; at = patients.find("<patient", at + 1))
           if (patients.compare(at, 9, "<patients") != 0) ++count;
         EXPECT_EQ(count, 5u);

         // Deleting every row leaves an empty, disabled grid; then there is nothing to write.
         Select(*page.StringGrid1, 0, 0, 4, 0);
         CellCommand(page, page.ActionDataDelete);
         EXPECT_EQ(t.Count(), 0u);
         EXPECT_FALSE(page.StringGrid1->isEnabled());
         EXPECT_EQ(t.XMin, 0);
         EXPECT_EQ(t.XMax, 0);
         answers.messages.clear();
         QTest::mouseClick(page.CreateDatasetsFromDataBut, Qt::LeftButton);
         EXPECT_EQ(answers.messages, std::vector<std::string>{"No data are loaded"});
       }},
      answers.Answer());
}

// Choosing the angle test's number of dimensions takes the plot's axes as the boxes show
// "Regression X" draws the component lines to the shape that the regression of the scores
// on X predicts 3 SD of X above its mean. With X = 1 for the second specimen and 0 for
// the rest, the least-squares lines (worked in plain Python) predict 0.2508 on PC 1 (x of
// point 1) and 0.1159 on PC 2 (y of point 2): point 1's blue segment runs from x = 0.2508
// to the consensus (0, -0.5) and its red one on to -0.2508, short of PC 1's 3 SD (0.6);
// point 2's run from y = 0.25 + 0.1159 through (0.5, 0.25) to 0.25 - 0.1159.
TEST_F(MainFormPCAViewerTest, DataGridColumnsFollowTheScreenResolution)
{
  // Made on a 144-DPI screen every design width grows by half, as the row height does.
  const ScreenPPI screen(144);
  OpenCurrentDataset();
  RunViewer({[&](TPCAViewForm& v) {
    ShowTable(v, EightSpecimens(), v.TabData);
    QTableWidget& grid = *v.DataPage->StringGrid1;
    ASSERT_EQ(grid.columnCount(), 4 + 6);
    EXPECT_EQ((std::vector<int>{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2),
                                grid.columnWidth(3), grid.columnWidth(4), grid.columnWidth(9)}),
              (std::vector<int>{150, 60, 105, 105, 96, 96}));
    EXPECT_EQ(grid.rowHeight(0), 33);
  }});
}

TEST_F(MainFormPCAViewerTest, RegressionLinesRunToTheShapePredictedThreeSDsOfXAboveItsMean)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    ShowTable(v, EightSpecimens(), v.TabData);
    TypeIntoCell(*v.DataPage->StringGrid1, 1, 2, "1");
    ASSERT_TRUE(v.pcaRegress.LinearRegressionsValid);
    const QImage& shot = DrawComponentLinesOnly(v, 0);
    ASSERT_FALSE(shot.isNull());
    const auto colour = [&](double x, double y) { return ShapeColourAt(shot, v.pcaZoom2D, x, y); };
    for (double x : {0.05, 0.15, 0.22}) EXPECT_TRUE(IsLineBlue(colour(x, -0.5))) << x;
    for (double x : {-0.05, -0.15, -0.22}) EXPECT_TRUE(IsLineRed(colour(x, -0.5))) << x;
    for (double x : {0.32, -0.32}) EXPECT_EQ(colour(x, -0.5), QColor(Qt::white)) << x;
    for (double y : {0.28, 0.34}) EXPECT_TRUE(IsLineBlue(colour(0.5, y))) << y;
    for (double y : {0.22, 0.16}) EXPECT_TRUE(IsLineRed(colour(0.5, y))) << y;
    for (double y : {0.41, 0.09}) EXPECT_EQ(colour(0.5, y), QColor(Qt::white)) << y;
  }});
}

// them for the active model and has the plot prepared anew.
TEST_F(MainFormPCAViewerTest, TheAngleTestsDimensionsStoreThePlotAxes)
{
  OpenCurrentDataset();
  Answers answers;
  RunViewer({[&](TPCAViewForm& v) {
              ShowTable(v, EightSpecimens(), v.TabStatistics);
              TPCAStatisticsPage& page = *v.StatisticsPage;
              const std::array<int32_t, 3> shown{
                  v.PlotXCB->currentIndex(), v.PlotYCB->currentIndex(), v.PlotZCB->currentIndex()};
              v.pcaPlotAxes.at(0) = {shown[0] + 1, shown[1] + 1, shown[2] + 1};
              v.plotDirty = false;
              page.PCsForAngleCB->setFocus();
              QTest::keyClick(page.PCsForAngleCB, Qt::Key_Down);
              EXPECT_EQ(page.PCsForAngleCB->currentIndex(), 1);
              EXPECT_EQ(v.pcaPlotAxes.at(0), shown);
              EXPECT_TRUE(v.plotDirty);
            }},
            answers.Answer());
}

TEST_F(MainFormPCAViewerTest, PermutationTestAgreesWithTheExactDistribution)
{
  // numpy's enumeration of all 70 splits: the observed distance and the exact P.
  const std::vector<double> ref = ReferenceLine(0);
  ASSERT_EQ(ref.size(), 4u);
  OpenCurrentDataset();
  Answers answers;
  RunViewer(
      {[&](TPCAViewForm& v) {
         ShowTable(v, EightSpecimens(), v.TabStatistics);
         TPCAStatisticsPage& page = *v.StatisticsPage;
         EXPECT_EQ(page.PCsForAngleCB->count(), 5);  // 2 .. 6 PCs
         const int R = 20000;
         page.PermutationsEd->setText(QString::number(R));
         QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
         ASSERT_EQ(page.result.PermutationStats.size(), size_t(R + 1));
         EXPECT_NEAR(page.result.PermutationObserved, ref[0], 1e-6);
         const QString memo = page.StatsMemo->toPlainText();
         EXPECT_TRUE(memo.startsWith(QString::asprintf("Statistic for groups under testing: %.5f", ref[0])))
             << memo.toStdString();
         const QRegularExpressionMatch p =
             QRegularExpression(QStringLiteral("out of (\\d+): P = ([0-9.]+)")).match(memo);
         ASSERT_TRUE(p.hasMatch()) << memo.toStdString();
         EXPECT_EQ(p.captured(1).toInt(), R);
         // Within four standard errors of the exact P.
         const double exact = ref[3];
         EXPECT_NEAR(p.captured(2).toDouble(), exact, 4 * std::sqrt(exact * (1 - exact) / R));
         EXPECT_EQ(page.CalcPermuteBut->text(), "Calculate");
         EXPECT_TRUE(v.PCACombo->isEnabled());
         // The histogram shows the observed value as a red line.
         const QImage picture = page.StatsDisplay->grab().toImage();
         int red = 0;
         for (int y = 0; y < picture.height(); ++y)
           for (int x = 0; x < picture.width(); ++x)
             if (picture.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
         EXPECT_GE(red, picture.height() - 2);

         // Refusals: equal groups silently, the last run's text kept; an empty group with a
         // message.
         answers.messages.clear();
         page.GroupBCB->setCurrentIndex(0);
         QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
         EXPECT_TRUE(answers.messages.empty());
         EXPECT_EQ(page.StatsMemo->toPlainText(), memo);
         page.GroupBCB->setCurrentIndex(5);
         QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
         EXPECT_EQ(answers.messages,
                   std::vector<std::string>{"There are no valid specimens in the selected group(s)"});
         EXPECT_EQ(page.result.PermutationStats.size(), size_t(R + 1));  // the last run stays
       }},
      answers.Answer());
}

// Each test kind of the page from its radio button, worked by hand on the eight specimens:
// the model's loadings are orthonormal, so distances are those of the scores. The group
// means are (0.1875, 0.005) and (0.305, 0.045), the sums of squares within the groups
// 0.027175 and 0.0294; with every X 0 neither group has a direction (angle pi/2) and X
// predicts nothing. Swapping within the four pairs gives at most eight distances.
TEST_F(MainFormPCAViewerTest, EachTestKindGivesItsObservedStatistic)
{
  OpenCurrentDataset();
  Answers answers;
  RunViewer(
      {[&](TPCAViewForm& v) {
        ShowTable(v, EightSpecimens(), v.TabStatistics);
        TPCAStatisticsPage& page = *v.StatisticsPage;
        page.PermutationsEd->setText(QStringLiteral("200"));
        const double D2 = 0.1175 * 0.1175 + 0.04 * 0.04;
        struct Case {
          QRadioButton* test;
          QRadioButton* permutation;
          double observed;
          size_t mostValues;
        };
        const Case cases[] = {
            {page.TestRB1, page.WithoutReplacementRB, std::sqrt(D2), 35},
            {page.TestRB5, page.WithoutReplacementRB, std::sqrt(D2), 8},
            {page.TestRB2, page.WithReplacementRB, 12 * D2 / (0.027175 + 0.0294), 201},
            {page.TestRB3, page.WithoutReplacementRB, M_PI / 2, 1},
            {page.TestRB4, page.WithReplacementRB, 0, 1},
        };
        for (const Case& c : cases) {
          QTest::mouseClick(c.test, Qt::LeftButton);
          QTest::mouseClick(c.permutation, Qt::LeftButton);
          ASSERT_TRUE(c.test->isChecked() && c.permutation->isChecked());
          QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
          const std::vector<float>& stats = page.result.PermutationStats;
          ASSERT_EQ(stats.size(), 201u) << c.test->text().toStdString();
          EXPECT_NEAR(page.result.PermutationObserved, c.observed, 2e-6 * std::max(1.0, c.observed))
              << c.test->text().toStdString();
          std::vector<float> distinct = stats;
          distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
          EXPECT_LE(distinct.size(), c.mostValues) << c.test->text().toStdString();
          if (c.mostValues > 8) EXPECT_GT(distinct.size(), 8u) << c.test->text().toStdString();
        }
        EXPECT_TRUE(answers.messages.empty());
      }},
      answers.Answer());
}

// While a test runs the memo shows the count so far, "Permutations larger then original:
// C out of N: P = C/N (100 C/N %)", N growing. Worked by hand on 4,000 specimens: when
// every specimen of group 1 has a twin in group 0 the observed means are equal, so every
// regrouping is larger (C = N, P = 1); when group 1 is moved by 0.05 on PC 1 no regrouping
// comes near the observed distance (C = 0). Cancel after three counts keeps the runs short.
TEST_F(MainFormPCAViewerTest, TheRunningCountShowsWhileATestRuns)
{
  OpenCurrentDataset();
  Answers answers;
  const QRegularExpression countText(QStringLiteral(
      "^Permutations larger then original: (\\d+) out of (\\d+): P = (\\d\\.\\d{5}) \\((\\d+\\.\\d{2})%\\)$"));
  for (const bool twins : {true, false}) {
    std::vector<QString> seen;
    int32_t regroupings = 0, larger = -1;
    RunViewer(
        {[&](TPCAViewForm& v) {
           TSpecimenTable table;
           for (int i = 0; i < 4000; ++i) {
             const int k = i / 2, g = i % 2;
             const double shift = twins || g == 0 ? 0 : 0.05;
             // Scores of no common grid: two regroupings of such twins cannot tie the
             // original exactly (scores in whole steps did, now and then).
             table.PCScoresData.push_back({20, std::log(20.0), 0.05 * std::sin(1.3 * k) + shift,
                                           0.02 * std::cos(0.7 * k), 0, 0, 0, 0});
             table.GroupsData.push_back(g);
             table.NamesData.push_back(std::to_string(i));
             table.XData.push_back(0);
           }
           ShowTable(v, std::move(table), v.TabStatistics);
           TPCAStatisticsPage& page = *v.StatisticsPage;
           page.PermutationsEd->setText("1000000");
           QTimer watch;
           QObject::connect(&watch, &QTimer::timeout, &v, [&] {
             const QString text = page.StatsMemo->toPlainText();
             if (!text.startsWith(QStringLiteral("Permutations")) || (!seen.empty() && seen.back() == text))
               return;
             seen.push_back(text);
             if (seen.size() == 3) {
               watch.stop();
               QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
             }
           });
           watch.start(30);
           QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
           regroupings = page.result.Regroupings();
           larger = page.result.larger;
         }},
        answers.Answer());
    ASSERT_EQ(seen.size(), 3u) << twins;
    int previous = 0;
    for (const QString& text : seen) {
      const QRegularExpressionMatch m = countText.match(text);
      ASSERT_TRUE(m.hasMatch()) << text.toStdString();
      const int C = m.captured(1).toInt(), N = m.captured(2).toInt();
      EXPECT_GT(N, previous) << text.toStdString();
      previous = N;
      EXPECT_EQ(C, twins ? N : 0) << text.toStdString();
      EXPECT_EQ(m.captured(3), twins ? "1.00000" : "0.00000");
      EXPECT_EQ(m.captured(4), twins ? "100.00" : "0.00");
    }
    // The summary counts on from the last count shown.
    EXPECT_GE(regroupings, previous);
    EXPECT_LT(regroupings, 1000000);
    EXPECT_EQ(larger, twins ? regroupings : 0);
  }
}

TEST_F(MainFormPCAViewerTest, CancelStopsAPermutationTestWithinASecond)
{
  OpenCurrentDataset();
  Answers answers;
  RunViewer(
      {[&](TPCAViewForm& v) {
         TSpecimenTable big;
         for (int i = 0; i < 4000; ++i) {
           big.PCScoresData.push_back({20, std::log(20.0), 0.001 * (i % 97), 0.002 * (i % 13), 0, 0, 0, 0});
           big.GroupsData.push_back(i % 2);
           big.NamesData.push_back(std::to_string(i));
           big.XData.push_back(0);
         }
         ShowTable(v, std::move(big), v.TabStatistics);
         TPCAStatisticsPage& page = *v.StatisticsPage;
         page.PermutationsEd->setText("1000000");
         QElapsedTimer sinceCancel;
         bool runningSeen = false;
         QTimer::singleShot(400, &v, [&] {
           runningSeen = v.permutationRunning && page.CalcPermuteBut->text() == "Cancel" &&
                         !v.PCACombo->isEnabled() && !v.PCALbl->isEnabled() &&
                         !v.MainMenu->isEnabled() && !page.PermutationsEd->isEnabled() &&
                         QApplication::overrideCursor() &&
                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
           // The page cannot be left meanwhile.
           v.PgCtrl->setCurrentWidget(v.TabData);
           runningSeen = runningSeen && v.PgCtrl->currentWidget() == v.TabStatistics;
           sinceCancel.start();
           QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
         });
         QTest::mouseClick(page.CalcPermuteBut, Qt::LeftButton);
         EXPECT_TRUE(runningSeen);
         ASSERT_TRUE(sinceCancel.isValid());
         EXPECT_LT(sinceCancel.elapsed(), 1000);
         EXPECT_LT(page.result.Regroupings(), 1000000);
         EXPECT_EQ(page.CalcPermuteBut->text(), "Calculate");
         EXPECT_TRUE(v.PCACombo->isEnabled());
         EXPECT_TRUE(v.MainMenu->isEnabled());
         EXPECT_EQ(QApplication::overrideCursor(), nullptr);
         EXPECT_FALSE(v.permutationRunning);
       }},
      answers.Answer());
}

TEST_F(MainFormPCAViewerTest, ResidualsAndGroupAveragesOnTheMiscPage)
{
  OpenCurrentDataset();
  Answers answers;
  RunViewer(
      {[&](TPCAViewForm& v) {
         TPCAMiscPage& page = *v.MiscPage;
         // All X 0: no overall line can be fitted; the table stays.
         ShowTable(v, EightSpecimens(), v.TabMisc);
         QTest::mouseClick(page.CalcResidBut, Qt::LeftButton);
         ASSERT_EQ(answers.messages.size(), 1u);
         EXPECT_DOUBLE_EQ(v.pcaDataTables[0].PCScoresData[0][2], 0.10);

         // Scores on exact lines in X: PC 1 = 2 + 0.5 X, PC 2 = -1 + 0.1 X. The residuals
         // added as new specimens are 0; the originals stay.
         TSpecimenTable lines = EightSpecimens();
         for (int i = 0; i < 8; ++i) {
           lines.XData[size_t(i)] = float(i + 1);
           lines.PCScoresData[size_t(i)][2] = 2 + 0.5 * (i + 1);
           lines.PCScoresData[size_t(i)][3] = -1 + 0.1 * (i + 1);
         }
         ShowTable(v, lines, v.TabMisc);
         page.ResidualModes[1]->click();
         QTest::mouseClick(page.CalcResidBut, Qt::LeftButton);
         const TSpecimenTable& t = v.pcaDataTables[0];
         ASSERT_EQ(t.Count(), 16u);
         EXPECT_EQ(t.NamesData[8], "S1_r");
         EXPECT_FLOAT_EQ(t.XData[8], 0);
         for (size_t i = 8; i < 16; ++i) {
           EXPECT_NEAR(t.PCScoresData[i][2], 0, 1e-9);
           EXPECT_NEAR(t.PCScoresData[i][3], 0, 1e-9);
         }
         EXPECT_DOUBLE_EQ(t.PCScoresData[7][2], 6);
         EXPECT_EQ(v.DataPage->StringGrid1->rowCount(), 16);
       },
       [&](TPCAViewForm& v) {
         TPCAMiscPage& page = *v.MiscPage;
         // Scores on PC 3 of 0.01 times the specimen's number, and on PC 5, the model's
         // last but one of six, 0.1 each.
         TSpecimenTable eight = EightSpecimens();
         for (size_t i = 0; i < 8; ++i) {
           eight.PCScoresData[i][4] = 0.01 * double(i + 1);
           eight.PCScoresData[i][6] = 0.1;
         }
         ShowTable(v, std::move(eight), v.TabMisc);
         const TSpecimenTable& t = v.pcaDataTables[0];
         // Group 0's mean: PC 1 (0.10 + 0.20 + 0.15 + 0.30) / 4, PC 2 (0 + 0.05 - 0.05 + 0.02) / 4,
         // PC 3 (0.01 + 0.03 + 0.05 + 0.07) / 4; the last two PCs are left at 0.
         QTest::mouseClick(page.AddSpecimenFromAverageBut, Qt::LeftButton);
         ASSERT_EQ(t.Count(), 9u);
         EXPECT_EQ(t.NamesData[8], "Consensus of Group 0");
         EXPECT_NEAR(t.PCScoresData[8][2], 0.1875, 1e-12);
         EXPECT_NEAR(t.PCScoresData[8][3], 0.005, 1e-12);
         EXPECT_NEAR(t.PCScoresData[8][4], 0.04, 1e-12);
         EXPECT_EQ(t.PCScoresData[8][6], 0);
         EXPECT_NEAR(t.PCScoresData[8][0], 20, 1e-12);
         // Factor 3 about the midpoint of the means 0.1875 and 0.305 on PC 1:
         // 0.24625 -+ 1.5 * 0.1175. PC 3 (the fourth component from the end) keeps the
         // plain means 0.04 and 0.05, PC 5 stays 0.
         page.ExaggerateTimesCB->setCurrentText("3");
         QTest::mouseClick(page.AddSpecimensExaggerateBut, Qt::LeftButton);
         ASSERT_EQ(t.Count(), 11u);
         EXPECT_EQ(t.NamesData[9], "Super 0 vs. 1");
         EXPECT_EQ(t.NamesData[10], "Super 1 vs. 0");
         EXPECT_NEAR(t.PCScoresData[9][2], 0.07, 1e-12);
         EXPECT_NEAR(t.PCScoresData[10][2], 0.4225, 1e-12);
         EXPECT_NEAR(t.PCScoresData[9][4], 0.04, 1e-12);
         EXPECT_NEAR(t.PCScoresData[10][4], 0.05, 1e-12);
         EXPECT_EQ(t.PCScoresData[9][6], 0);
         EXPECT_EQ(t.PCScoresData[10][6], 0);
         // Equal groups and an empty group are refused.
         answers.messages.clear();
         page.ExaGroup2cb->setCurrentIndex(0);
         QTest::mouseClick(page.AddSpecimensExaggerateBut, Qt::LeftButton);
         page.GroupAveCB->setCurrentIndex(4);
         QTest::mouseClick(page.AddSpecimenFromAverageBut, Qt::LeftButton);
         EXPECT_EQ(answers.messages,
                   (std::vector<std::string>{"Selected groups are the same. Please select different groups",
                                             "There are no valid specimens in the selected group(s)"}));
         EXPECT_EQ(t.Count(), 11u);
       },
       [&](TPCAViewForm& v) {
         // Create Patient: group 0's consensus at 10 mm, 100 units of centroid size.
         TPCAMiscPage& page = *v.MiscPage;
         ShowTable(v, EightSpecimens(), v.TabMisc);
         page.GroupAveCB->setCurrentIndex(0);
         answers.sizeItem = 3;
         QTest::mouseClick(page.AddPatientFromAverageBut, Qt::LeftButton);
       }},
      answers.Answer());
  TQXPatient* created = Form().OpenPatients().Slot(1);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), "Consensus of Group 0");
  ASSERT_EQ(created->Children.size(), 1u);
  auto* dataset = dynamic_cast<TXRay*>(created->Children[0].get());
  ASSERT_NE(dataset, nullptr);
  const std::vector<std::array<double, 2>> p = ShapePoints(*dataset, *type_, *model_);
  ASSERT_EQ(p.size(), model_->points.size());
  // numpy's generalized Procrustes consensus: its three sides at unit size, times 100.
  const std::vector<double> sides = ReferenceLine(1);
  ASSERT_EQ(sides.size(), 3u);
  const auto side = [&](size_t a, size_t b) { return std::hypot(p[a][0] - p[b][0], p[a][1] - p[b][1]); };
  EXPECT_NEAR(side(0, 1), 100 * sides[0], 1e-4);
  EXPECT_NEAR(side(1, 2), 100 * sides[1], 1e-4);
  EXPECT_NEAR(side(2, 0), 100 * sides[2], 1e-4);
}

namespace {

// The centroid size of the dataset's shape points (tenths of a millimetre).
double DatasetCentroidSize(const TXRay& dataset, const TXRayType& type, const TXRPCA& model)
{
  const std::vector<std::array<double, 2>> p = ShapePoints(dataset, type, model);
  double cx = 0, cy = 0;
  for (const auto& q : p) {
    cx += q[0] / double(p.size());
    cy += q[1] / double(p.size());
  }
  double sum = 0;
  for (const auto& q : p) sum += (q[0] - cx) * (q[0] - cx) + (q[1] - cy) * (q[1] - cy);
  return std::sqrt(sum);
}

}  // namespace

// "Consensus size of group": the geometric mean of the centroid sizes of group 0's forms
// rebuilt from the consensus and their scores (size 20 each); "Consensus size of sample":
// exp(ConsensusLnCS), here 30 mm.
TEST_F(MainFormPCAViewerTest, CreatePatientAtTheGroupsOrTheSamplesSize)
{
  model_->ConsensusLnCS = std::log(30.0);
  const TSpecimenTable eight = EightSpecimens();
  double lnSum = 0;
  int members = 0;
  for (size_t i = 0; i < eight.Count(); ++i) {
    if (eight.GroupsData[i] != 0) continue;
    std::vector<double> v = model_->Consensus;
    v[0] += eight.PCScoresData[i][2];
    v[3] += eight.PCScoresData[i][3];
    const double cx = (v[0] + v[2] + v[4]) / 3, cy = (v[1] + v[3] + v[5]) / 3;
    double sum = 0;
    for (int k = 0; k < 3; ++k)
      sum += (v[2 * k] - cx) * (v[2 * k] - cx) + (v[2 * k + 1] - cy) * (v[2 * k + 1] - cy);
    lnSum += std::log(20 * std::sqrt(sum));
    ++members;
  }
  ASSERT_EQ(members, 4);
  OpenCurrentDataset();
  const struct {
    int item;
    double centroidSize;  // in dataset units
  } cases[] = {{0, 10 * std::exp(lnSum / members)}, {1, 10 * 30.0}};
  int32_t slot = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Answers answers;
    answers.sizeItem = c.item;
    RunViewer({[&](TPCAViewForm& v) {
                ShowTable(v, EightSpecimens(), v.TabMisc);
                v.MiscPage->GroupAveCB->setCurrentIndex(0);
                QTest::mouseClick(v.MiscPage->AddPatientFromAverageBut, Qt::LeftButton);
              }},
              answers.Answer());
    TQXPatient* created = Form().OpenPatients().Slot(slot++);
    ASSERT_NE(created, nullptr);
    auto* dataset = dynamic_cast<TXRay*>(created->Children.at(0).get());
    ASSERT_NE(dataset, nullptr);
    EXPECT_NEAR(DatasetCentroidSize(*dataset, *type_, *model_), c.centroidSize,
                1e-6 * c.centroidSize);
  }
}

// Opened without a current dataset the viewer shows a copy of the chosen template read for
// it alone. A patient made there keeps the loaded template of that name, whose landmarks
// take the consensus by their names, and outlives the viewer and its copy.
TEST_F(MainFormPCAViewerTest, CreatePatientFromACopiedTemplateKeepsTheLoadedOne)
{
  bool started = false;
  AnswerModals(
      [this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
      [&](QWidget* dialog) {
        if (auto* select = qobject_cast<TSelectOneDlg*>(dialog)) {
          QMetaObject::invokeMethod(select->OKBut, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto* size = qobject_cast<TDatasetSizeOptForm*>(dialog)) {
          size->SetItemIndex(3);  // 10 mm
          QMetaObject::invokeMethod(size->OKBut, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto* viewer = qobject_cast<TPCAViewForm*>(dialog); viewer && !started) {
          started = true;
          QMetaObject::invokeMethod(
              viewer,
              [this, viewer] {
                ASSERT_NE(viewer->theXRType, type_);
                auto* copy =
                    dynamic_cast<TXRPCA*>(viewer->theXRType->FindElement("Triangle", xrPCA));
                ASSERT_NE(copy, nullptr);
                copy->data3D = model_->data3D;
                copy->formSpace = model_->formSpace;
                copy->Consensus = model_->Consensus;
                copy->Variances = model_->Variances;
                copy->PCs = model_->PCs;
                copy->SetDataValid(true);
                ShowTable(*viewer, EightSpecimens(), viewer->TabMisc);
                viewer->MiscPage->GroupAveCB->setCurrentIndex(0);
                QTest::mouseClick(viewer->MiscPage->AddPatientFromAverageBut, Qt::LeftButton);
                viewer->ActionExit->trigger();
              },
              Qt::QueuedConnection);
        }
      });
  ASSERT_TRUE(started);
  TQXPatient* created = Form().OpenPatients().Slot(0);
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->Children.size(), 1u);
  auto* dataset = dynamic_cast<TXRay*>(created->Children[0].get());
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(dataset->xRType, type_);
  const std::vector<std::array<double, 2>> p = ShapePoints(*dataset, *type_, *model_);
  ASSERT_EQ(p.size(), model_->points.size());
  const std::vector<double> sides = ReferenceLine(1);
  ASSERT_EQ(sides.size(), 3u);
  EXPECT_NEAR(std::hypot(p[0][0] - p[1][0], p[0][1] - p[1][1]), 100 * sides[0], 1e-4);
  EXPECT_NEAR(std::hypot(p[1][0] - p[2][0], p[1][1] - p[2][1]), 100 * sides[1], 1e-4);
}

// A model of a damaged template whose loading rows hold PC 1 alone: Create Patient
// rebuilds the group's forms with the missing loadings moving nothing, giving the
// patient of the same model with those loadings 0.
TEST_F(MainFormPCAViewerTest, CreatePatientFromAModelLackingLoadings)
{
  model_->PCs[3][1] = 0;  // PC 2's one loading
  OpenCurrentDataset();
  const auto createPatient = [&] {
    Answers answers;
    answers.sizeItem = 3;  // 10 mm
    RunViewer({[&](TPCAViewForm& v) {
                ShowTable(v, EightSpecimens(), v.TabMisc);
                v.MiscPage->GroupAveCB->setCurrentIndex(0);
                QTest::mouseClick(v.MiscPage->AddPatientFromAverageBut, Qt::LeftButton);
              }},
              answers.Answer());
  };
  const auto shapeIn = [&](int32_t slot) {
    TQXPatient* created = Form().OpenPatients().Slot(slot);
    auto* dataset = created ? dynamic_cast<TXRay*>(created->Children.at(0).get()) : nullptr;
    return dataset ? ShapePoints(*dataset, *type_, *model_) : std::vector<std::array<double, 2>>{};
  };
  createPatient();
  const std::vector<std::array<double, 2>> zeros = shapeIn(1);
  ASSERT_EQ(zeros.size(), 3u);
  for (T1DRealVector& row : model_->PCs) row.resize(1);
  createPatient();
  const std::vector<std::array<double, 2>> lacking = shapeIn(2);
  ASSERT_EQ(lacking.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(lacking[i][0], zeros[i][0], 1e-9) << i;
    EXPECT_NEAR(lacking[i][1], zeros[i][1], 1e-9) << i;
  }
}

// With all ten patient slots taken, Create Datasets and Create Patient make nothing. The
// size dialog of Create Datasets offers neither consensus size for a model without a
// sample size and falls back to "1 mm"; Create Patient offers both again.
TEST_F(MainFormPCAViewerTest, WithoutAFreeSlotNoPatientIsMade)
{
  ASSERT_LE(model_->ConsensusLnCS, 0);
  OpenCurrentDataset();
  for (int32_t slot = 1; slot < TOpenPatients::SlotCount; ++slot) {
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Taken " + std::to_string(slot));
    ASSERT_TRUE(Form().OpenPatients().PlacePatient(slot, patient));
  }
  std::vector<std::array<bool, 3>> offered;  // first two choices enabled, "1 mm" chosen
  RunViewer({[&](TPCAViewForm& v) {
              v.DatasetSizeDialog().SetItemIndex(1);
              QTest::mouseClick(v.CreateFromPCBut, Qt::LeftButton);
              ShowTable(v, EightSpecimens(), v.TabMisc);
              QTest::mouseClick(v.MiscPage->AddPatientFromAverageBut, Qt::LeftButton);
            }},
            [&](QWidget* dialog) {
              auto* size = qobject_cast<TDatasetSizeOptForm*>(dialog);
              if (!size) return;
              offered.push_back({size->SizeItems[0]->isEnabled(), size->SizeItems[1]->isEnabled(),
                                 size->ItemIndex() == 2});
              QMetaObject::invokeMethod(size->OKBut, &QAbstractButton::click, Qt::QueuedConnection);
            });
  EXPECT_EQ(offered, (std::vector<std::array<bool, 3>>{{false, false, true}, {true, true, true}}));
  for (int32_t slot = 1; slot < TOpenPatients::SlotCount; ++slot)
    EXPECT_EQ(Form().OpenPatients().Slot(slot)->GetName(), "Taken " + std::to_string(slot));
}

TEST_F(MainFormPCAViewerTest, CreateDatasetsFromThePCSetting)
{
  OpenCurrentDataset();
  Answers answers;
  answers.sizeItem = 4;  // 100 mm
  RunViewer(
      {[&](TPCAViewForm& v) {
         v.PCNumCB->setCurrentIndex(1);
         v.TrackBarPC->setValue(20);  // PC 1 at +2 SD: 0.4 on x of the first landmark
         QTest::mouseClick(v.CreateFromPCBut, Qt::LeftButton);
         // Without a sample size the dialog offers neither consensus size.
         EXPECT_FALSE(v.DatasetSizeDialog().SizeItems[0]->isEnabled());
         EXPECT_EQ(v.DatasetSizeDialog().SizeItems[1]->isEnabled(), model_->ConsensusLnCS > 0);
       }},
      answers.Answer());
  TQXPatient* created = Form().OpenPatients().Slot(1);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), "Exported from PCA");
  ASSERT_EQ(created->Children.size(), 3u);
  // Setting, consensus, opposite; 100 mm is 1000 units per unit of the consensus.
  const double want[3] = {400, 0, -400};
  const size_t first = LandmarkIndex(*type_, model_->points[0]);
  for (size_t d = 0; d < 3; ++d) {
    auto* x = dynamic_cast<TXRay*>(created->Children[d].get());
    ASSERT_NE(x, nullptr);
    ASSERT_LT(first, x->Points.size());
    EXPECT_NEAR(x->Points[first]->GetX(), want[d], 1e-3) << d;
    EXPECT_NEAR(x->Points[first]->GetY(), -500, 1e-3) << d;
    // The bounds the 3D view fits and shades by hold the placed landmark.
    EXPECT_LE(x->boundingCoords[0][1], -500 + 1e-3) << d;
    EXPECT_GE(x->boundingCoords[1][1], -500 - 1e-3) << d;
  }
  EXPECT_EQ(dynamic_cast<TXRay*>(created->Children[1].get())->Comments, "Consensus");
}
