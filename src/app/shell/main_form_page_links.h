#pragma once

#include "app/panels/property_page_links.h"

class TMainForm;

// The main window's side of the property pages' links: its redraws, object tree, action
// rules, pop-up menus dropped under the pages' buttons and the 3D ruler's crossings.
class TMainFormPageLinks final : public TPropertyPageLinks {
public:
  explicit TMainFormPageLinks(TMainForm& form) : form_(form) {}

  void DrawDisplay() override;
  void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) override;
  void UpdateIconArea() override;
  void UpdateActionsAndMenus() override;
  void PopupMenu(QWidget& button, const std::string& menu) override;
  void RulerCrossingsChanged() override;

private:
  TMainForm& form_;
};
