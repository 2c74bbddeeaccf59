/*
 * Draws the window's small pictures from plain painter calls in a cell of 20 by 20 design units.
 * PaintAlignGlyph picks the shape; the pixmap functions and the pictogram go through it, and the
 * list delegate goes through the pictogram. Size is set by scaling the painter beforehand, so the
 * coordinates here stay in design units. Glyphs in one picture are painted in sequence on a shared
 * painter, and a later one covers an earlier one.
 */
#include "ui/mesh/mesh_align_glyphs.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace {

const QColor Surface(150, 176, 214), Edge(40, 60, 100);

// The surface patch every mesh glyph starts from: two triangles of a quad.
const std::array<QPointF, 4> Patch{QPointF(2, 15), QPointF(9, 3), QPointF(18, 8), QPointF(11, 18)};

// Leaves its pen and brush set, so a glyph that draws more on top sets its own first. The line
// from corner 0 to corner 2 is the diagonal that splits the quad.
void PaintPatch(QPainter& p)
{
  p.setPen(QPen(Edge, 1));
  p.setBrush(Surface);
  p.drawPolygon(Patch.data(), int(Patch.size()));
  p.drawLine(Patch[0], Patch[2]);
}

void Dots(QPainter& p, const QColor& colour, std::initializer_list<QPointF> at)
{
  // Without a pen the dots have no outline and keep the radius of 1.8.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (const QPointF& c : at) p.drawEllipse(c, 1.8, 1.8);
}

void PaintBent(QPainter& p)
{
  QPainterPath path(QPointF(2, 15));
  path.cubicTo(QPointF(3, 6), QPointF(7, 2), QPointF(10, 4));
  path.cubicTo(QPointF(14, 7), QPointF(19, 5), QPointF(18, 10));
  path.cubicTo(QPointF(17, 16), QPointF(14, 19), QPointF(11, 18));
  // The last curve ends on the starting point (2, 15), which closes the outline.
  path.cubicTo(QPointF(7, 17), QPointF(5, 19), QPointF(2, 15));
  p.setPen(QPen(Edge, 1));
  p.setBrush(Surface);
  p.drawPath(path);
  QPainterPath fold(QPointF(2, 15));
  fold.cubicTo(QPointF(8, 9), QPointF(12, 13), QPointF(18, 10));
  // Qt fills an open path as if it were closed, so with the surface brush the fold would appear as
  // a filled area instead of a line.
  p.setBrush(Qt::NoBrush);
  p.drawPath(fold);
}

// A ring of `radius` with a cross reaching `reach` from its centre.
void Crosshair(QPainter& p, const QColor& colour, const QPointF& c, double radius, double reach)
{
  p.setPen(QPen(colour, 1.5));
  // The target mark lies over a finished glyph; a filled ring would hide what is under it.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, radius, radius);
  p.drawLine(c - QPointF(0, reach), c + QPointF(0, reach));
  p.drawLine(c - QPointF(reach, 0), c + QPointF(reach, 0));
}

}  // namespace

void PaintAlignGlyph(QPainter& p, TAlignGlyph glyph, const QPoint& at)
{
  // The helpers change pen, brush and transform. Restoring them lets a caller place several glyphs
  // from the same origin.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(at);
  switch (glyph) {
    case TAlignGlyph::Mesh: PaintPatch(p); break;
    case TAlignGlyph::BentMesh: PaintBent(p); break;
    case TAlignGlyph::Vertices:
      PaintPatch(p);
      Dots(p, Qt::black, {Patch[0], Patch[1], Patch[2], Patch[3]});
      break;
    case TAlignGlyph::IsoLines:
      PaintPatch(p);
      p.setPen(QPen(QColor(220, 40, 40), 1.2));
      p.drawLine(QPointF(5, 10), QPointF(14, 15));
      p.setPen(QPen(QColor(240, 170, 0), 1.2));
      p.drawLine(QPointF(8, 6), QPointF(16, 10));
      break;
    case TAlignGlyph::Dataset:
      p.setPen(QPen(Qt::black, 1.2));
      for (const QPointF& c : {QPointF(4, 6), QPointF(14, 4), QPointF(7, 15), QPointF(16, 14)}) {
        // Two diagonals make one cross: around (4, 6) they run from (2, 4) to (6, 8) and from (2,
        // 8) to (6, 4).
        p.drawLine(c - QPointF(2, 2), c + QPointF(2, 2));
        p.drawLine(c - QPointF(2, -2), c + QPointF(2, -2));
      }
      break;
    case TAlignGlyph::Arrow: {
      p.setPen(QPen(QColor(30, 30, 30), 2));
      // The shaft ends at 15, inside the head that spans 12 to 18, so its thick end doesn't blunt
      // the tip.
      p.drawLine(QPointF(2, 10), QPointF(15, 10));
      const QPointF head[] = {QPointF(18, 10), QPointF(12, 5), QPointF(12, 15)};
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 30, 30));
      p.drawPolygon(head, 3);
      break;
    }
    case TAlignGlyph::TargetMark: Crosshair(p, QColor(200, 0, 0), QPointF(15, 15), 3.5, 5); break;
    case TAlignGlyph::SourceMesh:
      PaintPatch(p);
      Dots(p, QColor(0, 200, 200), {QPointF(7, 11), QPointF(12, 8), QPointF(12, 14)});
      break;
    case TAlignGlyph::TargetMesh:
      PaintPatch(p);
      Dots(p, QColor(220, 0, 0), {QPointF(7, 11), QPointF(12, 8), QPointF(12, 14)});
      break;
    case TAlignGlyph::Digitizer: Crosshair(p, QColor(30, 30, 30), QPointF(10, 10), 5, 9); break;
  }
  p.restore();
}

QPixmap AlignGlyphPixmap(TAlignGlyph glyph, int side)
{
  QPixmap pixmap(side, side);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.scale(double(side) / GlyphSide, double(side) / GlyphSide);
  PaintAlignGlyph(p, glyph, QPoint(0, 0));
  return pixmap;
}

void PaintAlignModePictogram(QPainter& p, int mode, const QPoint& top)
{
  // Source and target glyph of each mode, in the order of the list.
  static constexpr std::array<std::pair<TAlignGlyph, TAlignGlyph>, 5> Glyphs{{
      {TAlignGlyph::Mesh, TAlignGlyph::Mesh},
      {TAlignGlyph::BentMesh, TAlignGlyph::Mesh},
      {TAlignGlyph::Vertices, TAlignGlyph::Vertices},
      {TAlignGlyph::IsoLines, TAlignGlyph::IsoLines},
      {TAlignGlyph::Dataset, TAlignGlyph::Mesh},
  }};
  // A mode outside the table, such as -1 for no choice, draws nothing.
  if (mode < 0 || mode >= int(Glyphs.size())) return;
  const auto [source, target] = Glyphs[size_t(mode)];
  PaintAlignGlyph(p, source, top + QPoint(2, 2));
  PaintAlignGlyph(p, TAlignGlyph::Arrow, top + QPoint(24, 2));
  PaintAlignGlyph(p, target, top + QPoint(46, 2));
  // Painted last so that it lies on top of the target glyph, in its lower right: the ring's centre
  // falls at 46 + 15 = 61 across.
  PaintAlignGlyph(p, TAlignGlyph::TargetMark, top + QPoint(46, 2));
}

QPixmap AlignModePictogram(int mode, double scale)
{
  // Adding 0.5 rounds to the nearest pixel: at scale 1.25 the size is 85 x 28, from 85 and 27.5.
  QPixmap pixmap(int(68 * scale + 0.5), int(22 * scale + 0.5));
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.scale(scale, scale);
  PaintAlignModePictogram(p, mode, QPoint(0, 0));
  return pixmap;
}

TAlignModeItemDelegate::TAlignModeItemDelegate(QObject* owner, std::function<int(int)> scale)
    : QStyledItemDelegate(owner), scale_(std::move(scale))
{}

// Paints the whole item without the base class, so background, selection colours and text are all
// handled here. The row number serves as the mode, so the list must keep the order of the glyph
// table.
void TAlignModeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
  const QRect& r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  // The scale function returns whole numbers, so asking for 1000 keeps three decimals: a factor of
  // 1.25 comes back as 1250, where asking for 1 would lose the fraction.
  const double s = scale_(1000) / 1000.0;
  // The inner save limits the scaling to the pictogram; the text below is placed in window pixels.
  painter->save();
  painter->translate(r.topLeft());
  painter->scale(s, s);
  PaintAlignModePictogram(*painter, index.row(), QPoint(0, 0));
  painter->restore();
  // The text keeps its place from the list's own left edge, wherever the view puts the item.
  int left = scale_(80);
  // The item's rectangle is in viewport coordinates, and the viewport starts inside the view's
  // frame. With a frame of 1 pixel the text starts 1 pixel further left in the viewport.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    left -= view->viewport()->mapTo(view, QPoint(0, 0)).x();
  // A fixed sample with a descender gives every row the same text height, whatever letters its own
  // text has.
  const int textHeight = option.fontMetrics.boundingRect(QStringLiteral("Qy")).height();
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRect(left, r.top() + (r.height() - textHeight) / 2, r.right() - left,
                          textHeight),
                    Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize TAlignModeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
  // The width follows the layout in paint: 80 before the text, then the text, then a margin of 4.
  const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  return {scale_(80) + text + scale_(4), scale_(26)};
}
