/*
 * Edits one list of norms, male or female, as a four-column table with buttons to copy, paste,
 * clear and add a line. Load fills the table; after that, edits lead to Store, which reads the
 * whole table through Rows and hands the resulting norms to the Stored callback. While code fills
 * cells, loading_ is set, so that a batch of changes is stored once at its end or, in Load, not at
 * all. Storing needs both callbacks, and Editing must answer true.
 */
#include "ui/editors/variables/norm_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

namespace {

QToolButton* GridButton(QToolBar* bar, const char* name, const char* caption, const char* hint,
                        int tag)
{
  auto* button = Named(new QToolButton(bar), name);
  button->setText(QLatin1String(caption));
  SetControlHint(button, QLatin1String(hint));
  SetTag(button, tag);
  bar->addWidget(button);
  return button;
}

}  // namespace

// The cell editor reports every keystroke, so that the norms are stored while the user
// types, and lends its text to the grid's rows until it closes.
class TNormGrid::TCellDelegate : public QStyledItemDelegate {
public:
  // The callback runs on each keystroke and once more when the editor closes.
  TCellDelegate(QObject* parent, std::function<void()> changed)
      : QStyledItemDelegate(parent), changed_(std::move(changed))
  {
    // Committed or reverted, the rows are the items' texts again.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] {
      // Cleared before the callback, so that Rows reads the items. After Escape no item changes,
      // and this call alone replaces the norms stored from the abandoned keystrokes.
      editor_ = nullptr;
      changed_();
    });
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override
  {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      editor_ = line;
      index_ = index;
      // textEdited fires for the user's typing only, not when the view puts the cell's text into
      // the editor.
      connect(line, &QLineEdit::textEdited, this, [this] { changed_(); });
    }
    return editor;
  }
  // The text being typed into the cell, when its editor is open.
  const QLineEdit* EditorOf(int row, int column) const
  {
    return editor_ && index_.row() == row && index_.column() == column ? editor_.data() : nullptr;
  }

private:
  std::function<void()> changed_;
  // Mutable because createEditor is const. The QPointer turns null when the view deletes the
  // editor, so EditorOf never returns a dangling pointer.
  mutable QPointer<QLineEdit> editor_;
  // A persistent index follows its cell when rows are inserted or removed during editing.
  mutable QPersistentModelIndex index_;
};

TNormGrid::TNormGrid(QWidget* parent, bool male) : QWidget(parent)
{
  const int tag = male ? 1 : 0;
  Label = new QLabel(
      male ? QStringLiteral("Ma&le Normal Values:") : QStringLiteral("&Female Normal Values:"),
      this);
  StringGrid = Named(new QTableWidget(1, 4, this), male ? "StringGridMale" : "StringGridFemale");
  // The column order is also the index order of TNormCells: 0 From, 1 To, 2 Mean, 3 St. Dev.
  StringGrid->setHorizontalHeaderLabels({QStringLiteral("From"), QStringLiteral("To"),
                                         QStringLiteral("Mean"), QStringLiteral("St. Dev.")});
  StringGrid->verticalHeader()->hide();
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGrid->setTabKeyNavigation(true);
  // The flag is tested at the time of the call, so an editor that closes while the grid is being
  // filled stores nothing.
  cellDelegate_ = new TCellDelegate(this, [this] {
    if (!loading_) Store();
  });
  StringGrid->setItemDelegate(cellDelegate_);
  // Lets the label's mnemonic move the focus to the grid, Alt+L for the male one.
  Label->setBuddy(StringGrid);
  ToolBar = Named(new QToolBar(this), male ? "ToolBarMaleGrid" : "ToolBarFemaleGrid");
  ToolBar->setOrientation(Qt::Vertical);
  ToolButtonCopy = GridButton(ToolBar, male ? "ToolButtonCopyM" : "ToolButtonCopyF", "Copy",
                              "Copy|Copy all to clipboard", tag);
  ToolButtonPaste = GridButton(ToolBar, male ? "ToolButtonPasteM" : "ToolButtonPasteF", "Paste",
                               "Paste|Paste all from clipboard", tag);
  ToolButtonClear = GridButton(ToolBar, male ? "ToolButtonClearM" : "ToolButtonClearF", "Clear",
                               "Clear|Clear all", tag);
  ToolButtonAdd = GridButton(ToolBar, male ? "ToolButtonAddM" : "ToolButtonAddF", "Add Line",
                             "Add Line|Add a new row", tag);
  SetRowCount(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Label);
  auto* row = new QHBoxLayout;
  row->addWidget(StringGrid, 1);
  row->addWidget(ToolBar);
  column->addLayout(row);

  connect(ToolButtonCopy, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
  connect(ToolButtonPaste, &QToolButton::clicked, this, [this] { PasteFromClipboard(); });
  connect(ToolButtonClear, &QToolButton::clicked, this, [this] { Clear(); });
  connect(ToolButtonAdd, &QToolButton::clicked, this, [this] { AddLine(); });
  // Catches changes that reach the items, such as a committed edit; text still being typed arrives
  // through the delegate instead.
  connect(StringGrid, &QTableWidget::itemChanged, this, [this] {
    if (!loading_) Store();
  });
}

// Changing a cell can emit itemChanged, so callers that fill several cells set loading_ first.
void TNormGrid::SetCell(int row, int column, const QString& text)
{
  if (QTableWidgetItem* item = StringGrid->item(row, column))
    item->setText(text);
  else
    StringGrid->setItem(row, column, new QTableWidgetItem(text));
}

// Gives only the added rows empty items; going from 2 to 4 fills rows 2 and 3 and leaves the texts
// of 0 and 1 alone.
void TNormGrid::SetRowCount(int dataRows)
{
  const int before = StringGrid->rowCount();
  StringGrid->setRowCount(dataRows);
  for (int r = before; r < dataRows; ++r)
    for (int c = 0; c < 4; ++c) SetCell(r, c, QString());
}

void TNormGrid::Load(const TNormList& norms)
{
  // Without the flag, the first cell set would store a half-filled grid over the norms being
  // loaded.
  loading_ = true;
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  // Emptied first because SetRowCount keeps the text of existing rows.
  StringGrid->setRowCount(0);
  // An empty list still shows one blank row to type into.
  SetRowCount(std::max<int>(1, static_cast<int>(norms.size())));
  loaded_.clear();
  for (size_t i = 0; i < norms.size(); ++i) {
    // Entry i belongs to row i; Store passes these along with the rows' texts.
    loaded_.push_back(*norms[i]);
    const TNormCells cells = NormCells(*norms[i], settings);
    for (int c = 0; c < 4; ++c) SetCell(static_cast<int>(i), c, Q(cells[c]));
  }
  loading_ = false;
}

// An open editor takes precedence over its item, whose text is still the old one until the edit is
// committed. A cell with neither keeps its default value.
std::vector<TNormCells> TNormGrid::Rows() const
{
  std::vector<TNormCells> rows(StringGrid->rowCount());
  for (int r = 0; r < StringGrid->rowCount(); ++r)
    for (int c = 0; c < 4; ++c)
      if (const QLineEdit* editor = cellDelegate_->EditorOf(r, c))
        rows[r][c] = editor->text().toStdString();
      else if (const QTableWidgetItem* item = StringGrid->item(r, c))
        rows[r][c] = item->text().toStdString();
  return rows;
}

bool TNormGrid::IsEditing() const
{
  // An unset callback counts as not editing, which also disables the buttons' actions.
  return Editing && Editing();
}

void TNormGrid::Store()
{
  if (!IsEditing() || !Stored) return;
  // The whole list is handed over each time, not just the changed cell.
  Stored(NormsOfRows(Rows(), loaded_, DefaultLocaleFormatSettings()));
}

void TNormGrid::CopyToClipboard()
{
  if (!IsEditing()) return;
  QApplication::clipboard()->setText(Q(NormRowsText(Rows())));
}

void TNormGrid::PasteFromClipboard()
{
  if (!IsEditing()) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  PasteText(QApplication::clipboard()->text().toStdString());
}

bool TNormGrid::PasteText(const std::string& text)
{
  const TNormPaste paste = PasteNormText(text, DefaultLocaleFormatSettings());
  // Held over the loop and the resizing, so that the paste is stored once, complete.
  loading_ = true;
  for (size_t r = 0; r < paste.rows.size(); ++r) {
    const int row = static_cast<int>(r);
    if (row >= StringGrid->rowCount()) SetRowCount(row + 1);
    // A cell the paste has no value for keeps its present text, or stays blank in a row just
    // added.
    for (int c = 0; c < 4; ++c)
      if (paste.rows[r][c]) SetCell(row, c, Q(*paste.rows[r][c]));
  }
  // Surplus rows go: two rows pasted into a grid of five leave two. A paste without rows leaves
  // the row count alone.
  if (!paste.rows.empty()) StringGrid->setRowCount(static_cast<int>(paste.rows.size()));
  loading_ = false;
  // Pasted rows stand for what they say, not for the norms loaded before.
  loaded_.clear();
  // Stored before the message, so the cells that were recognized are kept even when others failed.
  Store();
  if (paste.failed)
    ShowTaskMessage(
        this,
        QStringLiteral(
            "Some text could not be pasted because it was not recognized as a valid number"),
        QStringLiteral("Make sure that the thousands separator is not present\r\nNumbers should "
                       "be separated by space or tab characters"),
        tdiNone, tcbClose, tcbClose);
  return !paste.failed;
}

void TNormGrid::Clear()
{
  if (!IsEditing()) return;
  // Any answer but Yes leaves the grid and the stored norms untouched.
  if (ShowTaskMessage(this, QStringLiteral("Delete all values?"), QString(), tdiWarning,
                      tcbYes | tcbNo, tcbNo) != mrYes)
    return;
  loading_ = true;
  // Going through zero rows discards the old texts, so the one row that comes back is blank.
  StringGrid->setRowCount(0);
  SetRowCount(1);
  loading_ = false;
  loaded_.clear();
  Store();
}

void TNormGrid::AddLine()
{
  if (!IsEditing()) return;
  if (StringGrid->rowCount() + 1 < kMaxNormGridRows) {
    // The new cells are blank, and the single Store below covers them. Existing rows keep their
    // positions, so loaded_ still matches them and is not cleared.
    loading_ = true;
    SetRowCount(StringGrid->rowCount() + 1);
    loading_ = false;
  }
  Store();
}
