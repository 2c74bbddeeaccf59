// Reordering and filling the lists of the editors by dragging with the mouse. The
// offscreen platform runs no drag and drop, so these tests run on a display (xvfb-run -a).

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include <gtest/gtest.h>

#include "document/analysis/xr_analysis.h"
#include "document/elements/area_protocol.h"
#include "document/measure/drawing.h"
#include "ui/editors/drawings/drawing_form.h"
#include "ui/editors/lists/analyses_form.h"
#include "ui/editors/lists/protocols_form.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/ref_list_box.h"

namespace {

class ListDragTest : public ::testing::Test {
protected:
  ListDragTest()
  {
    for (const char* n : {"C", "A", "B", "X"}) type.AddElement(std::string("V") + n, xrVariable);
  }
  void TearDown() override { FlushDeletes(); }

  TEditorWindows windows;
  TXRayType type;
};

// Drags the selected rows of `from`, pressed at row pressRow, to the point `to` of the
// viewport of `onto`, as the mouse does. A drag that is still running after two seconds
// is given up with Escape.
void DragRows(QListWidget* from, int pressRow, QListWidget* onto, QPoint to)
{
  QWidget* top = from->window();
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint start =
      from->viewport()->mapTo(top, from->visualItemRect(from->item(pressRow)).center());
  const QPoint end = onto->viewport()->mapTo(top, to);
  auto released = std::make_shared<bool>(false);
  QTimer::singleShot(50, top, [window, end, released] {
    QTest::mouseMove(window, end - QPoint(0, 2));
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    *released = true;
  });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout,
                   [window] { QTest::keyClick(window, Qt::Key_Escape); });
  giveUp.start(2000);
  QTest::mousePress(window, Qt::LeftButton, {}, start);
  // Far enough to start the drag, whose loop runs until the release above.
  QTest::mouseMove(window, start + QPoint(0, 3));
  QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 5, 3));
  EXPECT_TRUE(QTest::qWaitFor([released] { return *released; }, 3000));
  giveUp.stop();
}

// Dragging within the analysis list puts the dragged entries before the one under the
// mouse, or at the end below the last entry; a drag from the available list is refused.
TEST_F(ListDragTest, AnalysesReorderByDraggingWithinTheirOwnList)
{
  type.AddElement("Main", xrAnalysis);
  type.OpenDefiningDlg(xrAnalysis);
  auto* form = EditorWindow<TAnalysesForm>(type);
  ASSERT_TRUE(form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  auto* analysis = static_cast<TXRAnalysis*>(type.FindElement("Main", xrAnalysis));
  Select(form->AllVars, {"VA", "VB", "VC", "VX"});
  form->ButVarInclude->click();
  Select(form->AllVars, {"VA"});
  form->ButVarInclude->click();
  ASSERT_EQ(Names(analysis->points), "VX,VC,VB,VA,VA");

  TRefListBox* in = form->InVars;
  SelectRows(in, {0, 1});
  DragRows(in, 0, in, in->visualItemRect(in->item(3)).center());
  EXPECT_EQ(Names(analysis->points), "VB,VX,VC,VA,VA") << "entries 3, 1, 2, 4, 5";

  SelectRows(in, {0, 1});
  const QRect last = in->visualItemRect(in->item(in->count() - 1));
  DragRows(in, 0, in, QPoint(last.center().x(), last.bottom() + 8));
  EXPECT_EQ(Names(analysis->points), "VC,VA,VA,VB,VX") << "below the last entry: to the end";

  // Taken, the drop would move the selected first entry before the fourth.
  SelectRows(in, {0});
  Select(form->AllVars, {"VB"});
  const std::string before = Names(analysis->points);
  DragRows(form->AllVars, 1, in, in->visualItemRect(in->item(3)).center());
  EXPECT_EQ(Names(analysis->points), before) << "a drag from the available variables";
}

// A drawing's list takes candidates dropped on one of its rows there, in their order; its
// own rows dragged below the last row go to the end in their order; rows dragged back onto
// the candidates leave the drawing.
TEST_F(ListDragTest, DrawingPointsAreInsertedReorderedAndRemovedByDragging)
{
  for (const char* n : {"PA", "PB", "PC", "PD"}) type.AddElement(n, xrDigPoint);
  type.AddElement("Outline", xrDrawing);
  type.OpenDefiningDlg(xrDrawing);
  auto* form = EditorWindow<TDrawingForm>(type);
  ASSERT_TRUE(form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  auto* graphic = static_cast<TXRGraphic*>(type.FindElement("Outline", xrDrawing));
  TRefListBox* all = form->DrawAllP;
  TRefListBox* in = form->DrawInP;
  Select(all, {"PA", "PD"});
  form->ButDrawInclude->click();
  ASSERT_EQ(Names(graphic->points), "PA,PD");

  Select(all, {"PB", "PC"});
  DragRows(all, all->row(all->findItems("PB", Qt::MatchExactly).front()), in,
           in->visualItemRect(in->item(1)).center());
  EXPECT_EQ(Names(graphic->points), "PA,PB,PC,PD") << "dropped on row 1: rows 1 and 2";

  SelectRows(in, {0, 2});
  const QRect last = in->visualItemRect(in->item(in->count() - 1));
  DragRows(in, 0, in, QPoint(last.center().x(), last.bottom() + 8));
  EXPECT_EQ(Names(graphic->points), "PB,PD,PA,PC") << "rows 0 and 2 below the last row";

  SelectRows(in, {1});
  DragRows(in, 1, all, all->visualItemRect(all->item(0)).center());
  EXPECT_EQ(Names(graphic->points), "PB,PA,PC") << "dragged back onto the candidates";
  EXPECT_EQ(in->count(), 3);
  form->close();
}

// A protocol's rows dragged below the last row go to the end in their order; a drag from
// the candidates is refused, as is any drop the list did not start.
TEST_F(ListDragTest, ProtocolItemsReorderOnlyWithinTheirOwnList)
{
  for (const char* n : {"PA", "PB", "PC", "PD"}) type.AddElement(n, xrDigPoint);
  type.AddElement("CX", xrDigSnake);
  type.AddElement("Guide", xrProtocol);
  type.OpenDefiningDlg(xrProtocol);
  auto* form = EditorWindow<TProtocolsForm>(type);
  ASSERT_TRUE(form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  auto* protocol = static_cast<TXRProtocol*>(type.FindElement("Guide", xrProtocol));
  Select(form->AreasAllP, {"PA", "PB", "PC", "PD"});
  form->ButAreaInclude->click();
  ASSERT_EQ(Names(protocol->points), "PD,PC,PB,PA") << "appended from the last selected up";

  TRefListBox* in = form->AreasInP;
  SelectRows(in, {0, 2});
  const QRect last = in->visualItemRect(in->item(in->count() - 1));
  DragRows(in, 0, in, QPoint(last.center().x(), last.bottom() + 8));
  EXPECT_EQ(Names(protocol->points), "PC,PA,PD,PB") << "rows 0 and 2 below the last row";

  // Taken, the drop would move the selected first row before the fourth.
  SelectRows(in, {0});
  Select(form->AreasAllP, {"CX"});
  DragRows(form->AreasAllP, 0, in, in->visualItemRect(in->item(3)).center());
  EXPECT_EQ(Names(protocol->points), "PC,PA,PD,PB") << "a drag from the candidates";
  form->close();
}

}  // namespace
