/*
 * Builds and runs four modal dialogs that ask for image scaling, downsampling, rotation and export
 * settings. They leave the image itself as it is: Execute blocks in exec(), tells whether the user
 * accepted, and the answers stay in the dialog's fields or edits for the caller. The scale and
 * downsample dialogs work with pixel sizes in tenths of a millimetre, so 254 divided by a pixel
 * size is its dpi, and their results are factors on the current size or pixel count. Numbers are
 * written and read with the same locale settings, and bad entries are answered with a balloon tip
 * or a message while the dialog stays open.
 */
#include "image/widgets/small_image_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/paint_box.h"
#include "math/geometry/angles.h"
#include "math/geometry/matrix_decompose.h"

namespace {

const ResourceString SImageSize{"small_image_dialogs.SImageSize", "Image Size: %d x %d pixels."};
const ResourceString SNotValid{"small_image_dialogs.SNotValid", "Entry is not valid"};
const ResourceString SGreaterThanZero{"small_image_dialogs.SGreaterThanZero",
                                      "Enter a number greater than zero."};
const ResourceString SZeroSize{"small_image_dialogs.SZeroSize",
                               "Cannot scale the image because width and/or height are zero"};
const ResourceString SHigherRes{"small_image_dialogs.SHigherRes",
                                "Cannot downsample to a higher resolution"};
const ResourceString SUseSmallerDpi{"small_image_dialogs.SUseSmallerDpi",
                                    "Use a dpi value smaller than %.0f"};
const ResourceString SExportSize{"small_image_dialogs.SExportSize", "Image size: %d x %d pixels"};

// Side of the whole 2D display in world units (300 mm).
constexpr int32_t kWholeDisplay = 3000;

QString Text(const ResourceString& text)
{
  return QString::fromStdString(text.str());
}

QString Number(const char* picture, double value)
{
  return QString::fromStdString(FormatFloat(picture, value, DefaultLocaleFormatSettings()));
}

// Infinite and NaN entries count as unreadable, but value may have been written by then, so
// callers must not use it after false.
bool ReadNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, DefaultLocaleFormatSettings()) &&
         std::isfinite(value);
}

// A positive number from the edit; otherwise the tip at the edit and false.
bool ReadPositive(QLineEdit* edit, double& value)
{
  if (ReadNumber(edit, value) && value > 0) return true;
  if (BalloonTip) BalloonTip->Show(edit, 0, Text(SNotValid), Text(SGreaterThanZero));
  return false;
}

void CloseTip()
{
  if (BalloonTip) BalloonTip->Close();
}

QString ImageSizeText(const TRawImage& image)
{
  return QString::fromStdString(
      Format(SImageSize.str(), {image.RI_bitmap.Width(), image.RI_bitmap.Height()}));
}

QLineEdit* LabelledEdit(QWidget* parent, const char* caption, const char* name, int y)
{
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setGeometry(8, y + 3, 180, 16);
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setGeometry(190, y, 80, 22);
  // The buddy link makes the & letter of the caption jump to the edit.
  label->setBuddy(edit);
  return edit;
}

QPushButton* Button(QWidget* parent, const char* caption, const char* name, QRect geometry)
{
  auto* button = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
  button->setGeometry(geometry);
  return button;
}

}  // namespace

// There is no OK button: each Apply button, and Default, computes a pair of factors from its own
// group and closes the dialog through Accept. The other groups' edits are then ignored.
TImageScaleForm::TImageScaleForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ImageScaleForm"));
  setWindowTitle(QStringLiteral("Scale Image"));
  setFixedSize(400, 300);
  ImageSizeLbl = Named(new QLabel(this), "ImageSizeLbl");
  ImageSizeLbl->setGeometry(8, 8, 300, 16);

  ScaleGB = Named(new QGroupBox(QStringLiteral("Image Scaling"), this), "ScaleGB");
  ScaleGB->setGeometry(8, 28, 384, 76);
  ImageScaleEdX = LabelledEdit(ScaleGB, "Pixel size, 10ths mm (&X):", "ImageScaleEdX", 20);
  ImageScaleEdY = LabelledEdit(ScaleGB, "Pixel size, 10ths mm (&Y):", "ImageScaleEdY", 46);
  SetScaleBut = Button(ScaleGB, "<-- A&pply", "SetScaleBut", {280, 32, 95, 25});

  SizeGB = Named(new QGroupBox(QStringLiteral("Image Size"), this), "SizeGB");
  SizeGB->setGeometry(8, 108, 384, 96);
  ImageSizeEdX = LabelledEdit(SizeGB, "&Width in mm (X):", "ImageSizeEdX", 20);
  ImageSizeEdY = LabelledEdit(SizeGB, "&Height in mm (Y):", "ImageSizeEdY", 46);
  AspectCB = Named(new QCheckBox(QStringLiteral("&Keep Aspect Ratio"), SizeGB), "AspectCB");
  AspectCB->setGeometry(8, 72, 200, 18);
  AspectCB->setChecked(true);
  SetAbsSizeBut = Button(SizeGB, "<-- &Apply", "SetAbsSizeBut", {280, 32, 95, 25});

  ResGB = Named(new QGroupBox(QStringLiteral("Resolution"), this), "ResGB");
  ResGB->setGeometry(8, 208, 384, 50);
  ResEdit = LabelledEdit(ResGB, "&Resolution (dpi):", "ResEdit", 20);
  SetResBut = Button(ResGB, "<-- App&ly", "SetResBut", {280, 18, 95, 25});
  // Enter applies the resolution, not the pixel or image size.
  SetResBut->setDefault(true);

  SetDefScaleBut = Button(this, "&Default", "SetDefScaleBut", {8, 266, 75, 25});
  CancelBut = Button(this, "Cancel", "CancelBut", {236, 266, 75, 25});
  HelpBut = Button(this, "&Help", "HelpBut", {317, 266, 75, 25});

  connect(SetScaleBut, &QPushButton::clicked, this, &TImageScaleForm::SetScaleButClick);
  connect(SetAbsSizeBut, &QPushButton::clicked, this, &TImageScaleForm::SetAbsSizeButClick);
  connect(SetResBut, &QPushButton::clicked, this, &TImageScaleForm::SetResButClick);
  connect(SetDefScaleBut, &QPushButton::clicked, this, &TImageScaleForm::SetDefScaleButClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(0); });
  // The filter lets eventFilter see the focus leave these two edits, which is when the aspect
  // ratio is kept.
  ImageSizeEdX->installEventFilter(this);
  ImageSizeEdY->installEventFilter(this);
}

// Takes copies of the pixel size and pixel counts, which the handlers compute with; the image is
// not needed after that. On true, ScaleX and ScaleY hold the factors by which the pixel size is to
// change.
bool TImageScaleForm::Execute(TRawImage* image, float defaultX, float defaultY)
{
  if (!image) return false;
  const vector3 size = image->PixelSize();
  px_ = size[0];
  py_ = size[1];
  W_ = image->RI_bitmap.Width();
  H_ = image->RI_bitmap.Height();
  ImageSizeLbl->setText(ImageSizeText(*image));
  defaultX_ = defaultX;
  defaultY_ = defaultY;
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  CloseTip();
  return ok;
}

void TImageScaleForm::FormShow()
{
  // Factors of 1 mean no change, and they stay so if the user cancels.
  ScaleX = ScaleY = 1;
  ImageScaleEdX->setText(Number("0.###", px_));
  ImageScaleEdY->setText(Number("0.###", py_));
  // Pixel size times pixel count is in tenths of a millimetre, hence the division by 10: 1000
  // pixels of 2.54 make 254 mm.
  ImageSizeEdX->setText(Number("0.###", double(px_) * W_ / 10));
  ImageSizeEdY->setText(Number("0.###", double(py_) * H_ / 10));
  // The dpi shown comes from the X pixel size alone: 2.54 gives 100. A zero pixel size has no dpi,
  // and the edit keeps its text.
  if (px_ != 0) ResEdit->setText(Number("0", 254 / px_));
}

void TImageScaleForm::SetScaleButClick()
{
  double x = 0, y = 0;
  if (!ReadPositive(ImageScaleEdX, x) || !ReadPositive(ImageScaleEdY, y)) return;
  // The factor is new size over current size: 3 entered for a pixel size of 2 gives 1.5. A current
  // size of 0 gives an infinite factor, which Accept turns down.
  Accept(x / px_, y / py_);
}

void TImageScaleForm::SetAbsSizeButClick()
{
  // Checked before the edits are read, because the factors divide by both pixel counts.
  if (W_ == 0 || H_ == 0) {
    ShowTaskMessage(this, QString(), Text(SZeroSize), tdiNone, tcbClose, tcbClose);
    return;
  }
  double w = 0, h = 0;
  if (!ReadPositive(ImageSizeEdX, w) || !ReadPositive(ImageSizeEdY, h)) return;
  // Millimetres per pixel times 10 is the new pixel size. Example: 100 mm over 500 pixels is 2
  // tenths, and with a current size of 4 the factor is 0.5.
  Accept(w / W_ * 10 / px_, h / H_ * 10 / py_);
}

void TImageScaleForm::SetResButClick()
{
  double d = 0;
  if (!ReadPositive(ResEdit, d)) return;
  // One dpi value sets both axes, so pixels that were not square become square. At 200 dpi the new
  // size is 1.27, which halves a current 2.54.
  Accept(254 / d / px_, 254 / d / py_);
}

void TImageScaleForm::SetDefScaleButClick()
{
  // The default sizes were handed to Execute; they become factors like any other entry.
  Accept(double(defaultX_) / px_, double(defaultY_) / py_);
}

// The common exit of the four buttons: it stores the factors and closes, or shows a message and
// leaves the dialog open with the old factors.
void TImageScaleForm::Accept(double scaleX, double scaleY)
{
  // An image without extent (pixel size 0) cannot be scaled: infinite factors would
  // spoil its placement.
  if (!std::isfinite(float(scaleX)) || !std::isfinite(float(scaleY))) {
    ShowTaskMessage(this, QString(), Text(SZeroSize), tdiNone, tcbClose, tcbClose);
    return;
  }
  ScaleX = float(scaleX);
  ScaleY = float(scaleY);
  accept();
}

// Rewrites the other edit from the pixel proportions: width 50 on a 200 x 100 image sets the
// height to 25. An unreadable entry changes nothing and shows no tip here; that is left to Apply.
void TImageScaleForm::ImageSizeEdExit(QLineEdit* edit)
{
  if (!AspectCB->isChecked()) return;
  double value = 0;
  if (!ReadNumber(edit, value)) return;
  // Only the edit that was left leads; the other one follows it.
  if (edit == ImageSizeEdX && W_ != 0)
    ImageSizeEdY->setText(Number("0.###", value * H_ / W_));
  else if (edit == ImageSizeEdY && H_ != 0)
    ImageSizeEdX->setText(Number("0.###", value * W_ / H_));
}

bool TImageScaleForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::FocusOut && (watched == ImageSizeEdX || watched == ImageSizeEdY))
    ImageSizeEdExit(static_cast<QLineEdit*>(watched));
  // The event is passed on, so the edit still handles losing the focus itself.
  return TBaseForm::eventFilter(watched, event);
}

void TImageScaleForm::resizeEvent(QResizeEvent* event)
{
  // An open tip belongs to the edit's old place on screen, so it goes when the layout may move.
  CloseTip();
  TBaseForm::resizeEvent(event);
}

void TImageScaleForm::changeEvent(QEvent* event)
{
  // Sent both when the window becomes active and when it stops being so; either way an open tip is
  // closed.
  if (event->type() == QEvent::ActivationChange) CloseTip();
  TBaseForm::changeEvent(event);
}

TImageDownForm::TImageDownForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ImageDownForm"));
  setWindowTitle(QStringLiteral("Downsample"));
  setFixedSize(380, 100);
  ImageSizeLbl = Named(new QLabel(this), "ImageSizeLbl");
  ImageSizeLbl->setGeometry(8, 8, 280, 16);
  ResEdit = LabelledEdit(this, "&Resolution (dpi):", "ResEdit", 32);
  OKBut = Button(this, "OK", "OKBut", {295, 8, 75, 25});
  OKBut->setDefault(true);
  CancelBut = Button(this, "Cancel", "CancelBut", {295, 39, 75, 25});
  HelpBut = Button(this, "&Help", "HelpBut", {295, 70, 75, 25});
  connect(OKBut, &QPushButton::clicked, this, &TImageDownForm::OKButClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(0); });
}

// On true, scalex and scaley hold the share of the pixel count to keep on each axis, 1 at most.
bool TImageDownForm::Execute(TRawImage* image)
{
  if (!image) return false;
  // Must be set before FormShow, which reads the size and the label text from it.
  theImage = image;
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  CloseTip();
  return ok;
}

void TImageDownForm::FormShow()
{
  scalex = scaley = 1;
  const vector3 size = theImage->PixelSize();
  px_ = size[0];
  py_ = size[1];
  ImageSizeLbl->setText(ImageSizeText(*theImage));
  if (px_ != 0) ResEdit->setText(Number("0", 254 / px_));
  // Puts the cursor in the one entry, ready for typing.
  ResEdit->setFocus();
}

void TImageDownForm::OKButClick()
{
  double d = 0;
  // Put back to 0 because a failed read may have changed d; unreadable text, zero and negative
  // numbers then share the tip below.
  if (!ReadNumber(ResEdit, d)) d = 0;
  if (d <= 0) {
    if (BalloonTip) BalloonTip->Show(ResEdit, 0, Text(SNotValid), Text(SGreaterThanZero));
    return;
  }
  // q is the pixel size wanted, and current size over q is the share of pixels kept. With a
  // current size of 1.27 (200 dpi), 100 dpi gives q = 2.54 and 0.5, while 400 dpi gives 2 and is
  // refused. Entering exactly the current resolution passes with a factor of 1.
  const double q = 254 / d;
  const double rx = px_ / q, ry = py_ / q;
  if (rx > 1 || ry > 1) {
    if (BalloonTip)
      BalloonTip->Show(ResEdit, 0, Text(SHigherRes),
                       QString::fromStdString(Format(SUseSmallerDpi.str(), {254.0 / px_},
                                                     DefaultLocaleFormatSettings())));
    return;
  }
  scalex = rx;
  scaley = ry;
  accept();
}

void TImageDownForm::resizeEvent(QResizeEvent* event)
{
  CloseTip();
  TBaseForm::resizeEvent(event);
}

void TImageDownForm::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::ActivationChange) CloseTip();
  TBaseForm::changeEvent(event);
}

TImageRotateDlg::TImageRotateDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ImageRotateDlg"));
  setWindowTitle(QStringLiteral("Image Rotation (Resample)"));
  setFixedSize(380, 100);
  RotEd = LabelledEdit(this, "&Rotate by (degrees):", "RotEd", 10);
  // Set once at construction, so a dialog that is shown again starts with the angle entered last.
  RotEd->setText(QStringLiteral("0"));
  SetCurRotBut = Button(this, "Set value to &Z-angle", "SetCurRotBut", {8, 40, 160, 25});
  OKBut = Button(this, "OK", "OKBut", {295, 8, 75, 25});
  OKBut->setDefault(true);
  CancelBut = Button(this, "Cancel", "CancelBut", {295, 39, 75, 25});
  connect(SetCurRotBut, &QPushButton::clicked, this, &TImageRotateDlg::SetCurRotButClick);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// The angle stays as text in RotEd; OK accepts it unchecked, so reading and checking it is up to
// the caller.
bool TImageRotateDlg::Execute(TRawImage* image)
{
  aRawImage = image;
  const bool ok = exec() == QDialog::Accepted;
  // The image is held only while the dialog is up, so a later click handler cannot reach an image
  // that may be gone.
  aRawImage = nullptr;
  return ok;
}

void TImageRotateDlg::SetCurRotButClick()
{
  if (!aRawImage) return;
  // The third angle of the decomposed matrix is the turn about Z, in radians. It is shown in
  // degrees with up to 15 significant digits, so little is lost when the text is read back.
  const double z = MatrixDecompose4x4D(aRawImage->theMatrix).angles[2];
  RotEd->setText(
      QString::fromStdString(Format("%.15g", {RadiansToDegrees(z)}, DefaultLocaleFormatSettings())));
}

TSaveAsImageDlg::TSaveAsImageDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SaveAsImageDlg"));
  setWindowTitle(QStringLiteral("Export Image"));
  setFixedSize(400, 190);
  ImageSizePxLbl = Named(new QLabel(this), "ImageSizePxLbl");
  ImageSizePxLbl->setGeometry(8, 160, 280, 16);
  OptionsGB = Named(new QGroupBox(QStringLiteral("Options"), this), "OptionsGB");
  OptionsGB->setGeometry(8, 8, 300, 146);
  ExportOptionsRG =
      Named(new QGroupBox(QStringLiteral("Export &Area:"), OptionsGB), "ExportOptionsRG");
  ExportOptionsRG->setGeometry(8, 18, 284, 86);
  BestFitRB = Named(new QRadioButton(QStringLiteral("Best Fit"), ExportOptionsRG), "BestFitRB");
  BestFitRB->setGeometry(8, 18, 260, 18);
  VisibleRB =
      Named(new QRadioButton(QStringLiteral("Visible Display"), ExportOptionsRG), "VisibleRB");
  VisibleRB->setGeometry(8, 40, 260, 18);
  // Checked before the toggled signals are connected below, so construction does not run
  // RecalcDimensions.
  VisibleRB->setChecked(true);
  WholeRB = Named(new QRadioButton(QStringLiteral("Whole Display (30 x 30 cm)"), ExportOptionsRG),
                  "WholeRB");
  WholeRB->setGeometry(8, 62, 260, 18);
  auto* resLbl = new QLabel(QStringLiteral("&Resolution (dpi, max: 1200):"), OptionsGB);
  resLbl->setGeometry(8, 114, 190, 16);
  ResolutionEd = Named(new QLineEdit(OptionsGB), "ResolutionEd");
  ResolutionEd->setGeometry(200, 112, 80, 22);
  resLbl->setBuddy(ResolutionEd);
  OKBut = Button(this, "Export...", "OKBut", {317, 8, 75, 25});
  OKBut->setDefault(true);
  CancelBut = Button(this, "Cancel", "CancelBut", {317, 39, 75, 25});
  HelpBut = Button(this, "Help", "HelpBut", {317, 70, 75, 25});
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(0); });
  connect(ResolutionEd, &QLineEdit::textChanged, this, &TSaveAsImageDlg::ResolutionEdChange);
  // A change of choice toggles two buttons, the one switched off and the one switched on, so the
  // size is worked out twice.
  for (QRadioButton* rb : {BestFitRB, VisibleRB, WholeRB})
    connect(rb, &QRadioButton::toggled, this, &TSaveAsImageDlg::RecalcDimensions);
}

void TSaveAsImageDlg::FormCreate()
{
  TBaseForm::FormCreate();
  // Set directly as well as through the edit, whose change signal runs ResolutionEdChange and
  // arrives at the same 144.
  Resolution = 144;
  ResolutionEd->setText(QStringLiteral("144"));
}

bool TSaveAsImageDlg::Execute(const TRect& bestFitRect, const TRect& displayRect)
{
  BestFitRect = bestFitRect;
  DisplayRect = displayRect;
  // The rectangles are new but no button or text has changed, so no signal would refresh the size
  // label.
  RecalcDimensions();
  // Resolution is 0 while the entry is invalid, so pressing OK then gives the same answer as
  // Cancel.
  return exec() == QDialog::Accepted && Resolution != 0;
}

void TSaveAsImageDlg::ResolutionEdChange()
{
  // Starts from invalid, and only an entry that passes every test replaces the 0: "1200" is taken,
  // while "0", "1201" and an empty edit leave it.
  Resolution = 0;
  int32_t n = 0;
  const QString text = ResolutionEd->text().trimmed();
  bool digits = !text.isEmpty();
  // Digits alone are let through, so signs, points and inner spaces are refused before the
  // conversion; spaces at the ends were trimmed.
  for (const QChar c : text) digits = digits && c.isDigit();
  if (digits && TryStrToInt(text.toStdString(), n) && n > 0 && n <= 1200) Resolution = n;
  RecalcDimensions();
}

TRect TSaveAsImageDlg::SelectedRect() const
{
  if (BestFitRB->isChecked()) return BestFitRect;
  if (VisibleRB->isChecked()) return DisplayRect;
  // What remains when neither of the other two buttons is checked, that is, the whole display.
  return {0, 0, kWholeDisplay, kWholeDisplay};
}

void TSaveAsImageDlg::RecalcDimensions()
{
  const TRect r = SelectedRect();
  // Tenths of a millimetre to pixels, rounded to the nearest whole: 3000 units at 144 dpi are
  // 1700.8, shown as 1701.
  auto pixels = [this](int32_t size) { return int32_t(std::nearbyint(size / 254.0 * Resolution)); };
  // With an invalid resolution the label reads 0 x 0, which shows the user that the entry is not
  // accepted.
  const int32_t w = Resolution ? pixels(r.Right - r.Left) : 0;
  const int32_t h = Resolution ? pixels(r.Bottom - r.Top) : 0;
  ImageSizePxLbl->setText(QString::fromStdString(Format(SExportSize.str(), {w, h})));
}
