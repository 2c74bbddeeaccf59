#include "app/commands/patient_browser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/commands/delete_folders_form.h"
#include "app/commands/patient_dialogs.h"
#include "app/commands/patient_file_delete.h"
#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/patient/patient_file.h"

namespace {

QString Q(const std::string& s)
{
  return QString::fromStdString(s);
}

const char* const ColumnCaptions[BrowserColumnCount] = {"#",          "ID",       "Name",   "Sex",
                                                        "Birth date", "Datasets", "Objects"};
const char* const ObjectKinds[] = {"Image", "Mesh", "Volume", "PointCloud", "VolumeSlice"};

// The "Objects" cell: the count of each known kind, in the fixed kind order.
QString ObjectCounts(const std::string& kinds)
{
  QStringList words = Q(kinds).split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts);
  QStringList parts;
  for (const char* kind : ObjectKinds) {
    const auto n = words.count(kind);
    if (n > 0) parts << QString("%1 %2").arg(kind).arg(n);
  }
  return parts.join("  ");
}

QToolButton* ToolFor(QAction* action)
{
  auto* b = new QToolButton;
  b->setDefaultAction(action);
  return b;
}

}  // namespace

TOpenXRayDlg::TOpenXRayDlg(TOpenPatients& open, TPatientQuestions& ask, QWidget* owner)
    : TBaseForm(owner), open(open), ask(ask)
{
  setObjectName("OpenXRayDlg");
  setWindowTitle("Load Patients / Datasets");
  setMinimumSize(420, 240);
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  FileNameLabel = new QLabel;
  QFont bold = FileNameLabel->font();
  bold.setBold(true);
  FileNameLabel->setFont(bold);
  FileNameLabel->setTextFormat(Qt::PlainText);
  FileNameLabel->setMinimumWidth(1);
  ActionFileOpen = new QAction("&Open File...", this);
  ActionFileOpen->setStatusTip("Open a patient or dataset file.");
  auto* openBut = new QPushButton("&Open File...");
  connect(openBut, &QPushButton::clicked, ActionFileOpen, &QAction::trigger);
  fileRow->addWidget(openBut);
  fileRow->addWidget(FileNameLabel, 1);
  layout->addLayout(fileRow);

  FilterCheck = new QCheckBox("Filter:");
  layout->addWidget(FilterCheck);
  auto* filterGrid = new QGridLayout;
  const char* const filterLabels[3] = {"&ID:", "&Name:", "&Birth date:"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(filterLabels[i]);
    FilterEdits[i] = new QLineEdit;
    label->setBuddy(FilterEdits[i]);
    filterGrid->addWidget(label, 0, 2 * i);
    filterGrid->addWidget(FilterEdits[i], 0, 2 * i + 1);
    connect(FilterEdits[i], &QLineEdit::textEdited, this, [this] {
      filterChanged = true;
      UpdateMenu();
    });
  }
  ApplyBut = new QPushButton("&Apply");
  filterGrid->addWidget(ApplyBut, 0, 6);
  layout->addLayout(filterGrid);

  GridTitle = new QLabel;
  layout->addWidget(GridTitle);

  ActionLoad = new QAction("&Load", this);
  ActionLoad->setStatusTip("Load selected patients.");
  ActionDelete = new QAction("&Delete...", this);
  ActionDelete->setStatusTip("Delete selected patients.");
  ActionSelectAll = new QAction("Select &All", this);
  ActionSelectNone = new QAction("Select &None", this);
  ActionSelectInverse = new QAction("Select &Inverse", this);
  ActionIncludeImage = new QAction("&Include Objects", this);
  ActionIncludeImage->setStatusTip("Include linked objects when loading radiographs.");
  ActionIncludeImage->setCheckable(true);
  ActionIncludeImage->setChecked(true);
  ActionCopyList = new QAction("Copy List to Clipboard", this);

  auto* tools = new QHBoxLayout;
  for (QAction* a :
       {ActionDelete, ActionSelectAll, ActionSelectInverse, ActionSelectNone, ActionIncludeImage})
    tools->addWidget(ToolFor(a));
  tools->addStretch(1);
  layout->addLayout(tools);

  ListViewXML = new QTreeWidget;
  ListViewXML->setRootIsDecorated(false);
  ListViewXML->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListViewXML->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewXML->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewXML->setToolTip("Double-click to load a radiograph\nClick on column header to sort");
  ListViewXML->setColumnCount(BrowserColumnCount);
  QStringList captions;
  for (const char* c : ColumnCaptions) captions << c;
  ListViewXML->setHeaderLabels(captions);
  ListViewXML->header()->setSectionsClickable(true);
  ListViewXML->header()->setSortIndicatorShown(true);
  ListViewXML->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto separator = [this] {
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  ListViewXML->addActions({ActionSelectAll, ActionSelectNone, ActionSelectInverse, separator(),
                           ActionIncludeImage, separator(), ActionDelete, separator(),
                           ActionCopyList});
  layout->addWidget(ListViewXML, 1);

  auto* status = new QHBoxLayout;
  StatusTotal = new QLabel;
  StatusSelected = new QLabel;
  StatusCanLoad = new QLabel;
  for (QLabel* l : {StatusTotal, StatusSelected, StatusCanLoad}) status->addWidget(l, 1);
  layout->addLayout(status);

  auto* buttons = new QHBoxLayout;
  auto* loadBut = new QPushButton("&Load");
  auto* cancelBut = new QPushButton("Cancel");
  loadBut->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(loadBut);
  buttons->addWidget(cancelBut);
  layout->addLayout(buttons);

  connect(ActionFileOpen, &QAction::triggered, this, [this] {
    const QString name = QFileDialog::getOpenFileName(
        this, "Open", Q(FFileName),
        "Patients (*.xml;*.csv) (*.xml *.csv);;Patients (*.xml) (*.xml);;All files (*.*) (*)");
    if (!name.isEmpty()) FileOpen(name.toStdString());
  });
  connect(loadBut, &QPushButton::clicked, ActionLoad, &QAction::trigger);
  connect(cancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ActionLoad, &QAction::triggered, this, [this] {
    LoadIntoFlag = false;
    FillSelectedRecordsArray();
    accept();
  });
  connect(ActionDelete, &QAction::triggered, this, &TOpenXRayDlg::DeleteSelected);
  connect(ActionSelectAll, &QAction::triggered, ListViewXML, &QTreeWidget::selectAll);
  connect(ActionSelectNone, &QAction::triggered, ListViewXML, &QTreeWidget::clearSelection);
  connect(ActionSelectInverse, &QAction::triggered, this, [this] {
    for (int i = 0; i < ListViewXML->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListViewXML->topLevelItem(i);
      item->setSelected(!item->isSelected());
    }
  });
  connect(ActionIncludeImage, &QAction::toggled, this, [this](bool on) {
    IncludeImage = on;
    FillList();
  });
  connect(ActionCopyList, &QAction::triggered, this,
          [this] { QApplication::clipboard()->setText(Q(BrowserListText(rows))); });
  connect(ListViewXML, &QTreeWidget::itemSelectionChanged, this, &TOpenXRayDlg::SelectionChanged);
  connect(ListViewXML, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!ListViewXML->selectedItems().isEmpty()) ActionLoad->trigger();
  });
  connect(ListViewXML->header(), &QHeaderView::sectionClicked, this, &TOpenXRayDlg::SortBy);
  connect(FilterCheck, &QCheckBox::toggled, this, [this] {
    LoadGrid();
    UpdateMenu();
  });
  connect(ApplyBut, &QPushButton::clicked, this, &TOpenXRayDlg::ApplyFilter);
  UpdateMenu();
}

void TOpenXRayDlg::FileOpen(const std::string& aFileName)
{
  FFileName = aFileName;
  FitFileName();
  LoadGrid();
  UpdateMenu();
}

void TOpenXRayDlg::FitFileName()
{
  FileNameLabel->setToolTip(Q(FFileName));
  FileNameLabel->setText(FileNameLabel->fontMetrics().elidedText(
      Q(FFileName), Qt::ElideMiddle, std::max(FileNameLabel->width() - MulDivDPI(6), 0)));
}

void TOpenXRayDlg::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  FitFileName();
}

void TOpenXRayDlg::LoadGrid()
{
  if (FFileName.empty()) return;
  TBrowserFilter filter;
  filter.enabled = FilterCheck->isChecked();
  filter.id = FilterEdits[0]->text().toStdString();
  filter.name = FilterEdits[1]->text().toStdString();
  filter.birthDate = FilterEdits[2]->text().toStdString();
  if (filter.enabled) filterChanged = false;
  if (!ListBrowserRows(FFileName, filter, rows))
    ask.ShowMessage("Could not access file:\r\n" + FFileName,
                    "Possible reasons for this error:\r\n- File was renamed or deleted\r\n- You do "
                    "not have access permission to this file\r\n- Another programme is using the "
                    "file\r\n- File name is invalid",
                    true);
  FillList();
}

void TOpenXRayDlg::FillList()
{
  std::stable_sort(rows.begin(), rows.end(), [this](const TBrowserRow& a, const TBrowserRow& b) {
    return BrowserRowBefore(a, b, sortColumn, sortAscending);
  });
  const std::vector<int32_t> selected = SelectedRecords();
  const std::set<int32_t> keep(selected.begin(), selected.end());
  ListViewXML->setUpdatesEnabled(false);
  ListViewXML->clear();
  QList<QTreeWidgetItem*> items;
  for (const TBrowserRow& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < bcObjects; ++c) item->setText(c, Q(BrowserCell(row, c)));
    item->setText(bcObjects, ObjectCounts(row.objects));
    item->setBackground(sortColumn, palette().button());
    if (!IncludeImage)
      item->setForeground(bcObjects, palette().brush(QPalette::Disabled, QPalette::Text));
    items << item;
  }
  ListViewXML->addTopLevelItems(items);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (keep.count(rows[i].index)) items[i]->setSelected(true);
  ListViewXML->header()->setSortIndicator(sortColumn,
                                          sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  for (int c = 0; c < BrowserColumnCount; ++c) ListViewXML->resizeColumnToContents(c);
  ListViewXML->setUpdatesEnabled(true);
  ListViewXML->setEnabled(!rows.empty());
  StatusTotal->setText(rows.empty() ? QString("No matching cases found.")
                                    : QString("Total count: %1").arg(rows.size()));
  SelectionChanged();
}

std::vector<int32_t> TOpenXRayDlg::SelectedRecords() const
{
  std::vector<int32_t> numbers;
  for (int i = 0; i < ListViewXML->topLevelItemCount(); ++i)
    if (ListViewXML->topLevelItem(i)->isSelected())
      numbers.push_back(ListViewXML->topLevelItem(i)->text(bcIndex).toInt());
  return numbers;
}

void TOpenXRayDlg::SelectionChanged()
{
  StatusSelected->setText(QString("Selected: %1").arg(SelectedRecords().size()));
  UpdateMenu();
}

void TOpenXRayDlg::UpdateMenu()
{
  const bool any = !SelectedRecords().empty();
  ActionDelete->setEnabled(any);
  ActionLoad->setEnabled(any);
  const bool filtering = FilterCheck->isChecked();
  GridTitle->setText(filtering ? "  Patients in file (after filtering):" : "  Patients in file:");
  ApplyBut->setEnabled(filtering && filterChanged);
  for (QLineEdit* e : FilterEdits) e->setEnabled(filtering);
}

void TOpenXRayDlg::SortBy(int column)
{
  if (column == sortColumn)
    sortAscending = !sortAscending;
  else {
    sortColumn = column;
    sortAscending = true;
  }
  FillList();
}

void TOpenXRayDlg::ApplyFilter()
{
  LoadGrid();
  filterChanged = false;
  UpdateMenu();
}

void TOpenXRayDlg::DeleteSelected()
{
  std::vector<std::string> folders;
  if (!ActionDeleteExecute(ask, FFileName, SelectedRecords(), folders)) return;
  ListViewXML->clearSelection();
  LoadGrid();
  if (folders.empty()) return;
  TDeleteFoldersForm form(this);
  form.FillList(std::filesystem::path(FFileName).parent_path().string(), folders);
  form.exec();
}

void TOpenXRayDlg::PrepareShow(const std::string& defaultFile)
{
  SelectedRecordsArray.clear();
  ListViewXML->clearSelection();
  if (FFileName.empty()) FFileName = defaultFile;
  FitFileName();
  LoadGrid();
  UpdateMenu();
  StatusCanLoad->setText(QString("Can load: %1").arg(open.NumberOfEmptyPlaces()));
  if (ListViewXML->isEnabled()) ListViewXML->setFocus();
}

int32_t OpenBrowserSelection(TOpenPatients& open, TPatientQuestions* ask,
                             const TOpenXRayDlg& browser)
{
  if (browser.SelectedRecordsArray.empty()) return 0;
  IncludeLinkedObjects = browser.IncludeImage;
  LoadIntoCurrentPatient = browser.LoadIntoFlag;
  return MainOpenPatientArray(open, ask, browser.FFileName, browser.SelectedRecordsArray, false);
}

int32_t ActionOpenExecute(TOpenPatients& open, TPatientDialogs& dialogs, QWidget* owner)
{
  auto* browser = owner ? owner->findChild<TOpenXRayDlg*>("OpenXRayDlg") : nullptr;
  if (!browser) browser = new TOpenXRayDlg(open, dialogs, owner);
  browser->PrepareShow(PatientDefaults().defaultFile);
  const bool ok = browser->exec() == QDialog::Accepted;
  int32_t read = 0;
  if (ok) read = OpenBrowserSelection(open, &dialogs, *browser);
  if (!owner) delete browser;
  return read;
}
