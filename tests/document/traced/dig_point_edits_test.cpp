/*
 * Calls the editing functions for landmarks and checks what they leave behind in the landmarks and
 * in the template that holds them. Each function takes the template first, changes one landmark or
 * the whole set, and reports to the template, which records a mark for the change and counts the
 * resets of computed values. The tests compare the recorded marks as an ordered list, so an extra,
 * absent or misplaced mark fails them. Preparation is therefore done straight on the landmarks,
 * which leaves no marks.
 */
#include "document/traced/dig_point_edits.h"

#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "document/elements/recorded_template.h"
#include "document/traced/dig_point_series.h"

namespace {

using TMark = TRecordedTemplate::TMark;

struct LandmarkEdits : ::testing::Test {
  // Must stay the first member: the references below are initialised from it, in the order of
  // declaration, and refer to landmarks it holds.
  TRecordedTemplate t;
  TDigPoint& s = t.Add<TDigPoint>(xrDigPoint, "S");
  TDigPoint& n = t.Add<TDigPoint>(xrDigPoint, "N");
  TDigPoint& me = t.Add<TDigPoint>(xrDigPoint, "Me");
};

// What each edit of one landmark leaves behind: the mark the window relied on, the
// values it stored (kept in range), and whether the values computed from the landmark
// were renewed.
TEST_F(LandmarkEdits, EachEditMarksThePointAndStoresItsValue)
{
  struct Case {
    const char* what;
    std::function<void(TEditedTemplate&, TDigPoint&)> edit;
    std::function<bool(const TDigPoint&)> stored;
    // Just the recalculation row expects a reset; plain settings leave the computed values alone.
    int resets = 0;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"search range above its top", [](auto& t, auto& p) { SetDigPointSearchRange(t, p, 350); },
       [](auto& p) { return p.edgeExtent == 200; }},
      {"search range below zero", [](auto& t, auto& p) { SetDigPointSearchRange(t, p, -4); },
       [](auto& p) { return p.edgeExtent == 0; }},
      {"search angle in degrees", [](auto& t, auto& p) { SetDigPointSearchAngle(t, p, 90); },
       [&](auto& p) { return std::abs(p.edgeAngle - pi / 2) < 1e-12; }},
      {"search angle past a turn", [](auto& t, auto& p) { SetDigPointSearchAngle(t, p, 400); },
       [&](auto& p) { return std::abs(p.edgeAngle - 2 * pi) < 1e-12; }},
      {"lock bias below its bottom", [](auto& t, auto& p) { SetDigPointLockBias(t, p, -150); },
       [](auto& p) { return p.lockBias == -100; }},
      {"second auxiliary number", [](auto& t, auto& p) { SetDigPointAux(t, p, 1, 12.5); },
       [](auto& p) { return p.aux2 == 12.5 && p.IsDirty(); }},
      {"2D lock", [](auto& t, auto& p) { SetDigPointIs3D(t, p, false); },
       [](auto& p) { return !p.is3D; }},
      {"relocation kind", [](auto& t, auto& p) { SetDigPointRelocation(t, p, 3); },
       [](auto& p) { return p.refineKind == 3; }},
      {"description", [](auto& t, auto& p) { SetDigPointDescription(t, p, "Sella \"turcica\""); },
       [](auto& p) { return p.description == "Sella \"turcica\""; }},
      {"recalculation", [](auto& t, auto& p) { RecalculateDigPoint(t, p); },
       [](auto& p) { return !p.IsDirty(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A template of its own for each case lets the mark list and the reset count be compared
    // exactly, without remains of the case before.
    TRecordedTemplate fresh;
    TDigPoint& p = fresh.Add<TDigPoint>(xrDigPoint, "Ar");
    // Starting clean, the landmark can be dirty in the auxiliary number row only through the edit
    // itself.
    p.MakeClean();
    c.edit(fresh, p);
    // Values out of range are clamped, not refused: 350 becomes 200 and -150 becomes -100. An
    // angle of 400 degrees stops at 360, stored as 2 pi radians, and does not wrap round to 40.
    EXPECT_TRUE(c.stored(p));
    EXPECT_EQ(fresh.marks, (std::vector<TMark>{{d_ChangedPoint, "Ar"}}));
    EXPECT_EQ(fresh.resets, c.resets);
  }
}

TEST_F(LandmarkEdits, SettingsAlreadyHeldMarkNothing)
{
  // Written directly to the fields, because the setters would already record marks.
  s.edgeTrans = 2;
  s.orientOnly = true;
  s.description = "Sella";
  EXPECT_FALSE(SetDigPointTransition(t, s, 2));
  EXPECT_FALSE(SetDigPointCursorOnly(t, s, true));
  EXPECT_FALSE(SetDigPointDescription(t, s, "Sella"));
  EXPECT_TRUE(t.marks.empty());
  EXPECT_TRUE(SetDigPointTransition(t, s, 0));
  EXPECT_TRUE(SetDigPointCursorOnly(t, s, false));
  // Two changes to the same landmark give two equal marks; they are not merged.
  EXPECT_EQ(t.marks, (std::vector<TMark>(2, {d_ChangedPoint, "S"})));
}

// A computed landmark follows a new reference at once, and what is derived from it is
// renewed; a reference that leads back to the landmark is refused and the slot emptied.
TEST_F(LandmarkEdits, AReferenceRecomputesOrIsRefusedWhenItLeadsBack)
{
  s.SetXYZ(3, 4, 5);
  // A duplicate takes its coordinates from its first slot, so N must show (3, 4, 5) as soon as S
  // is put there.
  n.SetKind(dk_Duplicate);
  EXPECT_TRUE(SetDigPointReference(t, n, 0, &s));
  EXPECT_EQ(n.points[0], &s);
  EXPECT_DOUBLE_EQ(n.GetX(), 3);
  EXPECT_DOUBLE_EQ(n.GetZ(), 5);
  EXPECT_EQ(t.resets, 1);

  s.SetKind(dk_Duplicate);
  // N already duplicates S, so S duplicating N would close a circle in which neither has
  // coordinates of its own.
  EXPECT_FALSE(SetDigPointReference(t, s, 0, &n));
  EXPECT_EQ(s.points[0], nullptr);
  EXPECT_EQ(t.resets, 1);
  // The refused edit is marked as well, since it emptied the slot; it just brings no reset.
  EXPECT_EQ(t.marks, (std::vector<TMark>{{d_ChangedPoint, "N"}, {d_ChangedPoint, "S"}}));
}

TEST_F(LandmarkEdits, SymmetryPairsStayMutual)
{
  SetDigPointSymmetryPair(t, s, &n);
  EXPECT_EQ(s.symmetryPair, &n);
  EXPECT_EQ(n.symmetryPair, &s);
  // Pairing N with Me leaves S without a partner rather than pointing at N.
  SetDigPointSymmetryPair(t, me, &n);
  EXPECT_EQ(me.symmetryPair, &n);
  EXPECT_EQ(n.symmetryPair, &me);
  EXPECT_EQ(s.symmetryPair, nullptr);
  // Clearing one side has to clear the partner too, or N would still point at Me.
  SetDigPointSymmetryPair(t, me, nullptr);
  EXPECT_EQ(me.symmetryPair, nullptr);
  EXPECT_EQ(n.symmetryPair, nullptr);
  EXPECT_EQ(t.marks.back(), (TMark{d_ChangedPoint, "Me"}));
}

// The edits on every landmark mark the template as a whole.
TEST_F(LandmarkEdits, EditsOnAllLandmarksMarkAllPoints)
{
  // S and N mirror each other about x = 0 and are to be found as a pair; Me lies on that axis.
  s.SetXYZ(-10, 5, 0);
  n.SetXYZ(10, 5, 0);
  me.SetXYZ(0, 40, 0);
  me.surfDir1 = &s;
  n.surfDir2 = &me;
  n.is3D = false;

  // N supplies the setting that is copied to the other landmarks, so its false must arrive in S
  // and Me.
  SetAllDigPointsIs3D(t, n);
  FindAllSymmetryPairs(t);
  ClearAllSurfaceDirections(t);
  EXPECT_FALSE(s.is3D || me.is3D);
  EXPECT_EQ(s.symmetryPair, &n);
  EXPECT_EQ(n.symmetryPair, &s);
  EXPECT_EQ(me.surfDir1, nullptr);
  EXPECT_EQ(n.surfDir2, nullptr);
  ClearAllSymmetryPairs(t);
  EXPECT_EQ(s.symmetryPair, nullptr);
  EXPECT_EQ(n.symmetryPair, nullptr);
  // The first mark names N, whose setting was spread; the other three edits start from no
  // particular landmark and leave the name empty.
  EXPECT_EQ(t.marks, (std::vector<TMark>{{d_ChangedAllPoints, "N"},
                                         {d_ChangedAllPoints, ""},
                                         {d_ChangedAllPoints, ""},
                                         {d_ChangedAllPoints, ""}}));
}

TEST_F(LandmarkEdits, DistributingAWalkSeriesMarksTheCurrentPointOnlyWhenDone)
{
  // A separate template keeps the series apart from the three landmarks of the fixture.
  TRecordedTemplate series;
  std::vector<TDigPoint*> walk;
  for (const char* name : {"Walk 1", "Walk 2", "Walk 3"}) {
    walk.push_back(&series.Add<TDigPoint>(xrDigPoint, name));
    walk.back()->SetKind(dk_WalkPercent);
  }
  TDigPoint& alone = series.Add<TDigPoint>(xrDigPoint, "Alone");
  // This landmark is not of a walk kind, so there is no series to distribute and nothing may be
  // marked.
  EXPECT_FALSE(DistributeWalkSeries(series, alone, 0));
  EXPECT_TRUE(series.marks.empty());
  ASSERT_TRUE(DistributeWalkSeries(series, *walk[1], 0));
  // Three points over the whole curve: 0, 50 and 100 %, stored in tenths.
  EXPECT_DOUBLE_EQ(walk[0]->aux1, 0);
  EXPECT_DOUBLE_EQ(walk[1]->aux1, 500);
  EXPECT_DOUBLE_EQ(walk[2]->aux1, 1000);
  // All three percentages were set, yet the mark names just the landmark the call was made for.
  EXPECT_EQ(series.marks, (std::vector<TMark>{{d_ChangedPoint, "Walk 2"}}));
}

}  // namespace
