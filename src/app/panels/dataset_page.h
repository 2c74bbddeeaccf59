#pragma once

#include "app/panels/property_page.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The "Dataset" page: a dataset's or template's template name, date taken and
// magnification, and the digitizing help (edge lock) button. A typed date or magnification is taken on Enter or when the field is
// left; a text that is no date, or no magnification within the dialogs' limits, is
// dropped and the field shows the record's value again.
class TDatasetPage : public TPropertyPage {
  Q_OBJECT
public:
  TDatasetPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
               QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  void RAuxDatasetDateEdExit();
  void RAuxDatasetMagnEdExit();

  QLabel* RAuxDatasetTemplateLbl;
  QLineEdit* RAuxDatasetDateEd;
  QLineEdit* RAuxDatasetMagnEd;
  // Drops EdgeLockPopup ("None", "Orientation", "Auto Edge Lock") and shows the mode chosen.
  QToolButton* ToolButtonDatasetEdgeLock;
  QMenu* EdgeLockPopup;

  // The main window's three edge-lock actions, in mode order 0, 1, 2.
  void PlaceEdgeLockCommands(const std::array<QAction*, 3>& modes);

private:
  // The page shows the record again; after an accepted edit the record is marked
  // modified and the tree and display follow.
  void Finish(TRadChild& record, bool accepted);
  std::array<QAction*, 3> edgeLockModes_{};
};
