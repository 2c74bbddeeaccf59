#pragma once
// The preview guard of the image dialogs: the display bitmap of an image as a dialog found
// it, while the dialog previews its changes on the image itself. Every preview starts
// again from the saved bitmap; the dialog ends by keeping the change as one undo step or
// by putting the saved bitmap back. Plain code, testable without a display.

#include "document/patient/rad_dirty.h"
#include "platform/bitmap.h"

class TRawImage;

class TImagePreview {
public:
  // Saves the display bitmap of `image`; a null image previews nothing.
  void Begin(TRawImage* image);
  // The display bitmap as it was at Begin.
  const Bitmap& Saved() const { return saved_; }
  // Puts the saved bitmap back on the image for the next preview to start from.
  void Restart();
  // Ends the preview keeping what the image shows: one undo step back to the saved bitmap,
  // the texture made again and the image marked changed with `dirty`.
  void Keep(TRadDirty dirty);
  // Ends the preview with the saved bitmap back on the image and its texture made again.
  void Cancel();

private:
  void End();

  TRawImage* image_ = nullptr;
  Bitmap saved_;
};
