#include "framework/widgets/owner_drawn_menus.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "framework/widgets/base_form.h"

namespace {

TEST(OwnerDrawnMenus, LayoutAt144DpiScalesEveryDesignDistance)
{
  // 16-pixel icons: the gutter is 16 + s(6) = 25 wide; a 15-pixel line needs 15 + s(12) = 33.
  const TMenuItemLayout L = MenuItemLayout(QRect(0, 0, 200, 33), 16, 15, 144);
  EXPECT_EQ(L.gutter, QRect(0, 0, 25, 33));
  EXPECT_EQ(L.itemArea, QRect(25, 0, 175, 33));
  EXPECT_EQ(L.checkBox, QRect(2, 2, 16 + 8 - 2, 33 - 2 - 2));  // s(1) = 2 (1.5 rounds up), s(5) = 8
  EXPECT_EQ(L.text, QRect(31, 9, 169, 15));

  // A taller item centres the line: 40 - 18 = 22 of room, 15 used, 3 each side.
  const TMenuItemLayout tall = MenuItemLayout(QRect(0, 0, 200, 40), 16, 15, 144);
  EXPECT_EQ(tall.text, QRect(31, 12, 169, 16));  // 22 - 2 * 3
  const TMenuItemLayout at96 = MenuItemLayout(QRect(0, 10, 200, 27), 16, 15, 96);
  EXPECT_EQ(at96.gutter.width(), 22);
  EXPECT_EQ(at96.text, QRect(26, 16, 174, 15));
}

TEST(OwnerDrawnMenus, MeasuringItemsAndTitles)
{
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const int h = metrics.height();

  TMenuItemInfo item{"Open", "", QIcon(), false};
  int width = 100, height = 10;
  MenuMeasureItem(item, metrics, 144, QSize(16, 16), width, height);
  EXPECT_EQ(width, 115);
  EXPECT_EQ(height, std::max(h + 18, 16 + 6));
  width = 100, height = 10;
  MenuMeasureItem(item, metrics, 96, QSize(16, 40), width, height);
  EXPECT_EQ(height, 44);  // raised to the image height + s(4)

  TMenuItemInfo separator{"-", "", QIcon(), false};
  width = 100, height = 7;
  MenuMeasureItem(separator, metrics, 144, QSize(16, 16), width, height);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 7);

  width = 100, height = 10;
  MenuMeasureTitleItem(item, metrics, 144, QSize(16, 16), width, height);
  EXPECT_EQ(width, 100 - 16 + 6);
  EXPECT_EQ(height, h + 18);
}

TEST(OwnerDrawnMenus, ItemsOwnedByAWindowUseItsResolution)
{
  std::unique_ptr<TBaseForm> form(CreateForm<TBaseForm>());
  form->PixelsPerInch = 144;
  auto* menu = new QMenu(form.get());
  QAction* owned = menu->addAction("Crop");
  EXPECT_EQ(MenuItemDPI(owned), 144);
  QAction loose("Loose");
  EXPECT_EQ(MenuItemDPI(&loose), 96);
  QWidget plain;
  QAction underPlain("Plain", &plain);
  EXPECT_EQ(MenuItemDPI(&underPlain), 96);
}

QImage Draw(const TMenuItemInfo& item, unsigned state, bool title = false)
{
  QImage image(200, 33, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  if (title)
    MenuDrawTitleItem(item, painter, QRect(0, 0, 200, 33), state, 144);
  else
    MenuDrawItem(item, painter, QRect(0, 0, 200, 33), state, 144, QSize(16, 16));
  return image;
}

TEST(OwnerDrawnMenus, HighlightCheckBoxAndDisabledItems)
{
  SetMenuColors();
  EXPECT_EQ(MenuColors.highlight, QColor(220, 231, 255));
  EXPECT_EQ(MenuColors.frame, QColor(116, 149, 216));

  const TMenuItemInfo plain{"Open", "Ctrl+O", QIcon(), false};
  const QImage normal = Draw(plain, 0);
  EXPECT_EQ(normal.pixelColor(10, 16), MenuColors.gutter);
  EXPECT_EQ(normal.pixelColor(150, 3), MenuColors.item);

  const QImage selected = Draw(plain, mdsSelected);
  EXPECT_EQ(selected.pixelColor(150, 3), MenuColors.highlight);
  EXPECT_EQ(selected.pixelColor(10, 16), MenuColors.highlight);
  EXPECT_EQ(selected.pixelColor(100, 0), MenuColors.frame);

  const TMenuItemInfo checked{"Grid", "", QIcon(), true};
  const QImage box = Draw(checked, 0);
  EXPECT_EQ(box.pixelColor(2, 2), MenuColors.frame);  // the check box frame
  EXPECT_EQ(box.pixelColor(4, 4), MenuColors.highlight);  // its fill

  // Disabled, checked and selected: neither highlight nor check box.
  const QImage disabled = Draw(checked, mdsSelected | mdsDisabled);
  EXPECT_EQ(disabled.pixelColor(150, 3), MenuColors.item);
  EXPECT_EQ(disabled.pixelColor(4, 4), MenuColors.gutter);
}

TEST(OwnerDrawnMenus, IconsSitInTheGutterAndGreyWhenDisabled)
{
  SetMenuColors();
  QPixmap red(16, 16);
  red.fill(Qt::red);
  const TMenuItemInfo item{"Crop", "", QIcon(red), false};
  // At 144 DPI the icon starts at (s(3), s(2)) = (5, 3) and covers 16 pixels.
  const QImage enabled = Draw(item, 0);
  EXPECT_EQ(enabled.pixelColor(5, 3), QColor(Qt::red));
  EXPECT_EQ(enabled.pixelColor(20, 18), QColor(Qt::red));
  EXPECT_EQ(enabled.pixelColor(4, 3), MenuColors.gutter);
  EXPECT_EQ(enabled.pixelColor(5, 2), MenuColors.gutter);

  const QColor grey = Draw(item, mdsDisabled).pixelColor(12, 10);
  EXPECT_NE(grey, QColor(Qt::red));
  EXPECT_LE(std::abs(grey.red() - grey.green()), 40) << "a disabled icon is greyed";

  // A checked item with an icon shows the box behind the icon, not the check mark.
  const QImage checked = Draw({"Crop", "", QIcon(red), true}, 0);
  EXPECT_EQ(checked.pixelColor(2, 2), MenuColors.frame);
  EXPECT_EQ(checked.pixelColor(12, 10), QColor(Qt::red));
}

TEST(OwnerDrawnMenus, TitlesAndSeparatorsAreEtchedLines)
{
  SetMenuColors();
  const QRgb shadow = QApplication::palette().color(QPalette::Mid).rgb();
  const QImage empty = Draw({"", "", QIcon(), false}, 0, true);
  EXPECT_EQ(empty.pixel(100, 0), shadow);
  EXPECT_EQ(empty.pixelColor(100, 20), MenuColors.gutter);
  EXPECT_EQ(empty.pixelColor(100, 31), MenuColors.gutter);  // no bottom line

  const QImage titled = Draw({"Crop", "", QIcon(), false}, 0, true);
  EXPECT_EQ(titled.pixelColor(150, 0), MenuColors.gutter);  // at the very top: no top line
  EXPECT_EQ(titled.pixel(150, 31), shadow);

  // A separator: one etched line across the text area, half-way down.
  const QImage separator = Draw({"-", "", QIcon(), false}, 0);
  EXPECT_EQ(separator.pixel(100, 9 + 7), shadow);
  EXPECT_EQ(separator.pixelColor(100, 9), MenuColors.item);
}

TEST(TMenuStyle, MenusMeasureTheirItemsThroughTheRoutines)
{
  TMenuStyle style;
  QMenu menu;
  menu.setStyle(&style);
  QAction* open = menu.addAction("Open");
  QAction* title = menu.addAction("Crop");
  title->setObjectName("CropTitle");
  menu.adjustSize();
  const int h = menu.fontMetrics().height();
  EXPECT_EQ(menu.actionGeometry(open).height(), std::max(h + 12, 16 + 4));
  EXPECT_EQ(menu.actionGeometry(title).height(), h + 12);
  menu.grab();  // draws every item through the style
}

// The darkest pixel of a rectangle of the picture, by lightness.
int DarkestIn(const QImage& image, const QRect& area)
{
  int darkest = 255;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      darkest = std::min(darkest, image.pixelColor(x, y).lightness());
  return darkest;
}

// A real menu at 96 DPI: a title at its very top has no line above it; a shortcut is
// right-aligned s(10) before the item's right edge; a disabled caption is in grey text.
TEST(TMenuStyle, TitleShortcutAndDisabledCaptionInARealMenu)
{
  SetMenuColors();
  TMenuStyle style;
  QMenu menu;
  menu.setStyle(&style);
  QAction* title = AddMenuTitle(&menu, "Crop", "CropTitle");
  QAction* open = menu.addAction("Open");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* closed = menu.addAction("Close");
  closed->setEnabled(false);
  menu.adjustSize();
  const QImage picture = menu.grab().toImage();
  const QRgb shadow = QApplication::palette().color(QPalette::Mid).rgb();

  const QRect t = menu.actionGeometry(title);
  EXPECT_EQ(picture.pixelColor(t.center().x(), t.top()), MenuColors.gutter);
  EXPECT_EQ(picture.pixel(t.center().x(), t.top() + t.height() - 2), shadow);

  const QRect o = menu.actionGeometry(open);
  const QString shortcut = open->shortcut().toString(QKeySequence::NativeText);
  const int shortcutRight = o.left() + o.width() - 10;
  const int shortcutWidth = menu.fontMetrics().horizontalAdvance(shortcut);
  const QRect textRows(o.left(), o.top() + 6, o.width(), o.height() - 12);
  const int textDark = DarkestIn(picture, textRows.adjusted(16 + 10, 0, 0, 0));
  EXPECT_LT(textDark, MenuColors.text.lightness() + 60);
  EXPECT_LT(DarkestIn(picture, QRect(shortcutRight - shortcutWidth, textRows.top(), shortcutWidth,
                                     textRows.height())),
            MenuColors.text.lightness() + 60);
  EXPECT_GT(DarkestIn(picture, QRect(shortcutRight + 1, textRows.top(), 8, textRows.height())),
            200);  // nothing in the last s(10) pixels

  const QRect c = menu.actionGeometry(closed);
  const int closedDark =
      DarkestIn(picture, QRect(c.left() + 16 + 10, c.top() + 6, c.width() - 26, c.height() - 12));
  EXPECT_GE(closedDark, MenuColors.grayText.lightness() - 30);
  EXPECT_GT(closedDark, textDark + 40);
}

// A real popup menu under the mouse: the hovered item gets the highlight, a checked item
// without icon its framed box with the check mark, a disabled checked item neither.
TEST(TMenuStyle, HoveredAndCheckedItemsInAShownMenu)
{
  SetMenuColors();
  TMenuStyle style;
  QMenu menu;
  menu.setStyle(&style);
  QAction* first = menu.addAction("First");
  QAction* checked = menu.addAction("Checked");
  checked->setCheckable(true);
  checked->setChecked(true);
  QAction* greyed = menu.addAction("Greyed");
  greyed->setCheckable(true);
  greyed->setChecked(true);
  greyed->setEnabled(false);
  menu.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

  const QRect f = menu.actionGeometry(first);
  const QPoint farRight(f.right() - 3, f.top() + 3);
  EXPECT_EQ(menu.grab().toImage().pixelColor(farRight), MenuColors.item);
  QTest::mouseMove(&menu, f.center());
  QTRY_COMPARE(menu.activeAction(), first);
  QImage picture = menu.grab().toImage();
  EXPECT_EQ(picture.pixelColor(farRight), MenuColors.highlight);
  EXPECT_EQ(picture.pixelColor(f.left() + 8, f.top() + 4), MenuColors.highlight);  // gutter too

  // The checked item: a box framed in the frame colour, filled, with a dark mark inside.
  const QRect c = menu.actionGeometry(checked);
  const QRect box = MenuItemLayout(c, 16, menu.fontMetrics().height(), 96).checkBox;
  EXPECT_EQ(picture.pixelColor(box.topLeft()), MenuColors.frame);
  EXPECT_EQ(picture.pixelColor(box.left() + 1, box.top() + 1), MenuColors.highlight);
  EXPECT_LT(DarkestIn(picture, box.adjusted(2, 2, -2, -2)), 120);

  // Hovering the disabled checked item highlights nothing and leaves the gutter plain.
  const QRect g = menu.actionGeometry(greyed);
  QTest::mouseMove(&menu, g.center());
  QTest::qWait(50);
  picture = menu.grab().toImage();
  EXPECT_EQ(picture.pixelColor(g.right() - 3, g.top() + 3), MenuColors.item);
  const QRect greyBox = MenuItemLayout(g, 16, menu.fontMetrics().height(), 96).checkBox;
  EXPECT_GT(DarkestIn(picture, greyBox), MenuColors.gutter.lightness() - 10);
  menu.hide();
}

}  // namespace
