#pragma once

#include <array>
#include <vector>

#include "print/report/ext_report_settings.h"
#include "print/widgets/page_options.h"
#include "print/widgets/report/ext_report_drawer.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class TReportColorPanel;

// The extended report's options: the page, the sections and their order, the datasets,
// the header items, the tracing box and each section's styles, colours and graph
// choices. Every change is kept in a working copy and written on OK only.
class TGrDetailOptionsForm : public TPageLayoutForm {
  Q_OBJECT
public:
  explicit TGrDetailOptionsForm(QWidget* owner = nullptr);
  ~TGrDetailOptionsForm() override;

  // Shows the dialog on layout with the twelve text styles; true (layout written) on OK.
  bool Execute(TExtAnalysisSettings& layout, const std::array<TExtTextStyle, 12>& styles);

  // "&Layout"
  QListWidget* SectionsLB;
  QPushButton* AddSectBut;
  QPushButton* RemoveSectBut;
  QPushButton* MoveUpSectBut;
  QPushButton* MoveDownSectBut;
  QMenu* PopupMenuSections;
  QTimer* TimerPopup;  // keeps the click that closes the sections menu from reopening it
  QButtonGroup* RadOptRG;
  std::array<TReportColorPanel*, 4> RadColors{};
  // "&Headers"
  QComboBox* HeaderStyleCB;
  QButtonGroup* ArrangeRG;
  QListWidget* HeadersLB;
  QLineEdit* HeadersCaption;
  QPushButton* MoveUpHeadBut;
  QPushButton* MoveDownHeadBut;
  QCheckBox* HeaderGroupCB;
  QComboBox* TimeIntCB;
  QLineEdit* TimeIntCaption;
  // The five section headings and their styles, by heading index.
  std::array<QLineEdit*, 5> PageHTxt{};
  std::array<QComboBox*, 5> PHStyleCB{};
  // "&Tracing"
  QLineEdit* TrWidthEd;
  QLineEdit* TrHeightEd;
  QComboBox* TracAlignmentCB;
  QCheckBox* TracDrawBoxCB;
  // "&Measurements"
  QComboBox* MeasStyleCB;
  std::array<TReportColorPanel*, 10> BackP{};
  QCheckBox* BackAlterCB;
  QButtonGroup* MeasGridLinesRG;
  // "&Variable Graph"
  QComboBox* VarStyleCB;
  std::array<TReportColorPanel*, 4> VarBackP{};
  QCheckBox* VarBackAlterCB;
  QButtonGroup* VarGridLinesRG;
  QCheckBox* VarGraphValuesCB;
  QCheckBox* VarBreakLblsCB;
  QCheckBox* VarKeepSpaceCB;
  QSpinBox* VarBarSizeUD;
  QSpinBox* VarStDevUD;
  QSpinBox* VarBarSpacingUD;
  QSpinBox* VarLineSpaceUD;
  // "&Dataset Graph"
  QComboBox* XRStyleCB;
  std::array<TReportColorPanel*, 10> XRBackP{};
  QCheckBox* XRBackAlterCB;
  QButtonGroup* XRGridLinesRG;
  QCheckBox* XRGraphValuesCB;
  QCheckBox* XRBreakLblsCB;
  QSpinBox* XRBarSizeUD;
  QSpinBox* XRStDevUD;
  QSpinBox* XRLineSpaceUD;

protected:
  void LoadOwn() override;
  void StoreOwn() override;

private:
  void FillSections();
  void AddSection(int32_t code);
  void MoveSection(int delta);
  void RemoveSection();
  void RebuildSections();
  void HeadersLBClick();
  void HeadersCaptionExit();
  void MoveHeader(int delta);
  void AlternationChanged();
  void FillStyleBoxes();

  TExtAnalysisSettings layoutCopy_;
  std::array<TExtTextStyle, 12> styles_{};
  std::vector<int32_t> sections_;
  std::array<int32_t, 8> headerSlots_{};
  std::array<std::string, 8> captions_{};
  std::vector<QComboBox*> styleBoxes_;
};
