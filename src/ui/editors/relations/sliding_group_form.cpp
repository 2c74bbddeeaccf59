/*
 * Edits which sliding mode, and for curves which curve, the digitized points have in the current
 * sliding group. List rows are tied to points by name, and a point's mode and curve are found at
 * its position in the group's parallel lists. A change of selection runs PointsLBClick, which
 * shows the common mode and curve; a click on a radio button runs SlidingRGClick, which writes the
 * mode and then refreshes the display through PointsLBClick. Those two call each other, and the
 * shared updating_ flag ends the loop.
 */
#include "ui/editors/relations/sliding_group_form.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/sliding_mode_icon.h"
#include "ui/editors/widgets/element_row_delegate.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// Mode numbers also index RadioButtons and ActionSel, so this value has to stay within their five
// entries.
constexpr int kIgnored = kNotSliding;

}  // namespace

TSlidingGroupForm::TSlidingGroupForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("SlidingGroupForm"));
  setWindowTitle(QStringLiteral("Sliding Groups"));
  theElementType = xrSlidingGroup;
  SetHelpContext(236);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PointsLB = Named(new QListWidget(ClientArea()), "PointsLB");
  PointsLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PointsLB->setToolTip(QStringLiteral("Right-click for selection menu."));
  // The mode's picture at the left edge, the name after it, 4 design pixels of room;
  // without a group the rows stay empty.
  PointsLB->setItemDelegate(new TElementRowDelegate(
      PointsLB,
      [](QPainter& painter, const QRect& square, const QModelIndex& index) {
        index.data(Qt::DecorationRole).value<QIcon>().paint(&painter, square);
      },
      {0, 16, 4}, [this](const QModelIndex&) { return Current() != nullptr; }));
  auto* label = Named(
      new QLabel(QStringLiteral("Select &points and set their sliding parameters:"), ClientArea()),
      "Label1");
  label->setBuddy(PointsLB);
  layout->addWidget(label);
  layout->addWidget(PointsLB, 1);

  SemilandGB = Named(new QGroupBox(QStringLiteral("Sliding"), ClientArea()), "SemilandGB");
  auto* group = new QVBoxLayout(SemilandGB);
  const char* captions[] = {"&Fixed (No sliding)", "On &Curve (1 DoF):", "On &Surface (2 DoF)",
                            "Fr&ee (3 DoF)", "&Ignored"};
  // The loop index is the mode itself, used as tag, array index and argument of the click handler.
  // Only the object names count from one: mode 0 is RadioButton1.
  for (int mode = 0; mode < 5; ++mode) {
    auto* radio = Named(new QRadioButton(QString::fromLatin1(captions[mode]), SemilandGB),
                        ("RadioButton" + QByteArray::number(mode + 1)).constData());
    SetTag(radio, mode);
    RadioButtons[size_t(mode)] = radio;
    group->addWidget(radio);
    // The clicked signal comes from the user's click and not from setChecked, so PointsLBClick can
    // set the buttons without starting this handler.
    connect(radio, &QRadioButton::clicked, this, [this, mode] { SlidingRGClick(mode); });
    // Created inside the loop so that the curve list sits directly under the "On Curve" button.
    if (mode == 1) {
      SlidingCurvesCB = Named(new QComboBox(SemilandGB), "SlidingCurvesCB");
      SlidingCurvesCB->setMaxVisibleItems(15);
      group->addWidget(SlidingCurvesCB);
    }
  }
  RadioButtons[0]->setChecked(true);
  layout->addWidget(SemilandGB);
  SelectBut = Named(new QPushButton(QStringLiteral("Se&lect..."), ClientArea()), "SelectBut");
  layout->addWidget(SelectBut);

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  ActionSelectAll = Named(PopupMenu1->addAction(QStringLiteral("Select &All")), "ActionSelectAll");
  ActionSelectInverse =
      Named(PopupMenu1->addAction(QStringLiteral("Select &Inverse")), "ActionSelectInverse");
  QMenu* sub = Named(PopupMenu1->addMenu(QStringLiteral("Select")), "PopMenuSelSub");
  const char* modes[] = {"&Fixed", "On &Curve", "On &Surface", "Fr&ee", "&Ignored"};
  for (int mode = 0; mode < 5; ++mode) {
    QAction* action = Named(sub->addAction(QString::fromLatin1(modes[mode])),
                            ("ActionSel" + QByteArray::number(mode)).constData());
    SetTag(action, mode);
    ActionSel[size_t(mode)] = action;
    connect(action, &QAction::triggered, this, [this, mode] { ActionSelExecute(mode); });
  }
  PointsLB->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PointsLB, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(PointsLB->mapToGlobal(at)); });
  connect(ActionSelectAll, &QAction::triggered, this, [this] { SelectAllOrInverse(false); });
  connect(ActionSelectInverse, &QAction::triggered, this, [this] { SelectAllOrInverse(true); });
  connect(PointsLB, &QListWidget::itemSelectionChanged, this, &TSlidingGroupForm::PointsLBClick);
  connect(SlidingCurvesCB, &QComboBox::activated, this, &TSlidingGroupForm::SlidingCurvesCBChange);
  connect(SelectBut, &QPushButton::clicked, this, &TSlidingGroupForm::SelectButClick);
  // Closing the menu, also from the list's own pop-up, holds off the next Select click.
  popupGuard_ = NewPopupGuard(this);
  connect(PopupMenu1, &QMenu::aboutToHide, popupGuard_, qOverload<>(&QTimer::start));
}

TXRSlidingGroup* TSlidingGroupForm::Current() const
{
  // Null when there is no current element or it is not a sliding group; the handlers test for this
  // before they touch theXRType.
  return dynamic_cast<TXRSlidingGroup*>(CurrentElement());
}

void TSlidingGroupForm::FormActivateExtra()
{
  if (!theXRType) return;
  // Filling and clearing the list would otherwise report selection changes, and PointsLBClick
  // would run on a half-built list.
  const QSignalBlocker block(PointsLB);
  FillLBNames(PointsLB, theXRType->DigPoints);
  PointsLB->clearSelection();
  RefreshPictures();
}

void TSlidingGroupForm::FormShow()
{
  // The curve names are refilled at each showing, but the points only when the list is still
  // empty, which keeps an existing selection.
  if (theXRType) {
    const QSignalBlocker block(SlidingCurvesCB);
    FillCBNames(SlidingCurvesCB, theXRType->DigSnakes);
  }
  if (PointsLB->count() == 0) FormActivateExtra();
  TTemplateForm::FormShow();
}

void TSlidingGroupForm::MainCBChange(QObject*)
{
  if (Current()) {
    // Set around the refresh so that the SlidingRGClick call made by PointsLBClick does not
    // refresh again. RefreshPictures is therefore called here explicitly.
    updating_ = true;
    EnableAll();
    PointsLBClick();
    RefreshPictures();
    updating_ = false;
  } else {
    DisableAllButNew();
    RefreshPictures();
  }
  MainServices().DrawDisplay();
}

// Finds the point by the row's text, then uses its position in the group's points as the index
// into slidingModes: a member at position 2 has slidingModes[2]. The two lists must therefore stay
// the same length and in the same order. A null lookup result counts as a non-member even if the
// search matches something.
int TSlidingGroupForm::ModeOfItem(int row) const
{
  const TXRSlidingGroup* g = Current();
  const QListWidgetItem* item = PointsLB->item(row);
  if (!g || !item) return kIgnored;
  const TXRayElement* point = theXRType->FindElement(item->text().toStdString(), xrDigPoint);
  const auto it = std::find(g->points.begin(), g->points.end(), point);
  return point && it != g->points.end() ? g->slidingModes[size_t(it - g->points.begin())]
                                        : kIgnored;
}

// Returns the points in list order, not in the order of selection, and skips names that no longer
// resolve to a digitized point. Needs a non-null theXRType if there are rows.
std::vector<TDigPoint*> TSlidingGroupForm::SelectedLandmarks() const
{
  std::vector<TDigPoint*> points;
  for (int row = 0; row < PointsLB->count(); ++row)
    if (PointsLB->item(row)->isSelected())
      if (auto* point = dynamic_cast<TDigPoint*>(
              theXRType->FindElement(PointsLB->item(row)->text().toStdString(), xrDigPoint)))
        points.push_back(point);
  return points;
}

void TSlidingGroupForm::RefreshPictures()
{
  for (int row = 0; row < PointsLB->count(); ++row)
    PointsLB->item(row)->setIcon(SlidingModeIcon(ModeOfItem(row)));
}

// Brings the radio buttons and the curve list into line with the selection, in two passes: first
// the common mode, then the curve. Selected modes 1, 1, 0 end as -1 and leave all the buttons
// unchecked; 1, 1 checks "On Curve" and enables the curve list.
void TSlidingGroupForm::PointsLBClick()
{
  TXRSlidingGroup* g = Current();
  if (!g) return;
  // Remembered and restored at the end, because MainCBChange calls this with the flag already set
  // and still relies on it afterwards.
  const bool wasUpdating = updating_;
  updating_ = true;
  {
    const QSignalBlocker block(SlidingCurvesCB);
    SlidingCurvesCB->setCurrentIndex(-1);
  }
  // Stays -1 when nothing is selected and returns to -1 at the first differing mode.
  int common = -1;
  bool first = true;
  for (int row = 0; row < PointsLB->count(); ++row) {
    if (!PointsLB->item(row)->isSelected()) continue;
    const int mode = ModeOfItem(row);
    if (first) {
      common = mode;
      first = false;
    } else if (mode != common) {
      common = -1;
      break;
    }
  }
  for (QRadioButton* radio : RadioButtons) {
    // An exclusive radio button refuses to be unchecked while it is the checked one of its group,
    // so exclusiveness is lifted for a moment to allow a state with none checked.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  if (common >= 0) {
    RadioButtons[size_t(common)]->setChecked(true);
    SlidingRGClick(common);  // as the check of a radio button by the program does
  }
  // The curve shared by the selected points that have one.
  TXRayElement* curve = nullptr;
  bool differs = false;
  for (int row = 0; row < PointsLB->count() && !differs; ++row) {
    if (!PointsLB->item(row)->isSelected()) continue;
    const TXRayElement* point =
        theXRType->FindElement(PointsLB->item(row)->text().toStdString(), xrDigPoint);
    const auto it = std::find(g->points.begin(), g->points.end(), point);
    TXRayElement* own =
        point && it != g->points.end() ? g->slidingCurves[size_t(it - g->points.begin())] : nullptr;
    if (!curve)
      curve = own;
    else if (own != curve)
      differs = true;
  }
  // A curve can be chosen only while the whole selection slides on curves; mixed modes or an empty
  // selection give -1 and disable the list.
  SlidingCurvesCB->setEnabled(common == 1);
  if (curve && !differs) {
    const QSignalBlocker block(SlidingCurvesCB);
    SelectCBText(SlidingCurvesCB, Q(curve->name));
  }
  updating_ = wasUpdating;
}

// Writes the mode to the selected points. After a user's click it also refreshes the list, and
// PointsLBClick then calls back here with updating_ set; that inner call skips the refresh, so the
// recursion ends after one level.
void TSlidingGroupForm::SlidingRGClick(int mode)
{
  TXRSlidingGroup* g = Current();
  if (!g) return;
  // Only a real change marks the template: re-applying the mode the selection already
  // has (as every click in the list does) leaves it unchanged.
  SetSlidingMode(*theXRType, *g, SelectedLandmarks(), mode);
  if (!updating_) {
    RefreshPictures();
    PointsLBClick();
  }
  MainServices().DrawDisplay();
}

void TSlidingGroupForm::SlidingCurvesCBChange()
{
  TXRSlidingGroup* g = Current();
  if (!g) return;
  // The choice is passed on by name lookup among the curves and applies to the whole selection at
  // once.
  SetSlidingCurve(*theXRType, *g, SelectedLandmarks(),
                  theXRType->FindElement(SlidingCurvesCB->currentText().toStdString(), xrDigSnake));
}

void TSlidingGroupForm::ActionSelExecute(int mode)
{
  // Without a group ModeOfItem reports "ignored" for the rows, so choosing that mode would select
  // the entire list.
  if (!Current()) return;
  {
    // Holds back the per-row selection signals; the single PointsLBClick below replaces them once
    // the selection is complete.
    const QSignalBlocker block(PointsLB);
    for (int row = 0; row < PointsLB->count(); ++row)
      PointsLB->item(row)->setSelected(ModeOfItem(row) == mode);
  }
  RefreshPictures();
  PointsLBClick();
}

void TSlidingGroupForm::SelectAllOrInverse(bool inverse)
{
  {
    const QSignalBlocker block(PointsLB);
    for (int row = 0; row < PointsLB->count(); ++row) {
      QListWidgetItem* item = PointsLB->item(row);
      // Without inverse the first test is already true and the row gets selected; with it, the
      // row's own state is flipped.
      item->setSelected(!inverse || !item->isSelected());
    }
  }
  RefreshPictures();
  PointsLBClick();
}

void TSlidingGroupForm::SelectButClick()
{
  PopupGuardedMenu(*popupGuard_, *PopupMenu1, *SelectBut);
}
