/*
 * Drives the element editors through their toolbar, combo box and dialogs, and checks the
 * template's list, the selection and the number of loads. The fixture tests use a small probe
 * editor over curves, while the later tests open the real editors through the template and search
 * for them among the top-level windows. Dialogs run inside the click that opens them, so a test
 * hands AnswerDialogs its steps first, in the order in which the dialogs will appear. The copied
 * element is global state shared by the tests, so the fixture clears it.
 */
#include "ui/editors/base/template_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include <gtest/gtest.h>

#include "document/elements/element_clipboard.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "support/help_topics.h"
#include "ui/editors/base/arrange_form.h"
#include "ui/editors/base/editor_dialogs.h"
#include "ui/editors/base/new_copy_dlg.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// An editor of curves with one edit of its own, counting its loads.
class TProbeForm : public TTemplateForm {
public:
  explicit TProbeForm(bool withRearrange)
  {
    theElementType = xrDigSnake;
    // Hiding the button also changes the list: without Rearrange the names are shown sorted
    // instead of in template order.
    if (!withRearrange) RearrangeBut->hide();
    // Stands for an editor's own field; inside the client area it is switched on and off with the
    // rest of the editor.
    ProbeEd = new QLineEdit(ClientArea());
    ProbeEd->setObjectName("ProbeEd");
  }
  // Counts each load. With an empty list there is no current element, and then only New may stay
  // usable.
  void MainCBChange(QObject*) override
  {
    ++loads;
    if (CurrentElement())
      EnableAll();
    else
      DisableAllButNew();
  }
  QLineEdit* ProbeEd;
  int loads = 0;
};

class TemplateFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The names are out of alphabetical order, so that template order and sorted order can be told
    // apart.
    for (const char* name : {"C", "A", "B"}) {
      ASSERT_EQ(type.AddElement(name, xrDigSnake).returnType, rtOK);
      auto& curve = dynamic_cast<TDigSnake&>(*type.DigSnakes.back());
      for (int i = 0; i < 3; ++i) curve.AddPoint(10 * i, 5, 0, -1);
      // Three points and the closed flag give the copy tests something to recognise in a copied
      // curve.
      curve.isClosed = true;
    }
    OpenProbe(true);
  }
  // The form goes before the template it is bound to, which is a member and outlives this call.
  // The two globals would otherwise keep pointing into that template after the test.
  void TearDown() override
  {
    delete form;
    CopiedElement = nullptr;
    CopiedElementTemplate = nullptr;
  }
  // Replaces any form already open, so a test can call it again to switch the Rearrange button
  // off.
  void OpenProbe(bool withRearrange)
  {
    delete form;
    form = CreateForm<TProbeForm>(withRearrange);
    form->Bind(type, nullptr);
    form->show();
    // Reset last, so that neither the set-up nor the first showing counts in what a test measures.
    type.Dirty = false;
    form->loads = 0;
  }
  // Reads the template's own order, whereas Items reads the combo box, so a test can check the
  // data and the display separately.
  std::vector<std::string> Names()
  {
    std::vector<std::string> names;
    for (const auto& e : type.DigSnakes) names.push_back(e->name);
    return names;
  }
  QStringList Items()
  {
    QStringList items;
    for (int i = 0; i < form->MainCB->count(); ++i) items << form->MainCB->itemText(i);
    return items;
  }

  TXRayType type;
  TProbeForm* form = nullptr;
};

TEST_F(TemplateFormTest, ShowsTheTemplateOrderOrSortedWithoutRearrange)
{
  EXPECT_EQ(Items(), QStringList({"C", "A", "B"}));
  EXPECT_EQ(form->MainCB->currentText(), "C");
  OpenProbe(false);
  // Showing the form again refills the list and loads the current element once; OpenProbe had
  // already reset the count.
  form->hide();
  form->show();
  EXPECT_EQ(Items(), QStringList({"A", "B", "C"}));
  EXPECT_EQ(form->loads, 1);
}

TEST_F(TemplateFormTest, TwelveCopiesAreNumberedAfterConfirmationAndCopyTheCurrent)
{
  form->MainCB->setCurrentIndex(1);  // "A"
  QString question, names;
  // The label is read before Answer runs, because answering closes the dialog.
  AnswerDialogs({TypeName("P", QString("12")), [&](QWidget* dialog) {
                   names = dialog->findChild<QLabel*>("Content")->text();
                   Answer("Yes", &question)(dialog);
                 }});
  form->ToolButtonNew->click();
  EXPECT_EQ(question, "This will create 12 copies. Continue?");
  EXPECT_EQ(names, "The new objects will be named:\r\n\r\nP 01\r\n : \r\nP 12");
  ASSERT_EQ(type.DigSnakes.size(), 15u);
  for (int i = 1; i <= 12; ++i) {
    // The copies follow the three originals, so number i is at index 2 + i: "P 01" at 3 and "P 12"
    // at 14.
    const auto& copy = dynamic_cast<TDigSnake&>(*type.DigSnakes[size_t(2 + i)]);
    EXPECT_EQ(copy.name, (i < 10 ? "P 0" : "P ") + std::to_string(i));
    EXPECT_EQ(copy.activePoints.size(), 3u);
    EXPECT_TRUE(copy.isClosed);
  }
  EXPECT_EQ(form->MainCB->currentText(), "P 01");
  // The twelve additions do not load one by one.
  EXPECT_EQ(form->loads, 1);
}

TEST_F(TemplateFormTest, ASeriesSkipsTakenNamesReportingEachOnce)
{
  // Takes the middle name of the coming series, so the clash falls between two names that are
  // free.
  ASSERT_EQ(type.AddElement("Q 2", xrDigSnake).returnType, rtOK);
  QString clash;
  AnswerDialogs({TypeName("Q", QString("3")), Answer("Yes"), Answer("Close", &clash)});
  form->ToolButtonNew->click();
  EXPECT_EQ(clash, "\"Q 2\" : This name is already used");
  // The clash does not stop the series: "Q 1" and "Q 3" are still added, behind the "Q 2" that was
  // there.
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B", "Q 2", "Q 1", "Q 3"}));
  EXPECT_EQ(form->MainCB->currentText(), "Q 1");
}

TEST_F(TemplateFormTest, CountsThatCreateNothing)
{
  struct Case {
    QString count;
    std::vector<TDialogStep> answers;
    QString expectedTitle;
  };
  QString title;
  // The answers are the dialogs expected after the name dialog. A count of 0 has none: it is a
  // valid number but creates nothing, so no question or message appears.
  const Case cases[] = {
      // An empty or non-numeric count is refused with a message.
      {"", {Answer("Close", &title)}, "'' is not a valid integer value"},
      {"1x", {Answer("Close", &title)}, "'1x' is not a valid integer value"},
      {"99999999999", {Answer("Close", &title)}, "'99999999999' is not a valid integer value"},
      // More than the up-down allows is asked for like any series.
      {"501", {Answer("No", &title)}, "This will create 501 copies. Continue?"},
      {"0", {}, ""},
  };
  for (const Case& c : cases) {
    // Every row writes to this one string, so it is emptied first; otherwise the row for 0 would
    // still hold the question about 501 copies.
    title.clear();
    std::vector<TDialogStep> steps{TypeName("Z", c.count)};
    steps.insert(steps.end(), c.answers.begin(), c.answers.end());
    AnswerDialogs(steps);
    form->ToolButtonNew->click();
    EXPECT_EQ(title, c.expectedTitle) << c.count.toStdString();
    EXPECT_EQ(type.DigSnakes.size(), 3u) << c.count.toStdString();
  }
}

TEST_F(TemplateFormTest, OneCopyTakesTheTypedNameWithoutAsking)
{
  // Just one step is queued: a count of 1 brings no confirmation and adds no number to the name.
  AnswerDialogs({TypeName("Single", QString("1"))});
  form->ToolButtonNew->click();
  ASSERT_EQ(Names().back(), "Single");
  // A new curve would have no points; the three show that the current one was copied.
  EXPECT_EQ(dynamic_cast<TDigSnake&>(*type.DigSnakes.back()).activePoints.size(), 3u);
}

TEST_F(TemplateFormTest, ADuplicateOrBlankNameIsRefusedWithTheTemplatesMessage)
{
  QString refusal;
  AnswerDialogs({TypeName("B"), Answer("Close", &refusal)});
  form->ToolButtonNew->click();
  EXPECT_EQ(refusal, "\"B\" : This name is already used");
  EXPECT_EQ(type.DigSnakes.size(), 3u);
  // A refused name must leave the template unmarked, or the user would be asked to save a change
  // that was not made.
  EXPECT_FALSE(type.Dirty);

  // A blank name ends the dialog without a message.
  AnswerDialogs({TypeName("   ")});
  form->ToolButtonNew->click();
  EXPECT_EQ(type.DigSnakes.size(), 3u);
  EXPECT_EQ(form->loads, 0);
}

TEST_F(TemplateFormTest, RenameSelectsTheNewNameAndRefusesTheSameName)
{
  form->MainCB->setCurrentIndex(1);
  AnswerDialogs({TypeName("Menton")});
  form->ToolButtonRename->click();
  // Renaming keeps the element's place in the list.
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "Menton", "B"}));
  EXPECT_EQ(form->MainCB->currentText(), "Menton");
  EXPECT_EQ(form->loads, 1);

  QString refusal;
  // The element's own present name counts as taken too, so confirming the dialog unchanged is
  // refused and loads nothing.
  AnswerDialogs({TypeName("Menton"), Answer("Close", &refusal)});
  form->ToolButtonRename->click();
  EXPECT_EQ(refusal, "\"Menton\" : This name is already used");
  EXPECT_EQ(form->loads, 1);
}

TEST_F(TemplateFormTest, DeleteAsksFirstAndForgetsACopiedElement)
{
  form->MainCB->setCurrentIndex(2);  // "B"
  form->ToolButtonCopy->click();
  // Copy keeps a pointer to the element itself, not a duplicate, so deleting the element has to
  // clear it.
  EXPECT_EQ(CopiedElement, type.DigSnakes[2].get());
  EXPECT_EQ(CopiedElementTemplate, &type);

  QString question;
  AnswerDialogs({Answer("No", &question)});
  form->ToolButtonDelete->click();
  EXPECT_EQ(question, "Delete \"B\"?");
  EXPECT_EQ(type.DigSnakes.size(), 3u);

  AnswerDialogs({Answer("Yes")});
  form->ToolButtonDelete->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A"}));
  // Both globals are cleared together; left alone, the first would point at a destroyed curve.
  EXPECT_EQ(CopiedElement, nullptr);
  EXPECT_EQ(CopiedElementTemplate, nullptr);
  // The selection returns to the first element, not to the neighbour "A".
  EXPECT_EQ(form->MainCB->currentText(), "C");
}

TEST_F(TemplateFormTest, RearrangeReordersTheTemplateOnlyOnOk)
{
  AnswerDialogs({[](QWidget* dialog) {
    auto& arrange = dynamic_cast<TArrangeForm&>(*dialog);
    // The move changes only the dialog's own order; Cancel drops it and the template is not marked
    // as changed.
    arrange.MoveLine(2, 0);
    dialog->findChild<QPushButton*>("CancelBtn")->click();
  }});
  form->RearrangeBut->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_FALSE(type.Dirty);

  form->MainCB->setCurrentIndex(1);
  AnswerDialogs({[](QWidget* dialog) {
    auto& arrange = dynamic_cast<TArrangeForm&>(*dialog);
    arrange.MoveLine(2, 0);  // B to the top
    arrange.MoveLine(1, 1);  // onto itself: nothing
    arrange.MoveLine(0, 7);  // below the last line: nothing
    dialog->findChild<QPushButton*>("OKBtn")->click();
  }});
  form->RearrangeBut->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_TRUE(type.Dirty);
  // "A" was current before; after the reordering the first line is selected instead.
  EXPECT_EQ(form->MainCB->currentText(), "B");
  EXPECT_EQ(Items(), QStringList({"B", "C", "A"}));
}

// Lines move by dragging them with the mouse; a drop below the last line moves nothing.
TEST_F(TemplateFormTest, RearrangeMovesTheDraggedLine)
{
  std::vector<std::string> afterDrop, afterMiss;
  int selected = -1;
  AnswerDialogs({[&](QWidget* dialog) {
    auto& arrange = dynamic_cast<TArrangeForm&>(*dialog);
    auto* list = dialog->findChild<QListWidget*>("theListBox");
    // An item view takes its mouse events on the viewport, and visualItemRect gives positions in
    // the viewport's coordinates.
    QWidget* area = list->viewport();
    auto centre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    QTest::mousePress(area, Qt::LeftButton, {}, centre(2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre(0));
    // Taken while the dialog is still open, between the two drags, so that each drag is judged by
    // itself.
    afterDrop = arrange.Order();
    selected = list->currentRow();
    // Four pixels under the last line. The check that follows makes sure no line is there, as the
    // release would otherwise be an ordinary drop.
    const QPoint below(centre(2).x(), list->visualItemRect(list->item(2)).bottom() + 4);
    EXPECT_FALSE(list->indexAt(below).isValid()) << "the list needs room below its lines";
    QTest::mousePress(area, Qt::LeftButton, {}, centre(1));
    QTest::mouseRelease(area, Qt::LeftButton, {}, below);
    afterMiss = arrange.Order();
    dialog->findChild<QPushButton*>("OKBtn")->click();
  }});
  form->RearrangeBut->click();
  EXPECT_EQ(afterDrop, (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(afterMiss, afterDrop);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
}

// The name edit refuses the double quote; the copies edit takes only typed digits (not even
// backspace) and, on losing the focus, turns a count outside 1 to 500 into 1.
TEST_F(TemplateFormTest, TheNameDialogFiltersWhatIsTyped)
{
  QString name, typedCount, leftCount;
  AnswerDialogs({[&](QWidget* dialog) {
    auto* input = dialog->findChild<QLineEdit*>("InputEdit");
    auto* copies = dialog->findChild<QLineEdit*>("NumOfCopiesEd");
    QTest::keyClicks(input, QStringLiteral("P\"Q"));
    name = input->text();
    dialog->findChild<QCheckBox*>("CopyCB")->setChecked(true);
    // Selected so that the typed digits replace the present count instead of being added to it.
    copies->selectAll();
    // The x is refused, which leaves 900, and the backspace does not shorten it to 90. Losing the
    // focus then finds 900 above 500 and puts 1.
    QTest::keyClicks(copies, QStringLiteral("9x00"));
    QTest::keyClick(copies, Qt::Key_Backspace);
    typedCount = copies->text();
    // Sent straight to the edit, so the range check runs without depending on which widget really
    // has the focus.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(copies, &leave);
    leftCount = copies->text();
    dialog->findChild<QPushButton*>("CancelBtn")->click();
  }});
  form->ToolButtonNew->click();
  EXPECT_EQ(name, "PQ");
  EXPECT_EQ(typedCount, "900");
  EXPECT_EQ(leftCount, "1");
}

TEST_F(TemplateFormTest, WithoutAnElementOnlyNewStaysEnabled)
{
  for (const char* name : {"C", "A", "B"}) {
    AnswerDialogs({Answer("Yes")});
    // Picks each curve by name, since the selection changes after every deletion.
    form->MainCB->setCurrentText(name);
    form->ToolButtonDelete->click();
  }
  ASSERT_TRUE(type.DigSnakes.empty());
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
  EXPECT_FALSE(form->ToolButtonRename->isEnabled());
  EXPECT_FALSE(form->MainCB->isEnabled());
  EXPECT_FALSE(form->ProbeEd->isEnabled());

  // New works without a current element to copy, and the first element brings the other controls
  // back.
  AnswerDialogs({TypeName("N")});
  form->ToolButtonNew->click();
  EXPECT_TRUE(form->ToolButtonDelete->isEnabled());
  EXPECT_TRUE(form->ProbeEd->isEnabled());
  EXPECT_EQ(form->CurrentElement(), type.DigSnakes[0].get());
}

TEST(TemplateNames, ListHelpersKeepOrderOrSortAndMarkReferences)
{
  TXRayType type;
  for (const char* name : {"b", "C", "a"})
    ASSERT_EQ(type.AddElement(name, xrArea).returnType, rtOK);
  QComboBox plain, sorted;
  SetSortedCombo(&sorted);
  FillCBNames(&plain, type.Areas);
  // Leaves out the second area, "C", so only "a" and "b" remain to be sorted.
  FillCBNamesExcept(&sorted, type.Areas, type.Areas[1].get());
  QListWidget refs;
  FillLBNamesRef(&refs, type.Areas);
  auto items = [](const QComboBox& cb) {
    QStringList out;
    for (int i = 0; i < cb.count(); ++i) out << cb.itemText(i);
    return out;
  };
  EXPECT_EQ(items(plain), QStringList({"b", "C", "a"}));
  EXPECT_EQ(items(sorted), QStringList({"a", "b"}));
  EXPECT_EQ(sorted.currentIndex(), 0);
  ASSERT_EQ(refs.count(), 6);
  EXPECT_EQ(refs.item(1)->text(), "[R] b");
  EXPECT_EQ(refs.currentRow(), 0);
  EXPECT_TRUE(SelectCBText(&plain, "C"));
  // Names are matched by case, and a failed search leaves the selection on "C".
  EXPECT_FALSE(SelectCBText(&plain, "c"));
  EXPECT_EQ(plain.currentText(), "C");
}

}  // namespace

namespace {

// The editors of one window share one name dialog (its copy settings go from one editor to
// the next) and one Rearrange dialog; another window has its own, and the dialogs go with
// their window.
TEST(EditorDialogs, AreSharedPerWindowAndGoWithIt)
{
  // Held by a pointer so that the window can be destroyed in the middle of the test.
  auto first = std::make_unique<QWidget>();
  QWidget second;
  TEditorDialogs& shared = TEditorDialogs::Of(first.get());
  EXPECT_EQ(&TEditorDialogs::Of(first.get()), &shared);
  EXPECT_NE(&TEditorDialogs::Of(&second), &shared);
  // A QPointer turns null when its object is destroyed, which lets the test see the dialogs go
  // with the window.
  QPointer<TNewCopyDlg> name = &shared.NewCopy();
  QPointer<TArrangeForm> arrange = &shared.Arrange();
  EXPECT_EQ(&shared.NewCopy(), name.data());
  EXPECT_NE(&TEditorDialogs::Of(&second).NewCopy(), name.data());
  first.reset();
  EXPECT_TRUE(name.isNull());
  EXPECT_TRUE(arrange.isNull());
}

// F1 in an element editor opens the help topic of its kind.
TEST(TemplateEditorHelp, F1OpensTheTopicOfTheEditorsKind)
{
  const std::pair<TElementType, int32_t> cases[] = {
      {xrDigPoint, 133}, {xrDerPoint, 127}, {xrVariable, 257},     {xrOrient, 200},
      {xrSupImp, 246},   {xrHardSoft, 275}, {xrSlidingGroup, 236}, {xrPCA, 207},
      {xrArea, 108},     {xrView, 269},     {xrDigSnake, 124},     {xrDrawing, 141},
      {xrProtocol, 214}, {xrAnalysis, 107}};
  TEditorWindows windows;
  TXRayType type;
  for (const auto& [kind, topic] : cases) {
    // A new recorder for each kind, so the list compared below holds only this editor's topic.
    const HelpTopics help;
    type.OpenDefiningDlg(kind);
    TTemplateForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TTemplateForm*>(w); f && f->theElementType == kind) form = f;
    ASSERT_NE(form, nullptr) << ElementListName(kind);
    form->show();
    form->activateWindow();
    // Activation is asynchronous, so the key is sent only once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form)) << ElementListName(kind);
    QTest::keyClick(form, Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<int32_t>{topic}) << ElementListName(kind);
    form->close();
    FlushDeletes();
  }
}

// F1 in the name dialog of New and Rename opens its own topic.
TEST(TemplateEditorHelp, F1InTheNameDialogOpensItsTopic)
{
  const HelpTopics help;
  // A plain widget is enough as the window that owns the dialogs.
  QWidget owner;
  TNewCopyDlg& dialog = TEditorDialogs::Of(&owner).NewCopy();
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{126});
  dialog.hide();
}

}  // namespace

// Activating an editor with no element of its kind points the balloon at New, each time
// it is activated; an editor with elements shows none.
TEST(TemplateEditorActivation, AnEmptyListPointsTheBalloonAtNewEachTime)
{
  TEditorWindows windows;
  TXRayType type;
  // Gives the drawings editor one element, while the curves editor has none.
  type.AddElement("Profile line", xrDrawing);
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w, 1000)) return false;
    QCoreApplication::processEvents();  // the posted balloon request
    return true;
  };
  type.OpenDefiningDlg(xrDigSnake);
  type.OpenDefiningDlg(xrDrawing);
  TTemplateForm* curves = nullptr;
  TTemplateForm* drawings = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TTemplateForm*>(w); f && f->theXRType == &type)
      (f->theElementType == xrDigSnake ? curves : drawings) = f;
  ASSERT_TRUE(curves && drawings);
  curves->show();
  drawings->show();
  // The second round shows that the balloon comes back after being closed and is not a one-time
  // hint.
  for (int round = 0; round < 2; ++round) {
    BalloonTip->Close();
    ASSERT_TRUE(activate(curves));
    ASSERT_FALSE(BalloonTip->hWndTip.isNull()) << "activation " << round;
    // The balloon is attached to the toolbar, not to the New button itself.
    EXPECT_EQ(BalloonTip->ti.hwnd.data(), static_cast<QWidget*>(curves->ToolBarMain));
    EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Click here to create a new item"));
    BalloonTip->Close();
    ASSERT_TRUE(activate(drawings));
    EXPECT_TRUE(BalloonTip->hWndTip.isNull()) << "the drawings editor has an element";
  }
  curves->close();
  drawings->close();
  FlushDeletes();
}

// Closing an editor brings forward the template's editor nearest the front (not the
// first by kind); closing the last of the points, curves, derived points and variables
// editors ends the template's digitizing, closing another kind's editor does not.
TEST(TemplateEditorClosing, TheFrontmostEditorComesForwardAndTheLastDigitizingOneEndsDigitizing)
{
  TEditorWindows windows;
  TXRayType type;
  // Searches afresh on each call, because a form closed in between may no longer exist. Hidden
  // editors are passed over, and null means that none is visible.
  const auto form = [&](TElementType kind) -> TTemplateForm* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TTemplateForm*>(w);
          f && f->theXRType == &type && f->theElementType == kind && f->isVisible())
        return f;
    return nullptr;
  };
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 1000);
  };
  type.Digitizing = true;
  for (TElementType kind : {xrDigPoint, xrDigSnake, xrArea}) type.OpenDefiningDlg(kind);
  // Each activation brings a window to the front, so this order, unlike the opening order, puts
  // the areas editor between the other two.
  for (TElementType kind : {xrDigPoint, xrArea, xrDigSnake}) {
    ASSERT_NE(form(kind), nullptr);
    ASSERT_TRUE(activate(form(kind)));
  }  // front to back: curves, areas, points

  form(xrDigSnake)->close();
  FlushDeletes();
  EXPECT_TRUE(type.Digitizing) << "the points editor is still open";
  ASSERT_NE(form(xrArea), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowActive(form(xrArea), 1000))
      << "the areas editor was in front of the points editor";

  // The areas editor stays open, yet digitizing ends, because that kind does not count.
  form(xrDigPoint)->close();
  FlushDeletes();
  EXPECT_FALSE(type.Digitizing) << "the last digitizing editor closed";

  // Set again by hand, so that closing the areas editor, now the template's last, can be seen to
  // leave it alone.
  type.Digitizing = true;
  form(xrArea)->close();
  FlushDeletes();
  EXPECT_TRUE(type.Digitizing);
}
