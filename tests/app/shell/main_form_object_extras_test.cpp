// "Colourize..." of the Volume page and "Warped by TPS" of the Object menu in the real
// main window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/panels/volume_page.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/modal_driver.h"
#include "image/widgets/colorize_dlg.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/volume_samples.h"

namespace {

class ObjectExtrasTest : public MainWindowTest {
protected:
  // A new current patient holding `record`, selected.
  template <class T>
  T& Selected(std::unique_ptr<T> record)
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    T* raw = record.get();
    p->InsertChildLastPos(std::move(record));
    Form().OpenPatients().PlacePatient(slot_++, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  TRawVolume& SelectedVolume()
  {
    auto volume = MakeVolume(4, 3, 2, [](int, int, int) { return 0x1010; });
    EXPECT_NE(volume, nullptr);
    volume->Dirty = false;
    return Selected(std::move(volume));
  }
  // Presses the Volume page's Colourize button; the dialog shows the map of list entry
  // `entry`, flipped or not, and is closed with `button`.
  void Colourize(int entry, bool flip, const char* button)
  {
    auto* page = Form().findChild<TVolumePage*>("TabVolume");
    ASSERT_NE(page, nullptr);
    QToolButton* colourize = page->VolRenderColorizeBut;
    ASSERT_TRUE(colourize->isEnabled());
    bool shown = false;
    WhenModalShown([&](QWidget* dialog) {
      auto* colours = qobject_cast<TColorizeDlg*>(dialog);
      ASSERT_NE(colours, nullptr);
      shown = true;
      colours->LUTComboBox->setCurrentIndex(entry);
      if (flip) colours->FlipCB->click();
      dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    QTest::mouseClick(colourize, Qt::LeftButton);
    EXPECT_TRUE(shown);
  }

  int32_t slot_ = 0;
};

TEST_F(ObjectExtrasTest, ColourizeGivesTheVolumeTheChosenColourTableAndCancelKeepsIt)
{
  TRawVolume& volume = SelectedVolume();
  EXPECT_EQ(Form().Action(ActionId::ActionVolMIPColorize)->text(), QStringLiteral("Colourize..."));
  for (int i = 0; i < 256; ++i) ASSERT_EQ(volume.mipLUT[size_t(i)].rgbtGreen, i) << "grey at start";

  // The built-in "red" map: entry i is (i, 0, 0).
  ASSERT_EQ(IncludedColorMapName(1), "red");
  Colourize(1, false, "OKBut");
  for (int i = 0; i < 256; ++i) {
    const tagRGBTRIPLE& c = volume.mipLUT[size_t(i)];
    ASSERT_EQ(c.rgbtRed, i) << i;
    ASSERT_EQ(c.rgbtGreen, 0) << i;
    ASSERT_EQ(c.rgbtBlue, 0) << i;
  }
  EXPECT_FALSE(volume.Dirty) << "the colour table is a display choice, not saved";

  // Cancel after trying the flipped grey map: the red table stays.
  Colourize(0, true, "CancelBut");
  EXPECT_EQ(volume.mipLUT[10].rgbtRed, 10);
  EXPECT_EQ(volume.mipLUT[10].rgbtGreen, 0);

  // Flipped grey: entry i is 255 - i. The dialog is kept, so "Flip Colours" is still
  // checked from the last showing.
  Colourize(0, false, "OKBut");
  EXPECT_EQ(volume.mipLUT[0].rgbtRed, 255);
  EXPECT_EQ(volume.mipLUT[200].rgbtBlue, 55);
}

TEST_F(ObjectExtrasTest, WarpedByTpsTurnsTheSelectedMeshsWarpingOnAndOff)
{
  QAction* warped = Form().Action(ActionId::ActionSetInWarpingField);
  TRawVolume& volume = SelectedVolume();
  EXPECT_FALSE(warped->isEnabled()) << "a volume is not warped";
  EXPECT_TRUE(Form().Action(ActionId::ActionVolMIPColorize)->isEnabled());
  TMeshSurface& mesh = Selected(std::make_unique<TMeshSurface>());
  auto* popup = Form().findChild<QMenu*>("PopupMenuObject");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->actions().contains(warped)) << "the object tree's record menu offers it";
  EXPECT_FALSE(Form().Action(ActionId::ActionVolMIPColorize)->isEnabled()) << "only for a volume";
  ASSERT_TRUE(warped->isEnabled());
  EXPECT_FALSE(warped->isChecked());
  warped->trigger();
  EXPECT_TRUE(mesh.WarpingEnabled);
  EXPECT_TRUE(warped->isChecked());
  warped->trigger();
  EXPECT_FALSE(mesh.WarpingEnabled);
  EXPECT_FALSE(warped->isChecked());
  EXPECT_FALSE(volume.WarpingEnabled);
}

}  // namespace
