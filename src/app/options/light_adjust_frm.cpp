/*
 * A floating tool window that edits the 3D view's lighting while the view stays usable. Moving a
 * control writes the global setting at once and redraws; there is no OK or Cancel and nothing to
 * undo a change. In the other direction FormShow copies the globals into the controls with their
 * signals blocked, both when the window is shown and after a reset to defaults. Ambient occlusion
 * takes one step more than the rest, since the child windows are notified before the redraw.
 */
#include "app/options/light_adjust_frm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

#include "app/options/options_host.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/track_bar_tip.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"

namespace {

QSlider* LightTrack(QWidget* parent, const char* name, const char* hint, int lo, int hi)
{
  auto* track = Named(new QSlider(Qt::Horizontal, parent), name);
  track->setRange(lo, hi);
  track->setPageStep(10);
  track->setToolTip(QLatin1String(hint));
  ShowPositionTipWhileDragged(track);
  return track;
}

void NotifyAmbientOcclusion()
{
  OptionsHost().ChildrenNotifyAmbientOcclusion();
}

}  // namespace

TLightAdjustFrm::TLightAdjustFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("LightAdjustFrm"));
  setWindowTitle(QStringLiteral("Light Adjust"));
  setWindowFlags(Qt::Tool);
  setModal(false);
  AddHelpKey(this, 263);
  DiffuseTB = LightTrack(this, "DiffuseTB", "Key light intensity (main light)", 0, 100);
  DiffuseFillTB =
      LightTrack(this, "DiffuseFillTB", "Fill light intensity (secondary light)", 0, 100);
  SkylightTB = LightTrack(this, "SkylightTB", "Skylight Intensity", 0, 100);
  GroundSkyTB =
      LightTrack(this, "GroundSkyTB", "Ground light intensity (percentage of Skylight)", 0, 100);
  AmbientOcclGammTB =
      LightTrack(this, "AmbientOcclGammTB", "Ambient occlusion gamma factor", -50, 50);
  AmbientOcclGammTB->setTickPosition(QSlider::TicksBelow);
  // The range is -50 to 50, so the ticks mark both ends and the neutral 0 that DefButClick
  // restores.
  AmbientOcclGammTB->setTickInterval(50);
  HighlightsCB = Named(new QCheckBox(QStringLiteral("Specular Highlights"), this), "HighlightsCB");
  ShadowsCB = Named(new QCheckBox(QStringLiteral("Shadows"), this), "ShadowsCB");
  DefBut = Named(new QPushButton(QStringLiteral("Set to Defaults"), this), "DefBut");

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Key light:"), DiffuseTB);
  form->addRow(QStringLiteral("Fill light:"), DiffuseFillTB);
  form->addRow(QStringLiteral("Skylight intensity:"), SkylightTB);
  form->addRow(QStringLiteral("Ground light:"), GroundSkyTB);
  form->addRow(QStringLiteral("Ambient occlusion:"), AmbientOcclGammTB);
  form->addRow(HighlightsCB);
  form->addRow(ShadowsCB);
  form->addRow(DefBut);

  // The handler keeps a reference to the setting, not a copy, so the value passed in must outlive
  // the slider. The fields of the global LightSettings do.
  auto bind = [](QSlider* track, int32_t& value) {
    QObject::connect(track, &QSlider::valueChanged, track, [&value](int position) {
      value = position;
      MainServices().DrawDisplay();
    });
  };
  bind(DiffuseTB, LightSettings.lightIntensity);
  bind(DiffuseFillTB, LightSettings.fillLightIntensity);
  bind(SkylightTB, LightSettings.skylightIntensity);
  bind(GroundSkyTB, LightSettings.groundlightIntensity);
  connect(AmbientOcclGammTB, &QSlider::valueChanged, this, [](int position) {
    AmbientOcclusionGamma = position;
    // The notification comes after the new gamma is stored and before the redraw, so that both
    // work with the new value.
    NotifyAmbientOcclusion();
    MainServices().DrawDisplay();
  });
  connect(HighlightsCB, &QCheckBox::toggled, this, [](bool checked) {
    SpecularLight = checked;
    MainServices().DrawDisplay();
  });
  connect(ShadowsCB, &QCheckBox::toggled, this, [](bool checked) {
    ShadowSettings.showShadows = checked;
    MainServices().DrawDisplay();
  });
  connect(DefBut, &QPushButton::clicked, this, [this] { DefButClick(); });
}

// Changes made elsewhere while the window is open are not followed; they appear at the next call.
void TLightAdjustFrm::FormShow()
{
  const std::array<std::pair<QSlider*, int>, 5> positions{{
      {DiffuseTB, LightSettings.lightIntensity},
      {DiffuseFillTB, LightSettings.fillLightIntensity},
      {SkylightTB, LightSettings.skylightIntensity},
      {GroundSkyTB, LightSettings.groundlightIntensity},
      {AmbientOcclGammTB, AmbientOcclusionGamma},
  }};
  for (auto [track, position] : positions) {
    // Unblocked, each setValue would run the slider's handler, redraw the view and write the
    // position back. As a slider clamps to its range, a stored intensity of 120 would then be
    // overwritten with 100.
    const QSignalBlocker quiet(track);
    track->setValue(position);
  }
  const QSignalBlocker quietHighlights(HighlightsCB), quietShadows(ShadowsCB);
  HighlightsCB->setChecked(SpecularLight);
  ShadowsCB->setChecked(ShadowSettings.showShadows);
}

// Globals first, then the controls from them. Because FormShow blocks the signals, the handlers
// don't run, and one notification and one redraw at the end serve for all the changes.
void TLightAdjustFrm::DefButClick()
{
  LightSettings = DefaultLightSettings;
  AmbientOcclusionGamma = 0;
  SpecularLight = true;
  ShadowSettings.showShadows = true;
  FormShow();
  NotifyAmbientOcclusion();
  MainServices().DrawDisplay();
}

void TLightAdjustFrm::showEvent(QShowEvent* event)
{
  // The controls are set before the base class handles the event, so the window doesn't appear
  // with old positions.
  FormShow();
  TBaseForm::showEvent(event);
}
