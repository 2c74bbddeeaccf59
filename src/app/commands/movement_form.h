#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QPrinter;
class TFileQuestions;
class TMovement;
class TOpenPatients;
class TRadChild;

// "Movements": the undo and redo lists of the current patient's selected record, one line
// per movement, oldest first. Undoes and redoes the last movement, reverses, repeats or
// deletes chosen ones, selects the area a movement was made on, clears either list, saves
// or prints the lists, and switches the movement options. While shown, its lists are the
// master copy: every change is written back into the record's TotalUndo and TotalRedo.
class TMovementForm : public TBaseForm {
  Q_OBJECT
public:
  TMovementForm(TOpenPatients& open, TFileQuestions& ask, QWidget* owner = nullptr);
  ~TMovementForm() override;

  // Fills both lists from the record's lists (empty for null).
  void GetMovements(TRadChild* aChild);
  // The window made last, while shown, filled again with the current patient's selected
  // record: a movement was recorded outside it.
  static void RefreshShown();
  // Refills the record's lists from the window's, in display order.
  void TransferMovementsToChild(TRadChild* aChild);
  // Every line again, shortened to the width of the undo list.
  void RewriteListBox();
  // Rewrites the lines in the regional number format while shown.
  void UpdateRegionFormat();
  // The caption of the newest entry of the undo or redo list (80 characters), empty when
  // the list is.
  std::string LastMovementString();
  std::string LastMovementStringRedo();
  void UndoLast();
  void RedoLast();
  // Undoes the entry at index of the undo list, or redoes that of the redo list, on the
  // current patient's selected record; the lists stay as they are. Nothing for an index
  // outside the list or without a selected record.
  void Undo(int index);
  void Redo(int index);
  void UpdateActionsMenus();
  // "Undo Movements:", a line per undo entry, "Redo Movements:", a line per redo entry.
  std::vector<std::string> LogLines();
  // Writes the log to the file; false when it cannot be written.
  bool SaveLog(const std::string& fileName);
  // Prints the log as plain text on the printer (job "Morvane Movement").
  void PrintLog(QPrinter& printer);

  // Sets up the printer for "Print..."; false when the user cancelled. The print dialog
  // unless a test replaces it.
  std::function<bool(QPrinter&)> ChoosePrinter;

  QListWidget* ListBox;
  QListWidget* ListBoxRedo;
  QLabel* PanelCompile;
  QLabel* PanelMoveOriginal;
  QMenuBar* MainMenu;
  QAction* ActionSave;
  QAction* ActionPrint;
  QAction* ActionClose;
  QAction* ActionUndo;
  QAction* ActionRedo;
  QAction* ActionReverseSel;
  QAction* ActionRepeatSel;
  QAction* ActionDelete;
  QAction* ActionClearUndo;
  QAction* ActionClearRedo;
  QAction* ActionSelectArea;
  QAction* ActionMoveOriginal;
  QAction* ActionMoveCurrent;
  QAction* ActionMCompile;
  QAction* ActionDatasetLockMove;

protected:
  void resizeEvent(QResizeEvent* event) override;
  // Double-clicking a status panel switches its option.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  using TMoveList = std::vector<std::shared_ptr<TMovement>>;
  int LengthFlag() const;
  TRadChild* Selected() const;
  // The refresh after every change of a record or the lists.
  void AfterChange(bool full);
  QListWidget* WorkingList() const;
  // True when the window's lists are the selected record's; otherwise they are read again
  // (a movement was recorded or the selection changed without the window being told),
  // so that no operation works on, or writes back, lists that are out of date.
  bool InStep();
  TMoveList& ListOf(QListWidget* list) { return list == ListBox ? undo : redo; }
  void ReverseSelected();
  void RepeatSelected();
  void DeleteSelected();
  void SelectArea();
  void SetMoveOriginal(bool original);
  void ToggleCompile();
  void Save();
  void Print();

  TOpenPatients& open;
  TFileQuestions& ask;
  TMoveList undo, redo;
};
