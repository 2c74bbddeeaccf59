// The point-cloud and slice pages of the "Properties" dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "document/elements/value_text.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "ui/objects/rad_obj_prop_parts.h"
#include "volume/slices/vol_slice.h"

using namespace prop_parts;

namespace {

// Formats a value for the grid and the edits with at least one digit before the decimal separator
// and at most two after it, so 3.14159 shows as 3.14 and 12.5 as 12.5.
QString Number(double value)
{
  return QString::fromStdString(FormatFloat("0.##", value, ValueFormatSettings));
}

// Makes a table without rows whose column count follows from headers. The row header is hidden
// because the callers number the rows in their own "#" column. Whether cells can be edited is left
// to the caller.
QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& headers)
{
  auto* grid = new QTableWidget(0, int(headers.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  return grid;
}

// The grid takes ownership of the new item and deletes the one it replaces. The row and column
// must already exist, so the callers set both counts first.
void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
  grid->setItem(row, column, new QTableWidgetItem(text));
}

// The smallest and largest value of the rows and the position of each; a later equal
// value does not replace an earlier one. Positions stay -1 without a value.
struct TExtremes {
  // The minimum starts at the largest double and the maximum at 0, so a first positive value
  // replaces both, while a maximum has to be above 0 to be taken.
  double minimum = std::numeric_limits<double>::max(), maximum = 0;
  double minimumAt = -1, maximumAt = -1;
  // Takes one group's range; low and high are equal when the group has a single value. Take(3, 5,
  // 10) followed by Take(2, 5, 20) gives the minimum 2 at 20 and the maximum 5 still at 10.
  void Take(double low, double high, double position)
  {
    if (low < minimum) {
      minimum = low;
      minimumAt = position;
    }
    if (high > maximum) {
      maximum = high;
      maximumAt = position;
    }
  }
};

// The position tells whether there is a value: below 0 both edits are emptied, which keeps the
// starting values of TExtremes off the screen.
void ShowExtreme(QLineEdit* value, QLineEdit* position, double v, double at)
{
  value->setText(at >= 0 ? Number(v) : QString());
  position->setText(at >= 0 ? Number(at) : QString());
}

}  // namespace

// Only creates the controls, without values from a record. Page adds its tab to PgCtrl, so PgCtrl
// must exist before this runs.
void TRadObjPropDlg::BuildCloudPage()
{
  PtCloudTab = Page(PgCtrl, "PtCloudTab", "Point Cloud");
  auto* form = new QFormLayout(PtCloudTab);
  CloudColorP = new QPushButton(PtCloudTab);
  CloudColorP->setObjectName(QStringLiteral("CloudColorP"));
  form->addRow(QStringLiteral("&Colour:"), CloudColorP);
  connect(CloudColorP, &QPushButton::clicked, this,
          [this] { PickColour(CloudColorP, cloudColour); });
  WarpingCloudCB = new QCheckBox(QStringLiteral("Warp using TPS"), PtCloudTab);
  WarpingCloudCB->setObjectName(QStringLiteral("WarpingCloudCB"));
  form->addRow(WarpingCloudCB);
}

// Builds four inner tabs and connects the section options and the two copy buttons. The handlers
// look at theChild when they run, not now, so the page can be built before a record is set.
void TRadObjPropDlg::BuildSlicePage()
{
  SliceTab = Page(PgCtrl, "SliceTab", "Slice");
  QTabWidget* tabs = InnerTabs(SliceTab);

  QWidget* general = Page(tabs, "SliceTabGeneral", "General");
  auto* g = new QHBoxLayout(general);
  // Makes one box with an edit for each axis and hands the edits back through the array. Taking
  // the arrays by reference fixes their length at three, so a missing name would leave a null
  // entry but an extra one does not compile.
  const auto group = [general, g](const char* caption, QLineEdit*(&edits)[3],
                                  const char* const(&names)[3]) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), general);
    auto* form = new QFormLayout(box);
    const char* axes[3] = {"X:", "Y:", "Z:"};
    for (size_t i = 0; i < 3; ++i) {
      edits[i] = Edit(box, names[i]);
      form->addRow(QString::fromLatin1(axes[i]), edits[i]);
    }
    g->addWidget(box);
  };
  QLineEdit* sizes[3];
  group("Pixel size (mm)", sizes, {"SlicePixelXEd", "SlicePixelYEd", "SlicePixelZEd"});
  QLineEdit* counts[3];
  group("Pixels", counts, {"SlicePixelXNumEd", "SlicePixelYNumEd", "SlicePixelZNumEd"});
  SlicePixelXEd = sizes[0];
  SlicePixelYEd = sizes[1];
  SlicePixelZEd = sizes[2];
  SlicePixelXNumEd = counts[0];
  SlicePixelYNumEd = counts[1];
  SlicePixelZNumEd = counts[2];

  QWidget* path = Page(tabs, "SliceTabPath", "Path");
  auto* p = new QVBoxLayout(path);
  p->addWidget(new QLabel(
      QStringLiteral("Path point coordinates (relative to slice's position and orientation):"),
      path));
  StringGrid1 = Grid(path, "StringGrid1", {"#", "x", "y", "z"});
  // A double click edits a path coordinate, whereas the sections grid below is read only because
  // its cells are computed.
  StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked);
  StringGrid1->viewport()->setCursor(Qt::CrossCursor);  // the spreadsheet cursor
  // The numbers column as wide as three digits; x, y and z share the rest.
  const QFontMetrics pathFont(StringGrid1->font());
  StringGrid1->setColumnWidth(0, pathFont.horizontalAdvance(QStringLiteral("999")) + 5);
  for (int c = 1; c <= 3; ++c)
    StringGrid1->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
  p->addWidget(StringGrid1);

  QWidget* sections = Page(tabs, "SliceTabSections", "Sections");
  auto* s = new QHBoxLayout(sections);
  SliceSectionsGrid = Grid(sections, "SliceSectionsGrid", {"#", "Position", "Total"});
  SliceSectionsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SliceSectionsGrid->verticalHeader()->setDefaultSectionSize(24);
  const QFontMetrics sectionsFont(SliceSectionsGrid->font());
  // Sample texts that are measured in the grid's font; the trailing XX reserves two more letters
  // of room. Only the first three columns get a width here, since the others are added when the
  // grid is filled.
  const QString widthTexts[] = {QStringLiteral("999XX"), QStringLiteral("PositionXX"),
                                QStringLiteral("TotalXX")};
  for (int c = 0; c < 3; ++c)
    SliceSectionsGrid->setColumnWidth(c, sectionsFont.horizontalAdvance(widthTexts[c]) + 5);
  s->addWidget(SliceSectionsGrid, 1);
  auto* side = new QVBoxLayout;
  auto* show = new QGroupBox(QStringLiteral("Show:"), sections);
  show->setObjectName(QStringLiteral("SliceSectionsOptionRG"));
  auto* options = new QVBoxLayout(show);
  SliceSectionsOptionRG = new QButtonGroup(show);
  const char* captions[3] = {"Area (mm²)", "Perimeter (mm)", "Perimeter per unit area"};
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(QString::fromUtf8(captions[i]), show);
    item->setObjectName(QStringLiteral("SliceSectionsOption%1").arg(i));
    // The button's id is the option number, which SliceSectionsOption returns and the grid uses to
    // choose its values and headings.
    SliceSectionsOptionRG->addButton(item, i);
    options->addWidget(item);
  }
  SliceSectionsOptionRG->button(0)->setChecked(true);
  side->addWidget(show);
  auto* extremes = new QFormLayout;
  SliceMinAreaEd = Edit(sections, "SliceMinAreaEd", true);
  SliceMinAreaPosEd = Edit(sections, "SliceMinAreaPosEd", true);
  SliceMaxAreaEd = Edit(sections, "SliceMaxAreaEd", true);
  SliceMaxAreaPosEd = Edit(sections, "SliceMaxAreaPosEd", true);
  extremes->addRow(QStringLiteral("Minimum:"), SliceMinAreaEd);
  extremes->addRow(QStringLiteral("At Position:"), SliceMinAreaPosEd);
  extremes->addRow(QStringLiteral("Maximum:"), SliceMaxAreaEd);
  extremes->addRow(QStringLiteral("At Position:"), SliceMaxAreaPosEd);
  side->addLayout(extremes);
  SliceCopySectionsBut = new QPushButton(QStringLiteral("Copy to Clipboard"), sections);
  SliceCopySectionsBut->setObjectName(QStringLiteral("SliceCopySectionsBut"));
  side->addWidget(SliceCopySectionsBut);
  side->addStretch();
  s->addLayout(side);
  // idClicked comes from the user's clicks only. After SetSliceSectionsOption the caller has to
  // refresh the grid itself.
  connect(SliceSectionsOptionRG, &QButtonGroup::idClicked, this,
          &TRadObjPropDlg::SliceUpdateSectionsStringGrid);
  connect(SliceCopySectionsBut, &QPushButton::clicked, this, [this] {
    // The cast gives null both without a record and for a record of another kind, so one test
    // covers the two.
    const auto* slice = dynamic_cast<const TVolSlice*>(theChild);
    if (!slice) return;
    const std::string text = slice->SectionDataText(SliceSectionsOption());
    // Nothing to copy leaves the clipboard as it was.
    if (!text.empty()) QApplication::clipboard()->setText(QString::fromStdString(text));
  });

  QWidget* selection = Page(tabs, "SliceTabSelection", "Selections");
  auto* form = new QFormLayout(selection);
  form->addRow(new QLabel(QStringLiteral("Area of Selection (mm²):"), selection));
  SliceAreaXEd = Edit(selection, "SliceAreaXEd", true);
  SliceAreaYEd = Edit(selection, "SliceAreaYEd", true);
  SliceAreaZEd = Edit(selection, "SliceAreaZEd", true);
  form->addRow(QStringLiteral("X:"), SliceAreaXEd);
  form->addRow(QStringLiteral("Y:"), SliceAreaYEd);
  form->addRow(QStringLiteral("Z:"), SliceAreaZEd);
  SliceSelCopyBut = new QPushButton(QStringLiteral("Copy to Clipboard"), selection);
  SliceSelCopyBut->setObjectName(QStringLiteral("SliceSelCopyBut"));
  form->addRow(SliceSelCopyBut);
  connect(SliceSelCopyBut, &QPushButton::clicked, this, [this] {
    // Copies the texts as shown, on one line with tabs between them, so that a spreadsheet puts
    // them into three neighbouring cells.
    QApplication::clipboard()->setText(SliceAreaXEd->text() + '\t' + SliceAreaYEd->text() + '\t' +
                                       SliceAreaZEd->text());
  });
}

// checkedId is -1 when no button is checked; that counts as option 0, which keeps the result
// usable as an index into the headings.
int TRadObjPropDlg::SliceSectionsOption() const
{
  return std::max(0, SliceSectionsOptionRG->checkedId());
}

// An option without a button, such as 3, leaves the choice as it was.
void TRadObjPropDlg::SetSliceSectionsOption(int option)
{
  if (QAbstractButton* item = SliceSectionsOptionRG->button(option)) item->setChecked(true);
}

// Fills one row per section group: its number, position and total, then one column for each of its
// lines. The extremes are gathered on the way and shown at the end.
void TRadObjPropDlg::SliceUpdateSectionsStringGrid()
{
  const auto* slice = dynamic_cast<const TVolSlice*>(theChild);
  QTableWidget* grid = SliceSectionsGrid;
  // Removes the old cells but keeps the headings. It is needed because a group with fewer lines
  // than the longest one does not write its last columns, which would otherwise keep their former
  // text.
  grid->clearContents();
  const auto clearExtremes = [this] {
    for (QLineEdit* edit : {SliceMinAreaEd, SliceMinAreaPosEd, SliceMaxAreaEd, SliceMaxAreaPosEd})
      edit->clear();
  };
  if (!slice || slice->sliceSectionsGroup.empty()) {
    grid->setRowCount(1);
    grid->setColumnCount(3);
    clearExtremes();
    return;
  }
  const int option = SliceSectionsOption();
  const auto& groups = slice->sliceSectionsGroup;
  size_t lines = 0;
  // The longest group sets the width: groups of 2 and 4 lines give 3 + 4 = 7 columns, and the
  // first group's last two cells stay empty.
  for (const TSliceSectionGroup& group : groups) lines = std::max(lines, group.slices.size());
  grid->setRowCount(int(groups.size()));
  grid->setColumnCount(3 + int(lines));
  const char* headers[3] = {"Area %1", "Perimeter %1", "Ratio %1"};
  for (size_t j = 0; j < lines; ++j)
    grid->setHorizontalHeaderItem(
        3 + int(j), new QTableWidgetItem(QString::fromLatin1(headers[option]).arg(j + 1)));
  TExtremes extremes;
  for (size_t k = 0; k < groups.size(); ++k) {
    const TSliceSectionGroup& group = groups[k];
    const int row = int(k);
    SetCell(grid, row, 0, QString::number(k + 1));
    SetCell(grid, row, 1, Number(group.position));
    bool anyArea = false;
    // A group without any ratio keeps these values. Take then replaces nothing, as neither the
    // largest double is below the minimum nor 0 above the maximum.
    double lowRatio = std::numeric_limits<double>::max(), highRatio = 0;
    for (size_t j = 0; j < group.slices.size(); ++j) {
      const TSliceLine& line = group.slices[j];
      // NaN marks a line that has no area. Its area and ratio cells stay blank, but its perimeter
      // is still shown under option 1.
      const bool hasArea = !std::isnan(line.area);
      anyArea = anyArea || hasArea;
      QString cell;
      if (option == 0 && hasArea) cell = Number(line.area);
      if (option == 1) cell = Number(line.length);
      if (option == 2 && hasArea) {
        // Dividing by the square root of the area makes the ratio independent of size: a square
        // with 4 mm sides gives 16 / 4 = 4, and one with 8 mm sides gives 32 / 8 = 4.
        const double ratio = line.length / std::sqrt(line.area);
        lowRatio = std::min(lowRatio, ratio);
        highRatio = std::max(highRatio, ratio);
        cell = Number(ratio);
      }
      SetCell(grid, row, 3 + int(j), cell);
    }
    // The ratio has no total, so under option 2 this column remains empty.
    if (option == 0 && anyArea) SetCell(grid, row, 2, Number(group.area));
    if (option == 1) SetCell(grid, row, 2, Number(group.length));
    const bool totalArea = !std::isnan(group.area);
    if (option == 0 && totalArea) extremes.Take(group.area, group.area, group.position);
    if (option == 1) extremes.Take(group.length, group.length, group.position);
    // The ratios of the single lines compete here, not one value per group, so the position found
    // is that of the group holding the extreme line.
    if (option == 2 && totalArea) extremes.Take(lowRatio, highRatio, group.position);
  }
  ShowExtreme(SliceMinAreaEd, SliceMinAreaPosEd, extremes.minimum, extremes.minimumAt);
  ShowExtreme(SliceMaxAreaEd, SliceMaxAreaPosEd, extremes.maximum, extremes.maximumAt);
}
