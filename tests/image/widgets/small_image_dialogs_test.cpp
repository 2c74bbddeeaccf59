#include "image/widgets/small_image_dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"

namespace {

// A 1000 x 500 image of pixel size `pixel` world units (0.2 mm for 2).
void SetImage(TRawImage& im, double pixel)
{
  im.RI_bitmap = Bitmap(1000, 500);
  im.theMatrix = {pixel, 0, 0, 0, 0, pixel, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

template <class Dialog>
bool RunWith(Dialog* dlg, std::function<bool()> execute, std::function<void(Dialog*)> act)
{
  WhenModalShown([dlg, act](QWidget*) {
    act(dlg);
    if (dlg->isVisible()) dlg->reject();
  });
  return execute();
}

QString TipText()
{
  return BalloonTip->hWndTip ? BalloonTip->ti.text : QString();
}

TEST(ImageScaleForm, ShowsSizesAndScalesByWidthResolutionAndDefaults)
{
  TRawImage image;
  SetImage(image, 2);
  std::unique_ptr<TImageScaleForm> dlg(CreateForm<TImageScaleForm>());
  auto execute = [&] { return dlg->Execute(&image, 4, 3); };

  EXPECT_TRUE(RunWith<TImageScaleForm>(dlg.get(), execute, [](TImageScaleForm* d) {
    EXPECT_EQ(d->ImageSizeLbl->text(), QLatin1String("Image Size: 1000 x 500 pixels."));
    EXPECT_EQ(d->ImageSizeEdX->text(), QLatin1String("200"));
    EXPECT_EQ(d->ImageSizeEdY->text(), QLatin1String("100"));
    EXPECT_EQ(d->ResEdit->text(), QLatin1String("127"));
    // Leaving the height edit makes the width follow it, and the other way round.
    d->ImageSizeEdY->setText(QStringLiteral("25"));
    d->ImageSizeEdExit(d->ImageSizeEdY);
    EXPECT_EQ(d->ImageSizeEdX->text(), QLatin1String("50"));
    d->ImageSizeEdX->setText(QStringLiteral("100"));
    d->ImageSizeEdExit(d->ImageSizeEdX);
    EXPECT_EQ(d->ImageSizeEdY->text(), QLatin1String("50"));
    d->SetAbsSizeBut->click();
  }));
  EXPECT_FLOAT_EQ(dlg->ScaleX, 0.5f);
  EXPECT_FLOAT_EQ(dlg->ScaleY, 0.5f);

  EXPECT_TRUE(RunWith<TImageScaleForm>(dlg.get(), execute, [](TImageScaleForm* d) {
    d->ResEdit->setText(QStringLiteral("abc"));
    d->SetResBut->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(TipText(), QLatin1String("Enter a number greater than zero."));
    d->ResEdit->setText(QStringLiteral("-3"));
    d->SetResBut->click();
    EXPECT_TRUE(d->isVisible());
    d->ResEdit->setText(QStringLiteral("254"));
    d->SetResBut->click();
  }));
  EXPECT_FLOAT_EQ(dlg->ScaleX, 0.5f);
  EXPECT_FLOAT_EQ(dlg->ScaleY, 0.5f);

  EXPECT_TRUE(RunWith<TImageScaleForm>(dlg.get(), execute,
                                       [](TImageScaleForm* d) { d->SetDefScaleBut->click(); }));
  EXPECT_FLOAT_EQ(dlg->ScaleX, 2.0f);
  EXPECT_FLOAT_EQ(dlg->ScaleY, 1.5f);

  EXPECT_TRUE(RunWith<TImageScaleForm>(dlg.get(), execute, [](TImageScaleForm* d) {
    d->ImageScaleEdX->setText(QStringLiteral("1"));
    d->ImageScaleEdY->setText(QStringLiteral("3"));
    d->SetScaleBut->click();
  }));
  EXPECT_FLOAT_EQ(dlg->ScaleX, 0.5f);
  EXPECT_FLOAT_EQ(dlg->ScaleY, 1.5f);
}

TEST(ImageScaleForm, ImageWithoutExtentIsNotScaled)
{
  TRawImage image;
  SetImage(image, 0);
  std::unique_ptr<TImageScaleForm> dlg(CreateForm<TImageScaleForm>());
  QString message;
  const bool ok = RunWith<TImageScaleForm>(
      dlg.get(), [&] { return dlg->Execute(&image, 1, 1); },
      [&message](TImageScaleForm* d) {
        WhenModalShown([&message](QWidget* box) {
          if (auto* content = box->findChild<QLabel*>(QStringLiteral("Content")))
            message = content->text();
          static_cast<QDialog*>(box)->done(0);
        });
        d->ResEdit->setText(QStringLiteral("100"));
        d->SetResBut->click();
      });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(message.contains(QLatin1String("Cannot scale the image")));
  EXPECT_FLOAT_EQ(dlg->ScaleX, 1.0f);
}

TEST(ImageDownForm, AcceptsOnlyLowerOrEqualResolutions)
{
  TRawImage image;
  SetImage(image, 2);  // 127 dpi
  std::unique_ptr<TImageDownForm> dlg(CreateForm<TImageDownForm>());
  struct Case {
    const char* entry;
    bool accepted;
    double scale;
    const char* tip;
  };
  for (const Case c : {Case{"127", true, 1.0, ""}, Case{"50", true, 50 / 127.0, ""},
                       Case{"200", false, 1, "Use a dpi value smaller than 127"},
                       Case{"0", false, 1, "Enter a number greater than zero."},
                       Case{"x", false, 1, "Enter a number greater than zero."}}) {
    QString tip;
    const bool ok = RunWith<TImageDownForm>(
        dlg.get(), [&] { return dlg->Execute(&image); },
        [&](TImageDownForm* d) {
          EXPECT_EQ(d->ResEdit->text(), QLatin1String("127"));
          d->ResEdit->setText(QLatin1String(c.entry));
          d->OKBut->click();
          tip = TipText();
        });
    EXPECT_EQ(ok, c.accepted) << c.entry;
    if (c.accepted) {
      EXPECT_NEAR(dlg->scalex, c.scale, 1e-12) << c.entry;
      EXPECT_NEAR(dlg->scaley, c.scale, 1e-12) << c.entry;
    } else {
      EXPECT_EQ(tip, QLatin1String(c.tip)) << c.entry;
    }
  }
}

TEST(ImageDialogs, MovingTheDialogClosesTheValidationTip)
{
  TRawImage image;
  SetImage(image, 2);
  std::unique_ptr<TImageScaleForm> scale(CreateForm<TImageScaleForm>());
  std::unique_ptr<TImageDownForm> down(CreateForm<TImageDownForm>());
  // Shows the tip with an invalid entry, then moves the dialog.
  auto invalidThenMove = [](QDialog* d, QLineEdit* edit, QPushButton* apply, bool& shown,
                            bool& closed) {
    edit->setText(QStringLiteral("-1"));
    apply->click();
    shown = !TipText().isEmpty();
    d->move(d->pos() + QPoint(40, 30));
    // The tip closes by itself after 5 s.
    closed = QTest::qWaitFor([] { return TipText().isEmpty(); }, 2000);
  };
  bool shown = false, closed = false;
  RunWith<TImageScaleForm>(
      scale.get(), [&] { return scale->Execute(&image, 1, 1); },
      [&](TImageScaleForm* d) { invalidThenMove(d, d->ResEdit, d->SetResBut, shown, closed); });
  EXPECT_TRUE(shown && closed) << "scale";
  shown = closed = false;
  RunWith<TImageDownForm>(
      down.get(), [&] { return down->Execute(&image); },
      [&](TImageDownForm* d) { invalidThenMove(d, d->ResEdit, d->OKBut, shown, closed); });
  EXPECT_TRUE(shown && closed) << "downsample";
}

TEST(ImageRotateDlg, TakesTheImagesZAngle)
{
  TRawImage image;
  const double a = 30 * M_PI / 180;
  image.theMatrix = {std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0,
                     0,           0,           0, 1};
  std::unique_ptr<TImageRotateDlg> dlg(CreateForm<TImageRotateDlg>());
  EXPECT_EQ(dlg->RotEd->text(), QLatin1String("0"));
  WhenModalShown([&dlg](QWidget*) {
    dlg->SetCurRotBut->click();
    dlg->OKBut->click();
  });
  ASSERT_TRUE(dlg->Execute(&image));
  EXPECT_EQ(dlg->RotEd->text().remove(QLatin1Char('-')), QLatin1String("30"));
}

TEST(SaveAsImageDlg, PixelSizeFollowsAreaAndResolution)
{
  std::unique_ptr<TSaveAsImageDlg> dlg(CreateForm<TSaveAsImageDlg>());
  EXPECT_EQ(dlg->Resolution, 144);
  struct Case {
    const char* entry;
    QRadioButton* TSaveAsImageDlg::*area;
    const char* size;
  };
  // 3000 / 254 * 144 = 1700.8; 254 x 508 world units at 100 dpi = 100 x 200 pixels.
  for (const Case c : {Case{"144", &TSaveAsImageDlg::WholeRB, "1701 x 1701"},
                       Case{"100", &TSaveAsImageDlg::BestFitRB, "100 x 200"},
                       Case{"1200", &TSaveAsImageDlg::VisibleRB, "1200 x 600"},
                       Case{"1201", &TSaveAsImageDlg::WholeRB, "0 x 0"},
                       Case{"12.5", &TSaveAsImageDlg::WholeRB, "0 x 0"},
                       Case{"0", &TSaveAsImageDlg::WholeRB, "0 x 0"}}) {
    TRect selected;
    const bool ok = RunWith<TSaveAsImageDlg>(
        dlg.get(),
        [&] {
          return dlg->Execute({0, 0, 254, 508}, {10, 10, 264, 137});
        },
        [&](TSaveAsImageDlg* d) {
          (d->*c.area)->setChecked(true);
          d->ResolutionEd->setText(QLatin1String(c.entry));
          EXPECT_EQ(d->ImageSizePxLbl->text(),
                    QStringLiteral("Image size: %1 pixels").arg(QLatin1String(c.size)))
              << c.entry;
          selected = d->SelectedRect();
          d->OKBut->click();
        });
    EXPECT_EQ(ok, QLatin1String(c.size) != QLatin1String("0 x 0")) << c.entry;
    if (c.area == &TSaveAsImageDlg::WholeRB) {
      EXPECT_EQ(selected, (TRect{0, 0, 3000, 3000}));
    }
  }
}

}  // namespace
