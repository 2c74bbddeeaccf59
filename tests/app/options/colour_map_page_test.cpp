// The colour-map editor as the user meets it: the page "Colour Maps" of the options
// dialog, its map list, tool bar, shortcuts and grid.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <fstream>
#include <iterator>

#include <QtTest/QTest>

#include "fake_options_host.h"
#include "framework/program/program_folders.h"
#include "image/processing/colour_maps.h"
#include "options_fixture.h"

namespace {

// Each test drives the real dialog with mouse and key events, then reads the result from the grid,
// the clipboard or a file. SetUp turns the dialog to the colour-map page, waits until its window
// is active and finds the map list and the grid the helpers work on. A map normally reaches the
// grid through ChooseMap, and the expected numbers come from IncludedColorMap under the same
// index. File pickers are replaced by lambdas on the shared test host, which must be set before
// the button that opens them is pressed.
class ColourMapPage : public OptionsTest {
protected:
  void SetUp() override
  {
    OptionsTest::SetUp();
    QTreeWidget* tree = Dialog().TreeView1;
    // The page is found by the number in the item's user data, so neither its caption nor its
    // depth in the tree matters.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toInt() == TabColorMap) tree->setCurrentItem(*it);
    Dialog().show();
    Dialog().activateWindow();
    // Activation puts the list back to entry 0, so it has to be over before a test chooses a map.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
    list_ = Find<QComboBox>("LUTComboBox");
    grid_ = Find<QTableWidget>("ColorMapGrid");
    // A fatal failure here makes GoogleTest skip the test body, so the tests use both pointers
    // unchecked.
    ASSERT_TRUE(list_ && grid_);
    ASSERT_TRUE(grid_->isVisible());
  }

  QString Cell(int row, int column) const { return grid_->item(row, column)->text(); }
  void Press(const char* action)
  {
    auto* bar = Find<QToolBar>("ColorMapToolBar");
    auto* a = Find<QAction>(action);
    ASSERT_TRUE(bar && a);
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
  }
  void ClickCell(int row, int column, Qt::KeyboardModifiers keys = {})
  {
    // The rectangle is in viewport coordinates, hence the click goes to the viewport and not to
    // the table itself.
    const QRect cell = grid_->visualItemRect(grid_->item(row, column));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, keys, cell.center());
  }
  // Chooses list entry `index` with the arrow keys (always at least one step away).
  void ChooseMap(int index)
  {
    // The index must exist in the list: at either end an arrow key moves nothing, and the loops
    // below would not finish.
    list_->setFocus();
    // Stepping away first makes a real change even for the current entry: for 0 the list goes down
    // to 1 and back up to 0.
    if (list_->currentIndex() == index)
      QTest::keyClick(list_, index > 0 ? Qt::Key_Up : Qt::Key_Down);
    while (list_->currentIndex() < index) QTest::keyClick(list_, Qt::Key_Down);
    while (list_->currentIndex() > index) QTest::keyClick(list_, Qt::Key_Up);
  }
  std::string File(const char* name) const { return folder_.Str() + "/" + name; }

  QComboBox* list_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

TEST_F(ColourMapPage, ChosenMapFillsTheGridAndActivationOnlyResetsTheList)
{
  ASSERT_EQ(list_->count(), 76);
  EXPECT_EQ(list_->currentIndex(), 0);
  EXPECT_EQ(grid_->horizontalHeaderItem(2)->text(), QStringLiteral("Blue"));
  ChooseMap(3);
  TLutArray blue{};
  ASSERT_TRUE(IncludedColorMap(3, blue));
  for (int i : {0, 128, 255}) {
    EXPECT_EQ(Cell(i, 0), QString::number(blue[i].rgbtRed));
    EXPECT_EQ(Cell(i, 2), QString::number(blue[i].rgbtBlue));
  }

  // Another window takes the focus; coming back refills the list but keeps the grid.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Qt sends no "activated" signal for an index set from code, so this does not count as a user's
  // choice and the grid should still show map 3.
  list_->setCurrentIndex(5);
  Dialog().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
  EXPECT_EQ(list_->currentIndex(), 0);
  EXPECT_EQ(Cell(255, 2), QString::number(blue[255].rgbtBlue));
}

TEST_F(ColourMapPage, ToolBarSavesAndLoadsColourMapFiles)
{
  ChooseMap(1);  // "red"
  QString filter, suffix;
  // The lambda holds the test's locals by reference, so it may run only while they are in scope.
  // Returning true stands for a file having been chosen.
  TestOptionsHost().dialogs.SaveFile = [&](QWidget*, const QString& f, const std::string&,
                                           const QString& s, std::string& file) {
    filter = f;
    suffix = s;
    file = File("red.lut");
    return true;
  };
  Press("ActionLUTSave");
  EXPECT_EQ(filter, QStringLiteral("Colour-map files (*.lut) (*.lut);;All files (*.*) (*.*)"));
  EXPECT_EQ(suffix, QStringLiteral("lut"));
  std::ifstream saved(File("red.lut"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
  // 256 entries of 3 bytes, stored plane by plane: entry 77 has its red at byte 77 and its green
  // at 256 + 77 = 333.
  ASSERT_EQ(bytes.size(), 768u);
  TLutArray red{};
  ASSERT_TRUE(IncludedColorMap(1, red));
  for (int i : {0, 77, 255}) {
    EXPECT_EQ(static_cast<uint8_t>(bytes[i]), red[i].rgbtRed);
    EXPECT_EQ(static_cast<uint8_t>(bytes[256 + i]), red[i].rgbtGreen);
  }
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_EQ(console_[0], "Saved colour-map to file: " + File("red.lut") + ". (0, -1)");

  // Loading a file of its own: entry i = (i, 255 - i, 7).
  std::string ramp(768, '\7');
  // The last 256 bytes keep the fill value 7 as the blue plane. Entry 10 becomes 10, 245, 7, as
  // checked in the grid below.
  for (int i = 0; i < 256; ++i) {
    ramp[i] = static_cast<char>(i);
    ramp[256 + i] = static_cast<char>(255 - i);
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load reads it.
  std::ofstream(File("ramp.lut"), std::ios::binary) << ramp;
  bool mustExist = false;
  // The save above left "lut" here; cleared, the later check can pass only on what the load hands
  // over.
  suffix.clear();
  TestOptionsHost().dialogs.PickFile = [&](QWidget*, const QString& f, const std::string&,
                                           const QString& s, bool exists, std::string& file) {
    filter = f;
    suffix = s;
    mustExist = exists;
    file = File("ramp.lut");
    return true;
  };
  Press("ActionLUTLoad");
  EXPECT_EQ(filter, QStringLiteral("Colour-map files (*.lut) (*.lut);;All files (*.*) (*.*)"));
  EXPECT_EQ(suffix, QStringLiteral("lut")) << "a name typed without extension opens the .lut file";
  EXPECT_TRUE(mustExist);
  EXPECT_EQ(Cell(10, 0), QStringLiteral("10"));
  EXPECT_EQ(Cell(10, 1), QStringLiteral("245"));
  EXPECT_EQ(Cell(10, 2), QStringLiteral("7"));
}

TEST_F(ColourMapPage, PictureGoesToTheImageFolderAndTheClipboard)
{
  ChooseMap(2);  // "green"
  TLutArray green{};
  ASSERT_TRUE(IncludedColorMap(2, green));
  std::string start;
  QString filter, suffix;
  TestOptionsHost().dialogs.SaveFile = [&](QWidget*, const QString& f, const std::string& from,
                                           const QString& s, std::string& file) {
    filter = f;
    start = from;
    suffix = s;
    file = File("green.png");
    return true;
  };
  Press("ActionLUTSaveBitmap");
  EXPECT_EQ(start, ImagePath);
  EXPECT_EQ(suffix, QStringLiteral("png"));
  EXPECT_EQ(filter, QStringLiteral("JPEG files (*.jpg;*.jpeg) (*.jpg *.jpeg);;Bitmap files "
                                   "(*.bmp) (*.bmp);;PNG files (*.png) (*.png)"));
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString(File("green.png"))));
  // One pixel per map entry, so x is the entry's index.
  EXPECT_EQ(picture.size(), QSize(256, 1));
  EXPECT_EQ(picture.pixel(200, 0), qRgba(0, green[200].rgbtGreen, 0, 255));

  Press("ActionLUTCopyBitmap");
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(256, 1));
  // The mask leaves alpha out of the comparison.
  EXPECT_EQ(copied.pixel(200, 0) & 0xFFFFFFu, qRgb(0, green[200].rgbtGreen, 0) & 0xFFFFFFu);
}

TEST_F(ColourMapPage, ShiftClickSelectsARectangleThatTheShortcutsCopyAndPaste)
{
  ChooseMap(0);  // "grey"
  ClickCell(1, 0);
  ClickCell(2, 2, Qt::ShiftModifier);
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges[0].topRow(), 1);
  EXPECT_EQ(ranges[0].bottomRow(), 2);
  EXPECT_EQ(ranges[0].columnCount(), 3);
  QTest::keySequence(grid_, QKeySequence::Copy);
  // Grey row i holds i in all three columns. Tabs part the columns and CR LF the rows, with none
  // after the last.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t1\t1\r\n2\t2\t2"));

  // One clicked cell is enough as the target: the 2 x 3 block fills rows 200 and 201, and row 202
  // keeps its own value.
  ClickCell(200, 0);
  QTest::keySequence(grid_, QKeySequence::Paste);
  EXPECT_EQ(Cell(200, 2), QStringLiteral("1"));
  EXPECT_EQ(Cell(201, 1), QStringLiteral("2"));
  EXPECT_EQ(Cell(202, 0), QStringLiteral("202"));

  // Delete on the selected rectangle zeroes it.
  ClickCell(200, 0);
  ClickCell(201, 2, Qt::ShiftModifier);
  QTest::keyClick(grid_, Qt::Key_Delete);
  EXPECT_EQ(Cell(201, 2), QStringLiteral("0"));
  EXPECT_EQ(Cell(202, 2), QStringLiteral("202"));

  // So it does while a cell is being typed into, the typed cell included.
  ClickCell(10, 0);
  ClickCell(12, 0, Qt::ShiftModifier);
  // Typing opens the cell's editor, which is a child of the viewport.
  QTest::keyClick(grid_, Qt::Key_7);
  auto* typed = grid_->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(typed, nullptr);
  // With the caret before the 7, Delete has a character to remove in the editor as well.
  QTest::keyClick(typed, Qt::Key_Home);
  QTest::keyClick(typed, Qt::Key_Delete);
  QTest::keyClick(typed, Qt::Key_Return);
  // The editor may go only once the event loop runs, so its absence is polled for.
  QTRY_COMPARE(grid_->viewport()->findChild<QLineEdit*>(), nullptr);
  for (int row : {10, 11, 12}) EXPECT_EQ(Cell(row, 0), QStringLiteral("0")) << row;
  EXPECT_EQ(Cell(11, 1), QStringLiteral("11"));
}

}  // namespace
