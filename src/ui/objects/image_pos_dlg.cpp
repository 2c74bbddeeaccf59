/*
 * Moves, turns and scales the selected object of the current patient from number fields, up-downs
 * and track bars, and shows the pose decomposed from the object's matrix. Position and scale go to
 * the host as soon as they are entered. A turn is previewed on the object from a held start pose
 * until CommitRotation sends it to the host as one movement. The flag posUpdating marks the
 * dialog's own writes to the controls, whose change signals are then ignored, and applying_ keeps
 * MyUpdate from rewriting the fields while a typed value is being applied.
 */
#include "ui/objects/image_pos_dlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/track_bar_tip.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr const char* Axes[3] = {"X", "Y", "Z"};

// Numbers of the fields: the user's locale.
std::string FieldText(double value)
{
  // At most three decimals, without trailing zeros: 12.3456 becomes 12.346 and 5 stays 5.
  return FormatFloat("0.###", value, DefaultLocaleFormatSettings());
}

// Reads in the same format that FieldText writes, so the dialog's own texts can be read back.
bool ReadField(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, DefaultLocaleFormatSettings());
}

// A track bar's position for an angle: whole degrees, halves to even, within -180..180.
int TrackPosition(double angle)
{
  // 12.5 gives 12, and 270 stops at 180, the end of the bar, while the field keeps the 270.
  return int(std::clamp(std::nearbyint(angle), -180.0, 180.0));
}

void SetInvalid(QLineEdit* edit, bool invalid)
{
  edit->setStyleSheet(invalid ? QStringLiteral("QLineEdit { background: red; color: white; }")
                              : QString());
}

// The three fields' numbers, each unreadable one marked; false when any is.
bool ReadFields(const std::array<QLineEdit*, 3>& edits, std::array<double, 3>& v)
{
  bool all = true;
  for (int a = 0; a < 3; ++a) {
    // Does not stop at the first unreadable field, so that each one gets its mark.
    const bool valid = ReadField(edits[a], v[a]);
    SetInvalid(edits[a], !valid);
    all = all && valid;
  }
  return all;
}

void WriteWhenDifferent(QLineEdit* edit, const std::string& text)
{
  // Setting even the same text would move the cursor to the end and drop the selection, so an
  // equal text is left alone.
  if (edit->text() != Q(text)) edit->setText(Q(text));
  SetInvalid(edit, false);
}

// Clipboard values: up to 15 significant digits in the user's number format.
QString Joined(const std::vector<double>& values)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  QStringList parts;
  for (double v : values) parts << Q(FloatToStr(v, locale));
  // Tabs put the values into neighbouring cells when pasted into a spreadsheet.
  return parts.join(QLatin1Char('\t'));
}

TVector4f Point4(const vectord3& p)
{
  // The fourth component 1 makes it a point; directions are passed with 0 instead.
  return {float(p[0]), float(p[1]), float(p[2]), 1.0f};
}

}  // namespace

TImagePosDlg::TImagePosDlg(TImagePosHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host)), rotPendingMatrix(MatrixIdentity4x4D())
{
  setObjectName(QStringLiteral("ImagePosDlg"));
  setWindowTitle(QStringLiteral("Position / Rotation / Scale"));
  setWindowFlag(Qt::Tool);
  // The main window stays usable while this one is open, so the selection can change meanwhile and
  // is fetched anew by MyUpdate.
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  auto* bar = Named(new QToolBar(this), "ToolBar1");
  ActionReset = Named(bar->addAction(QStringLiteral("Set to None")), "ActionReset");
  ActionCopy = Named(bar->addAction(QStringLiteral("Copy")), "ActionCopy");
  ActionCopy->setToolTip(QStringLiteral("Copy to Clipboard"));
  ActionCopyMatrix = Named(bar->addAction(QStringLiteral("Copy Matrix")), "ActionCopyMatrix");
  ActionCopyMatrix->setToolTip(QStringLiteral("Copy Matrix to Clipboard"));
  Named(bar->widgetForAction(ActionReset), "ToolButtonReset");
  Named(bar->widgetForAction(ActionCopy), "ToolButtonCopy");
  Named(bar->widgetForAction(ActionCopyMatrix), "ToolButtonCopyMatrix");
  layout->addWidget(bar);
  ActionResetPosition =
      Named(new QAction(QStringLiteral("Reset Position"), this), "ActionResetPosition");
  ActionResetRotation =
      Named(new QAction(QStringLiteral("Reset Rotation"), this), "ActionResetRotation");

  auto* posGB = Named(new QGroupBox(QStringLiteral("Position (mm)"), this), "PosGB");
  auto* posGrid = new QGridLayout(posGB);
  auto* rotGB = Named(new QGroupBox(QStringLiteral("Rotation (degrees)"), this), "RotGB");
  auto* rotGrid = new QGridLayout(rotGB);
  auto* scaleGB = Named(new QGroupBox(QStringLiteral("Scale"), this), "ScaleGB");
  auto* scaleGrid = new QGridLayout(scaleGB);
  const auto name = [](const char* axis, const char* suffix) {
    return QString::fromLatin1(axis) + QString::fromLatin1(suffix);
  };
  for (int a = 0; a < 3; ++a) {
    const QString label = QStringLiteral("&%1:").arg(QLatin1String(Axes[a]));
    posLbl[a] = new QLabel(label, posGB);
    posEd[a] = new QLineEdit(QStringLiteral("0"), posGB);
    posEd[a]->setObjectName(name(Axes[a], "Ed"));
    posUD[a] = new QSpinBox(posGB);
    posUD[a]->setObjectName(name(Axes[a], "PosUD"));
    // Rests at 0, which leaves one step free in either direction; the handler below puts it back
    // after each click.
    posUD[a]->setRange(-1, 1);
    posUD[a]->setFixedWidth(18);
    posLbl[a]->setBuddy(posEd[a]);
    posGrid->addWidget(posLbl[a], a, 0);
    posGrid->addWidget(posEd[a], a, 1);
    posGrid->addWidget(posUD[a], a, 2);

    angleLbl[a] = new QLabel(label, rotGB);
    angleEd[a] = new QLineEdit(QStringLiteral("0"), rotGB);
    angleEd[a]->setObjectName(name(Axes[a], "AngleEd"));
    rotTrack[a] = new TkzTrackBar(rotGB);
    rotTrack[a]->setObjectName(QStringLiteral("Rot%1Track").arg(QLatin1String(Axes[a])));
    rotTrack[a]->setOrientation(Qt::Horizontal);
    rotTrack[a]->setRange(-180, 180);
    rotTrack[a]->setPageStep(10);
    ShowPositionTipWhileDragged(rotTrack[a]);
    rotM[a] = new QLineEdit(rotGB);
    rotM[a]->setObjectName(name(Axes[a], "RotM"));
    // Shows the angle contained in the object's matrix, whereas the editable field beside it holds
    // the angle of the turn in progress and returns to 0 when that is committed.
    rotM[a]->setReadOnly(true);
    angleLbl[a]->setBuddy(angleEd[a]);
    rotGrid->addWidget(angleLbl[a], a, 0);
    rotGrid->addWidget(angleEd[a], a, 1);
    rotGrid->addWidget(rotTrack[a], a, 2);
    rotGrid->addWidget(new QLabel(label, rotGB), a, 3);
    rotGrid->addWidget(rotM[a], a, 4);

    scaleLbl[a] = new QLabel(label, scaleGB);
    scaleEd[a] = new QLineEdit(QStringLiteral("0"), scaleGB);
    scaleEd[a]->setObjectName(name(Axes[a], "ScaleEd"));
    scaleLbl[a]->setBuddy(scaleEd[a]);
    scaleGrid->addWidget(scaleLbl[a], a, 0);
    scaleGrid->addWidget(scaleEd[a], a, 1);
  }
  ObjectRotRB = Named(new QRadioButton(QStringLiteral("Object"), rotGB), "ObjectRotRB");
  PivotRotRB = Named(new QRadioButton(QStringLiteral("Pivot"), rotGB), "PivotRotRB");
  ScreenRotRB = Named(new QRadioButton(QStringLiteral("Screen"), rotGB), "ScreenRotRB");
  ObjectRotRB->setChecked(true);
  rotGrid->addWidget(ObjectRotRB, 3, 0);
  rotGrid->addWidget(PivotRotRB, 3, 1);
  rotGrid->addWidget(ScreenRotRB, 3, 2);
  auto* resetTranslation = Named(new QToolButton(posGB), "ResetTranslationBut");
  resetTranslation->setDefaultAction(ActionResetPosition);
  posGrid->addWidget(resetTranslation, 3, 1);
  auto* resetRotation = Named(new QToolButton(rotGB), "ResetRotationBut");
  resetRotation->setDefaultAction(ActionResetRotation);
  rotGrid->addWidget(resetRotation, 3, 4);
  layout->addWidget(posGB);
  layout->addWidget(rotGB);
  layout->addWidget(scaleGB);

  for (int a = 0; a < 3; ++a) {
    connect(posEd[a], &QLineEdit::textChanged, this, [this] { XYZEdChange(); });
    connect(scaleEd[a], &QLineEdit::textChanged, this, [this] { XYZScaleEdChange(); });
    connect(posUD[a], &QSpinBox::valueChanged, this, [this, a](int value) {
      // 0 is the resting position, not a click.
      if (value == 0) return;
      // The up-down keeps its own position: only the direction of the click counts.
      const QSignalBlocker block(posUD[a]);
      posUD[a]->setValue(0);
      XYZPosUDChanging(a, value);
    });
    connect(angleEd[a], &QLineEdit::textChanged, this, [this, a] {
      // Texts written by the dialog itself must not start a turn. An unreadable entry is marked
      // and leaves the object at the last readable angle.
      if (posUpdating) return;
      double angle = 0;
      const bool valid = ReadField(angleEd[a], angle);
      SetInvalid(angleEd[a], !valid);
      if (valid) AngleChange(a, angle, angleEd[a]);
    });
    connect(rotTrack[a], &QSlider::valueChanged, this, [this, a](int value) {
      if (!posUpdating) AngleChange(a, value, rotTrack[a]);
    });
  }
  // Entering any control but the rotation edits and track bars commits a rotation.
  for (QWidget* w : std::initializer_list<QWidget*>{
           posEd[0], posEd[1], posEd[2], posUD[0], posUD[1], posUD[2], scaleEd[0], scaleEd[1],
           scaleEd[2], ObjectRotRB, PivotRotRB, ScreenRotRB})
    w->installEventFilter(this);
  connect(ActionReset, &QAction::triggered, this, [this] { SetZero(); });
  connect(ActionResetPosition, &QAction::triggered, this, [this] { ResetPosition(); });
  connect(ActionResetRotation, &QAction::triggered, this, [this] { ResetRotation(); });
  connect(ActionCopy, &QAction::triggered, this, [this] { CopyEntries(); });
  connect(ActionCopyMatrix, &QAction::triggered, this, [this] { CopyMatrixEntries(); });
}

void TImagePosDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // The first showing places the window over the centre of the main window.
  if (!placed_) {
    placed_ = true;
    CenterInOwner();
  }
  // The fields show the turn in progress, and a newly shown window starts with none.
  rotAngle = {0, 0, 0};
  MyUpdate();
}

void TImagePosDlg::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  // Leaving the window ends the turn, so the host has received it before the user works elsewhere.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) CommitRotation();
  if (event->type() == QEvent::LocaleChange) MyUpdate();
}

bool TImagePosDlg::eventFilter(QObject* watched, QEvent* event)
{
  // A press is watched besides the focus because clicking a control that already has the focus
  // sends no FocusIn. For the three radio buttons this finishes a turn before its axis is
  // redefined.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
    AllExceptRotOnEnter();
  return TBaseForm::eventFilter(watched, event);
}

void TImagePosDlg::MyUpdate()
{
  // While applying_ is set, a refresh coming back from the host would replace the text the user is
  // still typing.
  if (!isVisible() || applying_) return;
  TQXPatient* patient = host_.currentPatient();
  posObject = patient ? patient->SelectedChild : nullptr;
  UpdateControls();
}

void TImagePosDlg::UpdateControls()
{
  // The writes below emit change signals that would otherwise be taken for entries and sent to the
  // host again.
  posUpdating = true;
  if (!posObject) {
    EnableValueControls(false);
  } else {
    // Comes before the fields are filled, because disabling clears them; a locked object still
    // gets its position and scale written back below.
    EnableValueControls(!posObject->IsLockPinned());
    const TMatrixComponents pose = MatrixDecompose4x4D(posObject->theMatrix);
    for (int a = 0; a < 3; ++a) {
      WriteWhenDifferent(posEd[a], FieldText(pose.translation[a] / UnitsPerMillimetre));
      rotTrack[a]->setValue(TrackPosition(rotAngle[a]));
      // Compares numbers, not texts: a typed "30.0" equals an angle of 30 and stays as typed
      // instead of turning into "30".
      double typed = 0;
      if (ReadField(angleEd[a], typed) && typed != rotAngle[a])
        angleEd[a]->setText(Q(FieldText(rotAngle[a])));
      SetInvalid(angleEd[a], false);
      // The matrix gives radians, the field shows degrees.
      WriteWhenDifferent(rotM[a], FieldText(pose.angles[a] * 180.0 / M_PI));
      WriteWhenDifferent(scaleEd[a], FieldText(pose.scale[a]));
    }
  }
  posUpdating = false;
}

void TImagePosDlg::EnableValueControls(bool enable)
{
  // Clearing emits textChanged, so this relies on the caller having set posUpdating.
  if (!enable)
    for (int a = 0; a < 3; ++a) {
      posEd[a]->clear();
      angleEd[a]->clear();
      scaleEd[a]->clear();
    }
  // On the 2D page only in-plane changes are offered.
  const bool in3D = enable && host_.display3DMode();
  for (int a = 0; a < 3; ++a) {
    // In the 2D page's plane lie moves and scales along X and Y and the turn about Z; moves and
    // scales along Z and turns about X and Y need the 3D view.
    const bool inPlane = a < 2 ? enable : in3D;
    for (QWidget* w :
         std::initializer_list<QWidget*>{posLbl[a], posEd[a], posUD[a], scaleLbl[a], scaleEd[a]})
      w->setEnabled(inPlane);
    const bool turn = a == 2 ? enable : in3D;
    for (QWidget* w : std::initializer_list<QWidget*>{angleLbl[a], angleEd[a], rotTrack[a]})
      w->setEnabled(turn);
  }
  ActionReset->setEnabled(enable);
  ActionResetPosition->setEnabled(enable);
  ActionResetRotation->setEnabled(enable);
  // Copying only reads the matrix, so it stays available for a locked object.
  ActionCopy->setEnabled(posObject);
  ActionCopyMatrix->setEnabled(posObject);
}

void TImagePosDlg::XYZEdChange()
{
  if (posUpdating || !posObject) return;
  // Typing in another field ends a turn, also where the field took no focus event; the
  // text being typed stays as it is.
  applying_ = true;
  CommitRotation();
  applying_ = false;
  std::array<double, 3> v{};
  // The host takes the position as a whole, so one unreadable field, such as a lone minus sign,
  // holds back the move until it can be read.
  if (!ReadFields(posEd, v)) return;
  applying_ = true;
  host_.translateObject(*posObject, float(v[0] * UnitsPerMillimetre),
                        float(v[1] * UnitsPerMillimetre), float(v[2] * UnitsPerMillimetre));
  applying_ = false;
  host_.drawDisplay();
}

void TImagePosDlg::XYZPosUDChanging(int axis, int direction)
{
  // Ends a pending turn first, so that the step is applied to the finished pose.
  AllExceptRotOnEnter();
  double value = 0;
  if (ReadField(posEd[axis], value)) {
    // One click is 1 mm, 12.5 to 13.5 or 11.5. The flag keeps XYZEdChange from acting on the new
    // text, as the move is made once, below.
    posUpdating = true;
    posEd[axis]->setText(Q(FieldText(value + (direction > 0 ? 1 : -1))));
    posUpdating = false;
  }
  std::array<double, 3> v{};
  for (int a = 0; a < 3; ++a)
    if (!ReadField(posEd[a], v[a]) || !posObject) return;
  applying_ = true;
  host_.translateObject(*posObject, float(v[0] * UnitsPerMillimetre),
                        float(v[1] * UnitsPerMillimetre), float(v[2] * UnitsPerMillimetre));
  applying_ = false;
  // Called directly, because applying_ held back any refresh during the host call.
  UpdateControls();
  host_.drawDisplay();
}

void TImagePosDlg::XYZScaleEdChange()
{
  if (posUpdating || !posObject) return;
  // The same order as for the position: finish the turn without touching the typed text, then
  // apply the three factors together.
  applying_ = true;
  CommitRotation();
  applying_ = false;
  std::array<double, 3> v{};
  if (!ReadFields(scaleEd, v)) return;
  applying_ = true;
  host_.scaleObject(*posObject, v[0], v[1], v[2]);
  applying_ = false;
  host_.drawDisplay();
}

void TImagePosDlg::AngleChange(int axis, double angle, QObject* sender)
{
  if (!posObject) return;
  // The first change on an axis starts a new turn. The old one must be committed before the
  // matrices are held, or the new start pose would lack it. With X at 30, entering 5 for Z commits
  // the 30 degrees, returns X to 0 and turns about Z from there. At most one axis is pending at a
  // time.
  if (!rotPending[axis]) {
    CommitRotation();
    rotPending[axis] = true;
    HoldMatrices();
  }
  // The commit may have zeroed this axis's controls too; RotationSet gets the angle as an argument
  // and has UpdateControls write it back.
  RotationSet(axis, angle, sender);
}

void TImagePosDlg::AllExceptRotOnEnter()
{
  CommitRotation();
}

void TImagePosDlg::HoldMatrices()
{
  TQXPatient* patient = host_.currentPatient();
  if (!patient) return;
  // Stores the start pose that RotationSet and CommitRotation go back to. The switch to false
  // lasts until CommitRotation sets it to true again.
  patient->HoldChildrenMatrices();
  patient->SaveChildrenTransformCoords(true);
  patient->DirtyEnableChildren(false);
}

// The matrix that turns by angle, in radians, about the chosen axis of the pivot, the screen or
// the object. The last argument of MatrixRotationAboutLine4x4D is false where the line is given by
// two points and true where it is given by a point and a direction.
TMatrix4d TImagePosDlg::RotationAbout(int axis, double angle) const
{
  vectord3 unit{0, 0, 0};
  unit[axis] = 1;
  if (PivotRotRB->isChecked()) {
    const TMatrix4d pivot = host_.pivotMatrix();
    return MatrixRotationAboutLine4x4D(Point4(MatrixTransformPoint3D({0, 0, 0}, pivot)),
                                       Point4(MatrixTransformPoint3D(unit, pivot)), angle, false);
  }
  if (ScreenRotRB->isChecked()) {
    // The camera's eye is its viewing axis (towards the viewer): x turns about the screen's
    // rightward horizontal, up x eye, and z about the axis the 2D page's (0, 0, 1) matches.
    const TGLCameraPos camera = host_.camera();
    const vector3& view = camera.eye;
    // With up (0, 1, 0) and eye (0, 0, 1) the cross product for x is (1, 0, 0).
    vector3 dir = axis == 0 ? VectorCross3S(camera.up, view) : axis == 1 ? camera.up : view;
    if (axis == 2 && !host_.display3DMode()) dir = {0, 0, 1};
    const TVector4f c = posObject->ObjectClipCenter(true);
    return MatrixRotationAboutLine4x4D(c, {dir[0], dir[1], dir[2], 0}, angle, true);
  }
  const TVector4f c = posObject->ObjectClipCenter(false);
  const vectord3 centre{c[0], c[1], c[2]};
  // Centre and tip are one unit apart along the object's own axis; sent through the object's
  // matrix, both give the line as it lies in the scene.
  const vectord3 tip{c[0] + unit[0], c[1] + unit[1], c[2] + unit[2]};
  return MatrixRotationAboutLine4x4D(Point4(MatrixTransformPoint3D(centre, posObject->theMatrix)),
                                     Point4(MatrixTransformPoint3D(tip, posObject->theMatrix)),
                                     angle, false);
}

void TImagePosDlg::RotationSet(int axis, double angle, QObject* sender)
{
  posUpdating = true;
  // The control the user is working in is left alone and its partner follows: typing 12.5 moves
  // the bar to 12, and dragging the bar rewrites the field.
  if (sender == angleEd[axis])
    rotTrack[axis]->setValue(TrackPosition(angle));
  else if (angleEd[axis]->text() != Q(FieldText(angle)))
    angleEd[axis]->setText(Q(FieldText(angle)));
  posUpdating = false;
  TQXPatient* patient = host_.currentPatient();
  if (!patient) return;
  // Every change starts again from the pose the rotation began at.
  patient->ResetChildrenMatrices();
  patient->LoadChildrenTransformCoords(true);
  // Needs the matrices already reset, because the object's axis is taken from its current matrix.
  // The angle counts from the start pose: going from 10 to 15 applies 15 to that pose, not 5 more.
  const TMatrix4d m = RotationAbout(axis, angle * M_PI / 180.0);
  // Kept for CommitRotation, which repeats this turn through the host.
  rotPendingMatrix = m;
  rotAngle[axis] = angle;
  auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
  movement->theMatrix = m;
  // Applied straight to the object as a preview; the host's doTheMovement is left to the commit.
  movement->Redo(*posObject);
  UpdateControls();
  host_.drawDisplay();
}

void TImagePosDlg::CommitRotation()
{
  // With nothing pending this does nothing, so callers need not check first.
  if (!rotPending[0] && !rotPending[1] && !rotPending[2]) return;
  TQXPatient* patient = host_.currentPatient();
  if (patient && posObject) {
    // Takes the preview back before the host applies the same matrix; otherwise a turn of 30
    // degrees would end at 60.
    patient->ResetChildrenMatrices();
    patient->LoadChildrenTransformCoords(true);
    patient->DirtyEnableChildren(true);
    auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
    movement->theMatrix = rotPendingMatrix;
    host_.doTheMovement(*movement, *posObject);
  } else if (patient) {
    // Without an object there is nothing to turn, but the switch made in HoldMatrices still has to
    // be undone.
    patient->DirtyEnableChildren(true);
  }
  // Zeroing the controls must not count as a new turn. The flag is false afterwards, so this must
  // not be called from a stretch of code that still needs it set.
  posUpdating = true;
  ZeroRotations();
  posUpdating = false;
  rotPending = {false, false, false};
  rotPendingMatrix = MatrixIdentity4x4D();
}

void TImagePosDlg::ZeroRotations()
{
  rotAngle = {0, 0, 0};
  for (int a = 0; a < 3; ++a) {
    rotTrack[a]->setValue(0);
    angleEd[a]->setText(QStringLiteral("0"));
  }
}

void TImagePosDlg::ResetPosition()
{
  // A pending turn is finished first, as its commit would otherwise go back to the held pose and
  // lose the reset.
  CommitRotation();
  if (posObject) host_.translateObject(*posObject, 0, 0, 0);
  host_.drawDisplay();
  MyUpdate();
}

void TImagePosDlg::ResetRotation()
{
  CommitRotation();
  if (posObject) host_.rotateObject(*posObject, 0, 0, 0);
  host_.drawDisplay();
  // applying_ is not set here, so the fields are refilled from the new matrix.
  MyUpdate();
}

void TImagePosDlg::SetZero()
{
  // The turn must be over before the host changes the pose, for the same reason as in
  // ResetPosition.
  CommitRotation();
  if (posObject) host_.setZero(*posObject);
}

void TImagePosDlg::CopyEntries()
{
  if (!posObject) return;
  // Taken from the matrix and not from the fields, so the values are not cut to three decimals and
  // include a turn still being previewed. The order is position in mm, angles in degrees, then
  // scale, nine values in one row.
  const TMatrixComponents pose = MatrixDecompose4x4D(posObject->theMatrix);
  std::vector<double> values;
  for (int a = 0; a < 3; ++a) values.push_back(pose.translation[a] / UnitsPerMillimetre);
  for (int a = 0; a < 3; ++a) values.push_back(pose.angles[a] * 180.0 / M_PI);
  for (int a = 0; a < 3; ++a) values.push_back(pose.scale[a]);
  QApplication::clipboard()->setText(Joined(values));
}

void TImagePosDlg::CopyMatrixEntries()
{
  if (!posObject) return;
  std::vector<double> values(posObject->theMatrix.begin(), posObject->theMatrix.end());
  // Elements 12 to 14 hold the translation and are converted to mm; the other thirteen are copied
  // as they are, in storage order.
  for (int i = 12; i < 15; ++i) values[size_t(i)] /= UnitsPerMillimetre;
  QApplication::clipboard()->setText(Joined(values));
}
