/*
 * Runs a modal threshold dialog that shows its result on the image itself. Execute starts a
 * TImagePreview session and takes the histogram from the saved bitmap, so later previews do not
 * alter it. The arrow, the number entry and the automatic methods all set threshold_ and then go
 * through ArrowMouseUpBusiness, which restarts the preview, runs the chosen method and refreshes
 * labels and display. The option boxes and colour panels call it directly. Because that refresh
 * also writes to the controls, updating_ keeps their change signals from coming back in as user
 * input. FormClose finally keeps or cancels the preview.
 */
#include "image/widgets/threshold_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/vector_types.h"
#include "framework/widgets/control_helpers.h"
#include "image/processing/auto_thresholds.h"
#include "image/processing/bitmap_threshold.h"
#include "image/processing/local_threshold.h"
#include "image/record/raw_image.h"
#include "image/widgets/paint_box.h"

namespace {

const ResourceString SManual{"threshold_dlg.SManual", "<manual>"};
const ResourceString SMaxEntropy{"threshold_dlg.SMaxEntropy", "Maximum Entropy"};
const ResourceString SYen{"threshold_dlg.SYen", "Yen"};
const ResourceString SOtsu{"threshold_dlg.SOtsu", "Otsu"};

}  // namespace

TThresholdDlg::TThresholdDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ThresholdDlg"));
  setWindowTitle(QStringLiteral("Image Threshold"));
  setFixedSize(452, 330);

  Display = Named(new TPaintBox(this), "Display");
  Display->setGeometry(8, 8, 258, 160);
  AxisScale = Named(new QCheckBox(QStringLiteral("Log axis scaling"), this), "AxisScale");
  AxisScale->setGeometry(8, 226, 130, 18);
  ThresholdEd = Named(new QLineEdit(this), "ThresholdEd");
  ThresholdEd->setGeometry(206, 224, 60, 22);
  DisplayArrows = Named(new TPaintBox(this), "DisplayArrows");
  DisplayArrows->setGeometry(8, 170, 258, 12);
  FExtLeftLbl = Named(new QLabel(QStringLiteral("0"), this), "FExtLeftLbl");
  FExtLeftLbl->setGeometry(8, 186, 40, 16);
  FExtRightLbl = Named(new QLabel(QStringLiteral("255"), this), "FExtRightLbl");
  FExtRightLbl->setGeometry(226, 186, 40, 16);
  FExtRightLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FExtCenterLbl = Named(new QLabel(this), "FExtCenterLbl");
  FExtCenterLbl->setGeometry(117, 186, 40, 16);
  FExtCenterLbl->setAlignment(Qt::AlignCenter);

  ThresholdMethodRG = Named(new QGroupBox(QStringLiteral("Method:"), this), "ThresholdMethodRG");
  ThresholdMethodRG->setGeometry(276, 8, 168, 64);
  FilledRB = Named(new QRadioButton(QStringLiteral("Filled"), ThresholdMethodRG), "FilledRB");
  FilledRB->setGeometry(10, 20, 140, 18);
  FilledRB->setChecked(true);
  OutlineRB = Named(new QRadioButton(QStringLiteral("Outline"), ThresholdMethodRG), "OutlineRB");
  OutlineRB->setGeometry(10, 40, 140, 18);

  AutoGB = Named(new QGroupBox(QStringLiteral("Auto Threshold"), this), "AutoGB");
  AutoGB->setGeometry(276, 78, 168, 70);
  AutoCB = Named(new QComboBox(AutoGB), "AutoCB");
  AutoCB->setGeometry(10, 20, 148, 22);
  AutoLbl = Named(new QLabel(AutoGB), "AutoLbl");
  AutoLbl->setGeometry(10, 46, 148, 16);

  auto* colorLbl = Named(new QLabel(QStringLiteral("Colour:"), this), "ColorLbl");
  colorLbl->setGeometry(276, 160, 90, 16);
  ColorP = Named(new TColorPanel(this), "ColorP");
  ColorP->setGeometry(370, 156, 74, 22);
  ColorP->SetColor(0x000000);
  auto* backLbl = Named(new QLabel(QStringLiteral("Back Colour:"), this), "BackColorLbl");
  backLbl->setGeometry(276, 188, 90, 16);
  BackColorP = Named(new TColorPanel(this), "BackColorP");
  BackColorP->setGeometry(370, 184, 74, 22);
  BackColorP->SetColor(0xFFFFFF);
  TransparentCB = Named(new QCheckBox(QStringLiteral("Transparent"), this), "TransparentCB");
  TransparentCB->setGeometry(276, 214, 168, 18);
  OverlayCB = Named(new QCheckBox(QStringLiteral("Preview as overlay on orignal image"), this),
                    "OverlayCB");
  OverlayCB->setGeometry(8, 256, 260, 18);
  OverlayCB->setChecked(true);

  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(288, 296, 75, 25);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(369, 296, 75, 25);

  // The histogram members are read at paint time, so a repaint is enough to show new contents.
  Display->OnPaint = [this](QPainter& canvas) {
    DrawLevelHistogram(canvas, Display->rect(), histogram_, channels_, AxisScale->isChecked());
  };
  Display->OnMouseMove = [this](Qt::MouseButtons, QPoint p) { DisplayMouseMove(p); };
  DisplayArrows->OnPaint = [this](QPainter& canvas) { DrawDisplayArrows(canvas); };
  DisplayArrows->OnMouseDown = [this](Qt::MouseButton, QPoint p) {
    ArrowMouseDown(LogicalX(p.x(), DisplayArrows->width(), 256));
  };
  // Moves without the left button are dropped here; otherwise merely passing over the strip would
  // reach ArrowMouseMove, which switches the method to manual.
  DisplayArrows->OnMouseMove = [this](Qt::MouseButtons buttons, QPoint p) {
    if (buttons & Qt::LeftButton) ArrowMouseMove(LogicalX(p.x(), DisplayArrows->width(), 256));
  };
  DisplayArrows->OnMouseUp = [this](Qt::MouseButton, QPoint) { ArrowMouseUpBusiness(); };
  DisplayArrows->OnDblClick = [this] { DisplayArrowsDblClick(); };
  // The axis scale affects only the drawing of the histogram, so this repaints without running the
  // threshold again.
  connect(AxisScale, &QCheckBox::clicked, Display, qOverload<>(&QWidget::update));
  connect(FilledRB, &QRadioButton::clicked, this, &TThresholdDlg::ArrowMouseUpBusiness);
  connect(OutlineRB, &QRadioButton::clicked, this, &TThresholdDlg::ArrowMouseUpBusiness);
  connect(TransparentCB, &QCheckBox::clicked, this, &TThresholdDlg::ArrowMouseUpBusiness);
  connect(OverlayCB, &QCheckBox::clicked, this, &TThresholdDlg::ArrowMouseUpBusiness);
  // textChanged also fires for setText, unlike textEdited, which is why UpdateLabels has to raise
  // updating_ before it writes the entry.
  connect(ThresholdEd, &QLineEdit::textChanged, this, &TThresholdDlg::ThresholdEdChange);
  connect(AutoCB, &QComboBox::currentIndexChanged, this, &TThresholdDlg::AutoCBChange);
  ColorP->OnClick = [this] { ColorPClick(ColorP); };
  BackColorP->OnClick = [this] { ColorPClick(BackColorP); };
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TThresholdDlg::FormCreate()
{
  TBaseForm::FormCreate();
  // Adding the first item to an empty combo box already changes its current index, so the guard
  // goes up before the list is filled.
  updating_ = true;
  AutoCB->clear();
  // The order is tied to the switch in AutoCBChange, which goes by index: 0 is manual, 1 to 3 are
  // the automatic methods.
  for (const ResourceString* text : {&SManual, &SMaxEntropy, &SYen, &SOtsu})
    AutoCB->addItem(QString::fromStdString(text->str()));
  AutoCB->setCurrentIndex(0);
  updating_ = false;
}

bool TThresholdDlg::Execute(TRawImage* image)
{
  if (!image) return false;
  // Must be set before FormShow, which hands image_ to the preview and draws the first result on
  // it.
  image_ = image;
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  FormClose(ok);
  return ok;
}

void TThresholdDlg::FormShow()
{
  // Held over the whole set-up so that resetting the controls does not run the method; SetSource
  // then runs it once. Method, colours and check boxes are not reset here and carry over from the
  // previous use.
  updating_ = true;
  preview_.Begin(image_);
  threshold_ = 127;
  AutoCB->setCurrentIndex(0);
  ThresholdEd->setText(QStringLiteral("127"));
  SetSource();
  updating_ = false;
}

void TThresholdDlg::SetSource()
{
  {
    // The inner block ends the wait cursor's lifetime before the first preview is drawn.
    const TWaitCursor wait;
    BitmapChannelHistograms(&preview_.Saved(), histogram_, channels_);
  }
  ArrowMouseUpBusiness();
}

void TThresholdDlg::RunMethod(bool overlay)
{
  // Both functions must keep the same signature, since the conditional picks one pointer for a
  // single shared call.
  const auto method = OutlineRB->isChecked() ? ThresholdBitmapOutline : ThresholdBitmap;
  method(&image_->RI_bitmap, threshold_, overlay, ColorP->Color(), BackColorP->Color(),
         TransparentCB->isChecked());
}

void TThresholdDlg::ArrowMouseUpBusiness()
{
  if (!image_) return;
  // Each run begins from the restarted preview; without this the method would work on the
  // two-coloured output of the run before.
  preview_.Restart();
  RunMethod(OverlayCB->isChecked());
  image_->PrepareTexture();
  UpdateLabels();
  DisplayArrows->update();
  Display->update();
  MainServices().DrawDisplay();
}

void TThresholdDlg::UpdateLabels()
{
  // The previous value is put back rather than false, because FormShow reaches this with the guard
  // already up and still needs it afterwards.
  const bool wasUpdating = updating_;
  updating_ = true;
  const QString text = QString::number(threshold_);
  FExtCenterLbl->setText(text);
  FExtCenterLbl->adjustSize();
  // adjustSize changes the width, so the label is centred again under the arrow strip: with a
  // width of 20 it goes to 8 + (258 - 20) / 2 = 127.
  FExtCenterLbl->move(DisplayArrows->x() + (DisplayArrows->width() - FExtCenterLbl->width()) / 2,
                      FExtCenterLbl->y());
  ThresholdEd->setText(text);
  AutoLbl->setText(text);
  // Every successful run ends here, which clears the red marking left by an unreadable entry.
  ThresholdEd->setStyleSheet(QString());
  updating_ = wasUpdating;
}

void TThresholdDlg::SetManual()
{
  const bool wasUpdating = updating_;
  updating_ = true;
  AutoCB->setCurrentIndex(0);
  updating_ = wasUpdating;
}

void TThresholdDlg::ArrowMouseDown(int logicalX)
{
  // Decides whether the press grabs the arrow: at threshold 127 the levels 123 to 132 do. A press
  // elsewhere clears the flag, so the drag that follows leaves the threshold alone.
  dragging_ = logicalX > threshold_ - 5 && logicalX <= threshold_ + 5;
}

void TThresholdDlg::ArrowMouseMove(int logicalX)
{
  if (dragging_) threshold_ = std::clamp(logicalX, 0, 255);
  SetManual();
  ArrowMouseUpBusiness();
}

void TThresholdDlg::DisplayArrowsDblClick()
{
  threshold_ = 127;
  ArrowMouseUpBusiness();
}

void TThresholdDlg::ThresholdEdChange()
{
  if (updating_) return;
  int32_t value = 0;
  // An unreadable entry only turns red; threshold_ and the preview stay at the last valid value,
  // and that value is what OK would apply.
  if (!TryStrToInt(ThresholdEd->text().toStdString(), value)) {
    ThresholdEd->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    return;
  }
  // Out-of-range numbers are clamped, and UpdateLabels writes the result back: 300 becomes 255 in
  // the entry too.
  threshold_ = std::clamp(value, 0, 255);
  SetManual();
  ArrowMouseUpBusiness();
}

void TThresholdDlg::AutoCBChange()
{
  if (updating_) return;
  T1DIntegerArray green(256);
  // The automatic methods see only channel 1 of the histogram, not a mix of the channels.
  for (int level = 0; level < 256; ++level) green[level] = histogram_[level][1];
  switch (AutoCB->currentIndex()) {
    case 1: threshold_ = MaxEntropyThreshold256(green); break;
    case 2: threshold_ = YenThreshold(green); break;
    case 3: threshold_ = OtsuThresholdSingle(green); break;
    // Choosing manual keeps the current threshold and just runs the preview again.
    default: break;
  }
  ArrowMouseUpBusiness();
}

void TThresholdDlg::ColorPClick(TColorPanel* panel)
{
  if (PickPanelColor(panel)) ArrowMouseUpBusiness();
}

void TThresholdDlg::DisplayMouseMove(QPoint position)
{
  // The clamp keeps the level a valid index into the 256 histogram entries.
  const int level = std::clamp(LogicalX(position.x(), Display->width(), 256), 0, 255);
  ShowLevelHint(Display, LevelHintText(level, histogram_, level), position);
}

void TThresholdDlg::DrawDisplayArrows(QPainter& canvas)
{
  canvas.fillRect(DisplayArrows->rect(), palette().color(QPalette::Window));
  DrawLevelArrow(canvas, DisplayArrows, threshold_, 3, Qt::black);
}

void TThresholdDlg::FormClose(bool ok)
{
  if (ok) {
    // The result is computed afresh with overlay off, so what is kept does not depend on the
    // overlay check box, which serves the preview only.
    preview_.Restart();
    RunMethod(false);
    preview_.Keep(d_ImageThreshold);
  } else {
    preview_.Cancel();
  }
  // From here on ArrowMouseUpBusiness returns at once, so a late control signal cannot touch the
  // image.
  image_ = nullptr;
}
