#include "ui/editors/browser/template_browser_icons.h"

#include <QPainter>

#include "ui/editors/browser/template_browser_rows.h"

namespace {

struct TGlyph {
  int index;
  const char* letters;
  QColor fill;
};

// A badge per category, in the colours of the element families: points blue, their
// groupings green, measurement and display violet, template structure brown.
const TGlyph kGlyphs[] = {
    {200, "T", QColor(90, 90, 90)},    {201, "P", QColor(30, 76, 135)},
    {202, "D", QColor(70, 120, 190)},  {203, "Ar", QColor(40, 130, 70)},
    {204, "G", QColor(120, 70, 150)},  {205, "V", QColor(150, 60, 120)},
    {206, "An", QColor(110, 80, 170)}, {207, "Pr", QColor(140, 100, 40)},
    {208, "S", QColor(170, 90, 40)},   {209, "O", QColor(160, 120, 30)},
    {210, "R", QColor(120, 90, 60)},   {211, "Vw", QColor(90, 110, 150)},
    {212, "C", QColor(30, 120, 140)},  {213, "Sh", QColor(60, 140, 110)},
};

// Sliding modes: 0 fixed red, 1 on a curve yellow, 2 on a surface green, 3 free light blue,
// anything else grey (as the group draws its landmarks).
const QColor kModeColours[] = {QColor(220, 40, 40), QColor(230, 200, 30), QColor(40, 170, 60),
                               QColor(90, 180, 230), QColor(150, 150, 150)};

QPixmap Badge(const char* letters, const QColor& fill)
{
  QPixmap pixmap(BrowserIconSide, BrowserIconSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1, 1, BrowserIconSide - 2, BrowserIconSide - 2), 4, 4);
  QFont font = p.font();
  font.setPixelSize(letters[1] ? 9 : 12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, BrowserIconSide, BrowserIconSide), Qt::AlignCenter,
             QString::fromLatin1(letters));
  return pixmap;
}

QPixmap ModeDot(const QColor& fill)
{
  QPixmap pixmap(BrowserIconSide, BrowserIconSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(fill);
  p.drawEllipse(QRectF(4, 4, BrowserIconSide - 8, BrowserIconSide - 8));
  return pixmap;
}

}  // namespace

QPixmap BrowserIcon(int index)
{
  for (const TGlyph& g : kGlyphs)
    if (g.index == index) return Badge(g.letters, g.fill);
  if (index >= 214 && index <= 218) return ModeDot(kModeColours[index - 214]);
  return {};
}

int CategoryIconIndex(TElementType kind)
{
  for (const TBrowserCategory& c : kBrowserCategories)
    if (c.kind == kind) return c.icon;
  return 0;
}

int SlidingModeIconIndex(int mode)
{
  return mode >= 0 && mode <= 4 ? 214 + mode : 218;
}
