#include <random>

#include "image/analysis/box_count_2d.h"
#include "image/analysis/interest_points.h"
#include "image/analysis/non_local_means.h"
#include "image/analysis/susan.h"
#include "image/record/raw_image.h"

bool TRawImage::NonLocalMeansDenoise(int32_t searchR, int32_t areaR, TProgressGauge* aGauge)
{
  const bool done = NonLocalMeansBitmap(&RI_bitmap, searchR, areaR, aGauge);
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

bool TRawImage::FractalBoxCount(int32_t minSize, int32_t maxSize, int32_t numSizes, double scale,
                                bool randOrigin, int32_t threshold, int32_t background,
                                TV2IntegerArray& boxCounts) const
{
  static std::mt19937 random(std::random_device{}());
  FractalBoxCountBitmap(RI_bitmap,
                        {minSize, maxSize, numSizes, scale, randOrigin, threshold, background},
                        random, boxCounts);
  return true;
}
