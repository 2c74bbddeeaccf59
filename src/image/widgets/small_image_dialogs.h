#pragma once
// Four small dialogs that ask for the parameters of an image operation and hand them back
// to the command that performs it: scale, downsample, rotation and export as a picture.
// World units are tenths of a millimetre; a pixel size p is shown as "10ths mm" and a
// resolution is 254 / p dots per inch.

#include "framework/widgets/base_form.h"
#include "render/text_types.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRawImage;

// Asks for a new pixel size, image size or resolution of an image; the result is the
// factors by which the image's pixel size is to be multiplied.
class TImageScaleForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TImageScaleForm(QWidget* owner = nullptr);
  // Shows the dialog modally for the image (the current patient's selected record);
  // defaultX, defaultY are the default pixel sizes (settings "BMP Scale X" and "BMP Scale
  // Y"). True with ScaleX, ScaleY set when one of the apply buttons closed it.
  bool Execute(TRawImage* image, float defaultX, float defaultY);

  QLabel* ImageSizeLbl;
  QGroupBox* ScaleGB;
  QLineEdit* ImageScaleEdX;
  QLineEdit* ImageScaleEdY;
  QPushButton* SetScaleBut;
  QGroupBox* SizeGB;
  QLineEdit* ImageSizeEdX;
  QLineEdit* ImageSizeEdY;
  QCheckBox* AspectCB;
  QPushButton* SetAbsSizeBut;
  QGroupBox* ResGB;
  QLineEdit* ResEdit;
  QPushButton* SetResBut;
  QPushButton* SetDefScaleBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  float ScaleX = 1;
  float ScaleY = 1;

  void SetScaleButClick();
  void SetAbsSizeButClick();
  void SetResButClick();
  void SetDefScaleButClick();
  // Leaving a size edit with "Keep Aspect Ratio" checked: the other edit follows it.
  void ImageSizeEdExit(QLineEdit* edit);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FormShow();
  // Sets the result and closes with OK; factors that are not finite (an image of pixel
  // size 0) get the message that the image cannot be scaled instead.
  void Accept(double scaleX, double scaleY);

  float px_ = 0, py_ = 0;
  int32_t W_ = 0, H_ = 0;
  float defaultX_ = 0, defaultY_ = 0;
};

// Asks for a lower resolution of an image; the result is the factors of the new pixel
// counts to the old (at most 1).
class TImageDownForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TImageDownForm(QWidget* owner = nullptr);
  // Shows the dialog modally for the image. True with scalex, scaley set on OK.
  bool Execute(TRawImage* image);

  QLabel* ImageSizeLbl;
  QLineEdit* ResEdit;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  TRawImage* theImage = nullptr;
  double scalex = 1;
  double scaley = 1;

  void OKButClick();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FormShow();

  float px_ = 0, py_ = 0;
};

// Asks for the angle by which an image's display bitmap is to be turned (resampled).
class TImageRotateDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TImageRotateDlg(QWidget* owner = nullptr);
  // Shows the dialog modally for the image; true on OK. The entry is kept between uses.
  bool Execute(TRawImage* image);

  QLineEdit* RotEd;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* SetCurRotBut;

  TRawImage* aRawImage = nullptr;

  // RotEd := the image's rotation about z in degrees.
  void SetCurRotButClick();
};

// Asks for the area and resolution of the 2D view saved as a picture.
class TSaveAsImageDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TSaveAsImageDlg(QWidget* owner = nullptr);
  // Shows the dialog modally; true on "Export..." with a valid resolution (read
  // SelectedRect and Resolution). The area and resolution are kept between uses.
  bool Execute(const TRect& bestFitRect, const TRect& displayRect);

  QLabel* ImageSizePxLbl;
  QGroupBox* OptionsGB;
  QGroupBox* ExportOptionsRG;
  QRadioButton* BestFitRB;
  QRadioButton* VisibleRB;
  QRadioButton* WholeRB;
  QLineEdit* ResolutionEd;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  // World units; set by the caller.
  TRect BestFitRect;
  TRect DisplayRect;
  // Dots per inch, 1..1200; 0 while the entry is not valid.
  int32_t Resolution = 144;

  // The area chosen: best fit, visible display or the whole 3000 x 3000 display.
  TRect SelectedRect() const;
  void RecalcDimensions();

protected:
  void FormCreate() override;

private:
  void ResolutionEdChange();
};
