// Glyph rasterising on Qt's font engine.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "platform/gl/glyph_font.h"
#include "platform/gl/gui_application.h"

// The font does the measuring and painting, while the raw font made from it answers whether the
// face is usable and which characters it has. The ascent is rounded once, in the constructor.
struct TGlyphFont::TImpl {
  QFont font;
  QRawFont raw;
  int32_t ascent = 0;
};

namespace {

QString FromCodePoint(char32_t c)
{
  return QString::fromUcs4(&c, 1);
}

}  // namespace

TGlyphFont::TGlyphFont(const std::string& name, int32_t cellHeight, bool bold, bool italic,
                       bool underline)
    : impl_(std::make_unique<TImpl>())
{
  // Qt needs an application object before fonts are used, so this call comes before the first
  // QFont.
  EnsureGuiApplication();
  QFont font(QString::fromStdString(name));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  // A cell height covers ascent and descent; Qt sizes by the em.
  font.setPixelSize(cellHeight);
  // The first size is a trial: the measured cell height gives the scale for the real one. With
  // cellHeight 20 and a measured cell of 24, the em becomes 20 * 20 / 24 = 16.67, rounded to 17.
  // The lower limit of 1 is there because Qt refuses pixel sizes of zero or less.
  const QFontMetricsF probe(font);
  const double cell = probe.ascent() + probe.descent();
  if (cell > 0) font.setPixelSize(std::max(1, int(std::lround(cellHeight * cellHeight / cell))));
  impl_->font = font;
  impl_->raw = QRawFont::fromFont(font);
  impl_->ascent = int32_t(std::lround(QFontMetricsF(font).ascent()));
}

TGlyphFont::~TGlyphFont() = default;

bool TGlyphFont::Valid() const
{
  return impl_->raw.isValid();
}

int32_t TGlyphFont::Ascent() const
{
  return impl_->ascent;
}

bool TGlyphFont::CharABCWidths(char32_t c, TGlyphABC& abc) const
{
  if (!impl_->raw.supportsCharacter(uint(c))) return false;
  const QFontMetricsF metrics(impl_->font);
  const QString text = FromCodePoint(c);
  const double advance = metrics.horizontalAdvance(text);
  const QRectF box = metrics.tightBoundingRect(text);
  // A blank such as a space has no black box, so its whole advance goes into abcA.
  if (box.isEmpty()) {
    abc = {int32_t(std::lround(advance)), 0, 0};
    return true;
  }
  // The box is widened to whole pixels and abcC takes the remainder, so the three parts add up to
  // the rounded advance. Left 0.6, right 7.2 and advance 8.4 give 0, 8 and 0. abcA and abcC turn
  // negative where a glyph overhangs its advance.
  const int32_t a = int32_t(std::floor(box.left()));
  const int32_t b = int32_t(std::ceil(box.right())) - a;
  abc = {a, uint32_t(b), int32_t(std::lround(advance)) - a - b};
  return true;
}

bool TGlyphFont::GlyphBitmap(char32_t c, TGlyphBitmap& bitmap) const
{
  if (!impl_->raw.supportsCharacter(uint(c))) return false;
  bitmap = TGlyphBitmap{};
  const QFontMetricsF metrics(impl_->font);
  // A full font height of room on every side keeps strokes that reach beyond the advance or the
  // line from being cut off.
  const int margin = int(std::ceil(metrics.height()));
  const int width = int(std::ceil(metrics.horizontalAdvance(FromCodePoint(c)))) + 2 * margin;
  const int height = int(std::ceil(metrics.height())) + 2 * margin;
  QImage image(width, height, QImage::Format_Grayscale8);
  image.fill(0);
  const QPoint pen(margin, margin + int(std::lround(metrics.ascent())));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::white);
    painter.setFont(impl_->font);
    painter.drawText(pen, FromCodePoint(c));
  }
  // The bounds start inside out, so the first lit pixel sets all four and right stays -1 when
  // nothing was painted.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < width; ++x)
      if (row[x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return true;
  bitmap.width = right - left + 1;
  bitmap.height = bottom - top + 1;
  bitmap.originX = left - pen.x();
  bitmap.originY = pen.y() - top;
  bitmap.levels.resize(size_t(bitmap.width) * bitmap.height);
  // Coverage 0..255 is rounded to 0..4: 31 gives 251 / 255 = 0, 32 gives 255 / 255 = 1 and 255
  // gives 4. Faint pixels thus still count for the box although their level is 0.
  for (int y = 0; y < bitmap.height; ++y) {
    const uchar* row = image.constScanLine(top + y);
    for (int x = 0; x < bitmap.width; ++x)
      bitmap.levels[size_t(y) * bitmap.width + x] = uint8_t((row[left + x] * 4 + 127) / 255);
  }
  return true;
}
