#pragma once

#include "app/panels/property_page.h"

class QCheckBox;
class QToolButton;
class TVolSlice;

// The "Slice" page: the selected slice's viewer window, the menus of its attached records
// and of its sections (the main window's PopupMenuSliceAttach and PopupMenuSliceSections,
// dropped under their buttons) and whether its path is drawn.
class TSlicePage : public TPropertyPage {
  Q_OBJECT
public:
  TSlicePage(TOpenPatients& state, const TPropertyPageLinks& links, const bool& pageUpdating,
             QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  // Unless the page is being filled: hides the slice's viewer window when shown, shows
  // it when hidden; the page then follows the window.
  void SliceShowWindowSBClick();
  // The slice's path drawn or not; a redraw when the slice is shown.
  void SliceShowPathCBClick();

  QToolButton* SliceShowWindowBut;
  QToolButton* SliceAttachedBut;
  QToolButton* SliceSectionMenuBut;
  QCheckBox* SliceShowPathCB;

private:
  TVolSlice* EditedSlice() const;
};
