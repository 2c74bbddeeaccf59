/*
 * Drives the derived points editor through its own controls and checks both what the window shows
 * and what ends up in the TDerPoint behind it. The fixture prepares a template with three
 * digitized points and a drawing, then opens the form, so a test starts with references to choose
 * from but no derived point. The usual path is to create a point by name, choose its kind, then
 * fill slots or number fields; the kind comes first because it decides which of them are visible
 * and what they accept.
 */
#include "ui/editors/points/der_points_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "document/derived/der_point.h"
#include "document/measure/drawing.h"
#include "ui/editors/support/editor_fixture.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/schematic_box.h"

namespace {

class DerPointsForm : public EditorFixture {
protected:
  DerPointsForm()
  {
    // A and B lie 600 apart on the x axis, so a midpoint of the two must come out at x = 300.
    AddPoint("A", 0, 0);
    AddPoint("B", 600, 0);
    AddPoint("C", 300, 400);
    type->AddElement("Outline", xrDrawing);
    form = Open<TDerPointsForm>(xrDerPoint);
  }
  TDerPoint* Der(const std::string& name)
  {
    // The cast does no check of its own; it relies on the xrDerPoint lookup returning that class.
    return static_cast<TDerPoint*>(type->FindElement(name, xrDerPoint));
  }
  TDerPoint* NewDer(const QString& name)
  {
    NewThroughWindow(form, name);
    return Der(name.toStdString());
  }
  void Select(const QString& name)
  {
    // Setting the index from code does not emit activated, the signal Qt keeps for user choices,
    // so the change handler is called directly afterwards.
    form->MainCB->setCurrentIndex(form->MainCB->findText(name));
    form->MainCBChange(form->MainCB);
  }
  // Returns slot numbers counted from 1, as the labels count them: DerCB[0] and DerCB[1] give {1,
  // 2}. isVisibleTo(form) tells whether a slot would show once the form does, so the form need not
  // be on screen.
  std::vector<int> VisibleSlots()
  {
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i)
      if (form->DerCB[i]->isVisibleTo(form)) shown.push_back(i + 1);
    return shown;
  }
  TDerPointsForm* form = nullptr;
};

TEST_F(DerPointsForm, EmptyTemplateEnablesOnlyNew)
{
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Derived Points");
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
  EXPECT_FALSE(form->ToolButtonDelete->isEnabled());
  EXPECT_FALSE(form->DerKindCB->isEnabled());
  EXPECT_TRUE(VisibleSlots().empty());
  // Pins the length of the kind list; adding or removing a kind means changing this number too.
  EXPECT_EQ(form->DerKindCB->count(), 31);
}

TEST_F(DerPointsForm, NewPointIsFixedWithThreeNumbers)
{
  NewDer("F");
  EXPECT_EQ(form->DerKindCB->currentText(), "Fixed");
  EXPECT_TRUE(VisibleSlots().empty());
  // The ampersand marks the keyboard shortcut and is part of what text() returns.
  const char* labels[] = {"&X:", "&Y:", "&Z:"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(form->DerAux[k]->isVisibleTo(form));
    EXPECT_EQ(form->DerLabelAux[k]->text(), labels[k]);
    EXPECT_EQ(form->DerAux[k]->text(), "0");
  }
  EXPECT_FALSE(form->CheckBoxAux2->isVisibleTo(form));
}

TEST_F(DerPointsForm, KindChangesKeepFittingSlots)
{
  TDerPoint* m = NewDer("M");
  Choose(form->DerKindCB, "Midpoint");
  EXPECT_EQ(VisibleSlots(), (std::vector<int>{1, 2}));
  EXPECT_EQ(form->DerLabel[0]->text(), "Point &1:");
  Choose(form->DerCB[0], "A");
  Choose(form->DerCB[1], "B");
  EXPECT_DOUBLE_EQ(m->GetX(), 300);  // the construction runs on the template's points

  Choose(form->DerKindCB, "Projection");
  // Projection also takes points in its first slots, so A stays chosen and just the added third
  // slot starts empty.
  EXPECT_EQ(VisibleSlots(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(form->DerCB[0]->currentText(), "A");
  EXPECT_EQ(form->DerCB[2]->currentText(), "<none>");

  Choose(form->DerKindCB, "Average");
  // Average wants a graphic in slot 1. The point A no longer fits there, so it must vanish from
  // the combo box and from the stored reference alike.
  EXPECT_EQ(form->DerLabel[0]->text(), "Graphic/Curve &1:");
  EXPECT_EQ(form->DerCB[0]->currentText(), "<none>");
  EXPECT_EQ(m->points[0], nullptr);

  Choose(form->DerKindCB, "Curve Intersection");
  // Visible slots need not be adjacent: slot 3 stays hidden between 2 and 4.
  EXPECT_EQ(VisibleSlots(), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(DerPointsForm, CircularReferencesAreRefused)
{
  TDerPoint* p = NewDer("P");
  TDerPoint* q = NewDer("Q");
  // Q is made to depend on P first. P choosing itself is then a direct loop, and P choosing Q a
  // loop of two steps.
  Select("Q");
  Choose(form->DerKindCB, "Midpoint");
  Choose(form->DerCB[0], "P");
  ASSERT_EQ(q->points[0], p);

  Select("P");
  Choose(form->DerKindCB, "Midpoint");
  for (const char* choice : {"P", "Q"}) {
    SCOPED_TRACE(choice);
    const auto [title, text] = MessageOf([&] { Choose(form->DerCB[1], QLatin1String(choice)); });
    EXPECT_EQ(title, "Circular reference detected");
    EXPECT_EQ(text, "You attempted to derive \"P\" using itself.");
    // A refused choice leaves both the model and the combo box empty, so the second round starts
    // from the same state as the first.
    EXPECT_EQ(p->points[1], nullptr);
    EXPECT_EQ(form->DerCB[1]->currentText(), "<none>");
  }
  // C depends on nothing, which shows that the slot still accepts a valid reference after two
  // refusals.
  Choose(form->DerCB[1], "C");
  EXPECT_EQ(p->points[1], type->FindElement("C", xrDigPoint));

  // Through a drawing: the outline runs through P, and P would be its average.
  static_cast<TXRGraphic*>(type->FindElement("Outline", xrDrawing))->points = {p};
  Choose(form->DerKindCB, "Average");
  const auto [title, text] = MessageOf([&] { Choose(form->DerCB[0], "Outline"); });
  EXPECT_EQ(title, "Circular reference detected");
  EXPECT_EQ(p->points[0], nullptr);
}

TEST_F(DerPointsForm, NumbersAreStoredTenfoldInTheUsersFormat)
{
  TDerPoint* e = NewDer("E");
  Choose(form->DerKindCB, "Extension");
  EXPECT_EQ(form->DerLabelAux[0]->text(), "d&L:");
  EXPECT_FALSE(form->DerAux[1]->isVisibleTo(form));
  struct Case {
    const char* typed;
    double stored;
    bool valid;
  };
  const Case cases[] = {{"1.5", 15, true}, {"1,5", 15, false}, {"-2", -20, true}};
  // The order of the cases matters: "1,5" is rejected and leaves the stored value alone, so its
  // expected 15 is what "1.5" stored just before. "-2" then clears the invalid mark and stores
  // -20.
  for (const Case& c : cases) {
    form->DerAux[0]->setText(QLatin1String(c.typed));
    EXPECT_EQ(e->aux1, c.stored) << c.typed;
    EXPECT_EQ(Invalid(form->DerAux[0]), !c.valid) << c.typed;
  }
}

TEST_F(DerPointsForm, DigitizerClickKeepsTheExactPositionOfAFixedPoint)
{
  TDerPoint* f = NewDer("F");
  // DigitizePoint has no argument for a window, so this form is first named as the template's last
  // active editor.
  type->theLastActiveDlg = form->EditorLink();
  type->DigitizePoint(123.456, 78.9, 0, nullptr);
  // The field shows a tenth of the stored value with two decimals: 123.456 becomes 12.3456 and is
  // displayed as 12.35.
  EXPECT_EQ(form->DerAux[0]->text(), "12.35");
  EXPECT_EQ(form->DerAux[1]->text(), "7.89");
  EXPECT_EQ(form->DerAux[2]->text(), "0");
  EXPECT_EQ(f->aux1, 123.456);  // not the 123.5 the field shows
  // Typing into one field stores that field alone; the others keep their digits.
  form->DerAux[2]->setText("4");
  EXPECT_EQ(f->aux1, 123.456);
  EXPECT_EQ(f->aux2, 78.9);
  EXPECT_EQ(f->aux3, 40);
}

TEST_F(DerPointsForm, ReversePathIsACheckBoxStoredAsOneOrZero)
{
  TDerPoint* w = NewDer("W");
  Choose(form->DerKindCB, "Walk (%)");
  // For this kind the second number is a yes or no choice, so the check box stands in for the edit
  // field, and both lead to aux2.
  EXPECT_FALSE(form->DerAux[1]->isVisibleTo(form));
  ASSERT_TRUE(form->CheckBoxAux2->isVisibleTo(form));
  EXPECT_EQ(form->CheckBoxAux2->text(), "&Reverse Path Direction");
  form->CheckBoxAux2->click();
  EXPECT_EQ(w->aux2, 1);
  form->CheckBoxAux2->click();
  EXPECT_EQ(w->aux2, 0);
  Choose(form->DerKindCB, "Decimate Curve");
  EXPECT_EQ(form->DerLabelAux[2]->text(), "&Total Points:");
}

TEST_F(DerPointsForm, PictureShowsTheConstructionAndTurnsPerWindow)
{
  form->show();
  NewDer("S");
  Choose(form->DerKindCB, "Sum");
  // Sum serves as the bare background: Decimate Curve must match it pixel for pixel, while
  // Midpoint must differ.
  const QImage background = form->OpenGLPaintBox->grab().toImage();
  Choose(form->DerKindCB, "Decimate Curve");
  EXPECT_EQ(form->OpenGLPaintBox->grab().toImage(), background) << "no picture of its own";
  Choose(form->DerKindCB, "Midpoint");
  EXPECT_NE(form->OpenGLPaintBox->grab().toImage(), background);

  // Each template's editor turns its own picture, and only while it is the active window.
  const auto activate = [](QWidget* w) {
    // activateWindow is merely a request to the window system, so the result of waiting up to a
    // second decides whether the test can go on.
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 1000);
  };
  TXRayType other;
  other.OpenDefiningDlg(xrDerPoint);
  TDerPointsForm* second = EditorWindow<TDerPointsForm>(other);
  ASSERT_NE(second, nullptr);
  second->show();

  ASSERT_TRUE(activate(form));
  QTest::qWait(200);
  const float turned = form->RotationAngle;
  EXPECT_GT(turned, 0);
  ASSERT_TRUE(activate(second));
  // Read after the switch, because the picture may still turn while the other window is becoming
  // active.
  const float stood = form->RotationAngle;
  QTest::qWait(200);
  EXPECT_EQ(form->RotationAngle, stood) << "stands while another window is active";
  EXPECT_GT(second->RotationAngle, 0);
  second->close();
  // Carries out the pending deletion, so the second window is gone before its template leaves
  // scope.
  FlushDeletes();

  ASSERT_TRUE(activate(form));
  QTest::qWait(100);
  EXPECT_GT(form->RotationAngle, stood) << "goes on from where it stood";
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  EXPECT_FALSE(form->Timer1->isActive());
  const float stopped = form->RotationAngle;
  QTest::qWait(100);
  EXPECT_EQ(form->RotationAngle, stopped) << "a click stops it";
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_GT(form->RotationAngle, stopped) << "a second click resumes it";
}

}  // namespace
