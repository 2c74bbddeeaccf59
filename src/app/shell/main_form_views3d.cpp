// Views of the 3D page: the preset views, aiming at the selected record, captured views,
// the dataset tool bar's orientation menu and the window's own movie channels.

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/commands/tracing/superimpose_orient.h"
#include "app/display3d/view3d.h"
#include "app/shell/deviation_legend.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/captured_views.h"
#include "app/display3d/views/movie_channels.h"
#include "app/display3d/views/orbit_strips.h"
#include "app/display3d/views/wheel_images.h"
#include "app/options/options_commands.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_orient.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "stats/widgets/warp/warp_tps_form.h"

namespace {

// OrientationNames compares this with each element's GetKind() and leaves matching orientations
// out of the tracing's menu.
constexpr int32_t AlignToImageOrientKind = 5;

// The names of the dataset template's orientations that apply to the tracing itself.
std::vector<std::string> OrientationNames(const TRadiograph* dataset)
{
  // A null dataset, or one without a template, gives an empty list, which the menu shows as its
  // disabled line. Names keep the template's order and duplicates stay. The cast below is
  // unchecked, so every element of Orients has to be a TXROrient.
  std::vector<std::string> names;
  if (!dataset || !dataset->xRType) return names;
  for (const auto& element : dataset->xRType->Orients)
    if (static_cast<const TXROrient&>(*element).GetKind() != AlignToImageOrientKind)
      names.push_back(element->name);
  return names;
}

// Sets a flag for its lifetime, also when what runs under it raises.
class TFlagScope {
public:
  // Scopes on one flag must not nest: the destructor writes false rather than the earlier value,
  // so an inner scope would clear the flag while the outer one still runs.
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& flag_;
};

// Visits records patient by patient, in child order. The count is read again at each step, so a
// visitor must not add or remove children: after a removal the next record would slide into the
// visited index and be skipped.
void ForEachRecord(TOpenPatients& open, const std::function<void(TRadChild&)>& visit)
{
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) visit(*patient->Child(i));
}

// The light window of the main window as the movie's light channel moves it.
class TMainFormMovieWindows final : public TMovieChannelWindows {
public:
  TMainFormMovieWindows(TMainForm& form, TOptionsWindows& windows) : form_(form), windows_(windows)
  {
  }
  void ShowLightIntensity(int32_t intensity) override { windows_.ShowLightIntensity(intensity); }
  // Moves the warp window's slider to the movie's amount and then runs its change handler once.
  // The window is looked up at each call because it may not be open; without it the frame's amount
  // is dropped.
  void ShowWarpAmount(float amount) override
  {
    auto* warp = form_.findChild<TWarpTPSForm*>();
    if (!warp) return;
    {
      // Silences the slider's own signals while its value is set, so the handler called below is
      // not also run through them. The block ends before that call.
      const QSignalBlocker block(warp->WarpAmountTB);
      // The slider counts in hundredths: 0.5 gives 50. With the default rounding mode an amount of
      // 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
      warp->WarpAmountTB->setValue(int(std::nearbyint(amount * 100)));  // halves to even
    }
    warp->WarpAmountTBChange(nullptr);
  }

private:
  TMainForm& form_;
  TOptionsWindows& windows_;
};

}  // namespace

// Runs after the 3D view and the options windows are made, since the strips and movie channels at
// the end take both. WireWindowParts keeps that order.
void TMainForm::InstallViews3DCommands()
{
  // Found by object name and used without a test, so the menu must have been built under this name
  // before.
  auto* menu3D = findChild<QMenu*>(QStringLiteral("Menu3DView"));
  QMenu* views = menu3D->addMenu(QStringLiteral("Views"));
  views->setObjectName(QStringLiteral("Menu3DViews"));
  // The 3D page's own tool bar, above the view: the preset button and the orbit strips.
  auto* bar3D = new QToolBar(QStringLiteral("3D Page"), TabSheet3D);
  bar3D->setObjectName(QStringLiteral("ToolBar3DPage"));
  bar3D->setIconSize(QSize(16, 16));
  static_cast<QBoxLayout*>(TabSheet3D->layout())->insertWidget(0, bar3D);
  auto* presetButton = new QToolButton(bar3D);
  presetButton->setObjectName(QStringLiteral("ToolButton3DPresetView"));
  presetButton->setPopupMode(QToolButton::MenuButtonPopup);
  // One menu serves both the main menu's submenu and the button's arrow, so each action added to
  // it below appears in both places.
  presetButton->setMenu(views);
  // The button offers the last preset view chosen (their commands:
  // display3d/views/preset_view_commands.cpp).
  for (int32_t tag = 1; tag <= 7; ++tag) {
    // Tag 1 is offset 0, Action3DView1 itself, and tag 7 is offset 6. The seven preset ids
    // therefore have to stay together and in order.
    QAction* action = Action(ActionAfter(ActionId::Action3DView1, tag - 1));
    views->addAction(action);
    // The action may be triggered from the menu, a shortcut or code; each way makes it the
    // button's default. With the button as context, the connection ends when the button is
    // destroyed.
    connect(action, &QAction::triggered, presetButton,
            [presetButton, action] { presetButton->setDefaultAction(action); });
  }
  presetButton->setDefaultAction(Action(ActionId::Action3DView1));
  bar3D->addWidget(presetButton);
  views->addSeparator();
  QAction* customWindow = Action(ActionId::Action3DViewCustomWin);
  customWindow->setStatusTip(QStringLiteral("Show or hide custom view window."));
  // The command registered in WireWindowParts reads isChecked() to decide between showing and
  // hiding, so the action has to toggle by itself.
  customWindow->setCheckable(true);
  views->addAction(customWindow);

  auto* orientations = new QMenu(this);
  orientations->setObjectName(QStringLiteral("PopupMenuOrientations"));
  connect(orientations, &QMenu::aboutToShow, this, [this, orientations] {
    // PopupMenuOrientationsPopup: built anew at every opening.
    orientations->clear();
    // Read at each opening, because the current dataset, and with it the template, can change
    // between two openings.
    const std::vector<std::string> names = OrientationNames(openPatients_->CurrentRadiograph);
    if (names.empty()) {
      orientations->addAction(QStringLiteral("No Orientations are available."))->setEnabled(false);
      return;
    }
    orientations->addSection(QStringLiteral("Orientations:"));
    for (const std::string& name : names) {
      QAction* item = orientations->addAction(QString::fromStdString(name));
      // PopupMenuOrientationsItemClick
      connect(item, &QAction::triggered, this, [this, name] {
        // The dataset is fetched again at the click instead of being captured, so a null current
        // dataset does nothing. The name is captured by value, as the list it came from is gone by
        // then.
        if (TRadiograph* dataset = openPatients_->CurrentRadiograph)
          Orientate(*openPatients_, TracingAsk(), dataset, name, false);
      });
    }
  });
  auto* orientButton = new QToolButton(ToolBarDataset);
  orientButton->setObjectName(QStringLiteral("ToolButtonOrientations"));
  orientButton->setDefaultAction(Action(ActionId::ActionOrientate));
  orientButton->setPopupMode(QToolButton::MenuButtonPopup);
  orientButton->setMenu(orientations);
  ToolBarDataset->addWidget(orientButton);

  InstallOrbitStrips(*bar3D);
  InstallLightDirImage(*bar3D);
  VolumeRenderProgressIm = new QLabel(bar3D);
  VolumeRenderProgressIm->setObjectName(QStringLiteral("VolumeRenderProgressIm"));
  VolumeRenderProgressIm->setToolTip(QStringLiteral("Volume rendering in progress"));
  // A widget in a tool bar is shown and hidden through the action that addWidget returns, not
  // through its own setVisible. That is why the action is kept beside the label.
  VolumeRenderProgressAct = bar3D->addWidget(VolumeRenderProgressIm);
  VolumeRenderProgressAct->setVisible(false);

  // The channels take a reference to this object, so it is made first and must live as long as
  // they do. InitializeFrameData needs the channels and comes last.
  movieWindows_ = std::make_unique<TMainFormMovieWindows>(*this, OptionsWindows());
  movieChannels_ = std::make_unique<TMainMovieChannels>(View3D(), *movieWindows_);
  InitializeFrameData();
}

void TMainForm::InstallOrbitStrips(QToolBar& bar)
{
  auto hint = [](QWidget* control, const char* name, const char* tip, const char* status) {
    control->setObjectName(QLatin1String(name));
    control->setToolTip(QString::fromUtf8(tip));
    control->setStatusTip(QString::fromUtf8(status));
  };
  bar.addSeparator();
  Orbit3DImage = new QToolButton(&bar);
  hint(Orbit3DImage, "Orbit3DImage", "Click to lock/unlock 3D rotation",
       "Lock/Unlock 3D rotation.");
  Orbit3DImage->setFixedSize(22, 22);
  Orbit3DImage->setIcon(RotationLockIcon(false));
  // Orbit3DImageClick
  connect(Orbit3DImage, &QToolButton::clicked, this,
          [this] { Action(ActionId::ActionLock2D)->trigger(); });
  bar.addWidget(Orbit3DImage);
  const struct {
    TOrbitStripKind kind;
    const char *name, *tip, *status;
  } strips[] = {
      {TOrbitStripKind::LeftRight, "OrbitLeftRightIm", "Rotate Left - Right",
       "Rotate view left or right."},
      {TOrbitStripKind::UpDown, "OrbitUpDownIm", "Rotate Up - Down", "Rotate view up or down."},
      {TOrbitStripKind::Zoom, "OrbitZoomIm", "Zoom", "Zoom view."},
  };
  // The up-down strip stands upright at the right of the view, the others in the bar.
  auto* page = static_cast<QBoxLayout*>(TabSheet3D->layout());
  // The panel's position is noted before it is taken out, so that the new row can go into the same
  // place. The row holds the panel, with all the stretch, and beside it a narrow column for the
  // upright strip and the legend.
  const int at = page->indexOf(OpenGLPanel3D);
  page->removeWidget(OpenGLPanel3D);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(OpenGLPanel3D, 1);
  page->insertLayout(at, row, 1);
  auto* column = new QVBoxLayout;
  row->addLayout(column);
  // This stretch and the one AddDeviationLegend adds share the free height, so the strip stands
  // between them and the legend ends up at the bottom.
  column->addStretch(1);
  for (const auto& strip : strips) {
    auto* control = new TOrbitStrip(View3D(), strip.kind, TabSheet3D);
    hint(control, strip.name, strip.tip, strip.status);
    // The kind's integer value is the index, so each TOrbitStripKind used here must lie within
    // WheelImages.
    WheelImages[int(strip.kind)] = control;
    if (strip.kind == TOrbitStripKind::UpDown)
      column->addWidget(control);
    else
      bar.addWidget(control);
  }
  VarColorsImage = AddDeviationLegend(*column, *TabSheet3D, "VarColorsImage");
}

TDeviationLegend* TMainForm::AddDeviationLegend(QBoxLayout& column, QWidget& page,
                                                const char* name)
{
  // As wide as the upright orbit strip, 8 pixels above the bottom.
  constexpr int kSide = 13;
  constexpr int kBottomGap = 8;
  auto* legend = new TDeviationLegend(&page, name, kSide, kBottomGap);
  // The options windows are fetched at the click, not when the legend is made.
  legend->clicked = [this] { OptionsWindows().ShowOptionsAtNode(2); };
  column.addStretch(1);
  column.addWidget(legend);
  return legend;
}

void TMainForm::UpdateBitmapsForDevColors()
{
  // Either legend may still be null, as each pointer is set only when its page is built.
  for (TDeviationLegend* legend : {VarColorsImage2D, VarColorsImage})
    if (legend) legend->update();
}

bool TMainForm::CaptureViewGetBitmap(Bitmap& aBit)
{
  return View3D().CaptureViewGetBitmap(aBit);
}

void TMainForm::CaptureView(int32_t Idx)
{
  // The camera and every open record are stored under the same index, which RestoreCapturedView
  // later uses to bring them back together.
  View3D().CaptureViewCamera(Idx);
  ForEachRecord(*openPatients_, [Idx](TRadChild& record) { record.SaveCapturedView(Idx); });
}

void TMainForm::RestoreCapturedView(int32_t Idx, int32_t opt)
{
  // Checked before anything changes, so a rejected index cannot leave the camera and the records
  // half restored.
  CheckCapturedViewIndex(Idx);
  {
    const TFlagScope updating(Properties().Pages().PageUpdating);
    // With opt 0 only the camera returns, with 1 only the records, with 2 both. Another value
    // restores nothing but still refreshes the window.
    if (opt == 0 || opt == 2) View3D().RestoreCapturedCamera(Idx);
    if (opt == 1 || opt == 2)
      ForEachRecord(*openPatients_, [Idx](TRadChild& record) { record.RestoreCapturedView(Idx); });
  }
  // PageUpdating is already off here: the scope above closes first, so these refreshes run as
  // ordinary ones.
  UpdateIconArea();
  UpdateActionsAndMenus();
  DrawDisplay();
}

void TMainForm::InitializeFrameData()
{
  movieChannels_->InitializeFrameData(this);
}

void TMainForm::ResizeFrameData()
{
  movieChannels_->ResizeFrameData(*openPatients_);
}

void TMainForm::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  movieChannels_->RecordFrame(channel, frame, recFlag);
}

void TMainForm::SetToFrame(int32_t frame)
{
  // Moves only the window's own channels; SetToMovieFrames adds the records' channels and the
  // redraw.
  movieChannels_->SetToFrame(frame);
}

void TMainForm::SetToMovieFrames(int32_t frame)
{
  {
    const TFlagScope updating(Properties().Pages().PageUpdating);
    // Declared after the flag scope and therefore destroyed before it, so the guard finishes while
    // PageUpdating is still set.
    const TMovieDirtyGuard unchanged(*openPatients_);
    SetToFrame(frame);
    ForEachRecord(*openPatients_, [frame](TRadChild& record) { record.SetToFrame(frame); });
  }
  // The action update refreshes the pages and the transfer-function window.
  UpdateActionsAndMenus();
  DrawDisplay();
}
