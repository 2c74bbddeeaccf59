#include "ui/digitize/point_coords_frm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "digitize_fixture.h"
#include "document/patient/rad_dirty.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/text_lines.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/help_topics.h"
#include "ui/digitize/point_coords_text.h"

namespace {

TEST(PointCoordsText, SplitsLinesAndItemsAsTheClipboardHoldsThem)
{
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(PasteDelimiter("1 2\n3\t4"), '\t');
  EXPECT_EQ(PasteDelimiter("1 2"), ' ');
  EXPECT_EQ(PasteItems("1  2", ' '), (std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(PasteItems("\t1\t", '\t'), (std::vector<std::string>{"", "1", ""}));
  EXPECT_EQ(PasteItems("\"a b\" 3", ' '), (std::vector<std::string>{"a b", "3"}));
}

// A dataset of a template with four landmarks and one curve, in the coordinates window.
class PointCoordsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QLocale::setDefault(QLocale::c());
    type = std::make_unique<TXRayType>();
    type->name = "Four";
    for (const char* name : {"A", "B", "C", "D"}) type->AddElement(name, xrDigPoint);
    type->AddElement("Outline", xrDigSnake);
    type->RebuildWorkingCopies();
    dataset = std::make_unique<TXRay>();
    dataset->xRType = type.get();
    dataset->InitializeType();
    dataset->Points[0]->SetXYZ(10, 20, 0);
    dataset->Points[1]->SetXYZ(45, 55, 65);
    dataset->Points[3]->SetXYZ(45, 55, 65);
    window = CreateForm<TPointCoordsFrm>(nullptr);
    window->theRad = dataset.get();
    window->show();
    grid = window->findChild<QTableWidget*>("StringGrid1");
  }
  void TearDown() override { delete window; }

  QString Cell(int row, int column) const
  {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
  }

  void PasteAt(int row, int column, const QString& text, int option)
  {
    grid->clearSelection();
    grid->setCurrentCell(row, column);
    QApplication::clipboard()->setText(text);
    window->PasteSmart(option);
  }

  void Ok() { window->findChild<QPushButton*>("OKBut")->click(); }
  void Apply() { window->findChild<QPushButton*>("ApplyBut")->click(); }

  // Right-clicks the grid: the menu opens with its commands enabled for the grid as it is.
  QMenu* OpenGridMenu()
  {
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &click);
    return window->findChild<QMenu*>("PopupMenu1");
  }

  // Shows the landmarks P1 .. Pcount of a template of their own in place of the dataset;
  // place(i, point) gives them their coordinates first.
  template <typename Place>
  void ShowTemplate(TXRayType& marks, int count, Place place)
  {
    marks.name = "Marks";
    for (int i = 1; i <= count; ++i) marks.AddElement("P" + std::to_string(i), xrDigPoint);
    marks.RebuildWorkingCopies();
    for (int i = 0; i < count; ++i) place(i, static_cast<TXRPoint&>(*marks.DigPoints[size_t(i)]));
    window->hide();
    window->theRad = &marks;
    window->show();
  }

  std::unique_ptr<TXRayType> type;
  std::unique_ptr<TXRay> dataset;
  TPointCoordsFrm* window = nullptr;
  QTableWidget* grid = nullptr;
};

TEST_F(PointCoordsTest, ShowsMillimetresAndColoursCoincidentPoints)
{
  ASSERT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(Cell(0, 0), "A");
  EXPECT_EQ(Cell(0, 1), "1");
  EXPECT_EQ(Cell(1, 3), "6.5");
  EXPECT_EQ(Cell(2, 1), "") << "an undigitized point shows empty cells";
  EXPECT_EQ(grid->item(1, 1)->background().color(), QColor(0xFF, 0xFF, 0xCC));
  EXPECT_EQ(grid->item(3, 2)->background().color(), QColor(0xFF, 0xFF, 0xCC));
  EXPECT_EQ(grid->item(0, 1)->background().style(), Qt::NoBrush);
  EXPECT_FALSE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());
}

// Coincident points share one of six colours, the seventh group taking the first again;
// the colour is a band inside the cell, clear of its top, bottom and right edges.
TEST_F(PointCoordsTest, CoincidentGroupsCycleSixColoursDrawnAsBands)
{
  TXRayType marks;
  ShowTemplate(marks, 14, [](int i, TXRPoint& p) { p.SetXYZ(10 * (i / 2), 0, 0); });
  ASSERT_EQ(grid->rowCount(), 14);
  const QColor first(0xFF, 0xFF, 0xCC);
  EXPECT_EQ(grid->item(1, 1)->background().color(), first);
  EXPECT_EQ(grid->item(3, 2)->background().color(), QColor(0xFE, 0xD9, 0xA6));
  EXPECT_EQ(grid->item(11, 3)->background().color(), QColor(0xFB, 0xB4, 0xAE));
  EXPECT_EQ(grid->item(12, 1)->background().color(), first) << "the seventh group";
  EXPECT_EQ(grid->item(13, 3)->background().color(), first);
  EXPECT_EQ(grid->item(1, 0)->background().style(), Qt::NoBrush) << "names are never coloured";

  grid->clearSelection();
  QApplication::processEvents();
  const QImage shown = grid->viewport()->grab().toImage();
  const QRect cell = grid->visualItemRect(grid->item(1, 2));
  const int x = cell.right() - 8;
  EXPECT_EQ(shown.pixelColor(x, cell.center().y()), first);
  EXPECT_NE(shown.pixelColor(x, cell.top() + 1), first);
  EXPECT_NE(shown.pixelColor(x, cell.bottom() - 1), first);
  EXPECT_NE(shown.pixelColor(cell.right() - 2, cell.center().y()), first);
}

// "Paste Point Names" is offered for a template's landmarks only. The pasted names show
// the second colour until Apply renames the landmarks; control characters become blanks
// and lines past the last row are dropped.
TEST_F(PointCoordsTest, PastedPointNamesRenameATemplatesLandmarksOnApply)
{
  QAction* pasteNames = window->findChild<QAction*>("ActionPasteLabels");
  OpenGridMenu()->hide();
  EXPECT_FALSE(pasteNames->isEnabled()) << "a dataset's points keep their template's names";

  TXRayType marks;
  ShowTemplate(marks, 3, [](int, TXRPoint&) {});
  OpenGridMenu()->hide();
  EXPECT_TRUE(pasteNames->isEnabled());
  grid->setCurrentCell(1, 1);
  QApplication::clipboard()->setText("Basion\nNa\tsion\nExtra\n");
  pasteNames->trigger();
  EXPECT_EQ(Cell(1, 0), "Basion");
  EXPECT_EQ(Cell(2, 0), "Na sion");
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(2, 1)->background().color(), QColor(0xFE, 0xD9, 0xA6));
  EXPECT_TRUE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());
  EXPECT_EQ(marks.DigPoints[1]->name, "P2") << "nothing is renamed before Apply";

  marks.SetDirty(false, d_ObjectSaved, "");
  Apply();
  EXPECT_EQ(marks.DigPoints[0]->name, "P1");
  EXPECT_EQ(marks.DigPoints[1]->name, "Basion");
  EXPECT_EQ(marks.DigPoints[2]->name, "Na sion");
  EXPECT_TRUE(marks.Dirty);
  EXPECT_EQ(grid->item(2, 1)->background().style(), Qt::NoBrush) << "the refill drops the mark";
  window->hide();
}

// "Delete All Curve Points" is offered while a curve is the data source and empties the
// curve at once, without Apply.
TEST_F(PointCoordsTest, DeleteAllCurvePointsEmptiesTheCurveAtOnce)
{
  QAction* clearCurve = window->findChild<QAction*>("ActionClearSnakePts");
  OpenGridMenu()->hide();
  EXPECT_FALSE(clearCurve->isEnabled());

  window->findChild<QComboBox*>("DataCB")->setCurrentIndex(1);
  QApplication::clipboard()->setText("1 2 3\n4 5 6");
  window->PasteSmart(0);
  Apply();
  ASSERT_EQ(dataset->Snakes[0]->activePoints.size(), 2u);
  OpenGridMenu()->hide();
  ASSERT_TRUE(clearCurve->isEnabled());
  clearCurve->trigger();
  EXPECT_TRUE(dataset->Snakes[0]->activePoints.empty());
  EXPECT_TRUE(window->findChild<QPushButton*>("NoPointsPanel")->isVisible());
  EXPECT_FALSE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());
}

TEST_F(PointCoordsTest, ARegionalSettingsChangeRefillsTheGridInTheNewFormat)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(window, &change);
  EXPECT_EQ(Cell(1, 3), "6,5");
  QLocale::setDefault(QLocale::c());
}

TEST_F(PointCoordsTest, PastesNumbersByTheOptionChosen)
{
  struct TCase {
    int row, column;
    const char* text;
    int option;
    std::vector<const char*> rowAfter;  // x, y, z of `row`
  };
  const TCase cases[] = {
      {2, 1, "1.5 2 3", 0, {"1.5", "2", "3"}},
      {2, 1, "1 2 3", 4, {"1", "-2", "3"}},  // Mirror Y from the x column
      {2, 2, "1 2", 4, {"", "-1", "2"}},  // Mirror Y from the y column
      {0, 1, "0.5\t1", 1, {"1.5", "3", "0"}},  // Add
      {0, 1, "1 1 1", 2, {"0", "1", "-1"}},  // Subtract
      {0, 1, "1 1 1\n2 2 2\n3 3 3", 6, {"3", "3", "3"}},  // Paste Reverse: last line first
  };
  for (const TCase& c : cases) {
    window->FillGrid();
    PasteAt(c.row, c.column, c.text, c.option);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Cell(c.row, k + 1), c.rowAfter[k]) << c.text;
  }
  EXPECT_TRUE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());
}

// The menu's keys work in the grid with the keyboard focus: Select All takes x to z of
// every row, Copy puts them on the clipboard, Ctrl+Del clears, Ctrl+V and Shift+Ins paste
// at the selection.
TEST_F(PointCoordsTest, TheMenusKeysWorkInTheGrid)
{
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  const auto ranges = grid->selectedRanges();
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges[0].topRow(), 0);
  EXPECT_EQ(ranges[0].bottomRow(), 3);
  EXPECT_EQ(ranges[0].leftColumn(), 1);
  EXPECT_EQ(ranges[0].rightColumn(), 3);
  QApplication::clipboard()->clear();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "1\t2\t0\r\n4.5\t5.5\t6.5\r\n\t\t\r\n4.5\t5.5\t6.5\r\n");

  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(3, 1, 3, 3), true);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Cell(3, 1), "");
  EXPECT_EQ(Cell(3, 3), "");
  EXPECT_TRUE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());

  QApplication::clipboard()->setText("7 8 9");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(3, 1), "7");
  EXPECT_EQ(Cell(3, 3), "9");
  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(2, 2, 2, 2), true);
  QApplication::clipboard()->setText("3");
  QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Cell(2, 2), "3");
  EXPECT_EQ(Cell(2, 1), "");
}

// An empty curve offers a click on its panel to paste.
TEST_F(PointCoordsTest, ClickingTheEmptyCurvesPanelPastes)
{
  window->findChild<QComboBox*>("DataCB")->setCurrentIndex(1);
  auto* panel = window->findChild<QPushButton*>("NoPointsPanel");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->text(), " No Points in Curve. Click to Paste.");
  QApplication::clipboard()->setText("1 2 3\n4 5 6");
  QTest::mouseClick(panel, Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(grid->isEnabled());
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(Cell(1, 3), "6");
  Ok();
  ASSERT_EQ(dataset->Snakes[0]->activePoints.size(), 2u);
  EXPECT_DOUBLE_EQ(dataset->Snakes[0]->activePoints[1]->GetZ(), 60);
}

TEST_F(PointCoordsTest, ItemsThatAreNoNumbersAreReportedAndLeftOut)
{
  QString shown;
  AnswerNextMessage(shown, "Close");
  PasteAt(2, 1, "1  2", 0);
  EXPECT_TRUE(shown.contains("not recognized as a valid number")) << shown.toStdString();
  EXPECT_EQ(Cell(2, 1), "1");
  EXPECT_EQ(Cell(2, 2), "");
  EXPECT_EQ(Cell(2, 3), "2");
}

// The name column is fixed: a selection dragged over it pastes and copies from x on,
// and a name is neither selected nor edited.
TEST_F(PointCoordsTest, TheNameColumnIsFixed)
{
  EXPECT_FALSE(grid->item(2, 0)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable));
  grid->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 3), true);
  QApplication::clipboard()->setText("1 2 3");
  window->PasteSmart(0);
  EXPECT_EQ(Cell(2, 0), "C");
  EXPECT_EQ(Cell(2, 1), "1");
  EXPECT_EQ(Cell(2, 3), "3");
  window->findChild<QAction*>("ActionCopyNames")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "C\t1\t2\t3\r\n");
}

TEST_F(PointCoordsTest, F1OpensTheWindowsHelpTopic)
{
  HelpTopics help;
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_F1);
  window->findChild<QPushButton*>("HelpBut")->click();
  EXPECT_EQ(help.topics, (std::vector<int32_t>{145, 145}));
}

TEST_F(PointCoordsTest, OkWritesTypedAndClearedRowsIntoTheDataset)
{
  grid->item(2, 1)->setText("1.5");
  grid->item(2, 2)->setText("2");
  grid->item(2, 3)->setText("3");
  for (int c = 1; c <= 3; ++c) grid->item(0, c)->setText("");
  EXPECT_TRUE(window->findChild<QPushButton*>("ApplyBut")->isEnabled());
  Ok();
  ASSERT_TRUE(dataset->Points[2]->GetValid());
  EXPECT_DOUBLE_EQ(dataset->Points[2]->GetX(), 15);
  EXPECT_DOUBLE_EQ(dataset->Points[2]->GetY(), 20);
  EXPECT_DOUBLE_EQ(dataset->Points[2]->GetZ(), 30);
  EXPECT_FALSE(dataset->Points[0]->GetValid()) << "a cleared row makes the point undigitized";
  EXPECT_DOUBLE_EQ(dataset->Points[1]->GetZ(), 65);
}

TEST_F(PointCoordsTest, APasteGivesACurveItsLinesAndNeverGrowsThePointList)
{
  PasteAt(3, 1, "1 1 1\n2 2 2", 0);
  EXPECT_EQ(grid->rowCount(), 4) << "the point list never grows";
  EXPECT_EQ(Cell(3, 1), "1");

  window->findChild<QComboBox*>("DataCB")->setCurrentIndex(1);
  EXPECT_FALSE(grid->isEnabled()) << "the curve has no points";
  EXPECT_TRUE(window->findChild<QPushButton*>("NoPointsPanel")->isVisible());
  QString lines;
  for (int i = 1; i <= 10; ++i) lines += QString("%1 %2 0\n").arg(i).arg(2 * i);
  QApplication::clipboard()->setText(lines);
  window->PasteSmart(0);
  EXPECT_EQ(grid->rowCount(), 10);
  EXPECT_EQ(grid->item(9, 1)->background().color(), QColor(0xFF, 0xFF, 0xCC));
  Ok();
  TDigSnake& curve = *dataset->Snakes[0];
  ASSERT_EQ(curve.activePoints.size(), 10u);
  EXPECT_TRUE(curve.isDirty);
  EXPECT_DOUBLE_EQ(curve.activePoints[9]->GetX(), 100);
  EXPECT_DOUBLE_EQ(curve.activePoints[9]->GetY(), 200);

  // Four lines into the ten points without adjusting: ten points stay.
  window->FillGrid();
  window->findChild<QCheckBox*>("ChangeSnakePtNumBut")->setChecked(false);
  PasteAt(0, 1, "0 0 0\n0 0 0\n0 0 0\n0 0 0", 0);
  Ok();
  EXPECT_EQ(curve.activePoints.size(), 10u);
}

// The two mesh commands place the selected points on the window's mesh: at random, then
// spread apart; the point list must be the source and at least two rows selected.
TEST_F(PointCoordsTest, MeshCommandsPlaceTheSelectedPointsOnTheMesh)
{
  // The square [0, 40]^2 mm in z = 0 (data units of a tenth of a millimetre).
  TMeshSurface mesh;
  BuildHeightField(mesh, 5, 5, 0, 0, 100, [](double) { return 0.0; });
  auto* distribute = window->findChild<QAction*>("ActionDistributeMeshRnd");
  auto* diffuse = window->findChild<QAction*>("ActionUniformRepulsion");
  ASSERT_TRUE(distribute && diffuse);
  auto* menu = window->findChild<QMenu*>("PopupMenu1");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(dynamic_cast<TMenuStyle*>(menu->style())) << "drawn by the program";
  EXPECT_EQ(menu->actions().indexOf(diffuse), menu->actions().indexOf(distribute) + 1);
  const auto openMenu = [&] {
    QTimer::singleShot(0, menu, [menu] { menu->close(); });
    QMetaObject::invokeMethod(grid, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
  };
  openMenu();
  EXPECT_FALSE(distribute->isEnabled()) << "no mesh";

  window->theMesh = &mesh;
  openMenu();
  EXPECT_TRUE(distribute->isEnabled());
  EXPECT_TRUE(diffuse->isEnabled());

  // One selected row: nothing.
  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 3), true);
  distribute->trigger();
  EXPECT_FALSE(dataset->Points[2]->GetValid());

  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 3, 3), true);
  distribute->trigger();
  const auto onSquare = [&](int i) {
    TDigPoint& p = *dataset->Points[size_t(i)];
    return p.GetValid() && p.GetX() >= -1e-6 && p.GetX() <= 400 + 1e-6 && p.GetY() >= -1e-6 &&
           p.GetY() <= 400 + 1e-6 && std::fabs(p.GetZ()) < 1e-6;
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(onSquare(i)) << i;
  EXPECT_EQ(Cell(2, 1).toDouble() * 10, dataset->Points[2]->GetX()) << "the grid shows it in mm";

  // All four points at one corner: the spreading moves them apart and keeps them on it.
  for (int row = 0; row < 4; ++row)
    for (int c = 1; c <= 3; ++c) grid->item(row, c)->setText(row == 0 || c == 3 ? "0" : "0.1");
  grid->item(0, 1)->setText("0.2");
  diffuse->trigger();
  double closest = 1e300;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(onSquare(i)) << i;
    for (int j = i + 1; j < 4; ++j)
      closest = std::min(closest, std::hypot(dataset->Points[size_t(i)]->GetX() -
                                                 dataset->Points[size_t(j)]->GetX(),
                                             dataset->Points[size_t(i)]->GetY() -
                                                 dataset->Points[size_t(j)]->GetY()));
  }
  EXPECT_GT(closest, 2.0) << "spread apart from the corner";

  // A cell that is no number: nothing changes.
  const double before = dataset->Points[0]->GetX();
  grid->item(1, 2)->setText("x");
  diffuse->trigger();
  EXPECT_EQ(dataset->Points[0]->GetX(), before);

  // A curve as the data source offers neither.
  window->findChild<QComboBox*>("DataCB")->setCurrentIndex(1);
  openMenu();
  EXPECT_FALSE(distribute->isEnabled());
}

// A mesh whose every triangle is degenerate offers no surface: the points stay where they
// were and an error says why.
TEST_F(PointCoordsTest, RandomPointsOnAMeshWithoutAreaAreRefused)
{
  TMeshSurface mesh;
  BuildMesh(mesh, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{0, 1, 2}});
  window->theMesh = &mesh;
  auto* menu = window->findChild<QMenu*>("PopupMenu1");
  ASSERT_TRUE(menu);
  QTimer::singleShot(0, menu, [menu] { menu->close(); });
  QMetaObject::invokeMethod(grid, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
  auto* distribute = window->findChild<QAction*>("ActionDistributeMeshRnd");
  ASSERT_TRUE(distribute->isEnabled());
  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 3, 3), true);
  QString shown;
  AnswerNextMessage(shown, "Close");
  distribute->trigger();
  EXPECT_TRUE(shown.contains("no surface area")) << shown.toStdString();
  EXPECT_FALSE(dataset->Points[2]->GetValid());
  EXPECT_EQ(Cell(2, 1), "");
}

}  // namespace
