// The "Volume" page in the real main window: it shows for a selected volume, and its
// controls write the volume's rendering fields and the shared settings and redraw.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "frame_counter.h"
#include "main_window_fixture.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"
#include "volume/volume_samples.h"

namespace {

// Drives the Volume tool page inside a live main window and checks what it shows, what its
// controls write and whether a change composes new frames. A test calls SelectedVolume to build a
// patient and select its volume, gets the page by object name, then works the widgets and reads
// the volume's fields and the shared settings. Values set directly on the volume reach the page
// through UpdateRadAuxPages, which must fill it without writing back. The engine and label opacity
// are process-wide, so the fixture saves them and puts them back.
class MainFormVolumePage : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedEngine_ = VolumeRenderEngine;
    savedAlpha_ = VolumeLabelsOpacity;
    frames_ = std::make_unique<TFrameCounter>(*Form().Display2D);
  }
  void TearDown() override
  {
    // Released while the window it was built on is still up: gtest destroys fixture members only
    // after TearDown has returned.
    frames_.reset();
    VolumeRenderEngine = savedEngine_;
    VolumeLabelsOpacity = savedAlpha_;
    MainWindowTest::TearDown();
  }

  // A patient holding a 4 x 3 x 2 volume of half-millimetre voxels, selected.
  TRawVolume& SelectedVolume()
  {
    auto patient = std::make_unique<TQXPatient>();
    // The raw pointers p and raw are taken before ownership moves on, because SetSelected needs
    // both afterwards. The returned reference is good only as long as the patient keeps the
    // volume.
    TQXPatient* p = patient.get();
    auto volume = MakeVolume(4, 3, 2, [](int, int, int) { return 0x1010; });
    EXPECT_NE(volume, nullptr);
    // The diagonal is in tenths of a millimetre: 4 voxels x 5 = 20, which the page shows as 2.0
    // mm, then 3 x 5 as 1.5 and 2 x 5 as 1.0.
    volume->theMatrix = {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1};
    volume->CalculateBoundingCoords();
    // Starts clean, so that a later true can only come from what the test does.
    volume->Dirty = false;
    TRawVolume* raw = volume.get();
    p->InsertChildLastPos(std::move(volume));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  TVolumePage& Page()
  {
    auto* page = Form().findChild<TVolumePage*>("TabVolume");
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // Frames composed while `change` runs and the events it posts are handled.
  int FramesOf(const std::function<void()>& change)
  {
    // Redraws still pending from earlier edits are let through first.
    QTest::qWait(200);
    frames_->frames = 0;
    change();
    // Waiting runs the event loop, so a repaint the change merely scheduled is counted too. A
    // result of 0 means that none came within 200 ms.
    QTest::qWait(200);
    return frames_->frames;
  }

  // Frames composed, counted at the 2D display's last layer.
  std::unique_ptr<TFrameCounter> frames_;

private:
  TVolRenderingEngine savedEngine_{};
  float savedAlpha_ = 0;
};

TEST_F(MainFormVolumePage, ShowsTheSelectedVolume)
{
  TRawVolume& volume = SelectedVolume();
  QTabWidget& tools = *Form().ToolsPg;
  TVolumePage& page = Page();
  EXPECT_EQ(tools.currentWidget(), &page);
  EXPECT_TRUE(tools.isTabVisible(tools.indexOf(&page)));
  EXPECT_EQ(tools.tabText(tools.indexOf(&page)), QStringLiteral("Volume"));
  EXPECT_EQ(page.RadAuxVolNameEd->text(), QStringLiteral("Volume 1"));
  EXPECT_EQ(page.RadAuxVolVoxelsLbl->text(), QStringLiteral("Voxels: 4 x 3 x 2"));
  EXPECT_EQ(page.RadAuxVolSizesLbl->text(), QStringLiteral("mm: 2.0 x 1.5 x 1.0"));
  // The slice bars run up to the voxel count of their axis, not to the count minus one: 4 along x
  // and 2 along z.
  EXPECT_EQ(page.Draw3DSliceTrack[0]->maximum(), 4);
  EXPECT_EQ(page.Draw3DSliceTrack[2]->maximum(), 2);
  EXPECT_EQ(page.OptionsRenderPC->currentWidget(), page.RenderOptTabIso);
  EXPECT_TRUE(page.RadAuxVolIso1RB->isChecked());
  // With the old text selected, the typed characters replace "Volume 1" instead of being added to
  // it.
  page.RadAuxVolNameEd->selectAll();
  QTest::keyClicks(page.RadAuxVolNameEd, QStringLiteral("Maxilla CT"));
  QTest::keyClick(page.RadAuxVolNameEd, Qt::Key_Return);
  EXPECT_EQ(volume.name, "Maxilla CT");
  // Renaming changes the patients file only; the voxels need no saving.
  EXPECT_TRUE(volume.DirtyLink);
  EXPECT_FALSE(volume.Dirty);
  volume.Dirty = false;
  // The filling shows MIDAeffect -0.25 as 75 and writes nothing back; a value halfway
  // between two positions (a movie frame can set one) goes to the even one.
  volume.MIDAeffect = -0.25f;
  // 0.125 x 100 = 12.5 exactly, as 0.125 has no binary rounding error; half to even gives 12,
  // where rounding half up would give 13.
  volume.xrayBright = 0.125f;
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page.RadAuxVolTransferMIDAgammaTB->value(), 75);
  EXPECT_EQ(page.RadAuxXRayBrightTB->value(), 12);
  EXPECT_FALSE(volume.Dirty);
}

// A new volume and the settings at their start values, as the page shows them; the
// sampling lists of the GPU and X-ray pages end at "4", so five samples per voxel can be
// chosen only on the software page, where the others then show no item.
TEST_F(MainFormVolumePage, StartValuesAndTheSamplingLists)
{
  // Reset before the volume is selected, so that the page is filled from the start values whatever
  // ran earlier.
  ResetVolumeRenderSettings();
  SelectedVolume();
  TVolumePage& page = Page();
  // Positions are scaled field values: gamma bars count tenths (25 is 2.5), brightness bars
  // hundredths (10 is 0.10). The MIDA bar is shifted by one, so 0 stands for an effect of -1.
  const std::pair<QSlider*, int> bars[] = {
      {page.RadAuxXRayGammaTB, 25},    {page.RadAuxXRayBrightTB, 10},
      {page.RadAuxGPUMipGammaTB, 10},  {page.RadAuxGPUMipBrightTB, 100},
      {page.RadAuxTransferGPUTB, 300}, {page.RadAuxTransferGPUMipTB, 300},
      {page.RadVolLabelsAlphaTB, 50},  {page.RadAuxVolTransferMIDAgammaTB, 0},
      {page.Detail_MIP_BrightTB, 0},   {page.Detail_MIP_DepthCueTB, 400},
      {page.RadAuxIsoPeelingTB, 0},    {page.Draw3DSliceTrack[1], 1}};
  for (const auto& [bar, position] : bars)
    EXPECT_EQ(bar->value(), position) << bar->objectName().toStdString();
  EXPECT_FALSE(page.RadAuxVolRenderCB->isChecked());
  EXPECT_FALSE(page.Detail_MIP_DepthCueCB->isChecked());
  EXPECT_FALSE(page.Draw3DSlice[0]->isChecked());
  EXPECT_TRUE(page.ActionVolMode[0]->isChecked());
  EXPECT_TRUE(page.ActionVolObj[0]->isChecked());
  EXPECT_TRUE(page.ActionVolXRaySharpen->isChecked());
  EXPECT_TRUE(page.RadAuxTransferGPUShadeCB->isChecked());
  for (QComboBox* list :
       {page.RadAuxSamplingCB, page.RadAuxSamplingGPUCB, page.RadAuxSamplingXrayCB})
    EXPECT_EQ(list->currentText(), QStringLiteral("1")) << list->objectName().toStdString();
  EXPECT_EQ(page.RadAuxSamplingCB->count(), 7);
  EXPECT_EQ(page.RadAuxSamplingCB->itemText(6), QStringLiteral("5"));
  EXPECT_EQ(page.RadAuxSamplingGPUCB->count(), 6);
  EXPECT_EQ(page.RadAuxSamplingXrayCB->itemText(5), QStringLiteral("4"));

  page.RadAuxSamplingCB->setCurrentIndex(6);
  // VoxelSampling holds the list index, not the factor: index 6 is the item "5", hence the factor
  // 5.0 below.
  EXPECT_EQ(VoxelSampling, 6);
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 5.0f);
  Form().UpdateRadAuxPages();
  // Index 6 is past the last index, 5, of the six-item lists. That -1 must not travel back into
  // VoxelSampling when the lists change.
  EXPECT_EQ(page.RadAuxSamplingGPUCB->currentIndex(), -1);
  EXPECT_EQ(page.RadAuxSamplingXrayCB->currentIndex(), -1);
  EXPECT_EQ(VoxelSampling, 6) << "filling writes nothing back";
  page.RadAuxSamplingGPUCB->setCurrentIndex(0);
  EXPECT_EQ(VoxelSampling, 0);
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page.RadAuxSamplingCB->currentText(), QStringLiteral("1/4"));
  ResetVolumeRenderSettings();
}

// A bar's setValue signals only a real change, so each position set here differs from the one the
// bar had.
TEST_F(MainFormVolumePage, TrackBarsWriteTheVolumeAndRedraw)
{
  TRawVolume& volume = SelectedVolume();
  TVolumePage& page = Page();
  EXPECT_GT(FramesOf([&] { page.RadAuxVolTransferMIDAgammaTB->setValue(100); }), 0);
  EXPECT_FLOAT_EQ(volume.MIDAeffect, 0);
  page.RadAuxVolTransferMIDAgammaTB->setValue(0);
  // The effect is position / 100 - 1: 100 gave 0 above, and 0 gives -1.
  EXPECT_FLOAT_EQ(volume.MIDAeffect, -1);
  EXPECT_TRUE(volume.Dirty) << "closing asks to save the patient";
  page.RadAuxXRayGammaTB->setValue(12);
  EXPECT_FLOAT_EQ(volume.xrayGamma, 1.2f);
  page.RadAuxXRayBrightTB->setValue(35);
  EXPECT_FLOAT_EQ(volume.xrayBright, 0.35f);
  page.RadAuxGPUMipBrightTB->setValue(150);
  EXPECT_FLOAT_EQ(volume.mipBright, 1.5f);
  page.RadAuxGPUMipGammaTB->setValue(25);
  EXPECT_FLOAT_EQ(volume.mipGamma, 2.5f);
  page.RadAuxTransferGPUTB->setValue(640);
  EXPECT_EQ(volume.gpuSlices, 640);
  EXPECT_EQ(page.RadAuxTransferGPUMipTB->value(), 640) << "the page was refilled";
  page.RadAuxTransferPeelingTB->setValue(3);
  EXPECT_EQ(volume.peelingCount, 3);
  // Both peeling bars show the one field peelingCount, so moving either must move the other.
  EXPECT_EQ(page.RadAuxIsoPeelingTB->value(), 3);
  page.RadVolSpecularTB->setValue(40);
  EXPECT_FLOAT_EQ(volume.FShininessFactor, 0.4f);
  page.RadVolLabelsAlphaTB->setValue(30);
  // The bar shows transparency, the setting holds opacity: 1 - 30 / 100 = 0.7.
  EXPECT_FLOAT_EQ(VolumeLabelsOpacity, 0.7f);
  page.RadAuxTransferGPUSliceShadeCB->click();
  EXPECT_FALSE(volume.shadingTransfer);
  EXPECT_FALSE(page.RadAuxTransferGPUShadeCB->isChecked());
  page.RadAuxVolIso12RB->click();
  EXPECT_EQ(volume.isoRender, 2);
  page.RadAuxSamplingXrayCB->setCurrentIndex(4);
  EXPECT_EQ(VoxelSampling, 4);
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page.RadAuxSamplingCB->currentIndex(), 4);
  page.TBXRaySharpenBut->click();
  EXPECT_FALSE(volume.xraySharpen);
}

TEST_F(MainFormVolumePage, ModeAndEngineChooseTheOptionsPage)
{
  TRawVolume& volume = SelectedVolume();
  TVolumePage& page = Page();
  page.ActionVolEngine[0]->trigger();
  EXPECT_EQ(VolumeRenderEngine, vreGPURay);
  // The mode button drops its menu; choosing "Transfer Function" shows the options of
  // the engine in force.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  page.ToolButVolRenderMode->click();
  ASSERT_TRUE(page.PopupMenuVolMode->isVisible());
  EXPECT_GT(FramesOf([&] { page.ActionVolMode[1]->trigger(); }), 0);
  // Triggering an action from code does not close its menu as a user's click would, so it is
  // hidden by hand.
  page.PopupMenuVolMode->hide();
  EXPECT_EQ(volume.renderingMode, vrmTransfer);
  EXPECT_EQ(page.ToolButVolRenderMode->text(), QStringLiteral("Transfer Function"));
  EXPECT_EQ(page.OptionsRenderPC->currentWidget(), page.RenderOptTabTransferGPU);
  EXPECT_FALSE(page.ToolButVolRenderSel->isEnabled());

  page.ActionVolEngine[2]->trigger();
  EXPECT_EQ(VolumeRenderEngine, vreSoftRay);
  EXPECT_EQ(page.OptionsRenderPC->currentWidget(), page.RenderOptTabTransfer);
  // The MIP options are not the current page, so isVisible would be false for both bars. isHidden
  // tells whether the bar itself was hidden.
  EXPECT_FALSE(page.Detail_MIP_BrightTB->isHidden());
  EXPECT_TRUE(page.RadAuxGPUMipGammaTB->isHidden());
  // A hidden bar takes its caption along.
  auto* mip = static_cast<QFormLayout*>(page.RenderOptTabMIP->layout());
  EXPECT_FALSE(mip->labelForField(page.Detail_MIP_BrightTB)->isHidden());
  EXPECT_TRUE(mip->labelForField(page.RadAuxGPUMipGammaTB)->isHidden());
  EXPECT_TRUE(page.ToolButVolRenderSel->isEnabled());
  EXPECT_EQ(page.ToolButVolRenderEngine->text(), QStringLiteral("Software Ray Casting"));
  EXPECT_EQ(FramesOf([&] { page.ActionVolEngine[2]->trigger(); }), 0)
      << "the engine in use: nothing changes, nothing is redrawn";

  page.ActionVolObj[1]->trigger();
  EXPECT_EQ(volume.renderingObject, 1);
  EXPECT_EQ(page.ToolButVolRenderSel->text(), QStringLiteral("Selected"));
  page.Detail_MIP_BrightTB->setValue(7);
  // These two MIP settings take the bar's position unscaled.
  EXPECT_FLOAT_EQ(MIPDetailBright, 7);
  page.Detail_MIP_DepthCueCB->click();
  EXPECT_TRUE(MIPDepthCueOn);
  page.Detail_MIP_DepthCueTB->setValue(900);
  EXPECT_FLOAT_EQ(MIPDepthCue, 900);
  // 900 to 800 is a real change, but the mode is still "Transfer Function", so no frame may
  // follow.
  EXPECT_EQ(FramesOf([&] { page.Detail_MIP_DepthCueTB->setValue(800); }), 0)
      << "the depth cue shows only on a volume rendered by maximum intensity";
  // Back to the start values by hand: this class's TearDown restores just the engine and the label
  // opacity.
  MIPDetailBright = 0;
  MIPDepthCueOn = false;
  MIPDepthCue = 400;

  page.ActionVolEngine[0]->trigger();
  // The mode was not touched since "Transfer Function" was chosen; the engine alone switches the
  // page back.
  EXPECT_EQ(page.OptionsRenderPC->currentWidget(), page.RenderOptTabTransferGPU);
  EXPECT_TRUE(page.Detail_MIP_BrightTB->isHidden());
  EXPECT_TRUE(mip->labelForField(page.Detail_MIP_BrightTB)->isHidden());
  EXPECT_FALSE(mip->labelForField(page.RadAuxGPUMipGammaTB)->isHidden());
  EXPECT_FALSE(page.RadAuxTransferGPUMipTB->isEnabled());
  page.ActionVolMode[3]->trigger();
  EXPECT_EQ(page.OptionsRenderPC->currentWidget(), page.RenderOptTabXRay);
}

}  // namespace
