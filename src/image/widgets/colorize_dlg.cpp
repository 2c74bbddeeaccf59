/*
 * Lets the user pick a colour table and previews it live on one of two targets, the display bitmap
 * of an image or a table owned by the caller. Both entry points set their target and go through
 * Run, which prepares the state, blocks in exec and then keeps or undoes the result. A list change
 * reloads working_ and a flip does not, but both end in Apply, which writes the target and redraws
 * the main display.
 */
#include "image/widgets/colorize_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "image/widgets/paint_box.h"

namespace {

TLutArray GreyRamp()
{
  TLutArray map{};
  // The identity table: entry 100 becomes (100, 100, 100), so the second bar shows the unmapped
  // greys for comparison.
  for (int i = 0; i < 256; ++i) map[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
  return map;
}

}  // namespace

TColorizeDlg::TColorizeDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ColorizeDlg"));
  setWindowTitle(QStringLiteral("Colourize"));
  setFixedSize(330, 150);

  Label1 = Named(new QLabel(QStringLiteral("Select colour scheme:"), this), "Label1");
  Label1->setGeometry(8, 8, 220, 16);
  LUTComboBox = Named(new TColorMapList(this, this), "LUTComboBox");
  LUTComboBox->setGeometry(8, 26, 230, 24);
  FlipCB = Named(new QCheckBox(QStringLiteral("Flip Colours"), this), "FlipCB");
  FlipCB->setGeometry(8, 58, 150, 18);
  PaintBox1 = Named(new TPaintBox(this), "PaintBox1");
  PaintBox1->setGeometry(8, 84, 230, 20);
  PaintBox2 = Named(new TPaintBox(this), "PaintBox2");
  PaintBox2->setGeometry(8, 106, 230, 20);
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(247, 8, 75, 25);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(247, 39, 75, 25);

  PaintBox1->OnPaint = [this](QPainter& canvas) {
    DrawColorBar(canvas, PaintBox1->rect(), AppliedMap());
  };
  PaintBox2->OnPaint = [this](QPainter& canvas) {
    DrawColorBar(canvas, PaintBox2->rect(), GreyRamp());
  };
  connect(LUTComboBox, &QComboBox::currentIndexChanged, this, &TColorizeDlg::LUTComboBoxChange);
  connect(FlipCB, &QCheckBox::clicked, this, &TColorizeDlg::Apply);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool TColorizeDlg::Execute(TRawImage* image)
{
  if (!image) return false;
  // One target pointer is set and the other cleared, because FormShow, Apply and FormClose choose
  // their work by which one is non-null.
  image_ = image;
  volumeMap_ = nullptr;
  return Run();
}

bool TColorizeDlg::ExecuteVolumeMap(TLutArray* volumeMap)
{
  if (!volumeMap) return false;
  image_ = nullptr;
  volumeMap_ = volumeMap;
  return Run();
}

bool TColorizeDlg::Run()
{
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  FormClose(ok);
  return ok;
}

void TColorizeDlg::FormShow()
{
  preview_.Begin(image_);
  if (volumeMap_) savedVolumeMap_ = *volumeMap_;
  LUTComboBox->Fill();
  {
    // Blocked so that the map is loaded once, by the call below, which is also needed when index 0
    // was current already and no signal would come.
    const QSignalBlocker block(LUTComboBox);
    LUTComboBox->setCurrentIndex(0);
  }
  LUTComboBoxChange();
}

void TColorizeDlg::LUTComboBoxChange()
{
  working_ = LUTComboBox->ChosenMap();
  Apply();
}

TLutArray TColorizeDlg::AppliedMap() const
{
  TLutArray map = working_;
  // Reverses the local copy and not working_, so clearing the box brings back the original order
  // without reading the map again.
  if (FlipCB->isChecked()) std::reverse(map.begin(), map.end());
  return map;
}

void TColorizeDlg::Apply()
{
  const TLutArray map = AppliedMap();
  PaintBox1->update();
  if (image_) {
    // The preview goes back to its starting state first; otherwise each new map would colour the
    // result of the previous one.
    preview_.Restart();
    ColorizeBitmap(&image_->RI_bitmap, map);
    image_->PrepareTexture();
  }
  if (volumeMap_) *volumeMap_ = map;
  MainServices().DrawDisplay();
}

void TColorizeDlg::FormClose(bool ok)
{
  if (ok)
    preview_.Keep(d_ImageColorized);
  else
    preview_.Cancel();
  if (volumeMap_ && !ok) *volumeMap_ = savedVolumeMap_;
  image_ = nullptr;
  volumeMap_ = nullptr;
}
