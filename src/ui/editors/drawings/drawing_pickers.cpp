/*
 * Fills three combo boxes with fixed rows and gives each a delegate that paints a small picture
 * per row. The Make functions add the rows and then install a TPickerDelegate with a picture
 * callback; the delegate paints the background, then the picture, then the caption if there is
 * one. A row's number is what ties its caption to its picture, so the tables and the cases of
 * DrawMarker have to keep one order. TPickerCombo sends its closed field through the same
 * delegate, so list and field share one painting path.
 */
#include "ui/editors/drawings/drawing_pickers.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <array>

#include "platform/bitmap.h"
#include "ui/editors/drawings/drawing_preview.h"

namespace {

// The row number is cast straight to DashStyle for the sample, so the order here has to follow
// that enum. "Custom" is row 5, past the five standard patterns, and so gets the custom one.
constexpr std::array<const char*, 6> kLineStyles{"Solid",    "Dash",         "Dot",
                                                 "Dash-Dot", "Dash-Dot-Dot", "Custom"};
constexpr std::array<const char*, 8> kFillStyles{
    "Solid", "No Fill", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross", "Diag. Cross"};
// Runs parallel to kFillStyles: row 6, "Cross", takes Qt::CrossPattern. An entry added to one
// table needs its partner in the other, since at() throws for a row past the end.
constexpr std::array<Qt::BrushStyle, 8> kQtBrushes{
    Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
    Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Packs the colour as 0xAARRGGBB with the alpha forced to 255: red 255, 0, 0 gives 0xFFFF0000.
uint32_t Argb(const QColor& c)
{
  return 0xFF000000u | static_cast<uint32_t>(c.rgb() & 0xFFFFFF);
}

// Items: the combo's brush (the highlight for the highlighted one), a picture in the
// first 50 pixels, the caption after it.
class TPickerDelegate : public QStyledItemDelegate {
public:
  using Picture =
      std::function<void(QPainter&, const QRect&, int row, const QColor& ink, const QColor& paper)>;
  TPickerDelegate(QObject* parent, Picture picture, bool captions)
      : QStyledItemDelegate(parent), picture_(std::move(picture)), captions_(captions)
  {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    // The row under the mouse counts as highlighted too, even when it is not the selected one.
    const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    const QPalette& pal = option.palette;
    // The picture callbacks change pen, brush and render hints; save and restore keep those
    // changes out of whatever is painted next.
    painter->save();
    const QColor paper = pal.color(highlighted ? QPalette::Highlight : QPalette::Base);
    painter->fillRect(option.rect, paper);
    const QColor ink = pal.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    picture_(*painter, option.rect, index.row(), ink, paper);
    if (captions_) {
      // Set after the picture, which may have left a pen of its own.
      painter->setPen(ink);
      painter->drawText(option.rect.adjusted(50, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        index.data().toString());
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    // The base hint knows nothing of the picture, so its 50 pixels are added here: a hint of 40 x
    // 13 becomes 90 x 16.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width() + 50, std::max(size.height(), 16)};
  }

private:
  Picture picture_;
  bool captions_;
};

void Fill(QComboBox* combo, const char* const* captions, size_t count)
{
  // Clearing first keeps a second call on the same combo from doubling the rows.
  combo->clear();
  for (size_t i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(captions[i]));
}

void DrawMarker(QPainter& p, const QRect& rect, int shape)
{
  const QPointF c = QRectF(rect).center();
  // Half the row height less a margin of 2: a row 20 high gives r = 8, so the shape is 16 across.
  const double r = rect.height() / 2.0 - 2;
  p.setRenderHint(QPainter::Antialiasing);
  // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::white);
  switch (shape) {
    case 0:
      p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
      p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
      break;
    case 1: p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); break;
    case 2: p.drawEllipse(c, r, r); break;
    case 3:
      p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()),
                               QPointF(c.x(), c.y() + r), QPointF(c.x() - r, c.y())}));
      break;
    // Y grows downwards, so this triangle points up and the next one down.
    case 4:
      p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y() + r),
                               QPointF(c.x() - r, c.y() + r)}));
      break;
    case 5:
      p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() + r), QPointF(c.x() + r, c.y() - r),
                               QPointF(c.x() - r, c.y() - r)}));
      break;
    // Row 6 of the picker ends here, as does any number without a case.
    default: p.drawEllipse(c, r / 2, r / 2); break;
  }
}

}  // namespace

void MakeLineStylePicker(QComboBox* combo, std::function<uint16_t()> customPattern)
{
  Fill(combo, kLineStyles.data(), kLineStyles.size());
  // The callback is stored and called at each paint, so the "Custom" row follows the current
  // pattern; whatever it refers to has to live as long as the delegate.
  auto picture = [customPattern](QPainter& p, const QRect& r, int row, const QColor& ink,
                                 const QColor& paper) {
    Bitmap sample(r.width(), r.height(), Argb(paper));
    // Calling an empty std::function throws, hence the test and the fallback pattern 1.
    DrawLineStyleSample(sample, 0, 0, r.height(), static_cast<DashStyle>(row),
                        customPattern ? customPattern() : 1, Argb(ink));
    // The image wraps the bitmap's memory without copying it, so sample has to live until
    // drawImage is done. The stride is 4 bytes per pixel.
    const QImage image(reinterpret_cast<const uchar*>(sample.Bits()), sample.Width(),
                       sample.Height(), sample.Width() * 4, QImage::Format_RGB32);
    p.drawImage(r.topLeft(), image);
  };
  combo->setItemDelegate(new TPickerDelegate(combo, picture, true));
}

void MakeFillStylePicker(QComboBox* combo)
{
  Fill(combo, kFillStyles.data(), kFillStyles.size());
  auto picture = [](QPainter& p, const QRect& r, int row, const QColor& ink, const QColor&) {
    p.setPen(ink);
    p.setBrush(QBrush(ink, kQtBrushes.at(static_cast<size_t>(row))));
    // The right edge at left + 47 keeps the box clear of the caption, which starts at 50.
    p.drawRect(QRect(QPoint(r.left() + 2, r.top() + 1), QPoint(r.left() + 47, r.bottom() - 1)));
  };
  combo->setItemDelegate(new TPickerDelegate(combo, picture, true));
}

void MakeMarkerShapePicker(QComboBox* combo)
{
  combo->clear();
  // The rows carry no text; their number, 0 to 6, selects the shape in DrawMarker.
  for (int i = 0; i < 7; ++i) combo->addItem(QString());
  auto picture = [](QPainter& p, const QRect& r, int row, const QColor&, const QColor&) {
    DrawMarker(p, QRect(r.left() + 2, r.top(), r.height(), r.height()), row);
  };
  combo->setItemDelegate(new TPickerDelegate(combo, picture, false));
}

void TPickerCombo::PaintCurrent(QPainter& painter, const QRect& field, int row)
{
  QStyleOptionViewItem item;
  // initFrom supplies the palette but sets state and rect as well, so both corrections below have
  // to follow it. Without the cleared states the closed field would turn to highlight colours
  // under the mouse.
  item.initFrom(this);
  item.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
  item.rect = field;
  itemDelegate()->paint(&painter, item, model()->index(row, 0));
}
