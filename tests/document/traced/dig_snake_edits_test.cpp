#include "document/traced/dig_snake_edits.h"

#include <functional>

#include <gtest/gtest.h>

#include "document/elements/recorded_template.h"

namespace {

using TMark = TRecordedTemplate::TMark;

// A curve "Profile" of four vertices on the x axis, 0 10 20 40.
TDigSnake& Profile(TRecordedTemplate& t)
{
  TDigSnake& c = t.Add<TDigSnake>(xrDigSnake, "Profile");
  for (double x : {0.0, 10.0, 20.0, 40.0}) c.AddPoint(x, 0, 0, -1);
  return c;
}

// The mark each edit leaves (reason, the curve's name), whether the values computed from
// the curve are renewed (the edits that move its vertices) and the vertices it leaves.
TEST(CurveEdits, EachEditMarksTheCurveAndRenewsWhatItMoves)
{
  struct Case {
    const char* what;
    std::function<void(TEditedTemplate&, TDigSnake&)> edit;
    TRadDirty reason;
    int resets;
    size_t vertices;
  };
  const Case cases[] = {
      {"append", [](auto& t, auto& c) { AppendCurvePoint(t, c, 50, 5, 0); }, d_ChangedSnake, 1, 5},
      {"delete last", [](auto& t, auto& c) { DeleteLastCurvePoint(t, c); }, d_ChangedSnake, 1, 3},
      {"clear", [](auto& t, auto& c) { ClearCurvePoints(t, c); }, d_ChangedSnake, 1, 0},
      {"six vertices", [](auto& t, auto& c) { SetCurvePointCount(t, c, 6); }, d_ChangedSnake, 1, 6},
      {"redistribute", [](auto& t, auto& c) { RedistributeCurve(t, c); }, d_ChangedSnake, 1, 4},
      {"close", [](auto& t, auto& c) { SetCurveClosed(t, c, true); }, d_ChangedSnake, 1, 4},
      {"relocation kind", [](auto& t, auto& c) { SetCurveRelocation(t, c, 2); }, d_ChangedSnake, 0,
       4},
      {"hot zone", [](auto& t, auto& c) { SetCurveHotZone(t, c, 35); }, d_ChangedSnake, 0, 4},
      {"transition", [](auto& t, auto& c) { SetCurveTransition(t, c, 2); }, d_ChangedSnake, 0, 4},
      {"lock bias", [](auto& t, auto& c) { SetCurveLockBias(t, c, -40); }, d_ChangedPoint, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordedTemplate t;
    TDigSnake& profile = Profile(t);
    c.edit(t, profile);
    EXPECT_EQ(t.marks, (std::vector<TMark>{{c.reason, "Profile"}}));
    EXPECT_EQ(t.resets, c.resets);
    EXPECT_EQ(profile.activePoints.size(), c.vertices);
  }
}

TEST(CurveEdits, RedistributingSpacesTheVerticesEvenly)
{
  TRecordedTemplate t;
  TDigSnake& c = Profile(t);
  RedistributeCurve(t, c);
  ASSERT_EQ(c.activePoints.size(), 4u);
  EXPECT_NEAR(c.activePoints[0]->GetX(), 0, 1e-6);
  EXPECT_NEAR(c.activePoints[3]->GetX(), 40, 1e-6);
  // A straight curve of length 40 in three equal steps.
  EXPECT_NEAR(c.activePoints[1]->GetX(), 40.0 / 3, 0.05);
  EXPECT_NEAR(c.activePoints[2]->GetX(), 80.0 / 3, 0.05);
}

TEST(CurveEdits, EditsThatChangeNothingMarkNothing)
{
  TRecordedTemplate t;
  TDigSnake& c = t.Add<TDigSnake>(xrDigSnake, "Empty");
  c.description = "Chin";
  DeleteLastCurvePoint(t, c);
  EXPECT_FALSE(SetCurveDescription(t, c, "Chin"));
  for (int n : {1, MaxCurvePoints + 1}) EXPECT_FALSE(SetCurvePointCount(t, c, n));
  EXPECT_TRUE(t.marks.empty());
  // A refused count still renews the computed values, as the window always asked.
  EXPECT_EQ(t.resets, 2);
}

TEST(CurveEdits, RestoringTakesOnlyACopyOfTheSameCurve)
{
  TRecordedTemplate t;
  TDigSnake& c = Profile(t);
  TDigSnake saved;
  saved.CopyFrom(&c);
  ClearCurvePoints(t, c);
  TDigSnake other;
  other.name = "Other";
  RestoreCurve(t, c, other);
  EXPECT_TRUE(c.activePoints.empty());
  RestoreCurve(t, c, saved);
  EXPECT_EQ(c.activePoints.size(), 4u);
  EXPECT_EQ(t.resets, 3);
}

// The curves editor takes the template curve for its own: its outline is answered from then
// on, as the pictures and the constructions on it need.
TEST(CurveEdits, ACurveTakenForEditingAnswersItsOutline)
{
  TRecordedTemplate t;
  TDigSnake& c = Profile(t);
  c.isDirty = false;
  TVd3Array coords;
  EXPECT_FALSE(c.TracedOutlineCoords(2, coords));
  TakeCurveForEditing(c);
  EXPECT_TRUE(c.TracedOutlineCoords(2, coords));
  EXPECT_FALSE(coords.empty());
  EXPECT_TRUE(t.marks.empty());
}

TEST(CurveEdits, SymmetryPairsStayMutual)
{
  TRecordedTemplate t;
  TDigSnake& left = t.Add<TDigSnake>(xrDigSnake, "Left");
  TDigSnake& right = t.Add<TDigSnake>(xrDigSnake, "Right");
  TDigSnake& middle = t.Add<TDigSnake>(xrDigSnake, "Middle");
  SetCurveSymmetryPair(t, left, &right);
  EXPECT_EQ(right.symmetryPair, &left);
  SetCurveSymmetryPair(t, middle, &right);
  EXPECT_EQ(right.symmetryPair, &middle);
  EXPECT_EQ(left.symmetryPair, nullptr);
  SetCurveSymmetryPair(t, right, nullptr);
  EXPECT_EQ(middle.symmetryPair, nullptr);
  EXPECT_EQ(t.marks.back(), (TMark{d_ChangedPoint, "Right"}));
}

}  // namespace
