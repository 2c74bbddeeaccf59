#include "stats/widgets/viewer/pca_data_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <chrono>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "stats/shape/data_grid_commands.h"
#include "stats/shape/shape_datasets.h"
#include "stats/shape/synthetic_specimens.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

QAction* GridAction(QObject* owner, const char* name, const char* caption)
{
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setObjectName(QString::fromUtf8(name));
  return a;
}

// Delete on a cell that is not being edited clears it.
class TGridKeys : public QObject {
public:
  TGridKeys(QTableWidget* grid, std::function<void()> clear) : QObject(grid), clear_(std::move(clear)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* grid = static_cast<QTableWidget*>(parent());
    // While a cell is edited its keys go to the editor, not to the grid.
    if (watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      clear_();
      return true;
    }
    return false;
  }

private:
  std::function<void()> clear_;
};

// Runs an action on a double click of the watched widget.
class TDoubleClickAction : public QObject {
public:
  TDoubleClickAction(QWidget* watched, QAction* action) : QObject(watched), action_(action)
  {
    watched->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    action_->trigger();
    return true;
  }

private:
  QAction* action_;
};

uint32_t DataPageClockSeed()
{
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TPCADataPage::TPCADataPage(TPCAViewForm& form) : QObject(&form), form_(form)
{
  QWidget* page = form.TabData;
  auto* layout = new QVBoxLayout(page);
  auto* top = Named(new QWidget(page), "DataPanelTop");
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  CreateRandomBut = Named(new QPushButton(QStringLiteral("Fill Random..."), top), "CreateRandomBut");
  CreateRandomBut->setToolTip(QStringLiteral("Fill table with random entries (from normal distribution)."));
  CreateDatasetsFromDataBut =
      Named(new QPushButton(QStringLiteral("Create Datasets..."), top), "CreateDatasetsFromDataBut");
  CreateDatasetsFromDataBut->setToolTip(
      QStringLiteral("Create Datasets from the table entries and save to file."));
  for (QPushButton* b : {CreateRandomBut, CreateDatasetsFromDataBut}) b->setAutoDefault(false);
  row->addWidget(CreateRandomBut);
  row->addWidget(CreateDatasetsFromDataBut);
  row->addStretch();
  layout->addWidget(top);

  auto* split = new QSplitter(Qt::Vertical, page);
  StringGrid1 = Named(new QTableWidget(split), "StringGrid1");
  StringGrid1->setToolTip(QStringLiteral("Right-click for menu."));
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  // The header row and its widths before the first table: number, Name, Group, X, ln(CS);
  // the PC columns take the default.
  StringGrid1->horizontalHeader()->setDefaultSectionSize(64);
  StringGrid1->setColumnCount(4);
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Group"),
                                          QStringLiteral("X"), QStringLiteral("ln(CS)")});
  StringGrid1->verticalHeader()->setFixedWidth(25);
  for (const auto& [column, width] : {std::pair{0, 100}, {1, 40}, {2, 70}, {3, 70}})
    StringGrid1->setColumnWidth(column, width);
  StringGrid1->viewport()->setCursor(Qt::CrossCursor);  // the spreadsheet cursor
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  StringGrid1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  MemoRegress = Named(new QPlainTextEdit(split), "MemoRegress");
  MemoRegress->setReadOnly(true);
  MemoRegress->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A double click on the regressions opens the plot's options, where they are chosen.
  new TDoubleClickAction(MemoRegress->viewport(), form_.ActionPlotOptions);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  ActionDataCopy = GridAction(this, "ActionDataCopy", "&Copy");
  ActionDataClear = GridAction(this, "ActionDataClear", "&Clear");
  ActionDataDelete = GridAction(this, "ActionDataDelete", "&Delete Rows");
  ActionDataPaste = GridAction(this, "ActionDataPaste", "&Paste");
  ActionDataPasteNewRows = GridAction(this, "ActionDataPasteNewRows", "Paste as New &Rows");
  PopMenuFill = GridAction(this, "PopMenuFill", "Fill With...");
  ActionDataSelectAll = GridAction(this, "ActionDataSelectAll", "Select &All");
  ActionDataSortAsc = GridAction(this, "ActionDataSortAsc", "&Sort Ascending");
  ActionDataSortDesc = GridAction(this, "ActionDataSortDesc", "Sort &Descending");
  PopupMenu1 = Named(new QMenu(StringGrid1), "PopupMenu1");
  PopupMenu1->addActions({ActionDataCopy, ActionDataClear, ActionDataDelete});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({ActionDataPaste, ActionDataPasteNewRows, PopMenuFill});
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(ActionDataSelectAll);
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({ActionDataSortAsc, ActionDataSortDesc});

  connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { CellEdited(item); });
  StringGrid1->installEventFilter(new TGridKeys(StringGrid1, [this] { ClearCurrentCell(); }));
  connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const int col = StringGrid1->columnAt(at.x());
    GridMenuCol = col < 0 ? -1 : col + 1;
    GridMenuOnHeader = false;
    PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
  });
  connect(StringGrid1->horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            const int col = StringGrid1->horizontalHeader()->logicalIndexAt(at);
            GridMenuCol = col < 0 ? -1 : col + 1;
            GridMenuOnHeader = true;
            PopupMenu1->popup(StringGrid1->horizontalHeader()->mapToGlobal(at));
          });
  connect(ActionDataCopy, &QAction::triggered, this, [this] { ActionDataCopyExecute(); });
  connect(ActionDataClear, &QAction::triggered, this, [this] { ActionDataClearExecute(); });
  connect(ActionDataDelete, &QAction::triggered, this, [this] { ActionDataDeleteExecute(); });
  connect(ActionDataPaste, &QAction::triggered, this, [this] { ActionDataPasteExecute(false); });
  connect(ActionDataPasteNewRows, &QAction::triggered, this, [this] { ActionDataPasteExecute(true); });
  connect(PopMenuFill, &QAction::triggered, this, [this] { PopMenuFillClick(); });
  connect(ActionDataSelectAll, &QAction::triggered, this, [this] { ActionDataSelectAllExecute(); });
  connect(ActionDataSortAsc, &QAction::triggered, this, [this] { DataSort(true); });
  connect(ActionDataSortDesc, &QAction::triggered, this, [this] { DataSort(false); });
  connect(CreateRandomBut, &QPushButton::clicked, this, [this] { CreateRandomButClick(); });
  connect(CreateDatasetsFromDataBut, &QPushButton::clicked, this,
          [this] { CreateDatasetsFromDataButClick(); });
}

void TPCADataPage::FillGrid()
{
  TSpecimenTable* table = form_.ActiveTable();
  ::FillGrid(table ? *table : TSpecimenTable{}, grid_, ValueFormatSettings);
  ShowGrid();
}

void TPCADataPage::ShowGrid()
{
  filling_ = true;
  const QSignalBlocker block(StringGrid1);
  const int rows = std::max(0, grid_.RowCount() - 1);
  const int cols = std::max(0, grid_.ColCount() - 1);
  StringGrid1->setRowCount(rows);
  StringGrid1->setColumnCount(cols);
  QStringList headers;
  for (int c = 1; c <= cols; ++c) headers << Q(grid_.Cell(c, 0));
  StringGrid1->setHorizontalHeaderLabels(headers);
  QStringList numbers;
  for (int r = 1; r <= rows; ++r) numbers << Q(grid_.Cell(0, r));
  StringGrid1->setVerticalHeaderLabels(numbers);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      QTableWidgetItem* item = StringGrid1->item(r - 1, c - 1);
      if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(r - 1, c - 1, item);
      }
      item->setText(Q(grid_.Cell(c, r)));
    }
  StringGrid1->setEnabled(grid_.enabled);
  // The number column fits the largest specimen number, grid lines and a margin included.
  if (grid_.enabled)
    StringGrid1->verticalHeader()->setFixedWidth(
        StringGrid1->verticalHeader()->fontMetrics().horizontalAdvance(QString::number(rows)) +
        2 * (StringGrid1->showGrid() ? 1 : 0) + 8);
  filling_ = false;
}

void TPCADataPage::ShowRegressions()
{
  QString text;
  for (const std::string& line : form_.groupRegressions.MemoRegress) text += Q(line) + '\n';
  MemoRegress->setPlainText(text);
}

void TPCADataPage::CellEdited(QTableWidgetItem* item)
{
  TSpecimenTable* table = form_.ActiveTable();
  if (filling_ || !table || !item) return;
  const int col = item->column() + 1;
  const int row = item->row() + 1;
  if (row >= grid_.RowCount() || col >= grid_.ColCount()) return;
  grid_.Cell(col, row) = item->text().toStdString();
  ApplyDataGridChange(*table, grid_, col, row, ValueFormatSettings);
  {
    // A text that does not read shows what was stored.
    const QSignalBlocker block(StringGrid1);
    item->setText(Q(grid_.Cell(col, row)));
  }
  form_.CalcAllRegressions();
  form_.plotDirty = true;
  form_.DrawDisplay();
}

void TPCADataPage::ClearCurrentCell()
{
  if (QTableWidgetItem* item = StringGrid1->currentItem()) item->setText(QString());
}

TGridRect TPCADataPage::Selection(bool headerRule) const
{
  if (headerRule && GridMenuOnHeader) return ColumnSelection(grid_, GridMenuCol);
  const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& s = ranges.first();
    return {s.leftColumn() + 1, s.topRow() + 1, s.rightColumn() + 1, s.bottomRow() + 1};
  }
  const int r = std::max(0, StringGrid1->currentRow()) + 1;
  const int c = std::max(0, StringGrid1->currentColumn()) + 1;
  return {c, r, c, r};
}

void TPCADataPage::SelectCells(const TGridRect& r)
{
  StringGrid1->clearSelection();
  if (r.right < 1 || r.bottom < 1) return;
  StringGrid1->setRangeSelected(
      QTableWidgetSelectionRange(r.top - 1, r.left - 1, r.bottom - 1, r.right - 1), true);
}

void TPCADataPage::TableChanged()
{
  ShowGrid();
  form_.CalcAllRegressions();
  form_.plotDirty = true;
  form_.DrawDisplay();
}

void TPCADataPage::ActionDataCopyExecute()
{
  if (grid_.RowCount() < 2) return;
  const TGridRect r = Selection(true);
  QApplication::clipboard()->setText(Q(GridCopyText(grid_, r)));
}

void TPCADataPage::ActionDataClearExecute()
{
  TSpecimenTable* table = form_.ActiveTable();
  if (!table || table->Count() == 0) return;
  const TGridRect r = Selection(true);
  if (ShowTaskMessage(&form_, QStringLiteral("Clear the contents of the selected cells?"), QString(),
                      tdiWarning, tcbYes | tcbNo, tcbNo) != mrYes)
    return;
  GridFill(*table, grid_, r, std::string(), ValueFormatSettings);
  TableChanged();
}

void TPCADataPage::PopMenuFillClick()
{
  TSpecimenTable* table = form_.ActiveTable();
  if (!table || table->Count() == 0) return;
  const TGridRect r = Selection(true);
  bool ok = false;
  const QString text = QInputDialog::getText(&form_, QStringLiteral("Fill"),
                                             QStringLiteral("Fill selected cells with:"),
                                             QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  GridFill(*table, grid_, r, text.toStdString(), ValueFormatSettings);
  TableChanged();
}

void TPCADataPage::ActionDataDeleteExecute()
{
  TSpecimenTable* table = form_.ActiveTable();
  if (!table || table->Count() == 0) return;
  TGridRect r = Selection(false);
  r.left = 1;
  r.right = grid_.ColCount() - 1;
  SelectCells(r);
  if (ShowTaskMessage(&form_, QStringLiteral("Delete the selected rows?"), QString(), tdiWarning,
                      tcbYes | tcbNo, tcbNo) != mrYes)
    return;
  const TWaitCursor wait;
  GridDeleteRows(*table, grid_, r.top, r.bottom, ValueFormatSettings);
  TableChanged();
}

void TPCADataPage::ActionDataPasteExecute(bool newRows)
{
  TSpecimenTable* table = form_.ActiveTable();
  TXRPCA* m = form_.ActivePCA();
  if (!table || !m) return;
  const std::string text = QApplication::clipboard()->text().toStdString();
  if (text.empty()) return;
  int32_t col = 1, row = 1;
  if (GridMenuOnHeader) {
    col = GridMenuCol;
  } else {
    const TGridRect r = Selection(false);
    col = r.left;
    row = r.top;
  }
  if (col < 1 || (!newRows && table->Count() == 0)) return;
  bool failed = false;
  {
    const TWaitCursor wait;
    failed = newRows
                 ? GridPasteNewRows(*table, grid_, text, col, row, m->NumOfPCs(), ValueFormatSettings)
                 : GridPaste(*table, grid_, text, col, row, ValueFormatSettings);
    TableChanged();
  }
  if (failed)
    ShowTaskMessage(&form_, QString::fromUtf8(kPasteFailedTitle), QString::fromUtf8(kPasteFailedText),
                    tdiNone, tcbClose, tcbClose);
}

void TPCADataPage::ActionDataSelectAllExecute()
{
  if (grid_.RowCount() < 2) return;
  SelectCells(AllCells(grid_));
}

void TPCADataPage::DataSort(bool ascending)
{
  TSpecimenTable* table = form_.ActiveTable();
  if (!table) return;
  const TWaitCursor wait;
  ::DataSort(*table, grid_, GridMenuCol, ascending, ValueFormatSettings);
  ShowGrid();
  form_.plotDirty = true;
  form_.DrawDisplay();
}

void TPCADataPage::CreateRandomButClick()
{
  TSpecimenTable* table = form_.ActiveTable();
  TXRPCA* m = form_.ActivePCA();
  if (!table || !m || m->NumOfPCs() == 0) return;
  bool ok = false;
  const QString text = QInputDialog::getText(
      &form_, QStringLiteral("Random Samples"),
      QStringLiteral("Enter number of random samples to create (1 to 100000):"), QLineEdit::Normal,
      QString(), &ok);
  if (!ok) return;
  int32_t count = 0;
  if (!TryStrToInt(text.toStdString(), count)) return;
  const TWaitCursor wait;
  if (!FillRandom(*table, *m, count, DataPageClockSeed())) return;
  FillGrid();
  TableChanged();
}

void TPCADataPage::CreateDatasetsFromDataButClick()
{
  TSpecimenTable* table = form_.ActiveTable();
  TXRPCA* m = form_.ActivePCA();
  if (!table || !m || !form_.theXRType) return;
  if (table->Count() == 0) {
    ShowTaskMessage(&form_, QStringLiteral("No data are loaded"), QString(), tdiNone, tcbClose, tcbClose);
    return;
  }
  // A name typed without an extension becomes a patients file.
  const std::string file = ChooseSaveFile(form_, "Dataset (*.xml *.csv);;All files (*)", "xml");
  if (file.empty()) return;
  TWriteProblem problem;
  {
    const TWaitCursor wait;
    problem = WriteSpecimenDatasets(file, *table, *m, *form_.theXRType, Now());
  }
  if (!problem.title.empty())
    ShowTaskMessage(&form_, Q(problem.title), Q(problem.text), tdiError, tcbClose, tcbClose);
}
