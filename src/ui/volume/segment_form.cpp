/*
 * Builds the segmentation window in code and connects its controls to the labels and thresholds of
 * the volume in theVol. Control handlers change the volume or the tool settings and then ask for a
 * redraw through links_; UpdateContents goes the other way and copies volume and settings into the
 * controls. Both directions share updating_: while it is set, the handlers of the setting controls
 * ignore the signals that filling those controls causes. Label numbers 0..7 are the same as the
 * positions in both label combo boxes, and the selection tools themselves are program actions that
 * the sticky buttons trigger and mirror.
 */
#include "ui/volume/segment_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/graphics/colour_conversions.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/position_tip.h"
#include "framework/widgets/qcolor_conversions.h"
#include "framework/widgets/task_message.h"
#include "image/processing/auto_thresholds.h"
#include "document/patient/rad_dirty.h"
#include "volume/record/raw_volume.h"

namespace {

// The hint holds two texts split by a bar: "Clear Labels|Clear all labels." gives the tool tip
// "Clear Labels" and the status tip "Clear all labels." A hint without a bar becomes the tool tip
// and leaves the status tip empty.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const char* hint = nullptr)
{
  auto* b = Named(new QPushButton(caption, parent), name);
  if (hint) {
    const QString both = QString::fromUtf8(hint);
    b->setToolTip(both.section(QLatin1Char('|'), 0, 0));
    b->setStatusTip(both.section(QLatin1Char('|'), 1));
  }
  return b;
}

// Button ids count from 0 in the order of items, and callers store or pass on these ids as setting
// values, so reordering the items changes their meaning. chosen must be the position of an item,
// because the button found for it is used without a null check.
QButtonGroup* Radios(QWidget* parent, QLayout* layout, const char* name, const QString& caption,
                     std::initializer_list<const char*> items, int chosen)
{
  auto* box = Named(new QGroupBox(caption, parent), name);
  auto* inner = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* r = new QRadioButton(QString::fromUtf8(item), box);
    r->setObjectName(QString::fromLatin1(name) + QString::number(id));
    group->addButton(r, id++);
    inner->addWidget(r);
  }
  group->button(chosen)->setChecked(true);
  layout->addWidget(box);
  return group;
}

QSlider* Track(QWidget* parent, const char* name, int lo, int hi, int position)
{
  auto* s = Named(new QSlider(Qt::Horizontal, parent), name);
  // The range has to come first: a slider cuts its value to the current range, and Qt's default
  // maximum of 99 would turn a position of 100 into 99.
  s->setRange(lo, hi);
  s->setValue(position);
  return s;
}

void SetChecked(QButtonGroup* group, int id)
{
  // An id without a button leaves the current choice alone. Checking a button from code does not
  // emit idClicked, so this does not run the handlers connected to that signal.
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

QIcon LabelSwatch(const tagRGBTRIPLE& c)
{
  QPixmap square(18, 14);
  square.fill(ToQColor(c));
  // The outline covers pixels 0..17 by 0..13, the whole 18 by 14 square. The temporary painter is
  // destroyed at the end of this statement, so painting has ended before the pixmap goes into the
  // icon.
  QPainter(&square).drawRect(0, 0, 17, 13);
  return QIcon(square);
}

// The captions under the low and the high end of a track bar.
void EndLabels(QWidget* parent, QBoxLayout* layout, const QString& low, const QString& high)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(low, parent));
  row->addStretch();
  row->addWidget(new QLabel(high, parent));
  layout->addLayout(row);
}

// A direction's position here is its radio button id and the number stored in RGThresDir, so the
// order is part of the setting's meaning.
const char* const SpreadDirections[] = {"3D", "YZ plane", "XZ plane", "XY plane"};

constexpr int32_t kSegmentationHelpContext = 227;

}  // namespace

TSegmentForm::TSegmentForm(TSegmentFormLinks& links, QWidget* owner)
    : TBaseForm(owner), links_(links)
{
  setObjectName(QStringLiteral("SegmentForm"));
  setWindowTitle(QStringLiteral("Segmentation"));
  setWindowFlag(Qt::Tool);
  setModal(false);
  // Stays set until the constructor ends, so signals sent while the controls are being built and
  // filled do not write into the settings.
  updating_ = true;
  auto* layout = new QHBoxLayout(this);
  // The window is as wide as what shows: narrower with the drawer closed or out of sight.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(MakeMainPanel());
  DrawerBut = Button(this, "DrawerImage", QStringLiteral(">"));
  DrawerBut->setFixedWidth(14);
  layout->addWidget(DrawerBut);
  PCopy = MakeDrawer();
  layout->addWidget(PCopy);
  PCopy->hide();
  // The drawer's own visibility is the state that is toggled, and the arrow is derived from it
  // afterwards: "<" while the drawer is open, ">" while it is closed.
  connect(DrawerBut, &QPushButton::clicked, this, [this] {
    PCopy->setVisible(!PCopy->isVisible());
    DrawerBut->setText(PCopy->isVisible() ? QStringLiteral("<") : QStringLiteral(">"));
  });
  // Has to follow MakeMainPanel, which creates the buttons that are bound here.
  BindToolActions();
  AddHelpKey(this, kSegmentationHelpContext);
  updating_ = false;
}

// Creates the controls page by page and connects the handlers at the end, when the controls they
// refer to exist. The tool buttons get no click handler here; BindToolActions ties them to their
// actions later. Labels start blank and are filled in by UpdateContents.
QWidget* TSegmentForm::MakeMainPanel()
{
  auto* panel = Named(new QWidget(this), "PMain");
  auto* column = new QVBoxLayout(panel);
  auto* top = new QHBoxLayout;
  ClearSB = Button(panel, "ClearSB", QStringLiteral("Clear"), "Clear Labels|Clear all labels.");
  InvertSB = Button(panel, "InvertSB", QStringLiteral("Invert"), "Invert Selection|Invert selection.");
  ActiveSelCB = Named(new QComboBox(panel), "ActiveSelCB");
  PanelTempColor = Button(panel, "PanelTempColor", QString(), "Click here to change the colour.");
  PanelTempColor->setFixedWidth(24);
  RenameBut = Button(panel, "RenameBut", QStringLiteral("Rename..."));
  for (QWidget* w : std::initializer_list<QWidget*>{ClearSB, InvertSB, ActiveSelCB, PanelTempColor, RenameBut})
    top->addWidget(w);
  column->addLayout(top);
  FillLabelCombo(ActiveSelCB);

  PgCtrl = Named(new QTabWidget(panel), "PgCtrl");
  column->addWidget(PgCtrl);
  // Makes the page a child of the tab control and adds it at once, so the tabs appear in the order
  // of the calls below.
  auto page = [this](const char* name, const QString& caption) {
    auto* w = Named(new QWidget(PgCtrl), name);
    PgCtrl->addTab(w, caption);
    return w;
  };

  // Global: threshold ranges, morphology, statistics.
  QWidget* global = page("TabGlobal", QStringLiteral("Global"));
  auto* g = new QVBoxLayout(global);
  auto* range = new QGroupBox(QStringLiteral("Select by Threshold Range:"), global);
  auto* rl = new QFormLayout(range);
  MinThresholdEd = Named(new QLineEdit(range), "MinThresholdEd");
  MaxThresholdEd = Named(new QLineEdit(range), "MaxThresholdEd");
  rl->addRow(QStringLiteral("Minimum Threshold:"), MinThresholdEd);
  rl->addRow(QStringLiteral("Maximum Threshold:"), MaxThresholdEd);
  SelectThresholdMinBut = Button(range, "SelectThresholdMinBut", QStringLiteral("Select: x <= min"));
  ThresholdApplySB = Button(range, "ThresholdApplySB", QStringLiteral("Select: min <= x <= max"));
  SelectThresholdMaxBut = Button(range, "SelectThresholdMaxBut", QStringLiteral("Select: x >= max"));
  FillThresholdsFromIsoBut = Button(range, "FillThresholdsFromIsoBut", QStringLiteral("Fill from Isovalues"));
  for (QWidget* w : std::initializer_list<QWidget*>{SelectThresholdMinBut, ThresholdApplySB, SelectThresholdMaxBut,
                                                    FillThresholdsFromIsoBut})
    rl->addRow(w);
  g->addWidget(range);
  auto* morph = new QGroupBox(QStringLiteral("Morphological:"), global);
  auto* ml = new QHBoxLayout(morph);
  DilateBut = Button(morph, "DilateBut", QStringLiteral("Dilate"), "Dilate|Dilate.");
  ErodeBut = Button(morph, "ErodeBut", QStringLiteral("Erode"), "Erode|Erode.");
  ml->addWidget(DilateBut);
  ml->addWidget(ErodeBut);
  g->addWidget(morph);
  CalcStatsBut = Button(global, "CalcStatsBut", QStringLiteral("Statistics of Selected..."),
                        "Calculate Statistics|Calculate volume, area and density statistics of selected voxels.");
  g->addWidget(CalcStatsBut);

  // Automatic thresholds.
  QWidget* autoPage = page("TabAutoThreshold", QStringLiteral("Auto"));
  auto* a = new QFormLayout(autoPage);
  ThresholdAutoCB = Named(new QComboBox(autoPage), "ThresholdAutoCB");
  ThresholdAutoCB->addItem(QStringLiteral("Otsu"));
  ThresholdAutoClassesCB = Named(new QComboBox(autoPage), "ThresholdAutoClassesCB");
  ThresholdAutoClassesCB->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  // Position 1 is the entry "3". ApplyAutoThresholds converts the entry's text to a number to get
  // the class count, so the entries have to stay plain integers.
  ThresholdAutoClassesCB->setCurrentIndex(1);
  AutoThresholdApplyBut = Button(autoPage, "AutoThresholdApplyBut", QStringLiteral("Apply"));
  AutoThresholdsLB = Named(new QListWidget(autoPage), "AutoThresholdsLB");
  AutoSetThresholdPrimaryBut = Button(autoPage, "AutoSetThresholdPrimaryBut", QStringLiteral("Set Primary"));
  AutoSetThresholdSecondaryBut = Button(autoPage, "AutoSetThresholdSecondaryBut", QStringLiteral("Set Secondary"));
  a->addRow(QStringLiteral("Thresholding method:"), ThresholdAutoCB);
  a->addRow(QStringLiteral("Number of classes:"), ThresholdAutoClassesCB);
  a->addRow(AutoThresholdApplyBut);
  a->addRow(QStringLiteral("Thresholds:"), AutoThresholdsLB);
  a->addRow(AutoSetThresholdPrimaryBut, AutoSetThresholdSecondaryBut);

  // The brush.
  QWidget* manual = page("TabManual", QStringLiteral("Brush"));
  auto* m = new QVBoxLayout(manual);
  auto* hint = new QLabel(QStringLiteral("[Right-mouse]: click and drag on Ortho Slices or on an Isosurface rendering "
                                         "to select voxels. [Shift] + [Right-mouse] to deselect voxels."),
                          manual);
  hint->setWordWrap(true);
  m->addWidget(hint);
  auto* brush = new QGroupBox(QStringLiteral("Brush radius"), manual);
  auto* bl = new QFormLayout(brush);
  // The three boxes share one range and start value; UpdateContents later replaces the value with
  // the stored brush size.
  auto sizeBox = [brush](const char* name) {
    auto* s = Named(new QSpinBox(brush), name);
    s->setRange(0, 30);
    s->setValue(3);
    return s;
  };
  BrushXSizeUD = sizeBox("BrushXSizeUD");
  BrushYSizeUD = sizeBox("BrushYSizeUD");
  BrushZSizeUD = sizeBox("BrushZSizeUD");
  bl->addRow(QStringLiteral("X Size:"), BrushXSizeUD);
  bl->addRow(QStringLiteral("Y Size:"), BrushYSizeUD);
  bl->addRow(QStringLiteral("Z Size:"), BrushZSizeUD);
  m->addWidget(brush);
  PaintBrushStickBut = Button(manual, "PaintBrushStickBut", QStringLiteral("Paintbrush"));
  m->addWidget(PaintBrushStickBut);
  BrushShapeRG = Radios(manual, m, "BrushShapeRG", QStringLiteral("Brush shape"), {"Round", "Square"}, 0);

  // Region growing pages.
  auto textOf = [](QWidget* p, QLayout* l, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), p);
    label->setWordWrap(true);
    l->addWidget(label);
  };
  // k is the slot in RGThresAreaTB. The connecting loop below and UpdateContents go through the
  // whole array, so each slot needs a slider. The slots do not follow the page order: the Surface
  // page, built first, takes slot 2.
  auto spread = [this](QWidget* p, QLayout* l, int k, const char* name) {
    l->addWidget(new QLabel(QStringLiteral("Spread (kilo-voxels):"), p));
    // A position counts thousands of voxels; the handler multiplies it by 1000, so position 10
    // means 10000 voxels.
    RGThresAreaTB[k] = PositionTrackBar(p, name, 1, 200, 10, 10, 10);
    l->addWidget(RGThresAreaTB[k]);
  };
  // k is the slot in RGThresDirRG, numbered apart from the slider slots because the Surface page
  // has no direction choice: the Statistics page uses slider 3 but direction group 2. Each slot
  // must be filled, as for the sliders.
  auto directions = [this](QWidget* p, QLayout* l, int k, const char* name) {
    RGThresDirRG[k] = Radios(p, l, name, QStringLiteral("Spread Direction:"),
                             {SpreadDirections[0], SpreadDirections[1], SpreadDirections[2], SpreadDirections[3]}, 0);
  };
  QWidget* surface = page("TabRegionGSurface", QStringLiteral("Surface"));
  auto* s = new QVBoxLayout(surface);
  textOf(surface, s,
         "Grows region from seed by spreading over the isosurface. Use [Right-click] to set the seed on an Ortho "
         "Slice or an Isosurface rendering. Seed must be a voxel next to an isosurface.");
  RGIsoThresholdRG = Radios(surface, s, "RGIsoThresholdRG", QStringLiteral("Threshold:"), {"Primary", "Secondary"}, 0);
  spread(surface, s, 2, "RGThresAreaTB3");
  IsoSurfaceStickBut = Button(surface, "IsoSurfaceStickBut", QStringLiteral("Isosurface"));
  s->addWidget(IsoSurfaceStickBut);

  QWidget* thresh = page("TabRegionGThresh", QStringLiteral("Threshold"));
  auto* t = new QVBoxLayout(thresh);
  textOf(thresh, t,
         "Grows region from seed as long as voxels are within the range defined by the primary and secondary "
         "isovalues. Use [Right-click] to set the seed on an Ortho Slice or an Isosurface rendering.");
  directions(thresh, t, 0, "RGThresDirRG");
  spread(thresh, t, 0, "RGThresAreaTB");
  ThresholdStickBut = Button(thresh, "ThresholdStickBut", QStringLiteral("Threshold"));
  t->addWidget(ThresholdStickBut);

  QWidget* threshGrad = page("TabRegionGThreshGrad", QStringLiteral("Gradient"));
  auto* tg = new QVBoxLayout(threshGrad);
  textOf(threshGrad, tg,
         "Grows region from seed as long as voxels are within the range defined by the primary and secondary "
         "isovalues and the gradient of the voxel is above or below the threshold specified below. Use "
         "[Right-click] to set the seed on an Ortho Slice or an Isosurface rendering.");
  tg->addWidget(new QLabel(QStringLiteral("Gradient Limit:"), threshGrad));
  RGGradientLimitTB = Track(threshGrad, "RGGradientLimitTB", 0, 100, 1);
  tg->addWidget(RGGradientLimitTB);
  spread(threshGrad, tg, 1, "RGThresAreaTB2");
  directions(threshGrad, tg, 1, "RGThresDirRG1");
  ThresholdGradientAboveBelowRG = Radios(threshGrad, tg, "ThresholdGradientAboveBelowRG",
                                         QStringLiteral("Gradient must be:"), {"Below the limit", "Above the limit"}, 1);
  ThreshGradStickBut = Button(threshGrad, "ThreshGradStickBut", QStringLiteral("Threshold and Gradient"));
  tg->addWidget(ThreshGradStickBut);

  QWidget* stats = page("TabRegionGStat", QStringLiteral("Statistics"));
  auto* st = new QVBoxLayout(stats);
  textOf(stats, st,
         "Grows region from seed by accumulating voxels that are similar to the seed voxel. Similarity can be "
         "weighted by density or gradient. Use [Right-click] to set the seed on an Ortho Slice or an Isosurface "
         "rendering.");
  st->addWidget(new QLabel(QStringLiteral("Similarity:"), stats));
  // Positions are ten times RGStatsKappa: 10 stands for 1.0, and the ends 1 and 100 for 0.1 and
  // 10.
  RGStatsKappaTB = Track(stats, "RGStatsKappaTB", 1, 100, 10);
  st->addWidget(RGStatsKappaTB);
  EndLabels(stats, st, QStringLiteral("Strict"), QStringLiteral("Relaxed"));
  st->addWidget(new QLabel(QStringLiteral("Similarity Preference:"), stats));
  // Positions are RGStatsWeightP in per cent: 50 stands for 0.5, and moving towards "Density"
  // raises the weight.
  RGStatsWeightPTB = Track(stats, "RGStatsWeightPTB", 0, 100, 50);
  st->addWidget(RGStatsWeightPTB);
  EndLabels(stats, st, QStringLiteral("Gradient"), QStringLiteral("Density"));
  spread(stats, st, 3, "RGThresAreaTB4");
  directions(stats, st, 2, "RGThresDirRG2");
  StatsStickBut = Button(stats, "StatsStickBut", QStringLiteral("Statistics"));
  st->addWidget(StatsStickBut);

  QWidget* maxGrad = page("TabMaxGrad", QStringLiteral("Max Gradient"));
  auto* mg = new QVBoxLayout(maxGrad);
  textOf(maxGrad, mg,
         "Grows region from seed along voxels of maximum local gradient, as long as voxels have a gradient larger "
         "than that specified below. Use [Right-click] to set the seed on an Ortho Slice or an Isosurface "
         "rendering.");
  mg->addWidget(new QLabel(QStringLiteral("Gradient Limit:"), maxGrad));
  RGMaxGradientLimitTB = Track(maxGrad, "RGMaxGradientLimitTB", 0, 100, 1);
  mg->addWidget(RGMaxGradientLimitTB);
  spread(maxGrad, mg, 4, "RGThresAreaTB5");
  directions(maxGrad, mg, 3, "RGThresDirRG3");
  GradientStickBut = Button(maxGrad, "GradientStickBut", QStringLiteral("Max Gradient"));
  mg->addWidget(GradientStickBut);

  auto* bottom = new QHBoxLayout;
  SetValueZeroBut = Button(panel, "SetValueZeroBut", QStringLiteral("Set Value"),
                           "Set Value to...|Set selected voxels to a specific value.");
  EnableMultipleCB = Named(new QCheckBox(QStringLiteral("Multiple Selections"), panel), "EnableMultipleCB");
  UndoBut = Button(panel, "UndoBut", QStringLiteral("Undo"), "Undo Selection|Undo the selection.");
  bottom->addWidget(SetValueZeroBut);
  bottom->addWidget(EnableMultipleCB);
  bottom->addWidget(UndoBut);
  column->addLayout(bottom);

  PopupMenuSetValue = Named(new QMenu(this), "PopupMenuSetValue");
  PopupMenuSetValue->addSection(QStringLiteral("Set Value"));
  // One row per menu entry, in menu order. A row with a null name becomes a separator, and its
  // type is not used.
  const struct {
    const char *name, *caption, *hint;
    TVolSetValueType type;
  } values[] = {
      {"ActionSetValue0", "Zero (0)", "Set Value to 0|Set selected voxels to zero.", vstZero},
      {"ActionSetValueMinVol", "Minimum", "Set Value to Minimum|Set selected voxels to the minimum value in the volume.",
       vstGlobalMin},
      {"ActionSetValueMaxVol", "Maximum", "Set Value to Maximum|Set selected voxels to the maximum value in the volume.",
       vstGlobalMax},
      {"ActionSetValueMaxMin", "Maximum / Minimum",
       "Set Value to Maximum, Inverted to Minimum|Set selected voxels to the maximum value, all other voxels to the "
       "minimum.",
       vstGlobalMaxMin},
      {nullptr, nullptr, nullptr, vstZero},
      {"ActionSetValueMin", "Minimum of Selection",
       "Set Value to Minimum in Selection|Set selected voxels to the minimum value in the selection.", vstMin},
      {"ActionSetValueMax", "Maximum of Selection",
       "Set Value to Maximum of Selection|Set selected voxels to the maximum value in the selection.", vstMax},
      {nullptr, nullptr, nullptr, vstZero},
      {"ActionSetValuePrimT", "Primary Threshold",
       "Set Value to Primary Threshold|Set selected voxels to the Primary Threshold.", vstPrimThres},
      {"ActionSetValueSecT", "Secondary Threshold",
       "Set Value to Secondary Threshold|Set selected voxels to the Secondary Threshold.", vstSecThres},
  };
  for (const auto& v : values) {
    if (!v.name) {
      PopupMenuSetValue->addSeparator();
      continue;
    }
    QAction* action = Named(new QAction(QString::fromLatin1(v.caption), this), v.name);
    const QString both = QString::fromLatin1(v.hint);
    action->setToolTip(both.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(both.section(QLatin1Char('|'), 1));
    PopupMenuSetValue->addAction(action);
    // The type is copied into the handler because v refers to a row of a local array that is gone
    // once this method returns.
    connect(action, &QAction::triggered, this, [this, type = int(v.type)] { SetValues(type); });
  }

  // Handlers.
  auto onVolume = [this](auto&& run) {
    // Wraps an action on the volume for use as a click handler. theVol is looked up at the click
    // and not when the handler is made, so a click without a volume does nothing and a volume
    // chosen later is the one that is changed. The redraw comes after the action has finished.
    return [this, run] {
      if (!theVol) return;
      run(*theVol);
      Refresh();
    };
  };
  // PushLabels follows the change of the labels, here as in the next three handlers and in
  // SelectByThreshold; a new labelling command on this pattern should keep that order.
  connect(ClearSB, &QPushButton::clicked, this, onVolume([](TRawVolume& v) {
            v.ClearLabels();
            v.PushLabels();
          }));
  connect(InvertSB, &QPushButton::clicked, this, onVolume([](TRawVolume& v) {
            v.InvertLabels();
            v.PushLabels();
          }));
  connect(DilateBut, &QPushButton::clicked, this, onVolume([](TRawVolume& v) {
            // The object lives until this function returns, which is before the wrapper calls
            // Refresh.
            TWaitCursor wait;
            v.Dilate();
            v.PushLabels();
          }));
  connect(ErodeBut, &QPushButton::clicked, this, onVolume([](TRawVolume& v) {
            TWaitCursor wait;
            v.Erode();
            v.PushLabels();
          }));
  connect(SelectThresholdMinBut, &QPushButton::clicked, this, [this] { SelectByThreshold(0); });
  connect(ThresholdApplySB, &QPushButton::clicked, this, [this] { SelectByThreshold(1); });
  connect(SelectThresholdMaxBut, &QPushButton::clicked, this, [this] { SelectByThreshold(2); });
  connect(FillThresholdsFromIsoBut, &QPushButton::clicked, this, [this] {
    if (!theVol) return;
    // Sorted because the primary threshold may lie above the secondary: 900 and 400 fill the
    // fields with 400 and 900. minmax returns references, which stay valid here since they point
    // at elements of the volume and not at temporaries.
    const auto [lo, hi] = std::minmax(theVol->volThresholds[0], theVol->volThresholds[1]);
    // Converted from the stored value, because SelectByThreshold reads the fields as real values
    // and converts them back.
    MinThresholdEd->setText(QString::number(theVol->RealValue(lo)));
    MaxThresholdEd->setText(QString::number(theVol->RealValue(hi)));
  });
  connect(CalcStatsBut, &QPushButton::clicked, this, [this] { ShowStatistics(); });
  connect(AutoThresholdApplyBut, &QPushButton::clicked, this, [this] { ApplyAutoThresholds(); });
  connect(AutoSetThresholdPrimaryBut, &QPushButton::clicked, this, [this] { SetThresholdFromList(0); });
  connect(AutoSetThresholdSecondaryBut, &QPushButton::clicked, this, [this] { SetThresholdFromList(1); });
  connect(ActiveSelCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    // UpdateContents also changes the current index, which emits this same signal; the guard stops
    // that from starting another update. The index is negative when the combo box has no current
    // entry.
    if (updating_ || !theVol || index < 0) return;
    theVol->currentLabel = index;
    // Brings the colour button into line with the label just chosen.
    UpdateContents();
    links_.UpdateActions();
    links_.RedrawViews();
  });
  connect(PanelTempColor, &QPushButton::clicked, this, [this] { ChooseLabelColour(); });
  connect(RenameBut, &QPushButton::clicked, this, [this] { RenameLabel(); });
  TimerPopup = new QTimer(this);
  TimerPopup->setObjectName(QStringLiteral("TimerPopup"));
  // A click on the button while its menu is open closes the menu and may then count as a click on
  // the button as well. The timer starts when the menu hides, and for 500 ms clicks are ignored,
  // so that click does not open the menu again.
  TimerPopup->setSingleShot(true);
  TimerPopup->setInterval(500);
  connect(PopupMenuSetValue, &QMenu::aboutToHide, TimerPopup, qOverload<>(&QTimer::start));
  connect(SetValueZeroBut, &QPushButton::clicked, this, [this] {
    if (TimerPopup->isActive()) return;
    PopupMenuSetValue->popup(SetValueZeroBut->mapToGlobal(QPoint(0, SetValueZeroBut->height())));
  });
  // clicked is emitted for the user's clicks and not for setChecked, so the tick set in
  // UpdateContents does not switch the mode.
  connect(EnableMultipleCB, &QCheckBox::clicked, this, [this] {
    if (updating_ || !theVol) return;
    links_.ToggleMultipleSelections();
    // Sets the tick again from the volume's mode, so the box stays right even if the toggle left
    // the mode as it was.
    UpdateContents();
  });
  // The sliders on the different pages show one shared setting. Moving one to 25 stores 25000, and
  // UpdateContents then moves the others to 25; their signals are ignored because updating_ is set
  // by then.
  for (QSlider* area : RGThresAreaTB)
    connect(area, &QSlider::valueChanged, this, [this](int position) {
      if (updating_) return;
      RGThresArea = position * 1000;
      UpdateContents();
    });
  // The direction is shared between the pages in the same way: the clicked id is stored, and
  // UpdateContents checks the matching button in each group.
  for (QButtonGroup* group : RGThresDirRG)
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
      if (updating_) return;
      RGThresDir = uint8_t(id);
      UpdateContents();
    });
  connect(RGStatsKappaTB, &QSlider::valueChanged, this, [this](int position) {
    if (!updating_) RGStatsKappa = float(position) / 10;
  });
  connect(RGStatsWeightPTB, &QSlider::valueChanged, this, [this](int position) {
    if (!updating_) RGStatsWeightP = float(position) / 100;
  });
  for (QSpinBox* size : {BrushXSizeUD, BrushYSizeUD, BrushZSizeUD})
    connect(size, &QSpinBox::valueChanged, this, [this] {
      // A change of any box stores all three sizes, so the guard is essential: when UpdateContents
      // sets the X box, the Y and Z boxes still hold old values, which would otherwise overwrite
      // BrushSizeY and BrushSizeZ before they are shown.
      if (updating_) return;
      BrushSizeX = BrushXSizeUD->value();
      BrushSizeY = BrushYSizeUD->value();
      BrushSizeZ = BrushZSizeUD->value();
    });
  connect(BrushShapeRG, &QButtonGroup::idClicked, this, [this](int id) {
    if (!updating_) BrushShape = id;
  });
  return panel;
}

// Builds the side panel that combines the active label with a second one. The operator's button
// id, 0 for "Overwrite" to 3 for "Intersection", is passed on as a number by Transfer, so the
// order of the four names matters.
QWidget* TSegmentForm::MakeDrawer()
{
  auto* drawer = Named(new QWidget(this), "PCopy");
  auto* column = new QVBoxLayout(drawer);
  TransferToSB = Button(drawer, "TransferToSB", QStringLiteral("->"));
  TransferFromSB = Button(drawer, "TransferFromSB", QStringLiteral("<-"));
  VolLabelsCB = Named(new QComboBox(drawer), "VolLabelsCB");
  FillLabelCombo(VolLabelsCB);
  column->addWidget(TransferToSB);
  column->addWidget(TransferFromSB);
  column->addWidget(VolLabelsCB);
  OperatorRG = Radios(drawer, column, "OperatorRG", QStringLiteral("Operator:"),
                      {"Overwrite", "Add", "Subtract", "Intersection"}, 0);
  connect(TransferToSB, &QPushButton::clicked, this, [this] { Transfer(true); });
  connect(TransferFromSB, &QPushButton::clicked, this, [this] { Transfer(false); });
  return drawer;
}

void TSegmentForm::FillLabelCombo(QComboBox* combo)
{
  combo->clear();
  // Eight entries, one for each label number, are made once; UpdateContents afterwards replaces
  // their texts and icons and does not add any.
  for (int i = 0; i < 8; ++i) combo->addItem(QStringLiteral(" "));
}

// Ties the buttons to actions looked up by name. The six selection tools are sticky: their buttons
// stay down while the action is checked. Undo is a plain push button.
void TSegmentForm::BindToolActions()
{
  const std::pair<QPushButton*, const char*> sticky[] = {
      {PaintBrushStickBut, "ActionLabelBrush"}, {IsoSurfaceStickBut, "ActionRGSurface"},
      {ThresholdStickBut, "ActionRGThreshold"},  {ThreshGradStickBut, "ActionRGThresholdGrad"},
      {StatsStickBut, "ActionRGStats"},          {GradientStickBut, "ActionRGMaxGrad"}};
  // Undo is the program's "Undo" of the selection.
  BindAction(UndoBut, links_.ToolAction("ActionVolSegUndo"), false);
  for (const auto& [button, name] : sticky) BindAction(button, links_.ToolAction(name), true);
}

// Makes a button a second face of a program action: a click triggers the action, and the button's
// checked and enabled states are copied from it. Without an action the button stays disabled and
// nothing is connected.
void TSegmentForm::BindAction(QPushButton* button, QAction* action, bool sticky)
{
  button->setCheckable(sticky);
  button->setEnabled(action != nullptr);
  if (!action) return;
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  const auto follow = [button, action] {
    // A checkable button flips itself when clicked; this puts it back to what the action says. A
    // button that is not sticky is left unchecked even if the action is checked.
    button->setChecked(button->isCheckable() && action->isChecked());
    button->setEnabled(action->isEnabled());
  };
  // With the button as context, Qt drops the connection when the button is destroyed, so the
  // captured pointer is not used after that.
  connect(action, &QAction::changed, button, follow);
  // changed reports later changes, so the present state has to be copied once by hand.
  follow();
}

void TSegmentForm::showEvent(QShowEvent* event)
{
  // Each show starts with the drawer closed and the arrow to match, also when UpdateContents
  // returns early for want of a volume or labels.
  PCopy->hide();
  DrawerBut->setText(QStringLiteral(">"));
  UpdateContents();
  TBaseForm::showEvent(event);
}

// Copies the state of the volume and the shared settings into the controls. Without a volume or
// its labels it returns before touching updating_, and the controls keep what they showed.
// Handlers call it after changing a shared setting, so the pages agree with each other.
void TSegmentForm::UpdateContents()
{
  if (!theVol || !theVol->HasLabels) return;
  // Held until the last line, as the setters below emit change signals. A return added in between
  // would leave it set, and the setting handlers would then ignore the user.
  updating_ = true;
  // undoSegMode is the opposite of multiple selections. The label controls and the drawer button
  // show in multiple mode, the Undo button in the other.
  const bool multiple = !theVol->undoSegMode;
  EnableMultipleCB->setChecked(multiple);
  ActiveSelCB->setVisible(multiple);
  PanelTempColor->setVisible(multiple);
  RenameBut->setVisible(multiple);
  DrawerBut->setVisible(multiple);
  if (!multiple) PCopy->hide();
  UndoBut->setVisible(!multiple);
  for (QComboBox* combo : {ActiveSelCB, VolLabelsCB})
    for (int i = 0; i < 8 && i < combo->count(); ++i) {
      const VolumeLabelInfoStruct& info = theVol->theLabelsInfo[size_t(i)];
      // A label without a name is shown as a single space.
      combo->setItemText(i, QString::fromStdString(info.name.empty() ? std::string(" ") : info.name));
      combo->setItemIcon(i, LabelSwatch(info.color));
    }
  // The clamp keeps a label number outside 0..7 from selecting nothing here or from reading
  // outside the label table in the next line.
  ActiveSelCB->setCurrentIndex(std::clamp(theVol->currentLabel, 0, 7));
  const tagRGBTRIPLE& current = theVol->theLabelsInfo[size_t(std::clamp(theVol->currentLabel, 0, 7))].color;
  PanelTempColor->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(current).name()));
  if (VolLabelsCB->currentIndex() < 0) VolLabelsCB->setCurrentIndex(0);
  // Rounding can lose detail: an area of 10400 is shown as 10, and without updating_ the slider's
  // handler would store 10000 in its place. Areas beyond the slider's ends are shown at the end
  // and keep their stored value.
  for (QSlider* area : RGThresAreaTB)
    area->setValue(std::clamp(int(std::nearbyint(RGThresArea / 1000.0)), area->minimum(), area->maximum()));
  for (QButtonGroup* group : RGThresDirRG) SetChecked(group, RGThresDir);
  RGStatsWeightPTB->setValue(std::clamp(int(std::nearbyint(RGStatsWeightP * 100)), 0, 100));
  // The scale of the handlers in reverse: 1.0 is shown at 10. The lower limit is 1 because that is
  // where this slider starts.
  RGStatsKappaTB->setValue(std::clamp(int(std::nearbyint(RGStatsKappa * 10)), 1, 100));
  BrushXSizeUD->setValue(BrushSizeX);
  BrushYSizeUD->setValue(BrushSizeY);
  BrushZSizeUD->setValue(BrushSizeZ);
  SetChecked(BrushShapeRG, BrushShape);
  updating_ = false;
}

// Redraws the views and leaves the form's own controls alone; code that changes a label's name or
// colour has to call UpdateContents as well.
void TSegmentForm::Refresh()
{
  links_.RedrawViews();
}

// The tag picks the range: 0 takes everything up to the minimum field, 1 the span between both
// fields, 2 everything from the maximum field up. A field that is needed but is empty or not a
// whole number ends the call with the labels unchanged; a field that is not needed may hold
// anything.
void TSegmentForm::SelectByThreshold(int tag)
{
  if (!theVol) return;
  bool okMin = false, okMax = false;
  const int lo = MinThresholdEd->text().trimmed().toInt(&okMin);
  const int hi = MaxThresholdEd->text().trimmed().toInt(&okMax);
  int32_t lower = 0, upper = 65535;
  // The fields hold real values; an open end is the whole stored range.
  if (tag == 0) {
    if (!okMin) return;
    upper = theVol->StoredValue(lo);
  } else if (tag == 1) {
    if (!okMin || !okMax) return;
    lower = theVol->StoredValue(lo);
    upper = theVol->StoredValue(hi);
  } else {
    if (!okMax) return;
    lower = theVol->StoredValue(hi);
  }
  // Fields filled in the wrong order still work: 500 as minimum and 200 as maximum select the same
  // voxels as 200 and 500.
  if (upper < lower) std::swap(lower, upper);
  theVol->LabelVoxelsByThreshold(lower, upper);
  theVol->PushLabels();
  Refresh();
}

// Splits the volume into n classes by Otsu thresholds and gives each class a label of its own,
// replacing the earlier selections. The found thresholds are kept as stored values in
// autoThresholds_ and listed as real values, from which SetThresholdFromList can take one over.
void TSegmentForm::ApplyAutoThresholds()
{
  if (!theVol || !theVol->HasLabels) return;
  // Every selection is replaced: ask first when the user has selected anything.
  const bool anySelected = std::any_of(theVol->theLabelVoxels.begin(), theVol->theLabelVoxels.end(),
                                       [](uint8_t m) { return m != 0; });
  // The question is asked just when some voxel carries a label, and a "no" leaves before anything
  // has been changed. The wait cursor is created after it, so it does not cover the question.
  if (anySelected &&
      !links_.AskYesNo(QStringLiteral("Automatic thresholds replace every selection of the volume. Continue?")))
    return;
  TWaitCursor wait;
  theVol->ClearAllLabels();
  // The classes need several labels: the volume switches to multiple selections here,
  // without the toggle's own question (answered above) and whatever volume is selected.
  links_.ShowMultipleSelectionsOn();
  theVol->SetUndoMode(false);
  const int32_t n = ThresholdAutoClassesCB->currentText().toInt();
  T1DIntegerArray histogram, bins;
  // This histogram starts at winMin, so the thresholds found in it are bin numbers and winMin is
  // added back below: bin 200 in a window starting at 1000 is the value 1200.
  theVol->CalcWideHistoWindow(histogram);
  OtsuThresholds(histogram, n, bins);
  // The class limits below take neighbouring entries as lower and upper end, which needs ascending
  // order.
  std::sort(bins.begin(), bins.end());
  autoThresholds_.clear();
  for (int32_t b : bins) autoThresholds_.push_back(theVol->winMin + b);
  // n classes need n - 1 thresholds. With any other number the loop does not run: no class is
  // labelled, and the earlier selections are already gone.
  for (int32_t c = 1; c <= n && int32_t(autoThresholds_.size()) == n - 1; ++c) {
    theVol->currentLabel = c - 1;
    // The outer classes reach to the ends of the value range, not just of the window. With n = 3,
    // thresholds 1000 and 2000 and values 0..4095, labels 0, 1 and 2 are given 0..1000, 1000..2000
    // and 2000..4095.
    const int32_t lower = c == 1 ? theVol->globalMin : autoThresholds_[size_t(c - 2)];
    const int32_t upper = c == n ? theVol->globalMax : autoThresholds_[size_t(c - 1)];
    theVol->LabelVoxelsByThreshold(lower, upper);
  }
  // After the loop currentLabel is the last class, so for three classes the combo box ends on its
  // third entry.
  UpdateContents();
  AutoThresholdsLB->clear();
  for (int32_t t : autoThresholds_) AutoThresholdsLB->addItem(QString::number(theVol->RealValue(t)));
  links_.UpdateActions();
  Refresh();
}

void TSegmentForm::SetThresholdFromList(int index)
{
  // Null when no row is current, for instance before thresholds have been calculated; the
  // thresholds then stay as they are.
  QListWidgetItem* item = AutoThresholdsLB->currentItem();
  if (!theVol || !item) return;
  // The real value is read back from the row's text and converted to a stored one, so the text of
  // the rows must remain a bare number.
  theVol->volThresholds[size_t(index & 1)] = theVol->StoredValue(item->text().toInt());
  Refresh();
  links_.ThresholdsChanged();
}

void TSegmentForm::ShowStatistics()
{
  if (!theVol) return;
  int32_t count = 0;
  // Filled in by the call below and shown in the same order: each arg replaces the lowest numbered
  // marker still left, so the chain must keep to the order of the text.
  double volume = 0, surface = 0, mean = 0, meanSurface = 0;
  theVol->CalcStatsSelectedVoxels(count, volume, surface, mean, meanSurface);
  const QString text = QStringLiteral("Voxels: %1\r\nVolume (mm³): %2\r\nSurface area (mm²): %3\r\nAverage density: "
                                      "%4\r\nAverage density of external surface: %5")
                           .arg(count)
                           .arg(volume, 0, 'f', 3)
                           .arg(surface, 0, 'f', 3)
                           .arg(mean, 0, 'f', 2)
                           .arg(meanSurface, 0, 'f', 2);
  ShowTaskMessage(this, QStringLiteral("Statistics of selected voxels"), text, tdiNone, tcbClose, tcbClose);
}

// Combines two labels with the chosen operator. The label numbers are the positions in the two
// combo boxes; the arrow button decides which of them comes first in the call. The views are
// redrawn when the active label comes second, and not in the other case.
void TSegmentForm::Transfer(bool toDrawerLabel)
{
  if (!theVol) return;
  const int active = ActiveSelCB->currentIndex(), other = VolLabelsCB->currentIndex();
  const int op = OperatorRG->checkedId();
  if (toDrawerLabel) {
    theVol->TransferLabelsTo(active, other, op);
    return;
  }
  theVol->TransferLabelsTo(other, active, op);
  Refresh();
}

void TSegmentForm::ChooseLabelColour()
{
  if (!theVol || !SharedColorDialog) return;
  VolumeLabelInfoStruct& info = theVol->theLabelsInfo[size_t(std::clamp(theVol->currentLabel, 0, 7))];
  const QColor chosen = ChooseSharedColor(PanelTempColor, ToQColor(info.color));
  // An invalid colour means that none was chosen, and the label keeps its own.
  if (!chosen.isValid()) return;
  // The fields of tagRGBTRIPLE run blue, green, red, so the values have to be given in that order;
  // red first would swap red and blue.
  info.color = {uint8_t(chosen.blue()), uint8_t(chosen.green()), uint8_t(chosen.red())};
  // Both calls are needed: the first renews the swatches and the colour button, the second the
  // views.
  UpdateContents();
  Refresh();
}

void TSegmentForm::RenameLabel()
{
  if (!theVol) return;
  VolumeLabelInfoStruct& info = theVol->theLabelsInfo[size_t(std::clamp(theVol->currentLabel, 0, 7))];
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Input"), QStringLiteral("Enter name:"),
                                             QLineEdit::Normal, QString::fromStdString(info.name), &ok);
  // ok is false when the dialog is cancelled, which differs from an empty text: an empty name is
  // accepted and then shown as a space.
  if (!ok) return;
  info.name = name.toStdString();
  UpdateContents();
}

// Writes a value into the selected voxels themselves, not just into their labels, so the volume is
// marked as changed. The menu passes the kind of value as an int, which is turned back into a
// TVolSetValueType here.
void TSegmentForm::SetValues(int type)
{
  if (!theVol) return;
  {
    // The inner block ends the object's life before the views are redrawn.
    TWaitCursor wait;
    theVol->SetLabelsValueTo(TVolSetValueType(type));
    theVol->SetDirty(true, d_VoxelsChanged, std::string());
  }
  Refresh();
  links_.ThresholdsChanged();
}
