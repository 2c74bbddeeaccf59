// The analyses and protocols editors driven through their controls, then through a saved
// and reloaded template file.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "document/analysis/xr_analysis.h"
#include "document/elements/area_protocol.h"
#include "document/measure/drawing.h"
#include "framework/widgets/window_order.h"
#include "support/temp_folder.h"
#include "ui/editors/drawings/drawing_form.h"
#include "ui/editors/lists/analyses_form.h"
#include "ui/editors/lists/protocols_form.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/ref_list_box.h"

namespace {

// Each test starts from a template with points, a curve, variables and drawings. The variables are
// added out of alphabetical order, so a sorted list can be told from one in order of creation.
class ListEditorTest : public ::testing::Test {
protected:
  ListEditorTest()
  {
    for (const char* n : {"N", "S", "A"}) type.AddElement(n, xrDigPoint);
    type.AddElement("Profile", xrDigSnake);
    for (const char* n : {"C", "A", "B", "X"}) type.AddElement(std::string("V") + n, xrVariable);
    for (const char* n : {"G1", "G2"}) type.AddElement(n, xrDrawing);
  }
  // Runs before the members are destroyed, so the template and the installed windows still exist
  // while the deletions are carried out.
  void TearDown() override { FlushDeletes(); }
  template <class T>
  T* Open(TElementType kind, const char* element)
  {
    type.AddElement(element, kind);
    type.OpenDefiningDlg(kind);
    T* form = EditorWindow<T>(type);
    EXPECT_NE(form, nullptr);
    form->show();
    // Resets the change mark after the setup, so that a Dirty seen later comes from the test's own
    // action.
    type.SetDirty(false, d_ObjectSaved, "");
    return form;
  }

  TEditorWindows windows;
  TXRayType type;
  TempFolder work;
};

TEST_F(ListEditorTest, AnalysesIncludeRemoveAndReorderAndKeepThemInTheFile)
{
  auto* form = Open<TAnalysesForm>(xrAnalysis, "Main");
  ASSERT_TRUE(form);
  auto* analysis = static_cast<TXRAnalysis*>(type.FindElement("Main", xrAnalysis));
  EXPECT_EQ(Rows(form->AllVars), QStringList({"VA", "VB", "VC", "VX"})) << "sorted";

  Select(form->AllVars, {"VX"});
  form->ButVarInclude->click();
  EXPECT_TRUE(type.Dirty);
  // No entry of the analysis selected: appended in reverse list order.
  Select(form->AllVars, {"VA", "VB", "VC"});
  form->InVars->clearSelection();
  form->ButVarInclude->click();
  EXPECT_EQ(Names(analysis->points), "VX,VC,VB,VA");
  // Exactly one selected (VX): inserted before it in list order.
  Select(form->AllVars, {"VA", "VB"});
  SelectRows(form->InVars, {0});
  form->ButVarInclude->click();
  // VA and VB are now held twice: an analysis accepts a variable it already contains, and the
  // available list keeps offering it.
  EXPECT_EQ(Names(analysis->points), "VA,VB,VX,VC,VB,VA");
  EXPECT_EQ(Rows(form->InVars).join(','), QStringLiteral("VA,VB,VX,VC,VB,VA"));

  // Space clears the selection: Include appends again.
  SelectRows(form->InVars, {2});
  form->InVars->setCurrentRow(2);
  QTest::keyClick(form->InVars, Qt::Key_Space);
  EXPECT_TRUE(form->InVars->SelectedRows().empty());

  // Rows 3 to 5 hold VC, VB and VA. Removal goes by row and not by name, so the VA and VB at the
  // front stay.
  SelectRows(form->InVars, {3, 4, 5});
  form->ButVarRemove->click();
  EXPECT_EQ(Names(analysis->points), "VA,VB,VX");
  SelectRows(form->InVars, {0, 1});
  // Target -1 stands for the end of the list: rows 0 and 1 move there in their order, turning
  // VA,VB,VX into VX,VA,VB.
  form->InVarsDragDrop(-1);
  EXPECT_EQ(Names(analysis->points), "VX,VA,VB");
  // A double click on an entry (which selects it) removes it.
  SelectRows(form->InVars, {0});
  // A signal emitted by hand selects nothing, hence the explicit selection before it.
  Q_EMIT form->InVars->itemDoubleClicked(form->InVars->item(0));
  EXPECT_EQ(Names(analysis->points), "VA,VB");

  Select(form->AllGr, {"G2", "G1"});
  form->ButGrInclude->click();
  // With no entry selected in the analysis, the drawings too are appended from the last list row
  // up, so G2 comes before G1.
  EXPECT_EQ(Names(analysis->anGraphics), "G2,G1");
  SelectRows(form->InGr, {1});
  // Row 1, G1, is dropped on row 0 and so lands before G2.
  form->InGrDragDrop(0);
  EXPECT_EQ(Names(analysis->anGraphics), "G1,G2");

  auto reloaded = SavedAndReloaded(type, work.File("analyses.qxrx"));
  ASSERT_TRUE(reloaded);
  auto* read = static_cast<TXRAnalysis*>(reloaded->FindElement("Main", xrAnalysis));
  ASSERT_TRUE(read);
  EXPECT_EQ(Names(read->points), "VA,VB");
  EXPECT_EQ(Names(read->anGraphics), "G1,G2");
}

TEST_F(ListEditorTest, AnalysesWithoutAnAnalysisOfferOnlyNew)
{
  // Opened directly, because the Open helper would first add an analysis and give Include
  // something to work on.
  type.OpenDefiningDlg(xrAnalysis);
  auto* form = EditorWindow<TAnalysesForm>(type);
  ASSERT_TRUE(form);
  form->show();
  EXPECT_FALSE(form->ButVarInclude->isEnabled());
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
  EXPECT_EQ(form->InVars->count(), 0);
}

// Variables and drawings made while another editor was in front are offered once the
// analyses editor is activated again.
TEST_F(ListEditorTest, AnalysesOfferWhatWasMadeWhileAnotherEditorWasActive)
{
  auto* analyses = Open<TAnalysesForm>(xrAnalysis, "Main");
  auto* protocols = Open<TProtocolsForm>(xrProtocol, "Guide");
  ASSERT_TRUE(analyses && protocols);
  protocols->activateWindow();
  // Activation arrives as an event. Without the wait the analyses editor might still be the active
  // one when the new elements are added.
  ASSERT_TRUE(QTest::qWaitForWindowActive(protocols));
  type.AddElement("VNew", xrVariable);
  type.AddElement("G9", xrDrawing);
  // Adding elements leaves the list of an inactive editor as it was; only the activation below
  // refills it.
  EXPECT_FALSE(Rows(analyses->AllVars).contains(QStringLiteral("VNew")));
  analyses->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(analyses));
  EXPECT_TRUE(Rows(analyses->AllVars).contains(QStringLiteral("VNew")));
  EXPECT_TRUE(Rows(analyses->AllGr).contains(QStringLiteral("G9")));
}

TEST_F(ListEditorTest, ProtocolsListTheRemainingPointsAndKeepTheirOptionsInTheFile)
{
  auto* form = Open<TProtocolsForm>(xrProtocol, "Guide");
  ASSERT_TRUE(form);
  auto* protocol = static_cast<TXRProtocol*>(type.FindElement("Guide", xrProtocol));
  // Points and curves share one sorted list; the variables and drawings of the template are not
  // offered.
  EXPECT_EQ(Rows(form->AreasAllP), QStringList({"A", "N", "Profile", "S"}));
  EXPECT_EQ(form->AreasAllPLbl->text(), QStringLiteral("Points and Curves: 4"));
  EXPECT_EQ(form->AreasInPLbl->text(), QStringLiteral("Points/Curves In Protocol: 0"));

  Select(form->AreasAllP, {"S", "Profile"});
  form->ButAreaInclude->click();
  EXPECT_EQ(Names(protocol->points), "S,Profile");
  EXPECT_EQ(protocol->points[1]->ElementType(), xrDigSnake);
  // Elements already in the protocol drop out of the candidates while only the remaining ones are
  // shown.
  EXPECT_EQ(Rows(form->AreasAllP), QStringList({"A", "N"}));
  EXPECT_EQ(form->AreasAllPLbl->text(), QStringLiteral("Points and Curves: 2"));
  EXPECT_EQ(form->AreasInPLbl->text(), QStringLiteral("Points/Curves In Protocol: 2"));
  // The option starts checked, so this click turns it off and S and Profile are offered again
  // beside A and N.
  form->ShowRemainingCB->click();
  EXPECT_EQ(form->AreasAllP->count(), 4);

  Select(form->AreasAllP, {"N"});
  // Row 1 is Profile. As the single selected entry it sets the place of insertion, and N goes
  // between S and Profile.
  SelectRows(form->AreasInP, {1});
  form->ButAreaInclude->click();
  EXPECT_EQ(Names(protocol->points), "S,N,Profile");
  SelectRows(form->AreasInP, {0, 1});
  form->AreasInPDragDrop(-1);
  EXPECT_EQ(Names(protocol->points), "Profile,S,N");

  // The margin: one decimal shown, the stored value kept until the edit changes.
  protocol->ErrorMargin = 2.26;
  // The margin was set behind the editor's back, so the refill is triggered by hand. Showing 2.26
  // as 2.3 must not write the rounded text back into the protocol.
  form->MainCBChange(nullptr);
  EXPECT_EQ(form->EditError->text(), QStringLiteral("2.3"));
  EXPECT_EQ(protocol->ErrorMargin, 2.26);
  type.SetDirty(false, d_ObjectSaved, "");
  form->EditError->setText(QStringLiteral("abc"));
  EXPECT_EQ(protocol->ErrorMargin, 2.26);
  EXPECT_TRUE(type.Dirty) << "a margin that is no number still marks the template changed";
  // Text that is no number is marked by a background other than white.
  EXPECT_NE(form->EditError->palette().color(QPalette::Base), QColor(Qt::white));
  form->EditError->setText(QStringLiteral("1.5"));
  // Both options start on. One click turns off AutoAdvance alone, so the file has to carry two
  // different values.
  form->ChBoxAutoAdvance->click();
  EXPECT_FALSE(protocol->AutoAdvance);
  EXPECT_TRUE(protocol->Beep);

  auto reloaded = SavedAndReloaded(type, work.File("protocols.qxrx"));
  ASSERT_TRUE(reloaded);
  auto* read = static_cast<TXRProtocol*>(reloaded->FindElement("Guide", xrProtocol));
  ASSERT_TRUE(read);
  EXPECT_EQ(Names(read->points), "Profile,S,N");
  EXPECT_FALSE(read->AutoAdvance);
  EXPECT_TRUE(read->Beep);
  EXPECT_DOUBLE_EQ(read->ErrorMargin, 1.5);
}

// Pixels of a list row that are not white.
int InkInRow(QListWidget* list, int row)
{
  QApplication::processEvents();
  // The viewport is grabbed, not the whole list, because visualItemRect answers in viewport
  // coordinates.
  const QImage shown = list->viewport()->grab().toImage();
  const QRect r = list->visualItemRect(list->item(row));
  int ink = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (shown.pixelColor(x, y) != QColor(Qt::white)) ++ink;
  return ink;
}

// A point and a curve of one name are taken as the point; a row whose name no longer
// names a point or curve is drawn empty.
TEST_F(ListEditorTest, ProtocolsTakePointsFirstAndLeaveStaleRowsEmpty)
{
  // A curve named as a point (AddElement refuses a taken name, so it is renamed after).
  type.AddElement("N2", xrDigSnake);
  type.FindElement("N2", xrDigSnake)->name = "N";
  auto* form = Open<TProtocolsForm>(xrProtocol, "Guide");
  ASSERT_TRUE(form);
  auto* protocol = static_cast<TXRProtocol*>(type.FindElement("Guide", xrProtocol));
  EXPECT_EQ(Rows(form->AreasAllP), QStringList({"A", "N", "N", "Profile", "S"}));
  Select(form->AreasAllP, {"N"});
  form->ButAreaInclude->click();
  // Both rows named N were selected. Each is looked up by name and finds the point first, so the
  // protocol gets the point twice and the curve not at all.
  ASSERT_EQ(protocol->points.size(), 2u);
  for (const TXRayElement* e : protocol->points) EXPECT_EQ(e->ElementType(), xrDigPoint);

  ASSERT_EQ(form->AreasAllP->item(0)->text(), QStringLiteral("A"));
  // Ink before the renaming proves that the row is normally drawn, so the zero below can only come
  // from the name that no longer resolves.
  EXPECT_GT(InkInRow(form->AreasAllP, 0), 0);
  type.FindElement("A", xrDigPoint)->name = "Z";  // renamed elsewhere, not yet refilled
  form->AreasAllP->viewport()->update();
  EXPECT_EQ(InkInRow(form->AreasAllP, 0), 0);
  // Row 1 is Profile because both N rows left the candidates when they were included.
  EXPECT_GT(InkInRow(form->AreasAllP, 1), 0) << "\"Profile\" is still drawn";
}

TEST_F(ListEditorTest, ClosingAnEditorBringsForwardTheFrontmostOtherOfItsTemplate)
{
  // Shown in kind order, then the analyses editor comes forward again: the screen holds
  // analyses, protocols, graphics from the front.
  auto* drawings = Open<TDrawingForm>(xrDrawing, "G3");
  auto* analyses = Open<TAnalysesForm>(xrAnalysis, "Main");
  auto* protocols = Open<TProtocolsForm>(xrProtocol, "Guide");
  ASSERT_TRUE(drawings && analyses && protocols);
  analyses->raise();
  analyses->activateWindow();
  // Raising and activating take effect through window system events, so the order is read only
  // after a short wait.
  QTest::qWait(20);
  ASSERT_EQ(WindowsFrontToBack().value(0), analyses);

  // Behind the analyses editor come protocols and then drawings. Choosing by kind would bring the
  // drawings editor forward, choosing by screen order the protocols editor.
  analyses->close();
  QTest::qWait(20);
  EXPECT_EQ(WindowsFrontToBack().value(0), protocols) << "not the first editor by kind";
  EXPECT_EQ(QApplication::activeWindow(), protocols);
  // The template's own record of its active editor has to follow the window that came forward.
  EXPECT_EQ(type.theActiveTypeDlg, protocols->EditorLink());
}

TEST_F(ListEditorTest, EveryComboOfAnEditorDropsDownAsWideAsItsLongestItem)
{
  const std::string longName(60, 'W');
  // Added before the editor opens, so that its main combo is filled with an item of sixty wide
  // letters.
  type.AddElement(longName, xrAnalysis);
  auto* form = Open<TAnalysesForm>(xrAnalysis, "Main");
  ASSERT_TRUE(form);
  const QList<QComboBox*> combos = form->findChildren<QComboBox*>();
  // Makes sure the loop below checks at least the combo that holds the long name.
  ASSERT_TRUE(combos.contains(form->MainCB));
  for (QComboBox* combo : combos) {
    // An empty combo has no longest item to compare with.
    if (combo->count() == 0) continue;
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_GE(combo->view()->minimumWidth(), widest) << combo->objectName().toStdString();
    // An open popup would take the mouse click meant for the next combo.
    combo->hidePopup();
  }
}

}  // namespace
