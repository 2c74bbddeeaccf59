#include "ui/editors/points/dig_snakes_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "document/elements/template_editor.h"
#include "document/traced/dig_snake.h"
#include "support/temp_folder.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/up_down.h"

namespace {

class DigSnakesFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    AddCurve("Profile", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    AddCurve("Chin", {{0, 0}, {5, 5}, {10, 0}});
    type.Digitizing = true;
    type.OpenDefiningDlg(xrDigSnake);
    form = EditorWindow<TDigSnakesForm>(type);
    ASSERT_NE(form, nullptr);
    form->FormActivate();
  }
  void TearDown() override
  {
    if (form) form->close();
    FlushDeletes();
  }
  void AddCurve(const char* name, std::vector<std::pair<double, double>> points)
  {
    ASSERT_EQ(type.AddElement(name, xrDigSnake).returnType, rtOK);
    for (auto [x, y] : points) Curve(name).AddPoint(x, y, 0, -1);
  }
  TDigSnake& Curve(const std::string& name)
  {
    return dynamic_cast<TDigSnake&>(*type.FindElement(name, xrDigSnake));
  }
  void Choose(const char* name)
  {
    form->MainCB->setCurrentText(name);
    form->MainCBChange(form->MainCB);
  }
  // Replaces the edit's text at once, as pasting does.
  void TypeInto(QLineEdit* edit, const QString& text)
  {
    edit->selectAll();
    edit->insert(text);
  }

  TEditorWindows windows;
  TXRayType type;
  QPointer<TDigSnakesForm> form;
};

TEST_F(DigSnakesFormTest, OpensFromTheTemplateAndTakesItsDigitizedPositions)
{
  EXPECT_EQ(form->windowTitle(), "Curves");
  EXPECT_TRUE(form->RearrangeBut->isHidden());
  EXPECT_EQ(form->MainCB->currentText(), "Chin");  // sorted
  EXPECT_EQ(type.theActiveTypeDlg, type.Editor(xrDigSnake));
  // The template highlights the editor's current curve.
  EXPECT_EQ(type.theActiveTypeDlg->CurrentElement(), &Curve("Chin"));

  type.DigitizePoint(7, 8, 0, nullptr);
  ASSERT_EQ(Curve("Chin").activePoints.size(), 4u);
  EXPECT_DOUBLE_EQ(Curve("Chin").activePoints[3]->GetX(), 7);
  EXPECT_DOUBLE_EQ(Curve("Chin").activePoints[3]->GetY(), 8);
  EXPECT_EQ(form->NumPointsEd->text(), "4");

  // Closing the last digitizing editor ends digitizing and frees the window.
  form->close();
  FlushDeletes();
  EXPECT_EQ(type.Editor(xrDigSnake), nullptr);
  EXPECT_FALSE(type.Digitizing);
  EXPECT_TRUE(form.isNull());
}

TEST_F(DigSnakesFormTest, NumberOfPointsRespacesWithinTheLimits)
{
  struct Case {
    const char* typed;
    size_t count;
    double lastX;
  };
  // An open line of length 40: two points land on its ends; above the maximum or not a
  // number leaves the five points where they are.
  const Case cases[] = {{"2", 2, 40}, {"1001", 2, 40}, {"5", 5, 40}, {"x", 5, 40}};
  Choose("Profile");
  for (const Case& c : cases) {
    form->NumPointsEd->selectAll();
    QTest::keyClicks(form->NumPointsEd, c.typed);
    QTest::keyClick(form->NumPointsEd, Qt::Key_Return);
    const TDigSnake& p = Curve("Profile");
    ASSERT_EQ(p.activePoints.size(), c.count) << c.typed;
    EXPECT_NEAR(p.activePoints.front()->GetX(), 0, 1e-4) << c.typed;
    EXPECT_NEAR(p.activePoints.back()->GetX(), c.lastX, 1e-4) << c.typed;
  }
  EXPECT_NEAR(Curve("Profile").activePoints[1]->GetX(), 10, 1e-3);

  // A curve of one point cannot be counted or respaced.
  form->ClearAllBut->click();
  type.DigitizePoint(3, 3, 0, nullptr);
  EXPECT_FALSE(form->NumPointsEd->isEnabled());
  form->RedistributeBut->click();
  EXPECT_EQ(Curve("Profile").activePoints.size(), 1u);
}

TEST_F(DigSnakesFormTest, UndoRestoresTheLastChangeOfTheSameCurveOnly)
{
  Choose("Profile");
  form->ClearAllBut->click();
  EXPECT_TRUE(Curve("Profile").activePoints.empty());
  form->UndoBut->click();
  ASSERT_EQ(Curve("Profile").activePoints.size(), 5u);
  EXPECT_DOUBLE_EQ(Curve("Profile").activePoints[3]->GetX(), 30);

  form->DeleteLastBut->click();
  Choose("Chin");
  form->UndoBut->click();
  EXPECT_EQ(Curve("Chin").activePoints.size(), 3u);
  EXPECT_EQ(Curve("Profile").activePoints.size(), 4u);
}

TEST_F(DigSnakesFormTest, EditsStoreWhatIsShownAndRefuseBadNumbers)
{
  Curve("Chin").hotZone = 55;
  Choose("Chin");
  EXPECT_EQ(form->HotZoneEd->text(), "5.5");
  // Another setting leaves the hot zone as it was stored.
  form->TransCB->setCurrentIndex(2);
  Q_EMIT form->TransCB->activated(2);
  EXPECT_EQ(Curve("Chin").edgeTrans, 2);
  EXPECT_EQ(Curve("Chin").hotZone, 55);

  type.Dirty = false;
  TypeInto(form->HotZoneEd, "7");
  EXPECT_EQ(Curve("Chin").hotZone, 70);
  EXPECT_TRUE(type.Dirty);
  TypeInto(form->HotZoneEd, "12");
  EXPECT_EQ(Curve("Chin").hotZone, 70);
  EXPECT_TRUE(form->HotZoneEd->property("invalidEntry").toBool());
  TypeInto(form->HotZoneEd, "8");
  form->HotZoneUD->stepBy(-1);  // steps from the number in its edit
  EXPECT_EQ(form->HotZoneEd->text(), "7");
  EXPECT_EQ(Curve("Chin").hotZone, 70);
  EXPECT_FALSE(form->HotZoneEd->property("invalidEntry").toBool());

  TypeInto(form->LockBiasEd, "-30");
  EXPECT_EQ(Curve("Chin").lockBias, -30);
  TypeInto(form->LockBiasEd, "150");
  EXPECT_EQ(Curve("Chin").lockBias, -30);
  EXPECT_TRUE(form->LockBiasEd->property("invalidEntry").toBool());
}

TEST_F(DigSnakesFormTest, SymmetryPairsLinkBothCurvesAndNoneUnlinks)
{
  Choose("Chin");
  form->SymmetryCB->setCurrentText("Profile");
  Q_EMIT form->SymmetryCB->activated(form->SymmetryCB->currentIndex());
  EXPECT_EQ(Curve("Chin").symmetryPair, &Curve("Profile"));
  EXPECT_EQ(Curve("Profile").symmetryPair, &Curve("Chin"));
  EXPECT_EQ(form->SymmetryCB->itemText(0), "<none>");

  form->SymmetryCB->setCurrentIndex(0);
  Q_EMIT form->SymmetryCB->activated(0);
  EXPECT_EQ(Curve("Chin").symmetryPair, nullptr);
  EXPECT_EQ(Curve("Profile").symmetryPair, nullptr);
}

TEST_F(DigSnakesFormTest, RelocateWithoutASuitableReferenceSaysWhatIsMissing)
{
  Choose("Chin");
  form->RefineTypeCB->setCurrentIndex(2);
  Q_EMIT form->RefineTypeCB->activated(2);
  EXPECT_EQ(Curve("Chin").relocateKind, 2);
  QString title, text;
  WhenModalShownRecord(&title, &text);
  form->RelocateLoopBut->click();
  EXPECT_EQ(title, "Cannot relocate curve points");
  EXPECT_EQ(text, "Set a Mesh as the Reference Object.");
  EXPECT_EQ(Curve("Chin").activePoints.size(), 3u);
}

TEST_F(DigSnakesFormTest, CurvesMadeInTheEditorSaveAndReload)
{
  AnswerDialogs({TypeName("Ramus")});
  form->ToolButtonNew->click();
  ASSERT_EQ(form->MainCB->currentText(), "Ramus");
  for (int i = 0; i < 3; ++i) type.DigitizePoint(100 + i, 50 + 2 * i, 0, nullptr);
  form->IsClosedCB->click();
  TypeInto(form->HotZoneEd, "2.5");

  AnswerDialogs({TypeName("P", QString("12")), Answer("Yes")});
  form->ToolButtonNew->click();
  EXPECT_EQ(form->MainCB->currentText(), "P 01");
  Choose("P 05");
  AnswerDialogs({TypeName("Gonial")});
  form->ToolButtonRename->click();
  Choose("P 12");
  AnswerDialogs({Answer("Yes")});
  form->ToolButtonDelete->click();

  TempFolder work;
  std::unique_ptr<TXRayType> read = SavedAndReloaded(type, work.File("t.qxrx"));
  ASSERT_NE(read, nullptr);
  std::vector<std::string> names;
  for (const auto& e : read->DigSnakes) names.push_back(e->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Profile", "Chin", "Ramus", "P 01", "P 02", "P 03", "P 04",
                                      "Gonial", "P 06", "P 07", "P 08", "P 09", "P 10", "P 11"}));
  for (const char* name : {"Ramus", "P 01", "Gonial", "P 11"}) {
    auto& c = dynamic_cast<TDigSnake&>(*read->FindElement(name, xrDigSnake));
    ASSERT_EQ(c.activePoints.size(), 3u) << name;
    EXPECT_DOUBLE_EQ(c.activePoints[2]->GetY(), 54) << name;
    EXPECT_TRUE(c.isClosed) << name;
    EXPECT_EQ(c.hotZone, 25) << name;
  }
}

}  // namespace
