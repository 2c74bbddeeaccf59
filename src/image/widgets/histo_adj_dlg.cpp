/*
 * Adjusts an image's levels in one of two modes: Original re-renders the display bitmap from the
 * samples with a new window and gamma, while Current applies a table to the display bitmap as it
 * was at the start. A coarse pair of arrows selects a part of the full value range, and the fine
 * arrows set black, white and gamma inside it. All positions are levels from 0 to 255 and are
 * scaled to sample values when needed. Dragging changes only arrows and labels; releasing the
 * mouse recomputes the image in ArrowMouseUpBusiness, where the other controls that alter the
 * levels also end.
 */
#include "image/widgets/histo_adj_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/processing/local_threshold.h"
#include "image/record/raw_image.h"
#include "image/widgets/level_tables.h"
#include "image/widgets/paint_box.h"

namespace {

// Under the default rounding mode halves go to the even neighbour: 126.5 gives 126 and 127.5 gives
// 128.
int32_t RoundLevel(double x)
{
  return int32_t(std::nearbyint(x));
}

QString GammaText(double gamma)
{
  return QString::fromStdString(FormatFloat("0.00", gamma, DefaultLocaleFormatSettings()));
}

void CentreLabel(QLabel* label, int value, const QWidget* panel)
{
  label->setText(QString::number(value));
  // The label has to take the size of its new text before its width is used for centring.
  label->adjustSize();
  label->move((panel->width() - label->width()) / 2, label->y());
}

// Maps a point of a drawing area 256 units wide and logicalHeight units high to the box's pixels,
// so the drawing code does not depend on the box's real size.
QPointF At(double x, double y, const QWidget* box, int logicalHeight)
{
  return QPointF(DeviceX(x, box->width(), 256), DeviceY(y, box->height(), logicalHeight));
}

}  // namespace

THistoAdjDlg::THistoAdjDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("HistoAdjDlg"));
  setWindowTitle(QStringLiteral("Adjust Levels"));
  // Only the width is fixed here; SetSource sets the height, which differs between the two modes.
  setFixedWidth(364);

  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(200, 8, 75, 25);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(281, 8, 75, 25);
  ImageRG = Named(new QGroupBox(QStringLiteral("&Image:"), this), "ImageRG");
  ImageRG->setGeometry(8, 40, 348, 44);
  OriginalRB = Named(new QRadioButton(QStringLiteral("Original"), ImageRG), "OriginalRB");
  OriginalRB->setGeometry(10, 20, 160, 18);
  OriginalRB->setChecked(true);
  CurrentRB = Named(new QRadioButton(QStringLiteral("Current (8-bit)"), ImageRG), "CurrentRB");
  CurrentRB->setGeometry(180, 20, 160, 18);

  SmallPanel = Named(new QWidget(this), "SmallPanel");
  SmallPanel->setGeometry(8, 87, 348, 120);
  Label1 = Named(new QLabel(QStringLiteral("0"), SmallPanel), "Label1");
  Label1->setGeometry(4, 0, 60, 16);
  MaxLbl = Named(new QLabel(SmallPanel), "MaxLbl");
  MaxLbl->setGeometry(204, 0, 60, 16);
  MaxLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DisplaySmall = Named(new TPaintBox(SmallPanel), "DisplaySmall");
  DisplaySmall->setGeometry(4, 18, 260, 50);
  DisplayArrowsSmall = Named(new TPaintBox(SmallPanel), "DisplayArrowsSmall");
  DisplayArrowsSmall->setGeometry(4, 70, 260, 30);
  DisplayArrowsSmall->setToolTip(QStringLiteral("Double-click for auto-bracketing"));
  DisplayArrowsSmall->setStatusTip(QStringLiteral("Double-click for auto-bracketing."));
  AutoBracketBut = Named(new QPushButton(QStringLiteral("Auto"), SmallPanel), "AutoBracketBut");
  AutoBracketBut->setGeometry(272, 70, 70, 25);
  ExtLeftLbl = Named(new QLabel(SmallPanel), "ExtLeftLbl");
  ExtLeftLbl->setGeometry(4, 102, 60, 16);
  ExtCenterLbl = Named(new QLabel(SmallPanel), "ExtCenterLbl");
  ExtCenterLbl->setGeometry(134, 102, 60, 16);
  ExtRightLbl = Named(new QLabel(SmallPanel), "ExtRightLbl");
  ExtRightLbl->setGeometry(204, 102, 60, 16);
  ExtRightLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  LargePanel = Named(new QWidget(this), "LargePanel");
  LargePanel->setGeometry(8, 207, 348, 230);
  Display = Named(new TPaintBox(LargePanel), "Display");
  Display->setGeometry(4, 0, 260, 150);
  DisplayArrows = Named(new TPaintBox(LargePanel), "DisplayArrows");
  DisplayArrows->setGeometry(4, 152, 260, 12);
  FExtLeftLbl = Named(new QLabel(LargePanel), "FExtLeftLbl");
  FExtLeftLbl->setGeometry(4, 166, 60, 16);
  FExtCenterLbl = Named(new QLabel(LargePanel), "FExtCenterLbl");
  FExtCenterLbl->setGeometry(134, 166, 60, 16);
  FExtRightLbl = Named(new QLabel(LargePanel), "FExtRightLbl");
  FExtRightLbl->setGeometry(204, 166, 60, 16);
  FExtRightLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AxisScale = Named(new QCheckBox(QStringLiteral("Log axis scaling"), LargePanel), "AxisScale");
  AxisScale->setGeometry(4, 190, 140, 18);
  Label2 = Named(new QLabel(QStringLiteral("&gamma:"), LargePanel), "Label2");
  Label2->setGeometry(200, 190, 50, 18);
  GammaEd = Named(new QLineEdit(LargePanel), "GammaEd");
  GammaEd->setGeometry(254, 188, 60, 22);
  Label2->setBuddy(GammaEd);
  GammaEd->installEventFilter(this);

  // The paint handlers read the members at the time of painting, so a change of state needs just
  // an update() of the box to be shown.
  Display->OnPaint = [this](QPainter& canvas) {
    DrawLevelHistogram(canvas, Display->rect(), LevelsHistogram, LevelsChannels,
                       AxisScale->isChecked());
  };
  DisplaySmall->OnPaint = [this](QPainter& canvas) {
    DrawLevelHistogram(canvas, DisplaySmall->rect(), LevelsFullHistogram, LevelsChannels,
                       AxisScale->isChecked());
  };
  Display->OnMouseMove = [this](Qt::MouseButtons, QPoint p) {
    // The pointer can be outside the box, so the level is limited to the valid histogram indices.
    const int level = std::clamp(LogicalX(p.x(), Display->width(), 256), 0, 255);
    ShowLevelHint(Display, LevelHintText(level, LevelsHistogram, level), p);
  };
  DisplaySmall->OnMouseMove = [this](Qt::MouseButtons, QPoint p) {
    const int x = std::clamp(LogicalX(p.x(), DisplaySmall->width(), 256), 0, 255);
    // The hint names the sample value while the count is looked up by column: with a maximum of
    // 4095, column 128 stands for 128 / 255 * 4095, rounded to 2056.
    ShowLevelHint(DisplaySmall, LevelHintText(RoundLevel(x / 255.0 * MaxValue()), LevelsFullHistogram, x),
                  p);
  };
  DisplayArrows->OnPaint = [this](QPainter& canvas) { DrawDisplayArrows(canvas); };
  DisplayArrows->OnMouseDown = [this](Qt::MouseButton, QPoint p) {
    ArrowMouseDown(LogicalX(p.x(), DisplayArrows->width(), 256));
  };
  DisplayArrows->OnMouseMove = [this](Qt::MouseButtons buttons, QPoint p) {
    if (buttons & Qt::LeftButton) ArrowMouseMove(LogicalX(p.x(), DisplayArrows->width(), 256));
  };
  DisplayArrows->OnMouseUp = [this](Qt::MouseButton, QPoint) { ArrowMouseUpBusiness(); };
  DisplayArrows->OnDblClick = [this] { DisplayArrowsDblClick(); };
  DisplayArrowsSmall->OnPaint = [this](QPainter& canvas) { DrawDisplayArrowsSmall(canvas); };
  DisplayArrowsSmall->OnMouseDown = [this](Qt::MouseButton, QPoint p) {
    DisplayArrowsSmallMouseDown(LogicalX(p.x(), DisplayArrowsSmall->width(), 256));
  };
  DisplayArrowsSmall->OnMouseMove = [this](Qt::MouseButtons buttons, QPoint p) {
    if (buttons & Qt::LeftButton)
      DisplayArrowsSmallMouseMove(LogicalX(p.x(), DisplayArrowsSmall->width(), 256));
  };
  DisplayArrowsSmall->OnMouseUp = [this](Qt::MouseButton, QPoint) { DisplayArrowsSmallMouseUp(); };
  DisplayArrowsSmall->OnDblClick = [this] { DisplayArrowsSmallDblClick(); };
  connect(AutoBracketBut, &QPushButton::clicked, this, &THistoAdjDlg::DisplayArrowsSmallDblClick);
  connect(OriginalRB, &QRadioButton::clicked, this, &THistoAdjDlg::OriginalRBClick);
  connect(CurrentRB, &QRadioButton::clicked, this, &THistoAdjDlg::OriginalRBClick);
  connect(AxisScale, &QCheckBox::clicked, this, [this] {
    Display->update();
    DisplaySmall->update();
  });
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool THistoAdjDlg::Execute(TRawImage* image)
{
  if (!image) return false;
  image_ = image;
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  FormClose(ok);
  return ok;
}

bool THistoAdjDlg::Original() const
{
  return OriginalRB->isChecked();
}

int32_t THistoAdjDlg::MaxValue() const
{
  // The highest sample value, one less than the number of shades: 4096 shades give 4095. Without
  // an image it falls back to the 8-bit maximum.
  return image_ ? image_->MaxShades() - 1 : 255;
}

int32_t THistoAdjDlg::LevelValue(int32_t level) const
{
  // Places a fine level inside the coarse range and scales it to samples. With coarse arrows at 51
  // and 102 and a maximum of 4095, level 0 gives 819, level 128 gives 1230 and level 255 gives
  // 1638. The product stays whole and is divided once, so precision is lost only in the final
  // rounding.
  const int32_t span = (LevelsSmallHigh - LevelsSmallLow) * level;
  return RoundLevel(MaxValue() / 255.0 * (LevelsSmallLow + span / 255.0));
}

void THistoAdjDlg::FormShow()
{
  preview_.Begin(image_);
  // The window and gamma are fields of the image that the Original mode overwrites, so they are
  // kept here for FormClose to put back on Cancel.
  savedWinMin_ = image_->winMin;
  savedWinMax_ = image_->winMax;
  savedGamma_ = image_->gamma;
  MaxLbl->setText(QString::number(MaxValue()));
  LevelsBlack = 0;
  LevelsWhite = 255;
  LevelsGamma = 1;
  LevelsGammaPos = 127;
  ShowGamma();
  LevelsSmallLow = 0;
  LevelsSmallHigh = 255;
  // Comes last because it uses the arrows set above and already renders a first preview. The mode
  // buttons are not reset, so it follows whichever is checked.
  SetSource();
}

void THistoAdjDlg::SetRangeHistogram()
{
  const int32_t v = MaxValue();
  // Turns the coarse arrows into sample limits: with a maximum of 4095, arrows at 51 and 102 give
  // 819 to 1638. The fine histogram then spreads this range over its full width.
  LevelsRangeLow = RoundLevel(v * LevelsSmallLow / 255.0);
  LevelsRangeHigh = RoundLevel(v * LevelsSmallHigh / 255.0);
  LevelsHistogram = {};
  image_->GetHistogram(LevelsHistogram, LevelsChannels, LevelsRangeLow, LevelsRangeHigh);
}

void THistoAdjDlg::SetSource()
{
  {
    const TWaitCursor wait;
    LevelsFullHistogram = {};
    image_->GetHistogram(LevelsFullHistogram, LevelsChannels, 0, MaxValue());
    if (!Original()) {
      // Moves the large panel over the small one, since the coarse range has no role in this mode.
      // bottom() is the last row inside a rectangle, so the next free row is one further: the
      // group box ends at 83, and adding 1 and a gap of 3 gives 87.
      LargePanel->move(LargePanel->x(), ImageRG->geometry().bottom() + 1 + 3);
      LargePanel->raise();
      // Reset to the full range, so a return to the Original mode starts from all sample values
      // and not from the earlier selection.
      LevelsSmallLow = 0;
      LevelsSmallHigh = 255;
      // Counts the saved bitmap and not the displayed one, which the preview keeps overwriting;
      // the histogram therefore stays put while levels are adjusted.
      BitmapChannelHistograms(&preview_.Saved(), LevelsHistogram, LevelsChannels);
    } else {
      LargePanel->move(LargePanel->x(), SmallPanel->geometry().bottom() + 1);
      SetRangeHistogram();
    }
  }
  UpdateLabels();
  // Has to follow the move of the panel: the form becomes 440 high with the panel at 207, and 320
  // with it at 87.
  setFixedHeight(LargePanel->geometry().bottom() + 1 + 3);
  Display->update();
  DisplaySmall->update();
  // The same arrows give a different picture in each mode, so the preview is rendered again after
  // a switch.
  ArrowMouseUpBusiness();
}

void THistoAdjDlg::OriginalRBClick()
{
  SetSource();
}

void THistoAdjDlg::ArrowMouseUpBusiness()
{
  if (!image_) return;
  if (!Original()) {
    const TWaitCursor wait;
    // The table must act on the starting bitmap, or repeated releases would add up. The other
    // branch needs no restart because it draws the bitmap anew from the image.
    preview_.Restart();
    ApplyLevelTable(&image_->RI_bitmap, LevelsTable(LevelsBlack, LevelsWhite, LevelsGamma));
  } else {
    image_->winMin = BlackValue();
    image_->winMax = WhiteValue();
    image_->gamma = LevelsGamma;
    image_->DrawToBitmap(&image_->RI_bitmap);
  }
  image_->PrepareTexture();
  MainServices().DrawDisplay();
}

// Picks the arrow to drag: 0 black, 1 gamma, 2 white. Positions at or beyond an end arrow take
// that arrow; between them the nearer one wins, and a tie goes to the end arrow. With arrows at 0,
// 127 and 255, a press at 60 takes black (60 against 67 away) and one at 70 takes gamma (57
// against 70).
void THistoAdjDlg::ArrowMouseDown(int x)
{
  const int b = LevelsBlack, w = LevelsWhite, g = LevelsGammaPos;
  if (x >= w)
    LevelsDragArrow = 2;
  else if (x <= b)
    LevelsDragArrow = 0;
  else if (x <= g)
    LevelsDragArrow = std::abs(g - x) < std::abs(x - b) ? 1 : 0;
  else
    LevelsDragArrow = std::abs(x - g) < std::abs(w - x) ? 1 : 2;
}

void THistoAdjDlg::ArrowMouseMove(int x)
{
  switch (LevelsDragArrow) {
    // Black and white are kept at least one level apart, so the range between them never becomes
    // empty or reversed.
    case 0: LevelsBlack = std::clamp(x, 0, LevelsWhite - 1); break;
    case 2: LevelsWhite = std::clamp(x, LevelsBlack + 1, 255); break;
    default: LevelsGamma = GammaFromArrow(x, LevelsBlack, LevelsWhite, LevelsGamma); break;
  }
  // Moving an end arrow leaves the gamma value alone, so the gamma arrow has to be placed again
  // between the new ends.
  SetGammaArrow();
  DisplayArrows->update();
  ShowGamma();
  UpdateLabels();
}

void THistoAdjDlg::DisplayArrowsDblClick()
{
  // The arrow number is the one chosen by the latest press, so a double click resets gamma only
  // when it landed on the gamma arrow.
  if (LevelsDragArrow != 1) return;
  LevelsGamma = 1;
  ShowGamma();
  ArrowMouseUpBusiness();
  SetGammaArrow();
  DisplayArrows->update();
}

void THistoAdjDlg::GammaEdKeyPress()
{
  double value = 0;
  // Text that is no number leaves gamma as it was. The finite check matters because NaN would pass
  // through the clamp unchanged.
  if (TryStrToFloat(GammaEd->text().toStdString(), value, DefaultLocaleFormatSettings()) &&
      std::isfinite(value))
    LevelsGamma = std::clamp(value, 0.1, 10.0);
  ArrowMouseUpBusiness();
  SetGammaArrow();
  DisplayArrows->update();
}

bool THistoAdjDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == GammaEd && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GammaEdKeyPress();
      // Reporting the key as handled keeps Return from reaching the dialog, where it would press
      // the default OK button and close it. Key_Enter is the one on the keypad.
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void THistoAdjDlg::SetGammaArrow()
{
  LevelsGammaPos = GammaArrowPosition(LevelsGamma, LevelsBlack, LevelsWhite);
}

void THistoAdjDlg::ShowGamma()
{
  GammaEd->setText(GammaText(LevelsGamma));
}

void THistoAdjDlg::DisplayArrowsSmallMouseDown(int x)
{
  // True selects the high arrow, and a tie goes to it too. With arrows at 0 and 255, a press at
  // 127 takes the low one and a press at 128 the high one.
  LevelsSmallDrag = std::abs(LevelsSmallHigh - x) <= std::abs(x - LevelsSmallLow);
}

void THistoAdjDlg::DisplayArrowsSmallMouseMove(int x)
{
  if (LevelsSmallDrag)
    LevelsSmallHigh = std::clamp(x, LevelsSmallLow + 1, 255);
  else
    LevelsSmallLow = std::clamp(x, 0, LevelsSmallHigh - 1);
  DisplayArrowsSmall->update();
  UpdateLabels();
}

void THistoAdjDlg::DisplayArrowsSmallMouseUp()
{
  // Outside the Original mode the fine histogram belongs to the bitmap and must not be replaced by
  // one of the samples.
  if (!Original()) return;
  SetRangeHistogram();
  Display->update();
  ArrowMouseUpBusiness();
}

// Brackets the coarse range to the values that occur in the image. The fine arrows and gamma keep
// their positions and now apply within the new range.
void THistoAdjDlg::DisplayArrowsSmallDblClick()
{
  int32_t lo = 0, hi = 0;
  image_->GetHistogramExtents(lo, hi);
  const int32_t v = MaxValue();
  if (hi < lo || v <= 0) return;  // no samples
  // The conversion to double avoids a whole-number division, which would give 0 for any value
  // below the maximum. Samples from 819 to 1638 with a maximum of 4095 give arrows at 51 and 102.
  LevelsSmallLow = RoundLevel(double(lo) / v * 255);
  LevelsSmallHigh = RoundLevel(double(hi) / v * 255);
  // An image of one value would give an empty range; the arrows stay one level apart.
  if (LevelsSmallHigh <= LevelsSmallLow) {
    // The high arrow moves up if there is room; at the top the low one moves down instead, giving
    // 254 and 255.
    if (LevelsSmallLow < 255)
      LevelsSmallHigh = LevelsSmallLow + 1;
    else
      LevelsSmallLow = LevelsSmallHigh - 1;
  }
  SetRangeHistogram();
  UpdateLabels();
  DisplayArrows->update();
  DisplayArrowsSmall->update();
  Display->update();
  DisplaySmall->update();
  ArrowMouseUpBusiness();
}

void THistoAdjDlg::UpdateLabels()
{
  const int32_t v = MaxValue();
  const int32_t low = RoundLevel(v * LevelsSmallLow / 255.0), high = RoundLevel(v * LevelsSmallHigh / 255.0);
  ExtLeftLbl->setText(QString::number(low));
  ExtRightLbl->setText(QString::number(high));
  // The middle label shows the width of the range, not its midpoint: 819 to 1638 reads 819.
  CentreLabel(ExtCenterLbl, high - low, SmallPanel);
  // In the Current mode the arrow levels are bitmap levels already and are shown without scaling.
  const int32_t black = Original() ? BlackValue() : LevelsBlack;
  const int32_t white = Original() ? WhiteValue() : LevelsWhite;
  FExtLeftLbl->setText(QString::number(black));
  FExtRightLbl->setText(QString::number(white));
  CentreLabel(FExtCenterLbl, white - black, LargePanel);
}

void THistoAdjDlg::DrawDisplayArrows(QPainter& canvas)
{
  canvas.fillRect(DisplayArrows->rect(), palette().color(QPalette::Window));
  DrawLevelArrow(canvas, DisplayArrows, LevelsBlack, 4, Qt::black);
  DrawLevelArrow(canvas, DisplayArrows, LevelsWhite, 4, Qt::white);
  // Drawn last, so the gamma arrow stays visible where it overlaps an end arrow.
  DrawLevelArrow(canvas, DisplayArrows, LevelsGammaPos, 3, Qt::gray);
}

void THistoAdjDlg::DrawDisplayArrowsSmall(QPainter& canvas)
{
  const QWidget* box = DisplayArrowsSmall;
  canvas.fillRect(box->rect(), palette().color(QPalette::Window));
  for (const int x : {LevelsSmallLow, LevelsSmallHigh})
    canvas.fillRect(QRectF(At(x - 1, 30, box, 30), At(x + 1, 20, box, 30)), Qt::black);
  canvas.setPen(Qt::black);
  // These lines run from the coarse arrows out to 0 and 255, showing how the selected part widens
  // to the full width of the large histogram.
  const QPointF left[3] = {At(LevelsSmallLow, 20, box, 30), At(0, 10, box, 30), At(0, 0, box, 30)};
  const QPointF right[3] = {At(LevelsSmallHigh, 20, box, 30), At(255, 10, box, 30),
                            At(255, 0, box, 30)};
  canvas.drawPolyline(left, 3);
  canvas.drawPolyline(right, 3);
}

void THistoAdjDlg::FormClose(bool ok)
{
  if (ok) {
    preview_.Keep(d_ImageLevels);
  } else {
    // The window and gamma fields were changed directly on the image, so they are put back here
    // along with the cancelled preview.
    image_->winMin = savedWinMin_;
    image_->winMax = savedWinMax_;
    image_->gamma = savedGamma_;
    preview_.Cancel();
  }
  // Cleared last, as the steps above still need the image; afterwards ArrowMouseUpBusiness does
  // nothing until the next Execute.
  image_ = nullptr;
}
