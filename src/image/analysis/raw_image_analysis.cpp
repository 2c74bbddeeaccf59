/*
 * Connects the image record to the free analysis functions, handing them its display bitmap or the
 * caller's summed-area table. The three filters rewrite the bitmap in place and then call
 * PrepareTexture, while the measuring methods leave the image alone. A table filled by
 * ComputeIntegral is the input for the box sums and both point detectors, so it has to be built
 * first.
 */
#include "image/analysis/box_count_2d.h"
#include "image/analysis/interest_points.h"
#include "image/analysis/non_local_means.h"
#include "image/analysis/phase_congruency.h"
#include "image/analysis/susan.h"
#include "image/record/raw_image.h"

void TRawImage::PhaseCongruency()
{
  PhaseCongruencyBitmap(&RI_bitmap);
  PrepareTexture();
}

bool TRawImage::NonLocalMeansDenoise(int32_t searchR, int32_t areaR, TProgressGauge* aGauge)
{
  const bool done = NonLocalMeansBitmap(&RI_bitmap, searchR, areaR, aGauge);
  // Runs even when the filter was refused or stopped; the returned flag tells the caller which
  // case it was.
  PrepareTexture();
  return done;
}

void TRawImage::ImageExperimental()
{
  SusanExperimentalBitmap(&RI_bitmap);
  PrepareTexture();
}

void TRawImage::ComputeIntegral(T2DInt64Array& theIntImage) const
{
  IntegralImageOfBitmap(RI_bitmap, theIntImage);
}

int64_t TRawImage::SumBoxIntegral(const T2DInt64Array& theIntImage, int32_t x, int32_t y,
                                  int32_t dx, int32_t dy)
{
  // The leading :: is needed: without it the name would resolve to this member and call itself
  // without end. The same holds for the other forwarders of equal name.
  return ::SumBoxIntegral(theIntImage, x, y, dx, dy);
}

void TRawImage::ComputeInterestPoints(const T2DInt64Array& theIntImage, TInterestPtAr& theIntPtAr,
                                      int32_t minScale, int32_t maxScale)
{
  ::ComputeInterestPoints(theIntImage, theIntPtAr, minScale, maxScale);
}

void TRawImage::ComputeSURFInterestPoints(const T2DInt64Array& theIntImage,
                                          TInterestPtAr& theIntPtAr, int32_t minScale,
                                          int32_t maxScale)
{
  ::ComputeSURFInterestPoints(theIntImage, theIntPtAr, minScale, maxScale);
}

bool TRawImage::IsMaximum3x3(const T3DSingleArray& filterData, int32_t sc, int32_t x, int32_t y)
{
  return ::IsMaximum3x3(filterData, sc, x, y);
}

bool TRawImage::FractalBoxCount(int32_t minSize, int32_t maxSize, int32_t numSizes,
                                double /*scale*/, bool /*randOrigin*/, int32_t threshold,
                                int32_t background, TV2IntegerArray& boxCounts) const
{
  FractalBoxCountBitmap(RI_bitmap, {minSize, maxSize, numSizes, threshold, background}, boxCounts);
  // The count reports no failure, so the answer is true for any input; scale and randOrigin have
  // no effect.
  return true;
}
