/*
 * Builds the Morphing, Mesh, Volume and Dynamics pages of the options dialog and ties their
 * controls to global settings. A builder creates its widgets, registers callbacks with
 * dialog.OnFill that copy settings into the controls, and attaches handlers that write a user's
 * change straight back. There is no working copy in between, so a change reaches the settings at
 * once. Handlers that would disturb a fill test dialog.Updating first. The lambdas outlive the
 * builder, so they hold widget pointers by value and take by reference only the dialog and global
 * settings.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/objects/mesh_merge.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "app/settings/settings_values.h"
#include "document/measure/drawing.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/track_bar_tip.h"
#include "image/analysis/image_morph.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

// Makes a horizontal slider owned by its parent. The range is set here, before a fill can run,
// because QSlider clamps a value to its current range: with the default of 0 to 99, a stored 200
// would arrive as 99.
QSlider* Track(QWidget* parent, const char* name, int lo, int hi, int tick)
{
  auto* track = Named(new QSlider(Qt::Horizontal, parent), name);
  track->setRange(lo, hi);
  track->setTickPosition(QSlider::TicksBelow);
  track->setTickInterval(tick);
  return track;
}

// The weight curve of the linear and S-curve warping functions.
QPixmap MorphPreview(int function, int p1, int p2)
{
  QPixmap picture(220, 112);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 2));
  // The line falls from full weight at distance 0 to none at distance p1: with p1 = 60 it runs
  // from (5, 5) to (65, 105), the 5 being the margin. Functions other than 0 and 1 leave the
  // picture white.
  if (function == 0) painter.drawLine(5, 5, p1 + 5, 105);
  if (function == 1) {
    QPolygon curve;
    for (int i = 0; i <= 10; ++i) {
      // The weight is exp(-(x / p2)^2), turned over because y grows downwards. For p2 = 50 and x =
      // 50 it is 0.37, so y is 63 and the point lands at (55, 68). The slider's minimum of 1 keeps
      // p2 from being 0.
      const double x = 10.0 * i;
      const int y =
          static_cast<int>(std::nearbyint(100 - 100 * std::exp(-x * x / (double(p2) * p2))));
      curve << QPoint(static_cast<int>(x) + 5, y + 5);
    }
    painter.drawPolyline(curve);
  }
  return picture;
}

// The functions share one parameter row: three sliders sit side by side in it and chooseFunction
// shows the one that applies. The lambdas param1, param2, params34 and blockSize copy slider
// positions to the settings and the value labels.
void BuildMorph(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabMorph);
  TGeneralSettings& g = GeneralSettings;
  auto* group = Named(new QGroupBox(QStringLiteral("Parameters"), page), "MorphParamsGB");
  auto* form = new QFormLayout(group);
  auto* function = Named(new QComboBox(group), "MorphFadeCB");
  for (int32_t i = 0; i < 4; ++i) function->addItem(Q(WarpFunctionName(i)));
  form->addRow(QStringLiteral("&Warping function:"), function);
  auto* label1 = Named(new QLabel(group), "MorphPar1Lbl");
  auto* track1 = Track(group, "MorphTrack1", 1, 200, 20);
  track1->setPageStep(10);
  auto* track2 = Track(group, "MorphTrack2", 1, 200, 20);
  // Sliders hold whole numbers, so this one counts tenths: 0 to 1000 stands for a morphParam3 of
  // 0.0 to 100.0. Slider 4 counts tens instead, giving 10 to 2000.
  auto* track3 = Track(group, "MorphTrack3", 0, 1000, 50);
  track3->setSingleStep(10);
  auto* value1 = Named(new QLabel(group), "MorphParR1");
  auto* row1 = new QHBoxLayout;
  row1->addWidget(track1, 1);
  row1->addWidget(track2, 1);
  row1->addWidget(track3, 1);
  row1->addWidget(value1);
  form->addRow(label1, row1);
  auto* label4 = Named(new QLabel(QStringLiteral("Smooth&ness:"), group), "MorphPar4Lbl");
  auto* track4 = Track(group, "MorphTrack4", 1, 200, 20);
  label4->setBuddy(track4);
  auto* value4 = Named(new QLabel(group), "MorphParR4");
  auto* row4 = new QHBoxLayout;
  row4->addWidget(track4, 1);
  row4->addWidget(value4);
  form->addRow(label4, row4);
  auto* blockLabel =
      Named(new QLabel(QStringLiteral("&Block Size (for low quality):"), group), "MorphParBlLbl");
  auto* block = Track(group, "MorphBlock", 2, 100, 10);
  blockLabel->setBuddy(block);
  auto* blockValue = Named(new QLabel(group), "MorphBlockLbl");
  auto* blockRow = new QHBoxLayout;
  blockRow->addWidget(block, 1);
  blockRow->addWidget(blockValue);
  form->addRow(blockLabel, blockRow);
  // The frame MorphShape holds the curve MorphPaint; both show and hide together.
  auto* frame = Named(new QFrame(group), "MorphShape");
  frame->setFrameShape(QFrame::Box);
  auto* preview = Named(new QLabel(frame), "MorphPaint");
  (new QVBoxLayout(frame))->addWidget(preview);
  form->addRow(frame);
  dialog.PageLayout(TabMorph)->addWidget(group);

  auto repaint = [=] {
    preview->setPixmap(MorphPreview(function->currentIndex(), track1->value(), track2->value()));
  };
  auto param1 = [=, &g] {
    g.morphParam1 = track1->value();
    value1->setNum(track1->value());
    repaint();
  };
  auto param2 = [=, &g] {
    g.morphParam2 = track2->value();
    value1->setNum(track2->value());
    repaint();
  };
  // A move of either slider writes both settings. Positions 125 and 20 store 12.5 and 200; value4
  // shows the position 20, not the stored 200.
  auto params34 = [=, &g] {
    g.morphParam3 = track3->value() / 10.0;
    g.morphParam4 = track4->value() * 10.0;
    value1->setText(FormatLocaleNumber("", g.morphParam3));
    value4->setNum(track4->value());
  };
  auto blockSize = [=, &g] {
    g.morphBlockSize = block->value();
    blockValue->setNum(block->value());
  };
  // Shows the parameter rows of the chosen function and stores it.
  auto chooseFunction = [=] {
    // Everything is hidden first and then shown as needed, so nothing is left over from the
    // previous choice. Function 3 uses none of these controls and leaves them all hidden.
    for (QWidget* w :
         std::initializer_list<QWidget*>{track1, track2, track3, track4, frame, preview, label1,
                                         label4, value1, value4, blockLabel, block, blockValue})
      w->hide();
    blockSize();
    const int index = function->currentIndex();
    if (index <= 2) {
      for (QWidget* w :
           std::initializer_list<QWidget*>{blockLabel, block, blockValue, label1, value1})
        w->show();
    }
    if (index == 0) {
      label1->setText(QStringLiteral("Distance &limit:"));
      label1->setBuddy(track1);
      track1->show();
      frame->show();
      preview->show();
      // Refreshes value1, which may still show the number of another slider. It also stores the
      // slider position, so a morphParam1 of 12.4, loaded as 12, becomes 12 in the settings.
      param1();
    } else if (index == 1) {
      label1->setText(QStringLiteral("Distance fa&ll off:"));
      label1->setBuddy(track2);
      track2->show();
      frame->show();
      preview->show();
      param2();
    } else if (index == 2) {
      label1->setText(QStringLiteral("Distance fa&ll off:"));
      label1->setBuddy(track3);
      for (QWidget* w : std::initializer_list<QWidget*>{track3, track4, label4, value4}) w->show();
      params34();
    }
    // With no item selected the index is -1, which must not be stored as a function.
    if (index >= 0) WarpFunction = index;
    repaint();
  };
  // Reverses the scaling of the handlers: 12.5 and 200 give back positions 125 and 20. The
  // rounding matters because the conversion to int alone would cut 124.999 down to 124.
  dialog.OnFill([=, &g] {
    function->setCurrentIndex(WarpFunction);
    track1->setValue(static_cast<int>(std::nearbyint(g.morphParam1)));
    track2->setValue(static_cast<int>(std::nearbyint(g.morphParam2)));
    track3->setValue(static_cast<int>(std::nearbyint(g.morphParam3 * 10)));
    track4->setValue(static_cast<int>(std::nearbyint(g.morphParam4 / 10)));
    block->setValue(g.morphBlockSize);
  });
  // Needed although the fill sets the combo: guarded holds the signal back, and Qt sends none when
  // the index stays the same. It reads the controls, so it has to follow the fill above.
  dialog.OnFilled(chooseFunction);
  // Drops calls made while the dialog fills its controls. Without it, setting track3 would run
  // params34, which would overwrite morphParam4 from the old position of track4 before that slider
  // had been loaded.
  auto guarded = [&dialog](std::function<void()> run) {
    return [&dialog, run] {
      if (!dialog.Updating) run();
    };
  };
  QObject::connect(function, &QComboBox::currentIndexChanged, function, guarded(chooseFunction));
  QObject::connect(track1, &QSlider::valueChanged, track1, guarded(param1));
  QObject::connect(track2, &QSlider::valueChanged, track2, guarded(param2));
  QObject::connect(track3, &QSlider::valueChanged, track3, guarded(params34));
  QObject::connect(track4, &QSlider::valueChanged, track4, guarded(params34));
  QObject::connect(block, &QSlider::valueChanged, block, guarded(blockSize));
}

void BuildMesh(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabMesh);
  QVBoxLayout* layout = dialog.PageLayout(TabMesh);
  layout->addWidget(BoundCheck(dialog, page, "MeshAutoCorrectTopologyCB",
                               QStringLiteral("Auto-correct Mesh Topology"),
                               AutoCorrectMeshTopology, OptionsRedraw));
  auto* back = Named(new QGroupBox(QStringLiteral("Backside drawing:"), page), "MeshBackGB");
  auto* backForm = new QFormLayout(back);
  std::array<QRadioButton*, 3> styles{
      Named(new QRadioButton(QStringLiteral("Same as front"), back), "MeshBackNoneRB"),
      Named(new QRadioButton(QStringLiteral("Darker"), back), "MeshBackDarkRB"),
      Named(new QRadioButton(QStringLiteral("Colour:"), back), "MeshBackColorRB")};
  auto* backColour = new TColourPanel(back, "MeshBackColorP");
  backForm->addRow(styles[0]);
  backForm->addRow(styles[1]);
  backForm->addRow(styles[2], backColour);
  dialog.OnFill([styles, backColour] {
    // The clamp keeps at() in range when the setting holds an unlisted number: 7 selects the third
    // button and -1 the first.
    styles.at(static_cast<size_t>(std::clamp(MeshBackStyle, 0, 2)))->setChecked(true);
    backColour->SetColour(RGBTripleToColor(MeshBackColor));
  });
  for (size_t i = 0; i < 3; ++i)
    QObject::connect(styles[i], &QRadioButton::toggled, styles[i], [&dialog, i](bool checked) {
      // A switch makes two buttons emit toggled, one going off and one going on, and only the
      // latter may store. From Darker to Colour, button 1 is ignored and button 2 writes 2.
      if (dialog.Updating || !checked) return;
      MeshBackStyle = static_cast<int32_t>(i);
      OptionsRedraw();
    });
  backColour->changed = [backColour] {
    MeshBackColor = ColorToRGBTriple(backColour->Colour());
    OptionsRedraw();
  };
  layout->addWidget(back);
  auto* table =
      new TRadioGroup(page, "MeshMCTableOptionRG", QStringLiteral("Marching Cubes table:"),
                      {"Splits low voxels", "Splits high voxels"});
  dialog.OnFill([table] { table->SetItemIndex(MCSplitsHighVoxels ? 1 : 0); });
  table->clicked = [table] {
    MCSplitsHighVoxels = table->ItemIndex() == 1;
    OptionsRedraw();
  };
  layout->addWidget(table);
  auto* units = new TRadioGroup(page, "MeshUnitsRG", QStringLiteral("Default units:"),
                                {"tenth of a mm", "mm", "cm", "m", "inches"});
  units->setToolTip(QStringLiteral(
      "Mesh Units for loading and saving meshes in file formats that are unitless."));
  // The item index is the setting's value, 1 for mm and 2 for cm, so inserting a unit in the
  // middle of the list would change the meaning of existing values.
  dialog.OnFill([units] { units->SetItemIndex(MeshDefaultUnits); });
  units->clicked = [units] {
    MeshDefaultUnits = units->ItemIndex();
    OptionsRedraw();
  };
  layout->addWidget(units);

  auto* form = new QFormLayout;
  // The scale is logarithmic: the factor is 10^(position / 100), so -50 gives about 0.32, 0 gives
  // 1 and 50 gives about 3.16. The fill takes the inverse, a factor of 2 becoming position 30, and
  // log10 needs the factor to be above 0.
  auto* brightness = Track(page, "MeshTransparencyBrightnessTB", -50, 50, 10);
  ShowPositionTipWhileDragged(brightness);
  form->addRow(QStringLiteral("Transparency brightness:"), brightness);
  dialog.OnFill([brightness] {
    brightness->setValue(static_cast<int>(std::nearbyint(100 * std::log10(TransparencyFactor))));
  });
  QObject::connect(brightness, &QSlider::valueChanged, brightness, [&dialog](int position) {
    if (dialog.Updating) return;
    TransparencyFactor = std::pow(10.0, position / 100.0);
    OptionsRedraw();
  });
  auto* flatBrush = new TNumberEdit(page, "MeshFlatBrushAngleEd", "0.###");
  flatBrush->valid = [](double v) { return v >= 0 && v < 180; };
  flatBrush->read = [] { return MeshFlatBrushThreshold; };
  flatBrush->store = [](double v) { MeshFlatBrushThreshold = v; };
  dialog.OnFill([flatBrush] { flatBrush->ShowValue(); });
  form->addRow(QStringLiteral("Flat brush threshold: (degrees)"), flatBrush);
  layout->addLayout(form);

  auto* merge = Named(new QGroupBox(QStringLiteral("Mesh merging:"), page), "MeshMergeGB");
  auto* mergeForm = new QFormLayout(merge);
  std::vector<TNumberEdit*> mergeEdits;
  for (auto [name, label, value] :
       std::initializer_list<std::tuple<const char*, const char*, float*>>{
           {"MeshMergeErrorEd", "Error range (mm):", &MeshMergeErrorRange},
           {"MeshMergeRampEd", "Ramp (mm):", &MeshMergeRamp}}) {
    auto* edit = new TNumberEdit(merge, name, "0.000");
    edit->valid = [](double v) { return v >= 0; };
    // The capture value = value makes a plain copy of the pointer, since not every language
    // standard lets a lambda capture a structured binding by name. The settings are float while
    // the edit works in double, so storing narrows the number.
    edit->read = [value = value] { return static_cast<double>(*value); };
    edit->store = [value = value](double v) { *value = static_cast<float>(v); };
    dialog.OnFill([edit] { edit->ShowValue(); });
    mergeForm->addRow(QLatin1String(label), edit);
    mergeEdits.push_back(edit);
  }
  // Leaving either edit rewrites both.
  for (TNumberEdit* edit : mergeEdits)
    edit->left = [mergeEdits] {
      // Each handler holds its own copy of the vector, taken only after the loop above has filled
      // it; an earlier copy would lack the second edit.
      for (TNumberEdit* each : mergeEdits) each->ShowValue();
    };
  layout->addWidget(merge);
}

void BuildVolume(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabVol);
  QVBoxLayout* layout = dialog.PageLayout(TabVol);
  TGeneralSettings& g = GeneralSettings;
  auto* rendering = Named(new QGroupBox(QStringLiteral("Volume rendering"), page), "VolRenderGB");
  auto* form = new QFormLayout(rendering);
  // VoxelSampling and RenderSteps hold list positions, not the numbers shown: a sampling of 1/4 is
  // 0, 1 is 2 and 5 is 6.
  form->addRow(QStringLiteral("Ray Sampling:"),
               BoundCombo(
                   dialog, rendering, "RadAuxSamplingCB", {"1/4", "1/2", "1", "2", "3", "4", "5"},
                   [] { return VoxelSampling; }, [](int i) { VoxelSampling = i; }));
  form->addRow(QStringLiteral("Stepwise Rendering:"),
               BoundCombo(
                   dialog, rendering, "VolDrawSpeedCB",
                   {"Fastest but many steps", "Responsive", "Slow", "One step"},
                   [] { return RenderSteps; }, [](int i) { RenderSteps = i; }));
  form->addRow(
      BoundCheck(dialog, rendering, "RayJitterCB", QStringLiteral("Ray Jitter"), RayJitter));
  form->addRow(BoundCheck(dialog, rendering, "AdaptiveRayStepCB",
                          QStringLiteral("Adaptive Ray Step"), AdaptiveRayStep));
  form->addRow(BoundCheck(dialog, rendering, "DraftVolumesCB",
                          QStringLiteral("Draft rendering when moving Volumes"), DraftRenderVolume,
                          OptionsRedraw));
  layout->addWidget(rendering);
  auto* thresholds =
      Named(new QGroupBox(QStringLiteral("Auto Thresholds"), page), "AutoThresholdsGB");
  auto* thresholdForm = new QFormLayout(thresholds);
  thresholdForm->addRow(BoundCheck(dialog, thresholds, "VolumeAutoThresholdsCB",
                                   QStringLiteral("Estimate Thresholds Automatically when Loading"),
                                   g.volumeThresholdOnLoadAuto));
  // This setting holds the count itself, which starts at 2: item 1, shown as 3, stores 1 + 2 = 3,
  // and a stored 4 selects item 2.
  thresholdForm->addRow(QStringLiteral("Number of Classes:"),
                        BoundCombo(
                            dialog, thresholds, "VolumeClustersCB", {"2", "3", "4"},
                            [&g] { return g.volumeThresholdOnLoadClasses - 2; },
                            [&g](int i) { g.volumeThresholdOnLoadClasses = i + 2; }));
  layout->addWidget(thresholds);
  auto* iso = Named(new QGroupBox(QStringLiteral("Isosurface colours"), page), "IsoColoursGB");
  auto* isoForm = new QFormLayout(iso);
  const char* names[] = {"Panel3DIsolinesCol0", "Panel3DIsolinesCol1", "Panel3DIsolinesCol2"};
  const char* labels[] = {"Default Primary Iso Colour", "Default Secondary Iso Colour",
                          "Default Adaptive Iso Colour"};
  for (size_t i = 0; i < 3; ++i) {
    auto* panel = new TColourPanel(iso, names[i]);
    isoForm->addRow(QLatin1String(labels[i]), panel);
    // c is bound to one element of the global array during this pass, so each panel keeps its own
    // colour after the loop variable is gone.
    dialog.OnFill([panel, &c = IsolineColorSettings[i]] { panel->SetColour(RGBTripleToColor(c)); });
    panel->changed = [panel, &c = IsolineColorSettings[i]] {
      c = ColorToRGBTriple(panel->Colour());
    };
  }
  layout->addWidget(iso);
}

void BuildDynamics(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabDyn);
  QVBoxLayout* layout = dialog.PageLayout(TabDyn);
  auto* gravity =
      new TRadioGroup(page, "DynCGcalcRG", QStringLiteral("Centre of Gravity computation:"),
                      {"Bounding Box", "Area", "Volumetric"});
  dialog.OnFill([gravity] { gravity->SetItemIndex(DynamicsCentreOfGravityMethod); });
  gravity->clicked = [gravity] { DynamicsCentreOfGravityMethod = gravity->ItemIndex(); };
  layout->addWidget(gravity);
  layout->addWidget(BoundCheck(dialog, page, "CollisionShowContactsCB",
                               QStringLiteral("Show Contacts"), DynamicsShowContacts));
  layout->addWidget(BoundCheck(dialog, page, "CollisionShowNormalsCB",
                               QStringLiteral("Show Normals"), DynamicsShowContactNormals));
  layout->addWidget(BoundCheck(dialog, page, "CollisionShowCGCB",
                               QStringLiteral("Show Centre of Gravity"), DynamicsShowCentre));
  auto* form = new QFormLayout;
  struct TTrack {
    const char* name;
    const char* label;
    const char* valueLabel;
    int lo, hi, step, pageStep, tick;
  };
  // tracks, stores and reads are parallel arrays: the same index must mean the same setting in
  // each, and a new slider needs an entry in all three.
  const std::array<TTrack, 3> tracks{{
      {"CollisionResTB", "Collision resolution:", "CollisionResSettingLbl", 50, 300, 10, 50, 25},
      {"PenetrationTB", "Allowable penetration depth (microns):", "PenetrationLbl", 0, 500, 1, 50,
       50},
      {"VelocityDampingTB", "Velocity damping (%):", "VelocityDampLbl", 0, 100, 1, 10, 10},
  }};
  const std::array<std::function<void(int)>, 3> stores{
      [](int v) { DynamicsCollisionResolution = v; }, [](int v) { DynamicsPenetration = v; },
      [](int v) { DynamicsVelocityDamping = v; }};
  const std::array<std::function<int()>, 3> reads{
      [] { return DynamicsCollisionResolution; },
      [] { return static_cast<int>(std::nearbyint(DynamicsPenetration)); },
      [] { return DynamicsVelocityDamping; }};
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TTrack& t = tracks[i];
    auto* track = Track(page, t.name, t.lo, t.hi, t.tick);
    track->setSingleStep(t.step);
    track->setPageStep(t.pageStep);
    auto* value = Named(new QLabel(page), t.valueLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(track, 1);
    row->addWidget(value);
    form->addRow(QLatin1String(t.label), row);
    // The read and store functions are copied into the lambdas because the arrays are locals that
    // end with this builder.
    dialog.OnFill([track, read = reads[i]] { track->setValue(read()); });
    // Runs without testing dialog.Updating: each slider writes only its own setting, so a fill
    // stores back what it loaded. The slider's range applies on the way, so a collision resolution
    // of 400 becomes 300.
    auto show = [track, value, store = stores[i]] {
      store(track->value());
      value->setNum(track->value());
    };
    QObject::connect(track, &QSlider::valueChanged, track, show);
    // QSlider sends no signal for an unchanged value. A penetration depth of 0 equals the slider's
    // initial 0, so without this call its label would stay empty.
    dialog.OnFilled(show);
  }
  layout->addLayout(form);
}

}  // namespace

// Each builder works on its own page and reads no control of another, so they can be changed
// separately.
void BuildObjectPages(TQXOptions& dialog)
{
  BuildMorph(dialog);
  BuildMesh(dialog);
  BuildVolume(dialog);
  BuildDynamics(dialog);
}
