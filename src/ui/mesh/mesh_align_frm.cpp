// The window, its pages and what they share: the objects of a run, the checks before it,
// the life of a job, the digitizing and drawing of point pairs.

#include "ui/mesh/mesh_align_frm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/compare/distance_thread.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/vertex_primitives.h"
#include "ui/mesh/mesh_align_glyphs.h"

namespace {

// The order is part of the behaviour: the choice group reports an item by its position here, and
// MeshSurfaceItem names the last of these positions. Inserting or moving an entry means changing
// that constant too, or the wrong choice will switch off the nearest neighbour list.
const QStringList MatchingItems{QStringLiteral("Point"), QStringLiteral("Point Neighbourhood"),
                                QStringLiteral("Normal Plane"),
                                QStringLiteral("Mesh Surface (slow)")};
// Six percentages are followed by six absolute counts. Shown in two columns, the twelve items make
// six rows, so the percentages fill the left column and the counts the right. BuildAutoPage picks
// its defaults by position: 0 is "1%" and 5 is "100%".
const QStringList SamplingItems{
    QStringLiteral("1%"),  QStringLiteral("5%"),   QStringLiteral("10%"),  QStringLiteral("25%"),
    QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("100"),  QStringLiteral("200"),
    QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("5000")};
const QStringList NearestItems{
    QStringLiteral("Approximate (fast)"), QStringLiteral("Improved approximate"),
    QStringLiteral("Exact (slow)"), QStringLiteral("Exact with normal compatibility")};
// Position of "Mesh Surface (slow)" in MatchingItems, counted from zero. It is the one matching
// choice for which the nearest neighbour list is disabled.
constexpr int MeshSurfaceItem = 3;

// The range is set before the position because a slider clamps its value to the range it has at
// that moment. A plain Qt slider starts at 0 to 99, so asking for 100 on a 1 to 200 bar would give
// 99 if the two calls were swapped.
TkzTrackBar* AlignTrackBar(QWidget* owner, const char* name, int low, int high, int position)
{
  auto* bar = Named(new TkzTrackBar(owner), name);
  bar->setOrientation(Qt::Horizontal);
  bar->setRange(low, high);
  bar->setValue(position);
  return bar;
}

QCheckBox* Check(QWidget* owner, const char* name, const QString& caption, bool checked)
{
  auto* box = Named(new QCheckBox(caption, owner), name);
  box->setChecked(checked);
  return box;
}

QPushButton* Button(QWidget* owner, const char* name, const QString& caption)
{
  return Named(new QPushButton(caption, owner), name);
}

// A track bar with its caption and its position shown beside it.
void AddTrack(QGridLayout* grid, int row, const QString& caption, TkzTrackBar* bar)
{
  // The label takes its first text from the bar, since valueChanged fires on later changes alone;
  // the bar must therefore have its starting position before it is added. The label is also the
  // context of the connection, so the connection ends when the label is destroyed.
  auto* value = new QLabel(QString::number(bar->value()), bar->parentWidget());
  QObject::connect(bar, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
  grid->addWidget(new QLabel(caption, bar->parentWidget()), row, 0);
  grid->addWidget(bar, row, 1);
  grid->addWidget(value, row, 2);
}

constexpr int HelpContext = 172;

// The glyph of a button that cannot act.
QIcon WarningGlyph()
{
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

// The box starts at "0", which CheckThreshold accepts as "no threshold", so a user who never
// touches it gets a run without a distance limit.
QLineEdit* Threshold(QWidget* owner, const char* name)
{
  auto* box = Named(new QLineEdit(QStringLiteral("0"), owner), name);
  box->setToolTip(
      QStringLiteral("Distances above the threshold will be ignored. Enter zero to disable."));
  return box;
}

}  // namespace

// Builds one radio button per item and lays them out column by column. The buttons share this
// group box as parent, and Qt makes sibling radio buttons exclusive, so checking one unchecks the
// previous one without further code.
TChoiceGroup::TChoiceGroup(const QString& caption, const QStringList& items, int columns,
                           QWidget* owner)
    : QGroupBox(caption, owner)
{
  auto* grid = new QGridLayout(this);
  // Rounds up so that a last, partly filled column still fits: 4 items in 1 column give 4 rows, 12
  // in 2 give 6, and 5 in 2 would give 3. Item 7 of 12 then lands in row 7 % 6 = 1, column 7 / 6 =
  // 1. The column count must not be zero.
  const int rows = (int(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], this);
    item->setObjectName(QStringLiteral("Item%1").arg(i));
    // A change of choice toggles two buttons, the old one off and the new one on. Passing on just
    // the "on" half makes Changed fire once per change, with the new index.
    connect(item, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Q_EMIT Changed(i);
    });
    grid->addWidget(item, i % rows, i / rows);
    items_.push_back(item);
  }
}

// Returns -1 while no button is checked, which is the state of a new group until SetItemIndex or
// the user picks one.
int TChoiceGroup::ItemIndex() const
{
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isChecked()) return int(i);
  return -1;
}

// The index must lie within the items, as there is no range check here. Choosing an item that is
// not yet checked also emits Changed, just as a click does, so handlers connected beforehand will
// run.
void TChoiceGroup::SetItemIndex(int index)
{
  items_[size_t(index)]->setChecked(true);
}

TMeshAlignFrm::TMeshAlignFrm(TMeshAlignHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  TimerPopup = NewPopupGuard(this);
  setObjectName(QStringLiteral("MeshAlignFrm"));
  setWindowTitle(QStringLiteral("Align Meshes"));
  setWindowFlag(Qt::Tool);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  layout->addWidget(PgCtrl);
  // The order fixes the tab positions. SetAlignMode opens the auto page by its number, 1, and the
  // Build calls below take their sheets by the same positions, so a reordering has to be carried
  // through all of these places.
  const std::pair<const char*, const char*> pages[] = {{"ManualSheet", "Manual Pairwise"},
                                                       {"AutoSheet", "Auto Pairwise"},
                                                       {"GlobalSheet", "Global"},
                                                       {"DistanceSheet", "Distance Map"}};
  std::array<QWidget*, 4> sheets{};
  for (size_t i = 0; i < 4; ++i) {
    sheets[i] = Named(new QWidget(PgCtrl), pages[i].first);
    PgCtrl->addTab(sheets[i], QString::fromLatin1(pages[i].second));
  }
  // All four pages have to exist before the form is first shown, because MyUpdate touches controls
  // from several of them, such as ManualAlignBut and CalcDistancesBut. A call to MyUpdate during
  // construction does nothing, since the form is not visible yet.
  BuildManualPage(sheets[0]);
  BuildAutoPage(sheets[1]);
  BuildGlobalPage(sheets[2]);
  BuildDistancePage(sheets[3]);
  ProgressBar = Named(new QProgressBar(this), "ProgressBar");
  ProgressBar->setValue(0);
  HelpBut = Button(this, "HelpBut", QStringLiteral("&Help"));
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ProgressBar, 1);
  bottom->addWidget(HelpBut);
  layout->addLayout(bottom);
  DrawMenusByProgram(this);
  AddHelpKey(this, HelpContext);
}

TMeshAlignFrm::~TMeshAlignFrm() = default;

void TMeshAlignFrm::BuildManualPage(QWidget* page)
{
  auto* layout = new QVBoxLayout(page);
  auto* info = Named(
      new QLabel(QStringLiteral("Select the Digitizer tool, then Right-Click to place points."),
                 page),
      "ManualInfoLbl");
  info->setWordWrap(true);
  const int glyph = MulDivDPI(GlyphSide);
  const auto image = [&](const char* name, TAlignGlyph picture) {
    auto* label = Named(new QLabel(page), name);
    label->setPixmap(AlignGlyphPixmap(picture, glyph));
    return label;
  };
  auto* infoRow = new QHBoxLayout;
  infoRow->addWidget(image("ImageDigitizer", TAlignGlyph::Digitizer));
  infoRow->addWidget(info, 1);
  layout->addLayout(infoRow);
  ManualAlignOptionsRG =
      Named(new TChoiceGroup(QStringLiteral("Alignment options:"),
                             {QStringLiteral("Move only"), QStringLiteral("Move and scale"),
                              QStringLiteral("Thin-Plate-Spline Warp (non-rigid alignment)")},
                             1, page),
            "ManualAlignOptionsRG");
  ManualAlignOptionsRG->SetItemIndex(0);
  layout->addWidget(ManualAlignOptionsRG);
  // Builds the box for one of the two point lists and hands the created widgets back through the
  // reference parameters. The lambdas keep a reference to the member list passed in, not to the
  // parameter, so they stay valid after this call for as long as the form lives.
  const auto pointsGroup = [&](const char* name, const QString& caption, QLabel*& counter,
                               QPushButton*& clear, QPushButton*& last, const char* clearName,
                               const char* lastName, TVd3Array& list, QLabel* picture) {
    auto* group = Named(new QGroupBox(caption, page), name);
    auto* row = new QHBoxLayout(group);
    counter = new QLabel(group);
    // The picture was created with the page as its parent; it moves into the group box so that it
    // belongs with the row it is laid out in.
    picture->setParent(group);
    row->addWidget(picture);
    clear = Button(group, clearName, QStringLiteral("Clear All"));
    last = Button(group, lastName, QStringLiteral("Delete Last Point"));
    row->addWidget(counter, 1);
    row->addWidget(clear);
    row->addWidget(last);
    connect(clear, &QPushButton::clicked, this, [this, &list] {
      list.clear();
      MyUpdate();
      host_.drawDisplay();
    });
    connect(last, &QPushButton::clicked, this, [this, &list] {
      // The button stays enabled when there are no points, and pop_back on an empty array is
      // undefined, so a click on an empty list has to stop here.
      if (list.empty()) return;
      list.pop_back();
      MyUpdate();
      host_.drawDisplay();
    });
    layout->addWidget(group);
  };
  pointsGroup("SourceGB", QStringLiteral("Source points"), MeshPtsLbl, ClearMeshPtsBut,
              DelLastMeshBut, "ClearMeshPtsBut", "DelLastMeshBut", theSourcePoints,
              image("ImageSource", TAlignGlyph::SourceMesh));
  pointsGroup("TargetGB", QStringLiteral("Target points"), TargetPtsLbl, ClearTargetPtsBut,
              DelLastTargetBut, "ClearTargetPtsBut", "DelLastTargetBut", theTargetPoints,
              image("ImageTarget", TAlignGlyph::TargetMesh));
  auto* row = new QHBoxLayout;
  ManualClearAllBut = Button(page, "ManualClearAllBut", QStringLiteral("Clear All"));
  ManualAlignBut = Button(page, "ManualAlignBut", QStringLiteral("Align"));
  row->addWidget(ManualClearAllBut);
  row->addWidget(ManualAlignBut);
  layout->addLayout(row);
  AfterClearAll =
      Check(page, "AfterClearAll", QStringLiteral("Clear all points after alignment"), true);
  layout->addWidget(AfterClearAll);
  layout->addStretch(1);
  // Clears both lists before the single update and redraw, so neither the counters nor the scene
  // show a state in which one list is empty and the other still full.
  connect(ManualClearAllBut, &QPushButton::clicked, this, [this] {
    theSourcePoints.clear();
    theTargetPoints.clear();
    MyUpdate();
    host_.drawDisplay();
  });
  connect(ManualAlignBut, &QPushButton::clicked, this, [this] { ManualAlignButClick(); });
}

void TMeshAlignFrm::BuildAutoPage(QWidget* page)
{
  auto* layout = new QVBoxLayout(page);
  AlignModeCB = Named(new QComboBox(page), "AlignModeCB");
  AlignModeCB->addItems({QStringLiteral("ICP:   Mesh-to-mesh rigid alignment"),
                         QStringLiteral("ICP:   Mesh-to-mesh non-rigid alignment"),
                         QStringLiteral("Vertex-to-vertex alignment"),
                         QStringLiteral("ICP:   Isopoints rigid alignment"),
                         QStringLiteral("ICP:   Dataset digitized points to reference mesh")});
  // Each item shows what it moves onto what; the closed list shows the same picture.
  AlignModeCB->setItemDelegate(
      new TAlignModeItemDelegate(AlignModeCB, [this](int v) { return MulDivDPI(v); }));
  AlignModeCB->setIconSize(QSize(MulDivDPI(68), MulDivDPI(22)));
  // Scaling 1000 and dividing by 1000.0 keeps the fraction of the display scale: at 125% it gives
  // 1250 / 1000.0 = 1.25, where scaling 1 directly could yield no more than a whole number.
  for (int i = 0; i < AlignModeCB->count(); ++i)
    AlignModeCB->setItemIcon(i, QIcon(AlignModePictogram(i, MulDivDPI(1000) / 1000.0)));
  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(Named(new QLabel(QStringLiteral("Align:"), page), "AlignModeLbl"));
  modeRow->addWidget(AlignModeCB, 1);
  layout->addLayout(modeRow);
  // MyUpdate uses the current mode as the page index, so pages must be added in the order of the
  // modes and of the AlignModeCB items: rigid, non-rigid, vertex to vertex, isopoints, digitized
  // points. A page added out of turn would show the settings of another mode.
  ModePages = Named(new QStackedWidget(page), "ModePages");
  layout->addWidget(ModePages);

  // Builds the settings that four of the modes share and records them in modeControls under the
  // mode. Controls a mode lacks are not assigned: matching and excludeOverhang depend on
  // withMatching, and a negative accuracyItem leaves out the sampling group. Code that walks
  // modeControls has to test for them, as showEvent does with nearest. The sheet and grid are
  // returned so that the caller can append rows of its own.
  const auto commonPage = [&](TMeshAlignMode mode, const char* prefix, bool withMatching,
                              int accuracyItem, int overlap) {
    auto* sheet = new QWidget(ModePages);
    auto* grid = new QGridLayout(sheet);
    TAutoModeControls& c = modeControls[size_t(mode)];
    const std::string p(prefix);
    c.overlap = AlignTrackBar(sheet, (p + "OverlapTB").c_str(), 1, 100, overlap);
    AddTrack(grid, 0,
             mode == mamNonRigid ? QStringLiteral("Keep inliers (%):")
                                 : QStringLiteral("Estimated &overlap (%):"),
             c.overlap);
    c.threshold = Threshold(sheet, (p + "HardThresholdEd").c_str());
    grid->addWidget(new QLabel(QStringLiteral("&Threshold (mm):"), sheet), 1, 0);
    grid->addWidget(c.threshold, 1, 1);
    int row = 2;
    if (withMatching) {
      c.matching =
          Named(new TChoiceGroup(QStringLiteral("Match Point to:"), MatchingItems, 1, sheet),
                (p + "MatchingOptRG").c_str());
      // Preselects "Point Neighbourhood" before the handler below is connected. Nothing is missed
      // by that, because the nearest neighbour list starts enabled, which is the right state for
      // this choice.
      c.matching->SetItemIndex(1);
      grid->addWidget(c.matching, row++, 0, 1, 3);
    }
    if (accuracyItem >= 0) {
      c.accuracy =
          Named(new TChoiceGroup(QStringLiteral("Point sampling:"), SamplingItems, 2, sheet),
                (p + "AccuracyRG").c_str());
      c.accuracy->SetItemIndex(accuracyItem);
      grid->addWidget(c.accuracy, row++, 0, 1, 3);
    }
    // These two modes are both built with withMatching set, so c.matching exists when the
    // connection below uses it. SetControlsEnabled relies on the same pairing: wherever nearest is
    // set, matching is set too.
    if (mode == mamRigid || mode == mamNonRigid) {
      c.nearestLbl = new QLabel(QStringLiteral("Nearest Neighbour Point Search:"), sheet);
      c.nearest = Named(new QComboBox(sheet), (p + "NearestNCB").c_str());
      c.nearest->addItems(NearestItems);
      grid->addWidget(c.nearestLbl, row, 0);
      grid->addWidget(c.nearest, row++, 1, 1, 2);
      QLabel* label = c.nearestLbl;
      QComboBox* list = c.nearest;
      // A search list has no use while points are matched to the mesh surface.
      connect(c.matching, &TChoiceGroup::Changed, this, [label, list](int item) {
        label->setEnabled(item != MeshSurfaceItem);
        list->setEnabled(item != MeshSurfaceItem);
      });
    }
    c.iterations = AlignTrackBar(sheet, (p + "IterationsTB").c_str(), 1, 100, 50);
    AddTrack(grid, row++, QStringLiteral("Iterations:"), c.iterations);
    if (withMatching) {
      c.excludeOverhang =
          Check(sheet, (p + "AlignExOverhangCB").c_str(),
                QStringLiteral("Exclude overhangs (do not match to boundary)"), true);
      grid->addWidget(c.excludeOverhang, row++, 0, 1, 3);
    }
    ModePages->addWidget(sheet);
    return std::make_pair(sheet, grid);
  };

  auto [rigid, rigidGrid] = commonPage(mamRigid, "", true, 0, 80);
  // The extra rows go below whatever commonPage has placed. For the rigid page that is overlap,
  // threshold, matching, sampling, nearest neighbour, iterations and overhangs in rows 0 to 6, so
  // the first extra row is 7.
  int row = rigidGrid->rowCount();
  RobustAlignCB =
      Check(rigid, "RobustAlignCB", QStringLiteral("Test different starting positions:"), false);
  RandomPositionsTB = AlignTrackBar(rigid, "RandomPositionsTB", 1, 100, 20);
  rigidGrid->addWidget(RobustAlignCB, row++, 0, 1, 3);
  AddTrack(rigidGrid, row++, QString(), RandomPositionsTB);
  AlignUseSelectionCB = Check(rigid, "AlignUseSelectionCB",
                              QStringLiteral("Use selected area of Source mesh"), false);
  AlignScaleSameSizeCB = Check(rigid, "AlignScaleSameSizeCB",
                               QStringLiteral("Scale Source mesh to Target centroid size"), false);
  rigidGrid->addWidget(AlignUseSelectionCB, row++, 0, 1, 3);
  rigidGrid->addWidget(AlignScaleSameSizeCB, row++, 0, 1, 3);

  auto [nonRigid, nonRigidGrid] = commonPage(mamNonRigid, "NonR", true, -1, 100);
  row = nonRigidGrid->rowCount();
  NonRInitialSmoothingTB = AlignTrackBar(nonRigid, "NonRInitialSmoothingTB", 1, 200, 100);
  NonRFinalSmoothingTB = AlignTrackBar(nonRigid, "NonRFinalSmoothingTB", 0, 100, 0);
  NonRRingTB = AlignTrackBar(nonRigid, "NonRRingTB", 1, 10, 1);
  AddTrack(nonRigidGrid, row++, QStringLiteral("Smoothing steps. Start:"), NonRInitialSmoothingTB);
  AddTrack(nonRigidGrid, row++, QStringLiteral("End:"), NonRFinalSmoothingTB);
  AddTrack(nonRigidGrid, row++, QStringLiteral("Averaging area:"), NonRRingTB);

  auto* v2v = new QWidget(ModePages);
  auto* v2vLayout = new QVBoxLayout(v2v);
  auto* v2vText = Named(
      new QLabel(QStringLiteral("Match vertex to vertex using the vertex index. Meshes should "
                                "have the same number of vertices."),
                 v2v),
      "Label24");
  v2vText->setWordWrap(true);
  NumSelectedVerticesLbl = Named(new QLabel(v2v), "NumSelectedVerticesLbl");
  AutoV2VSelectedOnlyCB =
      Check(v2v, "AutoV2VSelectedOnlyCB", QStringLiteral("Use selected vertices of Source"), false);
  v2vLayout->addWidget(v2vText);
  v2vLayout->addWidget(NumSelectedVerticesLbl);
  v2vLayout->addWidget(AutoV2VSelectedOnlyCB);
  v2vLayout->addStretch(1);
  ModePages->addWidget(v2v);

  commonPage(mamIsoPoints, "Iso", false, 5, 80);
  commonPage(mamDigPoints, "Dataset", true, -1, 80);
  // The dataset page has no list of its own: its choice drives the rigid page's.
  connect(modeControls[mamDigPoints].matching, &TChoiceGroup::Changed, this, [this](int item) {
    modeControls[mamRigid].nearest->setEnabled(item != MeshSurfaceItem);
    modeControls[mamRigid].nearestLbl->setEnabled(item != MeshSurfaceItem);
  });
  // Connected after the combo box has been filled, so the change from no item to the first one
  // while filling does not reach MyUpdate.
  connect(AlignModeCB, &QComboBox::currentIndexChanged, this, [this] { MyUpdate(); });

  auto* buttons = new QHBoxLayout;
  AlignAutoWarningIm = Named(new QLabel(page), "AlignAutoWarningIm");
  AlignAutoWarningIm->setPixmap(WarningGlyph().pixmap(16, 16));
  AlignAutoWarningIm->hide();
  AutoAlignBut = Button(page, "AutoAlignBut", QStringLiteral("Align"));
  ResultsBut = Named(new QToolButton(page), "ResultsBut");
  ResultsBut->setText(QStringLiteral("Results"));
  ResultsMenu = Named(new QMenu(ResultsBut), "ResultsMenu");
  AddMenuTitle(ResultsMenu, QStringLiteral("Results"), "ResultsTitle");
  ResultsPopRetainGlobal =
      Named(ResultsMenu->addAction(QStringLiteral("Keep for Global Alignment")),
            "ResultsPopRetainGlobal");
  ResultsPopCopyDistances =
      Named(ResultsMenu->addAction(QStringLiteral("Copy Distances to Clipboard")),
            "ResultsPopCopyDistances");
  ResultsPopCopyDistances->setToolTip(QStringLiteral("Copy Distances"));
  ResultsPopCopyDistances->setStatusTip(
      QStringLiteral("Copy distances between corresponding points to the Clipboard."));
  connect(ResultsBut, &QToolButton::clicked, this,
          [this] { PopupGuardedMenu(*TimerPopup, *ResultsMenu, *ResultsBut); });
  // The actions are brought up to date at the moment the menu opens, so code that changes
  // PairDistances or LastICPResult need not touch the menu. Keeping a result needs both meshes and
  // at least one target point; copying needs at least one distance.
  connect(ResultsMenu, &QMenu::aboutToShow, this, [this] {
    ResultsPopCopyDistances->setEnabled(!PairDistances.empty());
    ResultsPopRetainGlobal->setEnabled(LastICPResult.source && LastICPResult.target &&
                                       !LastICPResult.targetPoints.empty());
  });
  connect(ResultsPopCopyDistances, &QAction::triggered, this, [this] { CopyPairDistances(); });
  connect(ResultsPopRetainGlobal, &QAction::triggered, this,
          [this] { ResultsPopRetainGlobalClick(); });
  buttons->addWidget(AlignAutoWarningIm);
  buttons->addWidget(AutoAlignBut, 1);
  buttons->addWidget(ResultsBut);
  layout->addLayout(buttons);
  connect(AutoAlignBut, &QPushButton::clicked, this, [this] { AutoAlignButClick(); });
}

void TMeshAlignFrm::BuildGlobalPage(QWidget* page)
{
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Objects registered by pairwise alignment:"), page));
  GlobalObjectsLB = Named(new QListWidget(page), "GlobalObjectsLB");
  GlobalObjectsLB->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(GlobalObjectsLB, 1);
  layout->addWidget(
      new QLabel(QStringLiteral("Check an entry to include it in global alignment"), page));
  auto* grid = new QGridLayout;
  GlobalIterTB = AlignTrackBar(page, "GlobalIterTB", 0, 100, 50);
  AddTrack(grid, 0, QStringLiteral("Iterations:"), GlobalIterTB);
  layout->addLayout(grid);
  GlobalAlignBut = Button(page, "GlobalAlignBut", QStringLiteral("Align"));
  layout->addWidget(GlobalAlignBut);

  GlobalListMenu = Named(new QMenu(this), "GlobalListMenu");
  const std::pair<const char*, const char*> tagged[] = {{"GlobalCheckAll", "Check All"},
                                                        {"GlobalUncheckAll", "Uncheck All"},
                                                        {"GlobalInvert", "Invert"}};
  // The tag runs from 1 while the table is indexed from 0, hence tag - 1. GlobalMenuClick receives
  // the tag itself: 1 checks all, 2 unchecks all, 3 inverts.
  for (int tag = 1; tag <= 3; ++tag) {
    QAction* item = GlobalListMenu->addAction(QString::fromLatin1(tagged[tag - 1].second));
    item->setObjectName(QLatin1String(tagged[tag - 1].first));
    connect(item, &QAction::triggered, this, [this, tag] { GlobalMenuClick(tag); });
  }
  GlobalListMenu->addSeparator();
  QAction* deleteSelected =
      Named(GlobalListMenu->addAction(QStringLiteral("Delete Selected")), "GlobalDeleteSel");
  QAction* deleteAll =
      Named(GlobalListMenu->addAction(QStringLiteral("Delete All")), "GlobalDeleteAll");
  connect(deleteSelected, &QAction::triggered, this, [this] { GlobalListDeleteSelClick(); });
  connect(deleteAll, &QAction::triggered, this, [this] { GlobalListDeleteAllClick(); });
  connect(GlobalObjectsLB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    GlobalListMenu->popup(GlobalObjectsLB->viewport()->mapToGlobal(at));
  });
  // A tick made by hand is the entry's flag, as the menu's ticks are.
  connect(GlobalObjectsLB, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // List rows and GlobalICPList entries correspond by position. The signal also fires when code
    // changes an item, and row() gives -1 for an item that is not in the list, so the index is
    // checked against both ends before it is used.
    const int row = GlobalObjectsLB->row(item);
    if (row >= 0 && size_t(row) < GlobalICPList.size())
      GlobalICPList[size_t(row)].active = item->checkState() == Qt::Checked;
  });
  connect(GlobalAlignBut, &QPushButton::clicked, this, [this] { GlobalAlignButClick(); });
}

// Brings the controls in line with the stored state each time the form is shown, since MyUpdate
// skips its work while the form is hidden. Qt has already marked the widget visible when this
// event arrives, so the MyUpdate at the end does run.
void TMeshAlignFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FillLUTList();
  DistRMSDedit->setText(Q(Format("%.6g", {DistRMSD}, DefaultLocaleFormatSettings())));
  DistAVEedit->setText(Q(Format("%.6g", {DistAverage}, DefaultLocaleFormatSettings())));
  DistMapPageCtrl->setTabText(0, Histo.linearAxis ? QStringLiteral("Histogram (linear axis)")
                                                  : QStringLiteral("Histogram (log axis)"));
  AutoRangeClick();
  FitComboDropDownOnDrop(AlignModeCB, MulDivDPI(80));
  for (const TAutoModeControls& c : modeControls)
    if (c.nearest) FitComboDropDownOnDrop(c.nearest, 0);
  MyUpdate();
}

// Refreshes the main window's actions and redraws the scene after the form has gone.
void TMeshAlignFrm::hideEvent(QHideEvent* event)
{
  TBaseForm::hideEvent(event);
  host_.updateActionsAndMenus();
  host_.drawDisplay();
}

// Looks the objects up afresh on each call, so the result follows the current selection and holds
// no ownership. The selected child is tried as a mesh and as a radiograph; a failed cast gives
// null, so source is null when a dataset is selected. The target comes from the reference object
// and may be the same mesh as the source, which callers must test for.
TMeshAlignFrm::TAlignObjects TMeshAlignFrm::GetAlignObjects() const
{
  TAlignObjects o;
  TQXPatient* patient = host_.currentPatient();
  if (!patient) return o;
  o.source = dynamic_cast<TMeshSurface*>(patient->SelectedChild);
  o.dataset = dynamic_cast<TRadiograph*>(patient->SelectedChild);
  o.target = dynamic_cast<TMeshSurface*>(host_.referenceObject());
  return o;
}

// Anything outside the known modes, including the -1 of a combo box with no current item, counts
// as the rigid mode, so the result can be used as an index into modeControls and ModePages.
TMeshAlignMode TMeshAlignFrm::CurrentAlignMode() const
{
  const int item = AlignModeCB->currentIndex();
  return item >= mamNonRigid && item <= mamDigPoints ? TMeshAlignMode(item) : mamRigid;
}

void TMeshAlignFrm::SetAlignMode(TMeshAlignMode mode)
{
  AlignModeCB->setCurrentIndex(int(mode));
  PgCtrl->setCurrentIndex(1);
}

// Rebuilds what the form shows from the point lists, the selection and the mode. It may be called
// after any change, because it derives everything again and returns at once while hidden.
void TMeshAlignFrm::MyUpdate()
{
  if (!isVisible()) return;
  const TAlignObjects o = GetAlignObjects();
  MeshPtsLbl->setText(Q(Format("Source points: %d", {int(theSourcePoints.size())})));
  TargetPtsLbl->setText(Q(Format("Target points: %d", {int(theTargetPoints.size())})));
  RefreshGlobalList();
  ModePages->setCurrentIndex(CurrentAlignMode());
  // Starts from "none selected" and raises it if the source has selected vertices, so a missing
  // mesh and a mesh without a selection end in the same state: zero shown and the check box
  // disabled.
  NumSelectedVerticesLbl->setText(Q(Format("Selected vertices: %d", {0})));
  AutoV2VSelectedOnlyCB->setEnabled(false);
  if (o.source) {
    const int32_t selected = o.source->SelectedVerticesCount();
    if (selected > 0) {
      AutoV2VSelectedOnlyCB->setEnabled(true);
      NumSelectedVerticesLbl->setText(Q(Format("Selected vertices: %d", {selected})));
    }
  }
  // The buttons that cannot act show the warning glyph.
  const QIcon blocked = o.source && o.target && o.source != o.target ? QIcon() : WarningGlyph();
  ManualAlignBut->setIcon(blocked);
  CalcDistancesBut->setIcon(blocked);
  UpdateWarning(o);
}

// Finds the first reason why the current mode cannot run and shows it as the hint of the warning
// image. The order matters: the comparison of vertex counts dereferences both meshes and is
// reached after the branches for a null source and a null target. With 5000 vertices against 4998,
// the vertex mode warns and the rigid mode does not.
void TMeshAlignFrm::UpdateWarning(const TAlignObjects& o)
{
  QString hint;
  if (CurrentAlignMode() == mamDigPoints) {
    if (!o.dataset)
      hint = QStringLiteral(
          "The currently selected object is a Mesh and it is not compatible with this alignment "
          "mode.##Please choose a Mesh alignment mode, or select a Dataset object.|");
    else if (!o.target)
      hint = QStringLiteral(
          "There is no selected Reference mesh.##Please set a Mesh as the Reference object.|");
  } else if (!o.source) {
    hint = QStringLiteral(
        "The currently selected object is a Dataset and it is not compatible with this alignment "
        "mode.##Please choose a Dataset alignment mode, or select a Mesh object.|");
  } else if (!o.target) {
    hint = QStringLiteral(
        "There is no selected Reference mesh.##Please set a Mesh as the Reference object.|");
  } else if (o.source == o.target) {
    hint = QStringLiteral(
        "The mesh is the same as the target mesh.##Please set another mesh as the Reference "
        "object.|");
  } else if (CurrentAlignMode() == mamV2V &&
             o.source->vertices.size() != o.target->vertices.size()) {
    hint = QStringLiteral(
        "The two meshes do not have the same number of vertices.##The selected alignment mode "
        "is a vertex-to-vertex alignment.|");
  }
  AlignAutoWarningIm->setVisible(!hint.isEmpty());
  SetControlHint(AlignAutoWarningIm, hint);
  AutoAlignBut->setIcon(hint.isEmpty() ? QIcon() : WarningGlyph());
}

void TMeshAlignFrm::Refuse(const char* title, const char* text)
{
  ShowTaskMessage(this, QString::fromUtf8(title), QString::fromUtf8(text), tdiNone, tcbClose,
                  tcbClose);
}

// Returns true when there are two different meshes, and otherwise tells the user the first thing
// that is missing. forDistances changes the title of the first message and nothing in the test
// itself.
bool TMeshAlignFrm::CheckMeshes(const TAlignObjects& o, bool forDistances)
{
  if (!o.source) {
    Refuse(forDistances ? "Cannot process, no mesh selected" : "Cannot align, no mesh selected",
           "Select a mesh as the current object.");
  } else if (!o.target) {
    Refuse("No mesh selected as Reference", "Select a mesh as the Reference Object.");
  } else if (o.source == o.target) {
    Refuse("Cannot process mesh with itself", "Set another mesh as the Reference object.");
  } else {
    return true;
  }
  return false;
}

// Tests whether the first object may be moved relative to the second. A lock group of 0 means not
// locked, so two objects with 0 pass. Equal non-zero groups count as locked together when the
// parent is the same too: group 2 and group 2 under one parent are refused, under different
// parents they are not. Only the moved object must be free of a pin; a pinned target is no
// obstacle.
bool TMeshAlignFrm::CheckMoved(TRadChild& moved, TRadChild& target, bool dataset)
{
  if (moved.lockGroup != 0 && moved.lockGroup == target.lockGroup &&
      moved.parent == target.parent) {
    if (dataset)
      Refuse("Cannot align; mesh and dataset are locked together",
             "Unlock the mesh from the dataset.");
    else
      Refuse("Cannot align; meshes are locked together", "Unlock the mesh from the target.");
    return false;
  }
  if (moved.pinned) {
    Refuse("Object is pinned",
           "Pinned objects cannot be moved. Un-pin the object to allow movement.");
    return false;
  }
  return true;
}

// Reads the number in the user's locale format. A negative entry parses and may already have been
// written to value, so callers should use value only after a true result. Zero is accepted and
// means no limit.
bool TMeshAlignFrm::CheckThreshold(QLineEdit* box, double& value)
{
  if (TryStrToFloat(box->text().toStdString(), value, DefaultLocaleFormatSettings()) && value >= 0)
    return true;
  BalloonTip->Show(
      box, 3, QStringLiteral("Entry is not valid"),
      QStringLiteral("Enter a number greater than zero. Enter zero to ignore the hard threshold."));
  return false;
}

// With the option off, or with a target that has connectivity, there is nothing to object to. The
// refusal is shown at the check box, which is the control the user has to change.
bool TMeshAlignFrm::CheckOverhang(QCheckBox* box, const TMeshSurface& target)
{
  if (!box->isChecked() || target.HasConnectivity()) return true;
  BalloonTip->Show(
      box, 3, QStringLiteral("No movement is possible"),
      QStringLiteral(
          "The target mesh has no connectivity. Excluding overhangs essentially excludes "
          "the whole mesh."));
  return false;
}

// Locks the user interface for a run and leaves a single button usable, under a caption for the
// running state. Each call has to be matched by EndJob, which undoes the cursor, the main window
// and the controls.
void TMeshAlignFrm::StartJob(QPushButton* button, const char* caption, int steps)
{
  host_.enableMainWindow(false);
  SetControlsEnabled(false);
  // Must follow the disabling above, which includes this button. It works because the button is a
  // direct child of the page: Qt keeps a child disabled while its parent is, so a button placed
  // inside a group box would stay dead during the job.
  button->setEnabled(true);
  button->setText(QString::fromLatin1(caption));
  ProgressBar->setValue(0);
  // A Qt progress bar whose minimum and maximum are both 0 shows a busy animation instead of
  // progress, so a job with 0 steps gets a maximum of 1.
  ProgressBar->setMaximum(std::max(steps, 1));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  jobRunning_ = true;
  jobOpen_ = true;
}

// May be called more than once for a job. The running flag is cleared every time, but the rest is
// done just once, guarded by jobOpen_: the override cursor is a stack in Qt, and a second restore
// could remove a cursor set by someone else.
void TMeshAlignFrm::EndJob(QPushButton* button, const char* caption)
{
  jobRunning_ = false;
  if (!jobOpen_) return;
  jobOpen_ = false;
  QApplication::restoreOverrideCursor();
  host_.enableMainWindow(true);
  SetControlsEnabled(true);
  ProgressBar->setValue(0);
  button->setText(QString::fromLatin1(caption));
}

// Switches the direct children of the current page; Qt carries the disabled state down to their
// descendants. The tab bar is locked as well, so that enabling later acts on the same page that
// was disabled.
void TMeshAlignFrm::SetControlsEnabled(bool enable)
{
  // While a job runs the pages stay where they are.
  PgCtrl->tabBar()->setEnabled(enable);
  for (QWidget* w : PgCtrl->currentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setEnabled(enable);
  // Enabling everything at once would also wake controls that their options keep disabled, so the
  // rules for the single controls are applied again below, after the blanket enable.
  if (!enable) return;
  for (TAutoModeControls& c : modeControls)
    if (c.nearest) {
      const bool byVertex = c.matching->ItemIndex() != MeshSurfaceItem;
      c.nearest->setEnabled(byVertex);
      c.nearestLbl->setEnabled(byVertex);
    }
  const bool byIndex = DistanceVertexByIdxCB->isChecked();
  ExcludeOverhangCB->setEnabled(!byIndex);
  DistanceAbsoluteCB->setEnabled(!byIndex);
  ApplyDistanceMapToTex->setEnabled(DistanceMesh);
  AutoRangeClick();
  MyUpdate();
}

// Waits on the calling thread without freezing the windows: it tests done, sleeps 5 ms, handles
// pending events and tests again. Handlers can run in the middle of the caller because of that,
// for instance for the button StartJob leaves enabled, so state the caller holds may change across
// this call. If done is true at the start, no events are handled.
void TMeshAlignFrm::PumpUntil(const std::function<bool()>& done)
{
  while (!done()) {
    QThread::msleep(5);
    QApplication::processEvents();
  }
}

// Casts the ray at both meshes and adds one point to the list of the mesh it meets first. Nothing
// is added unless there are two different meshes and at least one is hit. The lists grow
// independently, and their entries are paired by position, so the order of clicking decides which
// points belong together.
void TMeshAlignFrm::DigitizePoint(const vectord3& origin, const vectord3& direction)
{
  const TAlignObjects o = GetAlignObjects();
  if (!o.source || !o.target || o.source == o.target) return;
  // Gives the hit point and its squared distance from the ray's origin. Squared values are enough
  // for finding the nearer hit, so no root is taken. A hidden mesh counts as missed and cannot
  // catch a point the user meant for the visible one.
  const auto hit = [&](const TMeshSurface& mesh, vectord3& at, double& squared) {
    if (!mesh.visible() || mesh.TriRayIntersection(origin, direction, at, false) < 0) return false;
    squared = 0;
    for (int k = 0; k < 3; ++k) squared += (at[k] - origin[k]) * (at[k] - origin[k]);
    return true;
  };
  vectord3 onSource{}, onTarget{};
  double toSource = 0, toTarget = 0;
  const bool sourceHit = hit(*o.source, onSource, toSource);
  const bool targetHit = hit(*o.target, onTarget, toTarget);
  if (!sourceHit && !targetHit) return;
  // The nearer hit; on a tie the target.
  if (targetHit && (!sourceHit || toTarget <= toSource))
    theTargetPoints.push_back(
        {double(float(onTarget[0])), double(float(onTarget[1])), double(float(onTarget[2]))});
  else
    theSourcePoints.push_back(
        {double(float(onSource[0])), double(float(onSource[1])), double(float(onSource[2]))});
  MyUpdate();
}

// Draws source points in cyan, target points in red and a green line between the points of each
// pair. The points of kept pairs come first and do not depend on the two lists, so they appear
// even when no point has been digitized.
void TMeshAlignFrm::DrawPointsOGL() const
{
  DrawKeptPairPoints();
  // Ties the markers to the zoom: at an extent of 100 units the size is 2, and at 10 units it is
  // 0.2, so markers keep about the same size on screen.
  const float size = float(0.02 * host_.zoomExtent());
  DrawPass.CurrentColor = {0, 1, 1, 1};
  for (const vectord3& p : theSourcePoints)
    GLDrawMarker(float(p[0]), float(p[1]), float(p[2]), size, oglmCircle, nullptr);
  DrawPass.CurrentColor = {1, 0, 0, 1};
  for (const vectord3& p : theTargetPoints)
    GLDrawMarker(float(p[0]), float(p[1]), float(p[2]), size, oglmCircle, nullptr);
  // Points pair up by position as far as the shorter list goes. Five source points and three
  // target points give three lines, that is six vertices, and the last two source points remain
  // without a line.
  const size_t pairs = std::min(theSourcePoints.size(), theTargetPoints.size());
  if (pairs == 0) return;
  TV3Array lines;
  for (size_t i = 0; i < pairs; ++i) {
    lines.push_back(
        {float(theSourcePoints[i][0]), float(theSourcePoints[i][1]), float(theSourcePoints[i][2])});
    lines.push_back(
        {float(theTargetPoints[i][0]), float(theTargetPoints[i][1]), float(theTargetPoints[i][2])});
  }
  DrawPass.CurrentColor = {0, 1, 0, 1};
  GLDrawVertices(GL_LINES, lines);
}

void TMeshAlignFrm::DrawKeptPairPoints() const
{
  // Red points about 1.5 world units across on each visible mesh of a kept pair.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Half the viewport width times the first projection element gives pixels per world unit in an
  // orthographic view. For 800 pixels across 100 units that element is 0.02, so 400 * 0.02 * 1.5 =
  // 12 pixels.
  float size = float(double(viewport[2] / 2) * ProjectionStack->GetMatrix()[0] * 1.5);
  // Written as a negation so that NaN is caught along with zero and negative values; glPointSize
  // accepts positive sizes only.
  if (!(size > 0)) size = 1.0f;
  glPointSize(size);
  DrawPass.CurrentColor = {1, 0, 0, 1};
  for (const TglobalICPStruct& e : GlobalICPList)
    for (const auto& [mesh, points] :
         {std::pair{e.source.get(), &e.sourcePoints}, std::pair{e.target.get(), &e.targetPoints}}) {
      if (!mesh || !mesh->visible() || points->empty()) continue;
      TV3Array placed;
      for (const vectord3& p : *points) {
        // Kept points are stored in the mesh's own coordinates and placed by its matrix at each
        // drawing, so they follow the mesh when it is moved after the pair was kept.
        const vectord3 q = MatrixTransformPoint3D(p, mesh->theMatrix);
        placed.push_back({float(q[0]), float(q[1]), float(q[2])});
      }
      GLDrawVertices(GL_POINTS, placed);
    }
  // The point size is OpenGL state that outlasts this call, so it is put back to the default of 1
  // for whatever is drawn next.
  glPointSize(1.0f);
}
