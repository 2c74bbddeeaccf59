/*
 * Exercises the one shared BalloonTip object: where its tip points, how long it stays and when it
 * goes away. The position functions are first checked with plain rectangles; the later tests then
 * show real widgets and read the tip's state from hWndTip, ti, trackPosition and timeout. At most
 * one tip is open at a time, and hWndTip is null when there is none. As the object is shared, each
 * test closes its tip or waits until it has closed.
 */
#include "framework/widgets/balloon_tip.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(BalloonTipPositions, PointAtTheControlTheButtonOrTheConsoleTop)
{
  const QRect control(100, 50, 301, 41);
  EXPECT_EQ(BalloonTrackPosition(control), QPoint(250, 70));
  // Button 2 starts at 100 + 2 * 30 = 160. Its middle is 160 + 30 / 2 = 175, whereas
  // QRect::center() would give 174, since its right edge is 189.
  const QRect button = ToolButtonRect(control, 2, 30);
  EXPECT_EQ(button, QRect(160, 50, 30, 41));
  EXPECT_EQ(ToolButtonTrackPosition(button), QPoint(175, 50 + 41 - 10));
  EXPECT_EQ(ConsoleTrackPosition(control), QPoint(250, 50));
}

TEST(TMyBalloonTip, ShowingATipClosesThePreviousOne)
{
  QWidget window;
  window.setGeometry(100, 100, 300, 200);
  auto* edit = new QLabel(&window);
  edit->setGeometry(20, 30, 100, 20);
  window.show();

  BalloonTip->Show(edit, 3, "Value", "Must be positive");
  // A QPointer turns null when the widget is deleted, so the check after the second tip holds
  // whether the first one was hidden or destroyed.
  QPointer<QWidget> first = BalloonTip->hWndTip.data();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(BalloonTip->ti.rect, QRect(edit->mapToGlobal(QPoint(0, 0)), QSize(100, 20)));
  EXPECT_EQ(BalloonTip->ti.text, "Must be positive");
  EXPECT_EQ(BalloonTip->trackPosition, edit->mapToGlobal(QPoint(50, 10)));
  // Show keeps a tip for 5000 ms and ShowConsole for 2500 ms; the timing test further down relies
  // on both.
  EXPECT_EQ(BalloonTip->timeout, 5000);
  EXPECT_EQ(first->findChild<QLabel*>("TipTitle")->text(), "Value");

  BalloonTip->ShowConsole(&window, 0, "Warning", "");
  EXPECT_FALSE(first && first->isVisible());
  EXPECT_EQ(BalloonTip->timeout, 2500);
  EXPECT_EQ(BalloonTip->ti.uFlags, TToolInfo::Track | TToolInfo::CenterTip);
  BalloonTip->Close();
  EXPECT_EQ(BalloonTip->hWndTip, nullptr);
  BalloonTip->Close();  // closing twice is harmless
}

TEST(TMyBalloonTip, ATipWhoseControlIsDestroyedGoesWithIt)
{
  auto* window = new QWidget;
  window->setGeometry(100, 100, 300, 200);
  window->show();
  BalloonTip->Show(window, 2, "Range", "Too large");
  ASSERT_NE(BalloonTip->hWndTip, nullptr);
  // Deleting the control must clear hWndTip and ti.hwnd without a call to Close, or both would
  // point to a destroyed widget.
  delete window;
  EXPECT_EQ(BalloonTip->hWndTip, nullptr);
  EXPECT_EQ(BalloonTip->ti.hwnd, nullptr);
  BalloonTip->Close();
  BalloonTip->Show(nullptr, 0, "", "No control");  // a tip without a control
  EXPECT_NE(BalloonTip->hWndTip, nullptr);
  BalloonTip->Close();
}

TEST(TMyBalloonTip, TipsCloseThemselvesAfterTheirTime)
{
  QWidget window;
  window.setGeometry(100, 100, 300, 200);
  window.show();

  QElapsedTimer clock;
  clock.start();
  BalloonTip->ShowConsole(&window, 0, "Note:", "Patient saved.");
  // The macro processes events while it waits, which the closing timer needs. The lower limits,
  // 2400 here and 4900 below, leave 100 ms for a timer that fires a little early.
  QTRY_VERIFY_WITH_TIMEOUT(BalloonTip->hWndTip == nullptr, 4000);
  EXPECT_GE(clock.elapsed(), 2400);

  clock.restart();
  BalloonTip->Show(&window, 1, "Hint", "Field tip");
  QTest::qWait(4000);  // well past the console time, with a margin for a loaded machine
  EXPECT_NE(BalloonTip->hWndTip, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(BalloonTip->hWndTip == nullptr, 3000);
  EXPECT_GE(clock.elapsed(), 4900);
}

TEST(TMyBalloonTip, ToolButtonTipsPointAtTheButton)
{
  QToolBar bar;
  bar.setGeometry(10, 10, 200, 32);
  bar.addAction("A");
  bar.addAction("B");
  bar.addAction("C");
  bar.show();
  const int width = bar.widgetForAction(bar.actions().first())->width();
  BalloonTip->ShowToolButton(&bar, 2, 0, "", "Third");
  const QRect global(bar.mapToGlobal(QPoint(0, 0)), bar.size());
  // The button's place is reckoned from the width of the first one: index 2 starts two such widths
  // right of the bar's left edge.
  EXPECT_EQ(BalloonTip->ti.rect, ToolButtonRect(global, 2, width));
  EXPECT_EQ(BalloonTip->trackPosition, ToolButtonTrackPosition(BalloonTip->ti.rect));
  BalloonTip->Close();
}

}  // namespace
