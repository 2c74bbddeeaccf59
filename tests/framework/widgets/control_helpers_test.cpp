/*
 * Tests the helpers for progress bars, lists, combo boxes, enabling, closing, painting and popup
 * menus, mostly on real Qt widgets. RecordingGauge replaces the progress bar where the order of
 * the steps counts, and TEventCounter watches a widget's events from outside. Several checks need
 * the event loop to run first, because Qt puts off layout work and timers until then.
 */
#include "framework/widgets/control_helpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <thread>

#include <gtest/gtest.h>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"

namespace {

// Records every change so the order of the steps shows.
class RecordingGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  // Clamps like a real bar, so a position above the maximum is cut off. The log holds the clamped
  // value, which shows when a step came before the maximum was raised.
  void SetPosition(int32_t p) override
  {
    position = std::clamp(p, 0, max);
    log.push_back("p" + std::to_string(position));
  }
  int32_t Max() const override { return max; }
  // A lower maximum pulls the position down with it, and this is logged as "m" only, without a "p"
  // entry.
  void SetMax(int32_t m) override
  {
    max = m;
    position = std::min(position, m);
    log.push_back("m" + std::to_string(m));
  }
  int32_t position = 0;
  int32_t max = 10;
  std::vector<std::string> log;
};

// Step 3 of 10 goes to 4 and back to 3. At 10 there is no room to step past, so the maximum is 11
// for a moment; without m11 first, the clamp would hold the position at 10. Step 25 lies beyond
// the maximum, which then stays at 25.
TEST(ProgressBarStep, StepsPastAndBackOrGrowsTheMaximum)
{
  RecordingGauge below;
  ProgressBarStep(&below, 3);
  EXPECT_EQ(below.log, (std::vector<std::string>{"p4", "p3"}));
  EXPECT_EQ(below.position, 3);

  RecordingGauge at;
  ProgressBarStep(&at, 10);
  EXPECT_EQ(at.log, (std::vector<std::string>{"m11", "p11", "p10", "m10"}));
  EXPECT_EQ(at.max, 10);
  EXPECT_EQ(at.position, 10);

  RecordingGauge beyond;
  ProgressBarStep(&beyond, 25);
  EXPECT_EQ(beyond.max, 25);
  EXPECT_EQ(beyond.position, 25);

  ProgressBarStep(nullptr, 5);  // no bar: nothing happens
}

TEST(ProgressBarStep, DrivesAProgressBarWidgetFromAWorkerThread)
{
  QProgressBar bar;
  bar.setRange(0, 100);
  TProgressBarGauge gauge(&bar);
  // Widgets belong to the GUI thread, so the main thread goes on processing events until the value
  // arrives and joins the worker only then. Joining at once could leave calls handed over to the
  // GUI thread waiting.
  std::thread worker([&] { ProgressBarStep(&gauge, 40); });
  while (bar.value() != 40) QCoreApplication::processEvents();
  worker.join();
  EXPECT_EQ(bar.value(), 40);
  ProgressBarStep(&gauge, 150);
  EXPECT_EQ(bar.maximum(), 150);
  EXPECT_EQ(bar.value(), 150);
}

TEST(ControlHelpers, IndexOfTextExactIsCaseSensitive)
{
  const QStringList list = {"Sella", "SELLA", "sella", "sella"};
  // Of two equal entries the first counts, so the result is 2 and not 3; "Sella" and "SELLA"
  // differ in case and are passed over.
  EXPECT_EQ(IndexOfTextExact(list, "sella"), 2);
  EXPECT_EQ(IndexOfTextExact({"NASION", "nasion"}, "nasion"), 1);
  EXPECT_EQ(IndexOfTextExact(list, "Sell"), -1);
  EXPECT_EQ(IndexOfTextExact({}, ""), -1);
}

TEST(ControlHelpers, EnablingByTagAndByTree)
{
  QWidget form;
  auto* group = new QGroupBox(&form);
  auto* tagged = new QPushButton(group);
  auto* other = new QPushButton(group);
  auto* action = new QAction(group);
  SetTag(group, 5);
  SetTag(tagged, 5);
  SetTag(action, 5);

  // The tag is looked for at any depth and on actions too, which are no widgets. The untagged form
  // must stay enabled.
  EnableControlsWithTag(&form, 5, false);
  EXPECT_FALSE(group->isEnabled());
  EXPECT_FALSE(tagged->isEnabled());
  EXPECT_FALSE(action->isEnabled());
  EXPECT_TRUE(form.isEnabled());
  EnableControlsWithTag(&form, 5, true);
  EXPECT_TRUE(tagged->isEnabled());
  EXPECT_TRUE(action->isEnabled());

  // Qt does not enable a child that was disabled by itself when its parent is enabled, so
  // EnableControlTree has to reach each child.
  other->setEnabled(false);
  EnableControlTree(&form, true);
  EXPECT_TRUE(other->isEnabled());
  EnableControlTree(group, false);
  EXPECT_FALSE(group->isEnabled());
  EXPECT_FALSE(other->isEnabled());
  EXPECT_TRUE(form.isEnabled());
}

TEST(ControlHelpers, ComboDropDownFitsItsItemsButNeverShrinks)
{
  QComboBox combo;
  combo.resize(300, 24);
  combo.addItems({"a", "bb"});
  FitComboDropDownWidth(&combo, 0);
  // Both texts are short, so the combo box's own width of 300 is the lower limit.
  EXPECT_EQ(combo.view()->minimumWidth(), 300);

  const QString longText(80, QChar('W'));
  combo.addItem(longText);
  combo.resize(50, 24);
  FitComboDropDownWidth(&combo, 6);
  // With the combo box now only 50 wide, the longest text decides: its width, the 6 passed in and
  // a fixed 10.
  const int expected = combo.fontMetrics().horizontalAdvance(longText) + 6 + 10;
  EXPECT_EQ(combo.view()->minimumWidth(), expected);

  // Three items with two visible rows need a vertical scroll bar, and the list must grow by its
  // width or the longest text would be covered.
  combo.setMaxVisibleItems(2);  // a scroll bar appears
  FitComboDropDownWidth(&combo, 6);
  EXPECT_GT(combo.view()->minimumWidth(), expected);

  QPushButton notACombo;
  FitComboDropDownWidth(&notACombo, 6);  // left alone
}

TEST(ControlHelpers, ListBoxesScrollOverTheirWidestItem)
{
  QListWidget list;
  list.resize(100, 120);
  const QString longText(60, QChar('M'));
  list.addItems({"short", longText});
  list.show();
  SetListBoxHorizontalExtent(&list, 8);
  const int extent = list.fontMetrics().horizontalAdvance(longText) + 2 * list.frameWidth() + 8;
  // The hint is read from the short first item, so the extent cannot have been set on the widest
  // item alone.
  EXPECT_EQ(list.item(0)->sizeHint().width(), extent);
  // A size hint replaces the whole size, so a width without a height would flatten the row.
  EXPECT_GT(list.item(0)->sizeHint().height(), 0);
  // The list view lays out its items later, from the event loop; before that the scroll bar's
  // range is not up to date.
  QCoreApplication::processEvents();
  EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
}

// Counts one kind of event a widget receives.
class TEventCounter : public QObject {
public:
  TEventCounter(QWidget* widget, QEvent::Type type, int& count) : type_(type), count_(count)
  {
    // The count is kept by reference, so the caller's variable must outlive this object. Qt drops
    // the filter when the object is destroyed.
    widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == type_) ++count_;
    // False lets the event go on to the widget, so counting does not change what it does.
    return false;
  }

private:
  QEvent::Type type_;
  int& count_;
};

// A close from the window system (title-bar button, window manager).
bool UserClosesAccepted(QWidget& window)
{
  // The widget's handler accepts or ignores the event, so its flag after delivery tells whether
  // the close went through.
  QCloseEvent event;
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(&window, &event);  // sendEvent would clear the mark
  return event.isAccepted();
}

// While a modal dialog runs, greying its Close command refuses the user's close and keeps
// the dialog shown and running (never hidden on the way); enabling it lets the close through.
TEST(ControlHelpers, CloseCommandCanBeGreyedWhileAModalDialogRuns)
{
  QDialog dialog;
  int hides = 0;
  TEventCounter counter(&dialog, QEvent::Hide, hides);
  bool refusedWhileGreyed = false, modalThroughout = true;
  // Set up before exec(), which blocks until the dialog ends: the timer fires inside the dialog's
  // own event loop, the only time at which it is modal and running.
  QTimer::singleShot(0, &dialog, [&] {
    EnableFormCloseCommand(&dialog, false);
    refusedWhileGreyed = !UserClosesAccepted(dialog);
    // Gives any queued hiding or closing the chance to happen before the state is read.
    QCoreApplication::processEvents();
    modalThroughout = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
    EnableFormCloseCommand(&dialog, true);
    QCoreApplication::processEvents();
    modalThroughout = modalThroughout && QApplication::activeModalWidget() == &dialog;
    EXPECT_TRUE(UserClosesAccepted(dialog));
  });
  // An accepted close makes QDialog call reject(), hence this result.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(refusedWhileGreyed);
  EXPECT_TRUE(modalThroughout);
  EXPECT_EQ(hides, 1);  // only the user's close once enabled
}

TEST(ControlHelpers, DeviceToFloatPointsUndoesThePainterTransform)
{
  QImage image(100, 100, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.translate(10, 20);
  painter.scale(2, 2);
  QPoint points[] = {{10, 20}, {30, 60}};
  // The painter maps x to 10 + 2x and y to 20 + 2y, so (30, 60) goes back to (10, 20). The points
  // are overwritten in place with these values, and the result holds them divided by 4.0: (2.5,
  // 5).
  const TFloatPoints result = DeviceToFloatPoints(painter, points, 2, 4.0);
  EXPECT_EQ(points[0], QPoint(0, 0));
  EXPECT_EQ(points[1], QPoint(10, 20));
  EXPECT_DOUBLE_EQ(result[1].x, 2.5);
  EXPECT_DOUBLE_EQ(result[1].y, 5.0);
}

// The click that closes a button's menu must not open it again: the guard holds off a
// second showing while it runs, from the opening and again from the closing.
TEST(ControlHelpers, PopupGuardHoldsOffTheMenuAfterItOpensAndAfterItCloses)
{
  QWidget owner;
  auto* button = new QPushButton(QStringLiteral("Menu"), &owner);
  QMenu menu(&owner);
  menu.addAction(QStringLiteral("Item"));
  QTimer* guard = NewPopupGuard(&owner);
  EXPECT_EQ(guard->objectName(), QStringLiteral("TimerPopup"));
  EXPECT_EQ(guard->interval(), 500);
  EXPECT_TRUE(guard->isSingleShot());

  // Returns with the menu still open instead of waiting for a choice, so the test can go on while
  // it is visible.
  EXPECT_TRUE(PopupGuardedMenu(*guard, menu, *button));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_FALSE(PopupGuardedMenu(*guard, menu, *button));

  // Stopping the timer has the effect of the 500 ms running out, without the wait. As it is
  // stopped here, the guard can be active below only if hiding the menu started it again.
  guard->stop();
  menu.hide();
  EXPECT_TRUE(guard->isActive()) << "closing the menu starts the guard again";
  EXPECT_FALSE(PopupGuardedMenu(*guard, menu, *button));
  guard->stop();
  EXPECT_TRUE(PopupGuardedMenu(*guard, menu, *button));
  menu.hide();
}

}  // namespace
