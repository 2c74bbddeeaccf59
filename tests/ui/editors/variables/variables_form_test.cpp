/*
 * Drives the variables window through its own widgets and checks what reaches the template's
 * variables, which the controls write to as soon as they change. A test usually makes a variable
 * with NewVar, which leaves it current, so that later edits go to it. When a test writes to a
 * variable directly, it calls MainCBChange to load the controls from it again. The norm grids work
 * on the current variable's female and male norm lists in the same way.
 */
#include "ui/editors/variables/variables_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "document/elements/template_editor.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "ui/editors/support/editor_fixture.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/variables/norm_grid.h"
#include "ui/editors/widgets/schematic_box.h"

namespace {

class VariablesForm : public EditorFixture {
protected:
  VariablesForm()
  {
    AddPoint("A", 100, 200);
    AddPoint("B", 400, 600);
    form = Open<TVariablesForm>(xrVariable);
  }
  TXRVariable* Var(const std::string& name)
  {
    // The lookup is by name and kind, so the static cast meets only elements of kind xrVariable.
    return static_cast<TXRVariable*>(type->FindElement(name, xrVariable));
  }
  // A new variable of a kind, made and set through the window.
  TXRVariable* NewVar(const QString& name, const char* kind)
  {
    NewThroughWindow(form, name);
    Choose(form->VarKindCB, QLatin1String(kind));
    return Var(name.toStdString());
  }
  QStringList Items(QComboBox* combo)
  {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  TVariablesForm* form = nullptr;
};

TEST_F(VariablesForm, OpensFromTheTemplateEmptyWithOnlyNew)
{
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Variables");
  EXPECT_EQ(type->Editor(xrVariable)->Kind(), xrVariable);
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
  EXPECT_FALSE(form->VarKindCB->isEnabled());
  EXPECT_FALSE(form->OffsetX->isEnabled());
  EXPECT_EQ(form->VarKindCB->count(), 90);
  EXPECT_EQ(form->VarKindCB->itemText(46), "[R] Angle 180");
  // A hint "short|long": the codes one a line as the tip, the sentence in the status bar.
  EXPECT_EQ(form->TextBefEdit->toolTip(),
            "@m: Mean\n@s: Standard Deviation\n@z: Z-score\n@g: Text Graph");
  EXPECT_EQ(form->TextAftEdit->statusTip(), "You may use the codes: @m: Mean, @s: Standard "
                                            "Deviation, @z: Z-score, @g: Text graph.");
}

TEST_F(VariablesForm, KindShowsItsSlotsLabelsAndParameter)
{
  // Made first so that the lists of the Sum below have another variable to offer.
  NewVar("Other", "Angle 180");
  TXRVariable* v = NewVar("Total", "Sum");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetVarKind(), vk_Sum);
  EXPECT_TRUE(type->Dirty);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form->VarCB[i]->isVisibleTo(form), i < 2) << i;
  EXPECT_EQ(form->VarLabel[0]->text(), "Variable 1:");
  EXPECT_EQ(form->VarLabel[1]->text(), "Variable 2:");
  // The list offers the current variable itself too; such a choice is refused only when it is
  // made, as CircularReferencesAreRefused shows.
  EXPECT_EQ(Items(form->VarCB[0]), (QStringList{"<none>", "Other", "Total"}));
  EXPECT_FALSE(form->Aux1Ed->isVisibleTo(form));

  Choose(form->VarKindCB, "Principal Component");
  EXPECT_TRUE(form->Aux1Ed->isVisibleTo(form));
  EXPECT_EQ(form->Aux1Lbl->text(), "&PC:");
  EXPECT_EQ(form->VarLabel[0]->text(), "Shape 1:");
  // The new kind takes points instead of variables, so the same combo must be filled again:
  // "Other" and "Total" give way to A and B.
  Choose(form->VarKindCB, "Distance1");
  EXPECT_FALSE(form->Aux1Ed->isVisibleTo(form));
  EXPECT_EQ(Items(form->VarCB[0]), (QStringList{"<none>", "A", "B"}));
  Choose(form->VarCB[1], "B");
  EXPECT_EQ(v->points[1], type->FindElement("B", xrDigPoint));
  Choose(form->VarCB[1], "<none>");
  EXPECT_EQ(v->points[1], nullptr);
}

TEST_F(VariablesForm, ReferenceKindListsEveryPointTwiceAndKeepsTheFlag)
{
  TXRVariable* v = NewVar("RD", "[R] Distance1");
  // Each name plainly and for the reference dataset, in the sorted combo's order.
  EXPECT_EQ(Items(form->VarCB[0]), (QStringList{"<none>", "[R] A", "[R] B", "A", "B"}));
  Choose(form->VarCB[0], "[R] B");
  EXPECT_EQ(v->points[0], type->FindElement("B", xrDigPoint));
  EXPECT_EQ(v->pointFlags[0], 1);
  // The reload has only the pointer and the flag to go by; B with flag 1 must come out as "[R] B",
  // not as "B".
  form->MainCBChange(nullptr);
  EXPECT_EQ(form->VarCB[0]->currentText(), "[R] B");
  // A plain name has to reset the flag as well, or A would still be read from the reference
  // dataset.
  Choose(form->VarCB[0], "A");
  EXPECT_EQ(v->pointFlags[0], 0);
}

TEST_F(VariablesForm, CircularReferencesAreRefused)
{
  TXRVariable* a = NewVar("A1", "Sum");
  TXRVariable* b = NewVar("B1", "Sum");
  form->MainCB->setCurrentIndex(form->MainCB->findText("A1"));
  // The handler is called directly, so the switch of variable does not depend on which signal a
  // change of index made in code sends.
  form->MainCBChange(form->MainCB);
  // A1 now depends on B1, so letting B1 use A1 would close the loop A1, B1, A1.
  Choose(form->VarCB[0], "B1");
  ASSERT_EQ(a->points[0], b);

  form->MainCB->setCurrentIndex(form->MainCB->findText("B1"));
  form->MainCBChange(form->MainCB);
  struct Case {
    const char* choice;
    const char* why;
  };
  for (const Case& c : {Case{"A1", "through A1"}, Case{"B1", "itself"}}) {
    SCOPED_TRACE(c.why);
    const auto [title, text] = MessageOf([&] { Choose(form->VarCB[1], QLatin1String(c.choice)); });
    EXPECT_EQ(title, "Circular reference detected");
    EXPECT_EQ(text, "You attempted to derive \"B1\" using itself.");
    // A refusal must undo both sides: the slot stays null and the combo goes back to the entry
    // that matches it.
    EXPECT_EQ(b->points[1], nullptr);
    EXPECT_EQ(form->VarCB[1]->currentText(), "<none>");
  }
}

TEST_F(VariablesForm, DisplayControlsStoreWhatTheyShow)
{
  TXRVariable* v = NewVar("D", "Distance1");
  // Set behind the window's back, because the combo offers no such format; the reload then has
  // nothing to select.
  v->numFormat = "0.00000";
  form->MainCBChange(nullptr);
  EXPECT_EQ(form->FormatCB->currentIndex(), -1);  // not one of the offered formats
  Choose(form->FormatCB, "0.##");
  EXPECT_EQ(v->numFormat, "0.##");

  form->FormActivateExtra();
  EXPECT_EQ(Items(form->AnchorPtCB), (QStringList{"<none>", "A", "B"}));
  Choose(form->AnchorPtCB, "B");
  // The anchor is declared as a point and the lookup returns an element, so the cast brings both
  // to one type for the comparison.
  EXPECT_EQ(static_cast<TXRayElement*>(v->anchor), type->FindElement("B", xrDigPoint));

  QTest::keyClicks(form->TextBefEdit, "@m");
  EXPECT_EQ(v->textBefore, "@m");
  form->AlignButtons->button(2)->click();
  EXPECT_EQ(v->align, 2);
  form->ShowIn3DBut->click();  // new variables show in all three places
  // Three places as bits make 7; taking away the one for 3D, 2, leaves 5.
  EXPECT_EQ(v->displayMode, 5);
  form->ShowName->click();
  EXPECT_TRUE(v->showName);
  Choose(form->VarStyleCB, "Style 4");
  EXPECT_EQ(v->textStyle, 4);
}

TEST_F(VariablesForm, OffsetsAreIntegersAndABadOneTurnsRed)
{
  TXRVariable* v = NewVar("D", "Distance1");
  const int32_t before = v->anchorOffset.x;
  // Set in one step on purpose: typed key by key, "1" and "12" would be valid on the way and would
  // be stored before the letter came.
  form->OffsetX->setText("12a");
  EXPECT_TRUE(Invalid(form->OffsetX));
  EXPECT_EQ(form->OffsetX->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(v->anchorOffset.x, before);
  form->OffsetX->setText("12");
  EXPECT_FALSE(Invalid(form->OffsetX));
  EXPECT_EQ(v->anchorOffset.x, 12);
}

TEST_F(VariablesForm, DigitizerClickPlacesTheTextFromItsAnchor)
{
  TXRVariable* v = NewVar("D", "Distance1");
  v->anchor = static_cast<TXRPoint*>(type->FindElement("A", xrDigPoint));  // at (100, 200)
  // The template hands a digitized point to the window registered here, so this must come before
  // the click.
  type->theLastActiveDlg = form->EditorLink();
  // The offset is the click minus the anchor, as whole numbers: 130.4 - 100 = 30.4 gives 30, and
  // 180.6 - 200 = -19.4 gives -19, where rounding down would give -20.
  type->DigitizePoint(130.4, 180.6, 0, nullptr);
  EXPECT_EQ(form->OffsetX->text(), "30");
  EXPECT_EQ(form->OffsetY->text(), "-19");
  EXPECT_EQ(v->anchorOffset.x, 30);
  EXPECT_EQ(v->anchorOffset.y, -19);
}

TEST_F(VariablesForm, ParameterKeepsItsDigitsUntilRetyped)
{
  TXRVariable* v = NewVar("PC", "Principal Component");
  v->aux1 = 2.123456789012345678;
  form->MainCBChange(nullptr);
  // A digit typed and taken back: the text is again what was shown, the value exact.
  QTest::keyClick(form->Aux1Ed, Qt::Key_End);
  QTest::keyClicks(form->Aux1Ed, "9");
  QTest::keyClick(form->Aux1Ed, Qt::Key_Backspace);
  // Compared exactly, since a value read back from a shortened text would differ in its last
  // digits.
  EXPECT_EQ(v->aux1, 2.123456789012345678);
  // With a point as decimal separator this is no number, so the edit is marked and the last good
  // value stays.
  form->Aux1Ed->setText("3,5");
  EXPECT_TRUE(Invalid(form->Aux1Ed));
  EXPECT_EQ(v->aux1, 2.123456789012345678);
  form->Aux1Ed->setText("3");
  EXPECT_FALSE(Invalid(form->Aux1Ed));
  EXPECT_EQ(v->aux1, 3);
}

TEST_F(VariablesForm, NormGridsPasteTypeCopyClearAndAddLines)
{
  TXRVariable* v = NewVar("SNA", "Angle 180");
  TNormGrid& female = *form->GridFemale;
  TNormGrid& male = *form->GridMale;
  EXPECT_EQ(female.StringGrid->objectName(), "StringGridFemale");
  EXPECT_EQ(female.StringGrid->horizontalHeaderItem(3)->text(), "St. Dev.");

  // Blanks separate the fields here because the text holds no tab.
  QApplication::clipboard()->setText("6 12 81.5 3\r\n12 18 82.25 -3.5\r\n");
  form->findChild<QToolButton*>("ToolButtonPasteF")->click();
  ASSERT_EQ(v->femaleNormals.size(), 2u);
  EXPECT_EQ(v->femaleNormals[1]->Mean, 82.25);
  EXPECT_EQ(v->femaleNormals[1]->StDev, 3.5);
  EXPECT_EQ(female.StringGrid->item(1, 3)->text(), "-3.5");  // shown as pasted until reloaded

  // A word in a field: the row stays incomplete and is not stored; the user is told.
  const auto [title, text] = MessageOf([&] { male.PasteText("0 10 79 2\n10 20 x 2\n"); });
  EXPECT_EQ(title, "Some text could not be pasted because it was not recognized as a valid number");
  EXPECT_EQ(male.StringGrid->rowCount(), 2);
  // Only the first row has four numbers; the second lacks its mean, so it stays in the grid but
  // gives no norm.
  EXPECT_EQ(v->maleNormals.size(), 1u);
  male.StringGrid->item(1, 2)->setText("80");  // typed into the empty cell
  ASSERT_EQ(v->maleNormals.size(), 2u);
  EXPECT_EQ(v->maleNormals[1]->Mean, 80);

  form->findChild<QToolButton*>("ToolButtonCopyM")->click();
  // Copying writes tabs and CR LF whatever the pasted text used, here blanks and LF.
  EXPECT_EQ(QApplication::clipboard()->text(), "0\t10\t79\t2\r\n10\t20\t80\t2\r\n");

  form->findChild<QToolButton*>("ToolButtonAddM")->click();
  EXPECT_EQ(male.StringGrid->rowCount(), 3);
  // The added row is empty, so the grid grows to three rows while the stored norms stay at two.
  EXPECT_EQ(v->maleNormals.size(), 2u);

  // The answer is prepared before the click, because the click returns only once the question has
  // been closed.
  AnswerDialogs({Answer("No")});
  form->findChild<QToolButton*>("ToolButtonClearM")->click();
  EXPECT_EQ(v->maleNormals.size(), 2u);
  AnswerDialogs({Answer("Yes")});
  form->findChild<QToolButton*>("ToolButtonClearM")->click();
  EXPECT_TRUE(v->maleNormals.empty());
  // A cleared grid keeps one empty row to type into.
  EXPECT_EQ(male.StringGrid->rowCount(), 1);

  // Reloading shows the stored norms; the grids follow the current variable.
  form->MainCBChange(nullptr);
  // The grid now shows the stored value, so the minus sign that was pasted is gone.
  EXPECT_EQ(female.StringGrid->item(1, 3)->text(), "3.5");
}

// A cell's text is stored as it is typed, before the cell editor commits it; Escape, which
// gives the cell back its text, stores the grid as it then shows.
TEST_F(VariablesForm, NormGridStoresEachKeystrokeInACell)
{
  TXRVariable* v = NewVar("SNA", "Angle 180");
  QTableWidget& grid = *form->GridFemale->StringGrid;
  form->show();
  // Fills 10, 20 and 30 into all cells but the first, so that one keystroke there completes the
  // row.
  for (int c = 1; c < 4; ++c) grid.item(0, c)->setText(QString::number(10 * c));
  ASSERT_TRUE(v->femaleNormals.empty()) << "the start age is missing";
  grid.setCurrentCell(0, 0);
  grid.editItem(grid.item(0, 0));
  // Qt makes the open cell editor a child of the table's viewport, so it is looked up there.
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "6");
  ASSERT_EQ(v->femaleNormals.size(), 1u);
  EXPECT_EQ(v->femaleNormals[0]->StartAge, 6);
  QTest::keyClicks(editor, "5");
  // The row is stored although its start age of 65 lies above its end age of 10: it needs four
  // numbers, not ages in order.
  EXPECT_EQ(v->femaleNormals[0]->StartAge, 65);
  // Copied while the editor is still open, so the text must hold the "65" that has not been
  // committed yet.
  form->findChild<QToolButton*>("ToolButtonCopyF")->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "65\t10\t20\t30\r\n");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(grid.item(0, 0)->text(), "");
  // With its first cell empty again the row is incomplete, and the norm stored while typing has to
  // go.
  EXPECT_TRUE(v->femaleNormals.empty());
}

TEST_F(VariablesForm, NormGridReadsAThousandLinesAndAddsNoLineBeyond)
{
  TXRVariable* v = NewVar("SNA", "Angle 180");
  TNormGrid& grid = *form->GridFemale;
  std::string text;
  for (int i = 0; i < 1200; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + " 1 1\n";
  grid.PasteText(text);
  EXPECT_EQ(grid.StringGrid->rowCount(), 1000);
  ASSERT_EQ(v->femaleNormals.size(), 1000u);
  // The lines count from 0, so the thousandth and last one read starts at 999.
  EXPECT_EQ(v->femaleNormals.back()->StartAge, 999);
  // Emptied behind the grid's back, so that 1000 norms afterwards can only come from the grid
  // being stored again.
  v->femaleNormals.clear();
  grid.AddLine();  // the grid is full: no row is added, but the grid is stored again
  EXPECT_EQ(grid.StringGrid->rowCount(), 1000);
  EXPECT_EQ(v->femaleNormals.size(), 1000u);
}

TEST_F(VariablesForm, PictureFollowsTheKindAndTurnsOnlyWhileActive)
{
  NewVar("Ang", "Angle 180 for 3D");
  const QImage angle = form->OpenGLPaintBox->grab().toImage();
  Choose(form->VarKindCB, "Label");
  // Only a difference is checked, so the pictures may be redrawn without changing this test.
  EXPECT_NE(form->OpenGLPaintBox->grab().toImage(), angle);

  form->AnimationAngle = 0;
  type->theActiveTypeDlg = nullptr;
  // The ticks are called by hand; the loop below never returns to the event loop, so the running
  // timer cannot add ticks of its own.
  form->Timer1Timer();
  EXPECT_EQ(form->AnimationAngle, 0);
  type->theActiveTypeDlg = form->EditorLink();
  // Each tick turns the picture by 2 degrees: 179 ticks give 358, and the next one reaches 360 and
  // wraps to 0.
  for (int i = 0; i < 179; ++i) form->Timer1Timer();
  EXPECT_EQ(form->AnimationAngle, 358);
  form->Timer1Timer();
  EXPECT_EQ(form->AnimationAngle, 0);

  EXPECT_TRUE(form->Timer1->isActive());
  // A click on the picture stops the turning and a second one starts it again.
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  EXPECT_FALSE(form->Timer1->isActive());
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  EXPECT_TRUE(form->Timer1->isActive());
}

}  // namespace
