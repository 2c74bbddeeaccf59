#pragma once

#include "document/analysis/analysis_edits.h"
#include "ui/editors/base/template_form.h"

class QListWidget;
class QTabWidget;
class TRefListBox;
class TXRAnalysis;

// "Analyses": the analyses of a template, each an ordered choice of its variables and of
// its drawings. Candidates are included before the one selected entry of the analysis
// list (or appended), removed, and reordered by dragging within the analysis list.
class TAnalysesForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TAnalysesForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  void ButVarIncludeClick();
  void ButVarRemoveClick();
  void ButGrIncludeClick();
  void ButGrRemoveClick();
  // Moves the selected entries of the analysis list before the entry at row (-1: to the
  // end).
  void InVarsDragDrop(int row);
  void InGrDragDrop(int row);

  QTabWidget* PgCtrl = nullptr;
  QListWidget* AllVars = nullptr;
  QPushButton* ButVarInclude = nullptr;
  TRefListBox* InVars = nullptr;
  QPushButton* ButVarRemove = nullptr;
  QListWidget* AllGr = nullptr;
  QPushButton* ButGrInclude = nullptr;
  TRefListBox* InGr = nullptr;
  QPushButton* ButGrRemove = nullptr;

protected:
  void FormShow() override;

private:
  TXRAnalysis* Analysis() const;
  // The selected candidates of `all` included before the row selected alone in `in`.
  void Include(QListWidget* all, TRefListBox* in, TElementType kind, TAnalysisList list);
  void Remove(TRefListBox* in, TAnalysisList list);
  void Move(TRefListBox* in, TAnalysisList list, int row);
};
