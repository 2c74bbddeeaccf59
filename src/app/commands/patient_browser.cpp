/*
 * Lists the patients of an XML file or the datasets of an old-format CSV file, and lets the user
 * filter, sort and select them to load, copy, convert or delete. LoadGrid reads the file into rows
 * or csvRows and empties the other; FillList sorts both and rebuilds the list widget in use. A
 * record is known by the number in its index column and not by its place in the list, so a
 * selection survives sorting. Loading happens after the dialog has closed: accepting leaves the
 * chosen numbers and flags in it, and OpenBrowserSelection passes them on.
 */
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
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "app/commands/delete_folders_form.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/file_dialogs.h"
#include "app/commands/patient_dialogs.h"
#include "app/commands/patient_file_delete.h"
#include "app/commands/patient_file_transfer.h"
#include "app/commands/patient_open.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/icon_area_images.h"
#include "framework/xml/text_encoding.h"

namespace {

const char* const ColumnCaptions[BrowserColumnCount] = {"#",          "ID",       "Name",   "Sex",
                                                        "Birth date", "Datasets", "Objects"};
// Both lists have the same number of columns, but not the same meaning per column: column 1 is the
// ID in one and the name in the other. "Objects" is last in both, so bcObjects can be used for
// either.
const char* const CsvColumnCaptions[BrowserColumnCount] = {"#",        "Name",     "Sex",    "Date",
                                                           "Template", "Comments", "Objects"};
// The order is shared with the array of ObjectKindCounts and with the icons in
// TObjectsCellDelegate::paint. A new kind has to be added at the same place in all three, and the
// array size of 5 raised.
const char* const ObjectKinds[] = {"Image", "Mesh", "Volume", "PointCloud", "VolumeSlice"};

// The count of each known kind of the objects text, in the fixed kind order.
std::array<int, 5> ObjectKindCounts(const QString& kinds)
{
  // Whole words are counted, with upper and lower case told apart, so "VolumeSlice" does not count
  // as a "Volume". "Mesh, Volume Mesh" gives 0, 2, 1, 0, 0. Words that are not in ObjectKinds are
  // ignored, and an empty text gives zeros.
  const QStringList words = kinds.split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts);
  std::array<int, 5> counts{};
  for (size_t k = 0; k < counts.size(); ++k) counts[k] = int(words.count(ObjectKinds[k]));
  return counts;
}

// The "Objects" cell in words: the count of each known kind ("Mesh 2  Volume 1").
QString ObjectCounts(const std::string& kinds)
{
  const std::array<int, 5> counts = ObjectKindCounts(Q(kinds));
  QStringList parts;
  for (size_t k = 0; k < counts.size(); ++k)
    if (counts[k] > 0) parts << QString("%1 %2").arg(ObjectKinds[k]).arg(counts[k]);
  return parts.join("  ");
}

// Kept beside the displayed words, so the delegate counts from the original text and does not have
// to parse the "Mesh 2  Volume 1" form.
constexpr int ObjectsRole = Qt::UserRole + 1;  // the patient's objects text

// The "Objects" cell of the patients list drawn: per known kind an icon and the count, the
// icons greyed while "Include Objects" is off.
class TObjectsCellDelegate : public QStyledItemDelegate {
public:
  TObjectsCellDelegate(QObject* parent, const bool& included, int rowHeight)
      : QStyledItemDelegate(parent), included_(included), rowHeight_(rowHeight)
  {}
  // Draws in two steps: the style paints the cell without text, then an icon and a number are
  // placed from left to right for each kind that occurs.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    // The background and selection only: the cell's words are for copying the list.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // Same order as ObjectKinds, since one index k is used for both.
    static const int32_t icons[] = {TreeImage::Picture, TreeImage::Mesh, TreeImage::Volume,
                                    TreeImage::PointCloud, TreeImage::VolumeSlice};
    const std::array<int, 5> counts = ObjectKindCounts(index.data(ObjectsRole).toString());
    const QFontMetrics metrics(option.font);
    const int side = std::min(16, option.rect.height());
    // x moves on by the widths just drawn. With digits 7 px wide, 16 px icons and a count of 2,
    // the first icon is at 7, its number at 7 + 16 + 3 = 26 and the next icon at 26 + 14 = 40. The
    // extra "8" in the measured text is the gap after the number.
    int x = option.rect.left() + metrics.horizontalAdvance('8');
    painter->save();
    for (size_t k = 0; k < counts.size(); ++k) {
      if (counts[k] == 0) continue;
      const QIcon icon(IconAreaPixmap(icons[k]));
      icon.paint(painter, QRect(x, option.rect.top(), side, side), Qt::AlignCenter,
                 included_ ? QIcon::Normal : QIcon::Disabled);
      x += side + metrics.horizontalAdvance('8') / 2;
      const QString count = QString::number(counts[k]);
      painter->drawText(
          QRect(x, option.rect.top(), metrics.horizontalAdvance(count + "8"), option.rect.height()),
          Qt::AlignLeft | Qt::AlignVCenter, count);
      x += metrics.horizontalAdvance(count + "8");
    }
    painter->restore();
  }
  // Rows of the patients list are 22 px high, whatever the font.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), rowHeight_));
    return size;
  }

private:
  // A reference to the dialog's flag, not a copy: after "Include Objects" is switched, the next
  // paint shows it without the delegate being told.
  const bool& included_;
  int rowHeight_;
};

QTreeWidget* MakeList(const char* const captions[BrowserColumnCount])
{
  auto* list = new QTreeWidget;
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetControlHint(list, QStringLiteral("Double-click to load a radiograph##Click on column header "
                                      "to sort##Right-click for menu|"));
  list->setColumnCount(BrowserColumnCount);
  QStringList headers;
  for (int c = 0; c < BrowserColumnCount; ++c) headers << captions[c];
  list->setHeaderLabels(headers);
  // The header can be clicked, but the widget's own sorting stays off. SortBy orders the row
  // vectors instead, so numbers and dates are not compared as cell text.
  list->header()->setSectionsClickable(true);
  list->header()->setSortIndicatorShown(true);
  // With this policy Qt builds the context menu from the actions added to the list, in the order
  // in which they were added.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  return list;
}

QToolButton* ToolFor(QAction* action)
{
  auto* b = new QToolButton;
  // The button takes its text, hint, check mark and enabled state from the action, so UpdateMenu
  // has to deal with the action alone.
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
  // Lets the layout shrink the label, so a long path does not force the dialog to be wide.
  // FitFileName shortens the text to what fits.
  FileNameLabel->setMinimumWidth(1);
  ActionFileOpen = new QAction("&Open File...", this);
  SetControlHint(ActionFileOpen, QStringLiteral("Open File|Open a patient or dataset file."));
  auto* openBut = new QPushButton("&Open File...");
  connect(openBut, &QPushButton::clicked, ActionFileOpen, &QAction::trigger);
  fileRow->addWidget(openBut);
  fileRow->addWidget(FileNameLabel, 1);
  layout->addLayout(fileRow);
  ConvertBut = new QPushButton("Convert to UTF-8");
  ConvertBut->setObjectName("ConvertBut");
  ConvertBut->setVisible(false);
  layout->addWidget(ConvertBut, 0, Qt::AlignLeft);

  FilterCheck = new QCheckBox("Filter:");
  layout->addWidget(FilterCheck);
  FilterGB = new QWidget;
  FilterGB->setObjectName("FilterGB");
  auto* filterGrid = new QGridLayout(FilterGB);
  filterGrid->setContentsMargins(0, 0, 0, 0);
  const char* const filterLabels[3] = {"&ID:", "&Name:", "&Birth date:"};
  for (int i = 0; i < 3; ++i) {
    auto* label = FilterLabels[i] = new QLabel(filterLabels[i]);
    FilterEdits[i] = new QLineEdit;
    label->setBuddy(FilterEdits[i]);
    filterGrid->addWidget(label, 0, 2 * i);
    filterGrid->addWidget(FilterEdits[i], 0, 2 * i + 1);
    // textEdited is sent for typing only and not for setText, so just a change by the user makes
    // "Apply" available.
    connect(FilterEdits[i], &QLineEdit::textEdited, this, [this] {
      filterChanged = true;
      UpdateMenu();
    });
  }
  ApplyBut = new QPushButton("&Apply");
  filterGrid->addWidget(ApplyBut, 0, 6);
  layout->addWidget(FilterGB);

  GridTitle = new QLabel;
  layout->addWidget(GridTitle);

  ActionLoad = new QAction("&Load", this);
  SetControlHint(ActionLoad, QStringLiteral("Load|Load selected patients."));
  ActionLoadDatasets = new QAction("Load &Datasets", this);
  SetControlHint(ActionLoadDatasets,
                 QStringLiteral("Load Datasets|Load selected datasets into current patient."));
  ActionDelete = new QAction("&Delete...", this);
  SetControlHint(ActionDelete, QStringLiteral("Delete|Delete selected patients."));
  ActionCopyTo = new QAction("&Copy to...", this);
  SetControlHint(ActionCopyTo, QStringLiteral("Copy to File|Copy selected items to another file."));
  ActionConvert = new QAction("Convert to UTF-8", this);
  SetControlHint(ActionConvert,
                 QStringLiteral("Convert encoding|Convert character encoding to UTF-8."));
  // The button stands for its action and shows the action's hint.
  ConvertBut->setToolTip(ActionConvert->toolTip());
  ConvertBut->setStatusTip(ActionConvert->statusTip());
  ActionSelectAll = new QAction("Select &All", this);
  SetControlHint(ActionSelectAll, QStringLiteral("Select All|Select all radiographs."));
  ActionSelectNone = new QAction("Select &None", this);
  SetControlHint(ActionSelectNone, QStringLiteral("Select None|Deselect all radiographs."));
  ActionSelectInverse = new QAction("Select &Inverse", this);
  SetControlHint(ActionSelectInverse,
                 QStringLiteral("Select Inverse|Inverse the selection of radiographs."));
  ActionIncludeImage = new QAction("&Include Objects", this);
  SetControlHint(
      ActionIncludeImage,
      QStringLiteral("Include Linked Objects|Include linked objects when loading radiographs."));
  ActionIncludeImage->setCheckable(true);
  // Set before toggled is connected further down, so the list is not filled at this point.
  ActionIncludeImage->setChecked(true);
  ActionCopyList = new QAction("Copy List to Clipboard", this);
  SetControlHint(ActionCopyList, QStringLiteral("Copy List to Clipboard"));
  ActionHelp = new QAction("&Help", this);

  auto* tools = new QHBoxLayout;
  for (QAction* a : {ActionDelete, ActionCopyTo, ActionSelectAll, ActionSelectInverse,
                     ActionSelectNone, ActionIncludeImage})
    tools->addWidget(ToolFor(a));
  tools->addStretch(1);
  layout->addLayout(tools);

  ListViewXML = MakeList(ColumnCaptions);
  ListViewXML->setObjectName("ListViewXML");
  ListViewXML->setItemDelegateForColumn(
      bcObjects, new TObjectsCellDelegate(ListViewXML, IncludeImage, MulDivDPI(22)));
  ListView = MakeList(CsvColumnCaptions);
  ListView->setObjectName("ListView");
  ListView->setVisible(false);
  // One QAction per separator: an action can be in a widget's list just once, so a shared one
  // would show up in a single place.
  auto separator = [this] {
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  for (QTreeWidget* list : {ListViewXML, ListView}) {
    list->addActions({ActionSelectAll, ActionSelectNone, ActionSelectInverse, separator(),
                      ActionIncludeImage, separator(), ActionDelete, separator(), ActionCopyTo,
                      separator(), ActionCopyList});
    layout->addWidget(list, 1);
  }

  auto* status = new QHBoxLayout;
  StatusTotal = new QLabel;
  StatusSelected = new QLabel;
  StatusCanLoad = new QLabel;
  for (QLabel* l : {StatusTotal, StatusSelected, StatusCanLoad}) status->addWidget(l, 1);
  layout->addLayout(status);

  auto* buttons = new QHBoxLayout;
  auto* loadBut = new QPushButton("&Load");
  loadBut->setObjectName("LoadBut");
  auto* cancelBut = new QPushButton("Cancel");
  auto* loadDatasetsBut = new QPushButton("Load &Datasets");
  auto* helpBut = new QPushButton("&Help");
  helpBut->setObjectName("HelpBut");
  loadBut->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(loadDatasetsBut);
  buttons->addWidget(loadBut);
  buttons->addWidget(cancelBut);
  buttons->addWidget(helpBut);
  connect(helpBut, &QPushButton::clicked, ActionHelp, &QAction::trigger);
  connect(ActionHelp, &QAction::triggered, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  layout->addLayout(buttons);

  connect(ActionFileOpen, &QAction::triggered, this, [this] {
    // Starts in the folder used last in this dialog, or in the data folder the first time.
    // CopyToFile shares that folder.
    QFileDialog dialog(this, "Open", Q(dialogFolder.empty() ? DataFilePath : dialogFolder),
                       "Patients (*.xml;*.csv) (*.xml *.csv);;Patients (*.xml) (*.xml);;Datasets "
                       "(old format) (*.csv) (*.csv);;All files (*.*) (*)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("xml");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString name = dialog.selectedFiles().constFirst();
    dialogFolder = std::filesystem::path(name.toStdString()).parent_path().string();
    FileOpen(name.toStdString());
  });
  connect(loadBut, &QPushButton::clicked, ActionLoad, &QAction::trigger);
  // A QPushButton does not follow a QAction by itself, so its enabled state is copied whenever the
  // action changes. The same is done for "Load Datasets" below.
  connect(ActionLoad, &QAction::changed, loadBut,
          [this, loadBut] { loadBut->setEnabled(ActionLoad->isEnabled()); });
  connect(loadDatasetsBut, &QPushButton::clicked, ActionLoadDatasets, &QAction::trigger);
  connect(ActionLoadDatasets, &QAction::changed, loadDatasetsBut, [this, loadDatasetsBut] {
    loadDatasetsBut->setEnabled(ActionLoadDatasets->isEnabled());
  });
  connect(ActionLoadDatasets, &QAction::triggered, this, [this] {
    // The flag tells OpenBrowserSelection later that the datasets go into the current patient.
    // "Load" has to set it back to false, because the same dialog object may be shown again.
    LoadIntoFlag = true;
    FillSelectedRecordsArray();
    accept();
  });
  connect(ActionCopyTo, &QAction::triggered, this, &TOpenXRayDlg::CopyToFile);
  connect(ActionConvert, &QAction::triggered, this, &TOpenXRayDlg::ConvertFile);
  connect(ConvertBut, &QPushButton::clicked, ActionConvert, &QAction::trigger);
  connect(cancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ActionLoad, &QAction::triggered, this, [this] {
    LoadIntoFlag = false;
    FillSelectedRecordsArray();
    accept();
  });
  connect(ActionDelete, &QAction::triggered, this, &TOpenXRayDlg::DeleteSelected);
  connect(ActionSelectAll, &QAction::triggered, this, [this] { ActiveList()->selectAll(); });
  connect(ActionSelectNone, &QAction::triggered, this, [this] { ActiveList()->clearSelection(); });
  connect(ActionSelectInverse, &QAction::triggered, this, [this] {
    QTreeWidget* list = ActiveList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      item->setSelected(!item->isSelected());
    }
  });
  // Only the look of the rows changes, so they are rebuilt from memory and the file is not read
  // again.
  connect(ActionIncludeImage, &QAction::toggled, this, [this](bool on) {
    IncludeImage = on;
    FillList();
  });
  connect(ActionCopyList, &QAction::triggered, this, [this] {
    QStringList lines;
    QTreeWidget* list = ActiveList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList cells;
      // Columns 1 to 5 only: the running number and the objects are left out. All rows are copied,
      // selected or not, in the order shown.
      for (int c = 1; c <= 5; ++c) cells << list->topLevelItem(i)->text(c);
      lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join("\r\n"));
  });
  for (QTreeWidget* list : {ListViewXML, ListView}) {
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TOpenXRayDlg::SelectionChanged);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
      // trigger does nothing while the action is disabled, so a double-click cannot get round the
      // rules of UpdateMenu.
      if (!list->selectedItems().isEmpty()) ActionLoad->trigger();
    });
    connect(list->header(), &QHeaderView::sectionClicked, this, &TOpenXRayDlg::SortBy);
  }
  connect(FilterCheck, &QCheckBox::toggled, this, [this] {
    LoadGrid();
    UpdateMenu();
  });
  connect(ApplyBut, &QPushButton::clicked, this, &TOpenXRayDlg::ApplyFilter);
  // Comes after the connections above, so disabling the two load actions reaches their push
  // buttons as well.
  UpdateMenu();
}

TOpenXRayDlg::~TOpenXRayDlg() = default;

// A fileAsk that has been set takes precedence. Otherwise the dialogs are made on first use and
// kept for the next, owned by this form.
TFileQuestions& TOpenXRayDlg::FileAsk()
{
  if (fileAsk) return *fileAsk;
  if (!ownFileDialogs) ownFileDialogs = std::make_unique<TFileDialogs>(this);
  return *ownFileDialogs;
}

// False while no file is named, so the patients list is the one in use at the start. Any name that
// IsPatientsXmlFile does not accept counts as the old format.
bool TOpenXRayDlg::CsvListed() const
{
  return !FFileName.empty() && !IsPatientsXmlFile(FFileName);
}

QTreeWidget* TOpenXRayDlg::ActiveList() const
{
  return CsvListed() ? ListView : ListViewXML;
}

void TOpenXRayDlg::FileOpen(const std::string& aFileName)
{
  // Belongs to the file listed before. A CSV file does not set it again, so without this line the
  // old encoding would stay behind.
  ListedFileEncoding = nullptr;
  FFileName = aFileName;
  FitFileName();
  LoadGrid();
  UpdateMenu();
}

void TOpenXRayDlg::FitFileName()
{
  // The label may show a shortened path, so the full one is kept in the hint.
  FileNameLabel->setToolTip(Q(FFileName));
  // The middle is cut out, which keeps the start of the path and the file name readable. The max
  // avoids a negative width while the label is still very narrow.
  FileNameLabel->setText(FileNameLabel->fontMetrics().elidedText(
      Q(FFileName), Qt::ElideMiddle, std::max(FileNameLabel->width() - MulDivDPI(6), 0)));
}

void TOpenXRayDlg::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  FitFileName();
}

// Reads the file again with the present filter, so it also serves to show changes made to the
// file. Without a file name it returns at once and leaves the list as it is.
void TOpenXRayDlg::LoadGrid()
{
  if (FFileName.empty()) return;
  const TWaitCursor wait;
  TBrowserFilter filter;
  filter.enabled = FilterCheck->isChecked();
  filter.id = FilterEdits[0]->text().toStdString();
  filter.name = FilterEdits[1]->text().toStdString();
  filter.birthDate = FilterEdits[2]->text().toStdString();
  if (filter.enabled) filterChanged = false;
  const bool csv = CsvListed();
  ListViewXML->setVisible(!csv);
  ListView->setVisible(csv);
  const char* const labels[2][3] = {{"&ID:", "&Name:", "&Birth date:"},
                                    {"&Comments:", "&Name:", "&Date:"}};
  // csv picks the row of captions: false is 0 and true is 1. The first edit field thus filters by
  // ID in an XML file but is captioned as comments for a CSV file.
  for (int i = 0; i < 3; ++i) FilterLabels[i]->setText(labels[csv][i]);
  // The rows of the other format are emptied in either case, because FillList goes through both
  // vectors and would otherwise mix them in one list.
  if (csv) {
    rows.clear();
    ListViewXML->clear();
    if (!ListCsvBrowserRows(FFileName, filter, csvRows))
      ask.ShowMessage("File error. File may be in use by another programme", "", true);
  } else {
    csvRows.clear();
    ListView->clear();
  }
  // Filled when the file could be opened but not understood. That is reported apart from a failed
  // access, which makes ListBrowserRows return false.
  std::string damage;
  if (!csv && !ListBrowserRows(FFileName, filter, rows, &ListedFileEncoding, &damage))
    ask.ShowMessage("Could not access file:\r\n" + FFileName,
                    "Possible reasons for this error:\r\n- File was renamed or deleted\r\n- You do "
                    "not have access permission to this file\r\n- Another programme is using the "
                    "file\r\n- File name is invalid",
                    true);
  // A damaged file lists no patient: say so, lest it look like an empty file.
  if (!damage.empty()) ask.ShowMessage("Could not read file:\r\n" + FFileName, damage, true);
  FillList();
}

void TOpenXRayDlg::FillList()
{
  // The sort is stable, so rows that compare equal keep their earlier order: sorting by name and
  // then by sex leaves the names in order within each sex.
  std::stable_sort(rows.begin(), rows.end(), [this](const TBrowserRow& a, const TBrowserRow& b) {
    return BrowserRowBefore(a, b, sortColumn, sortAscending);
  });
  std::stable_sort(csvRows.begin(), csvRows.end(),
                   [this](const TCsvBrowserRow& a, const TCsvBrowserRow& b) {
                     return CsvBrowserRowBefore(a, b, sortColumn, sortAscending);
                   });
  // Has to be read before the list is cleared. Record numbers are kept, not positions: a patient
  // with number 7 is selected again wherever the new order puts it.
  const std::vector<int32_t> selected = SelectedRecords();
  const std::set<int32_t> keep(selected.begin(), selected.end());
  QTreeWidget* list = ActiveList();
  list->setUpdatesEnabled(false);
  list->clear();
  QList<QTreeWidgetItem*> items;
  // Runs parallel to items, one record number per row, so the selection can be restored without
  // reading the cells back.
  std::vector<int32_t> numbers;
  for (const TBrowserRow& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < bcObjects; ++c) item->setText(c, Q(BrowserCell(row, c)));
    item->setText(bcObjects, ObjectCounts(row.objects));
    item->setData(bcObjects, ObjectsRole, Q(row.objects));
    items << item;
    numbers.push_back(row.index);
  }
  for (const TCsvBrowserRow& row : csvRows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < BrowserColumnCount; ++c) item->setText(c, Q(CsvBrowserCell(row, c)));
    items << item;
    numbers.push_back(row.index);
  }
  for (QTreeWidgetItem* item : items) {
    // Marks the column that the list is sorted by.
    item->setBackground(sortColumn, palette().button());
    if (!IncludeImage) {
      // The objects are not loaded: greyed and, in the old-format list, struck out.
      item->setForeground(bcObjects, palette().brush(QPalette::Disabled, QPalette::Text));
      QFont struck = item->font(bcObjects);
      struck.setStrikeOut(list == ListView);
      item->setFont(bcObjects, struck);
    }
  }
  // The items go into the list before they are selected, since setSelected has no effect on an
  // item that is in no tree.
  list->addTopLevelItems(items);
  for (int i = 0; i < items.size(); ++i)
    if (keep.count(numbers[i])) items[i]->setSelected(true);
  list->header()->setSortIndicator(sortColumn,
                                   sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  for (int c = 0; c < BrowserColumnCount; ++c) list->resizeColumnToContents(c);
  // After the general fit above, which would otherwise set the objects column to the width of its
  // words and not of the drawn icons.
  if (list == ListViewXML) FitPatientColumns();
  list->setUpdatesEnabled(true);
  // PrepareShow looks at this state to decide whether the list can take the focus.
  list->setEnabled(!items.isEmpty());
  StatusTotal->setText(items.isEmpty() ? QString("No matching cases found.")
                                       : QString("Total count: %1").arg(items.size()));
  // Called directly as well, because a refill that ends with nothing selected need not send a
  // signal, and the counts and actions must still be brought up to date.
  SelectionChanged();
}

void TOpenXRayDlg::FitPatientColumns()
{
  const QFontMetrics metrics(ListViewXML->font());
  QHeaderView* header = ListViewXML->header();
  // Widens a column to its caption plus three letters, which leaves space for the sort arrow, but
  // does not make it narrower than its contents need.
  for (int c = 0; c < bcObjects; ++c)
    header->resizeSection(c,
                          std::max(header->sectionSize(c),
                                   metrics.horizontalAdvance(QString(ColumnCaptions[c]) + "XXX")));
  // Room for an icon and a three-digit count of each of the five kinds.
  const int eight = metrics.horizontalAdvance('8');
  // With digits 7 px wide and MulDivDPI(22) giving 22, a kind takes 7 + 22 + 3 + 21 = 53 px and
  // the column 265 px.
  const int objects = 5 * (eight + MulDivDPI(22) + eight / 2 + metrics.horizontalAdvance("888"));
  header->setSectionResizeMode(bcObjects, QHeaderView::Fixed);
  header->resizeSection(bcObjects, objects);
}

// Reads the numbers back from the index column, in the order shown, so that column must hold the
// plain record number. An empty result means that nothing is selected.
std::vector<int32_t> TOpenXRayDlg::SelectedRecords() const
{
  std::vector<int32_t> numbers;
  const QTreeWidget* list = ActiveList();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected())
      numbers.push_back(list->topLevelItem(i)->text(bcIndex).toInt());
  return numbers;
}

void TOpenXRayDlg::SelectionChanged()
{
  StatusSelected->setText(QString("Selected: %1").arg(SelectedRecords().size()));
  UpdateMenu();
}

// Sets the actions and the filter controls from the present state. It reads no file, so it can be
// called after any change.
void TOpenXRayDlg::UpdateMenu()
{
  const bool any = !SelectedRecords().empty();
  ActionDelete->setEnabled(any);
  ActionLoad->setEnabled(any);
  ActionCopyTo->setEnabled(any);
  if (!any)
    ActionLoadDatasets->setEnabled(false);
  else if (CsvListed())
    ActionLoadDatasets->setEnabled(open.CurrentPatient && !open.CurrentPatient->isTemplate);
  // Offered for a listed XML file with at least one row whose encoding is known and is neither
  // UTF-8 nor UTF-16 LE. The pointer is tested before Kind is asked for, as it is null until a
  // file has been read.
  ConvertBut->setVisible(!CsvListed() && !rows.empty() && ListedFileEncoding &&
                         ListedFileEncoding->Kind() != TTextEncoding::TKind::UTF8 &&
                         ListedFileEncoding->Kind() != TTextEncoding::TKind::UTF16LE);
  const bool filtering = FilterCheck->isChecked();
  GridTitle->setText(filtering ? "  Patients in file (after filtering):" : "  Patients in file:");
  // Available only when a filter text was edited since the filter was last applied.
  ApplyBut->setEnabled(filtering && filterChanged);
  for (QLineEdit* e : FilterEdits) e->setEnabled(filtering);
  for (QLabel* l : FilterLabels) l->setEnabled(filtering);
  FilterGB->setVisible(filtering);
}

// A second click on the same column turns the order round, and another column starts ascending.
// Clicks on Name, Name and Sex give name ascending, name descending, sex ascending.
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
  // LoadGrid resets this too when it reads with the filter on, but it returns early without a file
  // name, so it is cleared here in any case.
  filterChanged = false;
  UpdateMenu();
}

void TOpenXRayDlg::CopyToFile()
{
  const std::vector<int32_t> selected = SelectedRecords();
  if (selected.empty()) return;
  // An empty name comes back when no destination was chosen, and then nothing is copied.
  std::string dest = FileAsk().SaveFile(
      "Select the destination file", dialogFolder.empty() ? DataFilePath : dialogFolder,
      "Patients (*.xml;*.csv)|*.xml;*.csv|Patients (*.xml)|*.xml|Datasets (old format) "
      "(*.csv)|*.csv|All files (*.*)|*.*");
  if (dest.empty()) return;
  // The default extension.
  if (!std::filesystem::path(dest).has_extension()) dest += ".xml";
  // Remembered before the copy starts, so the next file dialog opens there even if the copy does
  // not succeed.
  dialogFolder = std::filesystem::path(dest).parent_path().string();
  CopyRowsToFile(FFileName, dest, selected, FileAsk());
}

void TOpenXRayDlg::ConvertFile()
{
  if (!ListedFileEncoding || CsvListed()) return;
  if (!ConvertToUTF8(FFileName, *ListedFileEncoding, FileAsk())) return;
  // Opened anew so that the encoding is determined from the file as it is now; once it is UTF-8,
  // UpdateMenu hides the button. If ConvertToUTF8 reports false, the list is left untouched.
  FileOpen(FFileName);
}

// When ActionDeleteExecute returns false, the list stays as it is. Otherwise it is read again, and
// any folders collected during the deletion are then offered in a form of their own.
void TOpenXRayDlg::DeleteSelected()
{
  std::vector<std::string> folders;
  if (!ActionDeleteExecute(ask, FFileName, SelectedRecords(), folders)) return;
  // FillList selects the same record numbers again after a reload, so those of the deleted
  // patients are dropped first.
  ActiveList()->clearSelection();
  LoadGrid();
  if (folders.empty()) return;
  TDeleteFoldersForm form(this);
  form.AfterConstruction();
  form.FillList(std::filesystem::path(FFileName).parent_path().string(), folders);
  form.exec();
}

// Has to run before each showing, because the dialog object can be used again: it drops the
// numbers chosen last time and reads the file anew. The default file is taken only if no file is
// listed yet and it exists; the error_code form of exists does not throw.
void TOpenXRayDlg::PrepareShow(const std::string& defaultFile)
{
  SelectedRecordsArray.clear();
  ActiveList()->clearSelection();
  std::error_code ec;
  if (FFileName.empty() && std::filesystem::exists(defaultFile, ec)) FFileName = defaultFile;
  FitFileName();
  LoadGrid();
  UpdateMenu();
  StatusCanLoad->setText(QString("Can load: %1").arg(open.NumberOfEmptyPlaces()));
  if (ActiveList()->isEnabled()) ActiveList()->setFocus();
}

int32_t OpenBrowserSelection(TOpenPatients& open, TPatientQuestions* ask,
                             const TOpenXRayDlg& browser)
{
  if (browser.SelectedRecordsArray.empty()) return 0;
  // The choices are taken from the dialog before the patients are opened. The browser may be
  // closed by now, but the object must still exist.
  IncludeLinkedObjects = browser.IncludeImage;
  LoadIntoCurrentPatient = browser.LoadIntoFlag;
  return MainOpenPatientArray(open, ask, browser.FFileName, browser.SelectedRecordsArray, false);
}

int32_t ActionOpenExecute(TOpenPatients& open, TPatientQuestions& ask, QWidget* owner)
{
  // Looks for a browser made earlier under the same owner, by the object name set in the
  // constructor. Reusing it keeps the file, filter and sort order of the last time.
  auto* browser = owner ? owner->findChild<TOpenXRayDlg*>("OpenXRayDlg") : nullptr;
  if (!browser) browser = CreateForm<TOpenXRayDlg>(open, ask, owner);
  browser->PrepareShow(RadiographSettings.defaultFile);
  const bool ok = browser->exec() == QDialog::Accepted;
  IncludeLinkedObjects = browser->IncludeImage;  // kept also when the browser is cancelled
  int32_t read = 0;
  if (ok) {
    // The area under the closed browser is drawn before the load starts.
    if (owner) owner->repaint();
    read = OpenBrowserSelection(open, &ask, *browser);
  }
  // Without an owner no later call could find the browser, so it is freed here, after
  // OpenBrowserSelection has read from it. With an owner it stays for the next call.
  if (!owner) delete browser;
  return read;
}
