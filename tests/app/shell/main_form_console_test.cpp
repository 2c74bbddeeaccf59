// The console pane, its tip, the status bar's panels and the progress gauge of the
// real window.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "app/commands/patient_open.h"
#include "app/panels/object_tree.h"
#include "app/shell/console_list_box.h"
#include "app/shell/console_rows.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/dpi_scale.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "recording_display_control.h"

namespace {

using MainFormConsoleTest = MainWindowTest;

// Pixels of exactly that colour in a row of the console as drawn.
int PixelsOfColour(TConsoleListBox& list, int row, const QColor& colour)
{
  const QRect rect = list.visualItemRect(list.item(row));
  const QImage image = list.viewport()->grab(rect).toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
  return count;
}

TEST_F(MainFormConsoleTest, LinesAreDrawnInTheColourOfTheirPriority)
{
  TConsoleListBox& list = *Form().ConsoleListBox;
  Form().PostToConsole("WWWW warning", 1);
  Form().PostToConsole("WWWW error\r\nWWWW second error", 2);
  Form().PostToConsole("WWWW message", 0);
  ASSERT_EQ(list.count(), 4);
  const QColor blue(96, 96, 204), red(255, 0, 0);
  EXPECT_GT(PixelsOfColour(list, 0, blue), 0);
  EXPECT_EQ(PixelsOfColour(list, 0, red), 0);
  EXPECT_GT(PixelsOfColour(list, 1, red), 0);
  EXPECT_GT(PixelsOfColour(list, 2, red), 0);
  EXPECT_EQ(PixelsOfColour(list, 3, red) + PixelsOfColour(list, 3, blue), 0);
  // A line with an icon is at least 24 design pixels high.
  Form().PostToConsole("with icon", 3, 5);
  EXPECT_GE(list.visualItemRect(list.item(4)).height(), MulDivRound(24, list.logicalDpiX(), 96));
}

TEST_F(MainFormConsoleTest, LinesShowTheirPictureOfTheMainImageList)
{
  TConsoleListBox& list = *Form().ConsoleListBox;
  // Empty texts: only a picture can mark the row.
  Form().PostToConsole("", 1, 164);
  Form().PostToConsole("", 1, -1);
  const QColor face = list.palette().color(QPalette::Button);
  auto marked = [&list, &face](int row) {
    const QRect rect = list.visualItemRect(list.item(row));
    const QImage image = list.viewport()->grab(rect).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < std::min(image.width(), 24); ++x)
        if (image.pixelColor(x, y).rgb() != face.rgb()) ++count;
    return count;
  };
  EXPECT_GT(marked(0), 0) << "the warning sign";
  EXPECT_EQ(marked(1), 0);
}

TEST_F(MainFormConsoleTest, ThePopupMenuCopiesAndClearsTheConsole)
{
  TConsoleListBox& list = *Form().ConsoleListBox;
  QMenu& menu = *list.PopupMenuConsole;
  QStringList captions;
  for (QAction* item : menu.actions()) captions << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(captions, (QStringList{"Console", "&Copy All", "Copy Last Line", "-", "C&lear All"}));

  QClipboard& clipboard = *QApplication::clipboard();
  clipboard.setText(QStringLiteral("before"));
  list.PopConsoleCopyClick();
  list.PopConsoleCopyLastClick();
  EXPECT_EQ(clipboard.text(), QStringLiteral("before")) << "an empty console copies nothing";

  Form().PostToConsole("first\r\nsecond", 2);
  Form().PostToConsole("third", 0);
  list.PopConsoleCopyClick();
  EXPECT_EQ(clipboard.text(), QStringLiteral("first\r\nsecond\r\nthird\r\n"));
  list.PopConsoleCopyLastClick();
  EXPECT_EQ(clipboard.text(), QStringLiteral("third"));
  Form().PostToConsole("ends with a break\r\n", 0);
  clipboard.setText(QStringLiteral("kept"));
  list.PopConsoleCopyLastClick();
  EXPECT_EQ(clipboard.text(), QStringLiteral("kept")) << "the last line is empty";

  list.PopConsoleClearClick();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(ConsoleLines(Form()).empty());
  Form().PostToConsole("after clearing", 0);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("after clearing"));
}

TEST_F(MainFormConsoleTest, TheRowsFollowTheThousandLineLimit)
{
  TConsoleListBox& list = *Form().ConsoleListBox;
  for (int i = 0; i < 1005; ++i) Form().PostToConsole("line " + std::to_string(i), 0);
  ASSERT_EQ(list.count(), 1000);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("line 5"));
  EXPECT_EQ(list.item(999)->text(), QStringLiteral("line 1004"));
}

TEST_F(MainFormConsoleTest, PostsBeforeTheEventLoopRunsShowOneTipWithTheLastLine)
{
  QApplication::processEvents();
  BalloonTip->Close();
  Form().PostToConsole("first", 0);
  Form().PostToConsole("a\r\nb", 2);
  EXPECT_TRUE(BalloonTip->hWndTip.isNull()) << "the tip waits for the event loop";
  QApplication::processEvents();
  ASSERT_FALSE(BalloonTip->hWndTip.isNull());
  EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("b"));
  auto* title = BalloonTip->hWndTip->findChild<QLabel*>(QStringLiteral("TipTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Error"));
  EXPECT_EQ(BalloonTip->timeout, 2500);

  // A text ending in a line break leaves no tip.
  BalloonTip->Close();
  Form().PostToConsole("line\r\n", 1);
  QApplication::processEvents();
  EXPECT_TRUE(BalloonTip->hWndTip.isNull());
}

TEST_F(MainFormConsoleTest, StatusPanelsShowHintsAndADoubleClickOnTheScalingPanelTogglesLifeSize)
{
  TStatusPanels& bar = *Form().TheStatusBar;
  QStatusTipEvent hint(QStringLiteral("Open a patient"));
  QApplication::sendEvent(&Form(), &hint);
  EXPECT_EQ(bar.Panels.at(0)->text(), QStringLiteral("Open a patient"));
  EXPECT_EQ(Form().PanelDown->height(), bar.height());

  auto display = std::make_unique<TRecordingDisplayControl>();
  const std::vector<bool>& asked = display->lifeSize;
  Form().SetDisplayControl(std::move(display));
  const QPoint onScaling = bar.Panels[2]->geometry().center();
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, onScaling);
  QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.Panels[3]->geometry().center());
  EXPECT_TRUE(asked.empty()) << "a single click, and a double-click elsewhere, do nothing";
  QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, onScaling);
  EXPECT_EQ(asked, std::vector<bool>{true});

  // Strictly between the right edges of panels 1 and 2.
  const QLabel& scaling = *bar.Panels[2];
  const int y = scaling.geometry().center().y();
  for (const int x : {scaling.x(), scaling.x() + scaling.width()})
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  EXPECT_EQ(asked.size(), 1u) << "on either edge nothing toggles";
  for (const int x : {scaling.x() + 1, scaling.x() + scaling.width() - 1})
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(MainFormConsoleTest, TheGaugeCoversTheStatusBarWhileLongWorkRuns)
{
  TPanelDown& strip = *Form().PanelDown;
  // Through the services, as logic code sees it; closed in a clean-up that also runs
  // when the work raises.
  try {
    struct TClose {
      ~TClose() { MainServices().CloseGauge(); }
    } close;
    TProgressGauge* gauge = MainServices().InitializeGauge("Loading mesh", 10);
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(strip.TheStatusBar->isVisible());
    EXPECT_TRUE(strip.PanelGauge->isVisible());
    EXPECT_EQ(strip.GaugeLbl->text(), QStringLiteral("Loading mesh"));
    ProgressBarStep(gauge, 4);
    EXPECT_EQ(strip.GaugeMain->value(), 4);
    Form().UpGauge(3);
    EXPECT_EQ(strip.GaugeMain->value(), 7);
    Form().SetGauge(12);  // past the end: the bar grows
    EXPECT_EQ(strip.GaugeMain->value(), 12);
    EXPECT_EQ(strip.GaugeMain->maximum(), 12);
    throw std::runtime_error("the load failed");
  } catch (const std::runtime_error&) {}
  EXPECT_TRUE(strip.TheStatusBar->isVisible());

  // A second start restarts bar and caption.
  Form().InitializeGauge("Saving", 5);
  EXPECT_EQ(strip.GaugeMain->value(), 0);
  EXPECT_EQ(strip.GaugeMain->maximum(), 5);
  Form().CloseGauge();
}

TEST_F(MainFormConsoleTest, HintsBreakLinesAtDoubleHashes)
{
  QWidget& control = *Form().TabSheet2D;
  control.setToolTip(QStringLiteral("Zoom##of the 2D display"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&control, &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Zoom\nof the 2D display"));
  QToolTip::hideText();
}

// A hint kept as "short|long" shows its short part; one with only a long part shows none.
TEST_F(MainFormConsoleTest, HintsShowTheirShortPart)
{
  QWidget& control = *Form().TabSheet2D;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  const struct {
    const char* hint;
    const char* shown;  // empty: no tip
  } cases[] = {
      {"Name: SNA\r\nType: Angle 180|", "Name: SNA\r\nType: Angle 180"},
      {"Zoom|Zooms the 2D display", "Zoom"},
      {"|Movement cancelled", ""},
      {"Plain", "Plain"},
  };
  for (const auto& c : cases) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    control.setToolTip(QString::fromUtf8(c.hint));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&control, &help);
    EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(), c.shown)
        << c.hint;
  }
  control.setToolTip({});
  QToolTip::hideText();
}

TEST_F(MainFormConsoleTest, TheObjectTreeHintsRowsThatDoNotFitOrCarryACaution)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Short"), 0);
  TRadChild* image = open.CurrentPatient->AddChild(&NewRecord<TRawImage>);
  image->theMatrix = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // y scaled twice
  Form().UpdateIconArea();
  TObjectTree& tree = *Form().IconListBox;
  tree.resize(400, 300);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  auto hintAt = [&tree](int row) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint at(20, tree.RowTop(row) + 5);
    QHelpEvent help(QEvent::ToolTip, at, tree.mapToGlobal(at));
    QApplication::sendEvent(&tree, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hintAt(0), QString()) << "the patient's title fits";
  const QString imageHint = hintAt(1);

  EXPECT_TRUE(imageHint.endsWith(QStringLiteral("\nCaution: image has non-uniform scaling")))
      << imageHint.toStdString();
  // The hint lies over the row's title in the font the row draws it with.
  EXPECT_EQ(QToolTip::font().pixelSize(),
            static_cast<int>(TreeTextPixelSize(tree.Rows()[1]) * tree.logicalDpiY() / 96.0));
  image->theMatrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(hintAt(1), QString()) << "uniform scaling carries no caution";

  auto* mesh = static_cast<TMeshSurface*>(open.CurrentPatient->AddChild(&NewRecord<TMeshSurface>));
  Form().UpdateIconArea();
  EXPECT_EQ(hintAt(2), QString());
  mesh->isNonManifold = true;
  EXPECT_TRUE(hintAt(2).endsWith(QStringLiteral("\nCaution: mesh is non-manifold")));
  QToolTip::hideText();
}

// A pane floated off the main window is a window of its own; its hints are still the
// program's: the tree's in-place caution, the short part, "##" breaks, the hint font, and
// the long part in the main window's status bar.
TEST_F(MainFormConsoleTest, APaneFloatedOffTheWindowKeepsTheProgramsHints)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Short"), 0);
  TRadChild* image = open.CurrentPatient->AddChild(&NewRecord<TRawImage>);
  image->theMatrix = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // y scaled twice
  Form().UpdateIconArea();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  Form().IconAreaDock->setFloating(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form().IconAreaDock));
  auto hintOf = [](QWidget& control, const QPoint& at) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    QHelpEvent help(QEvent::ToolTip, at, control.mapToGlobal(at));
    QApplication::sendEvent(&control, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };

  TObjectTree& tree = *Form().IconListBox;
  ASSERT_NE(tree.window(), &Form());
  EXPECT_TRUE(hintOf(tree, QPoint(20, tree.RowTop(1) + 5))
                  .endsWith(QStringLiteral("\nCaution: image has non-uniform scaling")));

  QWidget& area = *Form().IconAreaDock->widget();
  area.setToolTip(QStringLiteral("Objects##of the patients|The open patients and their records"));
  EXPECT_EQ(hintOf(area, QPoint(2, 2)).toStdString(), "Objects\nof the patients");
  EXPECT_EQ(QToolTip::font(), QApplication::font()) << "not the tree row's font";
  QStatusTipEvent longHint(QStringLiteral("The open patients and their records"));
  QApplication::sendEvent(&area, &longHint);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text(),
            QStringLiteral("The open patients and their records"));

  area.setToolTip({});
  QToolTip::hideText();
  Form().IconAreaDock->setFloating(false);
}

// The console lives as long as the window: its pane offers no close button.
TEST_F(MainFormConsoleTest, TheConsolePaneCannotBeClosed)
{
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QDockWidget& pane = *Form().ConsoleDock;
  const auto* close = pane.findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
  EXPECT_TRUE(!close || !close->isVisible());
  EXPECT_TRUE(Form().ConsoleListBox->isVisible());
}

}  // namespace
