#pragma once

#include "app/panels/object_tree_actions.h"

class TMainForm;

// The main window's answers to the object tree, given to the tree when the window makes it.
class TMainFormTreeHost final : public TObjectTreeHost {
public:
  explicit TMainFormTreeHost(TMainForm& form) : form_(form) {}

  void UpdateActionsAndMenus() override;
  void DrawDisplay() override;
  bool BestFitOnSelecting() override;
  void ZoomBestFit() override;
  void PatientProperties() override;
  void ObjectProperties() override;
  void OpenPopup(TTreePopup which, TRadChild* record) override;
  void ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view) override;
  void PrepareMorphing() override;

private:
  TMainForm& form_;
};
