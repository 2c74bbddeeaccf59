// The dataset menu's "Drawing Style": "Draw as in Template" and the ten position styles,
// each drawn with a sample line of its colour, width and dashes; the click sets the
// selected dataset's style.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/qcolor_conversions.h"

namespace {

// The extra width sizeFromContents gives each style entry, which leaves room for the line that
// drawControl paints after the caption.
constexpr int kSampleWidth = 100;
// Holds the entry's style number, -1 for the template entry, so that the check marks can be set
// without reading captions.
const char* const kStyleProperty = "drawingStyle";

// The style number a menu item's caption names ("Style 3"), -1 for any other item.
int StyleOfCaption(const QString& caption)
{
  static const QString prefix = QStringLiteral("Style ");
  // "Style 3" leaves "3" after the prefix and gives 3. With ten styles "Style 10" gives -1, as
  // does "Draw as in Template", which lacks the prefix. The captions made in
  // InstallDrawingStyleMenu must keep this form, or the sample lines vanish.
  if (!caption.startsWith(prefix)) return -1;
  bool ok = false;
  const int n = caption.mid(prefix.size()).toInt(&ok);
  return ok && n >= 0 && n < int(PositionStyles.size()) ? n : -1;
}

// The program's menu look with a sample line after the captions of the ten styles.
class TDrawingStyleMenuStyle final : public TMenuStyle {
public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override
  {
    // The normal item is painted first, so the sample line lies on top of its background and
    // highlight.
    TMenuStyle::drawControl(element, option, painter, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) return;
    const int n = StyleOfCaption(item->text);
    if (n < 0) return;
    const TPositionStyle& style = PositionStyles[size_t(n)];
    const QRect r = item->rect;
    // The line starts after the icon column and the caption. With an item at 0, an icon column of
    // 20 and a caption 40 wide, it starts at 20 + 6 + 40 + 5 = 71. The mnemonic's ampersand is
    // taken out before measuring because it is not drawn as a character.
    const int left = r.left() + item->maxIconWidth + 6 +
                     item->fontMetrics.horizontalAdvance(QString(item->text).remove('&')) + 5;
    // A style width of 0 or less is drawn as 1.
    QPen pen(ToQColor(ColorToRGBTriple(style.color)), std::max(1, style.width),
             ToQPenStyle(style.dashStyle));
    // The painter belongs to the caller, so the changed pen is undone by the restore below.
    painter->save();
    painter->setPen(pen);
    const int y = r.top() + r.height() / 2;
    painter->drawLine(left, y, r.right() - 2, y);
    painter->restore();
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override
  {
    QSize s = TMenuStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && StyleOfCaption(item->text) >= 0)
      s.rwidth() += kSampleWidth;
    return s;
  }
};

}  // namespace

void TMainForm::InstallDrawingStyleMenu()
{
  auto* menu = new QMenu(QStringLiteral("Drawing Style"), PopupMenuDataset);
  menu->setObjectName(QStringLiteral("PXRDrawingStyle"));
  auto* style = new TDrawingStyleMenuStyle;
  // QWidget::setStyle does not take ownership; making the menu the parent lets the style be
  // deleted with it.
  style->setParent(menu);
  menu->setStyle(style);
  // The loop starts at -1 for the template entry, and the same number goes into DrawingStyle, so
  // -1 in a dataset stands for drawing as in the template.
  for (int tag = -1; tag < int(PositionStyles.size()); ++tag) {
    QAction* item = menu->addAction(tag < 0 ? QStringLiteral("Draw as in Template")
                                            : QStringLiteral("Style %1").arg(tag));
    item->setObjectName(tag < 0 ? QStringLiteral("PXRDrawingStyleTemplate")
                                : QStringLiteral("PXRDrawingStyle%1").arg(tag));
    item->setProperty(kStyleProperty, tag);
    item->setCheckable(true);
    // The dataset is looked up at the click, not when the menu is built. Without a current
    // patient, or with another kind of object selected, the click changes nothing.
    OnAction(item, [this, tag] {
      TQXPatient* patient = openPatients_->CurrentPatient;
      auto* dataset = patient ? dynamic_cast<TRadiograph*>(patient->SelectedChild) : nullptr;
      if (!dataset) return;
      dataset->DrawingStyle = tag;
      UpdateIconArea();
      DrawDisplay();
    });
  }
  // The check follows the selected dataset's style.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* dataset = patient ? dynamic_cast<TRadiograph*>(patient->SelectedChild) : nullptr;
    // A checkable action toggles itself when clicked, even on the style already in use, and the
    // entries form no group. Setting every check before the menu shows puts this right; without a
    // selected dataset all are cleared.
    for (QAction* item : menu->actions())
      item->setChecked(dataset && item->property(kStyleProperty).toInt() == dataset->DrawingStyle);
  });
  PopupMenuDataset->insertMenu(Action(ActionId::ActionRedigitize), menu);
}
