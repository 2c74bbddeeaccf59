#include "framework/widgets/base_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/image_list.h"
#include "framework/widgets/screen_placement.h"
#include "screen_ppi.h"

namespace {

class TPlacedForm : public TBaseForm {
public:
  TPlacedForm()
  {
    resize(400, 300);
    button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("OKBtn"));
    button->setGeometry(10, 20, 75, 25);
    unnamedInner = new QLabel(button);
    unnamedInner->setGeometry(1, 1, 10, 10);
    plain = new QCheckBox(this);
    plain->setObjectName(QStringLiteral("PlainCB"));
    captioned = new QCheckBox(QStringLiteral("&Greyscale"), this);
    captioned->setObjectName(QStringLiteral("GrayscaleCB"));
  }
  QPushButton* button;
  QLabel* unnamedInner;
  QCheckBox* plain;
  QCheckBox* captioned;
};

TEST(MulDivRound, RoundsHalvesAwayFromZero)
{
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {3, 144, 96, 5},  // 4.5
      {-3, 144, 96, -5},  // -4.5
      {5, 120, 96, 6},  // 6.25
      {7, 120, 96, 9},  // 8.75
      {16, 144, 96, 24}, {1, 1, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(ScaledToScreen, ScalesDesignPixelsToTheScreenResolution)
{
  const ScreenPPI screen(144);
  EXPECT_EQ(ScaledToScreen(24), 36);
  EXPECT_EQ(ScaledToScreen(3), 5);  // 4.5 rounds as MulDivRound does
}

TEST(ChooseScaleVariant, FollowsTheTargetPercentageRules)
{
  auto choose = [](std::vector<int> percents, int ppi) {
    std::vector<TScaleVariant> variants;
    for (size_t i = 0; i < percents.size(); ++i)
      variants.push_back({static_cast<int>(i), percents[i]});
    const int chosen = ChooseScaleVariant(variants, ppi);
    return chosen < 0 ? -1 : percents[chosen];
  };
  EXPECT_EQ(choose({125, 150, 200}, 144), 150);  // the target itself
  EXPECT_EQ(choose({200, 300}, 144), 300);  // twice the target
  EXPECT_EQ(choose({125}, 144), 125);  // the largest, below the target
  EXPECT_EQ(choose({175, 200}, 144), 175);  // smallest above the target
  EXPECT_EQ(choose({}, 144), -1);
  // 120 DPI gives exactly 125 %; 108 DPI gives 112.5 %, rounded to the even 112.
  EXPECT_EQ(choose({112, 125}, 108), 112);
  EXPECT_EQ(choose({113, 150}, 108), 113);
}

TEST(ScreenPlacement, MovesWindowsBackOntoTheMonitors)
{
  const QList<TMonitorArea> two = {
      {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
      {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
  };
  // Right half beyond the last monitor: the right edge meets the work area's right edge.
  EXPECT_EQ(MakeScreenVisibleBounds(QRect(3000, 100, 400, 300), two), QRect(2800, 100, 400, 300));
  // Bottom below the task bar of the first monitor.
  EXPECT_EQ(MakeScreenVisibleBounds(QRect(100, 900, 400, 300), two), QRect(100, 740, 400, 300));
  // Spanning both monitors with every corner visible: left alone.
  EXPECT_EQ(MakeScreenVisibleBounds(QRect(1800, 100, 400, 300), two), QRect(1800, 100, 400, 300));
  // Wider than the work area: ends aligned to its left edge.
  EXPECT_EQ(MakeScreenVisibleBounds(QRect(-100, 0, 2500, 300), {two[0]}), QRect(0, 0, 2500, 300));
}

TEST(ScreenPlacement, KeepInWorkAreaFavoursTheRightAndBottomEdges)
{
  const QRect work(0, 0, 1920, 1040);
  EXPECT_EQ(KeepInWorkAreaBounds(QRect(-50, 10, 200, 100), work).left(), 0);
  EXPECT_EQ(KeepInWorkAreaBounds(QRect(1800, 10, 200, 100), work).left(), 1720);
  EXPECT_EQ(KeepInWorkAreaBounds(QRect(10, 1000, 200, 100), work).top(), 940);
  // Larger than the work area: right edge on the work area's, left part outside.
  EXPECT_EQ(KeepInWorkAreaBounds(QRect(10, 10, 2000, 100), work).left(), -80);
  EXPECT_EQ(CenteredBounds(QRect(100, 100, 800, 600), QSize(201, 101)), QRect(399, 349, 201, 101));
}

TEST(TBaseForm, At96DpiNothingIsRescaled)
{
  ScreenPPI ppi(96);
  std::unique_ptr<TPlacedForm> form(CreateForm<TPlacedForm>());
  EXPECT_EQ(form->PixelsPerInch, 96);
  EXPECT_EQ(form->size(), QSize(400, 300));
  EXPECT_EQ(form->button->geometry(), QRect(10, 20, 75, 25));
  EXPECT_EQ(form->MulDivDPI(16), 16);
}

TEST(TBaseForm, At144DpiDesignSizesGrowByHalf)
{
  ScreenPPI ppi(144);
  std::unique_ptr<TPlacedForm> form(CreateForm<TPlacedForm>());
  EXPECT_EQ(form->PixelsPerInch, 144);
  EXPECT_EQ(form->size(), QSize(600, 450));
  EXPECT_EQ(form->button->geometry(), QRect(15, 30, 113, 38));  // 112.5 and 37.5 round up
  EXPECT_EQ(form->unnamedInner->geometry(), QRect(1, 1, 10, 10));  // inner parts left alone
  EXPECT_EQ(form->MulDivDPI(16), 24);
  EXPECT_EQ(form->MulDivDPI(3), 5);

  // A further change from 144 to 96 with new bounds.
  form->FormDPIScale(96, 144, QRect(5, 6, 300, 200));
  EXPECT_EQ(form->PixelsPerInch, 96);
  EXPECT_EQ(form->geometry(), QRect(5, 6, 300, 200));
  EXPECT_EQ(form->button->geometry().topLeft(), QPoint(10, 20));
}

TEST(TBaseForm, CheckBoxesFitTheirCaptions)
{
  std::unique_ptr<TPlacedForm> form(CreateForm<TPlacedForm>());
  EXPECT_EQ(form->plain->width(), CheckMarkWidth(form->plain));
  const int textWidth =
      form->captioned->fontMetrics().horizontalAdvance(QStringLiteral("Greyscale"));
  EXPECT_GT(form->captioned->width(), textWidth + CheckMarkWidth(form->captioned) + 3);
  EXPECT_EQ(form->captioned->width(),
            CheckBoxFitWidth(form->captioned, QStringLiteral("&Greyscale")));
}

class TIconForm : public TBaseForm {
public:
  explicit TIconForm(const QList<int>& percents, int size = 16)
  {
    images = new TImageList(this, size, size);
    images->setObjectName(QStringLiteral("ToolImages_000"));
    images->Add(QImage(size, size, QImage::Format_ARGB32));
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    SetToolBarImages(toolBar, images);
    for (int p : percents) {
      // Two cells side by side: red, then blue.
      const int cell = size * p / 100;
      QImage picture(2 * cell, cell, QImage::Format_ARGB32);
      picture.fill(Qt::red);
      for (int y = 0; y < cell; ++y)
        for (int x = cell; x < 2 * cell; ++x) picture.setPixelColor(x, y, Qt::blue);
      auto* label = new QLabel(this);
      label->setObjectName(QStringLiteral("ToolImages_000_%1").arg(p));
      label->setPixmap(QPixmap::fromImage(picture));
    }
  }
  TImageList* images;
  QToolBar* toolBar;
};

TEST(TBaseForm, ScalableImageListsTakeTheBestDrawnVariant)
{
  ScreenPPI ppi(144);
  std::unique_ptr<TIconForm> form(CreateForm<TIconForm>(QList<int>{125, 150, 200}));
  ASSERT_EQ(form->images->Count(), 2);  // two 24-pixel cells of the 150 % picture
  EXPECT_EQ(form->images->Width(), 24);
  EXPECT_EQ(form->images->Image(0).pixelColor(12, 12), QColor(Qt::red));
  EXPECT_EQ(form->images->Image(1).pixelColor(12, 12), QColor(Qt::blue));
  EXPECT_EQ(form->toolBar->iconSize(), QSize(24, 24));
}

// An 18-pixel list at 125 %: its cells are 22.5 pixels, which rounds to the even 22, so a
// picture of two 22-pixel cells gives two icons, each stretched to MulDiv(18, 120, 96) = 23.
TEST(TBaseForm, VariantCellsRoundHalvesToEven)
{
  ScreenPPI ppi(120);
  std::unique_ptr<TIconForm> form(CreateForm<TIconForm>(QList<int>{125}, 18));
  ASSERT_EQ(form->images->Count(), 2);
  EXPECT_EQ(form->images->Width(), 23);
  EXPECT_EQ(form->images->Image(0).pixelColor(11, 11), QColor(Qt::red));
  EXPECT_EQ(form->images->Image(1).pixelColor(11, 11), QColor(Qt::blue));
}

TEST(TBaseForm, ImageListsWithoutVariantsAreStretched)
{
  ScreenPPI ppi(144);
  std::unique_ptr<TIconForm> form(CreateForm<TIconForm>(QList<int>{}));
  ASSERT_EQ(form->images->Count(), 1);
  EXPECT_EQ(form->images->Image(0).size(), QSize(24, 24));
  EXPECT_EQ(form->toolBar->iconSize(), QSize(24, 24));
}

TEST(TBaseForm, ImageListsAreUntouchedAt96Dpi)
{
  ScreenPPI ppi(96);
  std::unique_ptr<TIconForm> form(CreateForm<TIconForm>(QList<int>{150}));
  EXPECT_EQ(form->images->Count(), 1);
  EXPECT_EQ(form->images->Width(), 16);
}

TEST(TBaseForm, MovingAWindowClosesTheSharedBalloonTip)
{
  std::unique_ptr<TPlacedForm> form(CreateForm<TPlacedForm>());
  form->show();
  BalloonTip->Show(form->button, 2, QStringLiteral("Value"), QStringLiteral("Out of range"));
  ASSERT_NE(BalloonTip->hWndTip, nullptr);
  form->move(form->pos() + QPoint(30, 0));
  EXPECT_EQ(BalloonTip->hWndTip, nullptr);
}

TEST(TBaseForm, CenterInOwnerCentresOverTheOwner)
{
  QWidget owner;
  owner.setGeometry(100, 100, 500, 400);
  std::unique_ptr<TPlacedForm> form(CreateForm<TPlacedForm>());
  form->setParent(&owner, Qt::Dialog);
  form->resize(201, 101);
  form->CenterInOwner();
  const QRect frame = WindowBounds(form.get());
  const QRect ownerFrame = WindowBounds(&owner);
  EXPECT_EQ(frame.left(), ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2);
  EXPECT_EQ(frame.top(), ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2);
  form->setParent(nullptr);
}

TEST(ScreenPlacement, FitInWorkAreaShrinksToTheAreaAndKeepsTheTitleBarInside)
{
  const QRect work(0, 30, 1600, 1170);
  struct Case {
    QRect bounds;
    QSize minimum;
    QRect expected;
  };
  for (const Case& c : {
           // Inside: unchanged.
           Case{QRect(100, 100, 400, 300), QSize(0, 0), QRect(100, 100, 400, 300)},
           // Below the bottom edge (a dialog centred at its size before it was laid out).
           Case{QRect(750, 575, 804, 822), QSize(0, 0), QRect(750, 378, 804, 822)},
           // Taller than the area: as tall as the area, at its top.
           Case{QRect(10, 0, 400, 1500), QSize(100, 100), QRect(10, 30, 400, 1170)},
           // Its minimum is taller than the area: the title bar stays inside.
           Case{QRect(10, 500, 400, 1500), QSize(100, 1300), QRect(10, 30, 400, 1300)},
           // Left of the area and wider than it.
           Case{QRect(-300, 40, 2000, 100), QSize(0, 0), QRect(0, 40, 1600, 100)},
       })
    EXPECT_EQ(FitInWorkAreaBounds(c.bounds, work, c.minimum), c.expected) << c.bounds.x() << "," << c.bounds.y();
}

// A dialog whose layout needs more than its design size: centred over an owner in the
// screen's bottom right corner at the size it shows with, it opens inside the screen; one placed or sized
// beyond the screen opens inside it too, not smaller than its minimum.
TEST(TBaseForm, WindowsOpenInsideTheScreensWorkArea)
{
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  owner.setGeometry(work.right() - 200, work.bottom() - 150, 200, 150);
  auto* form = CreateForm<TBaseForm>(&owner);
  auto* layout = new QVBoxLayout(form);
  auto* body = new QLabel(QStringLiteral("Body"), form);
  body->setMinimumSize(work.width() / 2, work.height() / 2);
  layout->addWidget(body);
  form->resize(100, 50);  // a design size below what the layout needs
  form->CenterInOwner();
  form->show();
  EXPECT_TRUE(work.contains(WindowBounds(form))) << WindowBounds(form).x() << "," << WindowBounds(form).y();
  EXPECT_GE(form->width(), work.width() / 2);
  form->hide();

  form->setGeometry(work.left() - 50, work.top() + 40, work.width() * 2, work.height() * 2);
  form->show();
  EXPECT_TRUE(work.contains(WindowBounds(form)));
  EXPECT_GE(form->height(), work.height() / 2);
  form->hide();
  delete form;
}

TEST(SharedColorDialog, StartsWithTheSixteenPresetColours)
{
  ASSERT_NE(SharedColorDialog, nullptr);
  // The presets are blue-green-red: CCFFFF is pale yellow, B4781F a mid blue.
  EXPECT_EQ(QColorDialog::customColor(0), QColor(0xFF, 0xFF, 0xCC));
  EXPECT_EQ(QColorDialog::customColor(7), QColor(0x1F, 0x78, 0xB4));
  EXPECT_EQ(QColorDialog::customColor(13), QColor(0xFF, 0x7F, 0x00));
  EXPECT_EQ(QColorDialog::customColor(15), QColor(0x6A, 0x3D, 0x9A));
}

}  // namespace
