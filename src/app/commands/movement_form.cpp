/*
 * Works on the window's own copy of the selected record's undo and redo lists: GetMovements copies
 * them in, RewriteListBox turns them into rows, and AfterChange writes them back and refreshes the
 * program. Row n of a list widget stands for entry n of its vector, so code that edits one must
 * edit the other in the same way. Operations on chosen rows call InStep first and give up when the
 * record's lists have moved on, because the row numbers may then mean other movements. The entries
 * are shared pointers, so window and record hold the same movement objects.
 */
#include "app/commands/movement_form.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "app/commands/file_questions.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/replacing_write.h"

namespace {

const ResourceString SCompileOn{"movement_form.SCompileOn", " Compile On"};
const ResourceString SCompileOff{"movement_form.SCompileOff", " Compile Off"};
const ResourceString SMoveOriginal{"movement_form.SMoveOriginal", " Move Original"};
const ResourceString SMoveCurrentArea{"movement_form.SMoveCurrentArea", " Move Current"};
const ResourceString SUndoMovements{"movement_form.SUndoMovements", "Undo Movements:"};
const ResourceString SRedoMovements{"movement_form.SRedoMovements", "Redo Movements:"};
const ResourceString SPrintJob{"movement_form.SPrintJob", "Morvane Movement"};
const ResourceString SSaveTitle{"movement_form.SSaveTitle", "Save Movement Log"};
const ResourceString SSaveFilter{"movement_form.SSaveFilter", "Text Files|*.txt|All Files|*.*"};

// The one movements window the main window makes (the last made).
TMovementForm* LastMade = nullptr;

QListWidget* MakeList()
{
  auto* list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setMinimumHeight(40);
  return list;
}

// The row numbers come out in ascending order without duplicates. ReverseSelected and
// DeleteSelected rely on that when they walk them backwards, and SelectArea when it takes the
// first.
std::vector<int> SelectedRows(const QListWidget* list)
{
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

}  // namespace

TMovementForm::TMovementForm(TOpenPatients& open, TFileQuestions& ask, QWidget* owner)
    : TBaseForm(owner), open(open), ask(ask)
{
  // RefreshShown is static and reaches the window through this pointer, so a second window takes
  // over from the first.
  LastMade = this;
  setObjectName("MovementForm");
  setWindowTitle("Movements");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  MainMenu = Named(new QMenuBar(this), "MainMenu");
  layout->setMenuBar(MainMenu);

  ListBox = MakeList();
  ListBox->setObjectName("ListBox");
  ListBoxRedo = MakeList();
  ListBoxRedo->setObjectName("ListBoxRedo");
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName("Splitter1");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(ListBox);
  splitter->addWidget(ListBoxRedo);
  layout->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout;
  PanelCompile = new QLabel(Q(SCompileOn.str()));
  PanelCompile->setObjectName("PanelCompile");
  // Wide enough for the "Off" caption from the start, so the panel beside it does not shift when
  // ToggleCompile changes the text.
  PanelCompile->setMinimumWidth(
      PanelCompile->fontMetrics().horizontalAdvance(Q(SCompileOff.str())) + 10);
  PanelMoveOriginal = new QLabel(Q(SMoveOriginal.str()));
  PanelMoveOriginal->setObjectName("PanelMoveOriginal");
  // QLabel has no double-click signal, so the window watches the events of both panels in
  // eventFilter.
  for (QLabel* panel : {PanelCompile, PanelMoveOriginal}) panel->installEventFilter(this);
  bottom->addWidget(PanelCompile);
  bottom->addWidget(PanelMoveOriginal, 1);
  layout->addLayout(bottom);

  auto make = [this](const char* name, const char* caption) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    return a;
  };
  ActionSave = make("ActionSave", "&Save...");
  ActionPrint = make("ActionPrint", "&Print...");
  ActionClose = make("ActionClose", "&Close");
  ActionUndo = make("ActionUndo", "&Undo");
  ActionRedo = make("ActionRedo", "&Redo");
  ActionReverseSel = make("ActionReverseSel", "Re&verse Selected");
  ActionRepeatSel = make("ActionRepeatSel", "R&epeat Selected");
  ActionDelete = make("ActionDelete", "&Delete");
  ActionClearUndo = make("ActionClearUndo", "&Clear Undo List");
  ActionClearRedo = make("ActionClearRedo", "C&lear Redo List");
  ActionSelectArea = make("ActionSelectArea", "Select &Area");
  ActionMoveOriginal = make("ActionMoveOriginal", "&Original Area");
  ActionMoveCurrent = make("ActionMoveCurrent", "&Current Area");
  ActionMCompile = make("ActionMCompile", "Movement: &Compile");
  ActionDatasetLockMove = make("ActionDatasetLockMove", "Selected Area of Locked Dataset");
  for (QAction* a : {ActionMoveOriginal, ActionMoveCurrent, ActionMCompile, ActionDatasetLockMove})
    a->setCheckable(true);
  ActionMoveOriginal->setChecked(MoveOriginalAreas);
  ActionMoveCurrent->setChecked(!MoveOriginalAreas);

  QMenu* file = Named(MainMenu->addMenu("&File"), "MenuFile");
  file->addActions({ActionSave, ActionPrint});
  file->addSeparator();
  file->addAction(ActionClose);
  QMenu* edit = Named(MainMenu->addMenu("&Edit"), "MenuEdit");
  edit->addActions({ActionUndo, ActionRedo});
  edit->addSeparator();
  edit->addActions({ActionReverseSel, ActionRepeatSel});
  edit->addSeparator();
  edit->addActions({ActionDelete, ActionClearUndo, ActionClearRedo});
  edit->addSeparator();
  edit->addAction(ActionSelectArea);
  QMenu* options = Named(MainMenu->addMenu("&Options"), "MenuOptions");
  options->addAction(ActionMCompile);
  QMenu* move = Named(options->addMenu("&Move"), "MenuMove");
  move->addActions({ActionMoveOriginal, ActionMoveCurrent});
  move->addSeparator();
  move->addAction(ActionDatasetLockMove);
  // Made after the menus, so freed after them.
  auto* menuStyle = new TMenuStyle;
  // QWidget::setStyle does not take ownership of the style. The window has to own it, or nothing
  // would free it.
  menuStyle->setParent(this);
  for (QMenu* m : {file, edit, options, move}) {
    m->setStyle(menuStyle);
    // The enabled states depend on the current tracing and on whether it is being digitized, which
    // can change without a signal to this window, so they are worked out again just before a menu
    // opens.
    connect(m, &QMenu::aboutToShow, this, &TMovementForm::UpdateActionsMenus);
  }

  // Only the default: the function is a public member and can be replaced after construction.
  // Print calls whatever is stored here.
  ChoosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };

  connect(ActionSave, &QAction::triggered, this, &TMovementForm::Save);
  connect(ActionPrint, &QAction::triggered, this, &TMovementForm::Print);
  connect(ActionClose, &QAction::triggered, this, &QWidget::close);
  connect(ActionUndo, &QAction::triggered, this, &TMovementForm::UndoLast);
  connect(ActionRedo, &QAction::triggered, this, &TMovementForm::RedoLast);
  connect(ActionReverseSel, &QAction::triggered, this, &TMovementForm::ReverseSelected);
  connect(ActionRepeatSel, &QAction::triggered, this, &TMovementForm::RepeatSelected);
  connect(ActionDelete, &QAction::triggered, this, &TMovementForm::DeleteSelected);
  // Clearing drops the entries without undoing them, so the record's elements stay where they are
  // and the short refresh, AfterChange(false), is enough. After a failed InStep the lists have
  // just been read again, and nothing is cleared.
  connect(ActionClearUndo, &QAction::triggered, this, [this] {
    if (!InStep()) return;
    undo.clear();
    ListBox->clear();
    AfterChange(false);
  });
  connect(ActionClearRedo, &QAction::triggered, this, [this] {
    if (!InStep()) return;
    redo.clear();
    ListBoxRedo->clear();
    AfterChange(false);
  });
  connect(ActionSelectArea, &QAction::triggered, this, &TMovementForm::SelectArea);
  connect(ActionMoveOriginal, &QAction::triggered, this, [this] { SetMoveOriginal(true); });
  connect(ActionMoveCurrent, &QAction::triggered, this, [this] { SetMoveOriginal(false); });
  connect(ActionMCompile, &QAction::triggered, this, &TMovementForm::ToggleCompile);
  // A checkable action has already flipped its own mark when triggered arrives. Setting it from
  // the variable makes the variable decide, even if the two had drifted apart.
  connect(ActionDatasetLockMove, &QAction::triggered, this, [this] {
    LockedDatasetSelectedArea = !LockedDatasetSelectedArea;
    ActionDatasetLockMove->setChecked(LockedDatasetSelectedArea);
  });
  // Only one list has a selection at a time.
  connect(ListBox, &QListWidget::itemPressed, ListBoxRedo, &QListWidget::clearSelection);
  connect(ListBoxRedo, &QListWidget::itemPressed, ListBox, &QListWidget::clearSelection);
  for (QListWidget* list : {ListBox, ListBoxRedo})
    connect(list, &QListWidget::itemSelectionChanged, this, &TMovementForm::UpdateActionsMenus);
  resize(450, 400);
  UpdateActionsMenus();
}

TMovementForm::~TMovementForm()
{
  // A window made later may have replaced this one, and its pointer must survive the destruction
  // of the older window.
  if (LastMade == this) LastMade = nullptr;
}

// A hidden window is left out of date on purpose: InStep notices the difference before the next
// operation works on its lists.
void TMovementForm::RefreshShown()
{
  if (LastMade && LastMade->isVisible()) LastMade->GetMovements(LastMade->Selected());
}

// Estimates how many characters fit in a row. With a list 400 px wide and an average character
// width of 7, it gives 400 / (7 - 2) = 80. The inner max keeps the divisor at 1 or more for very
// narrow fonts, and the outer one keeps at least 8 characters when the list is tiny.
int TMovementForm::LengthFlag() const
{
  const int average = ListBox->fontMetrics().averageCharWidth() - 2;
  return std::max(8, ListBox->width() / std::max(1, average));
}

TRadChild* TMovementForm::Selected() const
{
  return open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
}

// Copies the vectors, not the movements, so InStep can later compare the entries by pointer.
// Whatever the window held before is lost, which is why changes are written back at once by
// AfterChange.
void TMovementForm::GetMovements(TRadChild* aChild)
{
  undo.clear();
  redo.clear();
  if (aChild) {
    undo = aChild->TotalUndo;
    redo = aChild->TotalRedo;
  }
  RewriteListBox();
  UpdateActionsMenus();
}

void TMovementForm::TransferMovementsToChild(TRadChild* aChild)
{
  if (!aChild) return;
  aChild->TotalUndo = undo;
  aChild->TotalRedo = redo;
}

void TMovementForm::RewriteListBox()
{
  const int length = LengthFlag();
  for (auto [list, moves] : {std::pair{ListBox, &undo}, std::pair{ListBoxRedo, &redo}}) {
    // Clearing the widget drops its selection, so the row numbers are noted first and applied to
    // the new rows. If rows 1 and 4 were selected and 3 entries remain, only row 1 is selected
    // again.
    const std::vector<int> selected = SelectedRows(list);
    list->clear();
    for (const auto& m : *moves) list->addItem(Q(m->AsString(length)));
    for (int row : selected)
      if (row < list->count()) list->item(row)->setSelected(true);
  }
}

void TMovementForm::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) UpdateRegionFormat();
}

// Skipped while hidden, where nobody sees the rows.
void TMovementForm::UpdateRegionFormat()
{
  if (isVisible()) RewriteListBox();
}

std::string TMovementForm::LastMovementString()
{
  return undo.empty() ? std::string() : undo.back()->AsString(80);
}

std::string TMovementForm::LastMovementStringRedo()
{
  return redo.empty() ? std::string() : redo.back()->AsString(80);
}

// With full set, the record itself was changed by an undo or redo, so markers, text analysis,
// drawing and icon area are refreshed too. Deleting or clearing entries passes false. The lists go
// back into the record before the menus are updated, so anything that looks at TotalUndo or
// TotalRedo from there on finds the new state.
void TMovementForm::AfterChange(bool full)
{
  TRadChild* child = Selected();
  if (full && open.CurrentRadiograph) open.CurrentRadiograph->UpdateMarkers();
  TransferMovementsToChild(child);
  if (full && child) TextAnalysisDisplay().RefreshTextAnalysis(*child);
  MainServices().UpdateActionsAndMenus();
  if (full) {
    MainServices().DrawDisplay();
    MainServices().UpdateIconArea();
  }
  UpdateActionsMenus();
}

// Moves the newest entry from the undo to the redo list: undo [a, b, c] and redo [] become [a, b]
// and [c]. The result of InStep can be ignored here, because no row numbers are involved: after a
// fresh read the last entry is still the one to undo.
void TMovementForm::UndoLast()
{
  InStep();
  TRadChild* child = Selected();
  if (undo.empty() || !child) return;
  // Held by its own pointer, since pop_back below removes the entry from the undo list before it
  // is added to the other.
  std::shared_ptr<TMovement> m = undo.back();
  // Must run before pop_back, as Undo looks the entry up by its index in the list.
  Undo(int(undo.size()) - 1);
  undo.pop_back();
  // takeItem removes the row but leaves the item to the caller, so it has to be deleted here.
  delete ListBox->takeItem(ListBox->count() - 1);
  redo.push_back(m);
  ListBoxRedo->addItem(Q(m->AsString(LengthFlag())));
  AfterChange(true);
}

// The mirror of UndoLast: the entry at the end of the redo list is the one undone last, so it is
// the first to be redone.
void TMovementForm::RedoLast()
{
  InStep();
  TRadChild* child = Selected();
  if (redo.empty() || !child) return;
  std::shared_ptr<TMovement> m = redo.back();
  Redo(int(redo.size()) - 1);
  redo.pop_back();
  delete ListBoxRedo->takeItem(ListBoxRedo->count() - 1);
  m->snapshotsBefore = child->undoStack.size();  // redone now: newer than earlier snapshots
  undo.push_back(m);
  ListBox->addItem(Q(m->AsString(LengthFlag())));
  AfterChange(true);
}

void TMovementForm::Undo(int index)
{
  TRadChild* child = Selected();
  if (child && index >= 0 && size_t(index) < undo.size()) undo[size_t(index)]->Undo(*child);
}

void TMovementForm::Redo(int index)
{
  TRadChild* child = Selected();
  if (child && index >= 0 && size_t(index) < redo.size()) redo[size_t(index)]->Redo(*child);
}

// Comparing the vectors compares shared pointers, so two lists match only if they hold the same
// movement objects in the same order. Without a selected record the result is false and both lists
// end up empty, so callers that return on false need no further check for a null record.
bool TMovementForm::InStep()
{
  TRadChild* child = Selected();
  if (child && child->TotalUndo == undo && child->TotalRedo == redo) return true;
  GetMovements(child);
  return false;
}

// Also gives the redo list when nothing is selected in either. Callers then find no selected rows
// and their loops do nothing.
QListWidget* TMovementForm::WorkingList() const
{
  return SelectedRows(ListBox).empty() ? ListBoxRedo : ListBox;
}

void TMovementForm::ReverseSelected()
{
  if (!InStep()) return;
  QListWidget* list = WorkingList();
  TRadChild* child = Selected();
  if (!child) return;
  const std::vector<int> rows = SelectedRows(list);
  TMoveList& moves = ListOf(list);
  // Newest first, as later movements were made on top of earlier ones: for rows 1, 3 and 4 the
  // order is 4, 3, 1. The entries stay in their list, unlike in UndoLast.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) moves[*row]->Undo(*child);
  AfterChange(true);
}

void TMovementForm::RepeatSelected()
{
  if (!InStep()) return;
  QListWidget* list = WorkingList();
  TRadChild* child = Selected();
  if (!child) return;
  TMoveList& moves = ListOf(list);
  // In list order from the top, the opposite of ReverseSelected, so repeating a selection just
  // reversed applies it in its first order.
  for (int row : SelectedRows(list)) moves[row]->Redo(*child);
  AfterChange(true);
}

void TMovementForm::DeleteSelected()
{
  if (!InStep()) return;
  QListWidget* list = WorkingList();
  const std::vector<int> rows = SelectedRows(list);
  TMoveList& moves = ListOf(list);
  // From the highest row down, so the rows still to be deleted keep their numbers. With rows 1 and
  // 3 chosen, erasing 1 first would move the old row 3 to 2, and the wrong entry would go next.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    moves.erase(moves.begin() + *row);
    delete list->takeItem(*row);
  }
  AfterChange(false);
}

void TMovementForm::SelectArea()
{
  if (!InStep()) return;
  QListWidget* list = WorkingList();
  const std::vector<int> rows = SelectedRows(list);
  TRadiograph* tracing = open.CurrentRadiograph;
  if (rows.empty() || !tracing) return;
  const TMovement& m = *ListOf(list)[rows.front()];
  // A movement without an area list stands for the whole tracing, hence SelectAll below. Null
  // elements in the list are left out.
  if (m.theArea) {
    tracing->currentArea.clear();
    for (TXRayElement* e : *m.theArea)
      if (e) tracing->currentArea.push_back(e);
  } else {
    tracing->SelectAll();
  }
  tracing->UpdateMarkers();
  MainServices().DrawDisplay();
}

// The two menu entries are not in an action group, so both marks are set by hand. This also
// restores the mark when the user clicks the entry that was checked already and Qt has just
// unchecked it.
void TMovementForm::SetMoveOriginal(bool original)
{
  MoveOriginalAreas = original;
  ActionMoveOriginal->setChecked(original);
  ActionMoveCurrent->setChecked(!original);
  PanelMoveOriginal->setText(Q(original ? SMoveOriginal.str() : SMoveCurrentArea.str()));
  RewriteListBox();
}

// Reached from the menu and from a double-click on the panel, so the mark and the caption are both
// set from the variable.
void TMovementForm::ToggleCompile()
{
  CompileMovements = !CompileMovements;
  ActionMCompile->setChecked(CompileMovements);
  PanelCompile->setText(Q(CompileMovements ? SCompileOn.str() : SCompileOff.str()));
}

void TMovementForm::UpdateActionsMenus()
{
  const size_t undoSel = SelectedRows(ListBox).size(), redoSel = SelectedRows(ListBoxRedo).size();
  const TRadiograph* tracing = open.CurrentRadiograph;
  // Reversing, repeating and selecting an area touch the tracing and are blocked while it is being
  // digitized. Deleting entries changes just the lists and stays possible.
  const bool tracingFree = tracing && !tracing->Digitizing;
  const bool any = undoSel + redoSel > 0;
  ActionReverseSel->setEnabled(any && tracingFree);
  ActionRepeatSel->setEnabled(any && tracingFree);
  ActionSelectArea->setEnabled(undoSel + redoSel == 1 && tracingFree);
  ActionDelete->setEnabled(any);
  ActionClearUndo->setEnabled(!undo.empty());
  ActionClearRedo->setEnabled(!redo.empty());
  ActionUndo->setEnabled(!undo.empty());
  ActionRedo->setEnabled(!redo.empty());
  ActionMCompile->setChecked(CompileMovements);
  ActionDatasetLockMove->setChecked(LockedDatasetSelectedArea);
}

std::vector<std::string> TMovementForm::LogLines()
{
  std::vector<std::string> lines{SUndoMovements.str()};
  for (const auto& m : undo) lines.push_back(m->AsString(200));
  lines.push_back(SRedoMovements.str());
  for (const auto& m : redo) lines.push_back(m->AsString(200));
  return lines;
}

bool TMovementForm::SaveLog(const std::string& fileName)
{
  QStringList lines;
  for (const std::string& line : LogLines()) lines << Q(line);
  // WriteReplacing gives an empty text on success. The lines are written as UTF-8 with CR LF after
  // each, the last included, so empty lists still give a file with the two headings.
  return WriteReplacing(Q(fileName), (lines.join("\r\n") + "\r\n").toUtf8()).isEmpty();
}

void TMovementForm::PrintLog(QPrinter& printer)
{
  printer.setDocName(Q(SPrintJob.str()));
  QStringList lines;
  for (const std::string& line : LogLines()) lines << Q(line);
  QTextDocument document;
  // Set as plain text, so characters such as < in a movement's caption are printed and not read as
  // markup.
  document.setPlainText(lines.join('\n'));
  document.print(&printer);
}

void TMovementForm::Save()
{
  const std::string name = ask.SaveFile(SSaveTitle.str(), UserDataFolder, SSaveFilter.str());
  // An empty name means that no file was chosen: nothing is written and no message appears.
  if (!name.empty() && !SaveLog(name)) ask.Message("Could not write file " + name, "", true);
}

void TMovementForm::Print()
{
  QPrinter printer;
  // The first test matters because calling an empty std::function throws.
  if (!ChoosePrinter || !ChoosePrinter(printer)) return;
  const QString why = PrintReplacing(printer, [this](QPrinter& chosen) { PrintLog(chosen); });
  if (!why.isEmpty())
    ask.Message("Could not write file " + printer.outputFileName().toStdString(), why.toStdString(), true);
}

bool TMovementForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == PanelCompile) {
      ToggleCompile();
      // The event counts as handled, so the label does not get the double-click as well.
      return true;
    }
    if (watched == PanelMoveOriginal) {
      SetMoveOriginal(!MoveOriginalAreas);
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TMovementForm::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  // The number of characters per row follows from the list's width, so the rows are shortened anew
  // for the new size.
  RewriteListBox();
}
