// "Threshold Properties": live changes, the isovalue bounded by the display window, OK
// keeping and Cancel restoring, the texture pictures of the rendering folder.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/program_folders.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "volume/record/raw_volume.h"

namespace {

// The dialog edits a real volume through a plain pointer and reads pictures from a temporary
// rendering folder. A test changes the volume as it needs, then calls show(), which fills the
// controls from the volume and the chosen threshold.
class ThresholdPropDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_ = RenderingFolder;
    // RenderingFolder is a global shared with other tests, so TearDown restores it.
    RenderingFolder = folder_.Str() + "/";
    volume_.winMin = 0;
    volume_.winMax = 1000;
    volume_.volThresholds = {500, 700};
    // Transparency is stored as a fraction, while the dialog shows percent: 0.25 appears as 25.
    volume_.volThresholdsTransparency = {0.25f, 0};
    volume_.isoLinesColors[0] = {10, 20, 30};
    dialog_.theVol = &volume_;
    dialog_.tIndex = 0;
    // Counts the dialog's notifications, which are compared with 0 right after opening and again
    // after edits.
    dialog_.changed = [this] { ++changes_; };
  }
  void TearDown() override
  {
    dialog_.hide();
    RenderingFolder = saved_;
  }
  // Writes a picture of two pixels with different colours, so that a test can tell which side of
  // the source a texel came from.
  void Picture(const std::string& name, QRgb left, QRgb right)
  {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, left);
    picture.setPixel(1, 0, right);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder_.File(name))));
  }
  // A red background is how the edit marks a text it does not accept.
  bool EditIsRed() const { return dialog_.IsovalueEd->palette().color(QPalette::Base) == QColor(Qt::red); }

  TempFolder folder_;
  std::string saved_;
  // Declared before the dialog, which points to it, and so destroyed after it.
  TRawVolume volume_;
  TThresholdPropDlg dialog_;
  int changes_ = 0;
};

TEST_F(ThresholdPropDlgTest, ChangesShowAtOnceAndCancelRestoresThem)
{
  // The picture is saved before the dialog opens; the list then has two entries, the colour style
  // at index 0 and stone.png at index 1.
  Picture("stone.png", qRgb(255, 0, 0), qRgb(0, 0, 255));
  dialog_.show();
  EXPECT_EQ(dialog_.ThresholdRangeLbl->text(), QStringLiteral("[0 - 1000]"));
  EXPECT_EQ(dialog_.ThresholdTB->pageStep(), 10);
  EXPECT_EQ(dialog_.TransLbl->text(), QStringLiteral("25"));
  EXPECT_EQ(changes_, 0) << "filling the controls changes nothing";

  // One above the window's upper bound.
  dialog_.IsovalueEd->setText(QStringLiteral("1001"));
  EXPECT_TRUE(EditIsRed());
  EXPECT_EQ(volume_.volThresholds[0], 500) << "outside the display window: unchanged";
  dialog_.done(QDialog::Accepted);
  EXPECT_TRUE(dialog_.isVisible()) << "OK refuses an invalid isovalue";

  // A move of the track bar writes the edit and the volume; text in the edit, below, writes the
  // track bar and the volume.
  dialog_.ThresholdTB->setValue(300);
  EXPECT_FALSE(EditIsRed());
  EXPECT_EQ(dialog_.IsovalueEd->text(), QStringLiteral("300"));
  EXPECT_EQ(volume_.volThresholds[0], 300);
  dialog_.IsovalueEd->setText(QStringLiteral("420"));
  EXPECT_EQ(volume_.volThresholds[0], 420);
  EXPECT_EQ(dialog_.ThresholdTB->value(), 420);
  dialog_.TransparencyTB->setValue(40);
  EXPECT_FLOAT_EQ(volume_.volThresholdsTransparency[0], 0.4f);
  // The colour has red in its lowest byte, then green, then blue, so 0x00FF00 is green and
  // 0x0000FF is red.
  dialog_.SetPanelColor(0x00FF00);
  ASSERT_EQ(dialog_.TexturesCB->count(), 2);
  dialog_.TexturesCB->setCurrentIndex(1);
  EXPECT_EQ(volume_.isoLinesTexture[0], "stone.png");
  // The 2 x 1 picture stretched to 256 x 256: texel 256 * column + row.
  EXPECT_EQ(volume_.isoLinesTextureData[0][0].rgbtRed, 255);
  // Column 255, row 128: the right edge, which comes from the blue pixel. Index 0 is the left edge
  // and red.
  EXPECT_EQ(volume_.isoLinesTextureData[0][256 * 255 + 128].rgbtBlue, 255);
  // Track bar, edit, transparency, colour and texture make five edits, each of which must notify
  // at least once.
  EXPECT_GT(changes_, 4);

  // The edits are already in the volume, so Cancel has to write back the values from the time the
  // dialog opened.
  dialog_.reject();
  EXPECT_EQ(volume_.volThresholds[0], 500);
  EXPECT_FLOAT_EQ(volume_.volThresholdsTransparency[0], 0.25f);
  EXPECT_EQ(volume_.isoLinesColors[0].rgbtGreen, 20);
  EXPECT_EQ(volume_.isoLinesTexture[0], "");
  EXPECT_EQ(volume_.volThresholds[1], 700) << "the other threshold is not touched";
}

// OK with an isovalue outside the display window keeps the dialog open and points the
// balloon at the edit with the window's bounds; a narrow window pages the track bar by 1.
TEST_F(ThresholdPropDlgTest, OkRefusesAnIsovalueOutsideTheWindow)
{
  volume_.winMax = 150;
  volume_.volThresholds[0] = 100;
  dialog_.show();
  EXPECT_EQ(dialog_.ThresholdTB->pageStep(), 1);
  dialog_.IsovalueEd->setText(QStringLiteral("151"));
  QTest::mouseClick(dialog_.OKBut, Qt::LeftButton);
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ(volume_.volThresholds[0], 100);
  ASSERT_NE(BalloonTip, nullptr);
  ASSERT_FALSE(BalloonTip->hWndTip.isNull());
  EXPECT_EQ(BalloonTip->ti.hwnd, dialog_.IsovalueEd);
  EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Threshold should range between 0 and 150"));
  const auto* title = BalloonTip->hWndTip->findChild<QLabel*>(QStringLiteral("TipTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Threshold value is not valid"));
  BalloonTip->Close();

  // The upper bound itself is valid, so 150 is accepted where 151 was not.
  dialog_.IsovalueEd->setText(QStringLiteral("150"));
  QTest::mouseClick(dialog_.OKBut, Qt::LeftButton);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(volume_.volThresholds[0], 150);
}

TEST_F(ThresholdPropDlgTest, OkKeepsTheEditedThreshold)
{
  // Chosen before show(), because the controls are filled for this threshold.
  dialog_.tIndex = 1;
  dialog_.show();
  dialog_.IsovalueEd->setText(QStringLiteral("90"));
  dialog_.TransparencyTB->setValue(70);
  dialog_.SetPanelColor(0x0000FF);  // red
  dialog_.done(QDialog::Accepted);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(volume_.volThresholds[1], 90);
  EXPECT_FLOAT_EQ(volume_.volThresholdsTransparency[1], 0.7f);
  EXPECT_EQ(volume_.isoLinesColors[1].rgbtRed, 255);
  // Threshold 0 keeps its value while threshold 1 is edited, the reverse of the Cancel test.
  EXPECT_EQ(volume_.volThresholds[0], 500);
}

// The colour panel opens the shared colour dialog at the panel's colour; a fully
// transparent choice is applied with the balloon warning at the panel.
TEST_F(ThresholdPropDlgTest, ColourPanelAppliesTheChosenColourAndWarnsOfATransparentOne)
{
  dialog_.show();
  QColor offered;
  WhenModalShown([&](QWidget* shown) {
    auto* colours = qobject_cast<QColorDialog*>(shown);
    ASSERT_NE(colours, nullptr);
    offered = colours->currentColor();
    // The alpha channel is enabled for the colour with alpha 0 below. The dialog is shared, so the
    // option is switched off again after the click.
    colours->setOption(QColorDialog::ShowAlphaChannel, true);
    colours->setCurrentColor(QColor(200, 100, 50, 0));
    colours->accept();
  });
  dialog_.ColorPanel->click();
  SharedColorDialog->setOption(QColorDialog::ShowAlphaChannel, false);
  // The volume holds {10, 20, 30} as blue, green, red, which is red 30, green 20, blue 10.
  EXPECT_EQ(offered.rgb(), qRgb(30, 20, 10));
  EXPECT_EQ(volume_.isoLinesColors[0].rgbtRed, 200);
  EXPECT_EQ(volume_.isoLinesColors[0].rgbtBlue, 50);
  EXPECT_EQ(changes_, 1);
  ASSERT_NE(BalloonTip, nullptr);
  EXPECT_FALSE(BalloonTip->hWndTip.isNull());
  EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Colour is completely transparent and may not show."));
  EXPECT_EQ(BalloonTip->ti.hwnd, dialog_.ColorPanel);
  BalloonTip->Close();
}

TEST_F(ThresholdPropDlgTest, SignedVolumesShowAndTakeTheirRealValues)
{
  // A CT volume stored 32768 above its values: window -1000 .. 1000, isovalue 400.
  volume_.valueOffset = -32768;
  // Stored bounds: 31768 - 32768 = -1000 and 33768 - 32768 = 1000. The isovalue 33168 is 400 in
  // the same way.
  volume_.winMin = 31768;
  volume_.winMax = 33768;
  volume_.volThresholds[0] = 33168;
  dialog_.show();
  EXPECT_EQ(dialog_.IsovalueEd->text(), QStringLiteral("400"));
  EXPECT_EQ(dialog_.ThresholdRangeLbl->text(), QStringLiteral("[-1000 - 1000]"));
  // The track bar runs in real values, so its minimum can be negative.
  EXPECT_EQ(dialog_.ThresholdTB->minimum(), -1000);
  EXPECT_EQ(dialog_.ThresholdTB->value(), 400);
  EXPECT_FALSE(EditIsRed());

  // Typed as the user types it: the minus sign is taken.
  dialog_.IsovalueEd->clear();
  // Typed keys pass through an edit's validator, which setText does not, so only this way shows
  // that the minus sign is let in.
  QTest::keyClicks(dialog_.IsovalueEd, QStringLiteral("-500"));
  EXPECT_EQ(dialog_.IsovalueEd->text(), QStringLiteral("-500"));
  // -500 + 32768 = 32268: typed real values are converted back before they are stored.
  EXPECT_EQ(volume_.volThresholds[0], 32268);
  EXPECT_EQ(dialog_.ThresholdTB->value(), -500);
  dialog_.ThresholdTB->setValue(-750);
  EXPECT_EQ(volume_.volThresholds[0], 32018);
  EXPECT_EQ(dialog_.IsovalueEd->text(), QStringLiteral("-750"));
  dialog_.IsovalueEd->setText(QStringLiteral("-1001"));
  EXPECT_TRUE(EditIsRed()) << "below the window";
  EXPECT_EQ(volume_.volThresholds[0], 32018);
  dialog_.IsovalueEd->setText(QStringLiteral("-120"));
  dialog_.done(QDialog::Accepted);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(volume_.RealValue(volume_.volThresholds[0]), -120);
}

TEST_F(ThresholdPropDlgTest, TexturePicturesOfTheRenderingFolder)
{
  // The files hold no picture data; for the list only the name and being a regular file count.
  for (const char* name : {"b.bmp", "a.BMP", "c.bmpx", "d.png", "e.jpg", "notes.txt"})
    std::ofstream(folder_.File(name)) << "x";
  std::filesystem::create_directory(folder_.File("dir.png"));
  // Extensions match in any case but must match whole, so "c.bmpx" is left out, as is the
  // directory. The order goes by type first: "e.jpg" stands before "d.png".
  EXPECT_EQ(ThresholdTextureFiles(RenderingFolder),
            (std::vector<std::string>{"a.BMP", "b.bmp", "e.jpg", "d.png"}));

  // A texture whose picture is gone opens on the colour style: OK empties the name,
  // Cancel keeps it.
  volume_.isoLinesTexture[0] = "gone.png";
  dialog_.show();
  EXPECT_EQ(dialog_.TexturesCB->currentIndex(), 0);
  dialog_.reject();
  EXPECT_EQ(volume_.isoLinesTexture[0], "gone.png");
  // The name survived Cancel, so the dialog opens on the same state again, this time for OK.
  dialog_.show();
  dialog_.done(QDialog::Accepted);
  EXPECT_EQ(volume_.isoLinesTexture[0], "");
}

// A picture that cannot be read empties the texture name, live and on OK, and leaves the
// texels the last picture gave.
TEST_F(ThresholdPropDlgTest, AnUnreadablePictureEmptiesTheTextureName)
{
  Picture("stone.png", qRgb(255, 0, 0), qRgb(0, 0, 255));
  std::ofstream(folder_.File("broken.png")) << "not a picture";
  dialog_.show();
  // Found by name, so the test does not depend on the order of the list.
  dialog_.TexturesCB->setCurrentIndex(dialog_.TexturesCB->findText(QStringLiteral("stone.png")));
  ASSERT_EQ(volume_.isoLinesTexture[0], "stone.png");
  dialog_.TexturesCB->setCurrentIndex(dialog_.TexturesCB->findText(QStringLiteral("broken.png")));
  EXPECT_EQ(volume_.isoLinesTexture[0], "");
  // Still the red of stone.png: the failed load has not overwritten the texels.
  EXPECT_EQ(volume_.isoLinesTextureData[0][0].rgbtRed, 255);
  // OK must not bring back the name that the failed load emptied.
  dialog_.done(QDialog::Accepted);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(volume_.isoLinesTexture[0], "");
}

// F1 opens the dialog's page, whatever control has the focus.
TEST_F(ThresholdPropDlgTest, HelpKeyOpensItsPage)
{
  // Created before the key press so that it can record the topic that F1 opens.
  const HelpTopics help;
  dialog_.show();
  dialog_.activateWindow();
  // Keyboard focus needs an active window, so the test waits for it before giving the edit the
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  dialog_.IsovalueEd->setFocus();
  QTest::keyClick(dialog_.IsovalueEd, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{271});
}

}  // namespace
