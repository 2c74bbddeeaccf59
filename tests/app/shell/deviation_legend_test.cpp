// The deviation-colour legends beside the 2D and the 3D view: the seven graded colours of
// the current scheme, one colour when only asterisks grade, and a click that opens the
// options at the colour coding.

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/options/options_dialog.h"
#include "app/shell/deviation_legend.h"
#include "document/patient/display_defaults.h"
#include "main_window_fixture.h"

namespace {

class DeviationLegendTest : public MainWindowTest {
protected:
  void TearDown() override
  {
    MainWindowTest::TearDown();
    ResetDisplayDefaults();
  }
  TDeviationLegend* Legend(const char* name)
  {
    return Form().findChild<TDeviationLegend*>(QLatin1String(name));
  }
  TQXOptions* Options() { return Form().findChild<TQXOptions*>(); }
  // The colour at the centre of square k (of side 13, one pixel apart), as 0xBBGGRR.
  static TColor SquareColour(TDeviationLegend& legend, int k)
  {
    const QColor c = legend.grab().toImage().pixelColor(6, 14 * k + 6);
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
  }
  static void ExpectScheme(TDeviationLegend& legend, int scheme, bool oneColour)
  {
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(SquareColour(legend, k), DeviationColors[scheme][oneColour ? 7 : k])
          << legend.objectName().toStdString() << " square " << k;
  }
};

TEST_F(DeviationLegendTest, TheLegendsShowTheSchemeAndOpenTheColourCoding)
{
  TDeviationLegend* legend2D = Legend("VarColorsImage2D");
  TDeviationLegend* legend3D = Legend("VarColorsImage");
  ASSERT_NE(legend2D, nullptr);
  ASSERT_NE(legend3D, nullptr);
  const std::pair<QWidget*, TDeviationLegend*> pages[] = {{Form().TabSheet2D, legend2D},
                                                          {Form().TabSheet3D, legend3D}};
  for (const auto& [page, legend] : pages) {
    Form().DisplayPageCtrl->setCurrentWidget(page);
    QApplication::processEvents();
    // Seven squares of 13 pixels one pixel apart, 8 pixels above the page's bottom.
    EXPECT_EQ(legend->size(), QSize(13, 7 * 13 + 6 + 8));
    EXPECT_EQ(legend->geometry().bottom(), legend->parentWidget()->height() - 1);
    ExpectScheme(*legend, 2, false);
    // Grey frames, and the page's colour in the one-pixel steps.
    const QImage picture = legend->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(picture.pixelColor(6, 13), legend->palette().color(legend->backgroundRole()));
  }

  // A click on the 3D page's legend opens the options at the third node of the tree.
  QTest::mouseClick(legend3D, Qt::LeftButton, {}, QPoint(6, 30));
  TQXOptions* options = Options();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->PgCtrl->currentIndex(), TabView);

  // Another scheme repaints both legends; asterisks alone leave one colour.
  options->findChild<QAction*>(QStringLiteral("MenuPalette1"))->trigger();
  ExpectScheme(*legend2D, 1, false);
  ExpectScheme(*legend3D, 1, false);
  options->findChild<QRadioButton*>(QStringLiteral("VarViewRG_1"))->click();
  ExpectScheme(*legend2D, 1, true);
  ExpectScheme(*legend3D, 1, true);

  // View > Grids > "Settings..." opens the same page.
  options->close();
  options->TreeView1->setCurrentItem(options->TreeView1->topLevelItem(0));
  ASSERT_NE(options->PgCtrl->currentIndex(), TabView);
  QAction* gridSettings = Form().findChild<QAction*>(QStringLiteral("MenuGridSettings"));
  ASSERT_NE(gridSettings, nullptr);
  gridSettings->trigger();
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->PgCtrl->currentIndex(), TabView);
}

}  // namespace
