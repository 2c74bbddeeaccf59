/*
 * Runs the PCA viewer window: it builds the tab pages, bars and menus, and holds the state they
 * share, above all the active model's index, its held PC values and the zooms. showEvent makes one
 * specimen table and one axis choice per PCA model, then PCAComboChange loads the chosen model
 * into the lists, computes the regressions and draws. The controls change that state and end in
 * DrawDisplay, which passes the work to the plot, the 2D or the 3D view. pcaUpdating is set while
 * code fills the controls, so that their change handlers do nothing meanwhile. done writes the
 * plot's camera and extent back to the host and empties the tables, so the next showing starts
 * afresh.
 */
#include "stats/widgets/viewer/pca_view_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cctype>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/help_key.h"
#include "render/opengl_camera.h"
#include "render/render_foundation.h"
#include "stats/plot/plot_settings.h"
#include "stats/shape/shape_setting.h"
#include "stats/widgets/plot/pca_view_plot.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_data_page.h"
#include "stats/widgets/viewer/pca_display.h"
#include "stats/widgets/viewer/pca_keyframes.h"
#include "stats/widgets/viewer/pca_movie_options.h"
#include "stats/widgets/viewer/pca_shape_opt_form.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_statistics_page.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_movie.h"

namespace {

// The reference extent shown as the zoom factor 1.00.
constexpr double kZoomReference = 1000;

// The value of the digits a frame count starts with (after blanks and a sign, which is
// dropped); 0 without leading digits. Whole numbers, hexadecimal ones too, as they stand.
int32_t LeadingInteger(const std::string& text)
{
  // A text that parses as a whole number is returned at once, sign included. The scan below serves
  // only texts with something after the digits: "-25 fps" gives 25, "fps" gives 0. It skips blanks
  // only, so a leading tab also gives 0.
  int32_t v = 0;
  if (TryStrToInt(text, v)) return v;
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000000; ++i)
    value = value * 10 + (text[i] - '0');
  return static_cast<int32_t>(value);
}

}  // namespace

// The order of the calls matters: BuildControls creates the window's layout and the pages,
// BuildMenus hangs the menu bar on that layout, and the later steps receive the form with its
// controls and actions already in place.
TPCAViewForm::TPCAViewForm(TPCAViewHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("PCAViewForm"));
  setWindowTitle(QStringLiteral("PCA Viewer"));
  resize(714, 662);
  BuildControls();
  BuildMenus();
  BuildDataPages();
  // The plot hooks into the menus' actions.
  InstallPlot(*this, host_.renderPane);
  InstallShapeView3D(*this);
  KeyframeControls = new TPCAKeyframes(*this);
}

TPCAViewForm::~TPCAViewForm() = default;

void TPCAViewForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  auto* topBar = Named(new QWidget(this), "PanelTop");
  topBar->setFixedHeight(41);
  // Widgets and layouts get a Qt parent when they are made, so the window deletes them; the
  // members are plain pointers to them.
  auto* topRow = new QHBoxLayout(topBar);
  PCALbl = Named(new QLabel(QStringLiteral("&Shape:"), topBar), "PCALbl");
  PCACombo = Named(new QComboBox(topBar), "PCACombo");
  PCACombo->setMinimumWidth(200);
  PCALbl->setBuddy(PCACombo);
  InvalidDataLbl = Named(new QLabel(QStringLiteral("No Data!"), topBar), "InvalidDataLbl");
  InvalidDataLbl->setStyleSheet(QStringLiteral("color: red;"));
  InvalidDataLbl->hide();
  topRow->addWidget(PCALbl);
  topRow->addWidget(PCACombo);
  topRow->addWidget(InvalidDataLbl);
  topRow->addStretch();
  top->addWidget(topBar);

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  TabGraph = Named(new QWidget(PgCtrl), "TabGraph");
  TabText = Named(new QWidget(PgCtrl), "TabText");
  TabPlot = Named(new QWidget(PgCtrl), "TabPlot");
  TabData = Named(new QWidget(PgCtrl), "TabData");
  TabStatistics = Named(new QWidget(PgCtrl), "TabStatistics");
  TabMisc = Named(new QWidget(PgCtrl), "TabMisc");
  PgCtrl->addTab(TabGraph, QStringLiteral("Graph"));
  PgCtrl->addTab(TabText, QStringLiteral("Text"));
  PgCtrl->addTab(TabPlot, QStringLiteral("Plot"));
  PgCtrl->addTab(TabData, QStringLiteral("Data"));
  PgCtrl->addTab(TabStatistics, QStringLiteral("Statistics"));
  PgCtrl->addTab(TabMisc, QStringLiteral("Misc"));
  top->addWidget(PgCtrl, 1);
  BuildGraphPage();

  Memo1 = Named(new QPlainTextEdit(TabText), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(QFont(QStringLiteral("Courier New"), 9));
  (new QVBoxLayout(TabText))->addWidget(Memo1);
  BuildPlotPage();

  PanelBottom = Named(new QWidget(this), "PanelBottom");
  auto* bottom = new QHBoxLayout(PanelBottom);
  KeyframesBut = Named(new QPushButton(QStringLiteral("Keyframes:..."), PanelBottom), "KeyframesBut");
  KeyframesCB = Named(new QComboBox(PanelBottom), "KeyframesCB");
  MovieTrackBar = Named(new QSlider(Qt::Horizontal, PanelBottom), "MovieTrackBar");
  MovieTrackBar->setRange(1, 100);
  MovieTrackBar->setValue(1);
  MovieTrackBar->setPageStep(10);
  MovieTrackBar->setTickInterval(10);
  MovieTrackBar->setTickPosition(QSlider::TicksBelow);
  MovieTrackBar->setEnabled(false);
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), PanelBottom), "HelpBut");
  bottom->addWidget(KeyframesBut);
  bottom->addWidget(KeyframesCB);
  bottom->addWidget(MovieTrackBar, 1);
  bottom->addWidget(HelpBut);
  top->addWidget(PanelBottom);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);

  // Enter in an edit must not press a button of the window.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);

  // activated comes only from a choice by the user. Code that sets the model list, as showEvent
  // does, must call PCAComboChange itself.
  connect(PCACombo, &QComboBox::activated, this, [this] { PCAComboChange(); });
  // Connected after the tabs were added, because adding the first tab already changes the current
  // index and would run this handler on a half-built window.
  connect(PgCtrl, &QTabWidget::currentChanged, this, [this](int index) {
    // A running permutation test keeps its page.
    if (permutationRunning && index != shownPage_) {
      // Without the blocker, switching back would call this same handler again. shownPage_ still
      // holds the page from before the click, since it is updated only further down.
      const QSignalBlocker block(PgCtrl);
      PgCtrl->setCurrentIndex(shownPage_);
      return;
    }
    shownPage_ = index;
    PgCtrlChange();
    DrawDisplay();
  });
  connect(GraphicsPage, &QTabWidget::currentChanged, this, [this] { DrawDisplay(); });
}

void TPCAViewForm::BuildGraphPage()
{
  auto* page = new QVBoxLayout(TabGraph);
  graphControls_ = Named(new QWidget(TabGraph), "PanelPC");
  graphControls_->setFixedHeight(72);
  auto* row = new QHBoxLayout(graphControls_);
  PCNumCB = Named(new QComboBox(graphControls_), "PCNumCB");
  PCNumCB->setMinimumWidth(120);
  TrackBarPC = Named(new QSlider(Qt::Horizontal, graphControls_), "TrackBarPC");
  // The slider counts in tenths of a PC value: -40 to 40 stands for -4.0 to 4.0, and position 25
  // means 2.5. TrackBarPCChange divides by 10 and the other handlers multiply by 10, so a new
  // scale must be changed in all of them.
  TrackBarPC->setRange(-40, 40);
  TrackBarPC->setPageStep(5);
  TrackBarPC->setTickInterval(5);
  TrackBarPC->setTickPosition(QSlider::TicksBelow);
  PCValueEd = Named(new QLineEdit(graphControls_), "PCValueEd");
  PCValueEd->setMaximumWidth(70);
  PCValuesBut = Named(new QPushButton(QStringLiteral("PC Values..."), graphControls_), "PCValuesBut");
  CreateFromPCBut =
      Named(new QPushButton(QStringLiteral("Create Datasets"), graphControls_), "CreateFromPCBut");
  row->addWidget(PCNumCB);
  row->addWidget(TrackBarPC, 1);
  row->addWidget(PCValueEd);
  row->addWidget(PCValuesBut);
  row->addWidget(CreateFromPCBut);
  page->addWidget(graphControls_);

  GraphicsPage = Named(new QTabWidget(TabGraph), "GraphicsPage");
  Graphics2D = Named(new QWidget(GraphicsPage), "Graphics2D");
  Graphics3D = Named(new QWidget(GraphicsPage), "Graphics3D");
  GraphicsPage->addTab(Graphics2D, QStringLiteral("2D"));
  GraphicsPage->addTab(Graphics3D, QStringLiteral("3D"));
  page->addWidget(GraphicsPage, 1);

  DisplayPanel = Named(new QWidget(Graphics2D), "DisplayPanel");
  auto* l2 = new QVBoxLayout(Graphics2D);
  l2->setContentsMargins(0, 0, 0, 0);
  l2->addWidget(DisplayPanel);
  Display = Named(new TPCADisplay(*this, DisplayPanel), "Display");
  auto* ld = new QVBoxLayout(DisplayPanel);
  ld->setContentsMargins(0, 0, 0, 0);
  ld->addWidget(Display);

  OpenGLPanel3D = Named(new QWidget(Graphics3D), "OpenGLPanel3D");
  auto* l3 = new QVBoxLayout(Graphics3D);
  l3->setContentsMargins(0, 0, 0, 0);
  l3->addWidget(OpenGLPanel3D);
  OpenGLPaintBox = Named(new QWidget(OpenGLPanel3D), "OpenGLPaintBox");
  auto* lp = new QVBoxLayout(OpenGLPanel3D);
  lp->setContentsMargins(0, 0, 0, 0);
  lp->addWidget(OpenGLPaintBox);

  // Unlike activated, currentIndexChanged and valueChanged also fire when code sets the control,
  // so these two handlers depend on the pcaUpdating check. textEdited on the next lines comes from
  // typing alone.
  connect(PCNumCB, &QComboBox::currentIndexChanged, this, [this] { PCNumCBChange(); });
  connect(TrackBarPC, &QSlider::valueChanged, this, [this](int p) { TrackBarPCChange(p); });
  connect(PCValueEd, &QLineEdit::textEdited, this, [this] { PCValueEdChange(); });
  connect(PCValuesBut, &QPushButton::clicked, this, [this] { PCValuesButClick(); });
}

void TPCAViewForm::BuildPlotPage()
{
  auto* page = new QVBoxLayout(TabPlot);
  PanelPlotTop = Named(new QWidget(TabPlot), "PanelPlotTop");
  auto* row = new QHBoxLayout(PanelPlotTop);
  // Adds a caption and its list to the row, in the order of the calls. The "&" in the caption
  // works as a keyboard shortcut to the list because the label has it as its buddy.
  const auto axis = [&](const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), PanelPlotTop);
    auto* box = Named(new QComboBox(PanelPlotTop), name);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    return box;
  };
  PlotXCB = axis("PlotXCB", "&X:");
  PlotYCB = axis("PlotYCB", "&Y:");
  PlotZCB = axis("PlotZCB", "&Z:");
  // Starts with no width; PlaceZoom3DPanel gives it its size. The row layout owns the item once it
  // is added, and the member is kept only to resize it.
  zoomGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  row->addItem(zoomGap_);
  // This host has no layout on purpose: the label and the edit lie on top of each other, and
  // PlaceZoom3DPanel sets the same rectangle for both. Showing the edit covers the label.
  zoomPanelHost_ = Named(new QWidget(PanelPlotTop), "Zoom3DPanelHost");
  Zoom3DPanel = Named(new QLabel(zoomPanelHost_), "Zoom3DPanel");
  Zoom3DPanel->setFrameShape(QFrame::Panel);
  Zoom3DPanel->setAlignment(Qt::AlignCenter);
  Zoom3DEd = Named(new QLineEdit(zoomPanelHost_), "Zoom3DEd");
  Zoom3DEd->hide();
  row->addWidget(zoomPanelHost_);
  row->addStretch();
  page->addWidget(PanelPlotTop);
  // Needs the gap, the host, the label and the edit, so it must stay below their creation. The
  // filter installed next repeats it whenever the bar is resized.
  PlaceZoom3DPanel();
  PanelPlotTop->installEventFilter(this);
  PlotPanel = Named(new QWidget(TabPlot), "PlotPanel");
  page->addWidget(PlotPanel, 1);

  Zoom3DPanel->installEventFilter(this);
  // The user types a zoom factor, while plotZoom is an extent, its reciprocal times 1000. With an
  // extent of 1000, typing 2 asks for 1000 / 2 = 500, and ZoomPlotBy gets the relative change (500
  // - 1000) / 1000 = -0.5. Text that is no number, or too large for a float, leaves the zoom
  // alone.
  connect(Zoom3DEd, &QLineEdit::returnPressed, this, [this] {
    Zoom3DEd->hide();
    double t = 0;
    if (TryStrToFloat(Zoom3DEd->text().toStdString(), t, ValueFormatSettings) &&
        std::abs(t) <= 3.4e38) {
      ZoomPlotBy((kZoomReference / t - zooms.plotZoom) / zooms.plotZoom);
      DrawDisplay();
    }
  });
  // editingFinished also comes when the edit loses the focus, so clicking elsewhere closes it and
  // drops the typed factor; only Enter applies it.
  connect(Zoom3DEd, &QLineEdit::editingFinished, Zoom3DEd, &QWidget::hide);
  for (QComboBox* axis : {PlotXCB, PlotYCB, PlotZCB})
    connect(axis, &QComboBox::activated, this, [this] { PlotAxesChange(); });
}

void TPCAViewForm::BuildMenus()
{
  MainMenu = Named(new QMenuBar(this), "MainMenu");
  // layout() is the one BuildControls made; without it this would be a null pointer.
  layout()->setMenuBar(MainMenu);
  ActionLoadData = MakeAction(this, "ActionLoadData", "Load &Data...");
  ActionSaveData = MakeAction(this, "ActionSaveData", "Save Data...");
  ActionExportImage = MakeAction(this, "ActionExportImage", "Export as &Image...");
  ActionExportMetafile = MakeAction(this, "ActionExportMetafile", "&Export 2D as Metafile...");
  ActionExportPDF3D = MakeAction(this, "ActionExportPDF3D", "Export as 3D-PDF...");
  ActionExportPDF3D->setToolTip(QStringLiteral("Export to 3D PDF File"));
  ActionExportPDF3D->setStatusTip(QStringLiteral("Export objects to a 3D PDF file."));
  ActionSaveVectorFile = MakeAction(this, "ActionSaveVectorFile", "Save as &Vector File...");
  ActionPlotVolume = MakeAction(this, "ActionPlotVolume", "Export Plot as Volume...");
  ActionPlotVolume->setToolTip(QStringLiteral("Export Plot as Volume"));
  ActionPlotVolume->setStatusTip(QStringLiteral("Export the Plot as a Volume of the X values."));
  ActionCreateMovie = MakeAction(this, "ActionCreateMovie", "Create &Movie...");
  ActionExit = MakeAction(this, "ActionExit", "E&xit");
  ActionCopyMetafile = MakeAction(this, "ActionCopyMetafile", "&Copy 2D as Metafile");
  ActionCopy3DImage = MakeAction(this, "ActionCopy3DImage", "Copy 3D as &Image");
  ActionShapeOptions = MakeAction(this, "ActionShapeOptions", "&Shape Options...");
  ActionPlotOptions = MakeAction(this, "ActionPlotOptions", "&Plot Options...");
  ActionMovieOptions = MakeAction(this, "ActionMovieOptions", "&Movie Options...");
  ActionPCValHold = MakeAction(this, "ActionPCValHold", "Hold");
  ActionPCValReset = MakeAction(this, "ActionPCValReset", "Reset All to Zero");
  ActionPCValSet = MakeAction(this, "ActionPCValSet", "Set All to Current Dataset");
  ActionAnaglyph = MakeAction(this, "ActionAnaglyph", "3D");
  ActionAnaglyph->setToolTip(QStringLiteral("View with 3D Glasses"));
  ActionAnaglyph->setCheckable(true);
  ActionShowHideShapeWin = MakeAction(this, "ActionShowHideShapeWin", "Shape Window");
  ActionShowHideShapeWin->setToolTip(QStringLiteral("Show/Hide the Shape window"));
  ActionShowHideShapeWin->setCheckable(true);

  QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
  file->addActions({ActionLoadData, ActionSaveData, ActionExportImage, ActionExportMetafile,
                    ActionExportPDF3D, ActionSaveVectorFile, ActionPlotVolume, ActionCreateMovie});
  file->addSeparator();
  file->addAction(ActionExit);
  QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  edit->addActions({ActionCopyMetafile, ActionCopy3DImage});
  QMenu* opts = MainMenu->addMenu(QStringLiteral("&Options"));
  opts->addActions({ActionShapeOptions, ActionPlotOptions, ActionMovieOptions});
  // The enabled state depends on the page shown, so it is worked out again just before a menu can
  // be seen instead of at each page change.
  connect(MainMenu, &QMenuBar::hovered, this, [this] { UpdateMenuEnabling(); });
  for (QMenu* m : {file, edit, opts})
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateMenuEnabling(); });

  PopupMenuPCValues = Named(new QMenu(this), "PopupMenuPCValues");
  popupGuard_ = NewPopupGuard(this);
  PopupMenuPCValues->addSection(QStringLiteral("PC Values"));
  PopupMenuPCValues->addActions({ActionPCValHold, ActionPCValReset, ActionPCValSet});

  // accept leads to done, so leaving by the menu stores the plot view as other ways of ending the
  // dialog do.
  connect(ActionExit, &QAction::triggered, this, &QDialog::accept);
  connect(ActionSaveData, &QAction::triggered, this, [this] { ActionSaveDataExecute(); });
  connect(ActionLoadData, &QAction::triggered, this, [this] { ActionLoadDataExecute(); });
  connect(ActionExportImage, &QAction::triggered, this, [this] { ActionExportImageExecute(); });
  // Export and copy share one handler and differ only in the flag: true for export, false for
  // copy.
  connect(ActionExportMetafile, &QAction::triggered, this,
          [this] { ActionSaveCopyMetafileExecute(true); });
  connect(ActionCopyMetafile, &QAction::triggered, this,
          [this] { ActionSaveCopyMetafileExecute(false); });
  connect(ActionPCValHold, &QAction::triggered, this, [this] { ActionPCValHoldExecute(); });
  connect(ActionPCValReset, &QAction::triggered, this, [this] { ActionPCValResetExecute(); });
  connect(ActionPCValSet, &QAction::triggered, this, [this] { ActionPCValSetExecute(); });
  // The form is created at the first use and kept; later calls only show it again and bring it to
  // the front.
  connect(ActionShapeOptions, &QAction::triggered, this, [this] {
    if (!ShapeOptForm) ShapeOptForm = CreateForm<TPCAShapeOptForm>(*this, this);
    ShapeOptForm->show();
    ShapeOptForm->raise();
  });
  connect(ActionMovieOptions, &QAction::triggered, this, [this] { ActionMovieOptionsExecute(); });
  // toggled fires for setChecked in code as well as for clicks, so putting the tick back in done
  // also runs PgCtrlChange.
  connect(ActionShowHideShapeWin, &QAction::toggled, this, [this] { PgCtrlChange(); });
}

// Finds the model by the name shown in the list, not by its position. The result is null without a
// type, without a match, or when the element found is not a TXRPCA, so callers must check it.
TXRPCA* TPCAViewForm::ActivePCA() const
{
  if (!theXRType) return nullptr;
  return dynamic_cast<TXRPCA*>(theXRType->FindElement(PCACombo->currentText().toStdString(), xrPCA));
}

// Finds the table by list position, which works because showEvent fills the list and sizes the
// tables from the same element list. The pointer goes into a vector that showEvent resizes and
// done clears, so it must not be kept beyond either.
TSpecimenTable* TPCAViewForm::ActiveTable()
{
  if (pcaActiveIndex < 0 || size_t(pcaActiveIndex) >= pcaDataTables.size()) return nullptr;
  return &pcaDataTables[size_t(pcaActiveIndex)];
}

// Turns the list position into a zero-based PC: "PC 1" at position 1 gives 0, "Regression X" at
// position 0 gives -1, and an empty list gives -2.
int32_t TPCAViewForm::ThePC() const
{
  return PCNumCB->currentIndex() - 1;
}

void TPCAViewForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Wheel events of every control of the window pass the viewer first (eventFilter).
  qApp->installEventFilter(this);
  // A window restored from the task bar keeps its tables and choices.
  if (event->spontaneous()) return;
  const TWaitCursor wait;
  pcaUpdating = false;
  const bool gl = OpenGLReady;
  // A pending flag is cleared only once OpenGL is ready; until then it stays set for the next
  // showing.
  if (pcaShapeSetupPending) {
    WriteLog(LogFileName, "PCAViewForm - Setup OpenGL");
    pcaShapeSetupPending = !gl;
  }
  if (plotSetupPending) {
    WriteLog(LogFileName, "PCAViewForm - Setup OpenGL - Plot");
    plotSetupPending = !gl;
  }
  GraphicsPage->setTabVisible(GraphicsPage->indexOf(Graphics3D), gl);
  PgCtrl->setTabVisible(PgCtrl->indexOf(TabPlot), gl);
  // Must come before the caption is written, because it may replace plotZoom. An extent of 500 is
  // then shown as 1000 / 500 = 2.00.
  TakeSavedPlotView();
  Zoom3DPanel->setText(Q(Format("%.2f\u00D7", {kZoomReference / zooms.plotZoom})));
  const size_t models = theXRType ? theXRType->ElementList(xrPCA).size() : 0;
  pcaDataTables.resize(models);
  // The numbers are positions in the axis lists, which start with CS and ln(CS): 2, 3 and 4
  // therefore mean PC 1, PC 2 and PC 3 for X, Y and Z.
  pcaPlotAxes.assign(models, {2, 3, 4});
  {
    const QSignalBlocker block(PCACombo);
    PCACombo->clear();
    if (theXRType)
      for (const auto& e : theXRType->ElementList(xrPCA)) PCACombo->addItem(Q(e->name));
    if (PCACombo->count() > 0) PCACombo->setCurrentIndex(0);
  }
  // The tab handler falls back to this page during a permutation test, so it must be right before
  // the user can click; hiding tabs above may have moved the current page.
  shownPage_ = PgCtrl->currentIndex();
  PCAComboChange();
  PgCtrlChange();
}

void TPCAViewForm::TakeSavedPlotView()
{
  // A damaged stored view (no distance, no extent) leaves the plot's own.
  if (host_.plotCamera && PlotPaintBox && host_.plotCamera->dist > 0) {
    PlotPaintBox->Camera().cameraPos = *host_.plotCamera;
    PlotPaintBox->Camera().UpdateMatrix();
  }
  // The extent is a divisor in every zoom caption, so zero, negative, infinite and NaN values are
  // refused.
  if (host_.plotExtent && std::isfinite(*host_.plotExtent) && *host_.plotExtent > 0)
    zooms.plotZoom = *host_.plotExtent;
}

// Counterpart of TakeSavedPlotView: the view goes back through the host's pointers, each of which
// may be null. Clearing the tables and results here is matched by showEvent, which sizes and fills
// them again.
void TPCAViewForm::done(int result)
{
  if (host_.plotCamera && PlotPaintBox) *host_.plotCamera = PlotPaintBox->Camera().cameraPos;
  if (host_.plotExtent) *host_.plotExtent = zooms.plotZoom;
  pcaDataTables.clear();
  pcaPlotAxes.clear();
  pcaRegress = TLinearRegressions{};
  groupRegressions = TGroupRegressions{};
  movie.MovieFrames.clear();
  if (StatisticsPage) StatisticsPage->result = TPermutationResult{};
  if (PlotOptionsForm) PlotOptionsForm->close();
  if (ShapeOptForm) ShapeOptForm->close();
  if (shapeWindow) {
    // Closing the shape window may alter the tick of its action. The tick is read before and set
    // again after, so the user's choice outlasts the viewer's closing.
    const bool checked = ActionShowHideShapeWin->isChecked();
    shapeWindow->close();
    ActionShowHideShapeWin->setChecked(checked);
  }
  TBaseForm::done(result);
}

void TPCAViewForm::PCAComboChange()
{
  // Set before the model is looked up, since ActiveTable and the axis choices below go by this
  // index; it is -1 for an empty list.
  pcaActiveIndex = PCACombo->currentIndex();
  TXRPCA* m = ActivePCA();
  if (!m) return;
  // Clearing and filling PCNumCB and moving the slider fire their handlers, which would draw from
  // half-set values. The flag is cleared only after the regressions and pages are up to date.
  pcaUpdating = true;
  try {
    const int32_t p = std::max(0, m->NumOfPCs());
    // One slot per entry of PCNumCB: slot 0 belongs to "Regression X" and slot k to PC k, so a
    // model with 5 PCs gets 6 slots. All values held for the previous model are dropped.
    pcaPCValues.assign(size_t(p) + 1, 0.0);
    pcaZoom2D = DisplayZoom2D(*m);
    // The consensus size is stored as a logarithm, so exp turns it back: a value of 2 gives about
    // 7.39 and an extent of about 73.9.
    pcaZoom3D = std::exp(m->ConsensusLnCS) * 10;
    PCNumCB->clear();
    if (p >= 1) {
      PCNumCB->addItem(QStringLiteral("Regression X"));
      for (int32_t k = 1; k <= p; ++k) PCNumCB->addItem(Q(Format("PC %d", {k})));
      PCNumCB->setCurrentIndex(1);
    }
    RepaintPCNumCB();
    TrackBarPC->setValue(0);
    pcaPCValue = 0;
    PCValueEd->setText(Q(FormatFloat("0.##", 0, ValueFormatSettings)));
    FillMemo(m);
    const std::array<QComboBox*, 3> axes{PlotXCB, PlotYCB, PlotZCB};
    for (size_t a = 0; a < 3; ++a) {
      QComboBox* box = axes[a];
      box->clear();
      box->addItem(QStringLiteral("CS"));
      box->addItem(QStringLiteral("ln(CS)"));
      for (int32_t k = 1; k <= p; ++k) box->addItem(Q(Format("PC %d", {k})));
      // An axis the model cannot offer is left blank. With a single PC the lists have 3 entries,
      // so the default position 2 selects PC 1, while 3 and 4 give -1. The stored choice itself is
      // not changed.
      const int32_t wanted = pcaPlotAxes.at(size_t(pcaActiveIndex))[a];
      box->setCurrentIndex(wanted < box->count() ? wanted : -1);
    }
  } catch (const std::exception& e) {
    // The window stays usable with what was set.
    MainServices().PostToConsole(e.what(), 2, -1);
  }
  // Has to follow the filling of the axis lists, whose texts become the names in the equations. It
  // stands outside the try block and so runs even if the filling failed.
  CalcAllRegressions();
  ShowTableOnPages();
  pcaUpdating = false;
  // Marks the plot's data as changed before drawing. Handlers that change only a PC value or a
  // zoom leave this flag alone.
  plotDirty = true;
  DrawDisplay();
}

void TPCAViewForm::PlotAxesChange()
{
  if (pcaUpdating) return;
  pcaUpdating = true;
  // The cast also covers a negative index: -1 becomes a huge unsigned number and fails the
  // comparison. The choice is stored per model, so PCAComboChange can restore it when the user
  // returns to that model.
  if (size_t(pcaActiveIndex) < pcaPlotAxes.size())
    pcaPlotAxes[size_t(pcaActiveIndex)] = {PlotXCB->currentIndex(), PlotYCB->currentIndex(),
                                           PlotZCB->currentIndex()};
  CalcAllRegressions();
  pcaUpdating = false;
  plotDirty = true;
  DrawDisplay();
}

void TPCAViewForm::CalcAllRegressions()
{
  TSpecimenTable* table = ActiveTable();
  if (!table) return;
  TPlotAxes axes;
  // Without a stored choice the axes keep the defaults of TPlotAxes.
  if (size_t(pcaActiveIndex) < pcaPlotAxes.size()) axes.columns = pcaPlotAxes[size_t(pcaActiveIndex)];
  // The equations name the columns as the axis lists show them.
  const std::array<const QComboBox*, 3> lists{PlotXCB, PlotYCB, PlotZCB};
  for (size_t a = 0; a < 3; ++a) axes.names[a] = lists[a]->currentText().toStdString();
  CalcRegressions(*table, PlotSettings().groupRegression, axes, ValueFormatSettings, groupRegressions);
  if (DataPage) DataPage->ShowRegressions();
  // Cleared before the test for an empty table; otherwise the regressions of the previous model
  // would still count as valid for a table without specimens.
  pcaRegress.LinearRegressionsValid = false;
  if (table->Count() == 0) return;
  CalcLinearRegressions(*table, pcaRegress);
}

// Marks the PCs whose held value is not zero with the selection colours. An empty QVariant removes
// the colours again, so the whole list can be repainted after any change.
void TPCAViewForm::RepaintPCNumCB()
{
  const QPalette pal = PCNumCB->palette();
  for (int i = 0; i < PCNumCB->count(); ++i) {
    const bool held = size_t(i) < pcaPCValues.size() && pcaPCValues[size_t(i)] != 0;
    PCNumCB->setItemData(i, held ? pal.color(QPalette::Highlight) : QVariant(), Qt::BackgroundRole);
    PCNumCB->setItemData(i, held ? pal.color(QPalette::HighlightedText) : QVariant(),
                         Qt::ForegroundRole);
  }
}

// Loads the value held for the newly chosen PC into the slider and the edit. A value that was set
// but not held is lost here, because pcaPCValue is overwritten.
void TPCAViewForm::PCNumCBChange()
{
  if (pcaUpdating) return;
  const int i = PCNumCB->currentIndex();
  if (i < 0 || size_t(i) >= pcaPCValues.size()) return;
  // Needed for precision, not just for speed: a held 1.26 puts the slider at 13, and
  // TrackBarPCChange would turn that into 1.3. With the flag set, pcaPCValue keeps 1.26.
  pcaUpdating = true;
  TrackBarPC->setValue(int(std::nearbyint(pcaPCValues[size_t(i)] * 10)));
  pcaPCValue = pcaPCValues[size_t(i)];
  PCValueEd->setText(Q(FormatFloat("0.##", pcaPCValue, ValueFormatSettings)));
  pcaUpdating = false;
  DrawDisplay();
}

void TPCAViewForm::TrackBarPCChange(int position)
{
  if (pcaUpdating) return;
  pcaUpdating = true;
  pcaPCValue = position / 10.0;
  PCValueEd->setText(Q(FormatFloat("0.##", pcaPCValue, ValueFormatSettings)));
  // Removes the red left by an unreadable typed text, which the slider's value has just replaced.
  PCValueEd->setStyleSheet(QString());
  pcaUpdating = false;
  DrawDisplay();
}

// While the text cannot be read, the field is red and the last good value stays in use, so
// half-typed numbers do not disturb the display.
void TPCAViewForm::PCValueEdChange()
{
  if (pcaUpdating) return;
  double v = 0;
  if (!TryStrToFloat(PCValueEd->text().toStdString(), v, ValueFormatSettings)) {
    PCValueEd->setStyleSheet(QStringLiteral("background-color: red;"));
    return;
  }
  PCValueEd->setStyleSheet(QString());
  pcaUpdating = true;
  pcaPCValue = v;
  // The clamp keeps the conversion to int within range for huge numbers. The slider then stops at
  // its own limits, but pcaPCValue does not: typing 7.5 asks for position 75, the slider shows 40,
  // and 7.5 is drawn.
  TrackBarPC->setValue(int(std::nearbyint(std::clamp(v * 10, -1e6, 1e6))));
  pcaUpdating = false;
  DrawDisplay();
}

// Stores the current value for the chosen PC, so it stays when another PC is selected. Position 0,
// "Regression X", cannot be held and its slot keeps 0.
void TPCAViewForm::ActionPCValHoldExecute()
{
  const int i = PCNumCB->currentIndex();
  if (i < 1 || size_t(i) >= pcaPCValues.size()) return;
  pcaPCValues[size_t(i)] = pcaPCValue;
  RepaintPCNumCB();
  DrawDisplay();
}

void TPCAViewForm::ActionPCValResetExecute()
{
  std::fill(pcaPCValues.begin(), pcaPCValues.end(), 0.0);
  TrackBarPC->setValue(0);
  RepaintPCNumCB();
  DrawDisplay();
}

void TPCAViewForm::ActionPCValSetExecute()
{
  TXRPCA* m = ActivePCA();
  if (!m) return;
  for (size_t k = 1; k < pcaPCValues.size(); ++k) {
    std::string text;
    double z = 0;
    // A score that is missing or is not a number leaves the slot's earlier value as it is.
    if (m->PCscore(4, int(k), text) && TryTextToValue(text, z)) pcaPCValues[k] = z;
  }
  RepaintPCNumCB();
  // The chosen entry has not changed, so no signal comes; the call brings the slider, the edit and
  // pcaPCValue to the new held value.
  PCNumCBChange();
  DrawDisplay();
}

void TPCAViewForm::PCValuesButClick()
{
  PopupGuardedMenu(*popupGuard_, *PopupMenuPCValues, *PCValuesBut);
}

void TPCAViewForm::PgCtrlChange()
{
  QWidget* page = PgCtrl->currentWidget();
  PanelBottom->setVisible(page == TabPlot || page == TabGraph);
  // The shape window goes with the plot page only. Leaving that page hides it but keeps the tick,
  // so it comes back with the page.
  if (shapeWindow) shapeWindow->setVisible(page == TabPlot && ActionShowHideShapeWin->isChecked());
}

void TPCAViewForm::UpdateMenuEnabling()
{
  QWidget* page = PgCtrl->currentWidget();
  const bool graph2D = page == TabGraph && GraphicsPage->currentWidget() == Graphics2D;
  const bool shown3D = page == TabPlot || (page == TabGraph && GraphicsPage->currentWidget() == Graphics3D);
  if (!OpenGLReady) ActionExportImage->setEnabled(false);
  ActionExportPDF3D->setEnabled(shown3D);
  ActionCopy3DImage->setEnabled(shown3D);
  ActionExportMetafile->setEnabled(graph2D);
  ActionCopyMetafile->setEnabled(graph2D);
}

// Draws only the view in use. Handlers may call it while the window is hidden, when it does
// nothing. On every page but Plot it goes by the 2D or 3D choice of the Graph page.
void TPCAViewForm::DrawDisplay()
{
  if (!isVisible()) return;
  QWidget* page = PgCtrl->currentWidget();
  if (page == TabPlot) {
    if (PlotPaintBox) PlotPaintBox->DrawPlotDisplay();
  } else if (GraphicsPage->currentWidget() == Graphics2D) {
    Draw2DDisplay();
  } else {
    ShapeView3D->DrawShapeDisplay();
  }
}

// Loads the model again so that numbers are written in the new format. This also sets the held PC
// values back to zero, just as a change of model does.
void TPCAViewForm::UpdateRegionFormat()
{
  if (isVisible()) PCAComboChange();
}

void TPCAViewForm::changeEvent(QEvent* event)
{
  TBaseForm::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) UpdateRegionFormat();
}

// Takes a relative change of the extent and updates the caption, but does not draw: the caller
// must, either with DrawDisplay or with the lighter DrawPlotView. An unchanged extent returns
// early; repaint shows the new factor at once instead of waiting for the event loop.
void TPCAViewForm::ZoomPlotBy(double r)
{
  const float z = ChangedPlotZoom(zooms.plotZoom, r);
  if (z == zooms.plotZoom) return;
  zooms.plotZoom = z;
  Zoom3DPanel->setText(Q(Format("%.2f\u00D7", {kZoomReference / z})));
  Zoom3DPanel->repaint();
}

// The filter sits on the whole application, so it is taken off while the window is hidden.
// showEvent installs it before its test for a restored window, so minimizing and restoring keeps
// the pair balanced.
void TPCAViewForm::hideEvent(QHideEvent* event)
{
  qApp->removeEventFilter(this);
  TBaseForm::hideEvent(event);
}

bool TPCAViewForm::WheelZooms() const
{
  QWidget* page = PgCtrl->currentWidget();
  return page == TabPlot || (page == TabGraph && (GraphicsPage->currentWidget() == Graphics2D ||
                                                  GraphicsPage->currentWidget() == Graphics3D));
}

void TPCAViewForm::wheelEvent(QWheelEvent* event)
{
  if (!WheelZooms()) return TBaseForm::wheelEvent(event);
  const int d = event->angleDelta().y();
  QWidget* page = PgCtrl->currentWidget();
  if (page == TabPlot) {
    // A usual wheel notch is 120, which gives -120 / 800 = -0.15: turning forward asks for a
    // smaller extent and thus a larger factor.
    ZoomPlotBy(-d / 800.0);
    // A zoom changes the view alone: the plot's data is not read again.
    if (PlotPaintBox && isVisible()) PlotPaintBox->DrawPlotView();
    event->accept();
    return;
  }
  // The 3D shape and the 2D display keep separate zooms, so the wheel changes only the one in
  // view.
  if (GraphicsPage->currentWidget() == Graphics3D)
    zooms.pcaShapeZoom = WheelShapeZoom(zooms.pcaShapeZoom, d);
  else
    zooms.pcaHalfExtent = WheelHalfExtent(zooms.pcaHalfExtent, d);
  DrawDisplay();
  event->accept();
}

void TPCAViewForm::PlaceZoom3DPanel()
{
  // The width is measured from a long sample number in the current font, so the panel does not
  // change size as the factor changes.
  const int width =
      fontMetrics().horizontalAdvance(QStringLiteral("88888.888")) + ScaledToScreen(8);
  const int height = Zoom3DPanel->sizeHint().height() + 4;
  zoomGap_->changeSize(ScaledToScreen(24), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  zoomPanelHost_->setFixedSize(width, height);
  Zoom3DPanel->setGeometry(0, 0, width, height);
  Zoom3DEd->setGeometry(0, 0, width, height);
  // Changing the size of a spacer does not tell its layout; without this call the old gap would
  // stay.
  PanelPlotTop->layout()->invalidate();
}

bool TPCAViewForm::eventFilter(QObject* watched, QEvent* event)
{
  // On the shape views and the plot the wheel zooms whichever control of the window is
  // under the mouse (a track bar or a list would otherwise take it).
  if (event->type() == QEvent::Wheel && watched != this && WheelZooms())
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) {
      // Calls the window's own handler directly and then consumes the event, so the control under
      // the mouse neither scrolls nor passes it on to zoom a second time. Popups and dialogs are
      // windows of their own and keep their wheel.
      wheelEvent(static_cast<QWheelEvent*>(event));
      return true;
    }
  if (watched == PanelPlotTop && event->type() == QEvent::Resize) PlaceZoom3DPanel();
  if (watched == Zoom3DPanel && event->type() == QEvent::MouseButtonPress) {
    // The edit opens with the present factor, all selected, so typing replaces it: an extent of
    // 500 shows as 2.00. The mouse press ends here.
    Zoom3DEd->setText(Q(Format("%.2f", {kZoomReference / zooms.plotZoom}, ValueFormatSettings)));
    Zoom3DEd->show();
    Zoom3DEd->setFocus();
    Zoom3DEd->selectAll();
    return true;
  }
  return TBaseForm::eventFilter(watched, event);
}

void TPCAViewForm::ActionMovieOptionsExecute()
{
  if (!MovieOptions) MovieOptions = CreateForm<TPCAMovieOptions>(this);
  // The movie takes its size from the panel of the current page; on any page but Plot that is the
  // 3D shape panel.
  QWidget* panel = PgCtrl->currentWidget() == TabPlot ? PlotPanel : OpenGLPanel3D;
  MovieOptions->defX = panel->width();
  MovieOptions->defY = panel->height();
  MovieOptions->NumFramesEdit->setText(QString::number(movie.MovieFramesWanted));
  MovieOptions->SkipLastFrame->setChecked(movieSettings.pcaMovieSkipLast);
  MovieOptions->LoopCB->setChecked(movieSettings.pcaMovieLoop);
  MovieOptions->CenterInOwner();
  // Up to here only the dialog's fields were set, so cancelling leaves the movie settings as they
  // were.
  if (MovieOptions->exec() != QDialog::Accepted) return;
  movie.MovieFramesWanted = LeadingInteger(MovieOptions->NumFramesEdit->text().toStdString());
  movie.MovieFrameCount = movie.MovieFramesWanted;
  movieSettings.pcaMovieSkipLast = MovieOptions->SkipLastFrame->isChecked();
  movieSettings.pcaMovieLoop = MovieOptions->LoopCB->isChecked();
  // The panel stretches with the window, so the window is resized by the difference the panel
  // lacks: with a window 714 wide, a panel of 690 and a wanted 800, the new width is 714 + 800 -
  // 690 = 824.
  resize(width() + MovieOptions->userX - panel->width(),
         height() + MovieOptions->userY - panel->height());
  // Comes last, as the frames must be worked out from the count, skip and loop settings just
  // stored.
  CalcMovieFrames(*this, false);
}
