#include "image/widgets/morph_cancel_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "platform/bitmap.h"

namespace {

Bitmap MorphGradient(int w, int h)
{
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 |
                           uint32_t((x * y) & 0xFF));
  return b;
}

// One landmark moved inside the picture, the border pinned by the corners.
void MovedLandmark(int w, int h, TMorphPoints& start, TMorphPoints& end)
{
  const TMorphPoints corners{vectord3{0, 0, 0}, vectord3{double(w), 0, 0},
                             vectord3{double(w), double(h), 0}, vectord3{0, double(h), 0}};
  start = {vectord3{20, 15, 0}, std::nullopt};
  end = {vectord3{26, 19, 0}, std::nullopt};
  start.insert(start.end(), corners.begin(), corners.end());
  end.insert(end.end(), corners.begin(), corners.end());
}

bool SameBitmapRow(const Bitmap& a, const Bitmap& b, int y)
{
  for (int x = 0; x < a.Width(); ++x)
    if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Acts on the dialog once it is on screen, before its 1 ms timer has started the run.
void BeforeTheMorphRuns(TMorphCancelDlg& dlg, std::function<void()> act)
{
  struct TOnShow : QObject {
    std::function<void()> act;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
      if (event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, act, Qt::QueuedConnection);
      }
      return false;
    }
  };
  auto* filter = new TOnShow;
  filter->act = std::move(act);
  filter->setParent(&dlg);
  dlg.installEventFilter(filter);
}

}  // namespace

// The labels name the warp; closing is refused while the run is pending, and Cancel (or
// Esc) before the run closes the dialog with the image left a plain copy.
TEST(MorphCancelDlg, CancelBeforeTheRunLeavesTheCopyAndTheLabelsNameTheWarp)
{
  const Bitmap source = MorphGradient(40, 30);
  TMorphPoints start, end;
  MovedLandmark(40, 30, start, end);
  struct Case {
    int32_t function, quality;
    const char* warping;
    const char* qualityLine;
    bool escape;
  };
  for (const Case& c :
       {Case{3, 1, "Warping function: Triangle interpolation", "Quality: Standard", false},
        Case{0, 1, "Warping function: Linear", "Quality: Medium", true},
        Case{2, 0, "Warping function: Exponential", "Quality: Low", false}}) {
    SCOPED_TRACE(c.warping);
    std::unique_ptr<TMorphCancelDlg> dlg(CreateForm<TMorphCancelDlg>());
    TRawImage target;
    target.RI_bitmap = source;
    TMorphSettings settings;
    settings.warpFunction = c.function;
    settings.quality = c.quality;
    bool acted = false;
    BeforeTheMorphRuns(*dlg, [&] {
      acted = true;
      EXPECT_TRUE(dlg->Timer1->isActive()) << "the run is still pending";
      EXPECT_EQ(dlg->Label1->text(), QStringLiteral("Morphing..."));
      EXPECT_EQ(dlg->MainLbl->text(), QLatin1String(c.warping));
      EXPECT_EQ(dlg->MainLbl2->text(), QLatin1String(c.qualityLine));
      EXPECT_FALSE(dlg->close());
      EXPECT_TRUE(dlg->isVisible()) << "closing is refused before the stop flag";
      if (c.escape)
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
      else
        dlg->CancelBtn->click();
    });
    EXPECT_FALSE(dlg->Execute(source, &target, start, end, settings));
    EXPECT_TRUE(acted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(target.RI_bitmap, source) << "no warp ran";
  }
}

// Cancel during the run stops it at the next checkpoint: the rows done are warped, the
// rest keep the copied source, and the dialog closes.
TEST(MorphCancelDlg, CancelDuringTheRunKeepsTheRowsDone)
{
  const Bitmap source = MorphGradient(40, 30);
  TMorphPoints start, end;
  MovedLandmark(40, 30, start, end);
  TMorphSettings settings;
  settings.warpFunction = 3;
  Bitmap warped = source;
  ASSERT_TRUE(MorphBitmap(source, warped, start, end, settings, {}));
  int changedRows = 0;
  for (int y = 1; y < 30; ++y) changedRows += SameBitmapRow(warped, source, y) ? 0 : 1;
  ASSERT_GT(changedRows, 10) << "the warp moves many rows";

  std::unique_ptr<TMorphCancelDlg> dlg(CreateForm<TMorphCancelDlg>());
  TRawImage target;
  target.RI_bitmap = source;
  int32_t maximum = 0;
  QObject::connect(dlg->ProgressBar1, &QProgressBar::valueChanged, dlg.get(), [&](int value) {
    if (value <= 0 || !dlg->CancelBtn->isEnabled() || maximum) return;
    maximum = dlg->ProgressBar1->maximum();
    dlg->CancelBtn->click();
  });
  EXPECT_FALSE(dlg->Execute(source, &target, start, end, settings));
  EXPECT_EQ(maximum, 30) << "the progress runs over the rows";
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(SameBitmapRow(target.RI_bitmap, warped, 0)) << "row 0 was done before the checkpoint";
  for (int y = 1; y < 30; ++y)
    EXPECT_TRUE(SameBitmapRow(target.RI_bitmap, source, y)) << "row " << y << " keeps the copy";
}
