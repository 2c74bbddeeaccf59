#include "image/widgets/con_bright_adj_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "image/record/image_samples.h"

namespace {

// Median grey 100: four of the eight pixels are at or below it.
const std::vector<uint8_t> kGreys = {0, 100, 100, 101, 200, 127, 126, 0};

class ConBrightAdjDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    dlg = CreateForm<TConBrightAdjDlg>();
    SetGrey(image, {kGreys});
    image.Dirty = false;
    original = image.RI_bitmap;
  }
  void TearDown() override { delete dlg; }
  bool Run(std::function<void(TConBrightAdjDlg*)> act, const char* button)
  {
    WhenModalShown([this, act, button](QWidget*) {
      act(dlg);
      dlg->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    return dlg->Execute(&image);
  }
  static void Release(TTrackBar* bar, int value)
  {
    bar->setValue(value);
    Q_EMIT bar->OnMouseUp(Qt::LeftButton, QPoint());
  }
  uint8_t Grey(int x) const { return image.RI_bitmap.Pixel(x, 0) & 0xFF; }
  TConBrightAdjDlg* dlg = nullptr;
  TRawImage image;
  Bitmap original;
};

TEST_F(ConBrightAdjDlgTest, ContrastAboutTheMedianAndOkKeepsAnUndoStep)
{
  const bool ok = Run(
      [this](TConBrightAdjDlg* d) {
        d->DoAdjust();
        EXPECT_EQ(image.RI_bitmap, original);  // all at 0: identity
        Release(d->ContrastTB, 40);
        EXPECT_EQ(Grey(1), 100);
        EXPECT_EQ(Grey(3), 111);  // 1 * tan(85 deg) + 100 = 111.43
        EXPECT_EQ(Grey(0), 0);
        EXPECT_EQ(Grey(4), 255);
      },
      "OKBut");
  ASSERT_TRUE(ok);
  EXPECT_EQ(Grey(3), 111);
  EXPECT_EQ(image.RI_undoBitmap, original);
  EXPECT_TRUE(image.Dirty);
}

TEST_F(ConBrightAdjDlgTest, CheckBoxesDoubleClickAndKeysThenCancelRestores)
{
  const bool ok = Run(
      [this](TConBrightAdjDlg* d) {
        d->CheckBox2->click();
        d->CheckBox3->click();
        EXPECT_FALSE(d->ContrastTB->isEnabled());
        EXPECT_FALSE(d->GammaTB->isEnabled());
        Release(d->BrightnessTB, 128);
        EXPECT_EQ(Grey(6), 254);  // 126
        EXPECT_EQ(Grey(5), 255);  // 127
        EXPECT_EQ(Grey(0), 128);

        d->GammaTB->setValue(-90);
        EXPECT_EQ(d->Label3->text(), QLatin1String("0.10"));
        d->GammaTB->setValue(90);
        EXPECT_EQ(d->Label3->text(), QLatin1String("10.00"));
        // Dragging only updates the label; the gamma box is off anyway.
        EXPECT_EQ(Grey(0), 128);

        d->ContrastTB->setValue(20);
        QTest::mouseDClick(d->BrightnessTB, Qt::LeftButton);
        EXPECT_EQ(d->BrightnessTB->value(), 0);
        EXPECT_EQ(d->ContrastTB->value(), 20);
        EXPECT_EQ(image.RI_bitmap, original);

        // A key applies the position it moved the track bar to.
        d->BrightnessTB->setFocus();
        QTest::keyClick(d->BrightnessTB, Qt::Key_Right);
        EXPECT_EQ(Grey(0), 1);
      },
      "CancelBut");
  EXPECT_FALSE(ok);
  EXPECT_EQ(image.RI_bitmap, original);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None);
  EXPECT_FALSE(image.Dirty);
}

}  // namespace
