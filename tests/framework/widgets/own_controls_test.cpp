/*
 * Checks the framework's own controls by sending them real clicks, popups and paint requests and
 * reading back geometry, signals and pixels. The expand panel tests share a column of panels,
 * where collapsing one must shift those below it. The menu and list box tests use small forms
 * derived from TBaseForm, which record calls or supply item heights. Tests that depend on focus or
 * on the active window wait for activation first, since it arrives through the event loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "framework/widgets/base_form.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/kz_expand_panel.h"

namespace {

// Three panels in one column and a fourth beside it. The gaps differ on purpose, 0 and 4 pixels,
// to show that panels move whether or not they touch. The panels are children of parent, which
// deletes them.
struct ExpandColumn {
  ExpandColumn()
  {
    parent.resize(400, 400);
    for (int i = 0; i < 3; ++i) panels[i] = new TkzExpandPanel(&parent);
    panels[0]->setGeometry(10, 0, 161, 81);
    panels[1]->setGeometry(10, 81, 161, 60);  // touching the first
    panels[2]->setGeometry(10, 145, 161, 50);  // 4 pixels below the second
    aside = new TkzExpandPanel(&parent);
    aside->setGeometry(200, 100, 161, 40);  // another column: never moves
    parent.show();
  }
  void ClickHeader(TkzExpandPanel* panel)
  {
    QTest::mouseClick(panel->HeaderButton(), Qt::LeftButton);
  }
  QWidget parent;
  TkzExpandPanel* panels[3];
  TkzExpandPanel* aside;
};

TEST(TkzExpandPanel, CollapsingMovesThePanelsBelowUpAndExpandingBack)
{
  ExpandColumn c;
  EXPECT_EQ(c.panels[0]->ButtonCaption(), "Expand/Shrink");
  EXPECT_EQ(c.panels[0]->HeaderButton()->height(), 18);

  c.ClickHeader(c.panels[0]);
  EXPECT_FALSE(c.panels[0]->Expand());
  EXPECT_EQ(c.panels[0]->height(), 22);
  // The panel shrinks from 81 to 22, so those below move up by 59: the second from 81 to 22 and
  // the third from 145 to 86, which keeps the 4-pixel gap between them.
  const int delta = 81 - (18 + 4);
  EXPECT_EQ(c.panels[1]->y(), 81 - delta);
  EXPECT_EQ(c.panels[2]->y(), 145 - delta);
  EXPECT_EQ(c.aside->y(), 100);

  c.ClickHeader(c.panels[0]);
  EXPECT_TRUE(c.panels[0]->Expand());
  EXPECT_EQ(c.panels[0]->height(), 81);
  EXPECT_EQ(c.panels[1]->y(), 81);
  EXPECT_EQ(c.panels[2]->y(), 145);
}

TEST(TkzExpandPanel, NotCollapsibleIgnoresClicksButFollowsAssignments)
{
  ExpandColumn c;
  c.panels[1]->SetCollapsible(false);
  c.ClickHeader(c.panels[1]);
  EXPECT_TRUE(c.panels[1]->Expand());
  EXPECT_EQ(c.panels[2]->y(), 145);

  // The collapsible flag blocks clicks on the header, not assignments from code. The panel goes
  // from 60 to 22, so the third one moves from 145 to 107.
  c.panels[1]->SetExpand(false);
  EXPECT_EQ(c.panels[1]->height(), 22);
  EXPECT_EQ(c.panels[2]->y(), 145 - (60 - 22));
  EXPECT_EQ(c.panels[0]->y(), 0);  // panels above stay
}

TEST(TkzExpandPanel, ResizingWhileExpandedIsTheHeightToReturnTo)
{
  ExpandColumn c;
  // Starts at height 50, so getting 120 back shows that the resize replaced the height set at
  // first.
  c.panels[2]->resize(161, 120);
  c.panels[2]->SetExpand(false);
  c.panels[2]->SetExpand(true);
  EXPECT_EQ(c.panels[2]->height(), 120);
}

// The header properties show on the header; its height is also what a collapsed panel keeps.
TEST(TkzExpandPanel, HeaderPropertiesShowOnTheHeaderAndSetTheCollapsedHeight)
{
  ExpandColumn c;
  TkzExpandPanel* panel = c.panels[0];
  QLabel* header = panel->HeaderButton();
  panel->SetButtonCaption("Options");
  EXPECT_EQ(header->text(), "Options");
  QFont big = header->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  panel->SetButtonFont(big);
  EXPECT_EQ(panel->ButtonFont(), big);
  EXPECT_EQ(header->font(), big);

  const QColor red(200, 30, 40);
  panel->SetButtonColor(red);
  EXPECT_EQ(panel->ButtonColor(), red);
  // The sampled point must lie clear of the caption, or a text pixel would be compared instead of
  // the background.
  const QPoint beside(header->width() - 4, header->height() / 2);  // right of the caption
  EXPECT_EQ(panel->grab().toImage().pixelColor(beside), red);
  panel->SetButtonParentBackground(true);  // the panel's own background shows through
  EXPECT_TRUE(panel->ButtonParentBackground());
  EXPECT_EQ(panel->grab().toImage().pixelColor(beside), panel->palette().color(QPalette::Window));
  panel->SetButtonParentBackground(false);
  EXPECT_EQ(panel->grab().toImage().pixelColor(beside), red);

  panel->SetButtonHeight(24);
  EXPECT_EQ(panel->ButtonHeight(), 24);
  EXPECT_EQ(header->height(), 24);
  c.ClickHeader(panel);
  EXPECT_EQ(panel->height(), 24 + 4);
  // With a 24-pixel header the collapsed height is 28, so the next panel moves up by 53, from 81
  // to 28. Expanding then returns to 81: changing the header height does not alter the expanded
  // height.
  EXPECT_EQ(c.panels[1]->y(), 81 - (81 - 28));
  c.ClickHeader(panel);
  EXPECT_EQ(panel->height(), 81);
  EXPECT_EQ(c.panels[1]->y(), 81);
}

TEST(TkzStickyButton, StaysPressedAndSwallowsOneClickAfterLosingFocus)
{
  QWidget window;
  auto* button = new TkzStickyButton(&window);
  button->setGeometry(10, 10, 80, 25);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(10, 50, 80, 25);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QSignalSpy clicks(button, &QPushButton::clicked);

  // Setting the button down also latches it: the click that follows is reported, but the button
  // stays down and GetChecked is true.
  button->SetDown(true);
  EXPECT_TRUE(button->isDown());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(button->isDown());
  EXPECT_TRUE(button->GetChecked());

  // Losing the focus while latched makes the next click go unreported. The one after it counts
  // again, which takes the total from 1 to 2.
  edit->setFocus();  // the latched button loses the focus
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);  // swallowed once
  EXPECT_TRUE(button->isDown());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 2);

  // Once unlatched it acts as an ordinary push button: the click is reported at once and the
  // button comes up again.
  button->SetChecked(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 3);
  EXPECT_FALSE(button->isDown());
}

// Keeps the menu notifications in the order they arrive, so a test can check their sequence as
// well as their number.
class TRecordingForm : public TBaseForm {
public:
  void PopupMenuLoopEntered(QMenu*) override { events << "enter"; }
  void PopupMenuClosed(QMenu*) override { events << "closed"; }
  void PopupMenuLoopExited(QMenu*) override { events << "exit"; }
  QStringList events;
};

TEST(TPopupListEx, TellsTheActiveWindowAboutTheMenuLoop)
{
  std::unique_ptr<TRecordingForm> form(CreateForm<TRecordingForm>());
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  QMenu menu;
  QMenu* sub = menu.addMenu("More");
  sub->addAction("Inner");
  menu.addAction("Copy");
  menu.popup(form->mapToGlobal(QPoint(10, 10)));
  // Lets the event loop run so that notifications sent through it arrive before the next step.
  QTest::qWait(20);
  sub->popup(form->mapToGlobal(QPoint(60, 10)));  // a submenu stays within the same loop
  QTest::qWait(20);
  sub->hide();
  menu.hide();
  // Two menus were opened and closed, but there is one set of events, with the closing reported
  // before the loop's exit.
  EXPECT_EQ(form->events, QStringList({"enter", "closed", "exit"}));

  form->hide();
  form->events.clear();
  // The active window is now a plain QWidget, so the hidden form must hear nothing of the same
  // menu.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  menu.popup(QPoint(10, 10));
  QTest::qWait(20);
  menu.hide();
  EXPECT_TRUE(form->events.isEmpty());
}

TEST(TkzOwnerDrawListBox, ItemsReachTheOwnersPainterWithHighlightColours)
{
  TkzOwnerDrawListBox list;
  list.resize(200, 120);
  list.addItems({"one", "two", "three"});
  list.setCurrentRow(1);
  QList<int> painted;
  QList<int> selectedPainted;
  QColor selectedBrush;
  // The handler relies on the brush being set before it is called: for the selected row it must
  // already hold the highlight colour.
  list.OnDrawItem = [&](QPainter& canvas, int index, const QRect& rect, bool selected) {
    painted << index;
    if (selected) {
      selectedPainted << index;
      selectedBrush = canvas.brush().color();
    }
    canvas.fillRect(rect, canvas.brush());
  };
  list.show();
  const QImage shot = list.grab().toImage();
  EXPECT_TRUE(painted.contains(0) && painted.contains(2));
  // value(0) yields 0 for an empty list, so a missing selected row fails the comparison instead of
  // reading out of bounds.
  EXPECT_EQ(selectedPainted.value(0), 1);
  EXPECT_EQ(selectedBrush, list.palette().color(QPalette::Highlight));

  // Without ipaDrawEntire only the selected item reaches the painter.
  list.ItemPaintActions = ipaSelect;
  // Cleared so that the rows drawn by the first grab do not count in the second.
  painted.clear();
  list.grab();
  EXPECT_EQ(painted, QList<int>({1}));
}

class TListForm : public TBaseForm {
public:
  TListForm()
  {
    list = new TkzOwnerDrawListBox(this);
    list->setObjectName("ObjectList");
    list->addItems({"a", "b"});
    // Heights are given at 96 DPI, 16 for row 0 and 20 for row 1, and the form's MulDivDPI scales
    // them to its own resolution.
    list->OnMeasureItem = [this](int index) { return MulDivDPI(16 + 4 * index); };
  }
  TkzOwnerDrawListBox* list;
};

TEST(TkzOwnerDrawListBox, ItemHeightsComeFromTheMeasureHandlerAtTheWindowsResolution)
{
  ScreenPixelsPerInchOverride = 144;
  std::unique_ptr<TListForm> form(CreateForm<TListForm>());
  // Reset straight after creation so that later tests are not affected. The rows still measure 16
  // * 1.5 = 24 and 20 * 1.5 = 30, because the form keeps the resolution it was created with.
  ScreenPixelsPerInchOverride = 0;
  EXPECT_EQ(form->list->sizeHintForRow(0), 24);
  EXPECT_EQ(form->list->sizeHintForRow(1), 30);
  // Moves the form from 144 to 96 DPI. Row 1 drops from 30 to 20, so heights are measured again
  // and not kept from the first time.
  form->FormDPIScale(96, 144, QRect());
  EXPECT_EQ(form->list->sizeHintForRow(1), 20);
}

TEST(TkzTrackBar, ReportsMouseDownAndUp)
{
  TkzTrackBar bar;
  bar.caption = "Rotation X";
  bar.resize(200, 30);
  bar.show();
  QSignalSpy down(&bar, &TkzTrackBar::OnMouseDown);
  QSignalSpy up(&bar, &TkzTrackBar::OnMouseUp);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(100, 15));
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(up.count(), 1);
  // The signal's second argument is the mouse position in the bar's own coordinates, the same
  // point the click was sent to.
  EXPECT_EQ(up.first().at(1).toPoint(), QPoint(100, 15));
}

}  // namespace
