#pragma once
// "Mesh Cut Options": the cut along the cut line's depth and thickness, select instead of
// cut, and the line's closed path and end extensions. A modeless window without Apply:
// each control writes its setting at once.

#include <functional>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QSlider;

class TMeshCutOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 315;
  // redraw is called after a change that shows in the 3D view.
  explicit TMeshCutOptFrm(std::function<void()> redraw, QWidget* owner = nullptr);

  // Brought to the front when shown; else loaded from the settings and shown.
  void ShowOptions();

  QLabel* Label1;
  QSlider* CutDepthTB;  // world units, shown in millimetres
  QLabel* Label2;
  QSlider* CutThicknessTB;  // world units, shown in millimetres
  QCheckBox* SelectOnlyBut;
  QCheckBox* PathClosedCB;
  QCheckBox* PathExtCB;
  QCheckBox* SmoothCB;

private:
  void CutDepthTBChange(int position);
  void CutThicknessTBChange(int position);

  std::function<void()> redraw_;
};
