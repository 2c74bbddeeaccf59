#pragma once

#include "app/panels/property_page.h"

class QCheckBox;
class QPushButton;
class QToolButton;
class TVolSlice;

// The "Slice" page: the selected slice's window ("Slice Viewer"), the menus of its
// attached records and of its sections (the main window's PopupMenuSliceAttach and
// PopupMenuSliceSections, dropped under their buttons), whether its path is drawn, the
// visible and active planes X, Y, Z and P (the path plane) and the background colour.
class TSlicePage : public TPropertyPage {
  Q_OBJECT
public:
  TSlicePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
             QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  // Hides the slice's window when shown, shows it when hidden; the page then follows
  // the window.
  void SliceShowWindowSBClick();
  // The slice's path drawn or not; a redraw when the slice is shown.
  void SliceShowPathCBClick();

  QToolButton* SliceShowWindowBut;
  QToolButton* SliceAttachedBut;
  QToolButton* SliceSectionMenuBut;
  QCheckBox* SliceShowPathCB;
  QCheckBox* RadAuxSliceP[4];  // "Visible", Tags 0-3
  QCheckBox* RadAuxSliceAct[4];  // "Active", Tags 0-3
  QPushButton* RadAuxSliceColorBack;

private:
  TVolSlice* EditedSlice() const;
  void RadAuxSlicePClick(int tag);
  void RadAuxSliceActClick(int tag);
  void RadAuxSliceColorBackClick();
  void ShowBackColour(const QColor& colour);
};
