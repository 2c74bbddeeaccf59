#include "image/widgets/histo_adj_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "image/record/image_samples.h"

namespace {

class HistoAdjDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    dlg = CreateForm<THistoAdjDlg>();
    SetGrey(image, {{0, 100, 200, 250}, {10, 101, 128, 255}});
    image.Dirty = false;
  }
  void TearDown() override { delete dlg; }
  bool Run(std::function<void(THistoAdjDlg*)> act, const char* button)
  {
    WhenModalShown([this, act, button](QWidget*) {
      act(dlg);
      dlg->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    return dlg->Execute(&image);
  }
  // Drags the arrow of the large strip grabbed at `from` to `to` and releases it.
  static void Drag(THistoAdjDlg* d, int from, int to)
  {
    d->ArrowMouseDown(from);
    d->ArrowMouseMove(to);
    d->ArrowMouseUpBusiness();
  }
  uint8_t Grey(int x, int y) const { return image.RI_bitmap.Pixel(x, y) & 0xFF; }
  THistoAdjDlg* dlg = nullptr;
  TRawImage image;
};

TEST_F(HistoAdjDlgTest, CurrentModeAppliesTheTableAndOkKeepsOneUndoStep)
{
  const Bitmap original = image.RI_bitmap;
  const bool ok = Run(
      [this](THistoAdjDlg* d) {
        d->CurrentRB->click();
        EXPECT_FALSE(d->grab().isNull());
        // The large panel moves up over the overview.
        EXPECT_EQ(d->LargePanel->y(), d->ImageRG->geometry().bottom() + 4);
        Drag(d, 0, 100);  // black
        Drag(d, 255, 101);  // white
        EXPECT_EQ(d->LevelsBlack, 100);
        EXPECT_EQ(d->LevelsWhite, 101);
        EXPECT_EQ(d->FExtLeftLbl->text(), QLatin1String("100"));
      },
      "OKBut");
  ASSERT_TRUE(ok);
  EXPECT_EQ(Grey(1, 0), 0);  // 100
  EXPECT_EQ(Grey(1, 1), 255);  // 101
  EXPECT_EQ(Grey(0, 1), 0);
  EXPECT_EQ(Grey(2, 1), 255);
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(image.RI_undoBitmap, original);
  EXPECT_TRUE(image.Dirty);
}

TEST_F(HistoAdjDlgTest, GammaEntryAndDoubleClick)
{
  Run(
      [this](THistoAdjDlg* d) {
        d->CurrentRB->click();
        d->GammaEd->setText(QStringLiteral("2"));
        QTest::keyClick(d->GammaEd, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());  // Enter is the edit's, not the OK button's
        EXPECT_DOUBLE_EQ(d->LevelsGamma, 2);
        EXPECT_EQ(Grey(2, 1), 64);  // (128 / 255)^2 * 255 = 64.25
        EXPECT_EQ(d->LevelsGammaPos, 142);

        d->GammaEd->setText(QStringLiteral("25"));
        QTest::keyClick(d->GammaEd, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(d->LevelsGamma, 10);
        d->GammaEd->setText(QStringLiteral("x"));
        QTest::keyClick(d->GammaEd, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(d->LevelsGamma, 10);

        // The white arrow grabbed last: a double click leaves the gamma.
        d->GammaEd->setText(QStringLiteral("2"));
        QTest::keyClick(d->GammaEd, Qt::Key_Return);
        d->ArrowMouseDown(255);
        d->DisplayArrowsDblClick();
        EXPECT_DOUBLE_EQ(d->LevelsGamma, 2);
        d->ArrowMouseDown(d->LevelsGammaPos);
        EXPECT_EQ(d->LevelsDragArrow, 1);
        d->DisplayArrowsDblClick();
        EXPECT_DOUBLE_EQ(d->LevelsGamma, 1);
        EXPECT_EQ(d->GammaEd->text(), QLatin1String("1.00"));
        EXPECT_EQ(Grey(2, 1), 128);
      },
      "CancelBut");
}

TEST_F(HistoAdjDlgTest, ArrowGrabRules)
{
  struct Case {
    int x;
    int arrow;
  };
  Run(
      [](THistoAdjDlg* d) {
        d->LevelsBlack = 50;
        d->LevelsWhite = 150;
        d->LevelsGammaPos = 100;
        // Ties between gamma and an outer arrow go to the outer arrow.
        for (const Case c : {Case{40, 0}, Case{50, 0}, Case{75, 0}, Case{76, 1}, Case{100, 1},
                             Case{124, 1}, Case{125, 2}, Case{200, 2}}) {
          d->ArrowMouseDown(c.x);
          EXPECT_EQ(d->LevelsDragArrow, c.arrow) << c.x;
        }
        d->ArrowMouseDown(50);
        d->ArrowMouseMove(200);
        EXPECT_EQ(d->LevelsBlack, 149);  // stays below white
      },
      "CancelBut");
}

TEST_F(HistoAdjDlgTest, CancelInOriginalModeRestoresLevelsGammaAndPixels)
{
  image.winMin = 20;
  image.winMax = 200;
  image.gamma = 1.5;
  image.DrawToBitmap(&image.RI_bitmap);
  const Bitmap original = image.RI_bitmap;
  const bool ok = Run(
      [this](THistoAdjDlg* d) {
        // Opening resets the levels to the full range.
        EXPECT_EQ(image.winMin, 0);
        EXPECT_EQ(image.winMax, 255);
        EXPECT_EQ(image.gamma, 1);
        Drag(d, 0, 100);
        EXPECT_EQ(image.winMin, 100);
        EXPECT_EQ(Grey(1, 0), 0);
      },
      "CancelBut");
  EXPECT_FALSE(ok);
  EXPECT_EQ(image.winMin, 20);
  EXPECT_EQ(image.winMax, 200);
  EXPECT_EQ(image.gamma, 1.5);
  EXPECT_EQ(image.RI_bitmap, original);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None);
  EXPECT_FALSE(image.Dirty);
}

TEST_F(HistoAdjDlgTest, SixteenBitOverviewRangeMapsToSampleValues)
{
  SetSamples<uint16_t>(image, 1, 16, 4, 1, {1000, 20000, 40000, 60000});
  const bool ok = Run(
      [this](THistoAdjDlg* d) {
        EXPECT_EQ(d->MaxLbl->text(), QLatin1String("65535"));
        EXPECT_FALSE(d->grab().isNull());
        d->DisplayArrowsSmallMouseDown(0);  // nearer the low arrow
        d->DisplayArrowsSmallMouseMove(64);
        d->DisplayArrowsSmallMouseUp();
        d->DisplayArrowsSmallMouseDown(159);  // 96 from high, 95 from low
        EXPECT_FALSE(d->LevelsSmallDrag);
        d->DisplayArrowsSmallMouseDown(160);  // 95 from high, 96 from low
        EXPECT_TRUE(d->LevelsSmallDrag);
        d->DisplayArrowsSmallMouseMove(191);
        d->DisplayArrowsSmallMouseUp();
        // 65535 / 255 * 64 = 16448; 65535 / 255 * 191 = 49087.
        EXPECT_EQ(d->BlackValue(), 16448);
        EXPECT_EQ(d->FExtLeftLbl->text(), QLatin1String("16448"));
        EXPECT_EQ(d->ExtRightLbl->text(), QLatin1String("49087"));
        EXPECT_EQ(image.winMin, 16448);
        EXPECT_EQ(image.winMax, 49087);
        EXPECT_EQ(d->LevelsRangeLow, 16448);

        // Auto-bracketing: 1000 / 65535 * 255 = 3.89, 60000 / 65535 * 255 = 233.46.
        d->AutoBracketBut->click();
        EXPECT_EQ(d->LevelsSmallLow, 4);
        EXPECT_EQ(d->LevelsSmallHigh, 233);
      },
      "OKBut");
  EXPECT_TRUE(ok);
  EXPECT_EQ(image.winMin, 1028);  // 65535 / 255 * 4
}

TEST_F(HistoAdjDlgTest, AutoBracketOnAUniformImageKeepsTheArrowsApart)
{
  SetGrey(image, {{90, 90}});
  Run(
      [](THistoAdjDlg* d) {
        d->DisplayArrowsSmallDblClick();
        EXPECT_EQ(d->LevelsSmallLow, 90);
        EXPECT_EQ(d->LevelsSmallHigh, 91);
      },
      "CancelBut");
}

}  // namespace
