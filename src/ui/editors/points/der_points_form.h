#pragma once

#include <array>

#include "ui/editors/base/template_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class TDerPoint;
class TSchematicBox;

// The editor of a template's derived points ("Derived Points"): the construction, the
// elements it is built from and its numbers, with a turning picture of the construction.
// While it is the template's last active editor, a digitizer click on the display places
// the current Fixed point (ShowAuxCoordinates).
class TDerPointsForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TDerPointsForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  // The template stored the clicked position in the point already; the fields show it.
  void ShowAuxCoordinates(double X, double Y, double Z) override;
  // Shows X, Y and Z (data units) in the three number fields, in millimetres.
  void SetAux(double X, double Y, double Z);
  TDerPoint* CurrentDerPoint() const;

  // The event handlers.
  void DerKindCBChange();
  void DerCB12345Change(int slot);
  void DerAuxChange();
  void CheckBoxAux2Click();
  void OpenGLPaintBoxClick();
  void Timer1Timer();

  // The picture's turn, in degrees (0 <= angle < 360).
  float RotationAngle = 0;
  // Per number field: 0 hidden, 1 number edit, 2 check box.
  std::array<int32_t, 3> auxCheckFlags{};

  QLabel* KindLbl = nullptr;
  QComboBox* DerKindCB = nullptr;
  std::array<QLabel*, 5> DerLabel{};
  std::array<QComboBox*, 5> DerCB{};
  std::array<QLabel*, 3> DerLabelAux{};
  std::array<QLineEdit*, 3> DerAux{};
  QCheckBox* CheckBoxAux2 = nullptr;
  TSchematicBox* OpenGLPaintBox = nullptr;
  QTimer* Timer1 = nullptr;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void LoadSlots(TDerPoint& d);
  void LoadAux(TDerPoint& d);
  void HideAll();

  bool updating_ = false;
  // The values the number fields were last written from, kept exactly while a field
  // still shows them.
  std::array<double, 3> shownAux_{};
};
