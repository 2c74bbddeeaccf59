/*
 * Drives the colour map editor through cell edits, pastes, key presses and save commands, and
 * checks what arrives in the grid, the working map, the clipboard, the list's pixels and the
 * written files. A fixture gives the window tests a fresh editor and a temporary folder; its
 * helpers address the grid by row (map entry 0 to 255) and column (red, green, blue). The text and
 * translation tests do without the fixture, the latter because its editor has to be built after
 * the translations are installed.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <QtTest/QTest>

#include "app/options/colour_map_editor.h"
#include "app/options/colour_map_text.h"
#include "framework/translation/resource_string.h"
#include "options_fixture.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// string, so the size is asserted before single bytes are looked at.
std::string FileBytes(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ColourMapTest : public ::testing::Test {
protected:
  QString Cell(int row, int column) const
  {
    return editor_.ColorMapGrid->item(row, column)->text();
  }
  void SetCell(int row, int column, const QString& text)
  {
    editor_.ColorMapGrid->item(row, column)->setText(text);
  }
  // Pasting starts at the current cell, so the old selection is dropped and the cell set before
  // the command runs.
  void PasteAt(int row, int column, const QString& text)
  {
    editor_.ColorMapGrid->clearSelection();
    editor_.ColorMapGrid->setCurrentCell(row, column);
    QApplication::clipboard()->setText(text);
    editor_.PasteCells();
  }
  std::string File(const char* name) const { return folder_.Str() + "/" + name; }

  TColourMapEditor editor_;
  TempFolder folder_;
};

TEST(ColourMapText, PastedTextSplitsLikeDelimitedText)
{
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(SplitPastedText("10,20,30"), (Rows{{"10", "20", "30"}}));
  // Space, tab and comma may mix as separators. "1,,2" keeps its empty middle field, quotes
  // protect the space in "a b", a doubled quote stands for one, and CR LF, LF and a lone CR each
  // end a row, which makes four rows.
  EXPECT_EQ(SplitPastedText("10 20\t30\r\n1,,2\n\"a b\",\"x\"\"y\"\r3"),
            (Rows{{"10", "20", "30"}, {"1", "", "2"}, {"a b", "x\"y"}, {"3"}}));
  EXPECT_EQ(JoinCopiedCells({{"1", "2", "3"}, {"4", "5", "6"}}), "1\t2\t3\r\n4\t5\t6");
  uint8_t value = 0;
  for (const char* bad : {"256", "-5", "abc", "", "1.5", " "})
    EXPECT_FALSE(ParseColourComponent(bad, value)) << bad;
  EXPECT_TRUE(ParseColourComponent(" 255 ", value));
  EXPECT_EQ(value, 255);
}

// The resource string of that name translated while the object lives.
class Translated {
public:
  // The resource string is given the address of text_, not a copy made here, so the text has to
  // stay in place for the object's whole life; copying is deleted for the same reason. An unknown
  // name throws before anything is changed.
  Translated(const std::string& name, std::string text) : text_(std::move(text))
  {
    for (const ResourceString* s : ResourceString::All())
      if (s->Name() == name) string_ = s;
    if (!string_) throw std::runtime_error("no resource string " + name);
    string_->SetTranslated(&text_);
  }
  // Runs before text_ is destroyed, so the address is withdrawn while it is still valid.
  ~Translated() { string_->SetTranslated(nullptr); }
  Translated(const Translated&) = delete;
  Translated& operator=(const Translated&) = delete;

private:
  const ResourceString* string_ = nullptr;
  std::string text_;
};

TEST(ColourMapTexts, HeadersAndMapNamesComeFromTheTranslation)
{
  const Translated red("colour_map_editor.SRed", "Rot");
  const Translated blue("colour_maps.SIncludedMap3", "blau");
  TColourMapEditor editor;
  EXPECT_EQ(editor.ColorMapGrid->horizontalHeaderItem(0)->text(), QStringLiteral("Rot"));
  editor.RefillMapList();
  EXPECT_EQ(editor.LUTComboBox->itemText(3), QStringLiteral("3 blau"));
  EXPECT_EQ(editor.LUTComboBox->itemText(4), QStringLiteral("4 yellow (red+green)"));
}

TEST_F(ColourMapTest, SavingRightAfterStartWritesBlack)
{
  editor_.SaveFile(File("black.lut"));
  EXPECT_EQ(FileBytes(File("black.lut")), std::string(768, '\0'));
}

TEST_F(ColourMapTest, GreyMapRoundTripsThroughALutFile)
{
  editor_.RefillMapList();
  EXPECT_EQ(editor_.LUTComboBox->count(), IncludedColorMapCount());
  editor_.SelectMap(0);
  for (int i : {0, 100, 255})
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Cell(i, c), QString::number(i));
  PasteAt(4, 0, "10,20,30");
  editor_.SaveFile(File("grey.lut"));
  const std::string bytes = FileBytes(File("grey.lut"));
  ASSERT_EQ(bytes.size(), 768u);
  // The file holds three planes of 256 bytes, red, green, then blue. Entry 4 therefore lies at 4,
  // 256 + 4 = 260 and 512 + 4 = 516; the pasted 10, 20, 30 differ so that swapped planes would
  // show.
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 10);
  EXPECT_EQ(static_cast<uint8_t>(bytes[256 + 4]), 20);
  EXPECT_EQ(static_cast<uint8_t>(bytes[512 + 4]), 30);
  EXPECT_EQ(static_cast<uint8_t>(bytes[200]), 200);
  EXPECT_EQ(static_cast<uint8_t>(bytes[512 + 255]), 255);

  TColourMapEditor other;
  ASSERT_TRUE(other.LoadFile(File("grey.lut")));
  TLutArray saved{}, loaded{};
  ASSERT_TRUE(editor_.GridToMap(saved));
  ASSERT_TRUE(other.GridToMap(loaded));
  EXPECT_EQ(std::memcmp(saved.data(), loaded.data(), sizeof(saved)), 0);
  EXPECT_FALSE(other.LoadFile(File("missing.lut")));
}

TEST_F(ColourMapTest, UnparsableCellStopsTheOutputCommands)
{
  SetCell(7, 1, "200");
  for (const char* text : {"256", ""}) {
    SetCell(7, 1, QLatin1String(text));
    // Text that does not parse leaves the working map at the last good value, the 200 set before
    // the loop.
    EXPECT_EQ(editor_.WorkingMap()[7].rgbtGreen, 200) << text;
    QString title;
    AnswerNextMessage(8, &title);
    editor_.SaveFile(File("bad.lut"));
    EXPECT_EQ(title, QStringLiteral("Could not parse the colour map entries.")) << text;
    EXPECT_FALSE(std::filesystem::exists(File("bad.lut")));
  }
}

TEST_F(ColourMapTest, WriteErrorIsReported)
{
  QString title;
  AnswerNextMessage(8, &title);
  editor_.SaveFile(File("missing-folder/map.lut"));
  EXPECT_TRUE(title.startsWith(QStringLiteral("Could not write the colour-map file")))
      << title.toStdString();
  EXPECT_FALSE(std::filesystem::exists(File("missing-folder/map.lut.tmp")));
}

TEST_F(ColourMapTest, PasteFillsValidFieldsWithinTheGrid)
{
  // Three columns take 10, 20 and 30; the fourth field has no column left.
  PasteAt(4, 0, "10 20 30 40");
  EXPECT_EQ(editor_.WorkingMap()[4].rgbtRed, 10);
  EXPECT_EQ(editor_.WorkingMap()[4].rgbtBlue, 30);
  // Fields are judged one by one: the two bad ones leave their cells at the starting 0, and the 7
  // after them still arrives.
  PasteAt(9, 0, "-5,abc,7");
  EXPECT_EQ(Cell(9, 0), QStringLiteral("0"));
  EXPECT_EQ(Cell(9, 1), QStringLiteral("0"));
  EXPECT_EQ(Cell(9, 2), QStringLiteral("7"));
  QString lines;
  for (int i = 0; i < 300; ++i) lines += QStringLiteral("%1\r\n").arg(i % 256 == 0 ? 1 : i % 256);
  PasteAt(0, 2, lines);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("1"));
  EXPECT_EQ(Cell(255, 2), QStringLiteral("255"));
}

TEST_F(ColourMapTest, CopyGivesTabsAndLineBreaks)
{
  PasteAt(0, 0, "1,2,3\r\n4,5,6");
  editor_.ColorMapGrid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
  editor_.CopyCells();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t2\t3\r\n4\t5\t6"));
}

TEST_F(ColourMapTest, DeleteZeroesTheSelectionAndEnterMovesDown)
{
  editor_.SelectMap(0);
  editor_.ColorMapGrid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 255, 1), true);
  QTest::keyClick(editor_.ColorMapGrid, Qt::Key_Delete);
  EXPECT_EQ(Cell(200, 1), QStringLiteral("0"));
  EXPECT_EQ(editor_.WorkingMap()[200].rgbtGreen, 0);
  EXPECT_EQ(editor_.WorkingMap()[200].rgbtRed, 200);
  // The first Enter goes from row 254 to 255; the second finds no row below and stays.
  editor_.ColorMapGrid->setCurrentCell(254, 2);
  QTest::keyClick(editor_.ColorMapGrid, Qt::Key_Return);
  QTest::keyClick(editor_.ColorMapGrid, Qt::Key_Return);
  EXPECT_EQ(editor_.ColorMapGrid->currentRow(), 255);
}

// Typing into a cell: only digits reach it (not even Backspace), and Enter keeps the
// value, closes the cell's editor and goes on to the cell below, as it does without an
// editor.
TEST_F(ColourMapTest, EnterInACellsEditorKeepsTheDigitsAndMovesDown)
{
  editor_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor_));
  QTableWidget& grid = *editor_.ColorMapGrid;
  grid.setCurrentCell(4, 0);
  grid.editItem(grid.item(4, 0));
  auto* cell = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(cell, nullptr);
  cell->selectAll();
  // The letter and the minus sign are refused, leaving 205. If Backspace worked, the cell would
  // end as 20.
  QTest::keyClicks(cell, "2a-05");
  QTest::keyClick(cell, Qt::Key_Backspace);
  QTest::keyClick(cell, Qt::Key_Return);
  // The view deletes a closed editor later, from the event loop, so the check has to wait and
  // retry.
  QTRY_COMPARE(grid.viewport()->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(Cell(4, 0), QStringLiteral("205"));
  EXPECT_EQ(editor_.WorkingMap()[4].rgbtRed, 205);
  EXPECT_EQ(grid.currentRow(), 5);
  EXPECT_EQ(grid.currentColumn(), 0);
}

TEST_F(ColourMapTest, PictureFormatFollowsTheExtension)
{
  PasteAt(3, 0, "9,8,7");
  editor_.SaveBitmapFile(File("map.PNG"));
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString(File("map.PNG")), "PNG"));
  EXPECT_EQ(picture.size(), QSize(256, 1));
  EXPECT_EQ(picture.pixel(3, 0), qRgba(9, 8, 7, 255));
  // The header: 8 bits a channel, colour type 6 (RGB with alpha).
  const std::string png = FileBytes(File("map.PNG"));
  ASSERT_GT(png.size(), 25u);
  // A PNG starts with 8 signature bytes and a 4-byte chunk length, so the chunk name is at 12.
  // Width and height fill 16 to 23, which puts the bit depth at 24 and the colour type at 25.
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(int(png[24]), 8);
  EXPECT_EQ(int(png[25]), 6);
  editor_.SaveBitmapFile(File("map.gif"));
  EXPECT_FALSE(std::filesystem::exists(File("map.gif")));
  editor_.SaveBitmapFile(File("map.bmp"));
  ASSERT_TRUE(picture.load(QString::fromStdString(File("map.bmp"))));
  EXPECT_EQ(picture.pixel(3, 0) & 0xFFFFFF, qRgb(9, 8, 7) & 0xFFFFFFu);
  const std::string bmp = FileBytes(File("map.bmp"));
  ASSERT_GT(bmp.size(), 29u);
  EXPECT_EQ(int(uint8_t(bmp[28])) + 256 * int(uint8_t(bmp[29])), 24) << "bits per pixel";
}

// Each entry of the map list shows its map's strip over 60 % of the list's width, then
// its number and name; the selected entry lies on light blue.
TEST_F(ColourMapTest, MapListDrawsEachMapsStripBeforeItsName)
{
  QComboBox& list = *editor_.LUTComboBox;
  editor_.RefillMapList();
  ASSERT_EQ(list.count(), 76);
  EXPECT_EQ(list.itemText(3), QStringLiteral("3 blue"));
  list.setCurrentIndex(3);
  const QImage field = list.grab().toImage();
  // The strip starts at x = 2 and ends at 2 + strip - 1; for a list 200 wide it would be 120
  // pixels, from 2 to 121. Pixel 1 belongs to the margin, where the background shows.
  const int strip = static_cast<int>(std::lround(0.6 * list.width()));
  const int middle = field.height() / 2;
  EXPECT_EQ(field.pixel(1, middle), qRgb(255, 255, 255));
  EXPECT_EQ(field.pixel(2 + strip - 1, middle) & 0xFFFF00u, 0u);  // blue at its bright end
  EXPECT_GT(qBlue(field.pixel(2 + strip - 1, middle)), 240);
  EXPECT_EQ(field.pixel(field.width() - 2, 1), qRgb(255, 255, 255));

  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, list.width(), list.view()->sizeHintForRow(0));
  EXPECT_EQ(option.rect.height(), 18);
  option.state = QStyle::State_Selected;
  // Nothing fills the image first, so the delegate has to paint the background itself. The item is
  // 18 high, and row 9 used below runs through its middle.
  QImage item(option.rect.size(), QImage::Format_RGB32);
  QPainter painter(&item);
  list.itemDelegate()->paint(&painter, option, list.model()->index(1, 0));
  painter.end();
  EXPECT_EQ(item.pixel(1, 9), qRgb(198, 211, 239));
  EXPECT_GT(qRed(item.pixel(2 + strip - 1, 9)), 240);
}

}  // namespace
