#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/editors/base/template_form.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class TXRPCA;

// "Shapes": the points of the current shape model (ticks in a list of every point),
// whether its data are 2-D or 3-D, and the import of the model from a results text.
class TPCAsForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TPCAsForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // The point list rebuilt from the ticks, in list order.
  void PointsCLBClickCheck();
  // A check-list command: 1 all, 2 none, 3 invert, 4 check selected, 5 uncheck selected.
  void MenuClick(int command);
  void GetDataButClick();

  QLabel* AreasAllPLbl = nullptr;
  QListWidget* PointsCLB = nullptr;
  QMenu* PopupMenuSelect = nullptr;
  QPushButton* GetDataBut = nullptr;
  QGroupBox* DimensionsRG = nullptr;
  QButtonGroup* DimensionsButtons = nullptr;
  QLabel* DataLbl = nullptr;
  // The open dialog of the import; tests replace it. Empty: cancelled.
  std::function<std::optional<std::string>()> OpenDialog;

private:
  TXRPCA* Current() const;
  void DimensionsRGClick(int index);
  bool updating_ = false;
};
