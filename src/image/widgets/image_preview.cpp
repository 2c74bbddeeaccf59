/*
 * Holds a copy of an image's display bitmap from Begin until Keep or Cancel, both of which finish
 * through End and so detach the image.
 */
#include "image/widgets/image_preview.h"

#include "image/record/raw_image.h"

void TImagePreview::Begin(TRawImage* image)
{
  image_ = image;
  saved_ = image ? image->RI_bitmap : Bitmap();
}

void TImagePreview::Restart()
{
  if (image_) image_->RI_bitmap = saved_;
}

void TImagePreview::Keep(TRadDirty dirty)
{
  if (image_) {
    // Must precede End, which empties saved_.
    image_->ImageToUndo(&saved_);
    image_->PrepareTexture();
    image_->SetDirty(true, dirty, "");
  }
  End();
}

void TImagePreview::Cancel()
{
  if (image_) {
    image_->RI_bitmap = saved_;
    image_->PrepareTexture();
  }
  End();
}

void TImagePreview::End()
{
  image_ = nullptr;
  saved_ = Bitmap();
}
