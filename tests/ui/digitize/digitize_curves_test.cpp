// Curves in the digitize window and the guessed positions of what is still to digitize.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "digitize_fixture.h"
#include "ui/digitize/guess_placement.h"

namespace {

TFloatPoint At(const TDigSnake& curve, size_t i)
{
  return {curve.activePoints[i]->GetX(), curve.activePoints[i]->GetY()};
}

// Chooses the curve "Arc" (the fourth element) in the window's element list.
TDigSnake& ChooseArc(TDigitizeForm& form, TXRayType& type)
{
  auto* points = form.findChild<QComboBox*>(QStringLiteral("CBPoints"));
  points->setCurrentIndex(3);
  Q_EMIT points->activated(3);
  return *type.DigSnakeAt(0);
}

}  // namespace

TEST(GuessPlacement, ExpectedPositionInvertsTheSimilarity)
{
  // Stored triangle (0,0), (10,0), (0,10); the position asked for is stored (10, 10).
  // Each case places the dataset by a known turn, scale and shift of the stored shape.
  struct TCase {
    const char* name;
    double turn, scale, dx, dy;
  };
  for (const TCase c : {TCase{"shifted", 0, 1, 100, 50},
                        {"half turn", M_PI, 1, 100, 50},
                        {"quarter turn", M_PI / 2, 2, -20, 0},
                        {"turned 120 degrees", 2.0943951, 3, 5, 7},
                        {"turned back 135 degrees", -2.35619449, 0.5, 0, 0}}) {
    const auto place = [&](double x, double y) {
      return TFloatPoint{c.scale * (x * std::cos(c.turn) - y * std::sin(c.turn)) + c.dx,
                         c.scale * (x * std::sin(c.turn) + y * std::cos(c.turn)) + c.dy};
    };
    std::vector<TAnchorPair> pairs;
    for (const TFloatPoint s : {TFloatPoint{0, 0}, {10, 0}, {0, 10}})
      pairs.push_back({place(s.x, s.y), s});
    const auto p = ExpectedPosition(pairs, {10, 10});
    ASSERT_TRUE(p) << c.name;
    EXPECT_NEAR(p->x, place(10, 10).x, 1e-9) << c.name;
    EXPECT_NEAR(p->y, place(10, 10).y, 1e-9) << c.name;
  }
}

TEST(GuessPlacement, NoExpectedPositionWithoutTwoDistinctPairs)
{
  EXPECT_FALSE(ExpectedPosition({{{1, 1}, {0, 0}}}, {5, 5}));
  EXPECT_FALSE(ExpectedPosition({{{1, 1}, {0, 0}}, {{1, 1}, {4, 0}}}, {5, 5}));
}

// A and B digitized at twice the stored spacing, turned a quarter turn, moved by (200, 100),
// then C at c; the unedited curve that follows is checked against that placement.
class CurveGuessTest : public DigitizeWindowTest {
protected:
  void ExpectArcPlacedLikeAAndB(TFloatPoint c)
  {
    protocol_->AutoAdvance = true;
    TDigitizeForm& form = Start();
    Click(200, 100);
    Click(200, 300);
    Click(c.x, c.y);
    TDigSnake& arc = *type_->DigSnakeAt(0);
    ASSERT_EQ(form.CurrentSnake(), &arc);
    ASSERT_EQ(arc.activePoints.size(), 3u);
    // Stored (x, 50) goes to (200 - 100, 100 + 2 x).
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(At(arc, i).x, 100, 1e-3) << i;
      EXPECT_NEAR(At(arc, i).y, 100 + 100.0 * double(i), 1e-3) << i;
    }
    EXPECT_FALSE(arc.isDirty);
    EXPECT_EQ(dataset_->Snakes[0]->activePoints.size(), 3u);
  }
};

TEST_F(CurveGuessTest, UnEditedCurveFollowsTheDigitizedLandmarks)
{
  ExpectArcPlacedLikeAAndB({0, 100});
}

TEST_F(CurveGuessTest, ALandmarkWithoutAStoredPositionTakesNoPartInTheGuess)
{
  dynamic_cast<TXRPoint*>(type_->DigPointsTmpl[2].get())->SetValid(false);
  ExpectArcPlacedLikeAAndB({900, 900});
}

TEST_F(DigitizeWindowTest, CurveWithOneLandmarkKeepsTheStoredShape)
{
  TDigitizeForm& form = Start();
  Click(500, 500);
  const TDigSnake& arc = ChooseArc(form, *type_);
  EXPECT_NEAR(At(arc, 2).x, 100, 1e-6);
  EXPECT_NEAR(At(arc, 2).y, 50, 1e-6);
}

TEST_F(DigitizeWindowTest, ClicksOnACurveAppendInsertAndDeleteMarkItEdited)
{
  TDigitizeForm& form = Start();
  TDigSnake& arc = ChooseArc(form, *type_);
  QTest::mouseClick(Control<QAbstractButton>(form, "DeleteSnakePtBut"), Qt::LeftButton);
  EXPECT_TRUE(arc.isDirty);
  EXPECT_EQ(arc.activePoints.size(), 2u);
  EXPECT_EQ(form.ElementMark(3).red, true);
  Click(100, 60);  // appended
  dataset_->DigitizePoint(25, 52, 0, nullptr, true);  // inserted between the first two
  ASSERT_EQ(arc.activePoints.size(), 4u);
  EXPECT_NEAR(At(arc, 1).x, 25, 1e-4);
  EXPECT_NEAR(At(arc, 3).y, 60, 1e-4);
  EXPECT_EQ(dataset_->Snakes[0]->activePoints.size(), 4u);
  // Reset: the stored curve again, unedited.
  QTest::mouseClick(Control<QPushButton>(form, "ResetSnakeBut"), Qt::LeftButton);
  EXPECT_FALSE(arc.isDirty);
  EXPECT_FALSE(form.ElementMark(3).red);
  EXPECT_EQ(arc.activePoints.size(), 3u);
  // A hot zone outside 1..10 is refused and turns the edit red; 4 is taken as 40 units.
  auto* hotZone = Control<QLineEdit>(form, "HotZoneEd");
  const QColor normal = hotZone->palette().color(QPalette::Base);
  hotZone->setText("12");
  EXPECT_NE(arc.hotZone, 120);
  EXPECT_EQ(hotZone->palette().color(QPalette::Base), QColor(Qt::red));
  hotZone->setText("4");
  EXPECT_EQ(arc.hotZone, 40);
  EXPECT_EQ(hotZone->palette().color(QPalette::Base), normal);
  QTest::keyClick(Control<QSpinBox>(form, "HotZoneUD"), Qt::Key_Up);
  EXPECT_EQ(arc.hotZone, 50);
}

TEST_F(DigitizeWindowTest, NumberOfPointsRedistributesWithoutEditing)
{
  TDigitizeForm& form = Start();
  TDigSnake& arc = ChooseArc(form, *type_);
  auto* number = Control<QLineEdit>(form, "NumPEd");
  number->setText("2");
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_EQ(arc.activePoints.size(), 3u);
  number->setText("5");
  QTest::keyClick(number, Qt::Key_Return);
  ASSERT_EQ(arc.activePoints.size(), 5u);
  EXPECT_NEAR(At(arc, 1).x, 25, 0.5);
  EXPECT_FALSE(arc.isDirty);
  // The arrows step from the typed number, and reach the minimum that typing does not.
  auto* arrows = Control<QSpinBox>(form, "NumPointsUD");
  QTest::keyClick(arrows, Qt::Key_Down);
  EXPECT_EQ(arc.activePoints.size(), 4u);
  number->setText("3");
  QTest::keyClick(number, Qt::Key_Return);
  ASSERT_EQ(arc.activePoints.size(), 3u);
  QTest::keyClick(arrows, Qt::Key_Down);
  EXPECT_EQ(arc.activePoints.size(), 2u);
  EXPECT_EQ(number->text(), "2");
  EXPECT_FALSE(arc.isDirty);
}

TEST_F(DigitizeWindowTest, FitWithoutTheReferenceItNeedsSaysWhichAndLeavesTheCurve)
{
  TDigitizeForm& form = Start();
  TDigSnake& arc = ChooseArc(form, *type_);
  const double x1 = At(arc, 1).x;
  struct TCase {
    uint8_t kind;
    const char* text;
  };
  for (const TCase c : {TCase{1, "Set an Image as the Reference Object."},
                        TCase{2, "Set a Mesh as the Reference Object."}}) {
    arc.relocateKind = c.kind;
    QString shown;
    AnswerNextMessage(shown, "Close");
    QTest::mouseClick(Control<QPushButton>(form, "FitSnakeBut"), Qt::LeftButton);
    EXPECT_TRUE(shown.contains("Cannot relocate curve points")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(c.text)) << shown.toStdString();
    EXPECT_FALSE(arc.isDirty);
    EXPECT_EQ(At(arc, 1).x, x1);
  }
  // A curve that needs no object: nothing happens.
  arc.relocateKind = 0;
  QTest::mouseClick(Control<QPushButton>(form, "FitSnakeBut"), Qt::LeftButton);
  EXPECT_FALSE(arc.isDirty);
}
