#pragma once
// "Position / Rotation / Scale": the pose of the selected record, typed or stepped in
// millimetres, degrees and factors. Position and scale changes are undoable movements at
// once; a rotation about one axis is previewed live (not recorded) and recorded as one
// movement when the user leaves the rotation controls, turns about another axis, resets
// or leaves the window.

#include <array>
#include <functional>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "render/opengl_camera.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TMovement;
class TQXPatient;
class TRadChild;
class TkzTrackBar;

// What the dialog asks of the program.
struct TImagePosHost {
  std::function<TQXPatient*()> currentPatient;
  std::function<bool()> display3DMode;
  // The main window's object commands: each an undoable movement (or several).
  std::function<void(TRadChild&, float x, float y, float z)> translateObject;
  std::function<void(TRadChild&, double x, double y, double z)> rotateObject;
  std::function<void(TRadChild&, double x, double y, double z)> scaleObject;
  std::function<void(TRadChild&)> setZero;
  std::function<void(TMovement&, TRadChild&)> doTheMovement;
  std::function<void()> drawDisplay;
  std::function<TMatrix4d()> pivotMatrix;
  std::function<TGLCameraPos()> camera;
};

class TImagePosDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TImagePosDlg(TImagePosHost host, QWidget* owner = nullptr);

  // Follows the current patient's selected record; nothing while hidden. Ignored while
  // the dialog itself applies a typed value, so that the text being typed stays.
  void MyUpdate();

  std::array<QLineEdit*, 3> posEd{};  // XEd, YEd, ZEd
  std::array<QSpinBox*, 3> posUD{};  // XPosUD, YPosUD, ZPosUD
  std::array<QLineEdit*, 3> angleEd{};  // XAngleEd, YAngleEd, ZAngleEd
  std::array<TkzTrackBar*, 3> rotTrack{};  // RotXTrack, RotYTrack, RotZTrack
  std::array<QLineEdit*, 3> rotM{};  // XRotM, YRotM, ZRotM (read-only Euler angles)
  std::array<QLineEdit*, 3> scaleEd{};  // XScaleEd, YScaleEd, ZScaleEd
  QRadioButton* ObjectRotRB;
  QRadioButton* PivotRotRB;
  QRadioButton* ScreenRotRB;
  QAction* ActionReset;
  QAction* ActionResetPosition;
  QAction* ActionResetRotation;
  QAction* ActionCopy;
  QAction* ActionCopyMatrix;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateControls();
  void EnableValueControls(bool enable);
  void XYZEdChange();
  void XYZPosUDChanging(int axis, int direction);
  void XYZScaleEdChange();
  void AngleChange(int axis, double angle, QObject* sender);
  void AllExceptRotOnEnter();
  void HoldMatrices();
  void RotationSet(int axis, double angle, QObject* sender);
  void CommitRotation();
  void ZeroRotations();
  void ResetPosition();
  void ResetRotation();
  void SetZero();
  void CopyEntries();
  void CopyMatrixEntries();
  TMatrix4d RotationAbout(int axis, double angle) const;

  TImagePosHost host_;
  TRecordLink<TRadChild> posObject;
  bool posUpdating = true;
  bool applying_ = false;
  bool placed_ = false;
  std::array<bool, 3> rotPending{};
  std::array<double, 3> rotAngle{};
  TMatrix4d rotPendingMatrix;
  std::array<QLabel*, 3> posLbl{}, angleLbl{}, scaleLbl{};
};
