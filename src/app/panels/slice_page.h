#pragma once

#include "app/panels/property_page.h"

class QCheckBox;
class QPushButton;
class TVolSlice;

// The "Slice" page: the selected slice's window ("Slice Viewer"), the "Sections" menu
// dropped under its button, the visible and active planes X, Y, Z and P (the path plane)
// and the background colour.
class TSlicePage : public TPropertyPage {
  Q_OBJECT
public:
  TSlicePage(TOpenPatients& state, const TPropertyPageLinks& links, const bool& pageUpdating,
             QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  QPushButton* SliceShowWindowBut;
  QPushButton* SliceSectionMenuBut;
  QCheckBox* RadAuxSliceP[4];  // "Visible", Tags 0-3
  QCheckBox* RadAuxSliceAct[4];  // "Active", Tags 0-3
  QPushButton* RadAuxSliceColorBack;

private:
  TVolSlice* EditedSlice() const;
  void SliceShowWindowSBClick();
  void RadAuxSlicePClick(int tag);
  void RadAuxSliceActClick(int tag);
  void RadAuxSliceColorBackClick();
  void ShowBackColour(const QColor& colour);
};
