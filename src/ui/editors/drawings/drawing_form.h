#pragma once

#include <array>
#include <functional>

#include "ui/editors/base/template_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TRefListBox;
class TXRGraphic;

// "Graphics": the drawings of a template. The kind and its inputs sit above two pages:
// "&Points - Curves" chooses and orders the drawing's points, curves or shapes (in groups
// of named roles for the kinds that have them), "Options - &Format" sets the pen, the dash
// pattern, the fill, the colours and the display. A preview paints a sample of the kind.
class TDrawingForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TDrawingForm(QWidget* owner = nullptr);
  ~TDrawingForm() override;

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;

  void GrKindCBChange(int index);
  // Includes the selected candidates at the drop row (-1: none).
  void ButDrawIncludeClick();
  void ButDrawRemoveClick();
  // Moves the selected rows of DrawInP to row (the number of rows: below the last).
  void DrawInPDragDrop(int row);
  // A drop of candidates on the row of DrawInP.
  void IncludeAt(int row);
  void StyleCBChange();
  // A click on pattern cell 1..15 toggles it.
  void PenStyleClick(int cell);
  void PatternTBChange(int position);
  void LineColorPanelClick();
  void FillColorPanelClick();
  // The pattern as the cells show it: 1, then each visible cell (1 black, 0 white).
  int CellsPattern() const;
  // Shows a dash pattern in the cells and the track bar.
  void ShowPenPattern(int pattern);
  // The number of role names of the current drawing's kind; -1 without a drawing.
  int Roles() const { return roles_; }

  QLabel* Label8 = nullptr;
  QComboBox* GrKindCB = nullptr;
  QLabel* Aux1Lbl = nullptr;
  QLineEdit* Aux1Ed = nullptr;
  QLabel* Aux2Lbl = nullptr;
  QLineEdit* Aux2Ed = nullptr;
  QGroupBox* AuxRadioGroup = nullptr;
  std::array<QRadioButton*, 3> AuxRadios{};
  QLabel* ShapeLbl = nullptr;
  QComboBox* MarkerShapeCB = nullptr;
  QLabel* Aux3Lbl = nullptr;
  QPlainTextEdit* AuxMemo = nullptr;
  QFrame* DisplayPanel = nullptr;
  QWidget* DisplayImage = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QLabel* DrawAllPLbl = nullptr;
  TRefListBox* DrawAllP = nullptr;
  QPushButton* ButDrawInclude = nullptr;
  QLabel* DrawInPLbl = nullptr;
  TRefListBox* DrawInP = nullptr;
  QPushButton* ButDrawRemove = nullptr;

  QGroupBox* LineOptionsGB = nullptr;
  QLineEdit* LineWidthEd = nullptr;
  QSpinBox* LineWidthUD = nullptr;
  QRadioButton* LineUnitsMM = nullptr;
  QRadioButton* LineUnitsPX = nullptr;
  QComboBox* LineStyleCB = nullptr;
  QLineEdit* DashFactorEd = nullptr;
  QSpinBox* DashFactorUD = nullptr;
  QSlider* PatternTB = nullptr;
  std::array<QFrame*, 16> PenStyles{};
  QFrame* LineColorPanel = nullptr;
  QComboBox* LineLinkVarCB = nullptr;
  QGroupBox* FillOptionsGB = nullptr;
  QComboBox* BrushStyleCB = nullptr;
  QCheckBox* FillModeCB = nullptr;
  QFrame* FillColorPanel = nullptr;
  QComboBox* FillLinkVarCB = nullptr;
  QGroupBox* DrawOption = nullptr;
  QGroupBox* DisplayOption = nullptr;
  QCheckBox* MorphCB = nullptr;
  // Asks for a colour (0x00BBGGRR) starting from the given one; false when cancelled. The
  // program's shared colour dialog unless replaced (tests).
  std::function<bool(uint32_t& color)> ChooseColor;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TXRGraphic* Graphic() const;
  void LoadStyles(TXRGraphic& graphic);
  void LoadAuxInputs(TXRGraphic& graphic);
  void FillRows(TXRGraphic& graphic);
  void AuxChange(QLineEdit* edit);
  void AuxEdExit(QLineEdit* edit);
  void AuxMemoChange();
  void DrawOptionClick();
  void LineWidthEdChange();
  void LineWidthStep(int steps);
  void DashFactorEdChange();
  void DashFactorStep(int steps);
  void LinkVarChange(bool fill);
  void ShowCells(int count);
  void PaintCell(int cell);
  void BuildStylePage(QWidget* page);

  bool updating_ = false;
  std::array<bool, 16> cellOn_{true};
  int roles_ = -1;
  int dropIndex_ = -1;
  QButtonGroup* auxOptions_ = nullptr;
  QButtonGroup* drawOptions_ = nullptr;
  QButtonGroup* displayOptions_ = nullptr;
};
