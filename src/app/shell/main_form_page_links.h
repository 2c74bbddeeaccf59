#pragma once

#include "app/panels/property_page_links.h"

class TMainForm;
class TObjectRendering;

// The main window's side of the property pages' links: its redraws, object tree, action
// rules, pop-up menus dropped under the pages' buttons, the 3D ruler's crossings, the
// histogram window's transfer function, the 3D view's baking and the Edit Path tool's
// next control point.
class TMainFormPageLinks final : public TPropertyPageLinks {
public:
  TMainFormPageLinks(TMainForm& form, TObjectRendering& rendering)
      : form_(form), rendering_(rendering)
  {}

  void DrawDisplay() override;
  void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) override;
  void UpdateIconArea() override;
  void UpdateActionsAndMenus() override;
  void PopupMenu(QWidget& button, const std::string& menu) override;
  void RulerCrossingsChanged() override;
  std::string LoadedTransferFunction() override;
  void ChooseTransferFunction(const std::string& name) override;
  void MeshSelectionChanged() override;
  void BakeAmbientOcclusion(TMeshSurface& mesh) override;
  int32_t SlicePathPointToSet() override;
  void SetSlicePathPointToSet(int32_t number) override;

private:
  TMainForm& form_;
  TObjectRendering& rendering_;
};
