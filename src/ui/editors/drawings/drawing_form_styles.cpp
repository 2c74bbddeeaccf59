/*
 * Builds and runs the page that sets a drawing's pen, dash pattern, fill, colours and colour
 * links. LoadStyles copies a drawing into the controls; the handlers carry user changes back
 * through the SetDrawing functions and then call MainCBChange or redraw the display. The flag
 * updating_ marks changes made by code, so that the signals they raise are not taken for edits.
 * The dash pattern lives in cellOn_ together with the number of cells left unhidden: CellsPattern
 * turns the two into a number, and ShowPenPattern does the reverse.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/measure/drawing.h"
#include "document/measure/drawing_edits.h"
#include "document/measure/variable.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "platform/bitmap.h"
#include "ui/editors/drawings/drawing_form.h"
#include "ui/editors/drawings/drawing_form_parts.h"
#include "ui/editors/drawings/drawing_pickers.h"
#include "ui/editors/drawings/drawing_preview.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/list_page.h"
#include "ui/editors/widgets/ref_list_box.h"
#include "ui/editors/widgets/template_names.h"

// The "Options - &Format" page: pen, dash pattern, fill, colours and links.

void TDrawingForm::BuildStylePage(QWidget* page)
{
  LineOptionsGB = Named(new QGroupBox(QStringLiteral("Line:"), page), "LineOptionsGB");
  // Controls made without a parent get one when their layout is attached to the group box, so a
  // new control must also be added to a layout below.
  auto* widthLabel = Named(new QLabel(QStringLiteral("&Width:")), "Label2");
  LineWidthEd = Named(new QLineEdit, "LineWidthEd");
  widthLabel->setBuddy(LineWidthEd);
  LineWidthUD =
      Named(MakeStepArrows(nullptr, [this](int steps) { LineWidthStep(steps); }), "LineWidthUD");
  LineUnitsMM = Named(new QRadioButton(QStringLiteral("mm")), "LineUnitsMM");
  LineUnitsPX = Named(new QRadioButton(QStringLiteral("px")), "LineUnitsPX");
  LineUnitsMM->setChecked(true);
  auto* styleLabel = Named(new QLabel(QStringLiteral("Style:")), "LineLbl");
  LineStyleCB = Named(new TPickerCombo, "LineStyleCB");
  // The callback looks up the drawing when it is called, so the picker follows a change of drawing
  // without being rebuilt. Without a drawing it reports pattern 1.
  MakeLineStylePicker(LineStyleCB, [this]() -> uint16_t {
    TXRGraphic* g = Graphic();
    return static_cast<uint16_t>(g ? g->penDashPattern : 1);
  });
  styleLabel->setBuddy(LineStyleCB);
  auto* factorLabel =
      Named(new QLabel(QStringLiteral("Scaling factor (relative to width):")), "Label1");
  DashFactorEd = Named(new QLineEdit, "DashFactorEd");
  DashFactorUD =
      Named(MakeStepArrows(nullptr, [this](int steps) { DashFactorStep(steps); }), "DashFactorUD");
  auto* patternLabel =
      Named(new QLabel(QStringLiteral("Style pattern: (click to toggle)")), "Label3");
  PatternTB = Named(new QSlider(Qt::Horizontal), "PatternTB");
  // The position is the number of cells shown, counting the fixed first one, hence a minimum of 2
  // and a maximum of 16. The start value matches the two cells left visible below, and the handler
  // is not connected yet.
  PatternTB->setRange(2, 16);
  PatternTB->setValue(2);
  auto* cells = new QHBoxLayout;
  cells->setSpacing(1);
  for (int i = 0; i < 16; ++i) {
    auto* cell = new QFrame;
    cell->setObjectName(QStringLiteral("PenStyle%1").arg(i, 2, 10, QLatin1Char('0')));
    cell->setFrameShape(QFrame::Box);
    cell->setFixedSize(10, 12);
    cell->setAutoFillBackground(true);
    cell->setStyleSheet(i == 0 ? QStringLiteral("background-color: black;")
                               : QStringLiteral("background-color: white;"));
    // The first cell stands for the leading 1 of the pattern. It gets no event filter, so its
    // clicks are not passed to the form.
    if (i == 0)
      SetControlHint(
          cell, QStringLiteral("Pattern always starts with a dash.##First dot cannot be changed."));
    else
      cell->installEventFilter(this);
    cell->setVisible(i < 2);
    PenStyles[static_cast<size_t>(i)] = cell;
    cells->addWidget(cell);
  }
  cells->addStretch(1);
  auto* colorLabel = Named(new QLabel(QStringLiteral("Colour:")), "Label4");
  LineColorPanel = Named(new QFrame, "LineColorPanel");
  auto* linkLabel = Named(new QLabel(QStringLiteral("Link Colour:")), "Label5");
  LineLinkVarCB = Named(new QComboBox, "LineLinkVarCB");
  LineLinkVarCB->setMaxVisibleItems(15);

  auto* line = new QGridLayout(LineOptionsGB);
  line->addWidget(widthLabel, 0, 0);
  auto* widthRow = new QHBoxLayout;
  widthRow->setSpacing(0);
  widthRow->addWidget(LineWidthEd);
  widthRow->addWidget(LineWidthUD);
  widthRow->addWidget(LineUnitsMM);
  widthRow->addWidget(LineUnitsPX);
  line->addLayout(widthRow, 0, 1);
  line->addWidget(styleLabel, 1, 0);
  line->addWidget(LineStyleCB, 1, 1);
  line->addWidget(factorLabel, 2, 0);
  auto* factorRow = new QHBoxLayout;
  factorRow->setSpacing(0);
  factorRow->addWidget(DashFactorEd);
  factorRow->addWidget(DashFactorUD);
  line->addLayout(factorRow, 2, 1);
  line->addWidget(patternLabel, 3, 0, 1, 2);
  line->addWidget(PatternTB, 4, 0, 1, 2);
  line->addLayout(cells, 5, 0, 1, 2);
  line->addWidget(colorLabel, 6, 0);
  line->addWidget(LineColorPanel, 6, 1);
  line->addWidget(linkLabel, 7, 0);
  line->addWidget(LineLinkVarCB, 7, 1);

  FillOptionsGB = Named(new QGroupBox(QStringLiteral("Fill:"), page), "FillOptionsGB");
  auto* fillLabel = Named(new QLabel(QStringLiteral("Style:")), "FillLbl");
  BrushStyleCB = Named(new TPickerCombo, "BrushStyleCB");
  MakeFillStylePicker(BrushStyleCB);
  fillLabel->setBuddy(BrushStyleCB);
  FillModeCB = Named(new QCheckBox(QStringLiteral("Hatch &Transparent (2D only)")), "FillModeCB");
  auto* fillColorLabel = Named(new QLabel(QStringLiteral("Colour:")), "Label6");
  FillColorPanel = Named(new QFrame, "FillColorPanel");
  auto* fillLinkLabel = Named(new QLabel(QStringLiteral("Link Colour:")), "Label7");
  FillLinkVarCB = Named(new QComboBox, "FillLinkVarCB");
  FillLinkVarCB->setMaxVisibleItems(15);
  auto* fill = new QGridLayout(FillOptionsGB);
  fill->addWidget(fillLabel, 0, 0);
  fill->addWidget(BrushStyleCB, 0, 1);
  fill->addWidget(FillModeCB, 1, 0, 1, 2);
  fill->addWidget(fillColorLabel, 2, 0);
  fill->addWidget(FillColorPanel, 2, 1);
  fill->addWidget(fillLinkLabel, 3, 0);
  fill->addWidget(FillLinkVarCB, 3, 1);

  for (QFrame* panel : {LineColorPanel, FillColorPanel}) {
    panel->setFrameShape(QFrame::Box);
    panel->setMinimumSize(60, 20);
    panel->setToolTip(QStringLiteral("Click here to change colour."));
    // SetPanelColor finds this label as the panel's child and writes the "XXXX" of a linked colour
    // into it.
    auto* caption = new QLabel(panel);
    caption->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(panel))->addWidget(caption);
    panel->installEventFilter(this);
  }

  DrawOption = RadioGroup(page, "DrawOption", "Draw:", {"Always", "On request"}, drawOptions_);
  DisplayOption =
      RadioGroup(page, "DisplayOption", "Display:", {"2D", "3D", "Both"}, displayOptions_);
  MorphCB = Named(new QCheckBox(QStringLiteral("&Morphing"), page), "MorphCB");

  auto* grid = new QGridLayout(page);
  grid->addWidget(LineOptionsGB, 0, 0, 3, 1);
  grid->addWidget(FillOptionsGB, 0, 1);
  grid->addWidget(DrawOption, 1, 1);
  grid->addWidget(DisplayOption, 2, 1);
  grid->addWidget(MorphCB, 3, 1);

  // Dropped down, the pickers leave room for their samples beside the names.
  constexpr int kSampleWidth = 50;
  FitComboDropDownOnDrop(LineStyleCB, kSampleWidth);
  FitComboDropDownOnDrop(BrushStyleCB, kSampleWidth);
  // activated, clicked and idClicked come from the user and not from setCurrentIndex or
  // setChecked. The textChanged and valueChanged signals below also fire when code sets the
  // control, which is why their handlers test updating_.
  connect(LineStyleCB, &QComboBox::activated, this, &TDrawingForm::StyleCBChange);
  connect(BrushStyleCB, &QComboBox::activated, this, &TDrawingForm::StyleCBChange);
  connect(LineUnitsMM, &QRadioButton::clicked, this, &TDrawingForm::StyleCBChange);
  connect(LineUnitsPX, &QRadioButton::clicked, this, &TDrawingForm::StyleCBChange);
  connect(FillModeCB, &QCheckBox::clicked, this, &TDrawingForm::StyleCBChange);
  connect(PatternTB, &QSlider::valueChanged, this, &TDrawingForm::PatternTBChange);
  connect(LineWidthEd, &QLineEdit::textChanged, this, &TDrawingForm::LineWidthEdChange);
  // On leaving the field the text returns to the stored width, so a refused entry disappears:
  // after typing 12 (120 units, above the limit of 100) the last accepted width is shown again. If
  // the text changes here, LineWidthEdChange runs once more with it.
  connect(LineWidthEd, &QLineEdit::editingFinished, this, [this] {
    if (TXRGraphic* g = Graphic()) {
      MarkEditValid(LineWidthEd, true);
      LineWidthEd->setText(FormatTrimmed(g->penWidth / kDrawingUnitsPerMM, 3));
    }
  });
  connect(DashFactorEd, &QLineEdit::textChanged, this, &TDrawingForm::DashFactorEdChange);
  connect(DashFactorEd, &QLineEdit::editingFinished, this, [this] {
    if (TXRGraphic* g = Graphic()) {
      MarkEditValid(DashFactorEd, true);
      DashFactorEd->setText(FormatTrimmed(g->penDashFactor, 2));
    }
  });
  connect(LineLinkVarCB, &QComboBox::activated, this, [this] { LinkVarChange(false); });
  connect(FillLinkVarCB, &QComboBox::activated, this, [this] { LinkVarChange(true); });
  connect(drawOptions_, &QButtonGroup::idClicked, this, &TDrawingForm::DrawOptionClick);
  connect(displayOptions_, &QButtonGroup::idClicked, this, &TDrawingForm::DrawOptionClick);
  connect(MorphCB, &QCheckBox::clicked, this, &TDrawingForm::DrawOptionClick);
}

// Does not set updating_ itself. Unless the caller holds the flag, the setText calls reach
// LineWidthEdChange and DashFactorEdChange, which write the displayed text back to the drawing.
void TDrawingForm::LoadStyles(TXRGraphic& g)
{
  // The row number is the DashStyle value, and StyleCBChange casts it back, so the picker's rows
  // must keep the order of the enum.
  LineStyleCB->setCurrentIndex(static_cast<int>(g.style));
  // Two drawings can share a style but differ in dash pattern; an unchanged index would not
  // repaint the box by itself.
  LineStyleCB->update();
  ShowPenPattern(g.penDashPattern);
  BrushStyleCB->setCurrentIndex(g.fillStyle);
  LineWidthEd->setText(FormatTrimmed(g.penWidth / kDrawingUnitsPerMM, 3));
  MarkEditValid(DashFactorEd, true);
  DashFactorEd->setText(FormatTrimmed(g.penDashFactor, 2));
  (g.penUnits != 0 ? LineUnitsPX : LineUnitsMM)->setChecked(true);
  // The box means the opposite of fillMode; StyleCBChange inverts it again when storing.
  FillModeCB->setChecked(!g.fillMode);
  // Row 0 stands for no link. A linked name that is not in the list gives -1 and also falls back
  // to row 0, but the panel still shows "XXXX" because the link itself is set.
  const auto loadSide = [](QComboBox* combo, QFrame* panel, const TXRayElement* link,
                           uint32_t color) {
    const int index =
        link ? combo->findText(QString::fromStdString(link->name), Qt::MatchExactly) : 0;
    combo->setCurrentIndex(std::max(0, index));
    SetPanelColor(panel, color, link != nullptr);
  };
  loadSide(LineLinkVarCB, LineColorPanel, g.linkVar, static_cast<uint32_t>(g.color));
  loadSide(FillLinkVarCB, FillColorPanel, g.fillLinkVar, static_cast<uint32_t>(g.fillColor));
}

// Reads the cells from left to right as binary digits, up to the first hidden one. Black, white,
// black, black runs 1, 2, 5, 11. isHidden() is used because isVisible() would be false for every
// cell while the page or the form is not on screen.
int TDrawingForm::CellsPattern() const
{
  int pattern = 1;
  for (size_t i = 1; i < PenStyles.size() && !PenStyles[i]->isHidden(); ++i)
    pattern = pattern * 2 + (cellOn_[i] ? 1 : 0);
  return pattern;
}

void TDrawingForm::PaintCell(int cell)
{
  PenStyles[static_cast<size_t>(cell)]->setStyleSheet(
      cellOn_[static_cast<size_t>(cell)] ? QStringLiteral("background-color: black;")
                                         : QStringLiteral("background-color: white;"));
}

// Leaves cellOn_ alone, so a cell hidden by shortening the pattern comes back with its old colour
// when the pattern grows again.
void TDrawingForm::ShowCells(int count)
{
  for (size_t i = 0; i < PenStyles.size(); ++i)
    PenStyles[i]->setVisible(static_cast<int>(i) < count);
}

// Finds the highest set bit h and spreads the bits below it over cells 1 to h. For 11 (binary
// 1011) h is 3, cells 1 to 3 become white, black, black, and four cells are shown. Zero and
// negative patterns are shown as 1, and h stops at 15, the last cell.
void TDrawingForm::ShowPenPattern(int pattern)
{
  // The old flag is restored rather than cleared, so a caller that already holds updating_ keeps
  // its protection after this call.
  const bool was = updating_;
  updating_ = true;
  if (pattern <= 0) pattern = 1;
  int h = 0;
  while ((pattern >> (h + 1)) != 0 && h < 15) ++h;
  for (int cell = 1; cell <= 15; ++cell) {
    if (cell <= h) {
      cellOn_[static_cast<size_t>(cell)] = (pattern >> (h - cell)) & 1;
      PaintCell(cell);
    }
  }
  ShowCells(h + 1);
  // Pattern 1 shows a single cell, but the track bar cannot go below 2.
  PatternTB->setValue(std::max(2, h + 1));
  updating_ = was;
}

// Gathers the whole style from the controls and stores it in one call, whichever control was used.
// With the custom style the cells supply the pattern; with the others the style supplies it and
// the cells follow. Switching from a preset to custom therefore starts from the preset's pattern,
// which the cells still show.
void TDrawingForm::StyleCBChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  TDrawingStyle style;
  style.line = static_cast<DashStyle>(std::max(0, LineStyleCB->currentIndex()));
  style.dashPattern =
      style.line == DashStyleCustom ? CellsPattern() : LineStylePattern(style.line, 1);
  // A combo box without a selection reports -1, which counts as the first row.
  style.fill = static_cast<uint8_t>(std::max(0, BrushStyleCB->currentIndex()));
  style.fillMode = !FillModeCB->isChecked();
  style.penUnits = LineUnitsMM->isChecked() ? 0 : 1;
  // The option is read just for kinds that show the radio group; otherwise it keeps the value
  // TDrawingStyle starts with.
  if (!AuxRadioGroup->isHidden()) style.option = std::max(0, auxOptions_->checkedId());
  if (style.line != DashStyleCustom) ShowPenPattern(style.dashPattern);
  SetDrawingStyle(*theXRType, *g, style);
  MainCBChange(nullptr);
}

// Cell 0 is refused because a pattern must begin with 1. The toggle comes before CellsPattern,
// which reads cellOn_: clicking cell 1 of pattern 11 (1011) gives 15 (1111).
void TDrawingForm::PenStyleClick(int cell)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g || cell < 1 || cell > 15) return;
  cellOn_[static_cast<size_t>(cell)] = !cellOn_[static_cast<size_t>(cell)];
  PaintCell(cell);
  SetDrawingDashPattern(*theXRType, *g, CellsPattern());
  MainCBChange(nullptr);
}

void TDrawingForm::PatternTBChange(int position)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  // The cells must be shown or hidden first, since CellsPattern counts the unhidden ones. Moving
  // from 4 to 3 turns pattern 11 (1011) into 5 (101); moving back gives 11 again.
  ShowCells(position);
  SetDrawingDashPattern(*theXRType, *g, CellsPattern());
  MainCBChange(nullptr);
}

// Runs on every change of the text. The drawing stores tenths of the displayed number, so 0.35 is
// stored as 3.5, and the accepted range of 0 to 100 units is 0 to 10 in the field. The factor is
// the same for mm and px. Text that is refused marks the field and leaves the drawing as it was.
void TDrawingForm::LineWidthEdChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(LineWidthEd->text());
  const bool valid =
      value && *value * kDrawingUnitsPerMM >= 0 && *value * kDrawingUnitsPerMM <= 100;
  MarkEditValid(LineWidthEd, valid, true);
  if (!valid) return;
  SetDrawingPenWidth(*theXRType, *g, *value * kDrawingUnitsPerMM);
  MainServices().DrawDisplay();
}

// One step is one stored unit, 0.1 in the field: a width of 3.5 goes to 4.5 and the text to 0.45.
// The text is read back from the drawing, so it shows what was actually stored.
void TDrawingForm::LineWidthStep(int steps)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  SetDrawingPenWidth(*theXRType, *g, g->penWidth + static_cast<float>(steps));
  // Keeps setText from sending the formatted text back through LineWidthEdChange. Clearing the
  // flag afterwards is right because the check above has made sure it was not set on entry.
  updating_ = true;
  MarkEditValid(LineWidthEd, true);
  LineWidthEd->setText(FormatTrimmed(g->penWidth / kDrawingUnitsPerMM, 3));
  updating_ = false;
  MainServices().DrawDisplay();
}

void TDrawingForm::DashFactorEdChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(DashFactorEd->text());
  // The factor is stored as typed, without scaling, and both limits are accepted.
  const bool valid = value && *value >= 0.1 && *value <= 10;
  MarkEditValid(DashFactorEd, valid, true);
  if (!valid) return;
  SetDrawingDashFactor(*theXRType, *g, *value);
  MainServices().DrawDisplay();
}

void TDrawingForm::DashFactorStep(int steps)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  // Steps of a tenth from the value as it stands; the rounding only drops the binary rest
  // that adding tenths leaves.
  const double stepped = g->penDashFactor + 0.1 * steps;
  // Rounding to nine decimals keeps a finer typed value: 1.25 steps to 1.35 and does not snap to a
  // whole tenth.
  SetDrawingDashFactor(*theXRType, *g, std::round(stepped * 1e9) / 1e9);
  updating_ = true;
  MarkEditValid(DashFactorEd, true);
  DashFactorEd->setText(FormatTrimmed(g->penDashFactor, 2));
  updating_ = false;
  MainServices().DrawDisplay();
}

void TDrawingForm::LineColorPanelClick()
{
  TXRGraphic* g = Graphic();
  // ChooseColor can be replaced from outside, and calling an empty std::function would throw.
  if (!g || !ChooseColor) return;
  auto color = static_cast<uint32_t>(g->color);
  // The dialog starts from the drawing's colour and overwrites the local copy, so cancelling
  // leaves the drawing untouched.
  if (!ChooseColor(color)) return;
  SetDrawingColor(*theXRType, *g, false, static_cast<int32_t>(color));
  MainCBChange(nullptr);
}

void TDrawingForm::FillColorPanelClick()
{
  TXRGraphic* g = Graphic();
  if (!g || !ChooseColor) return;
  auto color = static_cast<uint32_t>(g->fillColor);
  if (!ChooseColor(color)) return;
  // The true selects the fill colour; LineColorPanelClick passes false for the pen.
  SetDrawingColor(*theXRType, *g, true, static_cast<int32_t>(color));
  MainCBChange(nullptr);
}

// Serves both link lists, with fill choosing the side. Row 0 or no selection passes a null
// variable, which LoadStyles shows as no link.
void TDrawingForm::LinkVarChange(bool fill)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  QComboBox* combo = fill ? FillLinkVarCB : LineLinkVarCB;
  auto* variable = combo->currentIndex() <= 0
                       ? nullptr
                       : theXRType->FindElement(combo->currentText().toStdString(), xrVariable);
  // The lookup goes by name among the variables. A name that is not found ends up as null too,
  // since dynamic_cast passes null through.
  SetDrawingColorLink(*theXRType, *g, fill, dynamic_cast<TXRVariable*>(variable));
  MainCBChange(nullptr);
}
