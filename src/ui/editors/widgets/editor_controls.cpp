/*
 * Turns text into numbers and back for the editors' edits, and sets up the transition combo and
 * the one-line memo. Parsing and formatting both use the default QLocale, so a formatted value
 * reads back with the same decimal point. An empty parse result means invalid text, which
 * MarkEditValid can then show. The combo's delegate and the memo's event filter are children of
 * their controls and are deleted with them.
 */
#include "ui/editors/widgets/editor_controls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include "document/elements/xray_element.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// Swatch widths of each transition, alternating from its first colour.
struct TSwatch {
  QColor first;
  std::vector<int> widths;
};

// Indexed by combo row, so the order must match the items in MakeTransitionCombo. The widths of
// each entry add up to 17 pixels, which ends the swatch at 19, short of the text at 23.
const TSwatch kSwatches[3] = {{Qt::white, {9, 8}}, {Qt::black, {5, 7, 5}}, {Qt::black, {9, 8}}};

class TTransitionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With the text blanked, the base class paints just the row's background and selection; the
    // name is drawn below, moved right of the swatch.
    plain.text.clear();
    QStyledItemDelegate::paint(painter, plain, index);
    const int row = index.row();
    if (row < 0 || row > 2) return;
    const QRect r = option.rect;
    int x = r.left() + 2;
    QColor colour = kSwatches[row].first;
    for (int w : kSwatches[row].widths) {
      painter->fillRect(QRect(x, r.top() + 1, w, r.height() - 2), colour);
      // Row 1 starts black with widths 5, 7, 5 and so comes out black, white, black.
      colour = colour == Qt::white ? Qt::black : Qt::white;
      x += w;
    }
    painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(23, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data().toString());
  }
};

class TNoLineBreaks : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Returning true consumes the key before the memo sees it. Pasted line breaks do not pass
      // here; MemoText removes those.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void MarkEditValid(QLineEdit* edit, bool valid, bool whiteTextWhenInvalid)
{
  // Starting from the standard palette, not the edit's current one, is what clears the red of an
  // earlier call.
  QPalette palette = edit->style()->standardPalette();
  if (!valid) {
    palette.setColor(QPalette::Base, Qt::red);
    if (whiteTextWhenInvalid) palette.setColor(QPalette::Text, Qt::white);
  }
  edit->setPalette(palette);
  edit->setProperty("invalidEntry", !valid);
}

std::optional<double> ParseLocalReal(const QString& text)
{
  bool ok = false;
  const double value = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> ParseLocalInt(const QString& text)
{
  bool ok = false;
  const int value = QLocale().toInt(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return value;
}

QString FormatTrimmed(double value, int decimals)
{
  QLocale locale;
  // Otherwise 1234.5 would gain a thousands separator in many locales.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = locale.toString(value, 'f', decimals);
  const QString point = locale.decimalPoint();
  // Zeros are dropped only behind a decimal point, so 100 with no decimals stays 100. With two
  // decimals 2.50 becomes 2.5, and 3.00 becomes 3 after the point goes too.
  if (text.contains(point)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  // A small negative such as -0.001 rounds to -0.00 and is trimmed to -0.
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

QString FormatHundredths(double value)
{
  return FormatTrimmed(value, 2);
}

void MakeTransitionCombo(QComboBox* combo)
{
  combo->clear();
  combo->addItems(
      {QStringLiteral("White to Black"), QStringLiteral("Any"), QStringLiteral("Black to White")});
  combo->setItemDelegate(new TTransitionDelegate(combo));
}

void MakeSingleParagraphMemo(QPlainTextEdit* memo)
{
  memo->installEventFilter(new TNoLineBreaks(memo));
}

std::string MemoText(const QPlainTextEdit* memo)
{
  return memo->toPlainText().remove('\n').toStdString();
}

void InsertFirstAndSelect(QComboBox* combo, const QString& first, const TXRayElement* selected)
{
  combo->insertItem(0, first);
  combo->setCurrentIndex(0);
  // When the name is not found, the selection stays on row 0, set just above.
  if (selected) SelectCBText(combo, Q(selected->name));
}
