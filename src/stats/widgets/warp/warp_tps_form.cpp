/*
 * Runs the window that slides semilandmarks and warps the current record onto the reference.
 * MyUpdate fills the lists from the record's template, and SlidingGroupsCBChange then decides what
 * may be edited: template groups are read-only, the window's own "<Custom>" group is not. Single
 * steps go through RecordedStep, which brackets the change with coordinate snapshots for undo,
 * while slide, project and repeat runs go through SlideProjectRepeatEntry, which lets events
 * through while it works. Because of those events, running_ guards against re-entry, WarpFilling
 * mutes edits while controls are being set, and a stop is passed on by both stop_ and cancel_.
 */
#include "stats/widgets/warp/warp_tps_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/patient/record_link.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/traced/sliding_group_edits.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/widgets/sliding_mode_icon.h"
#include "framework/widgets/task_message.h"
#include "stats/warp/warp_group.h"

namespace {

// The name of the group chosen last, kept while the program runs.
std::string LastSlidingGroupName;

// The position in this array is the sliding mode itself: Radios gives button i the id i, and that
// id is what SetSlidingType receives. Reordering the captions would therefore assign wrong modes;
// "Curve (1 DoF)" has to stay at 1 and "Ignored" at 4.
const char* const SlidingTypeCaptions[] = {"Fixed (No sliding)", "Curve (1 DoF)",
                                           "Surface (2 DoF)", "Free (3 DoF)", "Ignored"};
// The icons of the sliding types, in design pixels.
constexpr int SlidingIconSize = 16;

// The sliding type of a point in a group; 4 when it is no member.
int32_t TypeIn(const TXRSlidingGroup* group, const TXRayElement* point, TXRayElement** curve)
{
  // Cleared before any return, so a caller that passes a curve slot reads null for a missing group
  // or a point outside it.
  if (curve) *curve = nullptr;
  if (!group) return skIgnored;
  for (size_t i = 0; i < group->points.size(); ++i)
    if (group->points[i] == point) {
      // The curves and modes are parallel to points, so index i addresses the same member in all
      // three; at() throws if the arrays ever differ in length.
      if (curve) *curve = group->slidingCurves.at(i);
      return group->slidingModes.at(i);
    }
  return skIgnored;
}

// Makes a button that follows its action: a click triggers the action, and the enabled state and
// text are copied whenever the action changes. Code should therefore enable or rename the action
// and not the button; the run captions such as "Repeat: 3" reach the window this way.
QPushButton* Button(QAction* action, const char* name)
{
  auto* b = Named(new QPushButton(action->text()), name);
  b->setToolTip(action->toolTip());
  QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, b, [b, action] {
    b->setEnabled(action->isEnabled());
    b->setText(action->text());
  });
  return b;
}

QComboBox* List(const char* name, const QStringList& items, int index)
{
  auto* cb = Named(new QComboBox, name);
  cb->addItems(items);
  cb->setCurrentIndex(index);
  return cb;
}

// Button ids are the caption positions, which callers read back with checkedId as option numbers.
// A negative index leaves all buttons unchecked. Object names are the box name plus the id, for
// example "MinimizeRG0" and "MinimizeRG1".
QButtonGroup* Radios(QGroupBox* box, const QStringList& captions, int index)
{
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* r = new QRadioButton(captions[i], box);
    r->setObjectName(box->objectName() + QString::number(i));
    group->addButton(r, i);
    layout->addWidget(r);
  }
  if (index >= 0) group->button(index)->setChecked(true);
  return group;
}

void Check(QButtonGroup* group, int id)
{
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
  // clearing. An id without a button, such as -1, then leaves nothing checked, which is how a
  // mixed selection is shown.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
  group->setExclusive(true);
}

}  // namespace

TWarpTPSForm::TWarpTPSForm(TWarpHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host)), CustomSlidingGroup(std::make_unique<TXRSlidingGroup>())
{
  setObjectName(QStringLiteral("WarpTPSForm"));
  setWindowTitle(QStringLiteral("Semilandmarks and Thin Plate Spline Warping"));
  setModal(false);
  CustomSlidingGroup->name = "<Custom>";
  BuildControls();
}

TWarpTPSForm::~TWarpTPSForm()
{
  // Both signals are raised because a run watches two: the token from stop_ and the cancel flag
  // handed to the slide step.
  stop_.request_stop();
  cancel_ = true;
}

void TWarpTPSForm::BuildControls()
{
  auto action = [this](const char* name, const char* caption, const char* hint) {
    auto* a = Named(new QAction(QString::fromUtf8(caption), this), name);
    a->setToolTip(QString::fromUtf8(hint));
    SetTag(a, 1);
    return a;
  };
  ActionSlide = action("ActionSlide", "Slide",
                       "Slide the points to minimize bending energy or Procrustes distance.");
  ActionProject = action("ActionProject", "Project", "Project points on their curves and surfaces.");
  ActionRepeatSlideProject = action("ActionRepeatSlideProject", "Repeat",
                                    "Repeat Slide and Project for a specified number of times.");
  ActionRndRepeat = action("ActionRndRepeat", "Randomize && Repeat",
                           "Randomize landmark positions, then Repeat Slide and Project, to find "
                           "global minimum.");
  ActionRandomize = action("ActionRandomize", "Randomize", "Randomize landmark positions on curves.");
  ActionProjectWarp = action("ActionProjectWarp", "Project, Fix and Warp", "");
  ActionSelectAll = Named(new QAction(QStringLiteral("Select &All"), this), "ActionSelectAll");
  ActionSelectInverse =
      Named(new QAction(QStringLiteral("Select &Inverse"), this), "ActionSelectInverse");
  const char* selCaptions[] = {"&Fixed", "On &Curve", "On &Surface", "Fr&ee", "&Ignored"};
  // The loop index is the sliding type that SelectByType compares with, so the captions above have
  // to keep the order of the modes.
  for (int i = 0; i < 5; ++i) {
    auto* a = new QAction(QString::fromUtf8(selCaptions[i]), this);
    a->setObjectName(QStringLiteral("ActionSel%1").arg(i));
    SetTag(a, i);
    ActionSel.push_back(a);
    connect(a, &QAction::triggered, this, [this, i] { SelectByType(i); });
  }
  connect(ActionSlide, &QAction::triggered, this, [this] { SlideProjectRepeatEntry(wxmSlide); });
  connect(ActionProject, &QAction::triggered, this, [this] { SlideProjectRepeatEntry(wxmProject); });
  connect(ActionRepeatSlideProject, &QAction::triggered, this,
          [this] { SlideProjectRepeatEntry(wxmRepeat); });
  connect(ActionRndRepeat, &QAction::triggered, this,
          [this] { SlideProjectRepeatEntry(wxmRndRepeat); });
  // No control is bound to it.
  ActionRepeatSlideProjectAll = Named(new QAction(QStringLiteral("Repeat for all datasets"), this),
                                      "ActionRepeatSlideProjectAll");
  SetTag(ActionRepeatSlideProjectAll, 1);
  connect(ActionRepeatSlideProjectAll, &QAction::triggered, this,
          &TWarpTPSForm::RepeatSlideProjectAll);
  connect(ActionRandomize, &QAction::triggered, this, [this] {
    TWaitCursor wait;
    RecordedStep([this] { DoRandomize_Entry(); });
  });
  connect(ActionProjectWarp, &QAction::triggered, this, &TWarpTPSForm::ProjectWarpClick);
  connect(ActionSelectAll, &QAction::triggered, this, [this] {
    PointsLB->selectAll();
    RepaintPoints();
  });
  connect(ActionSelectInverse, &QAction::triggered, this, [this] {
    for (int i = 0; i < PointsLB->count(); ++i)
      PointsLB->item(i)->setSelected(!PointsLB->item(i)->isSelected());
    RepaintPoints();
  });

  auto* top = new QVBoxLayout(this);
  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(new QLabel(QStringLiteral("Sliding/Warping Group:")));
  SlidingGroupsCB = Named(new QComboBox, "SlidingGroupsCB");
  SetTag(SlidingGroupsCB, 1);
  groupRow->addWidget(SlidingGroupsCB, 1);
  top->addLayout(groupRow);
  connect(SlidingGroupsCB, &QComboBox::activated, this, &TWarpTPSForm::SlidingGroupsCBChange);

  PgCtrl = Named(new QTabWidget, "PgCtrl");
  SetTag(PgCtrl, 1);
  auto* slidePage = new QWidget;
  slidePage->setObjectName(QStringLiteral("TabSliding"));
  auto* sl = new QVBoxLayout(slidePage);
  SlideBut = Button(ActionSlide, "SlideBut");
  ProjectBut = Button(ActionProject, "ProjectBut");
  RepeatBut = Button(ActionRepeatSlideProject, "RepeatBut");
  RndRepeatBut = Button(ActionRndRepeat, "RndRepeatBut");
  RandomizeBut = Button(ActionRandomize, "RandomizeBut");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {SlideBut, ProjectBut, RandomizeBut}) buttons->addWidget(b);
  sl->addLayout(buttons);
  auto* repeatRow = new QHBoxLayout;
  repeatRow->addWidget(RepeatBut);
  repeatRow->addWidget(new QLabel(QStringLiteral("Repetitio&ns:")));
  // The text of the chosen item is parsed with toInt when a run starts, so the items must stay
  // plain integers. Index 2 makes 6 repetitions the default.
  IterateNumCB = List("IterateNumCB", {"1", "3", "6", "12", "24", "30", "60"}, 2);
  repeatRow->addWidget(IterateNumCB);
  repeatRow->addWidget(RndRepeatBut);
  IterateRndNumCB = List("IterateRndNumCB", {"10", "20", "50", "100"}, 0);
  repeatRow->addWidget(IterateRndNumCB);
  sl->addLayout(repeatRow);
  ApplyToAllCB = Named(new QCheckBox(QStringLiteral(
                           "On [Repeat]: Apply to all groups in sequence (except <Custom>)")),
                       "ApplyToAllCB");
  CreateDatasetsCB = Named(new QCheckBox(QStringLiteral("On [Randomize && Repeat]: Create datasets")),
                           "CreateDatasetsCB");
  sl->addWidget(ApplyToAllCB);
  sl->addWidget(CreateDatasetsCB);
  auto* minimizeBox = Named(new QGroupBox(QStringLiteral("Minimized on sliding:")), "MinimizeRG");
  MinimizeRG = Radios(minimizeBox, {"Bending energy", "Procrustes distance"}, 0);
  sl->addWidget(minimizeBox);
  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(new QLabel(QStringLiteral("Sliding step:")));
  // A run receives the index of the chosen line as its step schedule, not the text, so lines may
  // be reworded but not reordered. The default, 6, is the exponential decay.
  SlidingStepCB = List("SlidingStepCB",
                       {"100%", "10%", "5%", "100% for 1/2 of iterations, then 10%",
                        "100% for 1/3 of iterations, then 10%", "100% to 5% (Linear decay)",
                        "100% to 5% (Exponential decay)"},
                       6);
  stepRow->addWidget(SlidingStepCB, 1);
  sl->addLayout(stepRow);
  auto* surfaceBox = Named(new QGroupBox(QStringLiteral("Sliding surface (for all 2-DoF points):")),
                           "SlidingSurfaceRG");
  // The checked id goes to SlidingSurfaceOf in Target: 0 for the reference object, 1 for the
  // default surface of the patient.
  SlidingSurfaceRG = Radios(surfaceBox, {"Reference object", "Default surface of current patient"}, 1);
  sl->addWidget(surfaceBox);
  PgCtrl->addTab(slidePage, QStringLiteral("Semilandmark Sliding"));

  auto* warpPage = new QWidget;
  warpPage->setObjectName(QStringLiteral("TabWarping"));
  auto* wl = new QVBoxLayout(warpPage);
  MatchTPSBut = Named(new QPushButton(QStringLiteral("Warp")), "MatchTPSBut");
  ProjectBut2 = Button(ActionProject, "ProjectBut2");
  ProjectWarpBut = Button(ActionProjectWarp, "ProjectWarpBut");
  auto* warpRow = new QHBoxLayout;
  for (QPushButton* b : {MatchTPSBut, ProjectBut2, ProjectWarpBut}) warpRow->addWidget(b);
  wl->addLayout(warpRow);
  InterWarp = Named(new QCheckBox(QStringLiteral("Interactive Warping")), "InterWarp");
  wl->addWidget(InterWarp);
  WarpAmountTB = Named(new QSlider(Qt::Horizontal), "WarpAmountTB");
  WarpAmountTB->setRange(0, 100);
  // Set before valueChanged is connected further down, so building the window does not start a
  // warp.
  WarpAmountTB->setValue(100);
  WarpAmountTB->setPageStep(10);
  WarpAmountTB->setTickInterval(10);
  WarpAmountTB->setTickPosition(QSlider::TicksBelow);
  wl->addWidget(WarpAmountTB);
  auto* readRow = new QHBoxLayout;
  BendingBut = Named(new QPushButton(QStringLiteral("Bending energy")), "BendingBut");
  NormBendingBut = Named(new QPushButton(QStringLiteral("Normalized bending energy")), "NormBendingBut");
  ProcrustesBut = Named(new QPushButton(QStringLiteral("Procrustes distance")), "ProcrustesBut");
  for (QPushButton* b : {BendingBut, NormBendingBut, ProcrustesBut}) readRow->addWidget(b);
  wl->addLayout(readRow);
  PgCtrl->addTab(warpPage, QStringLiteral("TPS Warping"));
  top->addWidget(PgCtrl);
  connect(MatchTPSBut, &QPushButton::clicked, this, [this] {
    TWaitCursor wait;
    RecordedStep([this] { DoMatchTPS(); });
  });
  connect(BendingBut, &QPushButton::clicked, this, [this] { Readout(0); });
  connect(NormBendingBut, &QPushButton::clicked, this, [this] { Readout(1); });
  connect(ProcrustesBut, &QPushButton::clicked, this, [this] { Readout(2); });
  connect(WarpAmountTB, &QSlider::valueChanged, this, [this] { WarpAmountTBChange(WarpAmountTB); });
  // Qt emits actionTriggered before the new value is set and valueChanged follows. SliderAction
  // can thus save the coordinates for undo before WarpAmountTBChange warps the record.
  connect(WarpAmountTB, &QSlider::actionTriggered, this, &TWarpTPSForm::SliderAction);
  connect(WarpAmountTB, &QSlider::sliderReleased, this, &TWarpTPSForm::EndSliderDrag);

  DrawerHandle = Named(new QToolButton, "DetailsImage");
  DrawerHandle->setArrowType(Qt::DownArrow);
  DrawerHandle->setCheckable(true);
  top->addWidget(DrawerHandle);
  DetailsPanel = Named(new QWidget, "DetailsPanel");
  auto* dl = new QHBoxLayout(DetailsPanel);
  auto* pointsCol = new QVBoxLayout;
  auto* points = Named(new TkzOwnerDrawListBox, "PointsLB");
  points->OnDrawItem = [this](QPainter& canvas, int index, const QRect& rect, bool selected) {
    DrawPointLine(canvas, index, rect, selected);
  };
  // The larger of the font and the icon, and 4 pixels of room.
  points->OnMeasureItem = [this](int) {
    // With a font height of 20 and an icon of 16, where MulDivDPI leaves sizes as they are, a line
    // is max(20, 16) + 4 = 24 pixels high.
    return std::max(std::abs(PointsLB->fontMetrics().height()), MulDivDPI(SlidingIconSize)) +
           MulDivDPI(4);
  };
  PointsLB = points;
  PointsLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PointsLB->setContextMenuPolicy(Qt::ActionsContextMenu);
  PointsLB->addActions({ActionSelectAll, ActionSelectInverse});
  SetTag(PointsLB, 1);
  pointsCol->addWidget(PointsLB);
  auto* selectBut = Named(new QPushButton(QStringLiteral("Select")), "SelectBut");
  auto* selectMenu = new QMenu(selectBut);
  for (QAction* a : ActionSel) selectMenu->addAction(a);
  selectBut->setMenu(selectMenu);
  CopyAttributesBut = Named(new QPushButton(QStringLiteral("Copy Attributes from")), "CopyAttributesBut");
  // The menu starts empty; SlidingGroupsCBChange fills it with the template groups while the
  // custom group is chosen.
  CopyAttributesBut->setMenu(new QMenu(CopyAttributesBut));
  pointsCol->addWidget(selectBut);
  pointsCol->addWidget(CopyAttributesBut);
  dl->addLayout(pointsCol);
  auto* typeCol = new QVBoxLayout;
  SlidingRG = Named(new QGroupBox(QStringLiteral("Sliding type:")), "SlidingRG");
  SetTag(SlidingRG, 1);
  QStringList typeCaptions;
  for (const char* c : SlidingTypeCaptions) typeCaptions << QString::fromUtf8(c);
  SlidingTypes = Radios(SlidingRG, typeCaptions, 0);
  typeCol->addWidget(SlidingRG);
  typeCol->addWidget(new QLabel(QStringLiteral("Sliding curve (for selected points):")));
  SlidingCurvesCB = Named(new QComboBox, "SlidingCurvesCB");
  SetTag(SlidingCurvesCB, 1);
  typeCol->addWidget(SlidingCurvesCB);
  typeCol->addStretch();
  dl->addLayout(typeCol);
  DetailsPanel->setVisible(false);
  top->addWidget(DetailsPanel);
  connect(DrawerHandle, &QToolButton::toggled, this, [this](bool open) {
    DetailsPanel->setVisible(open);
    DrawerHandle->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
    adjustSize();
  });
  connect(PointsLB, &QListWidget::itemSelectionChanged, this, &TWarpTPSForm::SelectionEcho);
  // idClicked and activated come from the user's actions and not from setChecked or
  // setCurrentIndex, so echoing a selection into these controls does not write back into the
  // group.
  connect(SlidingTypes, &QButtonGroup::idClicked, this, &TWarpTPSForm::SlidingRGClick);
  connect(SlidingCurvesCB, &QComboBox::activated, this, &TWarpTPSForm::SlidingCurvesCBChange);

  auto* bottom = new QHBoxLayout;
  ProgressBar1 = Named(new QProgressBar, "ProgressBar1");
  ProgressBar1->setValue(0);
  StopBut = Named(new QPushButton(QStringLiteral("Stop")), "StopBut");
  StopBut->setEnabled(false);
  HelpBut = Named(new QPushButton(QStringLiteral("Help")), "HelpBut");
  bottom->addWidget(ProgressBar1, 1);
  bottom->addWidget(StopBut);
  bottom->addWidget(HelpBut);
  top->addLayout(bottom);
  connect(StopBut, &QPushButton::clicked, this, &TWarpTPSForm::StopButClick);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  // These are disabled for the length of a run. Disabling PgCtrl also disables the buttons and
  // options on its pages, while Stop, Help and the details handle stay outside the list and remain
  // usable.
  runLocked_ = {SlidingGroupsCB, PgCtrl, PointsLB, SlidingRG, SlidingCurvesCB};
}

// The combo box holds plain pointers to groups owned by the template or by this window. They are
// good only as long as those groups exist, so the box has to be refilled by MyUpdate when the
// template or its groups change. Null when nothing is chosen.
TXRSlidingGroup* TWarpTPSForm::ChosenGroup()
{
  const int i = SlidingGroupsCB->currentIndex();
  if (i < 0) return nullptr;
  return static_cast<TXRSlidingGroup*>(SlidingGroupsCB->itemData(i).value<void*>());
}

// Returns the chosen group only if it is the editable custom one, and null for a template group.
// The edit handlers use it as their guard, so a template's own groups are not altered from here.
TXRSlidingGroup* TWarpTPSForm::SlidingGroup()
{
  TXRSlidingGroup* g = ChosenGroup();
  return g == CustomSlidingGroup.get() ? g : nullptr;
}

// Collects the groups from the combo box, in the order listed and without the custom group. The
// same list serves the copy menu, the "apply to all groups" option and the runs.
std::vector<TXRSlidingGroup*> TWarpTPSForm::TemplateGroups()
{
  std::vector<TXRSlidingGroup*> groups;
  for (int i = 0; i < SlidingGroupsCB->count(); ++i) {
    auto* g = static_cast<TXRSlidingGroup*>(SlidingGroupsCB->itemData(i).value<void*>());
    if (g && g != CustomSlidingGroup.get()) groups.push_back(g);
  }
  return groups;
}

// Asks the host anew at each call, so the current record, reference and surface are those of the
// moment. Callers fetch it once per operation and use it for all groups in it.
TWarpTarget TWarpTPSForm::Target()
{
  TWarpTarget t;
  t.current = host_.currentRecord();
  t.reference = WarpReferenceOf(host_.referenceDataset(), t.current);
  t.surface = SlidingSurfaceOf(SlidingSurfaceRG->checkedId(), host_.referenceObject(),
                               host_.currentPatient());
  return t;
}

bool TWarpTPSForm::InterWarpActive() const
{
  // isEnabled is false for a widget with a disabled parent as well, so this also reads false
  // during a run, when PgCtrl is locked, and when MyUpdate has disabled the pages for lack of a
  // usable record.
  return isVisible() && InterWarp->isChecked() && MatchTPSBut->isEnabled();
}

void TWarpTPSForm::MyUpdate(bool always)
{
  if (!always && !isVisible()) return;
  // A run works with the group pointers listed here and lets events through, so a refill arriving
  // in the middle of it is ignored.
  if (running_) return;
  // While this is set, SlidingRGClick and SlidingCurvesCBChange do nothing. Each way out of the
  // method below has to clear it, or the type and curve controls would stay dead.
  WarpFilling = true;
  PointsLB->clear();
  SlidingGroupsCB->clear();
  SlidingCurvesCB->clear();
  TRadiograph* current = host_.currentRecord();
  // The window works only on a record that has a template, is not being digitized and is also the
  // selected one. Otherwise everything is disabled except the form, Help, the details handle and
  // the tab bar, so the user can still look through the pages.
  if (!current || !current->xRType || current->Digitizing || current != host_.selectedRecord()) {
    EnableControlTree(this, false);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(HelpBut),
                       static_cast<QWidget*>(DrawerHandle), static_cast<QWidget*>(PgCtrl)})
      w->setEnabled(true);
    for (int i = 0; i < PgCtrl->count(); ++i) PgCtrl->widget(i)->setEnabled(false);
    for (QAction* a : findChildren<QAction*>()) a->setEnabled(false);
    WarpFilling = false;
    return;
  }
  EnableControlTree(this, true);
  for (int i = 0; i < PgCtrl->count(); ++i) PgCtrl->widget(i)->setEnabled(true);
  for (QAction* a : findChildren<QAction*>()) a->setEnabled(true);
  // Enabling the whole tree has switched Stop on too; only a run may do that, through
  // SetRunLocked.
  StopBut->setEnabled(false);
  TXRayType& type = *current->xRType;
  for (auto& g : type.SlidingGroups)
    SlidingGroupsCB->addItem(Q(g->name), QVariant::fromValue<void*>(g.get()));
  SlidingGroupsCB->addItem(Q(CustomSlidingGroup->name),
                           QVariant::fromValue<void*>(CustomSlidingGroup.get()));
  // Row i of the list stands for DigPointAt(i). Painting, the selection echo and the edits all
  // rely on this, so the list must not be sorted or filtered.
  for (auto& p : type.DigPoints) PointsLB->addItem(Q(p->name));
  for (auto& c : type.DigSnakes) SlidingCurvesCB->addItem(Q(c->name));
  auto inList = [](const TElementOwnList& list, const TXRayElement* e) {
    return std::any_of(list.begin(), list.end(), [e](const auto& x) { return x.get() == e; });
  };
  const TXRSlidingGroup& custom = *CustomSlidingGroup;
  // The custom group outlives the record it was made for and keeps bare pointers to template
  // elements. They are compared by address only, without being followed, since their elements may
  // be gone. A single unknown point or curve empties the whole group; a member with no curve is
  // fine.
  bool stale = false;
  for (size_t i = 0; i < custom.points.size(); ++i)
    stale = stale || !inList(type.DigPoints, custom.points[i]) ||
            (custom.slidingCurves[i] && !inList(type.DigSnakes, custom.slidingCurves[i]));
  if (stale) CustomSlidingGroup->Clear();
  // The old entries captured pointers to groups of the template shown before, so they go before
  // anything could trigger them.
  CopyAttributesBut->menu()->clear();
  if (PointsLB->count() > 0) PointsLB->item(0)->setSelected(true);
  QStringList names;
  for (int i = 0; i < SlidingGroupsCB->count(); ++i) names << SlidingGroupsCB->itemText(i);
  // A remembered name that this template lacks gives -1, which max turns into 0: the first
  // template group, or "<Custom>" when the template has none.
  const int chosen = LastSlidingGroupName.empty()
                         ? 0
                         : std::max(0, IndexOfTextExact(names, Q(LastSlidingGroupName)));
  SlidingGroupsCB->setCurrentIndex(chosen);
  // Setting the index in code does not emit activated, so the handler is called by hand. It must
  // come after the actions were enabled above, because it turns ActionProjectWarp off again for a
  // template group.
  SlidingGroupsCBChange();
  WarpFilling = false;
}

// Opens the type, curve and copy controls for the custom group and closes them for a template
// group. It also remembers the group's name for the next MyUpdate, and runs again after a run to
// set these states anew.
void TWarpTPSForm::SlidingGroupsCBChange()
{
  const bool custom = ChosenGroup() && ChosenGroup() == CustomSlidingGroup.get();
  SlidingRG->setEnabled(custom);
  SlidingCurvesCB->setEnabled(custom);
  ActionProjectWarp->setEnabled(custom);
  QMenu* copyMenu = CopyAttributesBut->menu();
  copyMenu->clear();
  if (custom)
    for (TXRSlidingGroup* g : TemplateGroups())
      connect(copyMenu->addAction(Q(g->name)), &QAction::triggered, this,
              [this, g] { CopyAttributesFrom(*g); });
  CopyAttributesBut->setEnabled(custom && !copyMenu->isEmpty());
  if (TXRSlidingGroup* g = ChosenGroup()) LastSlidingGroupName = g->name;
  RepaintPoints();
}

void TWarpTPSForm::RepaintPoints()
{
  // The rows store only the point names; their icons are worked out from the chosen group at paint
  // time. A change of group or mode therefore needs no refill, just a repaint and a new echo of
  // the selection.
  PointsLB->viewport()->update();
  SelectionEcho();
}

void TWarpTPSForm::DrawPointLine(QPainter& canvas, int index, const QRect& rect, bool selected)
{
  canvas.fillRect(rect, Qt::white);
  if (selected) {
    const QColor selection(198, 211, 239);
    canvas.setPen(selection);
    canvas.setBrush(selection);
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  TRadiograph* current = host_.currentRecord();
  // The current record can change between a refill and a paint, so the row is checked against the
  // present template. A row beyond its points is drawn with the "Ignored" icon.
  const bool listed =
      current && current->xRType && size_t(index) < current->xRType->DigPoints.size();
  const int32_t type =
      listed ? TypeIn(ChosenGroup(), current->xRType->DigPointAt(size_t(index)), nullptr)
             : skIgnored;
  const int side = MulDivDPI(SlidingIconSize);
  // The icon is centred in the height of the line: with a line of 24 and a side of 16 it starts 4
  // pixels below the top.
  PaintSlidingModeIcon(
      canvas, QRect(rect.left(), rect.top() + (rect.height() - side) / 2, side, side), type);
  canvas.setPen(Qt::black);
  canvas.setFont(PointsLB->font());
  canvas.drawText(rect.adjusted(side, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                  PointsLB->item(index)->text());
}

// Shows in the type buttons and the curve box what the selected points have in common. The type is
// checked only if all selected points share it; with an empty or mixed selection no button is
// checked.
void TWarpTPSForm::SelectionEcho()
{
  const bool filling = WarpFilling;
  WarpFilling = true;
  Check(SlidingTypes, -1);
  SlidingCurvesCB->setCurrentIndex(-1);
  TRadiograph* current = host_.currentRecord();
  TXRSlidingGroup* group = ChosenGroup();
  int32_t common = -1;
  bool mixed = false;
  TXRayElement* candidate = nullptr;
  // Needed because a null candidate also means "none yet". With curves A, B, B the second point
  // clears the candidate; without this flag the third would set B and the box would show a curve
  // that the first point does not have.
  bool curveWalkEnded = false;
  if (current && current->xRType)
    for (int i = 0; i < PointsLB->count(); ++i) {
      if (!PointsLB->item(i)->isSelected() || size_t(i) >= current->xRType->DigPoints.size()) continue;
      TXRayElement* curve = nullptr;
      const int32_t type = TypeIn(group, current->xRType->DigPointAt(size_t(i)), &curve);
      if (common < 0) common = type;
      mixed = mixed || type != common;
      if (curveWalkEnded) continue;
      if (!candidate)
        candidate = curve;
      else if (curve != candidate) {
        candidate = nullptr;
        curveWalkEnded = true;
      }
    }
  if (common >= 0 && !mixed) Check(SlidingTypes, common);
  if (candidate) SlidingCurvesCB->setCurrentIndex(SlidingCurvesCB->findText(Q(candidate->name)));
  // A curve can be chosen only when the common type is "Curve" and the group is editable, which
  // the enabled state of SlidingRG tells.
  SlidingCurvesCB->setEnabled(SlidingTypes->checkedId() == skCurve && SlidingRG->isEnabled());
  // Restores the earlier value instead of writing false, since MyUpdate triggers this echo in the
  // middle of its own filling.
  WarpFilling = filling;
}

// The window's sliding kinds are the group's modes, "Ignored" the mode past them.
static_assert(skCurve == 1 && skIgnored == kNotSliding);

// Applies the mode to each selected point, found in the template by its name; an element that is
// no TDigPoint is passed over. The group is written without asking whether it is editable, so
// callers pass the custom group.
void TWarpTPSForm::SetSlidingType(TXRSlidingGroup& aSlidG, int32_t aType)
{
  TRadiograph* current = host_.currentRecord();
  if (!current || !current->xRType) return;
  for (int i = 0; i < PointsLB->count(); ++i) {
    if (!PointsLB->item(i)->isSelected()) continue;
    auto* p = dynamic_cast<TDigPoint*>(current->xRType->FindElement(
        current->xRType->DigPointAt(size_t(i))->name, xrDigPoint));
    if (p) SetLandmarkSlidingMode(aSlidG, p, aType);
  }
}

void TWarpTPSForm::SlidingRGClick()
{
  if (WarpFilling || !SlidingGroup()) return;
  SetSlidingType(*SlidingGroup(), SlidingTypes->checkedId());
  RepaintPoints();
}

void TWarpTPSForm::SlidingCurvesCBChange()
{
  TRadiograph* current = host_.currentRecord();
  TXRSlidingGroup* group = SlidingGroup();
  if (WarpFilling || !group || !current || !current->xRType) return;
  TXRayElement* curve =
      current->xRType->FindElement(SlidingCurvesCB->currentText().toStdString(), xrDigSnake);
  for (int i = 0; i < PointsLB->count(); ++i) {
    if (!PointsLB->item(i)->isSelected()) continue;
    const TXRayElement* p = current->xRType->DigPointAt(size_t(i));
    // Only points that are already members of the group get the curve. Selected points outside it
    // are left alone, and the sliding modes do not change.
    for (size_t k = 0; k < group->points.size(); ++k)
      if (group->points[k] == p) group->slidingCurves.at(k) = curve;
  }
}

void TWarpTPSForm::SelectByType(int32_t type)
{
  TRadiograph* current = host_.currentRecord();
  if (!current || !current->xRType) return;
  // Without the blocker each changed row would run SelectionEcho over the whole list;
  // RepaintPoints does it once at the end. Type 4 also selects points that are not in the group,
  // because TypeIn gives them that value.
  const QSignalBlocker block(PointsLB);
  for (int i = 0; i < PointsLB->count() && size_t(i) < current->xRType->DigPoints.size(); ++i)
    PointsLB->item(i)->setSelected(TypeIn(ChosenGroup(), current->xRType->DigPointAt(size_t(i)),
                                          nullptr) == type);
  RepaintPoints();
}

void TWarpTPSForm::CopyAttributesFrom(TXRSlidingGroup& source)
{
  CustomSlidingGroup->CopyFrom(&source);
  // Set again after the copy so the group keeps its own name whatever the source is called.
  // SlidingGroupsCBChange remembers groups by name, and a template's name here would make the next
  // MyUpdate choose that template group.
  CustomSlidingGroup->name = "<Custom>";
  RepaintPoints();
}

// Runs a change of the current record as one undoable step: coordinates before, the change,
// coordinates after, then the movement goes to the host and the views are redrawn. Without a
// current record the change is not run at all.
template <class Change>
void TWarpTPSForm::RecordedStep(Change change)
{
  TRadiograph* current = host_.currentRecord();
  if (!current) return;
  auto mov = TMovement::BuildSnapshot(mSnapshot);
  current->SaveTransformCoords(mov->undoPList);
  change();
  current->SaveTransformCoords(mov->redoPList);
  host_.keepMovement(*mov, *current);
  MainServices().DrawDisplay();
}

// Warps the current record by the chosen group and, on status 0, passes the same spline and amount
// to the host for the other records. Status 1 ends without a word, any other status shows the
// message. Nothing is recorded for undo here; that is left to the caller, either RecordedStep or
// the slider's snapshot.
void TWarpTPSForm::DoMatchTPS()
{
  T2DRealArray Xinit, Wmatrix;
  const TWarpTarget target = Target();
  const int32_t status = MatchGroupTPS(target, ChosenGroup(), WarpAmount, Xinit, Wmatrix);
  if (status == 0) {
    host_.warpAll(Xinit, Wmatrix, WarpAmount);
  } else if (status != 1) {
    ShowTaskMessage(this, QStringLiteral("Could not warp"),
                    QStringLiteral("Check that Reference Dataset does not contain coincident points."),
                    tdiError, tcbClose, tcbClose);
  }
}

void TWarpTPSForm::DoProjectTPS_Entry()
{
  const TWarpTarget target = Target();
  if (ApplyToAllCB->isChecked()) {
    for (TXRSlidingGroup* g : TemplateGroups()) ProjectGroup(target, *g);
  } else if (TXRSlidingGroup* g = ChosenGroup()) {
    ProjectGroup(target, *g);
  }
  ProgressBar1->setValue(0);
}

// Randomizes the chosen group, or all template groups when that box is checked. The caller wraps
// the call in one RecordedStep, so however many groups were moved, a single undo step covers them.
void TWarpTPSForm::DoRandomize_Entry()
{
  const TWarpTarget target = Target();
  if (ApplyToAllCB->isChecked()) {
    for (TXRSlidingGroup* g : TemplateGroups()) RandomizeGroup(target, *g);
  } else if (TXRSlidingGroup* g = ChosenGroup()) {
    RandomizeGroup(target, *g);
  }
  ProgressBar1->setValue(0);
}

// Projects, makes the selected points fixed in the custom group, then warps. The order matters:
// the warp has to see the points at their projected places and with the new type. Projection and
// warp are recorded as two separate movements.
void TWarpTPSForm::ProjectWarpClick()
{
  TXRSlidingGroup* custom = SlidingGroup();
  if (!custom) return;
  TWaitCursor wait;
  RecordedStep([this] { DoProjectTPS_Entry(); });
  SetSlidingType(*custom, skFixed);
  RepaintPoints();
  RecordedStep([this] { DoMatchTPS(); });
}

void TWarpTPSForm::Readout(int32_t option)
{
  TWaitCursor wait;
  // Option 0 is the bending energy, 1 the normalized bending energy and 2 the Procrustes distance,
  // as connected in BuildControls.
  GroupReadout(Target(), ChosenGroup(), option);
}

void TWarpTPSForm::WarpAmountTBChange(QObject* Sender)
{
  // A slider value of 35 on the range 0 to 100 gives an amount of 0.35. With a null Sender the
  // stored amount is kept and the warp is merely repeated. The amount is stored even when
  // interactive warping is off, for the next press of Warp.
  if (Sender) WarpAmount = float(WarpAmountTB->value()) / float(WarpAmountTB->maximum());
  if (!InterWarp->isChecked()) return;
  DoMatchTPS();
  MainServices().DrawDisplay();
}

void TWarpTPSForm::SliderAction(int action)
{
  TRadiograph* current = host_.currentRecord();
  if (!current || action == QAbstractSlider::SliderNoAction) return;
  // Only the first action of a drag takes the snapshot, so a drag through many values becomes one
  // undo step back to where it began.
  if (!SliderDragActive) {
    SliderDragMovement = TMovement::BuildSnapshot(mSnapshot);
    current->SaveTransformCoords(SliderDragMovement->undoPList);
    SliderDragActive = true;
  }
  // Steps by key, click or wheel end with the change they make; a drag ends on release.
  if (action != QAbstractSlider::SliderMove && !WarpAmountTB->isSliderDown())
    QMetaObject::invokeMethod(this, &TWarpTPSForm::EndSliderDrag, Qt::QueuedConnection);
}

void TWarpTPSForm::EndSliderDrag()
{
  TRadiograph* current = host_.currentRecord();
  if (!SliderDragActive) return;
  // Cleared first, so a further call for the same drag finds nothing to do. If no record is
  // current by now, the movement is dropped without being recorded.
  SliderDragActive = false;
  if (current && SliderDragMovement) {
    current->SaveTransformCoords(SliderDragMovement->redoPList);
    host_.keepMovement(*SliderDragMovement, *current);
  }
  SliderDragMovement.reset();
}

void TWarpTPSForm::SetRunLocked(bool locked)
{
  // Unlocking enables the whole list regardless of what was enabled before the run, so the caller
  // has to choose the group again afterwards.
  for (QWidget* w : runLocked_) w->setEnabled(!locked);
  StopBut->setEnabled(locked);
  if (!locked) {
    StopBut->setText(QStringLiteral("Stop"));
    ActionRepeatSlideProject->setText(QStringLiteral("Repeat"));
    ActionRndRepeat->setText(QStringLiteral("Randomize && Repeat"));
  }
}

void TWarpTPSForm::StopButClick()
{
  // A run takes one stop request; further clicks or a loss of focus meanwhile have no effect. The
  // run does not end here: this only raises the signals, and SlideProjectRepeatEntry unlocks the
  // window once RunWarp has returned.
  if (!running_ || stopping_) return;
  stopping_.emplace();
  stop_.request_stop();
  cancel_ = true;
  StopBut->setText(QStringLiteral("Stopping..."));
  StopBut->setEnabled(false);
}

void TWarpTPSForm::changeEvent(QEvent* event)
{
  // Leaving the window during a run asks it to stop (once the window was active in it).
  if (event->type() == QEvent::ActivationChange && running_) {
    // The event arrives both on gaining and on losing activation. A window that was not active at
    // any time in this run, as when the run was started from elsewhere, does not stop it.
    if (isActiveWindow())
      activeInRun_ = true;
    else if (activeInRun_)
      StopButClick();
  }
  TBaseForm::changeEvent(event);
}

void TWarpTPSForm::RepeatSlideProjectAll()
{
  TQXPatient* patient = host_.currentPatient();
  if (running_ || !patient || !host_.selectRecord) return;
  // The datasets are gathered before the first run and held by links, not bare pointers, because
  // each run lets events through and a record may be gone when its turn comes. Such a link reads
  // null and is skipped.
  std::vector<std::unique_ptr<TRecordLink<TXRay>>> datasets;
  for (int32_t i = 0; i < patient->ChildCount(); ++i)
    if (auto* x = dynamic_cast<TXRay*>(patient->Child(i)))
      datasets.push_back(std::make_unique<TRecordLink<TXRay>>(x));
  for (const auto& link : datasets) {
    TXRay* x = link->get();
    if (!x) continue;
    host_.selectRecord(x);
    // Forced, so the lists are refilled even while the window is hidden: the run below takes its
    // groups from the combo box, which has to hold those of this dataset's template.
    MyUpdate(true);
    SlideProjectRepeatEntry(wxmRepeat);
    // Each run starts with a new stop source, so this tells whether the run just finished was
    // stopped, and a stop then ends the whole series.
    if (stop_.stop_requested()) break;
  }
}

// Carries out one run of the given mode from lock to unlock. It returns only when the run is over,
// but events are handled meanwhile, so the record may vanish; it is touched again only after alive
// has been asked.
void TWarpTPSForm::SlideProjectRepeatEntry(warpExecMode mode)
{
  TRadiograph* current = host_.currentRecord();
  if (running_ || !current) return;
  TRecordLink<TRadiograph> alive(current);
  auto mov = TMovement::BuildSnapshot(mSnapshot);
  current->SaveTransformCoords(mov->undoPList);
  // A stop request cannot be withdrawn from a stop source, so each run needs a new one; otherwise
  // a run after a stopped one would end at once.
  stop_ = std::stop_source();
  cancel_ = false;
  running_ = true;
  activeInRun_ = isActiveWindow();
  SetRunLocked(true);

  TWarpRunOptions o;
  // The settings are read once, before the work begins, so the run keeps the values it was started
  // with.
  o.mode = mode;
  o.repetitions = IterateNumCB->currentText().toInt();
  o.trials = IterateRndNumCB->currentText().toInt();
  o.minimize = MinimizeRG->checkedId();
  o.stepSchedule = SlidingStepCB->currentIndex();
  o.applyToAll = ApplyToAllCB->isChecked();
  o.createDatasets = CreateDatasetsCB->isChecked();

  QPointer<QProgressBar> bar(ProgressBar1);
  // Queued to the window's thread, since progress may be reported from the solver's thread and
  // widgets belong to the GUI thread. Stage 1 sets the range, 2 the value, 3 resets the bar: (1,
  // 200) and then (2, 50) show a quarter. The bar is held by QPointer because a queued call can
  // arrive after it was destroyed.
  auto post = [this, bar](int32_t stage, int32_t value) {
    QMetaObject::invokeMethod(this, [bar, stage, value] {
      if (!bar) return;
      if (stage == 1) {
        bar->setRange(0, value);
        bar->setValue(0);
      } else if (stage == 2) {
        bar->setValue(value);
      } else if (stage == 3) {
        bar->setValue(0);
      }
    }, Qt::QueuedConnection);
  };
  TWarpRunHooks hooks;
  hooks.slide.progress = post;
  hooks.slide.cancel = &cancel_;
  hooks.slide.targetAlive = [&alive] { return alive.get() != nullptr; };
  // Runs the solver on a thread of its own while this one handles events about every 20 ms, which
  // keeps Stop and the progress bar alive. To its caller it is still an ordinary call that returns
  // after the solver has finished.
  hooks.slide.runSolve = [](const std::function<void()>& solve) {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    {
      std::jthread worker([&] {
        try {
          solve();
        } catch (...) {
          // An exception leaving the thread's function would terminate the program, so it is
          // carried over and thrown again on the calling thread. The flag below is set after a
          // failure too, or the waiting loop would not end.
          error = std::current_exception();
        }
        done = true;
      });
      while (!done) {
        TLongRunScope::LetEventsThrough();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    // Read only after the block above has closed: the jthread is joined there, so the worker can
    // no longer be writing error.
    if (error) std::rethrow_exception(error);
  };
  hooks.projectProgress = post;
  hooks.stop = stop_.get_token();
  hooks.repeatCaption = [this](int32_t j) {
    ActionRepeatSlideProject->setText(QStringLiteral("Repeat: %1").arg(j));
  };
  hooks.trialCaption = [this](int32_t k) {
    ActionRndRepeat->setText(QStringLiteral("Randomize && Repeat: %1").arg(k));
  };
  hooks.redraw = [] {
    MainServices().DrawDisplay();
    // Gives a click on Stop the chance to be handled between steps.
    TLongRunScope::LetEventsThrough();
  };
  hooks.keep = host_.keepMovement;
  hooks.newDataset = host_.newDataset;
  hooks.shown = [this](TXRay&) {
    if (host_.refreshTree) host_.refreshTree();
    MainServices().DrawDisplay();
  };
  TProgressBarGauge gauge(ProgressBar1);
  {
    const TLongRunScope scope(this, &gauge, nullptr, false);
    RunWarp(Target(), TemplateGroups(), ChosenGroup(), o, hooks);
  }
  // A stopped run is recorded too, so whatever it had moved can be undone in one step. For
  // wxmRndRepeat, or when the record is gone, this movement is dropped.
  if (alive.get() && mode != wxmRndRepeat) {
    current->SaveTransformCoords(mov->redoPList);
    host_.keepMovement(*mov, *current);
  }
  stopping_.reset();
  running_ = false;
  SetRunLocked(false);
  ProgressBar1->setValue(0);
  // Choosing the group again restores what the unlock enabled: a template group stays
  // read-only.
  if (alive.get()) SlidingGroupsCBChange();
  MainServices().DrawDisplay();
}
