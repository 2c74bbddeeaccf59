#pragma once

#include <array>
#include <functional>

#include "framework/widgets/base_form.h"

class QLineEdit;
class QPushButton;

// "Ruler Coordinates": the two end points of the 3D ruler (Ruler3DPoints) in millimetres, editable,
// and copied to the clipboard as two tab-separated lines. A tool window above the main window.
class TRulerCoordsDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TRulerCoordsDlg(QWidget* owner = nullptr);

  // Refreshes the six edits from Ruler3DPoints; nothing while the window is hidden.
  void MyUpdate();
  // An edit changed: a number up to 1e20 in size is stored (and UpdateRuler3D runs), any
  // other text turns the edit red and changes nothing.
  void XYZEdChange(QLineEdit* edit);
  // Copies the six texts as they stand and posts a console line.
  void CopyButClick();

  // Refreshes the 3D ruler after a typed coordinate.
  std::function<void()> UpdateRuler3D;
  // The six edits in the order x1, y1, z1, x2, y2, z2.
  std::array<QLineEdit*, 6> Edits{};
  QPushButton* CopyBut;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool updating_ = false;
};
