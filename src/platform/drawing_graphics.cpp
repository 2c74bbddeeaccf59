/*
 * Draws shapes and text through a QPainter, either its own on the pixels of a Bitmap or one
 * borrowed from the caller. The shape calls build a TGPGraphicsPath and end in Stroke or Fill,
 * which check the target and the pen or brush, set the painter's transform and convert the path to
 * Qt's form. World transform, page unit and page scale are only stored by their setters and
 * combined anew at each drawing call. Without a target impl_ stays null, and that is what the
 * calls test.
 */
#include "platform/drawing_graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/canvas_font.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_path.h"
#include "platform/drawing_pen.h"
#include "platform/gl/gui_application.h"

namespace {

// Pixels per unit at 96 per inch; units without a case of their own, pixels among them, count as
// 1.
double UnitPixels(Unit_ unit)
{
  switch (unit) {
    case UnitPoint: return 96.0 / 72.0;
    case UnitInch: return 96.0;
    case UnitDocument: return 96.0 / 300.0;
    case UnitMillimeter: return 96.0 / 25.4;
    default: return 1.0;
  }
}

QPainterPath ToQt(const TGPGraphicsPath& path)
{
  QPainterPath out;
  out.setFillRule(path.GetFillMode() == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const TGPGraphicsPath::Figure& f : path.Figures()) {
    out.moveTo(f.points[0].X, f.points[0].Y);
    for (size_t i = 1; i < f.points.size(); ++i) {
      // A Bezier entry marks the first of three points: two controls and the end. The extra step
      // of 2 with the loop's own skips all three, so figures must hold at least one point and
      // complete triples. For a start, one curve and a line, i runs 1, 4.
      if (f.kinds[i] == TGPGraphicsPath::Figure::Bezier) {
        out.cubicTo(f.points[i].X, f.points[i].Y, f.points[i + 1].X, f.points[i + 1].Y,
                    f.points[i + 2].X, f.points[i + 2].Y);
        i += 2;
      } else {
        out.lineTo(f.points[i].X, f.points[i].Y);
      }
    }
    if (f.closed) out.closeSubpath();
  }
  return out;
}

Qt::PenCapStyle ToQt(int32_t cap)
{
  return cap == LineCapRound ? Qt::RoundCap : cap == LineCapSquare ? Qt::SquareCap : Qt::FlatCap;
}

// deviceScale: device pixels per world unit. A pen narrower than one device pixel is
// drawn one pixel wide, as the drawing interface it stands in for does, so that thin aid
// lines stay visible at any zoom.
QPen ToQt(const TGPPen& pen, double deviceScale)
{
  // fromRgba keeps the alpha; the QColor constructor taking a QRgb would make the pen opaque.
  QPen q(QColor::fromRgba(pen.Color()));
  // Width 0.5 at scale 3 covers 1.5 pixels and stays as it is; at scale 1 it becomes one pixel.
  // The negated comparison sends a NaN product to the one-pixel case too.
  const bool onePixel = !(pen.Width() * deviceScale >= 1);
  q.setWidthF(onePixel ? 0.0 : pen.Width());
  // A cosmetic pen is measured in device pixels, so the transform does not scale it.
  q.setCosmetic(onePixel);
  // Qt draws one cap style at both ends; the end cap stands for both.
  q.setCapStyle(ToQt(pen.EndCap()));
  switch (pen.GetLineJoin()) {
    case LineJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: q.setJoinStyle(Qt::RoundJoin); break;
    case LineJoinMiterClipped: q.setJoinStyle(Qt::SvgMiterJoin); break;
    default: q.setJoinStyle(Qt::MiterJoin); break;
  }
  q.setMiterLimit(10);
  std::vector<float> dashes = pen.DashArray();
  if (!dashes.empty()) {
    QList<qreal> pattern(dashes.begin(), dashes.end());
    // An odd count runs on as a cycle: dash and gap swap on the second pass.
    if (pattern.size() % 2) pattern.append(QList<qreal>(pattern));
    // Qt wants an even count of entries: {3, 1, 2} has become {3, 1, 2, 3, 1, 2}, so the second
    // pass starts with a gap of 3.
    q.setDashPattern(pattern);
  }
  return q;
}

}  // namespace

// The painter pointer leads to own for a bitmap and to the caller's painter otherwise; drawing
// goes through it in both cases. For a bitmap, base stays the identity.
struct TGPGraphics::Impl {
  QImage image;
  QPainter own;
  QPainter* painter = &own;
  // The borrowed painter's transform when this object was made: device units of its page.
  QTransform base;
  // Device pixels per inch of the painter's device (fonts count in 96ths of an inch).
  double dpi = 96;
};

TGPGraphics::TGPGraphics(Bitmap& target)
{
  if (target.Empty()) {
    lastResult_ = InvalidParameter;
    return;
  }
  impl_ = std::make_unique<Impl>();
  // The image wraps the bitmap's memory without copying, so drawing lands in the target directly.
  // 0xAARRGGBB is the layout of Format_ARGB32, and the rows have no padding. Reallocating the
  // pixels would leave the image pointing at freed memory.
  impl_->image = QImage(reinterpret_cast<uchar*>(target.Bits()), target.Width(), target.Height(),
                        target.Width() * 4, QImage::Format_ARGB32);
  // 96 per inch, so that font points convert as for the screen.
  impl_->image.setDotsPerMeterX(3780);
  impl_->image.setDotsPerMeterY(3780);
  impl_->own.begin(&impl_->image);
  // The member's default value alone does not reach the painter; this call sets its render hint,
  // and it needs impl_ to exist.
  SetSmoothingMode(SmoothingModeAntiAlias);
}

TGPGraphics::TGPGraphics(QPainter& painter)
{
  if (!painter.isActive()) return;
  impl_ = std::make_unique<Impl>();
  impl_->painter = &painter;
  impl_->base = painter.transform();
  impl_->dpi = painter.device()->logicalDpiY();
  // Saved before the first change to the painter and matched by restore() in the destructor. The
  // borrowed painter must therefore outlive this object, and saves made on it meanwhile must be
  // undone first.
  painter.save();
  SetSmoothingMode(SmoothingModeAntiAlias);
}

TGPGraphics::~TGPGraphics()
{
  if (!impl_) return;
  if (impl_->painter == &impl_->own)
    impl_->own.end();
  else
    impl_->painter->restore();
}

Status TGPGraphics::SetPageUnit(Unit_ unit)
{
  if (!impl_ || unit <= UnitWorld || unit > UnitMillimeter) return Record(InvalidParameter);
  pageUnit_ = unit;
  return Ok;
}

Status TGPGraphics::SetPageScale(float scale)
{
  // Written as a negation so that NaN is refused as well.
  if (!impl_ || !(scale > 0)) return Record(InvalidParameter);
  pageScale_ = scale;
  return Ok;
}

int32_t TGPGraphics::GetSmoothingMode() const
{
  return impl_ ? smoothingMode_ : SmoothingModeInvalid;
}

Status TGPGraphics::SetSmoothingMode(int32_t smoothingMode)
{
  if (!impl_ || smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias8x8)
    return Record(InvalidParameter);
  smoothingMode_ = smoothingMode;
  const bool smooth = smoothingMode == SmoothingModeHighQuality ||
                      smoothingMode == SmoothingModeAntiAlias ||
                      smoothingMode == SmoothingModeAntiAlias8x8;
  impl_->painter->setRenderHint(QPainter::Antialiasing, smooth);
  return Ok;
}

Status TGPGraphics::SetTransform(const TGPMatrix& matrix)
{
  if (!impl_) return Record(InvalidParameter);
  world_ = matrix;
  return Ok;
}

namespace {

// World, then page, then half a pixel: our pixel centres lie on whole device
// coordinates, Qt's on halves.
QTransform DeviceTransform(const TGPMatrix& world, Unit_ unit, float scale)
{
  // Qt multiplies row vectors, so the leftmost factor acts first. With a world offset of 10,
  // inches and scale 1, x = 1 becomes 11, then 1056, then 1056.5.
  const float* m = world.Elements();
  const double page = UnitPixels(unit) * scale;
  return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * QTransform::fromScale(page, page) *
         QTransform::fromTranslate(0.5, 0.5);
}

}  // namespace

Status TGPGraphics::Stroke(const TGPPen* pen, const TGPGraphicsPath& path)
{
  if (!impl_ || !pen) return Record(InvalidParameter);
  const QTransform device = DeviceTransform(world_, pageUnit_, pageScale_) * impl_->base;
  QPainter& p = *impl_->painter;
  p.setTransform(device);
  p.setBrush(Qt::NoBrush);
  // The root of the determinant is the mean scale of the two axes: 2 across and 8 down give 4. It
  // only decides whether the pen is too thin; the painter's transform scales wider pens.
  p.setPen(ToQt(*pen, std::sqrt(std::abs(device.determinant()))));
  p.drawPath(ToQt(path));
  return Ok;
}

Status TGPGraphics::Fill(const TGPBrush* brush, const TGPGraphicsPath& path)
{
  if (!impl_ || !brush || !brush->Valid()) return Record(InvalidParameter);
  const QTransform device = DeviceTransform(world_, pageUnit_, pageScale_) * impl_->base;
  QPainter& p = *impl_->painter;
  p.setTransform(device);
  QBrush q;
  if (brush->GetType() == BrushTypeHatchFill) {
    QImage cell(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y) {
      const uint8_t row = HatchPatternRow(brush->GetHatchStyle(), y);
      // Bit 7 is tested first: a row of 0x81 puts the fore colour in columns 0 and 7.
      for (int x = 0; x < 8; ++x)
        cell.setPixel(x, y, (row & (0x80 >> x)) ? brush->ForeColor() : brush->BackColor());
    }
    q = QBrush(cell);
    // Hatches stay on the device grid whatever the transform.
    bool invertible = false;
    // The painter applies its own transform after the brush's, so the inverse cancels it and one
    // cell pixel covers one device pixel.
    QTransform back = device.inverted(&invertible);
    // A transform without an inverse squeezes the area to a line or a point, so there is nothing
    // to fill and the call still succeeds.
    if (!invertible) return Ok;
    q.setTransform(back);
  } else {
    q = QBrush(QColor::fromRgba(brush->ForeColor()));
  }
  p.fillPath(ToQt(path), q);
  return Ok;
}

Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2)
{
  TGPGraphicsPath path;
  path.AddLine(x1, y1, x2, y2);
  return Stroke(pen, path);
}

Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height)
{
  // Drawn as a closed polygon, so that all four corners get the pen's line join.
  const TGPPointF corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  return DrawPolygon(pen, corners, 4);
}

Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height)
{
  // The sweep of 360 makes DrawArc close the outline.
  return DrawArc(pen, x, y, width, height, 0, 360);
}

Status TGPGraphics::DrawPolygon(const TGPPen* pen, const TGPPointF* points, int32_t count)
{
  TGPGraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return Record(InvalidParameter);
  return Stroke(pen, path);
}

Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count,
                                FillMode fillMode)
{
  TGPGraphicsPath path(fillMode);
  // The path's own status is asked too, since its constructor is given the caller's fill mode.
  if (path.GetLastStatus() != Ok || path.AddPolygon(points, count) != Ok)
    return Record(InvalidParameter);
  return Fill(brush, path);
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path)
{
  if (!path) return Record(InvalidParameter);
  return Stroke(pen, *path);
}

Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path)
{
  if (!path) return Record(InvalidParameter);
  return Fill(brush, *path);
}

Status TGPGraphics::DrawCurve(const TGPPen* pen, const TGPPointF* points, int32_t count,
                              float tension)
{
  TGPGraphicsPath path;
  if (path.AddCurve(points, count, tension, false) != Ok) return Record(InvalidParameter);
  return Stroke(pen, path);
}

Status TGPGraphics::DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int32_t count)
{
  TGPGraphicsPath path;
  if (count < 3 || path.AddCurve(points, count, 0.5f, true) != Ok) return Record(InvalidParameter);
  return Stroke(pen, path);
}

Status TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float width, float height,
                            float startAngle, float sweepAngle)
{
  TGPGraphicsPath path;
  if (path.AddArc(x, y, width, height, startAngle, sweepAngle) != Ok)
    return Record(InvalidParameter);
  // A full turn is closed so that its ends meet in a join; left open, they would carry the pen's
  // caps.
  if (std::abs(sweepAngle) >= 360) path.CloseFigure();
  return Stroke(pen, path);
}

Status TGPGraphics::DrawPie(const TGPPen* pen, float x, float y, float width, float height,
                            float startAngle, float sweepAngle)
{
  TGPGraphicsPath path;
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok)
    return Record(InvalidParameter);
  return Stroke(pen, path);
}

Status TGPGraphics::FillPie(const TGPBrush* brush, float x, float y, float width, float height,
                            float startAngle, float sweepAngle)
{
  TGPGraphicsPath path;
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok)
    return Record(InvalidParameter);
  return Fill(brush, path);
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height)
{
  TGPGraphicsPath path;
  if (path.AddArc(x, y, width, height, 0, 360) != Ok) return Record(InvalidParameter);
  path.CloseFigure();
  return Fill(brush, path);
}

namespace {

// Font sizes count in points of a 96 per inch device; on another device the point size is
// scaled so that the glyphs keep their size in world units.
QFont CanvasQFont(const TCanvasFont& font, double dpi = 96)
{
  QFont q(QString::fromStdString(font.name));
  // Qt turns points into pixels with the device's resolution, which this cancels. Size 8 at 1200
  // dpi becomes 0.64 points, or 10.67 pixels, the same as 8 x 96 / 72; the painter's transform
  // does the remaining scaling.
  q.setPointSizeF(font.size * 96 / dpi);
  q.setBold(font.bold);
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setStrikeOut(font.strikeOut);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

// A device of 96 pixels per inch, as the bitmaps TGPGraphics draws on.
QImage& MeasuringDevice()
{
  // Built once, on first use. Measuring on an image keeps the result independent of the screen's
  // resolution.
  static QImage device = [] {
    QImage d(1, 1, QImage::Format_ARGB32);
    d.setDotsPerMeterX(3780);
    d.setDotsPerMeterY(3780);
    return d;
  }();
  return device;
}

}  // namespace

Status TGPGraphics::TextOut(const TCanvasFont& font, float x, float y, const std::string& text,
                            std::optional<uint32_t> background)
{
  if (!impl_ || !(font.size > 0)) return Record(InvalidParameter);
  if (text.empty()) return Ok;
  // Qt's font classes need a QGuiApplication, so this comes before the first QFont.
  EnsureGuiApplication();
  QPainter& p = *impl_->painter;
  // Text cells start at pixel edges, not centres.
  p.setTransform(DeviceTransform(world_, pageUnit_, pageScale_) *
                 QTransform::fromTranslate(-0.5, -0.5) * impl_->base);
  p.setFont(CanvasQFont(font, impl_->dpi));
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  // Measured for the painter's own device, the one the font was scaled for, so that cell and
  // glyphs agree.
  const QFontMetricsF metrics(p.font(), p.device());
  if (background)
    p.fillRect(QRectF(x, y, metrics.horizontalAdvance(s), metrics.ascent() + metrics.descent()),
               QColor::fromRgba(*background));
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(QColor::fromRgba(font.color));
  // drawText takes the baseline, so the ascent is added to bring the top of the cell to y.
  p.drawText(QPointF(x, y + metrics.ascent()), s);
  return Ok;
}

TTextCell TGPGraphics::MeasureText(const TCanvasFont& font, const std::string& text)
{
  if (text.empty() || !(font.size > 0)) return {};
  EnsureGuiApplication();
  // Uses the default 96 dpi to match the measuring image. No transform enters, which leaves the
  // result in world units.
  const QFontMetricsF metrics(CanvasQFont(font), &MeasuringDevice());
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  return {float(metrics.horizontalAdvance(s)), float(metrics.ascent() + metrics.descent())};
}
