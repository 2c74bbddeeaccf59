/*
 * Shows the template's points or one curve's points as a grid of millimetre values and writes
 * edited text back to the global dataset theRad. FillGrid() loads the grid and UpdateRadData()
 * stores it; edits, pastes and clears in between touch only the cells, while deleting all curve
 * points and the two mesh commands change the dataset at once. An empty list is kept as state in
 * the widgets: the grid is disabled and NoPointsPanel is shown over a single spare row. The flag
 * filling_ silences the change signals while code fills the controls.
 */
#include "ui/digitize/point_coords_frm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "document/elements/xray_point.h"
#include "document/patient/rad_dirty.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_utils.h"
#include "framework/program/services.h"
#include "framework/text/text_lines.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "mesh/model/mesh_surface.h"
#include "render/shapes2d/shape_canvas.h"
#include "ui/digitize/point_coords_text.h"

namespace {

constexpr int kPointCoordsFrmHelpContext = 145;
constexpr int kNameColumn = 0, kZColumn = 3;
// Both roles are stored on a row's name cell: the colour tag, and whether the name was pasted and
// still waits to be stored.
constexpr int kTagRole = Qt::UserRole, kPastedNameRole = Qt::UserRole + 1;
// Rows a paste may give a curve (the header row of the grid counted).
constexpr int kMaxCurveRows = 1000;
const QColor kGroupColours[6] = {QColor(0xFF, 0xFF, 0xCC), QColor(0xFE, 0xD9, 0xA6),
                                 QColor(0xDE, 0xCB, 0xE4), QColor(0xCC, 0xEB, 0xC5),
                                 QColor(0xB3, 0xCD, 0xE3), QColor(0xFB, 0xB4, 0xAE)};

// "0.####": at most four decimals, no trailing zeros, no group separators.
QString GridNumber(double value)
{
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = locale.toString(value, 'f', 4);
  const QString point = locale.decimalPoint();
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // With a point as separator, 12.5000 becomes 12.5, and 3.0000 loses its zeros and then the
    // point. The zeros are stripped only when a separator is present, so 100 would keep its own.
    if (text.endsWith(point)) text.chop(point.size());
  }
  // A tiny negative value can round to zero and keep its sign, as -0.00001 would.
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Up to 15 significant digits in the user's format.
QString GeneralNumber(double value)
{
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

// Paints a group's colour as a band inside the cell (2 pixels clear at the top and the
// bottom, 4 at the right), so that neighbouring rows of one group stay apart.
class TGroupCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.backgroundBrush.style() != Qt::NoBrush) {
      painter->fillRect(opt.rect.adjusted(0, 2, -4, -2), opt.backgroundBrush);
      // The style would otherwise fill the whole cell with the brush and cover the gaps left
      // around the band.
      opt.backgroundBrush = Qt::NoBrush;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  }
};

// Reads in the user's locale, matching GridNumber() and GeneralNumber(). Empty text is no number,
// which is how a cleared cell is told from 0. On failure value is overwritten too, so callers must
// go by the result.
bool ReadNumber(const QString& text, double& value)
{
  bool ok = false;
  value = QLocale().toDouble(text.trimmed(), &ok);
  return ok;
}

}  // namespace

TPointCoordsFrm::TPointCoordsFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("PointCoordsFrm"));
  setWindowTitle(QStringLiteral("Coordinates"));
  auto* layout = new QVBoxLayout(this);
  DataCB = Named(new QComboBox(this), "DataCB");
  layout->addWidget(DataCB);
  StringGrid1 = Named(new QTableWidget(0, 4, this), "StringGrid1");
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Point Name"), QStringLiteral("x"),
                                          QStringLiteral("y"), QStringLiteral("z")});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setToolTip(QStringLiteral("Double-click to edit. Right-click for menu."));
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  StringGrid1->viewport()->setCursor(Qt::CrossCursor);  // the spreadsheet cursor
  // The grid does not take ownership of a delegate, so the grid is given as its parent to have it
  // deleted along with it.
  StringGrid1->setItemDelegate(new TGroupCellDelegate(StringGrid1));
  const int dataWidth =
      StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("888.888888")) + 5;
  for (int c = 1; c <= kZColumn; ++c) StringGrid1->setColumnWidth(c, dataWidth);
  StringGrid1->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  layout->addWidget(StringGrid1);
  NoPointsPanel = Named(new QPushButton(this), "NoPointsPanel");
  NoPointsPanel->setFlat(true);
  NoPointsPanel->hide();
  layout->addWidget(NoPointsPanel);
  ChangeSnakePtNumBut = Named(
      new QCheckBox(
          QStringLiteral("Adjust Curve's number of points on Pasting (maximum 1000 points)"), this),
      "ChangeSnakePtNumBut");
  ChangeSnakePtNumBut->setChecked(true);
  SetControlHint(ChangeSnakePtNumBut,
                 QStringLiteral("Resize Curve|Adjust number of points according to pasted data."));
  layout->addWidget(ChangeSnakePtNumBut);
  auto* buttons = new QHBoxLayout;
  ApplyBut = Named(new QPushButton(QStringLiteral("Apply"), this), "ApplyBut");
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  OKBut->setDefault(true);
  buttons->addStretch();
  for (QPushButton* b : {ApplyBut, OKBut, CancelBut, HelpBut}) buttons->addWidget(b);
  layout->addLayout(buttons);
  StatusBar1 = Named(new QLabel(QStringLiteral(" Coordinates in mm. Coincident points shown in "
                                               "colour groups."),
                                this),
                     "StatusBar1");
  layout->addWidget(StatusBar1);

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  // A tag of -1 marks an action that is not a PasteSmart() option; the loop that connects the
  // paste actions below skips it.
  QAction* copy = AddAction("ActionCopy", QStringLiteral("Copy"), -1);
  copy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  connect(copy, &QAction::triggered, this, [this] { CopySelection(false); });
  connect(AddAction("ActionCopyNames", QStringLiteral("Copy with Names"), -1), &QAction::triggered,
          this, [this] { CopySelection(true); });
  PopupMenu1->addSeparator();
  QAction* clear = AddAction("ActionClear", QStringLiteral("Clear"), -1);
  clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(clear, &QAction::triggered, this, [this] { ForSelectedCells(QString()); });
  connect(AddAction("ActionClearSnakePts", QStringLiteral("Delete All Curve Points"), -1),
          &QAction::triggered, this, [this] { ClearCurvePoints(); });
  PopupMenu1->addSeparator();
  connect(AddAction("ActionSetZero", QStringLiteral("Set to Zero"), -1), &QAction::triggered, this,
          [this] { ForSelectedCells(QStringLiteral("0")); });
  QAction* paste = AddAction("ActionPaste", QStringLiteral("Paste"), 0);
  paste->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
  PopMenuPasteSpecial =
      Named(PopupMenu1->addMenu(QStringLiteral("Paste Special...")), "PopMenuPasteSpecial");
  const std::pair<const char*, const char*> special[] = {{"ActionPasteReverse", "Paste Reverse"},
                                                         {nullptr, nullptr},
                                                         {"ActionPasteAdd", "Add"},
                                                         {"ActionPasteSub", "Subtract"},
                                                         {nullptr, nullptr},
                                                         {"ActionPasteMX", "Mirror X"},
                                                         {"ActionPasteMY", "Mirror Y"},
                                                         {"ActionPasteMZ", "Mirror Z"},
                                                         {"ActionPasteMXRev", "Mirror X Reverse"},
                                                         {"ActionPasteMYRev", "Mirror Y Reverse"},
                                                         {"ActionPasteMZRev", "Mirror Z Reverse"}};
  // Runs parallel to special, and the zeros only fill the places of the separators. Each other
  // number is the option handed to PasteSmart(), so a new entry must be added to both arrays at
  // the same place.
  const int tags[] = {6, 0, 1, 2, 0, 3, 4, 5, 7, 8, 9};
  for (size_t i = 0; i < std::size(special); ++i) {
    if (!special[i].first) {
      PopMenuPasteSpecial->addSeparator();
      continue;
    }
    auto* action = Named(new QAction(QLatin1String(special[i].second), this), special[i].first);
    action->setData(tags[i]);
    // Adding the action to the form as well puts it in actions(), the list PopupMenu() walks to
    // enable or disable commands.
    addAction(action);
    PopMenuPasteSpecial->addAction(action);
  }
  // Connects the plain and the special pastes in one go, by name prefix and tag. It has to run
  // after those actions exist. "ActionPasteLabels" shares the prefix but has its own handler, so
  // it carries tag -1.
  for (QAction* action : findChildren<QAction*>())
    if (action->data().toInt() >= 0 &&
        QString(action->objectName()).startsWith(QLatin1String("ActionPaste")))
      connect(action, &QAction::triggered, this,
              [this, action] { PasteSmart(action->data().toInt()); });
  connect(AddAction("ActionPasteLabels", QStringLiteral("Paste Point Names"), -1),
          &QAction::triggered, this, [this] { PasteLabels(); });
  PopupMenu1->addSeparator();
  QAction* selectAll = AddAction("ActionSelectAll", QStringLiteral("Select All"), -1);
  selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  // The range starts at column 1 because the name column is not selectable.
  connect(selectAll, &QAction::triggered, this, [this] {
    StringGrid1->clearSelection();
    StringGrid1->setRangeSelected(
        QTableWidgetSelectionRange(0, 1, StringGrid1->rowCount() - 1, kZColumn), true);
  });
  PopupMenu1->addSeparator();
  connect(AddAction("ActionDistributeMeshRnd", QStringLiteral("Distribute on Mesh (Random)"), -1),
          &QAction::triggered, this, [this] { DistributeMeshRnd(); });
  connect(AddAction("ActionUniformRepulsion", QStringLiteral("Diffuse Points Uniformly"), -1),
          &QAction::triggered, this, [this] { UniformRepulsion(); });
  DrawMenusByProgram(this);

  connect(DataCB, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) FillGrid();
  });
  connect(StringGrid1, &QTableWidget::itemChanged, this, [this] {
    if (!filling_) ApplyBut->setEnabled(true);
  });
  connect(StringGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu(at); });
  // Only a curve can gain points by pasting; for the template's points the panel is just a notice.
  connect(NoPointsPanel, &QPushButton::clicked, this, [this] {
    if (ChosenCurve()) PasteSmart(0);
  });
  connect(ApplyBut, &QPushButton::clicked, this, [this] { Apply(); });
  // OK stores the grid even when Apply is disabled, that is, without any edit since the last fill.
  connect(OKBut, &QPushButton::clicked, this, [this] {
    UpdateRadData();
    accept();
  });
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(kPointCoordsFrmHelpContext); });
  AddHelpKey(this, kPointCoordsFrmHelpContext);
}

TPointCoordsFrm::~TPointCoordsFrm() = default;

void TPointCoordsFrm::FormCreate()
{
  TBaseForm::FormCreate();
  ApplyBut->setEnabled(false);
}

// Registers the action with the form as well as the menu, so that its shortcut works while the
// menu is closed. The tag is kept as the action's data, where the paste loop in the constructor
// reads it.
QAction* TPointCoordsFrm::AddAction(const char* name, const QString& caption, int32_t tag)
{
  auto* action = Named(new QAction(caption, this), name);
  action->setData(tag);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  PopupMenu1->addAction(action);
  return action;
}

// Rebuilds the list on each show, as the dataset may have changed meanwhile. Entry 0 stands for
// the template's points and entry n for curve n - 1, so the names have to come in the order of
// DigSnakes for ChosenCurve() to find the right one.
void TPointCoordsFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Clearing and refilling the box changes its current index, which would load the grid from a
  // half-built list. The grid is filled once, after the flag is dropped.
  filling_ = true;
  DataCB->clear();
  DataCB->addItem(QStringLiteral("<Digitized Points>"));
  if (theRad && theRad->xRType)
    for (const std::string& name : theRad->xRType->ElementNames({xrDigSnake}))
      DataCB->addItem(Q(name));
  DataCB->setCurrentIndex(0);
  filling_ = false;
  FillGrid();
}

void TPointCoordsFrm::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) UpdateRegionFormat();
}

void TPointCoordsFrm::UpdateRegionFormat()
{
  // A hidden form needs no refresh, since showEvent() fills the grid anyway. The refill matters
  // because ReadNumber() would read text written in the old format by the rules of the new one.
  if (isVisible()) FillGrid();
}

// Null means that the template's points are shown, and callers branch on that. It is also the
// answer when nothing is loaded or when the list names more curves than the template now has.
TDigSnake* TPointCoordsFrm::ChosenCurve() const
{
  const int index = DataCB->currentIndex();
  if (index <= 0 || !theRad || !theRad->xRType) return nullptr;
  const size_t i = static_cast<size_t>(index - 1);
  return i < theRad->xRType->DigSnakes.size() ? theRad->xRType->DigSnakeAt(i) : nullptr;
}

int32_t TPointCoordsFrm::GridRows() const
{
  return StringGrid1->rowCount();
}

// Creates the item on first use, so callers get a usable cell even after clearContents() has
// deleted the items. The row must already exist in the grid.
QTableWidgetItem* TPointCoordsFrm::Cell(int32_t row, int32_t column)
{
  QTableWidgetItem* item = StringGrid1->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    // The name column is fixed: neither selected nor edited.
    if (column == kNameColumn) item->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(row, column, item);
  }
  return item;
}

void TPointCoordsFrm::SetRowCount(int32_t rows)
{
  StringGrid1->setRowCount(rows);
}

// A negative tag removes the colour; others cycle through the six colours, so tag 7 looks like tag
// 1. The name cell only holds the tag and is not coloured. Outside a fill, the change of
// background also enables Apply through itemChanged.
void TPointCoordsFrm::SetTag(int32_t row, int32_t tag)
{
  Cell(row, kNameColumn)->setData(kTagRole, tag);
  for (int c = 1; c <= kZColumn; ++c)
    Cell(row, c)->setBackground(tag < 0 ? QBrush() : QBrush(kGroupColours[tag % 6]));
}

// Resets the row completely: the coordinates are blanked and the pasted-name mark is dropped, so a
// refilled name is not taken for a new one by UpdateRadData().
void TPointCoordsFrm::SetRow(int32_t row, const QString& name, int32_t tag)
{
  Cell(row, kNameColumn)->setText(name);
  Cell(row, kNameColumn)->setData(kPastedNameRole, false);
  for (int c = 1; c <= kZColumn; ++c) Cell(row, c)->setText(QString());
  SetTag(row, tag);
}

// These two widget states are read elsewhere as the sign of an empty list: PasteSmart() and
// PopupMenu() test the grid, UpdateRadData() the panel. They must change together.
void TPointCoordsFrm::ShowEmpty(bool empty)
{
  StringGrid1->setEnabled(!empty);
  NoPointsPanel->setVisible(empty);
}

// Reloads everything from the dataset, so edits not yet stored are dropped. This also happens when
// another entry is chosen in the list.
void TPointCoordsFrm::FillGrid()
{
  if (!theRad || !theRad->xRType) return;
  filling_ = true;
  // Must come before the points are read, because the grid takes its coordinates from the
  // template's elements, not from the dataset's own.
  theRad->TransferTo();
  StringGrid1->clearContents();
  SetRowCount(1);
  // An empty list keeps this one blank row, which receives the first line of a paste.
  SetRow(0, QString(), 0);
  std::vector<TXRPoint*> points;
  if (TDigSnake* curve = ChosenCurve()) {
    for (TXROwnedPoint* p : curve->activePoints) points.push_back(p);
    NoPointsPanel->setText(QStringLiteral(" No Points in Curve. Click to Paste."));
    ChangeSnakePtNumBut->setEnabled(true);
  } else {
    for (const auto& element : theRad->xRType->DigPoints)
      points.push_back(static_cast<TXRPoint*>(element.get()));
    NoPointsPanel->setText(QStringLiteral(" No Points in Template."));
    ChangeSnakePtNumBut->setEnabled(false);
  }
  ShowEmpty(points.empty());
  if (!points.empty()) SetRowCount(static_cast<int32_t>(points.size()));
  const double unitsPerMM = UnitsPerMillimetre;
  for (size_t i = 0; i < points.size(); ++i) {
    const int row = static_cast<int>(i);
    SetRow(row, Q(points[i]->name), -1);
    // An invalid point shows its name with blank coordinates. Stored again unchanged, a blank
    // landmark row is marked invalid, so the state survives the round trip.
    if (!points[i]->GetValid()) continue;
    Cell(row, 1)->setText(GridNumber(points[i]->GetX() / unitsPerMM));
    Cell(row, 2)->setText(GridNumber(points[i]->GetY() / unitsPerMM));
    Cell(row, 3)->setText(GridNumber(points[i]->GetZ() / unitsPerMM));
  }
  // Needs the rows in place with tag -1, which it takes to mean not yet grouped.
  MarkCoincidentGroups(points);
  ApplyBut->setEnabled(false);
  filling_ = false;
}

// Compares each ungrouped valid point with the later ones, on exact stored coordinates rather than
// the rounded text. If points 0 and 2 coincide and 1 and 3 do too, the first pass tags 2 and 0
// with group 0, the second tags 3 and 1 with group 1, and point 2 is then skipped. A seventh group
// reuses the first colour.
void TPointCoordsFrm::MarkCoincidentGroups(const std::vector<TXRPoint*>& points)
{
  int group = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    if (!points[i]->GetValid() || Cell(int(i), kNameColumn)->data(kTagRole).toInt() != -1) continue;
    bool found = false;
    for (size_t j = i + 1; j < points.size(); ++j)
      if (points[j]->GetValid() && points[j]->GetX() == points[i]->GetX() &&
          points[j]->GetY() == points[i]->GetY() && points[j]->GetZ() == points[i]->GetZ()) {
        SetTag(int(j), group);
        found = true;
      }
    if (found) {
      SetTag(int(i), group);
      group = (group + 1) % 6;
    }
  }
}

// Stores the whole grid, not just the edited cells. The landmark branch changes existing points
// only, while the curve branch first resizes the curve to the grid.
void TPointCoordsFrm::UpdateRadData()
{
  if (!theRad || !theRad->xRType) return;
  const double unitsPerMM = UnitsPerMillimetre;
  // Reads x, y, z of a row in order, stopping at the first cell that is no number.
  auto readRow = [&](int row, TXRPoint& p) {
    void (TXRPoint::*setters[3])(double) = {&TXRPoint::SetX, &TXRPoint::SetY, &TXRPoint::SetZ};
    for (int c = 0; c < 3; ++c) {
      double value;
      // Earlier cells are already written when a later one fails: with x = 5 and y blank, x is
      // stored and y and z keep their old values.
      if (!ReadNumber(Cell(row, c + 1)->text(), value)) return false;
      (p.*setters[c])(value * unitsPerMM);
    }
    return true;
  };
  if (TDigSnake* curve = ChosenCurve()) {
    // The grid has one row even when the list is empty, so the row count alone would give an empty
    // curve a point.
    curve->SetNumberOfPoints(NoPointsPanel->isVisible() ? 0 : GridRows());
    for (size_t i = 0; i < curve->activePoints.size(); ++i)
      readRow(int(i), *curve->activePoints[i]);
    curve->isDirty = true;
  } else {
    // Non-null only when the open document is itself a template; only then are pasted names taken
    // over.
    auto* type = dynamic_cast<TXRayType*>(theRad);
    auto& points = theRad->xRType->DigPoints;
    for (size_t i = 0; i < points.size() && int(i) < GridRows(); ++i) {
      auto& p = static_cast<TXRPoint&>(*points[i]);
      QTableWidgetItem* name = Cell(int(i), kNameColumn);
      if (type && name->data(kPastedNameRole).toBool()) {
        p.name = name->text().toStdString();
        type->SetDirty(true, d_ChangedPoint, p.name);
        // Cleared so that the next Apply does not report the same name as changed again.
        name->setData(kPastedNameRole, false);
      }
      const bool all = readRow(int(i), p);
      if (!all) p.SetValid(false);
    }
  }
  // The counterpart of TransferTo() in FillGrid(): it has to follow all the writes to the
  // template's elements, or they would not be carried over.
  theRad->TransferFrom();
  ApplyBut->setEnabled(false);
}

void TPointCoordsFrm::Apply()
{
  UpdateRadData();
  // Refilling shows the values as stored, in the grid's four-decimal form, and groups the
  // coincident points anew.
  FillGrid();
  MainServices().DrawDisplay();
}

// Takes effect on the curve at once, without waiting for Apply or OK, and Cancel does not bring
// the points back.
void TPointCoordsFrm::ClearCurvePoints()
{
  TDigSnake* curve = ChosenCurve();
  if (!curve) return;
  curve->SetNumberOfPoints(0);
  theRad->TransferFrom();
  FillGrid();
}

// An empty text clears the cells, and a landmark with a cleared coordinate becomes invalid when
// stored. Names are never touched, as their cells cannot be selected.
void TPointCoordsFrm::ForSelectedCells(const QString& text)
{
  for (QTableWidgetItem* item : StringGrid1->selectedItems()) item->setText(text);
  ApplyBut->setEnabled(true);
}

// Writes tab-separated cells with a line end after each row, as spreadsheets exchange them. Taking
// the first range is enough because the grid allows only contiguous selections. Names come from
// the name column, which is never part of the selection itself.
void TPointCoordsFrm::CopySelection(bool withNames)
{
  const auto ranges = StringGrid1->selectedRanges();
  if (ranges.isEmpty()) return;
  const QTableWidgetSelectionRange r = ranges.first();
  QString text;
  for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
    QStringList cells;
    if (withNames) cells << Cell(row, kNameColumn)->text();
    for (int c = std::max(1, r.leftColumn()); c <= r.rightColumn(); ++c)
      cells << Cell(row, c)->text();
    text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  }
  QApplication::clipboard()->setText(text);
}

// Pastes the clipboard from the selection's top left cell, or from the current cell without one.
// Options: 0 replaces, 1 adds, 2 subtracts, 3 to 5 mirror x, y or z, 6 reverses the lines, 7 to 9
// reverse and mirror. Only the grid changes here; UpdateRadData() stores the result.
void TPointCoordsFrm::PasteSmart(int32_t pasteOption)
{
  const std::string text = QApplication::clipboard()->text().toStdString();
  if (text.empty()) return;
  const char delimiter = PasteDelimiter(text);
  int startRow = 0, startColumn = 1;
  if (StringGrid1->isEnabled()) {
    const auto ranges = StringGrid1->selectedRanges();
    if (!ranges.isEmpty()) {
      startRow = ranges.first().topRow();
      startColumn = std::max(1, ranges.first().leftColumn());
    } else if (StringGrid1->currentRow() >= 0) {
      startRow = StringGrid1->currentRow();
      startColumn = std::max(1, StringGrid1->currentColumn());
    }
  } else {
    // The list is empty, so the spare row becomes the curve's first point and is numbered like the
    // rows added below.
    Cell(0, kNameColumn)->setText(QStringLiteral("1"));
  }
  std::vector<std::string> lines = SplitTextLines(text);
  if (pasteOption >= 6) std::reverse(lines.begin(), lines.end());
  // Mirror X, Y, Z negate the items landing in the x, y, z column.
  int mirrorColumn = 0;
  // Grid columns for x, y, z are 1, 2, 3: option 4 and option 8 both give column 2, so y is
  // negated. Column 0 means no mirroring, as no item lands in the name column.
  if (pasteOption >= 3 && pasteOption <= 5) mirrorColumn = pasteOption - 2;
  if (pasteOption >= 7) mirrorColumn = pasteOption - 6;
  const bool curve = ChosenCurve() != nullptr;
  int lastRow = -1;
  bool failed = false;
  bool listFull = false;
  for (size_t n = 0; n < lines.size() && !listFull; ++n) {
    const int row = startRow + static_cast<int>(n);
    const std::vector<std::string> items = PasteItems(lines[n], delimiter);
    for (size_t k = 0; k < items.size(); ++k) {
      const int column = startColumn + static_cast<int>(k);
      if (column > kZColumn) continue;
      if (row >= GridRows()) {
        // The number of template points is fixed here, so the paste ends at the last row. A curve
        // grows by a row instead, up to the limit.
        if (!curve) {
          listFull = true;
          break;
        }
        if (GridRows() + 1 > kMaxCurveRows) break;
        SetRowCount(GridRows() + 1);
        // The count already includes the new row, so it serves as the row's one-based number.
        SetRow(GridRows() - 1, QString::number(GridRows()), 0);
      }
      // Set before the text is checked, so a line whose items are not numbers still counts towards
      // the curve's length.
      lastRow = row;
      double value;
      if (!ReadNumber(QString::fromStdString(items[k]), value)) {
        failed = true;
        continue;
      }
      QTableWidgetItem* cell = Cell(row, column);
      double old;
      switch (pasteOption) {
        case 1:
        case 2:
          // Without a number in the cell there is nothing to add to or subtract from, and it stays
          // as it is.
          if (ReadNumber(cell->text(), old))
            cell->setText(GeneralNumber(pasteOption == 1 ? old + value : old - value));
          break;
        // A plain paste keeps the text as it came, so no digits are lost; only computed values are
        // formatted anew.
        default:
          if (column == mirrorColumn)
            cell->setText(GeneralNumber(-value));
          else
            cell->setText(QString::fromStdString(items[k]).trimmed());
      }
    }
  }
  // Reported once after the loop, so that many bad items do not raise many messages. The valid
  // items stay pasted.
  if (failed)
    ShowTaskMessage(
        this,
        QStringLiteral("Some text could not be pasted because it was not recognized as a "
                       "valid number"),
        QStringLiteral("Make sure that the thousands separator is not present\n"
                       "Numbers should be separated by space or tab characters"),
        tdiNone, tcbClose);
  if (lastRow >= 0) {
    ShowEmpty(false);
    ApplyBut->setEnabled(true);
    // Also shortens the grid: 20 lines pasted at the top of a 50-point curve leave 20 rows, and
    // pasted from row index 5 they leave 25.
    if (curve && ChangeSnakePtNumBut->isChecked()) SetRowCount(lastRow + 1);
  }
}

// Puts one clipboard line into each name cell from the selected or current row down, ignoring
// lines past the last row. The mark on the cell is what makes UpdateRadData() store the name, and
// the colour shows which rows were renamed.
void TPointCoordsFrm::PasteLabels()
{
  const auto ranges = StringGrid1->selectedRanges();
  const int top =
      ranges.isEmpty() ? std::max(0, StringGrid1->currentRow()) : ranges.first().topRow();
  const std::vector<std::string> lines =
      SplitTextLines(QApplication::clipboard()->text().toStdString());
  for (size_t n = 0; n < lines.size(); ++n) {
    const int row = top + static_cast<int>(n);
    if (row >= GridRows()) break;
    Cell(row, kNameColumn)->setText(Q(ControlCharsToSpaces(lines[n])));
    Cell(row, kNameColumn)->setData(kPastedNameRole, true);
    SetTag(row, 1);
  }
  ApplyBut->setEnabled(true);
}

void TPointCoordsFrm::PopupMenu(const QPoint& at)
{
  const bool enabled = StringGrid1->isEnabled();
  const bool curve = ChosenCurve() != nullptr;
  // Sets all commands alike first; the lines after it then make the exceptions, so they must
  // follow.
  for (QAction* action : actions()) action->setEnabled(enabled);
  // Stays available on a disabled grid, as pasting is the way to fill an empty curve.
  findChild<QAction*>(QStringLiteral("ActionPaste"))->setEnabled(true);
  PopMenuPasteSpecial->setEnabled(enabled);
  findChild<QAction*>(QStringLiteral("ActionClearSnakePts"))->setEnabled(enabled && curve);
  findChild<QAction*>(QStringLiteral("ActionPasteLabels"))
      ->setEnabled(enabled && !curve && dynamic_cast<TXRayType*>(theRad));
  for (const char* name : {"ActionDistributeMeshRnd", "ActionUniformRepulsion"})
    findChild<QAction*>(QLatin1String(name))->setEnabled(enabled && !curve && theMesh);
  PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
}

// Gives the selected block as first row and row count: rows 3 to 7 yield 3 and 5. Fails for fewer
// than two rows, so the mesh commands do nothing on a single point.
bool TPointCoordsFrm::SelectedRows(int& top, int& count) const
{
  const auto ranges = StringGrid1->selectedRanges();
  if (ranges.isEmpty()) return false;
  top = ranges.first().topRow();
  count = ranges.first().bottomRow() - top + 1;
  return count >= 2;
}

// Uses the long number format because UpdateRadData() reads the values back from these cells; four
// decimals would round the computed positions.
void TPointCoordsFrm::ShowPointsInRows(int top, const TVd3Array& points)
{
  for (size_t i = 0; i < points.size(); ++i)
    for (int c = 0; c < 3; ++c)
      Cell(top + int(i), c + 1)->setText(GeneralNumber(points[i][size_t(c)] / UnitsPerMillimetre));
}

void TPointCoordsFrm::DistributeMeshRnd()
{
  int top = 0, count = 0;
  if (!theMesh || !SelectedRows(top, count)) return;
  TVd3Array points(size_t(count), vectord3{0, 0, 0});
  // On failure the function returns before the grid or the dataset is changed.
  if (!theMesh->DistributePointsRandom(points, count)) {
    ShowTaskMessage(this, QStringLiteral("Cannot distribute points"),
                    QStringLiteral("The mesh has no surface area."), tdiError, tcbClose);
    return;
  }
  ShowPointsInRows(top, points);
  UpdateRadData();
  MainServices().DrawDisplay();
}

void TPointCoordsFrm::UniformRepulsion()
{
  int top = 0, count = 0;
  if (!theMesh || !SelectedRows(top, count)) return;
  TVd3Array points(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) {
      double value = 0;
      // Each coordinate in the selected rows has to be a number; a single blank one ends the
      // command with nothing changed.
      if (!ReadNumber(Cell(top + i, c + 1)->text(), value)) return;
      points[size_t(i)][size_t(c)] = value * 10;
    }
  {
    const TWaitCursor wait;
    double previousEnergy = std::numeric_limits<double>::max();
    double damping = 0;
    constexpr int kSteps = 50;
    for (int step = 0; step < kSteps; ++step) {
      // The step works on a copy, so that the last one can be dropped without undoing anything.
      TVd3Array moved = points;
      const double energy = theMesh->SlidePointsByRepulsion(moved, damping);
      // A rise in energy suggests that the steps overshoot, so the next ones are damped more. The
      // first step cannot count as a rise, since it is compared with the largest double. About ten
      // rises bring the damping past 0.99; otherwise the loop ends after 50 steps.
      if (energy > previousEnergy) damping += 0.1;
      // Damped this far the spreading has settled: the last step is not kept.
      if (damping > 0.99) break;
      previousEnergy = energy;
      points = std::move(moved);
      // The order is needed: UpdateRadData() stores what the grid shows, and the redraw then lets
      // the user watch the points spread.
      ShowPointsInRows(top, points);
      UpdateRadData();
      MainServices().DrawDisplay();
    }
  }
  // Runs after the block above has closed, when the wait cursor object is already destroyed.
  RefreshMouseCursor();
}
