#include "image/widgets/threshold_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "image/record/image_samples.h"
#include "image/widgets/paint_box.h"

namespace {

// Greys 0, 100, 200, 250 in a row; the left half is dark, the right bright.
void SetFixture(TRawImage& im)
{
  SetGrey(im, {{0, 100, 200, 250}, {0, 100, 200, 250}});
  im.Dirty = false;
}

// Runs the dialog on the image, acts on it while shown, then presses the button.
bool RunDialog(TThresholdDlg* dlg, TRawImage& im, std::function<void(TThresholdDlg*)> act,
               const char* button)
{
  WhenModalShown([dlg, act, button](QWidget*) {
    act(dlg);
    dlg->findChild<QPushButton*>(QLatin1String(button))->click();
  });
  return dlg->Execute(&im);
}

class ThresholdDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    dlg = CreateForm<TThresholdDlg>();
    SetFixture(image);
    original = image.RI_bitmap;
  }
  void TearDown() override { delete dlg; }
  TThresholdDlg* dlg = nullptr;
  TRawImage image;
  Bitmap original;
};

TEST_F(ThresholdDlgTest, PreviewOverlaysAndOkAppliesWithoutOverlayAsOneUndoStep)
{
  uint32_t previewDark = 0, previewBright = 0;
  const bool ok = RunDialog(
      dlg, image,
      [&](TThresholdDlg* d) {
        EXPECT_EQ(d->Threshold(), 127);
        d->AxisScale->setChecked(true);
        EXPECT_FALSE(d->grab().isNull());
        d->DisplayMouseMove(QPoint(300, 10));
        EXPECT_TRUE(d->Display->toolTip().startsWith(QLatin1String("level: 255")));
        previewDark = image.RI_bitmap.Pixel(0, 0);
        previewBright = image.RI_bitmap.Pixel(2, 0);
      },
      "OKBut");
  ASSERT_TRUE(ok);
  // Overlay: grey 0 averaged with the white back colour (127.5 to even), grey 200 with
  // the black colour.
  EXPECT_EQ(previewDark & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(previewBright & 0xFFFFFF, 0x646464u);
  // OK: levels above 127 black, the others white, no overlay.
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(image.RI_bitmap.Pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(image.RI_bitmap.Pixel(2, 0), 0xFF000000u);
  EXPECT_EQ(image.RI_bitmap.Pixel(3, 1), 0xFF000000u);
  EXPECT_EQ(image.RI_undoBitmap, original);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_Undo);
  EXPECT_TRUE(image.Dirty);
  image.ImageFromUndo();
  EXPECT_EQ(image.RI_bitmap, original);
}

TEST_F(ThresholdDlgTest, OutlinePreviewAveragesTheRestAndOkDrawsThePlainOutline)
{
  // A dark 3 x 3 block inside a bright frame: the block's ring touches bright pixels, its
  // centre does not.
  SetGrey(image, {{200, 200, 200, 200, 200},
                  {200, 0, 0, 0, 200},
                  {200, 0, 0, 0, 200},
                  {200, 0, 0, 0, 200},
                  {200, 200, 200, 200, 200}});
  uint32_t ring = 0, centre = 0, frame = 0;
  const bool ok = RunDialog(
      dlg, image,
      [&](TThresholdDlg* d) {
        d->OutlineRB->click();
        ring = image.RI_bitmap.Pixel(1, 1);
        centre = image.RI_bitmap.Pixel(2, 2);
        frame = image.RI_bitmap.Pixel(0, 0);
      },
      "OKBut");
  ASSERT_TRUE(ok);
  // Preview: the outline in the black colour; the rest averaged with white, halves to even.
  EXPECT_EQ(ring, 0xFF000000u);
  EXPECT_EQ(centre, 0xFF808080u);
  EXPECT_EQ(frame, 0xFFE4E4E4u);
  // OK: the outline alone, every other pixel plain white.
  EXPECT_EQ(image.RI_bitmap.Pixel(3, 2), 0xFF000000u);
  EXPECT_EQ(image.RI_bitmap.Pixel(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(image.RI_bitmap.Pixel(4, 4), 0xFFFFFFFFu);
  EXPECT_TRUE(image.Dirty);
}

TEST_F(ThresholdDlgTest, CancelAfterSeveralPreviewsRestoresTheImage)
{
  const bool ok = RunDialog(
      dlg, image,
      [](TThresholdDlg* d) {
        d->ThresholdEd->setText(QStringLiteral("50"));
        d->OutlineRB->click();
        d->OverlayCB->click();
        d->AutoCB->setCurrentIndex(3);
      },
      "CancelBut");
  EXPECT_FALSE(ok);
  EXPECT_EQ(image.RI_bitmap, original);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None);
  EXPECT_FALSE(image.Dirty);
}

TEST_F(ThresholdDlgTest, EditAndListInteract)
{
  RunDialog(
      dlg, image,
      [](TThresholdDlg* d) {
        d->AutoCB->setCurrentIndex(3);
        const int otsu = d->Threshold();
        // Otsu splits the two equal classes {0, 100} and {200, 250}.
        EXPECT_GE(otsu, 100);
        EXPECT_LT(otsu, 200);
        // A move without a grab switches to manual and keeps the threshold.
        d->ArrowMouseDown(otsu + 20);
        d->ArrowMouseMove(10);
        EXPECT_EQ(d->AutoCB->currentIndex(), 0);
        EXPECT_EQ(d->Threshold(), otsu);

        d->AutoCB->setCurrentIndex(3);
        d->ThresholdEd->setText(QStringLiteral("300"));
        EXPECT_EQ(d->Threshold(), 255);
        EXPECT_EQ(d->AutoCB->currentIndex(), 0);

        d->ThresholdEd->setText(QStringLiteral("abc"));
        EXPECT_EQ(d->Threshold(), 255);
        EXPECT_TRUE(d->ThresholdEd->styleSheet().contains(QLatin1String("red")));

        d->DisplayArrowsDblClick();
        EXPECT_EQ(d->Threshold(), 127);
        d->AxisScale->setChecked(true);
        EXPECT_FALSE(d->grab().isNull());
        d->DisplayMouseMove(QPoint(300, 10));
        EXPECT_TRUE(d->Display->toolTip().startsWith(QLatin1String("level: 255")));
        EXPECT_EQ(d->ThresholdEd->text(), QLatin1String("127"));
        EXPECT_TRUE(d->ThresholdEd->styleSheet().isEmpty());
      },
      "CancelBut");
}

TEST_F(ThresholdDlgTest, OnlyAPressNearTheArrowStartsADrag)
{
  struct Case {
    int offset;
    bool grabs;
  };
  RunDialog(
      dlg, image,
      [](TThresholdDlg* d) {
        for (const Case c : {Case{-5, false}, Case{-4, true}, Case{5, true}, Case{6, false}}) {
          d->DisplayArrowsDblClick();
          d->ArrowMouseDown(127 + c.offset);
          d->ArrowMouseMove(40);
          EXPECT_EQ(d->Threshold(), c.grabs ? 40 : 127) << c.offset;
        }
        d->ArrowMouseDown(127);
        d->ArrowMouseMove(-30);
        EXPECT_EQ(d->Threshold(), 0);

        // Through the strip itself: pixels map to 256 logical units over its width.
        d->DisplayArrowsDblClick();
        QWidget* strip = d->DisplayArrows;
        auto pixel = [strip](int level) { return (level * strip->width() + 255) / 256; };
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(pixel(127), 6));
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel(40), 6),
                         strip->mapToGlobal(QPointF(pixel(40), 6)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(strip, &move);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(pixel(40), 6));
        EXPECT_EQ(d->Threshold(), 40);
        EXPECT_EQ(d->AutoLbl->text(), QLatin1String("40"));
      },
      "CancelBut");
}

}  // namespace
