#pragma once

#include "app/panels/property_page.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class TVolSlice;

// The "Slice" page: the selected slice's name and colour, its window ("Slice Viewer"), the menus of its
// attached records and of its sections (the main window's PopupMenuSliceAttach and
// PopupMenuSliceSections, dropped under their buttons), whether its path is drawn, the
// visible and active planes X, Y, Z and P (the path plane) and the background colour;
// the position along the path (slider, percent, millimetres), the thickness and the plane
// offsets; the Edit Path tool with the number of control points and the point the next
// click places ("Set Point:"); object colours, blending, the labelled area and the
// sections drawn; the measure of the sections and its copy, and the minimum section.
// The path controls are in slice_page_path.cpp.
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

  QLineEdit* RadAuxSliceNameEd;
  QToolButton* RadAuxSliceColorP;
  QToolButton* SliceShowWindowBut;
  QToolButton* SliceAttachedBut;
  QToolButton* SliceSectionMenuBut;
  QCheckBox* SliceShowPathCB;
  QCheckBox* RadAuxSliceP[4];  // "Visible", Tags 0-3
  QCheckBox* RadAuxSliceAct[4];  // "Active", Tags 0-3
  QPushButton* RadAuxSliceColorBack;

  // The Edit Path tool's action on EditSlicePathBut; the point controls work while it is
  // checked.
  void PlaceEditPathAction(QAction* editPath);

  QLabel* RadAuxSliceSizeLbl;
  QSlider* SlicePathPositionTB;  // 0..100
  QLineEdit* SlicePathPosSetEd;  // percent
  QLineEdit* SlicePathPosmmEd;  // millimetres
  QLabel* SlicePathLengthLbl;
  QSlider* SliceThicknessTB;  // 0..50
  QLabel* SliceThicknessLbl;
  QSlider* SlicePlaneTB[3];  // X, Y, Z offsets, -100..100
  QToolButton* EditSlicePathBut;
  QSpinBox* SlicePathPtsNumUD;  // 2..20 control points
  QSpinBox* SlicePathPtsSetUD;  // "Set Point:", 1..points, wrapping
  QToolButton* SliceRenderObjectColBut;
  QToolButton* SliceRenderBlendBut;
  QToolButton* SliceRenderObjectAreaBut;
  QToolButton* SliceRenderObjectSectionsBut;
  QToolButton* SliceMeasureMenuBut;
  QMenu* PopupMenuSliceMeasure;
  QAction* PopSliceMeasure[3];  // "Area", "Perimeter", "Perimeter per Unit Area" (hidden)
  QAction* PopSliceMeasureCopy;
  QToolButton* SliceDrawMenuBut;
  QMenu* PopupMenuSliceDraw;
  QAction* MenuSliceDrawMin;

private:
  void BuildPathControls(QVBoxLayout* layout);
  void BuildRenderControls(QVBoxLayout* layout);
  void FillPath(TVolSlice& slice);
  void SlicePathPositionTBChange();
  void SliceThicknessTBChange();
  // Enter in the percent (percent true) or millimetre field: a position on the path.
  void SlicePathPosEdEnter(bool percent);
  void SlicePathPtsNumUDClick();
  void SlicePathPtsSetUDChange();
  void SlicePlaneTBChange(int tag);
  void SliceRenderButClick(QToolButton* button);
  void PopSliceMeasureClick(int tag);
  void PopSliceMeasureCopyClick();
  void MenuSliceDrawMinClick();
  QAction* editPath_ = nullptr;

  TVolSlice* EditedSlice() const;
  void RadAuxSlicePClick(int tag);
  void RadAuxSliceActClick(int tag);
  void RadAuxSliceColorBackClick();
  void ShowBackColour(const QColor& colour);
};
