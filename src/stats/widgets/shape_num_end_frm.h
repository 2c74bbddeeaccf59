#pragma once

#include "framework/widgets/base_form.h"

class QListWidget;
class QPushButton;

// "Shape from Numbers Complete": the names of the repositioned points and the choice of
// what to do with them. Each of the three choices sets ButtonClicked and closes with OK;
// "Close" closes with Cancel.
class TShapeNumEndFrm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 233;
  // ButtonClicked: none, "Select Points", "Select Unaffected", "Delete Unaffected".
  enum : int { NoChoice = 0, SelectPoints = 1, SelectUnaffected = 2, DeleteUnaffected = 3 };

  explicit TShapeNumEndFrm(QWidget* owner = nullptr);

  QListWidget* PointsLB;
  QPushButton *SelectAllBut, *SelectInverseBut, *DeleteInverseBut, *CancelBut, *HelpBut;
  int ButtonClicked = NoChoice;

protected:
  void showEvent(QShowEvent* event) override;
};
