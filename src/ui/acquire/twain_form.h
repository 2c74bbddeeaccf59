#pragma once

#include <memory>

#include "framework/widgets/base_form.h"
#include "platform/bitmap.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TRawImage;

// The acquisition window: shown modally, it acquires one image into theRawImage (from
// imagesWanted scans combined), shows its progress, and closes itself when the scan
// succeeded; after a failure it says so and waits for Close.
class TTwainForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TTwainForm(QWidget* owner = nullptr);
  static constexpr int HelpContext = 129;
  ~TTwainForm() override;

  QLabel* Image1;
  QPlainTextEdit* TwainMemo;
  QPushButton* CancelBut;

  // A 32-bit preview of the acquired image; null when nothing was acquired.
  std::unique_ptr<Bitmap> theImage;
  int32_t theResolutionX = 0;
  int32_t theResolutionY = 0;
  int32_t bitsPerPixel = 0;
  // The image to fill; the caller's.
  TRawImage* theRawImage = nullptr;
  // Scans combined into the image (the setting "Multiscan").
  int32_t imagesWanted = 1;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Acquire();
  bool acquiring_ = false;
};
