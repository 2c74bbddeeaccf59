/*
 * Provides a script editor window with one tab per script, an output pane, a tree of the script
 * classes and commands to run or step the active script. pages_ runs parallel to the tab widget:
 * the same index gives the tab, its editor and its file name, and adding, moving and removing tabs
 * must keep both in step. At least one tab exists between commands, because most commands go to
 * the editor of the current tab. A script is parsed into a tree that an interpreter executes on
 * this thread, while event processing keeps the window responsive. During a run activeInterpreter_
 * is set, the other visible windows are disabled and the Run command stops the script.
 */
#include "ui/script/script_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <utility>

#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "script/interpreter.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "script/wrappers/help_tree.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

namespace {

// The text of a new tab. FileOpen compares against it to recognise a tab that still holds nothing
// of the user's.
const char* const kSkeleton = "program Untitled;\r\nbegin\r\n \r\nend.";
const char* const kUntitled = "<Untitled>";
// Images of the main window's image list.
constexpr int kRunImage = 54;
constexpr int kStopImage = 7;
constexpr int kHelpContext = 341;

// The script classes of the help tree, in its order.
const char* const kHelpTreeClasses[] = {
    "TQXmObject", "TQXmApp", "TQXmPatients", "TQXmPatient", "TQXmPatientObjects",
    "TQXmPatientObject", "TQXmDataset", "TQXmDigPoints", "TQXmDigPoint", "TQXmDerPoints",
    "TQXmDerPoint", "TQXmCurves", "TQXmCurve", "TQXmCurvePoint", "TQXmVariables", "TQXmVariable",
    "TQXmSlidingGroups", "TQXmSlidingGroup", "TQXmOrientations", "TQXmOrientation", "TQXmPCAs",
    "TQXmPCA", "TQXmImage", "TQXmMesh", "TQXmMeshVertex", "TQXmMeshEdge", "TQXmVolume",
    "TQXmPointCloud", "TQXmSlice",
};

// The tab shows the name without its folders, so "scripts/test.pas" becomes "test.pas"; the full
// name stays in the page.
QString FileCaption(const std::string& fileName)
{
  return QString::fromStdString(std::filesystem::path(fileName).filename().string());
}

// Joins the lines with CR LF and strips blanks and line ends at the two ends only: the lines "", "
// a ", "b" give "a ", CR LF, "b". A text of nothing but blanks gives an empty string.
std::string Trimmed(const std::vector<std::string>& lines)
{
  std::string text;
  for (size_t k = 0; k < lines.size(); ++k) text += (k ? "\r\n" : "") + lines[k];
  const size_t a = text.find_first_not_of(" \t\r\n");
  const size_t b = text.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

}  // namespace

// Builds the controls before the commands and menus that refer to them, and adds the first tab
// last, when the font and the tab widget it needs are ready.
TScriptForm::TScriptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ScriptForm"));
  setWindowTitle(QStringLiteral("Code Editor"));
  setWindowFlag(Qt::Window);
  resize(909, 530);
  font_ = QFont(QStringLiteral("Courier New"));
  font_.setPixelSize(13);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  auto* toolBar = new QToolBar(this);
  layout->addWidget(toolBar);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("Splitter2"));
  layout->addWidget(splitter, 1);
  Splitter1 = new QSplitter(Qt::Horizontal, splitter);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  tabs_ = new QTabWidget(Splitter1);
  tabs_->setObjectName(QStringLiteral("PageCtrl"));
  tabs_->setMovable(true);
  tabs_->setMinimumWidth(100);
  HelpTreeView = new QTreeWidget(Splitter1);
  HelpTreeView->setObjectName(QStringLiteral("HelpTreeView"));
  HelpTreeView->setHeaderHidden(true);
  Splitter1->setStretchFactor(0, 1);
  // The two widths add up to the window's 909 pixels, as the heights 424 and 106 of the outer
  // splitter add up to 530. The stretch factor gives extra width to the editors.
  Splitter1->setSizes({749, 160});
  FillHelpTree();
  connect(HelpTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { InsertHelpText(); });
  output_ = new QPlainTextEdit(splitter);
  output_->setObjectName(QStringLiteral("OutputMemo"));
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  output_->setFont(font_);
  splitter->setSizes({424, 106});
  // The tab bar has already moved the tab, so pages_ has to follow or each command would reach the
  // wrong script. Moving A from 0 to 2 in A, B, C erases it to B, C and inserts it at 2, giving B,
  // C, A. The page is copied first because the erase destroys the original.
  connect(tabs_->tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
    const TScriptPage page = pages_[static_cast<size_t>(from)];
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, page);
    MainServices().UpdateActionsAndMenus();
  });

  // Creates a command usable from the menus, the toolbar and the keyboard. An image of -1 means
  // none; otherwise the index is only stored as a property of the action.
  auto action = [this](const char* name, const QString& caption, QKeySequence key, auto handler,
                       int image = -1) {
    auto* a = new QAction(caption, this);
    if (image >= 0) a->setProperty("ImageIndex", image);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    // The shortcut works while the focus is in this window or one of its children. It depends on
    // addAction below, which ties the action to the window even where no menu holds it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, handler);
    addAction(a);
    return a;
  };
  ActionFileNew = action("ActionFileNew", "New", QKeySequence(QStringLiteral("Ctrl+N")),
                         [this] {
                           NewTab();
                           MainServices().UpdateActionsAndMenus();
                         },
                         90);
  QAction* open = action("ActionFileOpen", "Open...", QKeySequence(QStringLiteral("Ctrl+O")), [this] { OpenCommand(); }, 106);
  QAction* save = action("ActionFileSave", "Save", QKeySequence(QStringLiteral("Ctrl+S")), [this] { SaveActive(); }, 18);
  QAction* saveAs = action("ActionFileSaveAs", "Save As...", {}, [this] { SaveActiveAs(); });
  QAction* closeTab = action("ActionCloseTab", "Close Tab", QKeySequence(QStringLiteral("Ctrl+W")), [this] { CloseTab(); });
  QAction* closeAll = action("ActionCloseAllTabs", "Close All Tabs", {}, [this] { CloseAllTabs(); });
  QAction* closeWindow = action("ActionClose", "Close", {}, [this] { close(); }, 27);
  QAction* cut = action("ActionCut", "Cut", QKeySequence(QStringLiteral("Ctrl+X")), [this] { Cut(); }, 10);
  QAction* copy = action("ActionCopy", "Copy", QKeySequence(QStringLiteral("Ctrl+C")), [this] { Copy(); }, 11);
  QAction* paste = action("ActionPaste", "Paste", QKeySequence(QStringLiteral("Ctrl+V")), [this] { Paste(); }, 12);
  QAction* selectAll = action("ActionSelectAll", "Select All", QKeySequence(QStringLiteral("Ctrl+A")), [this] { SelectAll(); }, 81);
  ActionUndo = action("ActionUndo", "Undo", QKeySequence(QStringLiteral("Ctrl+Z")),
                      [this] { ActiveCombo().Editor().UndoText(0); }, 13);
  // The mode is set for the whole class and the visible editor is repainted at once; editors on
  // hidden tabs paint when they come to the front.
  ActionSetDarkMode = action("ActionSetDarkMode", "Dark Mode", {}, [this](bool checked) {
    TSyntaxCombo::SetDarkMode(checked);
    ActiveCombo().Editor().update();
  });
  ActionSetDarkMode->setCheckable(true);
  ActionRunMacro = action("ActionRunMacro", "Run", {}, [this] { RunCode(); }, kRunImage);
  ActionRunStep = action("ActionRunStep", "Step", {}, [this] { RunStep(); }, 55);
  ActionShowHelp = action("ActionShowHelp", "Show Help", {},
                          [this](bool checked) { HelpTreeView->setVisible(checked); });
  ActionShowHelp->setCheckable(true);
  // setChecked does not emit triggered, so the handler above does not run; the mark merely matches
  // the tree, which starts out visible.
  ActionShowHelp->setChecked(true);
  ActionHelpReference = action("ActionHelpReference", "Language Reference", {},
                               [] { MainServices().ShowHelpKeyword("Language_Reference"); }, 26);
  // Replaces the single shortcut set at creation, which is why the Ctrl+C and Ctrl+V sequences are
  // listed again.
  copy->setShortcuts({QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))});
  paste->setShortcuts({QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))});

  QMenu* file = menuBar->addMenu(QStringLiteral("File"));
  file->addActions({ActionFileNew, open, save, saveAs});
  file->addSeparator();
  file->addActions({closeTab, closeAll});
  file->addSeparator();
  file->addAction(closeWindow);
  QMenu* edit = menuBar->addMenu(QStringLiteral("Edit"));
  edit->addActions({cut, copy, paste, selectAll});
  edit->addSeparator();
  edit->addAction(ActionUndo);
  edit->addSeparator();
  edit->addAction(ActionSetDarkMode);
  QMenu* run = menuBar->addMenu(QStringLiteral("Run"));
  run->addActions({ActionRunMacro, ActionRunStep});
  QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
  help->addActions({ActionHelpReference, ActionShowHelp});

  // Both popup menus hold the same actions, so a changed state or caption shows in either of them.
  // The tab strip and the editors get separate menu objects.
  const auto popup = [this, closeTab, save, copy, paste, selectAll](const char* name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menu->addActions({closeTab, save});
    menu->addSeparator();
    menu->addActions({copy, paste, selectAll});
    menu->addSeparator();
    menu->addAction(ActionUndo);
    return menu;
  };
  PopupMenuTab = popup("PopupMenuTab");
  PopupMenuSyntax = popup("PopupMenuSyntax");
  tabs_->tabBar()->installEventFilter(this);
  // The wheel scrolls the active script wherever over the window it turns, the output
  // pane, the help tree and the tab strip included.
  for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(output_),
                                    static_cast<QAbstractScrollArea*>(HelpTreeView)})
    for (QWidget* part : {area->viewport(), static_cast<QWidget*>(area->verticalScrollBar()),
                          static_cast<QWidget*>(area->horizontalScrollBar())})
      part->installEventFilter(this);

  undoMenu_ = new QMenu(this);
  undoMenu_->setObjectName(QStringLiteral("PopupMenuUndo"));
  // The list is rebuilt at each opening because it belongs to the active editor and changes with
  // every edit.
  connect(undoMenu_, &QMenu::aboutToShow, this, &TScriptForm::FillUndoMenu);
  toolBar->addActions({ActionFileNew, open, save});
  toolBar->addSeparator();
  toolBar->addAction(ActionUndo);
  if (auto* undoButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(ActionUndo))) {
    undoButton->setMenu(undoMenu_);
    // A click on the button undoes at once, while its arrow opens the list of steps.
    undoButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
  toolBar->addSeparator();
  toolBar->addActions({ActionRunMacro, ActionRunStep});

  AddHelpKey(this, kHelpContext);
  NewTab();
}

TScriptForm::~TScriptForm() = default;

// Appends the page and the tab at the end, so both get the same index, and brings the new tab to
// the front. The event filter is what gives the editor its popup menu. The callers check kMaxTabs.
TSyntaxCombo* TScriptForm::AddTab(const QString& caption)
{
  auto* combo = new TSyntaxCombo(tabs_);
  combo->Editor().installEventFilter(this);
  combo->Editor().SetTheFont(font_);
  combo->Editor().SetShowSpaces(showSpaces_);
  pages_.push_back({combo, {}});
  tabs_->addTab(combo, caption);
  tabs_->setCurrentWidget(combo);
  return combo;
}

// Needs a current tab: with none, currentIndex is -1 and the index is out of range. Code that
// removes the last tab must therefore add a new one before this is called.
TSyntaxCombo& TScriptForm::ActiveCombo() const
{
  return *pages_[static_cast<size_t>(tabs_->currentIndex())].combo;
}

// Does nothing once kMaxTabs tabs are open. The menus are not updated here; the commands that call
// this do it afterwards.
void TScriptForm::NewTab()
{
  if (static_cast<int>(pages_.size()) >= kMaxTabs) return;
  TSyntaxCombo* combo = AddTab(QString::fromLatin1(kUntitled));
  TSyntaxEdit& editor = combo->Editor();
  editor.SelectAllText();
  editor.InsertText(kSkeleton, false);
  editor.SetCaretToXY(1, 2);
  // Inserting the skeleton is no change by the user, so the flag is cleared to let an untouched
  // tab close without a question.
  editor.SetDirty(false);
  combo->setFocus();
}

// Loads a file into a new tab, or into the only tab if that is still untouched. A read failure is
// undone and passed on to the caller; at kMaxTabs tabs the call returns without opening anything.
void TScriptForm::FileOpen(const std::string& fileName)
{
  if (static_cast<int>(pages_.size()) >= kMaxTabs) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only a single tab without a file name that holds just the skeleton is reused. Both texts are
  // trimmed, so blank lines added around the skeleton do not count as content.
  const bool reuse = pages_.size() == 1 && pages_[0].fileName.empty() &&
                     Trimmed(pages_[0].combo->Editor().Lines()) == Trimmed({kSkeleton});
  // Remembered before AddTab changes the current tab, so that a failed load can return to the
  // script the user was in.
  const int active = tabs_->currentIndex();
  if (!reuse) AddTab(QString());
  const int index = tabs_->currentIndex();
  const QString caption = tabs_->tabText(index);
  pages_[static_cast<size_t>(index)].fileName = fileName;
  tabs_->setTabText(index, FileCaption(fileName));
  try {
    pages_[static_cast<size_t>(index)].combo->Editor().LoadFromFile(fileName);
  } catch (...) {
    // A file that cannot be read leaves no tab that claims to hold it.
    if (reuse) {
      pages_[static_cast<size_t>(index)].fileName.clear();
      tabs_->setTabText(index, caption);
    } else {
      RemoveTab(index);
      tabs_->setCurrentIndex(active);
    }
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// Turns a failed load into a message, since an exception must not leave a Qt signal handler. The
// limit is tested before the dialog, so that the user does not choose a file in vain.
void TScriptForm::OpenCommand()
{
  if (static_cast<int>(pages_.size()) >= kMaxTabs) return;
  QFileDialog dialog(this, QStringLiteral("Open"), QString::fromStdString(DataFilePath),
                     QStringLiteral("Code files (*.pas *.txt);;Pascal files (*.pas);;Text files (*.txt);;All files (*)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().first();
  try {
    FileOpen(name.toStdString());
  } catch (const std::exception& e) {
    ShowTaskMessage(this, QStringLiteral("Cannot open the file"), QString::fromStdString(e.what()), tdiError, tcbClose,
                    tcbClose);
  }
  MainServices().UpdateActionsAndMenus();
}

// Returns true only when the file was written. A page without a file name goes through
// SaveActiveAs, where a cancelled dialog also gives false.
bool TScriptForm::SaveActive()
{
  TScriptPage& page = pages_[static_cast<size_t>(tabs_->currentIndex())];
  if (page.fileName.empty()) return SaveActiveAs();
  try {
    page.combo->Editor().SaveToFile(page.fileName);
  } catch (const std::exception& e) {
    ShowTaskMessage(this, QStringLiteral("Cannot save the file"), QString::fromStdString(e.what()), tdiError, tcbClose,
                    tcbClose);
    return false;
  }
  MainServices().UpdateActionsAndMenus();
  return true;
}

bool TScriptForm::SaveActiveAs()
{
  QFileDialog dialog(this, QStringLiteral("Save As"), QString::fromStdString(DataFilePath),
                     QStringLiteral("Pascal files (*.pas);;Text files (*.txt)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const std::string name = dialog.selectedFiles().first().toStdString();
  TScriptPage& page = pages_[static_cast<size_t>(tabs_->currentIndex())];
  try {
    page.combo->Editor().SaveToFile(name);
  } catch (const std::exception& e) {
    ShowTaskMessage(this, QStringLiteral("Cannot save the file"), QString::fromStdString(e.what()), tdiError, tcbClose,
                    tcbClose);
    return false;
  }
  // The page takes the new name only after the save has succeeded; a failure leaves the former
  // name and caption in place.
  page.fileName = name;
  tabs_->setTabText(tabs_->currentIndex(), FileCaption(name));
  MainServices().UpdateActionsAndMenus();
  return true;
}

// Takes the page out of both lists. It can leave the window without tabs, so the callers check for
// that and add a new one.
void TScriptForm::RemoveTab(int index)
{
  TSyntaxCombo* combo = pages_[static_cast<size_t>(index)].combo;
  pages_.erase(pages_.begin() + index);
  tabs_->removeTab(index);
  // removeTab only detaches the widget and does not delete it.
  delete combo;
}

void TScriptForm::CloseTab()
{
  const int index = tabs_->currentIndex();
  TSyntaxEdit& editor = ActiveCombo().Editor();
  if (editor.IsDirty()) {
    const int answer = ShowTaskMessage(this, QStringLiteral("Code [%1] has changed").arg(tabs_->tabText(index)),
                                       QStringLiteral("Do you want to save changes?"), tdiWarning,
                                       tcbYes | tcbNo | tcbCancel, tcbYes);
    if (answer == mrYes) {
      SaveActive();
      // A cancelled file dialog or a failed save leaves the editor dirty, and the tab then stays
      // open.
      if (editor.IsDirty()) return;
    } else if (answer == mrNo) {
      editor.SetDirty(false);
    } else {
      return;
    }
  }
  RemoveTab(index);
  if (pages_.empty()) NewTab();
  MainServices().UpdateActionsAndMenus();
}

// Visits the tabs in order and asks about each changed one, bringing it to the front so that the
// user sees it. Returns whether the window may close.
bool TScriptForm::CloseQuery()
{
  const bool several = pages_.size() > 1;
  // The numbers are the answers tested below: 6 yes, 7 no, 14 yes to all, 13 no to all and 3
  // cancel. The two answers for all are offered only with more than one tab.
  std::vector<TTaskButton> buttons{{"Yes", {}, 6}, {"No", {}, 7}};
  if (several) buttons.insert(buttons.end(), {{"Yes to All", {}, 14}, {"No to All", {}, 13}});
  buttons.push_back({"Cancel", {}, 3});
  bool ok = true;
  for (size_t k = 0; k < pages_.size(); ++k) {
    tabs_->setCurrentIndex(static_cast<int>(k));
    TSyntaxEdit& editor = pages_[k].combo->Editor();
    if (!editor.IsDirty()) continue;
    const int answer = ShowTaskMessageButtons(
        this, QStringLiteral("Code [%1] has changed").arg(tabs_->tabText(static_cast<int>(k))),
        QStringLiteral("Do you want to save changes?"), tdiWarning, buttons, {}, tdiNone, false, 6);
    if (answer == 6) {
      SaveActive();
      // One save that leaves its tab dirty makes the result false, yet the remaining tabs are
      // still asked about.
      ok = ok && !editor.IsDirty();
    } else if (answer == 7) {
      editor.SetDirty(false);
    } else if (answer == 14) {
      // Every tab from here on is saved; the visit goes on, so a tab whose save failed
      // is asked about again.
      for (size_t j = k; j < pages_.size(); ++j) {
        tabs_->setCurrentIndex(static_cast<int>(j));
        SaveActive();
        ok = ok && !pages_[j].combo->Editor().IsDirty();
      }
    } else if (answer == 13) {
      // Clearing every flag lets CloseAllTabs remove these tabs, as it goes by the flags.
      for (TScriptPage& page : pages_) page.combo->Editor().SetDirty(false);
      return true;
    } else {
      return false;
    }
  }
  return ok;
}

// Goes by the dirty flags rather than by the answer of CloseQuery: saved and discarded tabs are
// clean by then and go, and those still dirty stay.
void TScriptForm::CloseAllTabs()
{
  CloseQuery();
  // Runs from the last tab to the first, because removing one shifts the indexes of those behind
  // it.
  for (int k = static_cast<int>(pages_.size()) - 1; k >= 0; --k)
    if (!pages_[static_cast<size_t>(k)].combo->Editor().IsDirty()) RemoveTab(k);
  if (pages_.empty()) NewTab();
  else tabs_->setCurrentIndex(0);
  MainServices().UpdateActionsAndMenus();
}

void TScriptForm::closeEvent(QCloseEvent* event)
{
  // A running script is tested first, so the user is not asked about changes when the window
  // cannot close anyway.
  if (Running() || !CloseQuery()) {
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}

// Receives the events of the editors, the tab strip and the parts of the output pane and help
// tree. Returning true keeps an event from its own receiver.
bool TScriptForm::eventFilter(QObject* watched, QEvent* event)
{
  // An editor is left out because it handles its own wheel events; those of the other watched
  // parts are sent to the active editor.
  if (event->type() == QEvent::Wheel && !dynamic_cast<TSyntaxEdit*>(watched)) {
    ActiveCombo().Editor().MouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  QTabBar* bar = tabs_->tabBar();
  if (watched == bar && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const int tab = bar->tabAt(press->position().toPoint());
    if (press->button() == Qt::RightButton && tab >= 0) {
      // The popup's commands act on the current tab, so the tab under the mouse has to become
      // current before the menu opens.
      tabs_->setCurrentIndex(tab);
      PopupMenuTab->popup(bar->mapToGlobal(bar->tabRect(tab).bottomLeft()));
      return true;
    }
  }
  // The editors' menu opens at a right press (the caret and selection stay) or the menu
  // key; the window system's own request after a press is not shown twice.
  auto* editor = dynamic_cast<TSyntaxEdit*>(watched);
  if (editor && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    PopupMenuSyntax->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  if (editor && event->type() == QEvent::ContextMenu) {
    const auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() != QContextMenuEvent::Mouse) PopupMenuSyntax->popup(request->globalPos());
    return true;
  }
  return TBaseForm::eventFilter(watched, event);
}

void TScriptForm::showEvent(QShowEvent* event)
{
  // The first showing opens over the middle of the main window; later ones keep the
  // place the user gave it.
  if (!placed_) {
    placed_ = true;
    CenterInOwner();
  }
  TBaseForm::showEvent(event);
  // Each showing puts the focus in the script, so typing can start at once.
  ActiveCombo().setFocus();
}

// Takes the wheel events that reach the window itself, beside those the event filter catches.
void TScriptForm::wheelEvent(QWheelEvent* event)
{
  ActiveCombo().Editor().MouseWheel(event->angleDelta().y());
}

bool TScriptForm::IsDirty() const
{
  for (const TScriptPage& page : pages_)
    if (page.combo->Editor().IsDirty()) return true;
  return false;
}

// Keeps the settings as well as applying them, because AddTab gives the same ones to tabs opened
// later.
void TScriptForm::MyUpdate(const QFont& font, bool showSpaces)
{
  font_ = font;
  showSpaces_ = showSpaces;
  for (TScriptPage& page : pages_) {
    page.combo->Editor().SetTheFont(font);
    page.combo->Editor().SetShowSpaces(showSpaces);
  }
  output_->setFont(font);
}

int TScriptForm::PageCount() const { return static_cast<int>(pages_.size()); }

std::string TScriptForm::PageCaption(int page) const { return tabs_->tabText(page).toStdString(); }

// Goes through RunCode, so a call during a run stops that run instead of starting another.
void TScriptForm::RunPage(int page)
{
  tabs_->setCurrentIndex(page);
  RunCode();
}

// -- edit commands

void TScriptForm::Copy()
{
  // The edit commands serve both the output pane and the script; the focus decides which one they
  // act on.
  if (output_->hasFocus()) {
    output_->copy();
    return;
  }
  // Without a selection the clipboard keeps what it holds.
  const std::string text = ActiveCombo().Editor().SelectedText();
  if (!text.empty()) QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TScriptForm::Cut()
{
  if (output_->hasFocus()) {
    output_->cut();
    return;
  }
  TSyntaxEdit& editor = ActiveCombo().Editor();
  const std::string text = editor.SelectedText();
  if (text.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(text));
  editor.DeleteSelectedText(false);
}

void TScriptForm::FillHelpTree()
{
  // A std::function, because the lambda has to call itself for the children of each node; it
  // captures itself by reference and is used only within this method.
  const std::function<void(QTreeWidgetItem*, const TScriptHelpNode&)> addChildren =
      [&addChildren](QTreeWidgetItem* item, const TScriptHelpNode& node) {
        for (const TScriptHelpNode& child : node.children) {
          auto* sub = new QTreeWidgetItem(item, {QString::fromStdString(child.text)});
          addChildren(sub, child);
        }
      };
  HelpTreeView->clear();
  for (const char* className : kHelpTreeClasses) {
    const TScriptHelpNode node = TreePopulateProperties(className);
    auto* item = new QTreeWidgetItem(HelpTreeView, {QString::fromStdString(node.text)});
    addChildren(item, node);
  }
}

// Inserts the caption of the double-clicked entry into the script and moves the focus there, so
// that the user can type on.
void TScriptForm::InsertHelpText()
{
  QTreeWidgetItem* item = HelpTreeView->currentItem();
  if (!item) return;
  TSyntaxCombo& combo = ActiveCombo();
  combo.Editor().InsertText(item->text(0).toStdString(), false);
  combo.Editor().setFocus();
}

void TScriptForm::Paste()
{
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  if (output_->hasFocus()) {
    output_->insertPlainText(text);
    return;
  }
  ActiveCombo().Editor().InsertText(text.toStdString(), false);
}

void TScriptForm::SelectAll()
{
  if (output_->hasFocus()) output_->selectAll();
  else ActiveCombo().Editor().SelectAllText();
}

// Lists the first 20 undo steps at most. Clearing the menu also deletes the actions of the
// previous opening.
void TScriptForm::FillUndoMenu()
{
  undoMenu_->clear();
  const std::vector<std::string> captions = ActiveCombo().Editor().UndoList();
  for (size_t k = 0; k < std::min<size_t>(captions.size(), 20); ++k) {
    QAction* entry = undoMenu_->addAction(QString::fromStdString(captions[k]));
    // The entry keeps its position in the list, which UndoText takes as the step. That position
    // holds only until the list changes, hence the refill before each showing.
    connect(entry, &QAction::triggered, this, [this, k] { ActiveCombo().Editor().UndoText(static_cast<int32_t>(k)); });
  }
}

// -- running

void TScriptForm::ShowOutputLines(const TScriptContext& context)
{
  // Replaces the whole text of the pane, so it can be called repeatedly during a run without
  // doubling lines.
  QStringList lines;
  for (const std::string& line : context.output) lines << QString::fromStdString(line);
  output_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Checks the script in two passes: the lexer alone, to write the place of the first bad token to
// the output, then the parser. On a parser error it shows a message and returns null. echoError
// adds that message to the output pane too.
std::unique_ptr<TASTNode_Program> TScriptForm::Parse(const std::vector<std::string>& lines, bool echoError)
{
  TLexer lexer = TLexer::CreateStrings(lines);
  TToken token;
  do {
    lexer.GetNextToken(false, token);
    if (token.tokenType == ttError)
      output_->appendPlainText(QString::fromStdString(Format("Error at line: %d, column: %d", {token.line, token.col})));
  } while (token.tokenType != ttEOF && token.tokenType != ttError);
  TParser parser(lines);
  TReturnStruct result;
  parser.Parse(result);
  if (result.returnType != rtOK) {
    if (echoError) {
      output_->appendPlainText(QString::fromStdString(result.title));
      output_->appendPlainText(QString::fromStdString(result.subtitle));
    }
    ShowTaskMessage(this, QString::fromStdString(result.title), QString::fromStdString(result.subtitle), tdiNone,
                    tcbClose, tcbClose);
    return nullptr;
  }
  // The tree passes to the caller, as the parser ends with this method.
  return parser.TakeTree();
}

// Switches the visible top-level windows, so the user cannot work in them while a script runs.
// Hidden windows keep their state.
void TScriptForm::SetOthersEnabled(bool enabled)
{
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isWindow() && !window->isHidden()) window->setEnabled(enabled);
  // Disabling the owner disables this window with it: it stays usable, so that Stop can
  // be clicked.
  setEnabled(true);
}

// Marks the run as active and turns Run into Stop. Each call needs an EndRun on every way out, or
// the other windows would stay disabled.
void TScriptForm::BeginRun(TStepInterpreter& interpreter)
{
  activeInterpreter_ = &interpreter;
  ActionRunMacro->setText(QStringLiteral("Stop"));
  ActionRunMacro->setProperty("ImageIndex", kStopImage);
  ActionRunStep->setEnabled(false);
  SetOthersEnabled(false);
}

// Reverses BeginRun and returns whether the run was stopped quietly, in which case the caller
// shows no message.
bool TScriptForm::EndRun()
{
  activeInterpreter_ = nullptr;
  ActionRunMacro->setText(QStringLiteral("Run"));
  ActionRunMacro->setProperty("ImageIndex", kRunImage);
  ActionRunStep->setEnabled(true);
  SetOthersEnabled(true);
  // Reading the flag also resets it, so that a quiet stop does not silence the next run.
  const bool quiet = std::exchange(quietStop_, false);
  // Queued, so that it runs once the command that ran the script has returned.
  if (afterRun_) QTimer::singleShot(0, this, std::exchange(afterRun_, {}));
  return quiet;
}

// Ends a run without a message and calls then afterwards. Without a run then is called at once,
// before this returns, so it must not be empty.
void TScriptForm::StopRunQuietly(std::function<void()> then)
{
  if (!activeInterpreter_) {
    then();
    return;
  }
  quietStop_ = true;
  afterRun_ = std::move(then);
  // This is only a request: the interpreter is still on the call stack, and the stored function
  // waits for EndRun.
  activeInterpreter_->running = false;
}

void TScriptForm::RunCode()
{
  // During a run the same command means Stop. The call arrives from within processEvents, so it
  // only clears the flag and returns to let the outer call finish.
  if (activeInterpreter_) {
    activeInterpreter_->running = false;
    return;
  }
  output_->clear();
  std::unique_ptr<TASTNode_Program> tree = Parse(ActiveCombo().Editor().Lines(), true);
  if (!tree) return;
  TScriptContext context;
  // Called by the interpreter during the run; it shows the output so far and lets a click on Stop
  // through.
  context.processMessages = [this, &context] {
    ShowOutputLines(context);
    QApplication::processEvents();
  };
  // The interpreter refers to the context and holds a plain pointer to the tree. Both are declared
  // before it and so are destroyed after it.
  TStepInterpreter interpreter(context);
  interpreter.tree = tree.get();
  BeginRun(interpreter);
  TReturnStruct result;
  try {
    interpreter.Interpret(result);
  } catch (const std::exception& e) {
    // An exception is reported like an error returned by the interpreter, so both take the same
    // way through EndRun and the message.
    result.returnType = rtFatal;
    result.title = "Run-time Error";
    result.subtitle = e.what();
  } catch (...) {
    // Other exceptions are passed on, but the windows and the Run command must be restored first.
    EndRun();
    throw;
  }
  // Comes before the message, so that the windows are enabled again when it appears. A quiet stop
  // shows none, which also keeps a waiting message box from running the function queued by EndRun
  // too early.
  const bool quiet = EndRun();
  ShowOutputLines(context);
  if (result.returnType != rtOK && !quiet)
    ShowTaskMessage(this, QString::fromStdString(result.title), QString::fromStdString(result.subtitle), tdiNone,
                    tcbClose, tcbClose);
}

// Executes one step per call. The interpreter, tree and context are members because they must
// survive between the calls, while BeginRun and EndRun enclose each single step.
void TScriptForm::RunStep()
{
  if (activeInterpreter_) return;
  // The script is read and parsed at the first step only; edits made between steps take effect
  // when the next stepping session begins.
  if (!stepInterpreter_) {
    output_->clear();
    stepTree_ = Parse(ActiveCombo().Editor().Lines(), false);
    if (!stepTree_) return;
    stepContext_ = std::make_unique<TScriptContext>();
    // Unlike in RunCode, this only processes events, and the output appears after the step.
    stepContext_->processMessages = [] { QApplication::processEvents(); };
    stepInterpreter_ = std::make_unique<TStepInterpreter>(*stepContext_);
    stepInterpreter_->tree = stepTree_.get();
    stepInterpreter_->Initialize();
  }
  TReturnStruct result;
  BeginRun(*stepInterpreter_);
  try {
    stepInterpreter_->NextStep(result);
  } catch (const std::exception& e) {
    result.returnType = rtFatal;
    result.title = "Run-time Error";
    result.subtitle = e.what();
  } catch (...) {
    EndRun();
    throw;
  }
  const bool quiet = EndRun();
  ShowOutputLines(*stepContext_);
  if (result.returnType != rtOK || stepInterpreter_->Finished()) {
    if (result.returnType == rtOK) result.title = "Run-time Error";
    // The interpreter goes first because it refers to the other two. With it gone, the next Step
    // begins a new session.
    stepInterpreter_.reset();
    stepTree_.reset();
    stepContext_.reset();
    if (!quiet)
      ShowTaskMessage(this, QString::fromStdString(result.title), QStringLiteral("Program ended"),
                      tdiNone, tcbClose, tcbClose);
  }
}
