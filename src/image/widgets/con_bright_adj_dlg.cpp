/*
 * Adjusts brightness, contrast and gamma of an image's display bitmap through three track bars,
 * each with a check box that switches its effect on or off. Moving a bar only refreshes the
 * numbers; releasing the mouse, pressing a key, double-clicking or toggling a box leads to
 * DoAdjust. That restores the preview's starting state and applies one combined table, so the
 * result depends on the current settings and not on the path taken to them.
 */
#include "image/widgets/con_bright_adj_dlg.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <numbers>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "image/widgets/level_tables.h"
#include "image/widgets/paint_box.h"

namespace {

const ResourceString SPosition{"con_bright_adj_dlg.SPosition", "%d"};
const ResourceString SGamma{"con_bright_adj_dlg.SGamma", "%.2f"};

}  // namespace

TTrackBar::TTrackBar(QWidget* owner) : TkzTrackBar(owner)
{
  setOrientation(Qt::Horizontal);
}

void TTrackBar::mouseDoubleClickEvent(QMouseEvent* event)
{
  TkzTrackBar::mouseDoubleClickEvent(event);
  Q_EMIT OnDblClick();
}

void TTrackBar::keyPressEvent(QKeyEvent* event)
{
  // The base class handles the key first, because the slot connected to the signal reads the bar's
  // value.
  TkzTrackBar::keyPressEvent(event);
  Q_EMIT OnKeyDown();
}

TConBrightAdjDlg::TConBrightAdjDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ConBrightAdjDlg"));
  setWindowTitle(QStringLiteral("Brightness - Contrast - Gamma"));
  setFixedSize(420, 160);

  // The first three fields are references to the dialog's member pointers, so creating a control
  // through a row also sets the matching member.
  struct Row {
    QCheckBox*& box;
    TTrackBar*& bar;
    QLabel*& label;
    const char* names[3];
    const char* caption;
    int range, page;
  };
  const Row rows[3] = {
      {CheckBox1,
       BrightnessTB,
       Label1,
       {"CheckBox1", "BrightnessTB", "Label1"},
       "&Brightness:",
       128,
       16},
      {CheckBox2, ContrastTB, Label2, {"CheckBox2", "ContrastTB", "Label2"}, "&Contrast:", 40, 10},
      {CheckBox3, GammaTB, Label3, {"CheckBox3", "GammaTB", "Label3"}, "&Gamma:", 90, 10},
  };
  int y = 8;
  for (const Row& row : rows) {
    row.box = Named(new QCheckBox(QString::fromLatin1(row.caption), this), row.names[0]);
    row.box->setGeometry(8, y + 6, 100, 18);
    row.box->setChecked(true);
    row.bar = Named(new TTrackBar(this), row.names[1]);
    row.bar->setGeometry(110, y, 200, 30);
    row.bar->setRange(-row.range, row.range);
    row.bar->setPageStep(row.page);
    row.bar->setTickInterval(row.page);
    row.bar->setTickPosition(QSlider::TicksBelow);
    row.label = Named(new QLabel(this), row.names[2]);
    row.label->setGeometry(316, y + 6, 50, 18);
    // Plain pointer copies for the lambdas below: the rows are local to the constructor and are
    // gone when the signals arrive.
    QCheckBox* box = row.box;
    TTrackBar* bar = row.bar;
    // Fires on every step of a drag, so it is tied to the labels alone; the costlier bitmap work
    // waits for the signals below.
    connect(bar, &QSlider::valueChanged, this, &TConBrightAdjDlg::UpdateLabels);
    connect(bar, &TkzTrackBar::OnMouseUp, this, &TConBrightAdjDlg::DoAdjust);
    connect(bar, &TTrackBar::OnKeyDown, this, &TConBrightAdjDlg::DoAdjust);
    connect(bar, &TTrackBar::OnDblClick, this, [this, bar] { TBDblClick(bar); });
    connect(box, &QCheckBox::clicked, this, [this, box, bar] { CheckBoxClick(box, bar); });
    y += 38;
  }

  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(337, 8, 75, 25);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(337, 39, 75, 25);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool TConBrightAdjDlg::Execute(TRawImage* image)
{
  if (!image) return false;
  BrightImage = image;
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  FormClose(ok);
  return ok;
}

void TConBrightAdjDlg::FormShow()
{
  for (TTrackBar* bar : {BrightnessTB, ContrastTB, GammaTB}) {
    // Blocked so that the labels are refreshed once at the end instead of for each bar. The check
    // boxes are not reset and keep their state from the previous showing.
    const QSignalBlocker block(bar);
    bar->setValue(0);
  }
  preview_.Begin(BrightImage);
  UpdateLabels();
}

void TConBrightAdjDlg::UpdateLabels()
{
  Label1->setText(QString::fromStdString(Format(SPosition.str(), {BrightnessTB->value()})));
  Label2->setText(QString::fromStdString(Format(SPosition.str(), {ContrastTB->value()})));
  Label3->setText(QString::fromStdString(
      Format(SGamma.str(), {GammaFromTrackBar(GammaTB->value())}, DefaultLocaleFormatSettings())));
}

void TConBrightAdjDlg::CheckBoxClick(QCheckBox* box, TTrackBar* bar)
{
  // A disabled bar keeps its position, so ticking the box again brings the earlier value back into
  // effect.
  bar->setEnabled(box->isChecked());
  DoAdjust();
}

void TConBrightAdjDlg::TBDblClick(TTrackBar* bar)
{
  // Setting the value in code updates the label through valueChanged but sends no mouse or key
  // signal, hence the explicit adjustment after it.
  bar->setValue(0);
  DoAdjust();
}

void TConBrightAdjDlg::MakeAdjustment(Bitmap* aBitmap) const
{
  if (!aBitmap) return;
  {
    // The inner block ends the wait cursor's lifetime before the mouse cursor is refreshed below.
    const TWaitCursor wait;
    const bool contrast = CheckBox2->isChecked();
    const int32_t pivot = contrast ? MedianGrey(*aBitmap) : 127;
    // The bar position is an angle offset from 45 degrees: 0 gives tan 45 = 1 (unchanged), 40
    // gives tan 85, about 11.4, and -40 gives tan 5, about 0.09. The bar's limit of 40 keeps the
    // angle inside 0 to 90 degrees, so the slope stays positive and finite.
    const double slope =
        contrast ? std::tan((ContrastTB->value() + 45) * std::numbers::pi / 180) : 1.0;
    const int32_t brightness = CheckBox1->isChecked() ? BrightnessTB->value() : 0;
    const double gamma = CheckBox3->isChecked() ? GammaFromTrackBar(GammaTB->value()) : 1.0;
    ApplyLevelTable(aBitmap, BrightnessContrastTable(pivot, brightness, slope, gamma));
  }
  RefreshMouseCursor();
}

void TConBrightAdjDlg::DoAdjust()
{
  if (!BrightImage) return;
  // Must come before the adjustment, which also takes its median grey from the bitmap; without it
  // both the pivot and the changes would build on the last preview.
  preview_.Restart();
  MakeAdjustment(&BrightImage->RI_bitmap);
  BrightImage->PrepareTexture();
  MainServices().DrawDisplay();
}

void TConBrightAdjDlg::FormClose(bool ok)
{
  // Marked changed so that closing the patient asks to save the adjusted image.
  if (ok)
    preview_.Keep(d_ObjectModified);
  else
    preview_.Cancel();
  // From here on DoAdjust returns at once, until the next Execute supplies an image.
  BrightImage = nullptr;
}
