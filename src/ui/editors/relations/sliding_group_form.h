#pragma once

#include <array>
#include <vector>

#include "ui/editors/base/template_form.h"

class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;
class TDigPoint;
class TXRSlidingGroup;

// "Sliding Groups": every digitized point with its sliding mode in the current group;
// the selected points get a mode (and, sliding on a curve, the curve) at once.
class TSlidingGroupForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TSlidingGroupForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // Shows the selection's common mode and curve; runs after every selection change.
  void PointsLBClick();
  // The mode of a list line: its member's mode, 4 (ignored) for a non-member.
  int ModeOfItem(int row) const;

  QListWidget* PointsLB = nullptr;
  QGroupBox* SemilandGB = nullptr;
  std::array<QRadioButton*, 5> RadioButtons{};
  QComboBox* SlidingCurvesCB = nullptr;
  QPushButton* SelectBut = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* ActionSelectAll = nullptr;
  QAction* ActionSelectInverse = nullptr;
  std::array<QAction*, 5> ActionSel{};

protected:
  void FormShow() override;

private:
  TXRSlidingGroup* Current() const;
  // The landmarks of the selected lines.
  std::vector<TDigPoint*> SelectedLandmarks() const;
  void SlidingRGClick(int mode);
  void SlidingCurvesCBChange();
  void ActionSelExecute(int mode);
  void SelectAllOrInverse(bool inverse);
  void SelectButClick();
  void RefreshPictures();
  bool updating_ = false;
  QTimer* popupGuard_ = nullptr;  // holds off a Select click that closes its menu
};
