#include "framework/widgets/menu_button_mark.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>

#include "framework/widgets/window_utilities.h"

namespace {

const QColor MarkEnabled(0x00, 0x00, 0x80);  // navy
const QColor MarkDisabled(0x80, 0x80, 0x80);

class TMenuMarkStyle : public QProxyStyle {
public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override
  {
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control != CC_ToolButton || !button ||
        !(button->features & QStyleOptionToolButton::HasMenu) ||
        (button->features & QStyleOptionToolButton::MenuButtonPopup)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QStyleOptionToolButton plain(*button);
    plain.features &= ~QStyleOptionToolButton::HasMenu;
    QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    // Sized by the shorter side, so that a wide button with a caption keeps its mark in
    // the corner as a square icon button does.
    const QRect r = button->rect;
    const int side = std::min(r.width(), r.height());
    const QPoint corner(r.left() + r.width() - side / 4, r.top() + r.height() - side / 4 - 1);
    DrawToolBarTriangle(painter, (button->state & State_Enabled) ? MarkEnabled : MarkDisabled, 0,
                        corner, side / 6);
  }
};

// One style for every marked button, living as long as the application.
QStyle* MenuMarkStyle()
{
  static QStyle* style = [] {
    auto* made = new TMenuMarkStyle;
    made->setParent(qApp);
    return made;
  }();
  return style;
}

}  // namespace

void MarkMenuButtons(QWidget& container)
{
  for (QToolButton* button : container.findChildren<QToolButton*>())
    button->setStyle(MenuMarkStyle());
}
