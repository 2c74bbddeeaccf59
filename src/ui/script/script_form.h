#pragma once
// The "Code Editor" window: up to 20 tabs of script editors with their files, the file
// and edit commands, an undo drop-down, a dark colour scheme, and Run (the whole script)
// and Step (one statement per command) over the active tab, with the script's output in
// the pane at the bottom. While a run or a step is under way the other windows take no
// input, Step is disabled and Run, shown as Stop, stops it.

#include <QAction>
#include <QFont>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QPlainTextEdit;
class QSplitter;
class QTreeWidget;
class QTabWidget;
class QToolButton;
class TASTNode_Program;
class TStepInterpreter;
class TScriptContext;
class TSyntaxCombo;

class TScriptForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int kMaxTabs = 20;

  explicit TScriptForm(QWidget* owner = nullptr);
  ~TScriptForm() override;

  // Opens a script file in a tab (the untouched untitled tab is reused); nothing with 20
  // tabs. Raises EStreamError when the file cannot be read.
  void FileOpen(const std::string& fileName);
  // Whether any tab holds unsaved changes.
  bool IsDirty() const;
  // The close question over every dirty tab; false when the user cancelled.
  bool CloseQuery();
  // The editors' font and spaces display.
  void MyUpdate(const QFont& font, bool showSpaces);
  int PageCount() const;
  std::string PageCaption(int page) const;
  // Makes the page active and runs its script.
  void RunPage(int page);
  // Run: the whole script of the active tab, or the stop of the run or step under way.
  void RunCode();
  // Step: the next statement of the stepped program (parsed at the first Step); nothing
  // while a run or step is under way.
  void RunStep();
  // Whether a run or a step is under way.
  bool Running() const { return activeInterpreter_ != nullptr; }
  // Asks the run or step under way to stop without its closing message; `then` is called
  // once it has ended and the window is idle again (at once when nothing runs).
  void StopRunQuietly(std::function<void()> then);

  TSyntaxCombo& ActiveCombo() const;
  QTabWidget& Tabs() const { return *tabs_; }
  QPlainTextEdit& Output() const { return *output_; }
  QAction* ActionRunMacro = nullptr;
  QAction* ActionRunStep = nullptr;
  QAction* ActionFileNew = nullptr;
  QAction* ActionUndo = nullptr;
  QAction* ActionSetDarkMode = nullptr;
  // "Show Help" shows and hides the help tree of the script classes beside the tabs; a
  // double click on one of its nodes inserts the node's text at the editor's caret.
  // "Language Reference" opens the help topic "Language_Reference".
  QAction* ActionShowHelp = nullptr;
  QAction* ActionHelpReference = nullptr;
  QTreeWidget* HelpTreeView = nullptr;
  QSplitter* Splitter1 = nullptr;
  // The menus of a tab (a right press on it makes it active) and of the editors: Close
  // Tab, Save, Copy, Paste, Select All and Undo.
  QMenu* PopupMenuTab = nullptr;
  QMenu* PopupMenuSyntax = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  struct TScriptPage {
    TSyntaxCombo* combo;
    std::string fileName;
  };
  TSyntaxCombo* AddTab(const QString& caption);
  void NewTab();
  void OpenCommand();
  bool SaveActive();
  bool SaveActiveAs();
  void CloseTab();
  void CloseAllTabs();
  void RemoveTab(int index);
  void Copy();
  void Cut();
  void Paste();
  void SelectAll();
  void FillUndoMenu();
  void FillHelpTree();
  void InsertHelpText();
  void ShowOutputLines(const TScriptContext& context);
  // Checks the tokens (lexical errors go to the output) and parses; null after
  // reporting a parse error (also in the output when echoError).
  std::unique_ptr<TASTNode_Program> Parse(const std::vector<std::string>& lines, bool echoError);
  void SetOthersEnabled(bool enabled);
  // A run or step of `interpreter` begins: Run shows Stop, Step and the other windows take
  // no input. EndRun undoes that and answers whether the run was stopped quietly.
  void BeginRun(TStepInterpreter& interpreter);
  bool EndRun();

  QTabWidget* tabs_;
  QPlainTextEdit* output_;
  QMenu* undoMenu_;
  QFont font_;
  bool showSpaces_ = false;
  std::vector<TScriptPage> pages_;
  TStepInterpreter* activeInterpreter_ = nullptr;  // of the run or step under way
  bool placed_ = false;  // centred on the main window at the first showing
  bool quietStop_ = false;
  std::function<void()> afterRun_;
  std::unique_ptr<TScriptContext> stepContext_;
  std::unique_ptr<TASTNode_Program> stepTree_;
  std::unique_ptr<TStepInterpreter> stepInterpreter_;
};
