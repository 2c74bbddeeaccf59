// The digitize window's curve panel: hot zone, number of points, fit, reset, project and
// delete, and the guessed placement of unedited curves.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "document/construct/point_sets.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/guess_placement.h"

namespace {

// Classes of reference object a curve needs (TDigitizeLinks::ReferenceOfClass).
constexpr int32_t ReferenceImage = 1, ReferenceAnySurface = 3;

// Changes just the Base role in a copy of the edit's own palette. The good colour is read from the
// style's standard palette, so a field that was red gets its normal background back without the
// old colour being stored.
void SetEditColour(QLineEdit* edit, bool good)
{
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base,
                   good ? edit->style()->standardPalette().color(QPalette::Base) : QColor(Qt::red));
  edit->setPalette(palette);
}

// An up-down follows its edit as a buddy does: a typed integer within its range becomes its
// position, so the arrows step from the number shown.
void FollowEdit(QLineEdit* edit, QSpinBox* upDown)
{
  QObject::connect(edit, &QLineEdit::textChanged, upDown, [upDown](const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < upDown->minimum() || value > upDown->maximum()) return;
    // Without the block, setValue would emit valueChanged in the middle of typing. For the point
    // count that would redistribute the curve early: typing 25 passes through 2, which is already
    // in range, so the curve would be cut to 2 points before the 5 arrives.
    const QSignalBlocker block(upDown);
    upDown->setValue(value);
  });
}

}  // namespace

void TDigitizeForm::BuildSnakePanel(QWidget* panel)
{
  auto* grid = new QGridLayout(panel);
  auto* hotLabel = new QLabel(QStringLiteral("Hot &zone (mm):"), panel);
  HotZoneEd = Named(new QLineEdit(QStringLiteral("1"), panel), "HotZoneEd");
  HotZoneUD = Named(new QSpinBox(panel), "HotZoneUD");
  HotZoneUD->setRange(1, 10);
  hotLabel->setBuddy(HotZoneEd);
  auto* numLabel = new QLabel(QStringLiteral("Nu&mber of points:"), panel);
  NumPEd = Named(new QLineEdit(QStringLiteral("3"), panel), "NumPEd");
  NumPEd->setToolTip(QStringLiteral("Type number of points, then hit Enter"));
  NumPointsUD = Named(new QSpinBox(panel), "NumPointsUD");
  NumPointsUD->setRange(2, 1000);
  NumPointsUD->setValue(3);
  numLabel->setBuddy(NumPEd);
  grid->addWidget(hotLabel, 0, 0);
  grid->addWidget(HotZoneEd, 0, 1);
  grid->addWidget(HotZoneUD, 0, 2);
  grid->addWidget(numLabel, 1, 0);
  grid->addWidget(NumPEd, 1, 1);
  grid->addWidget(NumPointsUD, 1, 2);
  FollowEdit(HotZoneEd, HotZoneUD);
  FollowEdit(NumPEd, NumPointsUD);
  // The hot zone reaches the curve through the edit's text alone. An arrow step to 4 writes "4"
  // into the edit, whose textChanged then runs HotZoneEdChange. FollowEdit sets the same 4 again
  // with signals blocked, so the loop ends there.
  connect(HotZoneEd, &QLineEdit::textChanged, this, [this] { HotZoneEdChange(); });
  connect(HotZoneUD, &QSpinBox::valueChanged, this,
          [this](int v) { HotZoneEd->setText(QString::number(v)); });
  // A typed count is applied on Enter, not on each keystroke, whereas an arrow step on the spin
  // box redistributes the points at once.
  connect(NumPEd, &QLineEdit::returnPressed, this, [this] { NumPEdKeyPress(); });
  connect(NumPointsUD, &QSpinBox::valueChanged, this, [this](int v) { NumPointsUDClick(v); });

  auto* buttons = new QHBoxLayout;
  auto* fit = Named(new QPushButton(QStringLiteral("&Fit"), panel), "FitSnakeBut");
  auto* reset = Named(new QPushButton(QStringLiteral("&Reset"), panel), "ResetSnakeBut");
  auto* drop = Named(new QPushButton(QStringLiteral("Project"), panel), "SnakeDropBut");
  drop->setToolTip(QStringLiteral("Project all curve points on a target surface."));
  auto* del = Named(new QToolButton(panel), "DeleteSnakePtBut");
  del->setText(QStringLiteral("Delete"));
  // The main part of the button deletes the last point; its arrow part opens the menu that clears
  // the whole curve.
  del->setPopupMode(QToolButton::MenuButtonPopup);
  del->setToolTip(QStringLiteral("Delete last curve point"));
  auto* delMenu = new QMenu(del);
  QAction* whole = delMenu->addAction(QStringLiteral("Delete &Whole Curve"), this,
                                      [this] { DeleteCurrentSnakePoints(); });
  whole->setToolTip(QStringLiteral("Delete all points of curve"));
  del->setMenu(delMenu);
  connect(fit, &QPushButton::clicked, this, [this] { FitSnakeButClick(); });
  connect(reset, &QPushButton::clicked, this, [this] { ResetSnakeButClick(); });
  connect(drop, &QPushButton::clicked, this, [this] { SnakeDropButClick(); });
  connect(del, &QToolButton::clicked, this, [this] { DeleteSnakePtButClick(); });
  for (QPushButton* b : {fit, reset, drop}) buttons->addWidget(b);
  buttons->addWidget(del);
  grid->addLayout(buttons, 2, 0, 1, 3);
}

// Loads the curve's values into the panel. The spin boxes are set with their signals blocked,
// because showing a curve must not run the handlers that alter it.
void TDigitizeForm::SelectSnake(TDigSnake& curve)
{
  {
    const QSignalBlocker blockHot(HotZoneUD);
    HotZoneUD->setValue(curve.hotZone / 10);
    HotZoneEd->setText(QString::number(curve.hotZone / 10));
  }
  // Comes before the count is read, so the controls and the centring below use the points as this
  // call leaves them.
  MoveSnakeToGuessPos(xray_, curve);
  const auto count = static_cast<int>(curve.activePoints.size());
  {
    const QSignalBlocker blockNum(NumPointsUD);
    // The spin box clamps to its range of 2 to 1000, so an empty curve shows 2 here and 0 in the
    // edit. FollowEdit ignores that 0 as out of range, and both controls are disabled below 3
    // points.
    NumPointsUD->setValue(count);
  }
  NumPEd->setText(QString::number(count));
  NumPointsUD->setEnabled(count >= 3);
  NumPEd->setEnabled(count >= 3);
  if (links_.AutoCentre()) CenterOnSnake(curve);
}

// Centres the display on the mean of the curve's valid points and leaves the view alone when no
// mean can be formed. In the default rounding mode nearbyint sends ties to the even number, so
// 12.5 becomes 12.
void TDigitizeForm::CenterOnSnake(TDigSnake& curve)
{
  std::vector<TXRPoint*> points(curve.activePoints.begin(), curve.activePoints.end());
  double x = 0, y = 0, z = 0;
  if (!AverageOfValidPoints(points, x, y, z)) return;
  xray_.TransferFrom();
  links_.CentreDisplay(std::nearbyint(x), std::nearbyint(y));
}

// Runs on each text change, so half-typed input is normal: an empty field, 0 or 11 turns the edit
// red and the curve keeps its last accepted hot zone. The stored value is ten times the one shown,
// so 7 is kept as 70; SelectSnake divides by ten to show it.
void TDigitizeForm::HotZoneEdChange()
{
  if (nowChanging_) return;
  TDigSnake* curve = CurrentSnake();
  if (!curve) return;
  bool ok = false;
  const int value = HotZoneEd->text().toInt(&ok);
  const bool good = ok && value >= HotZoneUD->minimum() && value <= HotZoneUD->maximum();
  SetEditColour(HotZoneEd, good);
  if (!good) return;
  curve->hotZone = 10 * value;
  xray_.TransferFrom();
}

void TDigitizeForm::NumPEdKeyPress()
{
  TDigSnake* curve = CurrentSnake();
  if (!curve) return;
  bool ok = false;
  int value = NumPEd->text().toInt(&ok);
  // Text that is not an integer falls back to the spin box, which holds the last number in range.
  if (!ok) value = NumPointsUD->value();
  // The lower bound is excluded here: with a range of 2 to 1000, Enter acts on 3 to 1000.
  if (value <= NumPointsUD->minimum() || value > NumPointsUD->maximum()) return;
  // A change in the number of points must not alter whether the curve counts as edited, so the
  // flag is put back after DistributePoints, whatever that call does to it.
  const bool wasDirty = curve->isDirty;
  curve->DistributePoints(value);
  curve->isDirty = wasDirty;
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  xray_.CorrectedPoint();
}

void TDigitizeForm::NumPointsUDClick(int value)
{
  if (nowChanging_) return;
  TDigSnake* curve = CurrentSnake();
  if (!curve || value < NumPointsUD->minimum() || value > NumPointsUD->maximum()) return;
  const bool wasDirty = curve->isDirty;
  curve->DistributePoints(value);
  curve->isDirty = wasDirty;
  // Brings the edit in line with the arrows. This does not come back here, since FollowEdit blocks
  // the spin box's signals and setText does not emit returnPressed.
  NumPEd->setText(QString::number(value));
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  xray_.CorrectedPoint();
}

// Works for new datasets only (redigFlag_ 0). The curve itself tells which class of reference
// object it needs; 0 means there is nothing to relocate against, and the method ends without a
// message.
void TDigitizeForm::FitSnakeButClick()
{
  TDigSnake* curve = CurrentSnake();
  if (redigFlag_ != 0 || !curve) return;
  const int32_t needs = curve->RelocateObjectRequired();
  if (needs == 0) return;
  TRadChild* target = links_.ReferenceOfClass(needs);
  if (!target) {
    ShowTaskMessage(this, QStringLiteral("Cannot relocate curve points"),
                    needs == ReferenceImage
                        ? QStringLiteral("Set an Image as the Reference Object.")
                        : QStringLiteral("Set a Mesh as the Reference Object."),
                    tdiNone, tcbClose, tcbClose);
    return;
  }
  // Declared at method level so that it lives until the return, through the relocation and the
  // refresh, while the wait cursor ends with its inner block.
  const TSearchSegmentsShown segments;
  xray_.TransferTo();
  {
    const TWaitCursor wait;
    curve->RelocatePoints(xray_, target);
  }
  // Fitting counts as an edit of the curve, unlike projecting or redistributing, which restore the
  // flag.
  curve->isDirty = true;
  CBPoints->update();
  xray_.CorrectedPoint();
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
}

void TDigitizeForm::ResetSnakeButClick()
{
  TDigSnake* curve = CurrentSnake();
  if (redigFlag_ != 0 || !curve) return;
  // The curve is found by identity, and its index picks the counterpart in DigSnakesTmpl, so both
  // lists must keep the same order. The double bound leaves a curve without a counterpart
  // uncopied.
  for (size_t i = 0; i < type_.DigSnakes.size() && i < type_.DigSnakesTmpl.size(); ++i)
    if (type_.DigSnakeAt(i) == curve) curve->CopyFrom(type_.DigSnakesTmpl[i].get());
  // Cleared after the copy and before CBPointsChange, so the element is applied again as an
  // unedited curve.
  curve->isDirty = false;
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  CBPointsChange();
}

// Has no redigFlag_ test, so unlike fit and reset it also works while re-digitizing. The edited
// flag is kept across the projection.
void TDigitizeForm::SnakeDropButClick()
{
  TDigSnake* curve = CurrentSnake();
  if (!curve) return;
  TRadChild* target = links_.ReferenceOfClass(ReferenceAnySurface);
  if (!target) {
    ShowTaskMessage(this, QStringLiteral("Cannot project points"),
                    QStringLiteral("Set a mesh, volume or image as the Reference Object"), tdiError,
                    tcbClose, tcbClose);
    return;
  }
  {
    const TWaitCursor wait;
    const bool wasDirty = curve->isDirty;
    curve->ProjectPoints(target);
    curve->isDirty = wasDirty;
  }
  CBPoints->update();
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  xray_.CorrectedPoint();
}

void TDigitizeForm::DeleteSnakePtButClick()
{
  TDigSnake* curve = CurrentSnake();
  // With no points left, nothing is marked as changed.
  if (!curve || curve->activePoints.empty()) return;
  curve->activePoints.pop_back();
  curve->isDirty = true;
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  CBPointsChange();
}

// Empties the curve in one step but keeps the curve itself. It is marked as edited before
// CBPointsChange applies the element again, even if it had no points.
void TDigitizeForm::DeleteCurrentSnakePoints()
{
  TDigSnake* curve = CurrentSnake();
  if (!curve) return;
  curve->activePoints.clear();
  curve->isDirty = true;
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  CBPointsChange();
}
