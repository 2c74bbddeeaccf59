// The digitize window's commands that take coordinates from elsewhere: "&Get" with its
// "Get All Points not Digitised", and the "Auto Digitize..." menu of warp, projection and
// relocation. Positions taken from a reference, projected or relocated are kept as
// recorded positions so that the statistics and later clicks see them; warped ones are
// not, and count as auto-located.
#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "document/elements/tracing_windows.h"
#include "document/patient/rad_dirty.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/reference_commands.h"

namespace {

// The menu owns the new action; the caller only has to connect it.
QAction* MenuItem(QMenu* menu, const char* caption, const char* hint, const char* longHint)
{
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setToolTip(QString::fromUtf8(hint));
  action->setStatusTip(QString::fromUtf8(longHint));
  return action;
}

}  // namespace

void TDigitizeForm::BuildReferenceControls(QHBoxLayout* row)
{
  GetRBut = Named(new QPushButton(QStringLiteral("&Get"), this), "GetRBut");
  GetRBut->setToolTip(QStringLiteral("Get Coordinates from Reference"));
  // With this policy Qt builds the right-click menu from the button's own actions, so no handler
  // opens it.
  GetRBut->setContextMenuPolicy(Qt::ActionsContextMenu);
  GetRBut->addAction(Named(new QAction(QStringLiteral("Get All Points not Digitised"), GetRBut),
                           "PopMenuGetRAll"));
  // Takes the first action of the button, so the one added just above must stay the first.
  connect(GetRBut->actions().front(), &QAction::triggered, this, [this] { PopMenuGetRAllClick(); });
  connect(GetRBut, &QPushButton::clicked, this, [this] { BitBtnGetRefClick(); });
  row->addWidget(GetRBut);

  AutoDigitizeTPSBut =
      Named(new QPushButton(QStringLiteral("Auto Digitize..."), this), "AutoDigitizeTPSBut");
  AutoDigitizeTPSBut->setToolTip(QStringLiteral("Auto-digitize, Project, Relocate."));
  connect(AutoDigitizeTPSBut, &QPushButton::clicked, this, [this] { AutoDigitizeTPSButClick(); });
  row->addWidget(AutoDigitizeTPSBut);
  TimerPopup = NewPopupGuard(this);

  QMenu* menu = PopupMenuDigitizeTPS = Named(new QMenu(AutoDigitizeTPSBut), "PopupMenuDigitizeTPS");
  // A QMenu shows no tool tips unless told to, and the hints given to MenuItem would stay hidden.
  menu->setToolTipsVisible(true);
  AddMenuTitle(menu, QStringLiteral("Auto Digitize"), "AutoDigitizeTitle");
  connect(MenuItem(menu, "Digitise Remaining via TPS Warping and Project...",
                   "Digitise remaining protocol points via TPS warping, then project on surface",
                   "Digitise all remaining points and curves of Protocol via TPS warping, then "
                   "project them."),
          &QAction::triggered, this, [this] { PopMenuDigitizeTPSandProjectClick(); });
  menu->addSeparator();
  connect(MenuItem(menu, "Digitise Remaining Protocol via TPS Warping...",
                   "Digitise remaining protocol points via TPS warping",
                   "Digitise all remaining points and curves of Protocol via TPS warping."),
          &QAction::triggered, this, [this] { PopMenuDigitizeTPSClick(); });
  connect(MenuItem(menu, "Project Points on Compatible Surface",
                   "Project points on the closest surface with compatible direction",
                   "Project all points on the reference surface."),
          &QAction::triggered, this, [this] { PointsProject(true); });
  connect(MenuItem(menu, "Project Points on Surface", "Project points on the closest surface",
                   "Project all points on the reference surface."),
          &QAction::triggered, this, [this] { PointsProject(false); });
  menu->addSeparator();
  connect(MenuItem(menu, "Relocate Points on Surface", "Relocate points",
                   "Relocate points by moving them on the surface."),
          &QAction::triggered, this, [this] { PopMenuDigitizeRefineClick(); });
}

// Each pair holds an index into pointList_ and a position. With replace the earlier positions of
// that landmark are dropped, otherwise the new one is appended: a landmark with two positions ends
// with one or with three. An empty list changes nothing but still repaints.
void TDigitizeForm::RecordPlaced(const std::vector<std::pair<size_t, vectord3>>& placed,
                                 bool replace)
{
  for (const auto& [i, at] : placed) {
    // An index beyond the list is skipped, so one such pair does not stop the others from being
    // recorded.
    if (i >= pointList_.size()) continue;
    if (replace) pointList_[i].clear();
    pointList_[i].push_back(at);
  }
  Repaint();
}

// Serves the current landmark if there is one, otherwise the current curve. A landmark's position
// goes through DigitizePoint, while a curve is copied whole and its controls are brought into line
// here. Cancelling the choice of source changes nothing.
void TDigitizeForm::BitBtnGetRefClick()
{
  TDigPoint* point = CurrentPoint();
  TDigSnake* curve = point ? nullptr : CurrentSnake();
  if (!point && !curve) return;
  TRadiograph* source = nullptr;
  if (!ChooseCoordinateSource(this, xray_, TracingContext().theReference(), source)) return;
  if (point) {
    TXRPoint* from = SourcePointOf(xray_, source, point->name);
    // A source landmark that exists but holds no valid position is treated like a missing one: the
    // user is told and nothing is digitized.
    if (!from || !from->GetValid()) {
      ShowNotInReference(this, false, point->name);
      return;
    }
    xray_.DigitizePoint(from->GetX(), from->GetY(), from->GetZ(), nullptr, false);
    return;
  }
  TDigSnake* from = SourceCurveOf(xray_, source, curve->name);
  if (!from) {
    ShowNotInReference(this, true, curve->name);
    return;
  }
  xray_.TransferTo();
  curve->CopySnake(from);
  curve->isDirty = true;
  // Counted after the copy, so it is the number of active points taken over from the source.
  const auto count = static_cast<int>(curve->activePoints.size());
  {
    // Without the blockers, setValue would emit change signals for values that merely mirror the
    // copied curve. They cover the two spin boxes only; nowChanging_ spans the text edits as well.
    const QSignalBlocker blockHot(HotZoneUD), blockCount(NumPointsUD);
    nowChanging_ = true;
    // The controls show a tenth of the stored hot zone: 50 appears as 5.
    HotZoneUD->setValue(curve->hotZone / 10);
    HotZoneEd->setText(QString::number(curve->hotZone / 10));
    NumPointsUD->setValue(count);
    NumPEd->setText(QString::number(count));
    nowChanging_ = false;
  }
  // The number of points can be changed only for a curve with at least three active points; with
  // two, both controls are disabled.
  NumPointsUD->setEnabled(count >= 3);
  NumPEd->setEnabled(count >= 3);
  xray_.SetDirty(true, d_DigitizeDirtySnake, "");
  xray_.CorrectedPoint();
  Repaint();
}

void TDigitizeForm::PopMenuGetRAllClick()
{
  TXRProtocol* protocol = CurrentProtocol();
  // Tested before the source is asked for, so the user gets no dialog when there is no protocol to
  // fill.
  if (!protocol) return;
  TRadiograph* source = nullptr;
  if (!ChooseCoordinateSource(this, xray_, TracingContext().theReference(), source)) return;
  // Appends rather than replaces, so positions already recorded for a landmark survive.
  RecordPlaced(GetAllPointsNotDigitised(xray_, source, *protocol), false);
}

void TDigitizeForm::AutoDigitizeTPSButClick()
{
  PopupGuardedMenu(*TimerPopup, *PopupMenuDigitizeTPS, *AutoDigitizeTPSBut);
}

// Returns whether the warp ran, which the combined command needs. The warped positions do not pass
// through RecordPlaced, so the repaint has to be done here.
bool TDigitizeForm::PopMenuDigitizeTPSClick()
{
  const bool ran = DigitizeRemainingCommand(links_, xray_,
                                            TracingContext().theReference(), CurrentProtocol());
  if (ran) Repaint();
  return ran;
}

void TDigitizeForm::PopMenuDigitizeTPSandProjectClick()
{
  // Projection follows only a warp that ran; if the warp did not run, the points stay where they
  // were.
  if (PopMenuDigitizeTPSClick()) PointsProject(true);
}

// Both project commands of the menu end here and differ only in the flag. The projected position
// replaces the earlier ones of its landmark, so repeated projections do not pile up entries.
void TDigitizeForm::PointsProject(bool compatible)
{
  RecordPlaced(ProjectPointsCommand(this, xray_, TracingContext().ReferenceObject(),
                                    CurrentProtocol(), compatible),
               true);
}

// As with projection, the relocated position becomes the only recorded one of its landmark.
void TDigitizeForm::PopMenuDigitizeRefineClick()
{
  RecordPlaced(
      RelocatePointsCommand(this, xray_, TracingContext().ReferenceObject(), CurrentProtocol()),
      true);
}
