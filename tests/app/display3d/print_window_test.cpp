// The 3D view on paper and in picture files through the main window's commands: the
// printout, read back with pdftoppm, shows the screen's picture fitted into the page's
// area; "Export as Image..." writes the view's pixels at the size chosen.

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/modal_driver.h"
#include "print/head_foot.h"
#include "print/widgets/page_options.h"
#include "print/widgets/print_dialog.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "ui/export/save3d_image_opt_form.h"
#include "view3d_window_fixture.h"

namespace {

double RedShare(const QImage& image, const QRect& r)
{
  long red = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) red += IsRed(image.pixel(x, y));
  return double(red) / (double(r.width()) * r.height());
}

// "Print" on the 3D page prints the view fitted into the area between the 3D margins:
// the share of red in the printed picture is the screen's, and nothing red lies outside.
TEST_F(View3DWindow, QuickPrintOnThe3DPagePrintsTheViewAsOnTheScreen)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  TempFolder folder;
  const std::string pdf = folder.File("view.pdf");
  PrinterChoice = {std::string(), pdf};
  ProgramPrinter().setPageSize(QPageSize(QPageSize::A5));
  PrintSettings.portrait3D = false;
  AddRedImage(400);
  Show3DPage();
  const QImage frame = Frame();
  const double screenRed = RedShare(frame, frame.rect());
  ASSERT_GT(screenRed, 0.02);

  Form().UpdateActionsAndMenus();
  QAction* print = Form().Action(ActionId::ActionQuickPrint);
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  PrinterChoice = {};
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string png = folder.File("page");
  ASSERT_EQ(std::system(("/usr/bin/pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
  const QImage page(QString::fromStdString(png + ".png"));
  // A5 landscape at 100 per inch (Qt keeps the sheet in whole points, 595 x 420).
  ASSERT_EQ(page.width(), 827);
  ASSERT_NEAR(page.height(), 583, 1);

  const TPrintSettings& s = PrintSettings;
  const double aw = (8.27 - s.left3DMargin - s.right3DMargin) * 100;
  const double ah = (5.83 - s.top3DMargin - s.bottom3DMargin) * 100;
  const TPictureFit fit = FitPicture(aw, ah, frame.width(), frame.height());
  const QRectF placed(s.left3DMargin * 100 + fit.offsetX, s.top3DMargin * 100 + fit.offsetY,
                      aw - 2 * fit.offsetX, ah - 2 * fit.offsetY);
  const QRect inside = placed.toRect().adjusted(2, 2, -2, -2);
  EXPECT_NEAR(RedShare(page, inside), screenRed, 0.02);
  EXPECT_NEAR(RedShare(page, page.rect()) * page.width() * page.height(),
              RedShare(page, inside) * inside.width() * inside.height(),
              0.01 * page.width() * page.height())
      << "red outside the picture";
}

// The Print dialog's 3D "Optio&ns..." shows the view as it is on the sheet's preview; the
// orientation chosen is stored by OK and not by Cancel.
TEST_F(View3DWindow, The3DPrintOptionsPreviewTheViewAndStoreOnlyOnOK)
{
  AddRedImage(400);
  Show3DPage();
  Frame();
  PrintSettings.portrait3D = false;
  double previewRed = 0;
  auto choose = [&](const char* orientation, const char* button) {
    bool optionsShown = false;
    AnswerModals([&] { Form().Action(ActionId::ActionPrint)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* print = qobject_cast<TQXPrintDialog*>(dialog)) {
                     print->ToolButtons[3]->setChecked(true);
                     QPushButton* next = optionsShown ? print->CancelBut : print->OptionButtons[3];
                     QMetaObject::invokeMethod(next, &QPushButton::click, Qt::QueuedConnection);
                     return;
                   }
                   auto* options = qobject_cast<TPrint3DOptForm*>(dialog);
                   ASSERT_NE(options, nullptr);
                   optionsShown = true;
                   EXPECT_EQ(options->windowTitle(), "3D Display Printing Options");
                   const QImage preview =
                       options->findChild<QWidget*>("TracingPB")->grab().toImage();
                   previewRed = RedShare(preview, preview.rect());
                   options->findChild<QRadioButton*>(orientation)->click();
                   QMetaObject::invokeMethod(options->findChild<QPushButton*>(button),
                                             &QPushButton::click, Qt::QueuedConnection);
                 });
    EXPECT_TRUE(optionsShown);
  };
  choose("TracingP", "OKBtn");
  EXPECT_GT(previewRed, 0.002) << "no 3D picture on the preview";
  EXPECT_TRUE(PrintSettings.portrait3D);
  choose("TracingL", "CancelBut");
  EXPECT_TRUE(PrintSettings.portrait3D) << "Cancel stored the orientation";
  choose("TracingL", "OKBtn");
  EXPECT_FALSE(PrintSettings.portrait3D);
}

// The 3D grids, which every picture of the view shows: each set bit of "Axis Grid" draws
// its grid, the screen's and the planes' together, and none shows while "View Grid" is off.
TEST_F(View3DWindow, EachChosenGridShowsInThe3DView)
{
  const TViewSettings saved = ViewSettings;
  ViewSettings.gridColor = 0x00FF00;
  Show3DPage();
  const auto gridPixels = [this](bool viewGrid, int32_t grids) {
    ViewSettings.viewGrid = viewGrid;
    ViewSettings.axisGrid = grids;
    const QImage frame = Frame();
    long n = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb c = frame.pixel(x, y);
        n += qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100;
      }
    return n;
  };
  // Seen from the front the X-Y plane's grid lies on the screen's, and the other two
  // planes are edge on: two lines across each other.
  const long screen = gridPixels(true, 1);
  const long xz = gridPixels(true, 4), yz = gridPixels(true, 8);
  const long both = gridPixels(true, 4 | 8);
  const long all = gridPixels(true, 1 | 2 | 4 | 8);
  const long off = gridPixels(false, 1 | 2 | 4 | 8);
  ViewSettings = saved;
  ASSERT_GT(screen, 1000);
  ASSERT_GT(xz, 100);
  ASSERT_GT(yz, 100);
  EXPECT_GT(both, std::max(xz, yz) + 100) << "two grids drawn together";
  EXPECT_GE(all, screen);
  EXPECT_EQ(off, 0);
}

// "Export as Image..." on the 3D page asks for the picture's size (the view's, kept in its
// proportions) before the file: the view at its size as PNG; half the width gives half the
// height; with transparency the background is see-through; Cancel writes nothing. The
// dialog is fixed in size and centred on the main window.
TEST_F(View3DWindow, ExportAsImageWritesThe3DViewAtTheChosenSize)
{
  TempFolder folder;
  AddRedImage(400);
  Show3DPage();
  const QImage frame = Frame();
  auto exportAs = [&](const std::string& file, const QString& width, bool transparent) {
    AnswerModals([&] { Form().Action(ActionId::ActionSaveBitmap)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(file));
                     return;
                   }
                   auto* options = qobject_cast<TSave3DImageOptForm*>(dialog);
                   ASSERT_NE(options, nullptr);
                   // A fixed dialog centred on the main window.
                   EXPECT_EQ(options->minimumSize(), options->maximumSize());
                   EXPECT_LE((options->geometry().center() - Form().geometry().center())
                                 .manhattanLength(), 8);
                   EXPECT_EQ(options->SizeXEd->text().toInt(), frame.width());
                   EXPECT_EQ(options->SizeYEd->text().toInt(), frame.height());
                   options->TransparencyCB->setChecked(transparent);
                   if (width.isEmpty()) {
                     QMetaObject::invokeMethod(options->CancelBut, &QPushButton::click,
                                               Qt::QueuedConnection);
                     return;
                   }
                   options->SizeXEd->setText(width);
                   options->SizeXEdExit();
                   QMetaObject::invokeMethod(options->OKBut, &QPushButton::click,
                                             Qt::QueuedConnection);
                 });
  };

  const std::string whole = folder.File("view.png");
  exportAs(whole, QString::number(frame.width()), false);
  const QImage saved(QString::fromStdString(whole));
  ASSERT_EQ(saved.size(), frame.size());
  EXPECT_NEAR(RedShare(saved, saved.rect()), RedShare(frame, frame.rect()), 0.005);

  const std::string half = folder.File("half.png");
  exportAs(half, QString::number(frame.width() / 2), true);
  const QImage small(QString::fromStdString(half));
  ASSERT_EQ(small.width(), frame.width() / 2);
  EXPECT_NEAR(small.height(), frame.height() / 2, 1);
  EXPECT_TRUE(small.hasAlphaChannel());
  EXPECT_LT(qAlpha(small.pixel(0, 0)), 255) << "the background corner is see-through";

  const std::string cancelled = folder.File("cancelled.png");
  exportAs(cancelled, QString(), false);
  EXPECT_FALSE(std::filesystem::exists(cancelled));
}

}  // namespace
