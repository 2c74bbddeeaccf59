/*
 * Shows a raw image's name, size, resolution and transparency, and applies changes to it at once.
 * Fill loads the controls from the record, and the control handlers fetch the record through
 * EditedRecord and do nothing when it is null. Both sliders show transparency in percent while the
 * values behind them are opacities from 0 to 1, so each direction inverts the scale. The selection
 * slider is the exception among the settings: it drives SelectionOpacity, which is not taken from
 * the image. The remaining buttons open popup menus or compute interest points.
 */
#include "app/panels/image_page.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "app/panels/prop_edits.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "image/record/raw_image.h"

namespace {

const ResourceString SImageSize{"image_page.SImageSize", "Image Size: %d x %d pixels."};
const ResourceString SImageRes{"image_page.SImageRes", "Res.: %.1f dpi, %.2f dpmm."};

constexpr int kTransparencyMax = 100;

}  // namespace

// The two figures differ by the factor 25.4, millimetres to the inch. A pixel size of 0.5 gives
// 254 / 0.5 = 508.0 dpi and 10 / 0.5 = 20.00 dpmm. A size of zero shows 0 for both instead of
// dividing by it.
std::string ImageResolutionText(double pixelSize)
{
  const double dpi = pixelSize == 0 ? 0 : 254 / pixelSize;
  const double dpmm = pixelSize == 0 ? 0 : 10 / pixelSize;
  return Format(SImageRes.str(), {dpi, dpmm}, DefaultLocaleFormatSettings());
}

TImagePage::TImagePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                       QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabImage"));
  auto* form = new QFormLayout(this);
  RadAuxImageNameEd = NameEdit("RadAuxImageNameEd");
  form->addRow(QStringLiteral("Name:"), RadAuxImageNameEd);
  RadAuxImageSizeLbl = Named(new QLabel(this), "RadAuxImageSizeLbl");
  form->addRow(RadAuxImageSizeLbl);
  RadAuxImageResLbl = Named(new QLabel(this), "RadAuxImageResLbl");
  form->addRow(RadAuxImageResLbl);
  ImageAuxTransparencyTB = Named(new QSlider(Qt::Horizontal, this), "ImageAuxTransparencyTB");
  ImageAuxTransparencyTB->setRange(0, kTransparencyMax);
  form->addRow(QStringLiteral("Transparency"), ImageAuxTransparencyTB);
  ImageAuxPixAlphaCB =
      Named(new QCheckBox(QStringLiteral("Ignore Pixel Transparency"), this), "ImageAuxPixAlphaCB");
  form->addRow(ImageAuxPixAlphaCB);
  ImageSelectTransTB = Named(new QSlider(Qt::Horizontal, this), "ImageSelectTransTB");
  ImageSelectTransTB->setRange(0, kTransparencyMax);
  form->addRow(QStringLiteral("Selection"), ImageSelectTransTB);
  auto* selection = new QHBoxLayout;
  RadImSelectBut = Named(new QPushButton(QStringLiteral("Selection"), this), "RadImSelectBut");
  RadImBrushSizeBut =
      Named(new QPushButton(QStringLiteral("Brush Size"), this), "RadImBrushSizeBut");
  selection->addWidget(RadImSelectBut);
  selection->addWidget(RadImBrushSizeBut);
  form->addRow(selection);
  ImageAuxRot =
      Named(new QPushButton(QStringLiteral("Mirror / Rotate / Flip"), this), "ImageAuxRot");
  form->addRow(ImageAuxRot);
  auto* points = new QHBoxLayout;
  Button5 = Named(new QPushButton(QStringLiteral("Box"), this), "Button5");
  Button6 = Named(new QPushButton(QStringLiteral("SURF"), this), "Button6");
  points->addWidget(Button5);
  points->addWidget(Button6);
  form->addRow(points);
  connect(Button5, &QPushButton::clicked, this, &TImagePage::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TImagePage::Button6Click);
  connect(ImageAuxTransparencyTB, &QSlider::valueChanged, this, &TImagePage::TransparencyTBChange);
  connect(ImageAuxPixAlphaCB, &QCheckBox::toggled, this, &TImagePage::ImageAuxPixAlphaCBClick);
  connect(ImageAuxRot, &QPushButton::clicked, this, &TImagePage::ImageAuxRotClick);
  connect(ImageSelectTransTB, &QSlider::valueChanged, this, &TImagePage::ImageSelectTransTBChange);
  connect(RadImSelectBut, &QPushButton::clicked, this, &TImagePage::RadImSelectButClick);
  connect(RadImBrushSizeBut, &QPushButton::clicked, this, &TImagePage::RadImBrushSizeButClick);
}

QString TImagePage::Caption() const
{
  return QStringLiteral("Image");
}

bool TImagePage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TRawImage*>(&record) != nullptr;
}

// Setting a slider or check box to a new value emits its change signal, so filling can reach the
// handlers below. They have to tell this from a user's change, as ImageSelectTransTBChange does
// with Updating().
void TImagePage::Fill(TRadChild& record)
{
  auto& image = static_cast<TRawImage&>(record);
  RadAuxImageNameEd->setText(QString::fromStdString(image.name));
  RadAuxImageSizeLbl->setText(QString::fromStdString(
      Format(SImageSize.str(), {image.RI_bitmap.Width(), image.RI_bitmap.Height()})));
  RadAuxImageResLbl->setText(QString::fromStdString(ImageResolutionText(image.PixelSize()[0])));
  // An opacity of 0.75 puts the slider at 25. Rounding matters because (1 - 0.9) * 100 comes out
  // just below 10 in double arithmetic, and truncation would show 9.
  ImageAuxTransparencyTB->setValue(
      static_cast<int>(std::lround((1 - image.opacity()) * kTransparencyMax)));
  ImageAuxPixAlphaCB->setChecked(image.ignoreAlpha);
  // The action is null until PlaceBlendModeCommand has run. setChecked does not emit triggered, so
  // showing the state does not count as the user choosing the command.
  if (blendMode_) blendMode_->setChecked(image.blendingMode == tImBlend_Max);
  ImageSelectTransTB->setValue(
      static_cast<int>(std::lround((1 - SelectionOpacity) * kTransparencyMax)));
}

void TImagePage::TransparencyTBChange()
{
  TRadChild* record = EditedRecord();
  if (!record) return;
  // Inverse of the conversion in Fill: slider 25 stores an opacity of 0.75.
  record->SetOpacity(1 - static_cast<double>(ImageAuxTransparencyTB->value()) / kTransparencyMax);
  record->SetLinkDirty(true, d_ObjectModified, "");
  links.DrawDisplay();
}

void TImagePage::ImageAuxPixAlphaCBClick()
{
  // Casting a null pointer keeps it null, so the test may follow the cast.
  auto* image = static_cast<TRawImage*>(EditedRecord());
  if (!image) return;
  image->ignoreAlpha = ImageAuxPixAlphaCB->isChecked();
  // The texture is prepared after the flag is stored and before the redraw, so the new setting is
  // in place for both.
  image->PrepareTexture();
  links.UpdateIconArea();
  links.DrawDisplay();
}

void TImagePage::ImageAuxRotClick()
{
  links.PopupMenu(*ImageAuxRot, "PopupMenuImageRot");
}

void TImagePage::RadImSelectButClick()
{
  links.PopupMenu(*RadImSelectBut, "PopupMenuImageSelect");
}

void TImagePage::RadImBrushSizeButClick()
{
  links.PopupMenu(*RadImBrushSizeBut, "PopupMenuImBrushSize");
}

void TImagePage::ImageSelectTransTBChange()
{
  // No record is needed here, so there is no EditedRecord test to stop the handler, and filling
  // the page has to be excluded explicitly.
  if (Updating()) return;
  // Slider 30 gives a selection opacity of 0.7; the division is done in float, as integers would
  // yield only 0 or 1.
  SelectionOpacity =
      1 - static_cast<float>(ImageSelectTransTB->value()) / static_cast<float>(kTransparencyMax);
  links.DrawDisplay();
}

namespace {

// Builds the integral image once and passes it to the chosen detector, which receives the image's
// own theIntPtAr for its points. A null record or one that is no image ends at the cast, so the
// click handlers can pass on EditedRecord() untested. As a free function it has no links member
// and redraws through MainServices.
void InterestPoints(TRadChild* record, bool surf)
{
  auto* image = dynamic_cast<TRawImage*>(record);
  if (!image) return;
  T2DInt64Array integral;
  image->ComputeIntegral(integral);
  if (surf)
    TRawImage::ComputeSURFInterestPoints(integral, image->theIntPtAr, 1, 9);
  else
    TRawImage::ComputeInterestPoints(integral, image->theIntPtAr, 1, 7);
  MainServices().DrawDisplay();
}

}  // namespace

void TImagePage::Button5Click()
{
  InterestPoints(EditedRecord(), false);
}

void TImagePage::Button6Click()
{
  InterestPoints(EditedRecord(), true);
}

// Call once, after the constructor: each call would insert another button. As the action is the
// button's default action, the button follows its text and checked state, and Fill needs to set
// only the action.
void TImagePage::PlaceBlendModeCommand(QAction* blendMode)
{
  blendMode_ = blendMode;
  ImageBlendModeBut = Named(new QToolButton(this), "ImageBlendModeBut");
  ImageBlendModeBut->setDefaultAction(blendMode);
  // Rows count from 0, so 5 puts the button between "Ignore Pixel Transparency" (row 4) and the
  // "Selection" slider. Adding or removing a row above in the constructor means changing this
  // number.
  static_cast<QFormLayout*>(layout())->insertRow(5, ImageBlendModeBut);
}
