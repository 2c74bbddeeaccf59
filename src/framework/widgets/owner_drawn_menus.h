#pragma once

#include <QColor>
#include <QIcon>
#include <QProxyStyle>
#include <QRect>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class QFontMetrics;
class QPainter;

// Menus drawn by the program: an icon gutter in the button-face colour, items on the
// window colour, the highlight as a light-blue rounded rectangle with a darker frame,
// checked items as a framed box behind their icon (or a check mark), greyed icons of
// disabled items, right-aligned shortcuts, etched separators and section titles.
// Sizes are design pixels: s(n) = MulDiv(n, dpi, 96).

struct TMenuColors {
  QColor item;  // item area background (window colour)
  QColor gutter;  // icon gutter and title background (button face)
  QColor text;  // caption and shortcut text
  QColor grayText;  // text of disabled items
  QColor highlight;  // fill of the highlight and of the check box: red 220, green 231, blue 255
  QColor frame;  // frame of the highlight and of the check box: red 116, green 149, blue 216
};
extern TMenuColors MenuColors;
// Fills MenuColors from the application palette and the two fixed blues.
void SetMenuColors();

// One menu item as the drawing routines see it.
struct TMenuItemInfo {
  QString caption;  // "-" for a separator
  QString shortCut;  // empty when the item has none
  QIcon icon;  // null when the item has no image
  bool checked = false;
};

enum TMenuDrawState : unsigned { mdsSelected = 1, mdsDisabled = 2, mdsNoAccel = 4 };

// The rectangles of an item R with icons `imageWidth` wide and a caption `textHeight` high.
struct TMenuItemLayout {
  QRect gutter, itemArea, checkBox, text;
};
TMenuItemLayout MenuItemLayout(const QRect& R, int imageWidth, int textHeight, int dpi);

// The pixels per inch of the window that owns `item` (its nearest TBaseForm ancestor);
// 96 when no window owns it.
int MenuItemDPI(const QAction* item);

// Measures an ordinary item: a separator keeps the proposed size; otherwise height =
// text height + s(12), at least image height + s(4), and width = proposed + s(10).
void MenuMeasureItem(const TMenuItemInfo& item, const QFontMetrics& canvas, int dpi,
                     const QSize& imageSize, int& width, int& height);
// Measures a title item: height = text height + s(12), width = proposed − image width + s(4).
void MenuMeasureTitleItem(const TMenuItemInfo& item, const QFontMetrics& canvas, int dpi,
                          const QSize& imageSize, int& width, int& height);

void MenuDrawItem(const TMenuItemInfo& item, QPainter& canvas, const QRect& R, unsigned state,
                  int dpi, const QSize& imageSize);
void MenuDrawTitleItem(const TMenuItemInfo& item, QPainter& canvas, const QRect& R, unsigned state,
                       int dpi);

// The style that routes menu items to the routines above; items whose objectName ends
// in "Title" are drawn as titles. Icons are drawn at `imageSize`.
class TMenuStyle : public QProxyStyle {
  Q_OBJECT
public:
  explicit TMenuStyle(QSize imageSize = QSize(16, 16));

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;

private:
  QSize imageSize_;
};

// A menu's title item: a disabled item named `name` (which must end in "Title") with the caption.
QAction* AddMenuTitle(QMenu* menu, const QString& caption, const char* name);
// Every menu below `window` is drawn by the program (one TMenuStyle, owned by the window).
void DrawMenusByProgram(QWidget* window);
