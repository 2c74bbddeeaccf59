/*
 * Reads typed amounts, the track bar and the combos, and turns them into movements of the current
 * dataset. Handlers ask Movable() or ChosenModel() anew on each event, because the current dataset
 * can change while this window stays open. Translations and rotations go through the host, which
 * applies and records them, while shape changes are applied here with Redo. A track-bar
 * interaction is bracketed by BeginTrack and EndTrack, whose two coordinate snapshots make one
 * undo step. UpdatingPC tells the slider's own signal apart from a user's move, so that showing a
 * score doesn't deform the dataset.
 */
#include "stats/widgets/move_detailed_form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "document/elements/movement.h"
#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "math/geometry/angles.h"

namespace {

constexpr int TrackRange = 400;  // a position p stands for the z-score p / 100

// Shows at most two decimals and drops trailing zeros: 1.5 gives "1.5", and 2 gives "2" without a
// separator.
QString Shown(double value)
{
  return Q(FormatFloat("0.##", value, ValueFormatSettings));
}

// A text read as a number in the user's format.
bool UserNumber(const QLineEdit* edit, double& value)
{
  // A value that parses but is infinite or NaN is refused as well, since it would spoil each
  // coordinate it is applied to.
  return TryStrToFloat(edit->text().trimmed().toStdString(), value, ValueFormatSettings) &&
         std::isfinite(value);
}

// Gives the first model of that name in the dataset's template. The result is null without a
// template, without a match, or when the matching element is not a TXRPCA. The template keeps
// ownership, so the pointer is good only as long as its list.
TXRPCA* ModelNamed(TRadiograph& dataset, const std::string& name)
{
  if (!dataset.xRType) return nullptr;
  for (const auto& e : dataset.xRType->PCAs)
    if (e->name == name) return dynamic_cast<TXRPCA*>(e.get());
  return nullptr;
}

// Switches the widgets inside the group, at any depth, and leaves the group box itself enabled.
void SetEnabled(QGroupBox* group, bool enabled)
{
  for (QWidget* w : group->findChildren<QWidget*>()) w->setEnabled(enabled);
}

}  // namespace

TMoveDetailedForm::TMoveDetailedForm(TMoveDetailedHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("MoveDetailedForm"));
  setWindowTitle(QStringLiteral("Move 2D"));
  // The window stays open beside the main window, so the dataset may change behind it; changeEvent
  // refreshes it on activation.
  setModal(false);
  BuildControls();
}

TMoveDetailedForm::~TMoveDetailedForm() = default;

void TMoveDetailedForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  // Number boxes start at "0", which parses, so a box the user never touched counts as zero
  // instead of blocking the command.
  auto edit = [](QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(QStringLiteral("0"), parent), name);
    e->setMaximumWidth(70);
    return e;
  };

  TranslateGB = Named(new QGroupBox(QStringLiteral("Translate"), this), "TranslateGB");
  auto* translate = new QGridLayout(TranslateGB);
  dXEdit = edit(TranslateGB, "dXEdit");
  dYEdit = edit(TranslateGB, "dYEdit");
  TranslateBut = Named(new QPushButton(QStringLiteral("&Translate"), TranslateGB), "TranslateBut");
  translate->addWidget(new QLabel(QStringLiteral("dX (mm):"), TranslateGB), 0, 0);
  translate->addWidget(dXEdit, 0, 1);
  translate->addWidget(new QLabel(QStringLiteral("dY (mm):"), TranslateGB), 1, 0);
  translate->addWidget(dYEdit, 1, 1);
  translate->addWidget(TranslateBut, 0, 2, 2, 1);
  top->addWidget(TranslateGB);

  RotateGB = Named(new QGroupBox(QStringLiteral("Rotate"), this), "RotateGB");
  auto* rotate = new QHBoxLayout(RotateGB);
  angleEdit = edit(RotateGB, "angleEdit");
  RotateBut = Named(new QPushButton(QStringLiteral("&Rotate"), RotateGB), "RotateBut");
  rotate->addWidget(new QLabel(QStringLiteral("Angle (deg):"), RotateGB));
  rotate->addWidget(angleEdit);
  rotate->addWidget(RotateBut);
  top->addWidget(RotateGB);

  RotPtGB = Named(new QGroupBox(QStringLiteral("Rotation point"), this), "RotPtGB");
  auto* rotPt = new QGridLayout(RotPtGB);
  XRot = edit(RotPtGB, "XRot");
  YRot = edit(RotPtGB, "YRot");
  RotBut = Named(new QPushButton(QStringLiteral("&Set to:"), RotPtGB), "RotBut");
  SetToPtLbl = Named(new QLabel(QStringLiteral("Set to Point:"), RotPtGB), "SetToPtLbl");
  PointsCB = Named(new QComboBox(RotPtGB), "PointsCB");
  rotPt->addWidget(RotBut, 0, 0);
  rotPt->addWidget(XRot, 0, 1);
  rotPt->addWidget(YRot, 0, 2);
  rotPt->addWidget(SetToPtLbl, 1, 0);
  rotPt->addWidget(PointsCB, 1, 1, 1, 2);
  top->addWidget(RotPtGB);

  PcaGB = Named(new QGroupBox(QStringLiteral("Shape"), this), "PcaGB");
  auto* pca = new QGridLayout(PcaGB);
  PCACombo = Named(new QComboBox(PcaGB), "PCACombo");
  PCNumCB = Named(new QComboBox(PcaGB), "PCNumCB");
  TrackBarPC = Named(new QSlider(Qt::Horizontal, PcaGB), "TrackBarPC");
  // Positions -400 to 400 cover z-scores -4 to 4, and a page step of 50 moves the score by 0.5.
  TrackBarPC->setRange(-TrackRange, TrackRange);
  TrackBarPC->setPageStep(50);
  TrackBarPC->setTickInterval(50);
  TrackBarPC->setTickPosition(QSlider::TicksBelow);
  // The slider takes the keyboard after a click, and the Tab key passes it by.
  TrackBarPC->setFocusPolicy(Qt::ClickFocus);
  PCLbl = Named(new QLabel(QStringLiteral("0"), PcaGB), "PCLbl");
  PCEd = edit(PcaGB, "PCEd");
  SetPCBut = Named(new QPushButton(QStringLiteral("S&et to:"), PcaGB), "SetPCBut");
  MatchPCABut = Named(new QPushButton(QStringLiteral("&Match to Reference"), PcaGB), "MatchPCABut");
  MatchPCABut->setToolTip(QStringLiteral("Match PC scores to Reference dataset."));
  pca->addWidget(PCACombo, 0, 0, 1, 2);
  pca->addWidget(PCNumCB, 0, 2);
  pca->addWidget(TrackBarPC, 1, 0, 1, 2);
  pca->addWidget(PCLbl, 1, 2);
  pca->addWidget(SetPCBut, 2, 0);
  pca->addWidget(PCEd, 2, 1);
  pca->addWidget(MatchPCABut, 3, 0, 1, 3);
  top->addWidget(PcaGB);

  connect(TranslateBut, &QPushButton::clicked, this, &TMoveDetailedForm::TranslateButClick);
  for (QLineEdit* e : {dXEdit, dYEdit})
    connect(e, &QLineEdit::returnPressed, this, &TMoveDetailedForm::TranslateButClick);
  connect(RotateBut, &QPushButton::clicked, this, &TMoveDetailedForm::RotateButClick);
  connect(angleEdit, &QLineEdit::returnPressed, this, &TMoveDetailedForm::RotateButClick);
  connect(RotBut, &QPushButton::clicked, this, &TMoveDetailedForm::RotButClick);
  for (QLineEdit* e : {XRot, YRot})
    connect(e, &QLineEdit::returnPressed, this, &TMoveDetailedForm::RotButClick);
  // The combos use activated, which Qt sends for a user's choice and not for changes made in code.
  // Filling them in MyUpdate therefore triggers nothing, and the follow-up handlers have to be
  // called directly.
  connect(PointsCB, &QComboBox::activated, this, &TMoveDetailedForm::PointsCBChange);
  connect(PCACombo, &QComboBox::activated, this, &TMoveDetailedForm::PCAComboChange);
  connect(PCNumCB, &QComboBox::activated, this, &TMoveDetailedForm::PCNumCBChange);
  // Unlike activated, valueChanged also fires when code calls setValue, which is why UpdatingPC
  // exists.
  connect(TrackBarPC, &QSlider::valueChanged, this, &TMoveDetailedForm::TrackBarPCChange);
  // Qt sends actionTriggered before the new value is propagated, so BeginTrack saves the
  // coordinates while they are still those from before the first change.
  connect(TrackBarPC, &QSlider::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
      case QAbstractSlider::SliderSingleStepSub:
      case QAbstractSlider::SliderPageStepAdd:
      case QAbstractSlider::SliderPageStepSub:
      case QAbstractSlider::SliderMove:
        BeginTrack();
        break;
      default:
        break;
    }
  });
  TrackBarPC->installEventFilter(this);
  connect(SetPCBut, &QPushButton::clicked, this, &TMoveDetailedForm::SetPCButClick);
  connect(MatchPCABut, &QPushButton::clicked, this, &TMoveDetailedForm::MatchPCAButClick);
}

void TMoveDetailedForm::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  // Activation and a change of the regional formats both refresh the whole window.
  if ((event->type() == QEvent::ActivationChange && isActiveWindow()) ||
      event->type() == QEvent::LocaleChange)
    MyUpdate();
}

bool TMoveDetailedForm::eventFilter(QObject* watched, QEvent* event)
{
  // A drag, a click beside the thumb or a run of keys ends with its release.
  const bool released =
      event->type() == QEvent::MouseButtonRelease ||
      (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
  // The filter sees the release before the slider does. Queuing EndTrack lets the slider finish
  // with the event first, so that a last change of value still falls inside the recorded step.
  // Auto-repeat releases are not counted, which keeps a held key one step.
  if (watched == TrackBarPC && released)
    QMetaObject::invokeMethod(this, &TMoveDetailedForm::EndTrack, Qt::QueuedConnection);
  // The filter just observes; the event goes on to the slider as usual.
  return TBaseForm::eventFilter(watched, event);
}

TRadiograph* TMoveDetailedForm::Movable() const
{
  // An unset host callback counts the same as one that returns null: there is nothing to move.
  TRadiograph* current = host_.currentDataset ? host_.currentDataset() : nullptr;
  if (!current || current->Digitizing || !host_.selectedRecord ||
      host_.selectedRecord() != current)
    return nullptr;
  return current;
}

void TMoveDetailedForm::UpdateCoords()
{
  if (!host_.rotationPoint) return;
  const TFloatPoint p = host_.rotationPoint();
  // The host keeps the point in template units and the boxes show length units; RotButClick
  // multiplies by the same factor on the way back.
  XRot->setText(Shown(p.x / CoordUnitsPerLengthUnit));
  YRot->setText(Shown(p.y / CoordUnitsPerLengthUnit));
}

void TMoveDetailedForm::MyUpdate()
{
  if (!isVisible()) return;
  UpdateCoords();
  // The shape group is disabled and its model list emptied before any of the early returns below,
  // so a dataset without a template or without models leaves it off.
  SetEnabled(PcaGB, false);
  PCACombo->clear();
  TRadiograph* current = Movable();
  // The rotation point's own boxes and button are not switched here, because the point belongs to
  // the host and can be set without a movable dataset. Picking a point from the list does need
  // one.
  SetEnabled(TranslateGB, current);
  SetEnabled(RotateGB, current);
  SetToPtLbl->setEnabled(current);
  PointsCB->setEnabled(current);
  PointsCB->clear();
  if (!current || !current->xRType) return;
  QStringList points;
  for (const std::string& n : current->xRType->ElementNames({xrDigPoint, xrDerPoint})) points << Q(n);
  points.sort();
  PointsCB->addItems(points);
  if (PointsCB->count() > 0) PointsCB->setCurrentIndex(0);
  FitComboDropDownWidth(PointsCB, 0);
  if (current->xRType->PCAs.empty()) return;
  SetEnabled(PcaGB, true);
  for (const auto& m : current->xRType->PCAs) PCACombo->addItem(Q(m->name));
  PCACombo->setCurrentIndex(0);
  FitComboDropDownWidth(PCACombo, 0);
  // setCurrentIndex doesn't send activated, so the component list, slider and score label are
  // filled by this call.
  PCAComboChange();
}

TXRPCA* TMoveDetailedForm::ChosenModel() const
{
  TRadiograph* current = Movable();
  // The model is looked up by the shown name each time instead of being stored, so a changed
  // dataset or template can't leave a stale pointer.
  return current ? ModelNamed(*current, PCACombo->currentText().toStdString()) : nullptr;
}

// Reads the score back from the dataset's present coordinates. Components count from 1. The result
// is 0 when the model gives no score, or gives a text that is no finite number, so 0 doesn't prove
// that the shape is average.
double TMoveDetailedForm::CurrentZScore(TXRPCA& model, TRadiograph& dataset, int component) const
{
  dataset.TransferTo();
  std::string text;
  double z = 0;
  if (!model.PCscore(4, component, text) || !TryTextToValue(text, z) || !std::isfinite(z)) return 0;
  return z;
}

void TMoveDetailedForm::PCAComboChange()
{
  TXRPCA* model = ChosenModel();
  if (!model) return;
  PCNumCB->clear();
  // Entry 0 is component 1, so the handlers add 1 to the combo's index.
  for (int i = 1; i <= std::max(model->NumOfPCs(), 0); ++i) PCNumCB->addItem(QString::number(i));
  if (PCNumCB->count() > 0) PCNumCB->setCurrentIndex(0);
  PCNumCBChange();
}

void TMoveDetailedForm::PCNumCBChange()
{
  TXRPCA* model = ChosenModel();
  TRadiograph* current = Movable();
  if (!model || !current) return;
  try {
    const double z = CurrentZScore(*model, *current, PCNumCB->currentIndex() + 1);
    // Raised before setValue, whose signal would otherwise reach PCAChange and move the dataset to
    // the slider's rounded score.
    UpdatingPC = true;
    // A score of 1.234 becomes position 123. The clamp comes before the cast because converting a
    // double beyond the range of int is undefined. The slider then applies its own limits, so a
    // score of 5.2 asks for 520 and stops at 400.
    TrackBarPC->setValue(int(std::clamp(std::nearbyint(z * 100), -1e6, 1e6)));
    // Written after setValue, because TrackBarPCChange has just put the slider's limited value in
    // the label. For a score of 5.2 it wrote 4, and this line restores 5.2.
    PCLbl->setText(Shown(z));
  } catch (const std::exception& e) {
    // The score is left as it was shown.
    MainServices().PostToConsole(e.what(), 2, -1);
  }
  // Stands after the catch so that a failed score can't leave the flag raised, which would make
  // the slider stop moving the dataset.
  UpdatingPC = false;
}

// Brings one component to newValue and leaves the undo record to its caller: the track bar has its
// snapshots, and the typed score records nothing.
void TMoveDetailedForm::PCAChange(double newValue)
{
  TXRPCA* model = ChosenModel();
  TRadiograph* current = Movable();
  if (!model || !current) return;
  try {
    const int c = PCNumCB->currentIndex() + 1;
    const double z = CurrentZScore(*model, *current, c);
    // Movements takes a change of score, not a target. Going from 0.5 to 1.25 applies 0.75,
    // measured from the actual coordinates and not from the slider's previous position.
    for (auto& m : model->Movements(current, c, newValue - z)) m->Redo(*current);
    Redraw(*current);
  } catch (const std::exception& e) {
    // What was applied stays.
    MainServices().PostToConsole(e.what(), 2, -1);
  }
}

void TMoveDetailedForm::TrackBarPCChange(int position)
{
  const double value = position / 100.0;
  PCLbl->setText(Shown(value));
  // Paints the new number at once, before the dataset is deformed and redrawn, instead of waiting
  // for the event loop.
  PCLbl->repaint();
  if (!UpdatingPC) PCAChange(value);
}

void TMoveDetailedForm::BeginTrack()
{
  // A drag sends many actions. The first one takes the snapshot, and the later ones must not
  // replace it with coordinates that have already moved.
  if (TrackingPC) return;
  TrackingPC = true;
  TrackMovement.reset();
  TRadiograph* current = Movable();
  trackedDataset_ = current;
  // With nothing to move, TrackingPC stays set but no snapshot exists, so EndTrack ends the
  // interaction without recording.
  if (!current) return;
  TrackMovement = TMovement::BuildSnapshot(mSnapshot);
  current->SaveTransformCoords(TrackMovement->undoPList);
}

void TMoveDetailedForm::EndTrack()
{
  // Releases also arrive when no interaction was started, and these end here.
  if (!TrackingPC) return;
  TrackingPC = false;
  // The dataset remembered at the start is used and not the current one, so both coordinate lists
  // of the snapshot describe the same record.
  TRadiograph* dataset = trackedDataset_;
  if (TrackMovement && dataset) {
    dataset->SaveTransformCoords(TrackMovement->redoPList);
    // The movements were already applied one by one during the drag, so the host is asked to
    // record and not to apply.
    if (host_.keepMovement) host_.keepMovement(*TrackMovement, *dataset);
  }
  TrackMovement.reset();
  trackedDataset_ = nullptr;
}

void TMoveDetailedForm::SetPCButClick()
{
  double value = 0;
  if (!UserNumber(PCEd, value)) return;
  PCAChange(value);
  // Reads the score back and shows what the dataset really reached; UpdatingPC keeps this from
  // moving it a second time.
  PCNumCBChange();
}

void TMoveDetailedForm::MatchPCAButClick()
{
  const TWaitCursor wait;
  TXRPCA* model = ChosenModel();
  TRadiograph* current = Movable();
  if (!model || !current) return;
  TRadiograph* ref = host_.reference ? host_.reference() : nullptr;
  if (!ref) {
    ShowTaskMessage(this, QStringLiteral("Reference Dataset has not been specified."), QString(),
                    tdiWarning, tcbClose, tcbClose);
    return;
  }
  // Scores can be compared only between datasets of one template, so a different template name
  // ends the command quietly.
  if (!ref->xRType || ref->xRType->name != current->xRType->name) return;
  current->TransferTo();
  T1DRealVector cur, refScores;
  if (!model->AllPCscores(1, cur)) return;
  ref->TransferTo();
  // The model is looked up by name in the reference's own template object. From here on each exit
  // has to transfer the current dataset back, as the failure branch below does.
  TXRPCA* refModel = ModelNamed(*ref, model->name);
  if (!refModel || !refModel->AllPCscores(1, refScores)) {
    current->TransferTo();
    return;
  }
  current->TransferTo();
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  current->SaveTransformCoords(snapshot->undoPList);
  try {
    // The smallest of the three counts keeps the index inside both score lists. Both were read
    // before the first movement, so a component going from 0.5 to -1 is shifted by -1.5 whatever
    // the earlier ones did.
    const size_t n = std::min({size_t(std::max(model->NumOfPCs(), 0)), cur.size(), refScores.size()});
    for (size_t c = 0; c < n; ++c)
      for (auto& m : model->Movements(current, int(c) + 1, refScores[c] - cur[c])) m->Redo(*current);
    Redraw(*current);
  } catch (const std::exception& e) {
    // What was applied stays and is recorded.
    MainServices().PostToConsole(e.what(), 2, -1);
  }
  // Runs after a failure too, so that the components applied before the exception can be undone as
  // one step.
  current->SaveTransformCoords(snapshot->redoPList);
  if (host_.keepMovement) host_.keepMovement(*snapshot, *current);
  PCNumCBChange();
}

void TMoveDetailedForm::RotButClick()
{
  double x = 0, y = 0;
  // Both boxes must hold numbers, or the point stays where it was; half a point is never set.
  if (!UserNumber(XRot, x) || !UserNumber(YRot, y) || !host_.setRotationPoint) return;
  host_.setRotationPoint(x * CoordUnitsPerLengthUnit, y * CoordUnitsPerLengthUnit);
}

void TMoveDetailedForm::PointsCBChange()
{
  TRadiograph* current = Movable();
  if (!current || !host_.setRotationPoint) return;
  current->TransferTo();
  auto* point = dynamic_cast<TXRPoint*>(current->FindElement(PointsCB->currentText().toStdString(), xrAllPoints));
  // A point's coordinates are passed on without conversion, unlike the typed ones in RotButClick,
  // which arrive in length units.
  if (point) host_.setRotationPoint(point->GetX(), point->GetY());
}

void TMoveDetailedForm::TranslateButClick()
{
  TRadiograph* current = Movable();
  double dx = 0, dy = 0;
  // Without a selection, or with either box unreadable, nothing moves.
  if (!current || current->currentArea.empty() || !UserNumber(dXEdit, dx) || !UserNumber(dYEdit, dy))
    return;
  auto movement = TMovement::BuildTranslation(mTrans, &current->currentArea, dx * CoordUnitsPerLengthUnit,
                                              dy * CoordUnitsPerLengthUnit, 0);
  DoMovement(*movement);
}

void TMoveDetailedForm::RotateButClick()
{
  TRadiograph* current = Movable();
  double angle = 0;
  if (!current || current->currentArea.empty() || !UserNumber(angleEdit, angle)) return;
  const TFloatPoint centre = host_.rotationPoint ? host_.rotationPoint() : TFloatPoint{};
  TRotationSpec spec;
  // The rotation stays in the drawing plane: the axis is the z direction through the rotation
  // point. An angle of 90 degrees becomes about 1.5708 radians.
  spec.centre = {centre.x, centre.y, 0};
  spec.axis = {0, 0, 1};
  spec.theta = DegreesToRadians(angle);
  spec.axisIsDirection = true;
  auto movement = TMovement::BuildRotation(mRot, &current->currentArea, spec);
  DoMovement(*movement);
}

void TMoveDetailedForm::DoMovement(TMovement& movement)
{
  TRadiograph* current = Movable();
  if (!current || !host_.doMovement) return;
  // The host both applies the movement and records it for undo, so nothing is redone here.
  host_.doMovement(movement, *current);
  Redraw(*current);
}

void TMoveDetailedForm::Redraw(TRadiograph& dataset)
{
  // The markers are brought up to date before the display is drawn, so that they appear at the new
  // positions.
  dataset.UpdateMarkers();
  if (host_.drawDisplay) host_.drawDisplay();
}
