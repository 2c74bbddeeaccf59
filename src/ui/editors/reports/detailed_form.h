#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "ui/editors/reports/rtf_writer.h"

class QAction;
class QFileDialog;
class QHeaderView;
class QMenuBar;
class QPrinter;
class QStandardItemModel;
class QTextEdit;
class TMenuStyle;
class TRadiograph;

// "Detailed Analysis": the text analysis of one dataset as editable rich text, one line
// per variable of its current analysis in tab-separated columns under a header bar. It
// saves as rich text or plain text, prints and copies.
class TDetailedForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 265;
  explicit TDetailedForm(QWidget* owner = nullptr);
  ~TDetailedForm() override;

  // Rebuilds the report from theRadiograph.
  void MyUpdate();
  // The tab stops in points: the right edges of the five header sections.
  std::array<int, 5> CalcTabs() const;
  // Enables the edit commands by the selection, the clipboard and the undo state.
  void UpdateActionsMenus();
  // Writes the text: plain UTF-8 for a ".txt" name, rich text otherwise. The file is
  // complete or not written; false when it could not be written (LastSaveError says why).
  bool SaveToFile(const std::string& fileName);
  // The text as rich text.
  std::string RichText() const;
  const std::string& LastSaveError() const { return lastSaveError_; }
  // Prints the text as the document "Morvane Text".
  void PrintTo(QPrinter& printer);

  // The dataset reported; empty once it is closed.
  TRecordLink<TRadiograph> theRadiograph;

  QMenuBar* MainMenu;
  QHeaderView* HeaderControl1;
  QTextEdit* RichEdit1;
  QFileDialog* SaveDialog;
  QAction* ActionUpdate;
  QAction* ActionSave;
  QAction* ActionPrint;
  QAction* ActionClose;
  QAction* ActionUndo;
  QAction* ActionCut;
  QAction* ActionCopy;
  QAction* ActionPaste;
  QAction* ActionDelete;
  QAction* ActionSelectAll;
  QAction* ActionShowNormal;
  QAction* ActionShowGraph;
  QAction* ActionWordWrap;
  QAction* ActionSaveLayout;
  // Asks for the printer; the print dialog unless replaced (tests).
  std::function<bool(QPrinter&)> ChoosePrinter;

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Points per screen pixel.
  double PointsPerPixel() const;
  // Sets the paragraph tab stops of the whole text from the header.
  void ApplyTabs();
  // Shows or collapses the sections of a column group, remembering their widths.
  void ShowColumns(const std::vector<int>& sections, bool show);
  void SaveClicked();
  void PrintClicked();
  void SaveLayoutClicked();
  std::vector<TRtfParagraph> Paragraphs() const;

  QStandardItemModel* headerModel_;
  std::unique_ptr<TMenuStyle> menuStyle_;
  bool updatingTabs_ = false;
  std::string lastSaveError_;
};
