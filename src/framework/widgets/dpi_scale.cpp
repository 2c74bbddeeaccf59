/*
 * Turns lengths designed at 96 pixels per inch into screen pixels, and picks the drawn size of an
 * icon list that suits a resolution. ScaledToScreen passes the result of ScreenPixelsPerInch
 * through MulDivRound, while ChooseScaleVariant works only from the ppi it is given.
 */
#include "framework/widgets/dpi_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>
#include <cstdlib>

int ScreenPixelsPerInchOverride = 0;

int MulDivRound(int a, int b, int c)
{
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  const int64_t ap = std::llabs(p), ac = std::llabs(c);
  // Half the divisor is added to the magnitudes and the sign is put back afterwards: 5 × 1 / 2
  // gives (10 + 2) / 4 = 3, and -5 gives -3.
  const int64_t q = (2 * ap + ac) / (2 * ac);
  return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

int ScreenPixelsPerInch()
{
  if (ScreenPixelsPerInchOverride > 0) return ScreenPixelsPerInchOverride;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, 96 leaves design lengths unchanged.
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

int ScaledToScreen(int designPixels)
{
  return MulDivRound(designPixels, ScreenPixelsPerInch(), 96);
}

int ChooseScaleVariant(const std::vector<TScaleVariant>& variants, int ppi)
{
  if (variants.empty()) return -1;
  const int target = static_cast<int>(std::nearbyint(ppi * 100.0 / 96.0));
  int largest = 0;
  for (size_t i = 1; i < variants.size(); ++i)
    if (variants[i].percent > variants[largest].percent) largest = static_cast<int>(i);
  // At 120 ppi the target is 125: a 125 entry wins wherever it stands, then a 250 one.
  for (int wanted : {target, 2 * target})
    for (size_t i = 0; i < variants.size(); ++i)
      if (variants[i].percent == wanted) return static_cast<int>(i);
  if (variants[largest].percent < target) return largest;
  int best = -1;
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i].percent > target && (best < 0 || variants[i].percent < variants[best].percent))
      best = static_cast<int>(i);
  return best;
}
