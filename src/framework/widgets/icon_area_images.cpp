/*
 * Draws the tree's small pictures with QPainter calls instead of loading bitmaps.
 * PaintIconAreaImage moves the origin to the cell's corner and picks a glyph helper by image
 * index; the helpers work in cell coordinates and differ by the colour, pen or flag they are
 * given. They leave the pen, brush or font changed, so the save and restore around the switch keep
 * the caller's painter as it was. IconAreaPixmap runs the same drawing on a transparent pixmap.
 */
#include "framework/widgets/icon_area_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPolygonF>


namespace {

// Dark ink draws the normal pictures, grey the tree lines and the unset or no-data states, and
// blue the lock groups, the links and the object reference.
const QColor GlyphInk(40, 40, 40);
const QColor GlyphMuted(150, 150, 150);
const QColor GlyphGroup(49, 105, 198);

QPen GlyphPen(const QColor& colour, double width = 1.0, Qt::PenStyle style = Qt::SolidLine)
{
  return QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
}

// The column line of the tree and of lock groups, at x 6 of the cell.
void GlyphColumnLine(QPainter& p, int32_t fromY, int32_t toY, bool group)
{
  p.setPen(group ? GlyphPen(GlyphGroup, 2.0) : GlyphPen(GlyphMuted, 1.0, Qt::DotLine));
  // x 6.5 is the centre of pixel column 6, so the one-pixel dotted line is not smeared over two
  // columns by antialiasing. A line ending at y 32 meets one starting at y 0 in the cell below.
  p.drawLine(QPointF(6.5, fromY), QPointF(6.5, toY));
  if (group) {
    p.setBrush(GlyphGroup);
    // The dot sits at y 16, where the half lines of a group's first and last rows stop, so every
    // row of the group shows it at the same height.
    p.drawEllipse(QPointF(6.5, 16), 1.5, 1.5);
  }
}

// A link of a chain, 7 x 9, filled when linked.
void GlyphLinkClip(QPainter& p, bool linked)
{
  p.setPen(GlyphPen(linked ? GlyphGroup : GlyphMuted, 1.2));
  p.setBrush(linked ? QBrush(GlyphGroup.lighter(150)) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(QRectF(0.5, 0.5, 6, 8), 3, 3);
}

// The reference marker, 14 x 20: a ring, filled when the record is the reference.
void GlyphReferenceMarker(QPainter& p, const QColor* fill)
{
  // A null fill means no reference: a hollow grey ring. With a fill, the white centre below must
  // come last or the disc would cover it.
  p.setPen(GlyphPen(fill ? GlyphInk : GlyphMuted, 1.2));
  p.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
  p.drawEllipse(QPointF(7, 10), 5.5, 5.5);
  if (fill) {
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(7, 10), 1.8, 1.8);
  }
}

void GlyphPin(QPainter& p, bool pinned)
{
  const QColor colour = pinned ? QColor(190, 30, 30) : GlyphMuted;
  p.setPen(GlyphPen(colour, 1.4));
  // The stem starts at y 9, exactly where the head (centre y 5, radius 4) ends.
  p.drawLine(QPointF(6, 9), QPointF(6, 19));
  p.setBrush(pinned ? QBrush(colour) : QBrush(Qt::NoBrush));
  p.drawEllipse(QPointF(6, 5), 4, 4);
}

// Both lids run between the corners (1, 6.5) and (14, 6.5). A quadratic curve goes only halfway to
// its control point, so the upper lid peaks at y 2.5 and the lower one at 10.5. The closed eye
// keeps the lower lid and adds three lashes.
void GlyphEye(QPainter& p, bool open)
{
  QPainterPath lid;
  lid.moveTo(1, 6.5);
  lid.quadTo(7.5, -1.5, 14, 6.5);
  QPainterPath lower;
  lower.moveTo(1, 6.5);
  lower.quadTo(7.5, 14.5, 14, 6.5);
  p.setBrush(Qt::NoBrush);
  if (open) {
    p.setPen(GlyphPen(GlyphInk, 1.2));
    p.drawPath(lid);
    p.drawPath(lower);
    p.setBrush(GlyphInk);
    p.drawEllipse(QPointF(7.5, 6.5), 2.3, 2.3);
  } else {
    p.setPen(GlyphPen(GlyphMuted, 1.2));
    p.drawPath(lower);
    for (double x : {4.0, 7.5, 11.0}) p.drawLine(QPointF(x, 10), QPointF(x, 12.5));
  }
}

// A cube seen from above and the side, in the cell's middle.
void GlyphCube(QPainter& p, const QPen& pen, bool lidOpen)
{
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPolygonF front({{6, 12}, {22, 12}, {22, 28}, {6, 28}});
  const QPolygonF side({{22, 12}, {27, 7}, {27, 23}, {22, 28}});
  p.drawPolygon(front);
  p.drawPolygon(side);
  // Both tops share the front edge from (6, 12) to (22, 12). The closed one ends at (27, 7), the
  // side's back corner; the open one swings up and left to y 2, clear of the side.
  if (lidOpen)
    p.drawPolygon(QPolygonF({{6, 12}, {22, 12}, {16, 2}, {1, 2}}));
  else
    p.drawPolygon(QPolygonF({{6, 12}, {22, 12}, {27, 7}, {11, 7}}));
}

void GlyphDots(QPainter& p, const QColor& colour)
{
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (const QPointF d : {QPointF(8, 10), QPointF(15, 6), QPointF(23, 11), QPointF(11, 18),
                          QPointF(19, 17), QPointF(25, 22), QPointF(8, 25), QPointF(16, 25)})
    p.drawEllipse(d, 1.8, 1.8);
}

void GlyphPlane(QPainter& p, const QPen& pen)
{
  p.setPen(pen);
  // The fill is translucent and the same for every plane, so only the pen tells a slice without
  // data from a normal one.
  p.setBrush(QColor(200, 215, 235, 160));
  p.drawPolygon(QPolygonF({{3, 22}, {12, 8}, {29, 8}, {20, 22}}));
}

void GlyphPictureFrame(QPainter& p, const QPen& pen, bool crossed)
{
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(4.5, 6.5, 23, 19));
  if (crossed) {
    // The diagonals join the frame's corners: 4.5 + 23 = 27.5 and 6.5 + 19 = 25.5. A change to the
    // frame must be repeated here.
    p.drawLine(QPointF(4.5, 6.5), QPointF(27.5, 25.5));
    p.drawLine(QPointF(27.5, 6.5), QPointF(4.5, 25.5));
  } else {
    p.drawPolyline(QPolygonF({{6, 24}, {13, 15}, {18, 20}, {22, 16}, {26, 24}}));
  }
}

void GlyphPatientCard(QPainter& p, const QColor& colour)
{
  p.setPen(GlyphPen(colour.darker(140), 1.0));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(2.5, 5.5, 27, 21), 3, 3);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(10, 13), 3.5, 3.5);
  // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so this is
  // the upper half of the circle: shoulders with a flat edge at y 22.
  p.drawChord(QRectF(4, 16, 12, 12), 0, 180 * 16);
  p.fillRect(QRectF(18, 11, 8, 1.6), Qt::white);
  p.fillRect(QRectF(18, 15, 8, 1.6), Qt::white);
  p.fillRect(QRectF(18, 19, 6, 1.6), Qt::white);
}

void GlyphCautionTriangle(QPainter& p)
{
  p.setPen(GlyphPen(QColor(120, 80, 0), 1.0));
  p.setBrush(QColor(255, 200, 0));
  // The triangle keeps to the lower left of the cell, leaving most of an icon drawn beneath it
  // visible.
  p.drawPolygon(QPolygonF({{7.5, 17}, {14.5, 30}, {0.5, 30}}));
  p.setPen(GlyphPen(Qt::black, 1.5));
  p.drawLine(QPointF(7.5, 21), QPointF(7.5, 25.5));
  p.drawPoint(QPointF(7.5, 28));
}

void GlyphTemplateMark(QPainter& p)
{
  QFont font = p.font();
  // A pixel size follows the painter's scaling like the rest of the glyph, whereas a point size
  // would also depend on the device's resolution.
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(200, 40, 40));
  p.drawText(QRectF(0, 0, 30, 32), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("T"));
}

}  // namespace

void PaintIconAreaImage(QPainter& painter, int32_t image, const QPoint& at)
{
  using namespace TreeImage;
  // Saved before the move, so that the restore also undoes the translation and the antialiasing
  // hint.
  painter.save();
  painter.translate(at);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainter& p = painter;
  const QPen ink = GlyphPen(GlyphInk, 1.3);
  // The dashed grey pen marks the no-data form of a cube, plane or picture frame; point clouds
  // turn grey instead.
  const QPen missing = GlyphPen(GlyphMuted, 1.2, Qt::DashLine);
  switch (image) {
    case LineFromAbove: GlyphColumnLine(p, 0, 16, false); break;
    case LineToBelow: GlyphColumnLine(p, 16, 32, false); break;
    case GroupEnd: GlyphColumnLine(p, 0, 16, true); break;
    case GroupStart: GlyphColumnLine(p, 16, 32, true); break;
    case GroupMiddle: GlyphColumnLine(p, 0, 32, true); break;
    case LinkClip: GlyphLinkClip(p, false); break;
    case LinkedAbove:
    case LinkedBelow: GlyphLinkClip(p, true); break;
    case ReferenceDatasetSet: {
      const QColor red(210, 40, 40);
      GlyphReferenceMarker(p, &red);
      break;
    }
    case ReferenceObjectSet: GlyphReferenceMarker(p, &GlyphGroup); break;
    case ReferenceUnset: GlyphReferenceMarker(p, nullptr); break;
    case Pinned: GlyphPin(p, true); break;
    case NotPinned: GlyphPin(p, false); break;
    case EyeOpen: GlyphEye(p, true); break;
    case EyeClosed: GlyphEye(p, false); break;
    case TemplateOverlay: GlyphTemplateMark(p); break;
    case Picture: GlyphPictureFrame(p, ink, false); break;
    case Volume: GlyphCube(p, ink, false); break;
    case VolumeLabels:
      // The coloured blocks go first: the cube has no fill, so its outline then lies on top of
      // them.
      p.fillRect(QRectF(8, 18, 6, 8), QColor(230, 60, 60));
      p.fillRect(QRectF(14, 14, 6, 8), QColor(60, 170, 60));
      GlyphCube(p, ink, false);
      break;
    case VolumeNoData: GlyphCube(p, missing, false); break;
    case Mesh: GlyphCube(p, GlyphPen(GlyphInk, 1.6), false); break;
    case MeshWarping: GlyphCube(p, GlyphPen(GlyphInk, 1.6), true); break;
    case MeshNoData: GlyphCube(p, missing, false); break;
    case PointCloud: GlyphDots(p, GlyphInk); break;
    case PointCloudWarping:
      GlyphDots(p, GlyphInk);
      p.setPen(GlyphPen(QColor(200, 40, 40), 1.5));
      p.drawLine(QPointF(4, 29), QPointF(28, 3));
      break;
    case PointCloudNoData: GlyphDots(p, GlyphMuted); break;
    case ImageNoData: GlyphPictureFrame(p, missing, true); break;
    case PatientMale: GlyphPatientCard(p, QColor(90, 140, 220)); break;
    case PatientFemale: GlyphPatientCard(p, QColor(240, 150, 190)); break;
    case VolumeSlice: GlyphPlane(p, ink); break;
    case VolumeSliceNoData: GlyphPlane(p, missing); break;
    case Caution: GlyphCautionTriangle(p); break;
    // The partly transparent grey veils whatever was drawn in the cell before, so it has to be
    // painted after the icon it dims.
    case HiddenPatient: p.fillRect(QRectF(0, 0, 32, 32), QColor(128, 128, 128, 150)); break;
    case HiddenRecord: p.fillRect(QRectF(0, 0, 32, 32), QColor(170, 170, 170, 150)); break;
    default: break;
  }
  painter.restore();
}

QPixmap IconAreaPixmap(int32_t image)
{
  QPixmap pixmap(TreeImage::Side, TreeImage::Side);
  // A new pixmap has undefined content, so it is cleared before painting; an index without a
  // picture gives a fully transparent one.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  PaintIconAreaImage(painter, image, QPoint(0, 0));
  return pixmap;
}
