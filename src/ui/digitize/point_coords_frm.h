#pragma once

#include <cstdint>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TDigSnake;
class TMeshSurface;
class TRadiograph;

// "Coordinates": the digitized points of a tracing, or the points of one of its curves,
// in a grid in millimetres, edited cell by cell, cleared, set to zero, copied and pasted
// as text. Shown modally by "Edit Point Coordinates..." with theRad set; OK writes the
// grid into the record, Apply writes it at once, Cancel leaves the rest to the command.
class TPointCoordsFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TPointCoordsFrm(QWidget* owner = nullptr);
  ~TPointCoordsFrm() override;

  // Refills the grid in the user's current number format while the window is shown.
  void UpdateRegionFormat();
  void FillGrid();
  void UpdateRadData();
  // Pastes the clipboard text at the selection: 0 plain, 1 add, 2 subtract, 3-5 mirror
  // x, y, z; 6-9 as 0 and 3-5 with the lines reversed.
  void PasteSmart(int32_t pasteOption);

  // The dataset or template edited; the mesh the two point-spreading commands use (none:
  // they are not offered).
  TRadiograph* theRad = nullptr;
  TMeshSurface* theMesh = nullptr;

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  // A change of the user's regional settings refills the grid in the new number format.
  void changeEvent(QEvent* event) override;

private:
  TDigSnake* ChosenCurve() const;
  int32_t GridRows() const;
  void SetRowCount(int32_t rows);
  void SetRow(int32_t row, const QString& name, int32_t tag);
  void SetTag(int32_t row, int32_t tag);
  QTableWidgetItem* Cell(int32_t row, int32_t column);
  void ShowEmpty(bool empty);
  void MarkCoincidentGroups(const std::vector<class TXRPoint*>& points);
  void CopySelection(bool withNames);
  void ForSelectedCells(const QString& text);
  void PasteLabels();
  void ClearCurvePoints();
  void Apply();
  void PopupMenu(const QPoint& at);
  // The grid rows of the selection (top and count); false with fewer than two.
  bool SelectedRows(int& top, int& count) const;
  // Writes points (data units) into the x, y, z cells of rows from `top` on.
  void ShowPointsInRows(int top, const TVd3Array& points);
  // "Distribute on Mesh (Random)" and "Diffuse Points Uniformly".
  void DistributeMeshRnd();
  void UniformRepulsion();
  QAction* AddAction(const char* name, const QString& caption, int32_t tag);

  QComboBox* DataCB;
  QTableWidget* StringGrid1;
  QPushButton* NoPointsPanel;
  QCheckBox* ChangeSnakePtNumBut;
  QPushButton *ApplyBut, *OKBut, *CancelBut, *HelpBut;
  QLabel* StatusBar1;
  QMenu* PopupMenu1;
  QMenu* PopMenuPasteSpecial;
  bool filling_ = false;
};
