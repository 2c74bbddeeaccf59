/*
 * Builds the options dialog of the report and moves its settings between the controls and a
 * working copy, layoutCopy_. Execute copies the caller's settings in, runs the base form on the
 * shared page values, and writes everything back only if that form is accepted. LoadOwn fills the
 * controls from the copy and StoreOwn reads them back into it; between the two, sections_,
 * headerSlots_ and captions_ hold the edits made in the lists. Radio button ids, combo indexes and
 * section codes serve directly as setting values or differ from them by one, so the order of
 * captions and items is part of the stored format. The helpers before the constructor build the
 * repeated controls and paint the colour, style and section samples.
 */
#include "print/widgets/report/gr_detail_options_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_combo.h"

// A colour swatch; a click of any button opens the program's colour dialog preset to it
// and takes the choice; a completely transparent choice is taken with a warning.
class TReportColorPanel : public QFrame {
public:
  explicit TReportColorPanel(QWidget* parent) : QFrame(parent)
  {
    setFrameShape(QFrame::Box);
    setFixedSize(40, 20);
    // Lets the frame fill itself with its Window colour, which is what SetColor changes to show
    // the swatch.
    setAutoFillBackground(true);
  }
  // Returns the value exactly as SetColor got it, high byte included, so a colour nobody clicks is
  // stored unchanged.
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t bgr)
  {
    color_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Window, ExtColor(bgr));
    setPalette(p);
  }

protected:
  void mousePressEvent(QMouseEvent*) override
  {
    // A default QColor is invalid and stays so when the dialog is cancelled; the test further down
    // then keeps the old colour.
    QColor chosen;
    if (SharedColorDialog) {
      SharedColorDialog->setCurrentColor(ExtColor(color_));
      if (SharedColorDialog->exec() == QDialog::Accepted) chosen = SharedColorDialog->currentColor();
    } else {
      chosen = QColorDialog::getColor(ExtColor(color_), this);
    }
    if (!chosen.isValid()) return;
    // Red goes in the lowest byte: red 255, green 128, blue 0 becomes 0x000080FF.
    uint32_t bgr = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
    // Just full transparency is recorded. A partly transparent choice loses its alpha and is
    // stored with a high byte of 0.
    if (chosen.alpha() == 0) {
      bgr |= 0xFF000000u;  // the high byte 255: completely transparent
      WarnOfTransparentColour(this);
    }
    SetColor(bgr);
  }

private:
  uint32_t color_ = 0;
};

namespace {

// Every text-style list names its items by the style they stand for.
QString StyleSampleText(int row)
{
  return QStringLiteral("Style %1").arg(row + 1);
}

// A text-style list whose closed box shows the chosen style as its items show it.
class TStyleComboBox : public TOwnerDrawnCombo {
public:
  using TOwnerDrawnCombo::TOwnerDrawnCombo;

protected:
  void PaintCurrent(QPainter& painter, const QRect& field, int row) override
  {
    // Font, colour and alignment are the item roles that FillStyleBoxes sets. The text is built
    // from the row, because the items of the heading boxes hold a bare number.
    painter.setFont(qvariant_cast<QFont>(itemData(row, Qt::FontRole)));
    painter.setPen(qvariant_cast<QColor>(itemData(row, Qt::ForegroundRole)));
    const auto alignment = Qt::Alignment(itemData(row, Qt::TextAlignmentRole).toInt());
    painter.drawText(field, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     StyleSampleText(row));
  }
};

// Indexed by section code. SectionIcon, the popup menu and the stored sections list use the same
// codes, so the order must not change.
const std::array<const char*, 6> SectionNames{"--- Page Break ---", "Headers",        "Tracing",
                                              "Measurements",       "Variable Graph", "Dataset Graph"};
// Header item k, counted from 1, has its name at index k - 1; headerData and the captions use the
// same numbers.
const std::array<const char*, 8> HeaderNames{"ID",  "Name", "Sex",      "Date of Birth",
                                             "Title", "Age", "Comments", "Date Taken"};

QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* into, const char* name, const char* caption,
                         std::initializer_list<const char*> items)
{
  auto* box = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  group->setObjectName(QString::fromLatin1(name));
  // Ids count from 0 in caption order, and StoreOwn saves the checked id as the setting.
  // Reordering the captions would change the meaning of settings already saved.
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(QString::fromUtf8(item), box);
    layout->addWidget(button);
    group->addButton(button, id++);
  }
  into->addWidget(box);
  return group;
}

QSpinBox* SpinBox(QWidget* parent, QFormLayout* form, const char* name, const char* caption,
                  int low, int high, int step)
{
  auto* box = Named(new QSpinBox(parent), name);
  // QSpinBox forces later values into this range: a stored bar height of 0 loads as 1 in a box
  // from 1 to 10 and is then saved as 1.
  box->setRange(low, high);
  box->setSingleStep(step);
  form->addRow(QString::fromUtf8(caption), box);
  return box;
}

// The section heading row of a tab: its text and its style.
void HeadingRow(QWidget* parent, QVBoxLayout* into, const char* prefix, QLineEdit*& text,
                QComboBox*& style)
{
  // Object names are built from the prefix: "Var" gives VarHeadingGB, VarPageHTxt and
  // VarPHStyleCB.
  auto* box = Named(new QGroupBox(QStringLiteral("Section heading"), parent),
                    (std::string(prefix) + "HeadingGB").c_str());
  auto* form = new QFormLayout(box);
  // text and style refer to the caller's own pointers, so these assignments fill the form's
  // PageHTxt and PHStyleCB entries that LoadOwn and StoreOwn use.
  text = Named(new QLineEdit(box), (std::string(prefix) + "PageHTxt").c_str());
  SetControlHint(text, QStringLiteral("@#: New Line|"));
  style = Named(new TStyleComboBox(box), (std::string(prefix) + "PHStyleCB").c_str());
  form->addRow(QStringLiteral("H&eader:"), text);
  form->addRow(QStringLiteral("Te&xt style:"), style);
  into->addWidget(box);
}

// Colour panels in a grid under their captions.
const char* const kDatasetColourHint = "Click here to change the colour|";
const char* const kBackColourHint =
    "Click here to change the colour.##Right-click to copy colour to Colour Dialog.|";

// Creates one panel per caption and stores them in panels starting at index from, so from plus the
// number of captions must not exceed N. Each call takes two grid rows: captions in row, panels in
// row + 1. An empty caption still takes its place, which gives a second colour set without
// repeated labels.
template <size_t N>
void ColorRow(QWidget* parent, QGridLayout* grid, int row, std::array<TReportColorPanel*, N>& panels,
              size_t from, const std::vector<const char*>& captions, const char* prefix,
              const char* hint = kBackColourHint)
{
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* panel = new TReportColorPanel(parent);
    // The number in the name is the index in the array, not the column: the second BackP call
    // starts at BackP5.
    panel->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(from + i));
    SetControlHint(panel, QString::fromUtf8(hint));
    panels[from + i] = panel;
    grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), parent), row, int(i));
    grid->addWidget(panel, row + 1, int(i));
  }
}

// A style's sample as the report sets it: its font, colour and alignment, in an item
// twice its point size high.
class TStyleSampleDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFont font = qvariant_cast<QFont>(index.data(Qt::FontRole));
    // A 12 point font gives an item 24 high. pointSizeF is -1 for a font sized in pixels, so this
    // relies on FillStyleBoxes setting point sizes of at least 1.
    size.setHeight(int(std::lround(2 * font.pointSizeF())));
    return size;
  }

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
  {
    // The base call fills in font, colour, text and alignment from the item's roles, so the text
    // and alignment set below must come after it.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = StyleSampleText(index.row());
    // The role holds just the horizontal part, so vertical centring is added here.
    option->displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
  }
};

// A section row: its icon and name with a margin of pad around both, as high as the
// taller of the two.
class TSectionRowDelegate : public QStyledItemDelegate {
public:
  TSectionRowDelegate(int pad, QObject* parent) : QStyledItemDelegate(parent), pad_(pad) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // pad_ is the total for top and bottom: a 16 pixel icon with 14 pixel text and a pad of 8
    // gives 24. The constructor repeats this sum to size the list, so both must change together.
    size.setHeight(std::max(option.decorationSize.height(), option.fontMetrics.height()) + pad_);
    return size;
  }

private:
  int pad_;
};

// The height of a list showing rows whole rows.
int ListHeight(const QListWidget& list, int rowHeight, double rows)
{
  // Rows of 20 pixels, 8.5 of them and a frame of 1 pixel give 170 + 2 = 172.
  return int(std::lround(rowHeight * rows)) + 2 * list.frameWidth();
}

Qt::Alignment StyleAlignment(int32_t alignment)
{
  // In a text style 1 is right and 2 is centre, unlike the tracing position, where 1 is centre and
  // 2 is right. Other values count as left.
  return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The picture of a section code in the sections list and its menu: a page break, header
// lines, a tracing, a table, horizontal bars, vertical bars.
QIcon SectionIcon(int32_t code)
{
  QPixmap picture(16, 16);
  // A new pixmap has undefined content, so it is cleared before drawing; an unknown code then
  // leaves an empty picture.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(QColor(0, 0, 128), 1));
  switch (code) {
    case 0:
      p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
      p.drawLine(1, 8, 14, 8);
      break;
    case 1:
      // The first line is longer than the two below it, ending at 13 instead of 9.
      for (int y : {3, 7, 11}) p.drawLine(2, y, y == 3 ? 13 : 9, y);
      break;
    case 2:
      // Qt counts arc angles in sixteenths of a degree: this one starts at 30 degrees and runs 250
      // degrees counter-clockwise.
      p.drawArc(QRect(2, 2, 11, 11), 30 * 16, 250 * 16);
      p.drawPoint(8, 8);
      break;
    case 3:
      p.drawRect(1, 2, 13, 11);
      p.drawLine(1, 6, 14, 6);
      p.drawLine(1, 10, 14, 10);
      p.drawLine(6, 2, 6, 13);
      break;
    case 4:
      p.fillRect(QRect(2, 3, 10, 3), QColor(0, 128, 0));
      p.fillRect(QRect(2, 9, 6, 3), QColor(0, 128, 0));
      break;
    case 5:
      p.fillRect(QRect(3, 6, 3, 8), QColor(128, 0, 0));
      p.fillRect(QRect(9, 2, 3, 12), QColor(128, 0, 0));
      break;
    default:
      break;
  }
  return QIcon(picture);
}

QListWidgetItem* SectionItem(int32_t code)
{
  // An unknown code shows as "?" rather than indexing past the names.
  auto* item = new QListWidgetItem(
      SectionIcon(code), QString::fromUtf8(code >= 0 && code <= 5 ? SectionNames[size_t(code)] : "?"));
  // RebuildSections reads the code back from here, so even an unknown code survives a change to
  // the list.
  item->setData(Qt::UserRole, code);
  return item;
}

}  // namespace

// The base constructor runs first and has to leave the shared edits, PageControl and OptionsPage
// ready, because this body captions and extends them. The controls get their values later, in
// LoadOwn.
TGrDetailOptionsForm::TGrDetailOptionsForm(QWidget* owner)
    : TPageLayoutForm(TKind::Report, "GrDetailOptionsForm", "Options", owner)
{
  for (QLineEdit* e : {HeaderEd, FooterEd}) SetControlHint(e, QStringLiteral("@p: Page Number|"));
  // This dialog's own captions of the shared page controls.
  const std::pair<QWidget*, const char*> captions[] = {
      {TopEd, "T&op:"},          {HeaderEd, "H&eader:"},        {FooterEd, "&Footer:"},
      {HeaderMarginEd, "From Top:"}, {FooterMarginEd, "From Bottom:"}};
  // The shared labels are found through the control they are the buddy of. Changing the text keeps
  // that link, so the new shortcut letter still leads to the same control.
  for (const auto& [control, caption] : captions)
    for (QLabel* label : findChildren<QLabel*>())
      if (label->buddy() == control) label->setText(QString::fromUtf8(caption));

  // "&Layout": the sections, the datasets and their colours.
  auto* layoutTab = new QWidget(PageControl);
  auto* layoutBox = new QVBoxLayout(layoutTab);
  auto* sectionsRow = new QHBoxLayout;
  SectionsLB = Named(new QListWidget(layoutTab), "SectionsLB");
  auto* sectionsLabel = new QLabel(QStringLiteral("&Sections:"), layoutTab);
  // The label is not part of a form layout, which would set the buddy itself, so its shortcut
  // needs this call.
  sectionsLabel->setBuddy(SectionsLB);
  auto* sectionButtons = new QVBoxLayout;
  AddSectBut = Named(new QPushButton(QStringLiteral("&Add..."), layoutTab), "AddSectBut");
  RemoveSectBut = Named(new QPushButton(QStringLiteral("R&emove"), layoutTab), "RemoveSectBut");
  MoveUpSectBut = Named(new QPushButton(QStringLiteral("Move &Up"), layoutTab), "MoveUpSectBut");
  MoveDownSectBut =
      Named(new QPushButton(QStringLiteral("Move &Down"), layoutTab), "MoveDownSectBut");
  for (QPushButton* b : {AddSectBut, RemoveSectBut, MoveUpSectBut, MoveDownSectBut})
    sectionButtons->addWidget(b);
  sectionButtons->addStretch();
  sectionsRow->addWidget(SectionsLB, 1);
  sectionsRow->addLayout(sectionButtons);
  layoutBox->addWidget(sectionsLabel);
  layoutBox->addLayout(sectionsRow);
  PopupMenuSections = Named(new QMenu(this), "PopupMenuSections");
  for (int32_t code = 0; code <= 5; ++code) {
    QAction* item =
        PopupMenuSections->addAction(SectionIcon(code), QString::fromUtf8(SectionNames[size_t(code)]));
    item->setObjectName(QStringLiteral("MenuSection%1").arg(code));
    // The code is captured by value, since the loop variable is gone by the time the menu is used.
    connect(item, &QAction::triggered, this, [this, code] { AddSection(code); });
  }
  TimerPopup = NewPopupGuard(this);
  connect(AddSectBut, &QPushButton::clicked, this,
          [this] { PopupGuardedMenu(*TimerPopup, *PopupMenuSections, *AddSectBut); });
  connect(RemoveSectBut, &QPushButton::clicked, this, &TGrDetailOptionsForm::RemoveSection);
  connect(MoveUpSectBut, &QPushButton::clicked, this, [this] { MoveSection(-1); });
  connect(MoveDownSectBut, &QPushButton::clicked, this, [this] { MoveSection(1); });
  // The ids 0 to 2 are the values of viewOption.
  RadOptRG = RadioGroup(layoutTab, layoutBox, "RadOptRG", "Show &analysis of:",
                        {"Current dataset", "First 4 datasets of current patient",
                         "Current patient and other patients (up to 4)"});
  auto* colours = Named(new QGroupBox(QStringLiteral("Colours:"), layoutTab), "ColoursGB");
  auto* colourGrid = new QGridLayout(colours);
  // Panel i sets cephColors[i], which fills the number box of dataset i in the header section.
  ColorRow(colours, colourGrid, 0, RadColors, 0, {"&1:", "&2:", "&3:", "&4:"}, "RadColor",
           kDatasetColourHint);
  layoutBox->addWidget(colours);
  PageControl->addTab(layoutTab, QStringLiteral("&Layout"));

  // "&Headers": which header items in which order, with their captions.
  auto* headersTab = new QWidget(PageControl);
  auto* headersBox = new QVBoxLayout(headersTab);
  auto* headersForm = new QFormLayout;
  HeaderStyleCB = Named(new TStyleComboBox(headersTab), "HeaderStyleCB");
  headersForm->addRow(QStringLiteral("Text &style:"), HeaderStyleCB);
  headersBox->addLayout(headersForm);
  // The ids 0 to 2 become arrangeHeaders, which the header section passes to ExtHeaderBlocks to
  // place the blocks.
  ArrangeRG =
      RadioGroup(headersTab, headersBox, "ArrangeRG", "&Arrange:", {"One row", "Two rows", "One column"});
  auto* headersRow = new QHBoxLayout;
  HeadersLB = Named(new QListWidget(headersTab), "HeadersLB");
  auto* headerButtons = new QVBoxLayout;
  MoveUpHeadBut = Named(new QPushButton(QStringLiteral("Move &Up"), headersTab), "MoveUpHeadBut");
  MoveDownHeadBut =
      Named(new QPushButton(QStringLiteral("Move &Down"), headersTab), "MoveDownHeadBut");
  headerButtons->addWidget(MoveUpHeadBut);
  headerButtons->addWidget(MoveDownHeadBut);
  headerButtons->addStretch();
  headersRow->addWidget(HeadersLB, 1);
  headersRow->addLayout(headerButtons);
  headersBox->addWidget(new QLabel(QStringLiteral("Sho&w headers:"), headersTab));
  headersBox->addLayout(headersRow);
  auto* captionForm = new QFormLayout;
  HeadersCaption = Named(new QLineEdit(headersTab), "HeadersCaption");
  captionForm->addRow(QStringLiteral("&Caption:"), HeadersCaption);
  // This permits grouping; the header section still groups only when items 1 to 4 agree in the
  // datasets shown.
  HeaderGroupCB = Named(
      new QCheckBox(QStringLiteral("If same patient, &group data together."), headersTab),
      "HeaderGroupCB");
  captionForm->addRow(HeaderGroupCB);
  // The index is the value of intervals: at 0 the header section prints no comparison, at 1
  // neighbouring datasets, at 2 the remaining pairs as well.
  TimeIntCB = Named(new QComboBox(headersTab), "TimeIntCB");
  TimeIntCB->addItems({QStringLiteral("Do not show"), QStringLiteral("Sequential comparison"),
                       QStringLiteral("All comparisons")});
  captionForm->addRow(QStringLiteral("&Intervals between datasets:"), TimeIntCB);
  TimeIntCaption = Named(new QLineEdit(headersTab), "TimeIntCaption");
  captionForm->addRow(QStringLiteral("Captio&n:"), TimeIntCaption);
  headersBox->addLayout(captionForm);
  HeadingRow(headersTab, headersBox, "Header", PageHTxt[0], PHStyleCB[0]);
  // currentRowChanged also comes from changes made in code, so filling the list and moving an item
  // run HeadersLBClick too.
  connect(HeadersLB, &QListWidget::currentRowChanged, this, &TGrDetailOptionsForm::HeadersLBClick);
  connect(HeadersCaption, &QLineEdit::editingFinished, this,
          &TGrDetailOptionsForm::HeadersCaptionExit);
  connect(MoveUpHeadBut, &QPushButton::clicked, this, [this] { MoveHeader(-1); });
  connect(MoveDownHeadBut, &QPushButton::clicked, this, [this] { MoveHeader(1); });
  PageControl->addTab(headersTab, QStringLiteral("&Headers"));

  // "&Tracing": the family's zoom tab with the box's size, place and frame.
  PageControl->setTabText(PageControl->indexOf(OptionsPage), QStringLiteral("&Tracing"));
  // The cast is unchecked, so OptionsPage must have a QVBoxLayout.
  auto* tracingBox = static_cast<QVBoxLayout*>(OptionsPage->layout());
  auto* tracingForm = new QFormLayout;
  TrWidthEd = Named(new QLineEdit(OptionsPage), "TrWidthEd");
  TrHeightEd = Named(new QLineEdit(OptionsPage), "TrHeightEd");
  for (QLineEdit* e : {TrWidthEd, TrHeightEd})
    connect(e, &QLineEdit::editingFinished, this, &TGrDetailOptionsForm::MarginExit);
  TracAlignmentCB = Named(new QComboBox(OptionsPage), "TracAlignmentCB");
  TracAlignmentCB->addItems({QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
  TracDrawBoxCB = Named(new QCheckBox(QStringLiteral("Draw &box"), OptionsPage), "TracDrawBoxCB");
  tracingForm->addRow(QStringLiteral("&Width:"), TrWidthEd);
  tracingForm->addRow(QStringLiteral("He&ight:"), TrHeightEd);
  tracingForm->addRow(QStringLiteral("P&osition:"), TracAlignmentCB);
  tracingForm->addRow(TracDrawBoxCB);
  tracingBox->addLayout(tracingForm);
  HeadingRow(OptionsPage, tracingBox, "Trac", PageHTxt[1], PHStyleCB[1]);
  tracingBox->addStretch();
  // Position and frame go into working_ at once and are followed by a repaint, while the controls
  // of the other tabs are read in StoreOwn.
  connect(TracAlignmentCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    working_.tracingPosition = index;
    Repaint();
  });
  connect(TracDrawBoxCB, &QCheckBox::toggled, this, [this](bool on) {
    working_.drawBox = on;
    Repaint();
  });

  // "&Measurements"
  auto* measTab = new QWidget(PageControl);
  auto* measBox = new QVBoxLayout(measTab);
  auto* measForm = new QFormLayout;
  MeasStyleCB = Named(new TStyleComboBox(measTab), "MeasStyleCB");
  measForm->addRow(QStringLiteral("Text &style:"), MeasStyleCB);
  measBox->addLayout(measForm);
  HeadingRow(measTab, measBox, "Meas", PageHTxt[2], PHStyleCB[2]);
  auto* back = Named(new QGroupBox(QStringLiteral("&Background colours"), measTab), "BackGB");
  auto* backGrid = new QGridLayout(back);
  // The order matches the table's columns, so index 1 is the measurement colour and index 6 the
  // same colour on every second row when lines alternate.
  const std::vector<const char*> measCaptions{"Label:", "Measurement:", "Asterisks:", "Average:",
                                              "St. Dev.:"};
  ColorRow(back, backGrid, 0, BackP, 0, measCaptions, "BackP");
  BackAlterCB = Named(new QCheckBox(QStringLiteral("&Alternating lines"), back), "BackAlterCB");
  // Row 2 lies between the two colour sets, which take rows 0 and 1 and rows 3 and 4.
  backGrid->addWidget(BackAlterCB, 2, 0, 1, 5);
  ColorRow(back, backGrid, 3, BackP, 5, {"", "", "", "", ""}, "BackP");
  measBox->addWidget(back);
  // The table drawing tests these ids directly: 1 draws the outline, 2 and above add the inner
  // lines.
  MeasGridLinesRG = RadioGroup(measTab, measBox, "MeasGridLinesRG", "&Grid lines:",
                               {"None", "Box", "Grid", "Dense grid"});
  measBox->addStretch();
  PageControl->addTab(measTab, QStringLiteral("&Measurements"));

  // "&Variable Graph"
  auto* varTab = new QWidget(PageControl);
  auto* varBox = new QVBoxLayout(varTab);
  auto* varForm = new QFormLayout;
  VarStyleCB = Named(new TStyleComboBox(varTab), "VarStyleCB");
  varForm->addRow(QStringLiteral("Text &style:"), VarStyleCB);
  varBox->addLayout(varForm);
  HeadingRow(varTab, varBox, "Var", PageHTxt[3], PHStyleCB[3]);
  auto* varBack = Named(new QGroupBox(QStringLiteral("&Background colours"), varTab), "VarBackGB");
  auto* varGrid = new QGridLayout(varBack);
  // Here a colour set has two entries, so the alternate set starts at index 2 instead of 5.
  ColorRow(varBack, varGrid, 0, VarBackP, 0, {"Label:", "Graph area:"}, "VarBackP");
  VarBackAlterCB =
      Named(new QCheckBox(QStringLiteral("&Alternating lines"), varBack), "VarBackAlterCB");
  varGrid->addWidget(VarBackAlterCB, 2, 0, 1, 2);
  ColorRow(varBack, varGrid, 3, VarBackP, 2, {"", ""}, "VarBackP");
  varBox->addWidget(varBack);
  VarGridLinesRG =
      RadioGroup(varTab, varBox, "VarGridLinesRG", "&Grid Lines:", {"None", "Box", "Grid"});
  VarGraphValuesCB =
      Named(new QCheckBox(QStringLiteral("Sho&w values in graph"), varTab), "VarGraphValuesCB");
  VarBreakLblsCB =
      Named(new QCheckBox(QStringLiteral("Brea&k graph at label"), varTab), "VarBreakLblsCB");
  VarKeepSpaceCB = Named(
      new QCheckBox(QStringLiteral("Always keep spa&ce for four bars"), varTab), "VarKeepSpaceCB");
  auto* varSizes = new QFormLayout;
  varSizes->addRow(VarGraphValuesCB);
  varSizes->addRow(VarBreakLblsCB);
  varSizes->addRow(VarKeepSpaceCB);
  VarBarSizeUD = SpinBox(varTab, varSizes, "VarBarSizeUD", "Vertical size of bar:", 1, 10, 1);
  VarStDevUD = SpinBox(varTab, varSizes, "VarStDevUD", "Standard deviations:", 1, 6, 1);
  VarBarSpacingUD =
      SpinBox(varTab, varSizes, "VarBarSpacingUD", "Spacing between bars (%):", 0, 100, 10);
  VarLineSpaceUD =
      SpinBox(varTab, varSizes, "VarLineSpaceUD", "Spacing between lines (%):", 0, 100, 10);
  varBox->addLayout(varSizes);
  PageControl->addTab(varTab, QStringLiteral("&Variable Graph"));

  // "&Dataset Graph"
  auto* xrTab = new QWidget(PageControl);
  auto* xrBox = new QVBoxLayout(xrTab);
  auto* xrForm = new QFormLayout;
  XRStyleCB = Named(new TStyleComboBox(xrTab), "XRStyleCB");
  xrForm->addRow(QStringLiteral("Text &style:"), XRStyleCB);
  xrBox->addLayout(xrForm);
  HeadingRow(xrTab, xrBox, "XR", PageHTxt[4], PHStyleCB[4]);
  auto* xrBack = Named(new QGroupBox(QStringLiteral("&Background colours"), xrTab), "XRBackGB");
  auto* xrGrid = new QGridLayout(xrBack);
  ColorRow(xrBack, xrGrid, 0, XRBackP, 0,
           {"Label:", "Graph area 1:", "Graph area 2:", "Graph area 3:", "Graph area 4:"},
           "XRBackP");
  XRBackAlterCB =
      Named(new QCheckBox(QStringLiteral("&Alternating lines"), xrBack), "XRBackAlterCB");
  xrGrid->addWidget(XRBackAlterCB, 2, 0, 1, 5);
  // Fills entries 5 to 9, which AlternationChanged hides while alternation is off.
  ColorRow(xrBack, xrGrid, 3, XRBackP, 5, {"", "", "", "", ""}, "XRBackP");
  xrBox->addWidget(xrBack);
  XRGridLinesRG = RadioGroup(xrTab, xrBox, "XRGridLinesRG", "&Grid Lines:", {"None", "Box", "Grid"});
  XRGraphValuesCB =
      Named(new QCheckBox(QStringLiteral("Sho&w values in graph"), xrTab), "XRGraphValuesCB");
  XRBreakLblsCB =
      Named(new QCheckBox(QStringLiteral("Brea&k graph at label"), xrTab), "XRBreakLblsCB");
  auto* xrSizes = new QFormLayout;
  xrSizes->addRow(XRGraphValuesCB);
  xrSizes->addRow(XRBreakLblsCB);
  XRBarSizeUD = SpinBox(xrTab, xrSizes, "XRBarSizeUD", "Vertical size of bar:", 1, 10, 1);
  XRStDevUD = SpinBox(xrTab, xrSizes, "XRStDevUD", "Standard deviations:", 1, 6, 1);
  XRLineSpaceUD =
      SpinBox(xrTab, xrSizes, "XRLineSpaceUD", "Spacing between lines (%):", 0, 100, 10);
  xrBox->addLayout(xrSizes);
  PageControl->addTab(xrTab, QStringLiteral("&Dataset Graph"));

  for (QCheckBox* box : {BackAlterCB, VarBackAlterCB, XRBackAlterCB})
    connect(box, &QCheckBox::toggled, this, &TGrDetailOptionsForm::AlternationChanged);
  // Text style boxes first, then the heading boxes. FillStyleBoxes fills those in this list, so a
  // new style box has to be added here.
  styleBoxes_ = {HeaderStyleCB, MeasStyleCB, VarStyleCB, XRStyleCB};
  for (QComboBox* box : PHStyleCB) styleBoxes_.push_back(box);
  // A view does not take ownership of its delegate; making the box its parent gets it deleted with
  // the box.
  for (QComboBox* box : styleBoxes_) box->setItemDelegate(new TStyleSampleDelegate(box));

  // The sections list shows the whole rows that fit in 220 pixels.
  SectionsLB->setIconSize(QSize(16, 16));
  SectionsLB->setItemDelegate(new TSectionRowDelegate(MulDivDPI(8), SectionsLB));
  // Has to equal the height TSectionRowDelegate reports; the 16 is the icon size set above.
  const int sectionRow = std::max(16, SectionsLB->fontMetrics().height()) + MulDivDPI(8);
  // Integer division drops the part row: unscaled, 220 / 24 gives 9 rows, so the list is 216
  // pixels high plus its frame.
  SectionsLB->setFixedHeight(ListHeight(*SectionsLB, sectionRow, MulDivDPI(220) / sectionRow));
}

TGrDetailOptionsForm::~TGrDetailOptionsForm() = default;

bool TGrDetailOptionsForm::Execute(TExtAnalysisSettings& layout,
                                   const std::array<TExtTextStyle, 12>& styles)
{
  // All editing is done on this copy, so cancelling leaves the caller's layout untouched.
  layoutCopy_ = layout;
  // Needed before the form runs, because FillStyleBoxes draws its samples from these styles.
  styles_ = styles;
  const auto& m = layout.pageMargins;
  TPageLayoutValues values;
  values.portrait = layout.pageOrientation;
  // pageMargins holds left, top, right, bottom, header, footer, while these values begin with top,
  // bottom, left, right; hence the indexes 1, 3, 0, 2. The write-back below restores the stored
  // order.
  values.margins = {m[1], m[3], m[0], m[2], m[4], m[5], layout.tracingWidth, layout.tracingHeight};
  values.header = layout.pageHeader;
  values.footer = layout.pageFooter;
  values.headerPosition = layout.pageHeaderPos;
  values.footerPosition = layout.pageFooterPos;
  values.zoom = layout.tracingZoom;
  values.pageOffset = layout.tracingExtPage;
  // Keeps the value a valid index of the position list: a stored 7 becomes 2.
  values.tracingPosition = std::clamp(layout.tracingPos, 0, 2);
  values.drawBox = layout.tracingBox;
  if (!TPageLayoutForm::Execute(values)) return false;
  // StoreOwn does not write the page values, the tracing position or the frame into layoutCopy_.
  // They come back in values and are copied here; without that, changes to them would be lost.
  TExtAnalysisSettings& out = layoutCopy_;
  const TPageMargins& k = values.margins;
  out.pageOrientation = values.portrait;
  out.pageMargins = {k.left, k.top, k.right, k.bottom, k.header, k.footer};
  out.tracingWidth = k.boxWidth;
  out.tracingHeight = k.boxHeight;
  out.pageHeader = values.header;
  out.pageFooter = values.footer;
  out.pageHeaderPos = values.headerPosition;
  out.pageFooterPos = values.footerPosition;
  out.tracingZoom = values.zoom;
  out.tracingExtPage = values.pageOffset;
  out.tracingPos = values.tracingPosition;
  out.tracingBox = values.drawBox;
  // Assigned in one step at the end, so the caller gets either the whole new layout or none of it.
  layout = out;
  return true;
}

void TGrDetailOptionsForm::FillStyleBoxes()
{
  for (QComboBox* box : styleBoxes_) {
    // Heading boxes get a bare number as item text, though their delegate and closed box draw
    // "Style n" from the row.
    const bool heading = std::find(PHStyleCB.begin(), PHStyleCB.end(), box) != PHStyleCB.end();
    // Clearing also drops the selection, so LoadOwn chooses the current styles after this method.
    box->clear();
    for (int i = 0; i < 12; ++i) {
      box->addItem(heading ? QString::number(i + 1) : StyleSampleText(i));
      const TExtTextStyle& s = styles_[size_t(i)];
      QFont font(QString::fromStdString(s.name));
      // Qt refuses point sizes of 0 or less, so a stored size below 1 becomes 1.
      font.setPointSize(std::max(1, s.size));
      // style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. A value of 5 is bold
      // and underlined.
      font.setBold(s.style & 1);
      font.setItalic(s.style & 2);
      font.setUnderline(s.style & 4);
      font.setStrikeOut(s.style & 8);
      box->setItemData(i, font, Qt::FontRole);
      box->setItemData(i, ExtColor(s.color), Qt::ForegroundRole);
      // Stored as an int, because the delegate and the closed box read it back with toInt.
      box->setItemData(i, int(StyleAlignment(s.alignment)), Qt::TextAlignmentRole);
    }
  }
}

void TGrDetailOptionsForm::LoadOwn()
{
  const TExtAnalysisSettings& e = layoutCopy_;
  TrWidthEd->setText(Centimetres(e.tracingWidth));
  TrHeightEd->setText(Centimetres(e.tracingHeight));
  {
    // Setting the index would otherwise run the handler that writes working_ and repaints while
    // the controls are still being filled.
    const QSignalBlocker block(TracAlignmentCB);
    TracAlignmentCB->setCurrentIndex(std::clamp(e.tracingPos, 0, 2));
  }
  TracDrawBoxCB->setChecked(e.tracingBox);
  // From here on sections_ is the list being edited; layoutCopy_ gets it back in StoreOwn.
  sections_ = e.sections;
  FillSections();
  // The clamp turns a stored value out of range into the nearest choice; an unknown id would find
  // no button and leave the old choice standing.
  if (QAbstractButton* b = RadOptRG->button(std::clamp(e.viewOption, 0, 2))) b->setChecked(true);
  for (size_t i = 0; i < 4; ++i) RadColors[i]->SetColor(e.cephColors[i]);

  // Both are set before the list is touched, because HeadersLBClick reads them whenever the
  // current row changes.
  headerSlots_ = e.headerData;
  captions_ = e.headerCaptions;
  HeadersLB->clear();
  for (int32_t slot : headerSlots_) {
    // The sign says whether the item is shown and the size says which it is: -3 gives "Sex"
    // unticked, 3 the same item ticked. The clamp keeps the name index within 0 to 7.
    const int32_t k = std::clamp(std::abs(slot), 1, 8);
    auto* item = new QListWidgetItem(QString::fromUtf8(HeaderNames[size_t(k - 1)]), HeadersLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(slot >= 1 ? Qt::Checked : Qt::Unchecked);
  }
  // The list shows its eight items with half a row to spare.
  HeadersLB->setFixedHeight(ListHeight(*HeadersLB, HeadersLB->sizeHintForRow(0), 8.5));
  HeadersLB->setCurrentRow(0);
  // Called directly as well, since setCurrentRow sends no signal if row 0 is already current and
  // the caption would then not be loaded.
  HeadersLBClick();
  TimeIntCB->setCurrentIndex(std::clamp(e.intervals, 0, 2));
  TimeIntCaption->setText(QString::fromStdString(e.comparisonCaption));
  if (QAbstractButton* b = ArrangeRG->button(std::clamp(e.arrangeHeaders, 0, 2))) b->setChecked(true);
  HeaderGroupCB->setChecked(e.groupHeaders);

  for (size_t i = 0; i < 10; ++i) BackP[i]->SetColor(e.measurementsBackColors[i]);
  BackAlterCB->setChecked(e.measurementsAlter);
  if (QAbstractButton* b = MeasGridLinesRG->button(std::clamp(e.measurementsGrid, 0, 3)))
    b->setChecked(true);
  for (size_t i = 0; i < 4; ++i) VarBackP[i]->SetColor(e.variablesBackColors[i]);
  VarBackAlterCB->setChecked(e.variablesAlter);
  if (QAbstractButton* b = VarGridLinesRG->button(std::clamp(e.variablesGrid, 0, 2)))
    b->setChecked(true);
  VarGraphValuesCB->setChecked(e.variablesShowValue);
  VarBreakLblsCB->setChecked(e.variablesBreak);
  VarKeepSpaceCB->setChecked(e.variablesKeepSpace);
  VarBarSizeUD->setValue(e.variablesBarHeight);
  VarStDevUD->setValue(e.variablesStDev);
  VarBarSpacingUD->setValue(e.variablesSpacing);
  VarLineSpaceUD->setValue(e.variablesLineSpacing);
  for (size_t i = 0; i < 10; ++i) XRBackP[i]->SetColor(e.xraysBackColors[i]);
  XRBackAlterCB->setChecked(e.xraysAlter);
  if (QAbstractButton* b = XRGridLinesRG->button(std::clamp(e.xraysGrid, 0, 2)))
    b->setChecked(true);
  XRGraphValuesCB->setChecked(e.xraysShowValue);
  XRBreakLblsCB->setChecked(e.xraysBreak);
  XRBarSizeUD->setValue(e.xraysBarHeight);
  XRStDevUD->setValue(e.xraysStDev);
  XRLineSpaceUD->setValue(e.xraysLineSpacing);
  // toggled comes only when a check box changes, so the panels' visibility is set here for boxes
  // that already had the right state.
  AlternationChanged();

  // Must run before the indexes are set below, since it empties and refills the boxes.
  FillStyleBoxes();
  // The five entries are the sections with codes 1 to 5, so the index is the code less one. Styles
  // count from 1 and box rows from 0: style 3 selects row 2.
  for (size_t i = 0; i < 5; ++i) {
    PageHTxt[i]->setText(QString::fromStdString(e.sectionHeadings[i]));
    PHStyleCB[i]->setCurrentIndex(std::clamp(e.headerStyles[i], 1, 12) - 1);
  }
  // The tracing section has no text style box, so its place is null and skipped.
  const std::array<QComboBox*, 5> bodies{HeaderStyleCB, nullptr, MeasStyleCB, VarStyleCB, XRStyleCB};
  for (size_t i = 0; i < 5; ++i)
    if (bodies[i]) bodies[i]->setCurrentIndex(std::clamp(e.styles[i], 1, 12) - 1);
}

void TGrDetailOptionsForm::StoreOwn()
{
  // Saves a caption still being typed, and must come before captions_ is copied below.
  HeadersCaptionExit();
  TExtAnalysisSettings& e = layoutCopy_;
  // These two go to working_, the base form's values, not to layoutCopy_; Execute puts them into
  // the layout.
  working_.tracingPosition = TracAlignmentCB->currentIndex();
  working_.drawBox = TracDrawBoxCB->isChecked();
  e.sections = sections_;
  // checkedId is -1 when no button is chosen; that is stored as 0.
  e.viewOption = std::max(0, RadOptRG->checkedId());
  for (size_t i = 0; i < 4; ++i) e.cephColors[i] = RadColors[i]->Color();
  for (int i = 0; i < 8; ++i) {
    // The tick in the list decides the sign, because headerSlots_ is not updated when the user
    // clicks a check box. A slot of -3 that is now ticked is stored as 3, and a 5 now unticked as
    // -5.
    const int32_t k = std::abs(headerSlots_[size_t(i)]);
    e.headerData[size_t(i)] = HeadersLB->item(i)->checkState() == Qt::Checked ? k : -k;
  }
  e.headerCaptions = captions_;
  e.intervals = TimeIntCB->currentIndex();
  e.comparisonCaption = TimeIntCaption->text().toStdString();
  e.arrangeHeaders = std::max(0, ArrangeRG->checkedId());
  e.groupHeaders = HeaderGroupCB->isChecked();
  // The second set is stored even while its panels are hidden, so the colours are there again when
  // alternation is turned back on.
  for (size_t i = 0; i < 10; ++i) e.measurementsBackColors[i] = BackP[i]->Color();
  e.measurementsAlter = BackAlterCB->isChecked();
  e.measurementsGrid = std::max(0, MeasGridLinesRG->checkedId());
  for (size_t i = 0; i < 4; ++i) e.variablesBackColors[i] = VarBackP[i]->Color();
  e.variablesAlter = VarBackAlterCB->isChecked();
  e.variablesGrid = std::max(0, VarGridLinesRG->checkedId());
  e.variablesShowValue = VarGraphValuesCB->isChecked();
  e.variablesBreak = VarBreakLblsCB->isChecked();
  e.variablesKeepSpace = VarKeepSpaceCB->isChecked();
  e.variablesBarHeight = VarBarSizeUD->value();
  e.variablesStDev = VarStDevUD->value();
  e.variablesSpacing = VarBarSpacingUD->value();
  e.variablesLineSpacing = VarLineSpaceUD->value();
  for (size_t i = 0; i < 10; ++i) e.xraysBackColors[i] = XRBackP[i]->Color();
  e.xraysAlter = XRBackAlterCB->isChecked();
  e.xraysGrid = std::max(0, XRGridLinesRG->checkedId());
  e.xraysShowValue = XRGraphValuesCB->isChecked();
  e.xraysBreak = XRBreakLblsCB->isChecked();
  e.xraysBarHeight = XRBarSizeUD->value();
  e.xraysStDev = XRStDevUD->value();
  e.xraysLineSpacing = XRLineSpaceUD->value();
  // Row numbers go back to style numbers: row 2 is stored as style 3.
  for (size_t i = 0; i < 5; ++i) {
    e.sectionHeadings[i] = PageHTxt[i]->text().toStdString();
    e.headerStyles[i] = PHStyleCB[i]->currentIndex() + 1;
  }
  // Index 1 is left out because the tracing has no style box; it keeps the value Execute copied
  // in.
  e.styles[0] = HeaderStyleCB->currentIndex() + 1;
  e.styles[2] = MeasStyleCB->currentIndex() + 1;
  e.styles[3] = VarStyleCB->currentIndex() + 1;
  e.styles[4] = XRStyleCB->currentIndex() + 1;
}

void TGrDetailOptionsForm::FillSections()
{
  SectionsLB->clear();
  // Each new item belongs to the list once added, and the next clear deletes it.
  for (int32_t code : sections_) SectionsLB->addItem(SectionItem(code));
}

void TGrDetailOptionsForm::RebuildSections()
{
  // The list on screen decides the order. The add, remove and move methods change the list and
  // then call this, so sections_ cannot drift from it.
  sections_.clear();
  for (int i = 0; i < SectionsLB->count(); ++i)
    sections_.push_back(SectionsLB->item(i)->data(Qt::UserRole).toInt());
}

void TGrDetailOptionsForm::AddSection(int32_t code)
{
  const int row = SectionsLB->currentRow();
  // Inserts before the current row, or at the end when there is none: adding 0 to 1, 3 with the 3
  // selected gives 1, 0, 3. Duplicates are allowed, so a report can have several page breaks.
  if (row >= 0)
    SectionsLB->insertItem(row, SectionItem(code));
  else
    SectionsLB->addItem(SectionItem(code));
  RebuildSections();
}

void TGrDetailOptionsForm::RemoveSection()
{
  const int row = SectionsLB->currentRow();
  if (row < 0) return;
  // takeItem hands ownership to the caller, so the item is deleted here.
  delete SectionsLB->takeItem(row);
  RebuildSections();
}

void TGrDetailOptionsForm::MoveSection(int delta)
{
  const int row = SectionsLB->currentRow();
  const int to = row + delta;
  // A move past either end, or with no row selected, does nothing.
  if (row < 0 || to < 0 || to >= SectionsLB->count()) return;
  QListWidgetItem* item = SectionsLB->takeItem(row);
  // to is right in both directions although the list is one item shorter now: moving A down in A,
  // B, C leaves B, C, and inserting at 1 gives B, A, C.
  SectionsLB->insertItem(to, item);
  // Keeps the moved item selected, so further clicks carry the same section on.
  SectionsLB->setCurrentRow(to);
  RebuildSections();
}

void TGrDetailOptionsForm::HeadersLBClick()
{
  const int row = HeadersLB->currentRow();
  // The row is -1 while the list is empty, as during the refill in LoadOwn.
  if (row < 0 || row >= 8) return;
  const int32_t k = std::clamp(std::abs(headerSlots_[size_t(row)]), 1, 8);
  HeadersCaption->setText(QString::fromStdString(captions_[size_t(k - 1)]));
  // Remembers which item the text belongs to. HeadersCaptionExit relies on this instead of the
  // current row, which may already have changed when the edit is left.
  HeadersCaption->setProperty("item", k);
}

void TGrDetailOptionsForm::HeadersCaptionExit()
{
  const int k = HeadersCaption->property("item").toInt();
  // The property is unset before the first item is shown and reads as 0, so nothing is saved then.
  if (k >= 1 && k <= 8) captions_[size_t(k - 1)] = HeadersCaption->text().toStdString();
}

void TGrDetailOptionsForm::MoveHeader(int delta)
{
  // The move changes the current row, which makes HeadersLBClick replace the edit's text, so the
  // caption typed so far is saved first.
  HeadersCaptionExit();
  const int row = HeadersLB->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= HeadersLB->count()) return;
  // Swapped before the list changes, because HeadersLBClick runs during the steps below and looks
  // up the caption through headerSlots_.
  std::swap(headerSlots_[size_t(row)], headerSlots_[size_t(to)]);
  QListWidgetItem* item = HeadersLB->takeItem(row);
  // The item keeps its check state while it is out of the list, and StoreOwn reads that state at
  // the new row.
  HeadersLB->insertItem(to, item);
  HeadersLB->setCurrentRow(to);
}

void TGrDetailOptionsForm::AlternationChanged()
{
  // Hides the second half of each colour array, 5 to 9 here and 2 to 3 for the variable graph.
  // Hidden panels keep their colours.
  for (size_t i = 5; i < 10; ++i) BackP[i]->setVisible(BackAlterCB->isChecked());
  for (size_t i = 2; i < 4; ++i) VarBackP[i]->setVisible(VarBackAlterCB->isChecked());
  for (size_t i = 5; i < 10; ++i) XRBackP[i]->setVisible(XRBackAlterCB->isChecked());
}
