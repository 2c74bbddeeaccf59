#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/editors/variables/norm_grid_text.h"

class QLabel;
class QTableWidget;
class QToolBar;
class QToolButton;

// One normal-value grid of the variables editor with its tool bar (Copy, Paste, Clear,
// Add Line): From, To, Mean and St. Dev. per row, in the user's number format. While
// `Editing` answers that a variable is shown, every change of the grid, each keystroke in
// a cell included, hands the norms of its rows to `Stored` at once.
class TNormGrid : public QWidget {
  Q_OBJECT
public:
  // male: the grid of the male norms (controls named ...Male / ...M, Tag 1).
  TNormGrid(QWidget* parent, bool male);

  std::function<bool()> Editing;
  std::function<void(TNormList)> Stored;

  // Shows the norms of a list (at least one empty row).
  void Load(const TNormList& norms);
  // The grid's data rows as typed, the text of a cell being edited included.
  std::vector<TNormCells> Rows() const;
  // Hands the norms of the grid's rows to Stored.
  void Store();

  // The tool-bar commands.
  void CopyToClipboard();
  void PasteFromClipboard();
  void Clear();
  void AddLine();
  // Pastes text as the clipboard's; false when a field was not a number (the message
  // has been shown).
  bool PasteText(const std::string& text);

  QLabel* Label = nullptr;
  QTableWidget* StringGrid = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* ToolButtonCopy = nullptr;
  QToolButton* ToolButtonPaste = nullptr;
  QToolButton* ToolButtonClear = nullptr;
  QToolButton* ToolButtonAdd = nullptr;

private:
  class TCellDelegate;
  bool IsEditing() const;
  void SetRowCount(int dataRows);
  void SetCell(int row, int column, const QString& text);

  // The norms the rows showed when loaded, row by row; their values are kept exactly
  // while a cell still shows them.
  std::vector<TNormalValue> loaded_;
  bool loading_ = false;
  TCellDelegate* cellDelegate_ = nullptr;
};
