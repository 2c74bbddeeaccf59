/*
 * Runs the bitmap filters on RI_bitmap and rebuilds the texture, after the rotating mask only when
 * it returns true.
 */
#include "image/processing/edge_preserving.h"
#include "image/record/raw_image.h"

void TRawImage::EdgePreservingSmoothingRotatingMask()
{
  if (EdgePreservingSmoothBitmap(&RI_bitmap)) PrepareTexture();
}

void TRawImage::SmartBlur()
{
  SmartBlurBitmap(&RI_bitmap);
  PrepareTexture();
}

double TRawImage::EstimateNoise() const
{
  return EstimateBitmapNoise(RI_bitmap);
}
