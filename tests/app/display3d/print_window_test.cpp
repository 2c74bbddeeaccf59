// The 3D view on paper and in picture files through the main window's commands: the
// printout, read back with pdftoppm, shows the screen's picture fitted into the page's
// area; "Export as Image..." writes the view's pixels.

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>

#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/modal_driver.h"
#include "print/head_foot.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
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

// "Export as Image..." on the 3D page writes the view at its size as PNG.
TEST_F(View3DWindow, ExportAsImageWritesThe3DView)
{
  TempFolder folder;
  AddRedImage(400);
  Show3DPage();
  const QImage frame = Frame();
  const std::string file = folder.File("view.png");
  WhenModalShown([file](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    ChooseFile(*chooser, QString::fromStdString(file));
  });
  Form().Action(ActionId::ActionSaveBitmap)->trigger();
  const QImage saved(QString::fromStdString(file));
  ASSERT_EQ(saved.size(), frame.size());
  EXPECT_NEAR(RedShare(saved, saved.rect()), RedShare(frame, frame.rect()), 0.005);
}

}  // namespace
