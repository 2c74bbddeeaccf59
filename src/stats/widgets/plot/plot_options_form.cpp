/*
 * Builds the plot options window and keeps its controls and the shared PlotSettings() in step. The
 * constructor creates the tabs and then LoadSettings copies the settings into the controls. From
 * then on each user action stores its values through a Store method or a small handler and calls
 * Changed, which tells the host whether the plot must be prepared again or just redrawn. The flag
 * plotOptionsLoading breaks the circle between the two directions: while it is set, the handlers
 * that filling the controls can trigger store nothing.
 */
#include "stats/widgets/plot/plot_options_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/widgets/control_helpers.h"
#include "image/widgets/colour_map_list.h"
#include "image/widgets/paint_box.h"
#include "stats/plot/plot_settings.h"

namespace {

QCheckBox* OptionCheck(const QString& name, const QString& caption, QWidget* parent)
{
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// The items are added before a caller can connect anything, so the change of index from -1 to 0
// that comes with the first item reaches no handler.
QComboBox* Combo(const QString& name, const QStringList& items, QWidget* parent)
{
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

// A titled box of radio buttons numbered by their item index.
QButtonGroup* OptionRadios(const QString& name, const QString& title, const QStringList& items,
                     QWidget* parent, QLayout* into)
{
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* group = new QButtonGroup(box);
  group->setObjectName(name + "Buttons");
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setObjectName(name + QString::number(i));
    group->addButton(b, i);
    layout->addWidget(b);
  }
  into->addWidget(box);
  return group;
}

// An index without a button leaves the present choice as it is, since button() returns null for an
// unknown id.
void Select(QButtonGroup* g, int index)
{
  if (QAbstractButton* b = g->button(index)) b->setChecked(true);
}

}  // namespace

TPCAPlotOptionsForm::TPCAPlotOptionsForm(TPlotOptionsHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName("PCAPlotOptionsForm");
  setWindowTitle("Plot Options");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("PageControl1");
  layout->addWidget(tabs);
  BuildGroupsTab(tabs);
  BuildAxesTab(tabs);
  BuildDrawingTab(tabs);
  BuildKeyframesTab(tabs);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("OKBut");
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  // Comes after the tabs are built because it writes to controls on several of them through their
  // member pointers.
  LoadSettings();
}

void TPCAPlotOptionsForm::BuildGroupsTab(QTabWidget* tabs)
{
  auto* page = new QWidget(tabs);
  page->setObjectName("GroupsTab");
  auto* outer = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // The second number is the grid column of the heading. It must follow the order of the widget
  // list further down: column 2 is the fill colour, 5 the outline colour and 7 the arrows, which
  // carry no heading of their own.
  const std::pair<const char*, int> headings[] = {{"Marker", 1}, {"Fill", 3}, {"Line", 4},
                                                  {"Size", 6},   {"2D", 8},   {"Regression line", 9}};
  for (const auto& [heading, col] : headings) grid->addWidget(new QLabel(heading, page), 0, col);
  QStringList markers;
  for (const char* m : MarkerTypeNames) markers << m;
  for (int g = 0; g < 10; ++g) {
    const QString n = QString::number(g);
    VisibleCB[g] = OptionCheck("VisibleCB" + n, "Group " + n + ":", page);
    MarkerCB[g] = Combo("ComboBox" + n, markers, page);
    GFillCB[g] = OptionCheck("GFillCB" + n, {}, page);
    GLineCB[g] = OptionCheck("GLineCB" + n, {}, page);
    Panel[g] = NewColorPanel("Panel" + n, "Colour|Click here to change the marker colour.", page);
    PanelLine[g] =
        NewColorPanel("PanelLine" + n, "Colour|Click here to change the marker line colour.", page);
    GSize[g] = new QLineEdit(page);
    GSize[g]->setObjectName("GSize" + n);
    // Admits digits alone, so no sign or decimal point can be typed. An empty text is accepted as
    // well and has to be handled where the value is read.
    GSize[g]->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), GSize[g]));
    GSizeUD[g] = new QScrollBar(Qt::Vertical, page);
    GSizeUD[g]->setObjectName("GSizeUD" + n);
    GSizeUD[g]->setRange(2, 50);
    GSizeUD[g]->setInvertedAppearance(true);  // the upper arrow counts up
    GSizeUD[g]->setFixedHeight(GSize[g]->sizeHint().height());
    G2dCB[g] = OptionCheck("G2dCB" + n, {}, page);
    for (QCheckBox* box : {VisibleCB[g], GFillCB[g]})
      SetControlHint(box, "Visible|Set visibility of this group.");
    SetControlHint(GLineCB[g], "Line|Draw the outline, if in 2D mode.");
    SetControlHint(G2dCB[g], "2D / 3D|Toggle between 2D and 3D mode.");
    // The regression lists continue the numbering of the marker lists: group 3 has ComboBox3 for
    // its marker and ComboBox13 for its regression.
    RegressionCB[g] = Combo("ComboBox" + QString::number(10 + g),
                            {"<none>", "Linear", "Quadratic", "Cubic"}, page);
    int col = 0;
    // The position in this list is the grid column; row 0 holds the headings, so group g takes row
    // g + 1.
    for (QWidget* w : std::initializer_list<QWidget*>{VisibleCB[g], MarkerCB[g], Panel[g], GFillCB[g],
                                                      GLineCB[g], PanelLine[g], GSize[g], GSizeUD[g],
                                                      G2dCB[g], RegressionCB[g]})
      grid->addWidget(w, g + 1, col++);
    // Which groups count changes the statistics, so the plot is prepared again.
    connect(VisibleCB[g], &QCheckBox::clicked, this, [this] {
      StoreGroups();
      Changed(true);
    });
    // currentIndexChanged is also emitted when LoadSettings sets the index, unlike clicked and
    // activated, which answer to the user alone. Hence the test of the flag here, which also keeps
    // Changed from being called.
    connect(MarkerCB[g], &QComboBox::currentIndexChanged, this, [this] {
      if (plotOptionsLoading) return;
      StoreGroups();
      Changed(false);
    });
    for (QCheckBox* box : {GFillCB[g], GLineCB[g], G2dCB[g]})
      connect(box, &QCheckBox::clicked, this, [this] { StoreGroups(); Changed(false); });
    connect(RegressionCB[g], &QComboBox::activated, this, [this] {
      StoreGroups();
      Changed(false, true);
    });
    connect(GSize[g], &QLineEdit::editingFinished, this, [this, g] { StoreSize(g); });
    // Typing applies at once, kept in 2..40 (an empty text counts as 2); the text stays as typed.
    // The arrows step from the typed value.
    connect(GSize[g], &QLineEdit::textEdited, this, [this, g](const QString& text) {
      // Typing 12 passes through 1, so the size is 2 for a moment and then 12. Typing 45 stores 40
      // while the text still shows 45 until editing ends. A number too large for an int converts
      // to 0 and so counts as 2.
      PlotSettings().groupSize[g] = std::clamp(text.toInt(), 2, 40);
      {
        const QSignalBlocker block(GSizeUD[g]);
        GSizeUD[g]->setValue(std::clamp(text.toInt(), 2, 50));
      }
      Changed(false);
    });
    // The arrows write their position into the edit and the sizes are taken from the edits.
    connect(GSizeUD[g], &QScrollBar::actionTriggered, this, [this, g] {
      GSize[g]->setText(QString::number(GSizeUD[g]->sliderPosition()));
      TakeSizes();
    });
  }
  auto* lower = new QHBoxLayout;
  outer->addLayout(lower);
  ShowGroupDetailsRB = OptionRadios("ShowGroupDetailsRB", "Show",
                              {"Individuals", "Average", "Individuals and average"}, page, lower);
  VariabilityCB = OptionRadios("VariabilityCB", "Show variability",
                         {"None", "Standard deviation", "Standard error"}, page, lower);
  PairedMarkersCB = OptionCheck("PairedMarkersCB", "Join paired markers of adjacent groups", page);
  outer->addWidget(PairedMarkersCB);
  connect(ShowGroupDetailsRB, &QButtonGroup::idClicked, this, [this](int id) {
    if (plotOptionsLoading) return;
    PlotSettings().showGroups = id;
    Changed(false);
  });
  // Asks for the plot to be prepared again, whereas the choice of individuals or averages above
  // asks for no more than a redraw.
  connect(VariabilityCB, &QButtonGroup::idClicked, this, [this](int id) {
    if (plotOptionsLoading) return;
    PlotSettings().variability = id;
    Changed(true);
  });
  connect(PairedMarkersCB, &QCheckBox::clicked, this, [this](bool on) {
    if (plotOptionsLoading) return;
    PlotSettings().joinPairs = on;
    Changed(false);
  });
  tabs->addTab(page, "Groups");
}

void TPCAPlotOptionsForm::BuildAxesTab(QTabWidget* tabs)
{
  auto* page = new QWidget(tabs);
  page->setObjectName("AxesTab");
  auto* layout = new QHBoxLayout(page);
  AxesOptionsRG = OptionRadios("AxesOptionsRG", "Axes", {"None", "Box", "Tripod", "Cross"}, page, layout);
  AxesExtentsRG = OptionRadios("AxesExtentsRG", "Axes extents", {"Auto", "2 SDs", "3 SDs", "4 SDs"}, page, layout);
  AxesLabelsPosRG = OptionRadios("AxesLabelsPosRG", "Label and tick position", {"Back", "Centre", "Front"},
                           page, layout);
  auto* checks = new QVBoxLayout;
  layout->addLayout(checks);
  AxesUnitsCB = OptionCheck("AxesUnitsCB", "Standard deviation units", page);
  AxesTitleCB = OptionCheck("AxesTitleCB", "Titles", page);
  TickmarksCB = OptionCheck("TickmarksCB", "Tickmarks", page);
  AxesLabelsCB = OptionCheck("AxesLabelsCB", "Labels", page);
  TicksAutoPosCB = OptionCheck("TicksAutoPosCB", "Auto Orientation", page);
  // One handler serves the five boxes: StoreAxes reads them all again, so it need not know which
  // was clicked.
  for (QCheckBox* b : {AxesUnitsCB, AxesTitleCB, TickmarksCB, AxesLabelsCB, TicksAutoPosCB}) {
    checks->addWidget(b);
    connect(b, &QCheckBox::clicked, this, [this] { StoreAxes(); });
  }
  auto* lines = new QHBoxLayout;
  checks->addLayout(lines);
  lines->addWidget(new QLabel("Line:", page));
  AxesLineWidthCB = NewWidthCombo("AxesLineWidthCB", page);
  AxesLineColorP = NewColorPanel("AxesLineColorP", "Colour|Click here to change the line colour.", page);
  lines->addWidget(AxesLineWidthCB);
  lines->addWidget(AxesLineColorP);
  auto* planesBox = new QGroupBox("Back planes", page);
  checks->addWidget(planesBox);
  auto* planesGrid = new QGridLayout(planesBox);
  planesGrid->addWidget(new QLabel("Plane:", planesBox), 0, 0);
  planesGrid->addWidget(new QLabel("Grid:", planesBox), 0, 2);
  const QStringList planes{"X-Z", "X-Y", "Y-Z"};
  for (int i = 0; i < 3; ++i) {
    const QString n = QString::number(i);
    BackPlaneCB[i] = OptionCheck("BackPlaneCB" + n, planes[i], planesBox);
    // The colour panels are numbered from 1 and the boxes from 0: the X-Y plane has BackPlaneCB1
    // but PanelBackPlaneColor2. Code that looks controls up by object name must allow for this.
    PanelBackPlaneColor[i] = NewColorPanel("PanelBackPlaneColor" + QString::number(i + 1),
                                           "Colour|Click here to change the colour.", planesBox);
    BackPlaneGridCB[i] = OptionCheck("BackPlaneGridCB" + n, planes[i], planesBox);
    PanelBackPlaneOutlineColor[i] =
        NewColorPanel("PanelBackPlaneOutlineColor" + QString::number(i + 1),
                      "Colour|Click here to change the colour of the grid lines.", planesBox);
    planesGrid->addWidget(BackPlaneCB[i], i + 1, 0);
    planesGrid->addWidget(PanelBackPlaneColor[i], i + 1, 1);
    planesGrid->addWidget(BackPlaneGridCB[i], i + 1, 2);
    planesGrid->addWidget(PanelBackPlaneOutlineColor[i], i + 1, 3);
    for (QCheckBox* b : {BackPlaneCB[i], BackPlaneGridCB[i]}) {
      connect(b, &QCheckBox::clicked, this, [this] {
        if (plotOptionsLoading) return;
        // Stores all three planes whichever box was clicked, so the six connections can share the
        // same body.
        for (int j = 0; j < 3; ++j) {
          PlotSettings().backPlane[j] = BackPlaneCB[j]->isChecked();
          PlotSettings().backGrid[j] = BackPlaneGridCB[j]->isChecked();
        }
        Changed(false);
      });
    }
  }
  planesGrid->addWidget(new QLabel("Line width:", planesBox), 4, 2);
  GridLineWidthCB = NewWidthCombo("GridLineWidthCB", planesBox);
  planesGrid->addWidget(GridLineWidthCB, 4, 3);
  connect(AxesOptionsRG, &QButtonGroup::idClicked, this, [this](int id) {
    if (plotOptionsLoading) return;
    PlotSettings().axesStyle = id;
    Changed(false);
  });
  // New extents ask for the plot to be prepared again; the axes style above is a matter of drawing
  // alone and passes false.
  connect(AxesExtentsRG, &QButtonGroup::idClicked, this, [this](int id) {
    if (plotOptionsLoading) return;
    PlotSettings().axesExtents = id;
    Changed(true);
  });
  connect(AxesLabelsPosRG, &QButtonGroup::idClicked, this, [this] { StoreAxes(); });
  tabs->addTab(page, "Axes");
}

void TPCAPlotOptionsForm::BuildDrawingTab(QTabWidget* tabs)
{
  auto* page = new QWidget(tabs);
  page->setObjectName("DrawingTab");
  auto* layout = new QVBoxLayout(page);
  // A titled section of rows, each row's widgets side by side.
  const auto section = [&](const char* title, std::initializer_list<std::initializer_list<QWidget*>> rows) {
    auto* box = new QGroupBox(title, page);
    auto* column = new QVBoxLayout(box);
    for (const auto& row : rows) {
      auto* line = new QHBoxLayout;
      for (QWidget* w : row) {
        w->setParent(box);
        line->addWidget(w);
      }
      line->addStretch();
      column->addLayout(line);
    }
    layout->addWidget(box);
  };
  const auto label = [page](const char* text) { return new QLabel(text, page); };
  RegLineWidthCB = NewWidthCombo("RegLineWidthCB", page);
  section("Variability, regression, pairing lines", {{label("Line:"), RegLineWidthCB}});
  DropXZ = OptionCheck("DropXZ", "X-Z plane", page);
  DropXY = OptionCheck("DropXY", "X-Y plane", page);
  DropYZ = OptionCheck("DropYZ", "Y-Z plane", page);
  DropLineWidthCB = NewWidthCombo("DropLineWidthCB", page);
  PanelDropLineColor =
      NewColorPanel("PanelDropLineColor", "Colour|Click here to change the line colour.", page);
  section("Drop lines", {{DropXZ, DropXY, DropYZ}, {label("Drop-line:"), DropLineWidthCB, PanelDropLineColor}});
  AllometryCB = OptionCheck("AllometryCB", "In Form Space: Show pure size axis", page);
  LineWidthCB = NewWidthCombo("LineWidthCB", page);
  PanelCSLineColor =
      NewColorPanel("PanelCSLineColor", "Colour|Click here to change the line colour.", page);
  section("Size axis", {{AllometryCB}, {label("Line:"), LineWidthCB, PanelCSLineColor}});
  ColorByXCB = OptionCheck("ColorByXCB", "Colour by X Value:", page);
  LUTComboBox = Named(new TColorMapList(this, page), "LUTComboBox");
  LUTComboBox->setMinimumWidth(220);
  FlipBut = Named(new QPushButton("Flip Colours", page), "FlipBut");
  SaveLUTBut = Named(new QPushButton("Save...", page), "SaveLUTBut");
  SetControlHint(SaveLUTBut, "Save colour map to a file");
  section("Individual colouring", {{ColorByXCB, LUTComboBox}, {FlipBut, SaveLUTBut}});
  ConnectGrCB = OptionCheck("ConnectGrCB", "Connect Groups:", page);
  // The items are the group numbers in order, so the index stored by StoreDrawing is the group
  // itself.
  QStringList digits;
  for (int g = 0; g < 10; ++g) digits << QString::number(g);
  ConnectGr0 = Combo("ConnectGr0", digits, page);
  ConnectGr1 = Combo("ConnectGr1", digits, page);
  ConnectGrShowNormal = OptionCheck("ConnectGrShowNormal", "Add Normal Plane", page);
  ConnectGrLineWidthCB = NewWidthCombo("ConnectGrLineWidthCB", page);
  ConnectGrLineColor =
      NewColorPanel("ConnectGrLineColor", "Colour|Click here to change the line colour.", page);
  section("Connect groups", {{ConnectGrCB, ConnectGr0, ConnectGr1, ConnectGrShowNormal},
                             {label("Line:"), ConnectGrLineWidthCB, ConnectGrLineColor}});
  for (QCheckBox* b : {DropXZ, DropXY, DropYZ, AllometryCB, ColorByXCB, ConnectGrCB, ConnectGrShowNormal})
    connect(b, &QCheckBox::clicked, this, [this] { StoreDrawing(); });
  // These two lists also signal when LoadSettings sets them; StoreDrawing returns at once then
  // because the flag is set.
  for (QComboBox* c : {ConnectGr0, ConnectGr1})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { StoreDrawing(); });
  connect(LUTComboBox, &QComboBox::currentIndexChanged, this, [this] { ColorMapChange(); });
  connect(FlipBut, &QPushButton::clicked, this, [this] { FlipColorMap(); });
  connect(SaveLUTBut, &QPushButton::clicked, this, [this] { SaveColorMap(); });
  tabs->addTab(page, "Drawing");
}

void TPCAPlotOptionsForm::LoadSettings()
{
  // Setting a marker list calls its handler at once. Without the flag, StoreGroups would run after
  // group 0 and write the controls of groups 1 to 9, not loaded yet, over the very settings being
  // read, since s refers to the live object.
  plotOptionsLoading = true;
  const TPlotSettings& s = PlotSettings();
  for (int g = 0; g < 10; ++g) {
    VisibleCB[g]->setChecked(s.groupVisible[g]);
    MarkerCB[g]->setCurrentIndex(s.groupMarker[g]);
    GFillCB[g]->setChecked(s.groupFill[g]);
    GLineCB[g]->setChecked(s.groupOutline[g]);
    GSize[g]->setText(QString::number(s.groupSize[g]));
    G2dCB[g]->setChecked(s.groupFlat[g]);
    RegressionCB[g]->setCurrentIndex(s.groupRegression[g]);
  }
  Select(ShowGroupDetailsRB, s.showGroups);
  Select(VariabilityCB, s.variability);
  PairedMarkersCB->setChecked(s.joinPairs);
  Select(AxesOptionsRG, s.axesStyle);
  Select(AxesExtentsRG, s.axesExtents);
  Select(AxesLabelsPosRG, s.labelPosition);
  AxesUnitsCB->setChecked(s.sdUnits);
  AxesTitleCB->setChecked(s.axesTitles);
  TickmarksCB->setChecked(s.tickmarks);
  AxesLabelsCB->setChecked(s.axesLabels);
  TicksAutoPosCB->setChecked(s.ticksAutoOrientation);
  for (int i = 0; i < 3; ++i) {
    BackPlaneCB[i]->setChecked(s.backPlane[i]);
    BackPlaneGridCB[i]->setChecked(s.backGrid[i]);
  }
  DropXZ->setChecked(s.dropXZ);
  DropXY->setChecked(s.dropXY);
  DropYZ->setChecked(s.dropYZ);
  AllometryCB->setChecked(s.sizeAxis);
  ColorByXCB->setChecked(s.colorByX);
  ConnectGrCB->setChecked(s.connectGroups);
  ConnectGr0->setCurrentIndex(s.connectFrom);
  ConnectGr1->setCurrentIndex(s.connectTo);
  ConnectGrShowNormal->setChecked(s.connectNormalPlane);
  LoadPanelsAndWidths();
  // Cleared once the controls above are set; from here on their signals count as changes by the
  // user.
  plotOptionsLoading = false;
  FillColorMaps();
}

// Copies the controls of all ten groups, not just the one that changed, and leaves the report to
// the caller, because the callers differ in what must be prepared again. Sizes and colours are not
// stored here.
void TPCAPlotOptionsForm::StoreGroups()
{
  if (plotOptionsLoading) return;
  TPlotSettings& s = PlotSettings();
  for (int g = 0; g < 10; ++g) {
    s.groupVisible[g] = VisibleCB[g]->isChecked();
    // currentIndex() is -1 when nothing is selected; without the lower limit the cast would turn
    // that into 255.
    s.groupMarker[g] = static_cast<uint8_t>(std::max(0, MarkerCB[g]->currentIndex()));
    s.groupFill[g] = GFillCB[g]->isChecked();
    s.groupOutline[g] = GLineCB[g]->isChecked();
    s.groupFlat[g] = G2dCB[g]->isChecked();
    s.groupRegression[g] = std::max(0, RegressionCB[g]->currentIndex());
  }
}

// Runs when editing of a size ends and brings the text, the arrows and the setting to one value:
// 55 becomes 40, while 1 and an empty text become 2.
void TPCAPlotOptionsForm::StoreSize(int g)
{
  if (plotOptionsLoading) return;
  bool ok = false;
  const int value = GSize[g]->text().trimmed().toInt(&ok);
  // A text that is no whole number (an emptied edit) counts as the smallest size.
  PlotSettings().groupSize[g] = ok ? std::clamp(value, 2, 40) : 2;
  {
    // The controls are written under blockers so that putting the corrected number back does not
    // set off further handlers.
    const QSignalBlocker block(GSize[g]);
    GSize[g]->setText(QString::number(PlotSettings().groupSize[g]));
  }
  {
    const QSignalBlocker block(GSizeUD[g]);
    GSizeUD[g]->setValue(PlotSettings().groupSize[g]);
  }
  // Called last, so that the edit already shows the corrected number when the sizes are taken from
  // it.
  TakeSizes();
}

void TPCAPlotOptionsForm::StoreAxes()
{
  if (plotOptionsLoading) return;
  TPlotSettings& s = PlotSettings();
  s.axesLabels = AxesLabelsCB->isChecked();
  s.axesTitles = AxesTitleCB->isChecked();
  s.tickmarks = TickmarksCB->isChecked();
  // checkedId() is -1 while no button is checked; the first position is stored in that case.
  s.labelPosition = std::max(0, AxesLabelsPosRG->checkedId());
  s.sdUnits = AxesUnitsCB->isChecked();
  s.ticksAutoOrientation = TicksAutoPosCB->isChecked();
  // The handler does not know which control was used, so even a switched title asks for the plot
  // to be prepared again.
  Changed(true);
}

// Stores the check boxes and group lists of the Drawing tab together and asks for a redraw. A list
// without a selection counts as group 0.
void TPCAPlotOptionsForm::StoreDrawing()
{
  if (plotOptionsLoading) return;
  TPlotSettings& s = PlotSettings();
  s.dropXZ = DropXZ->isChecked();
  s.dropXY = DropXY->isChecked();
  s.dropYZ = DropYZ->isChecked();
  s.sizeAxis = AllometryCB->isChecked();
  s.colorByX = ColorByXCB->isChecked();
  s.connectGroups = ConnectGrCB->isChecked();
  s.connectFrom = std::max(0, ConnectGr0->currentIndex());
  s.connectTo = std::max(0, ConnectGr1->currentIndex());
  s.connectNormalPlane = ConnectGrShowNormal->isChecked();
  Changed(false);
}

// The settings must be stored before this call, since the host is told just what kind of change
// took place and not the values. A new regression choice passes regressions as true.
void TPCAPlotOptionsForm::Changed(bool prepare, bool regressions)
{
  // The callback may be left unset; calling an empty std::function would throw.
  if (host_.changed) host_.changed(prepare, regressions);
}
