/*
 * Exercises the derived point itself: its kind, its five reference slots, its aux numbers and the
 * dirty flag that links them. Changing the definition marks the point dirty, and reading its
 * validity or a coordinate computes it and clears the flag. Many tests therefore call GetValid
 * first, so that a later dirty flag can only come from the call under test.
 */
#include "document/derived/der_point.h"

#include <gtest/gtest.h>

#include "document/measure/drawing.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"

namespace {

TEST(DerPoint, NewPointIsFixedAtOriginAndValidOnceRead)
{
  TDerPoint p;
  EXPECT_EQ(p.GetKind(), ek_Fixed);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_TRUE(p.GetValid());
  EXPECT_FALSE(p.IsDirty());
  EXPECT_EQ(p.GetX(), 0);
  EXPECT_EQ(p.GetY(), 0);
  EXPECT_EQ(p.GetZ(), 0);
  EXPECT_EQ(p.ElementType(), xrDerPoint);
  EXPECT_EQ(p.xmlName(), "DerPoint");
}

TEST(DerPoint, KindChangeEmptiesOnlyReferencesThatNoLongerFit)
{
  TDigPoint a, b;
  TDigSnake curve;
  TXRGraphic drawing;
  TDerPoint p;
  p.SetKind(ek_Midpoint);
  p.SetRef(0, &a);
  p.SetRef(1, &b);
  p.aux1 = 25;
  p.aux3 = -4;
  // The aux numbers survive a change of kind, although the new kind may read them differently.
  p.SetKind(ek_Extreme);
  EXPECT_EQ(p.points[0], nullptr);  // a landmark does not fit a curve slot
  EXPECT_EQ(p.points[1], &b);
  EXPECT_EQ(p.aux1, 25);
  EXPECT_EQ(p.aux3, -4);
  EXPECT_EQ(p.UserKind(), "Extreme");
  EXPECT_EQ(p.AuxLabels(), "&Angle:|");

  // A curve and a drawing both fit the outline slot; the same kind again keeps the point
  // clean, and ek_None is never set.
  p.SetRef(0, &curve);
  p.SetKind(ek_Average);
  EXPECT_EQ(p.points[0], &curve);
  // The average uses only the outline slot, so the landmark that the extreme had kept in slot 2 is
  // dropped.
  EXPECT_EQ(p.points[1], nullptr);
  p.SetRef(0, &drawing);
  p.SetKind(ek_Centroid2D);
  EXPECT_EQ(p.points[0], &drawing);
  p.GetValid();
  p.SetKind(ek_Centroid2D);
  p.SetKind(ek_None);
  EXPECT_FALSE(p.IsDirty());
  EXPECT_EQ(p.GetKind(), ek_Centroid2D);
  // A point slot takes a derived point as well as a landmark.
  TDerPoint other;
  p.SetKind(ek_Sum);
  p.SetRef(0, &other);
  p.SetRef(1, &a);
  p.SetKind(ek_Difference);
  EXPECT_EQ(p.points[0], &other);
  EXPECT_EQ(p.points[1], &a);
}

TEST(DerPoint, UsedSlotsCountUpToTheLastTypedSlot)
{
  struct Case {
    TDerPointKind kind;
    int used;
  };
  // The number is the position of the last slot the kind can use, not how many must be filled. A
  // decimated curve counts 3, yet it can be computed from its outline alone.
  const Case cases[] = {{ek_Fixed, 0},        {ek_Average, 1},      {ek_Midpoint, 2},
                        {ek_Projection, 3},   {ek_Intersection, 4}, {ek_CurveIntersection, 5},
                        {ek_CrossProduct, 5}, {ek_DecimateCurve, 3}};
  for (const Case& c : cases) {
    TDerPoint p;
    p.SetKind(c.kind);
    EXPECT_EQ(p.MaxNumberOfPoints(), c.used) << p.UserKind();
  }
}

TEST(DerPoint, ReferencesSetAndClearMakeDirtyAndCheckTheIndex)
{
  TDigPoint a;
  TDerPoint p;
  p.GetValid();
  // A fixed point uses no slots, but the reference is still stored and found by ContainsElem; only
  // an index outside 0 to 4 raises.
  p.SetRef(4, &a);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_TRUE(p.ContainsElem(&a));
  p.GetValid();
  p.SetRefNil(4);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_FALSE(p.ContainsElem(&a));
  // Empty slots hold null, yet asking for null does not match them.
  EXPECT_FALSE(p.ContainsElem(nullptr));
  EXPECT_THROW(p.SetRef(5, &a), std::out_of_range);
  EXPECT_THROW(p.SetRefNil(-1), std::out_of_range);
}

TEST(DerPoint, SettersDoNotMoveIt)
{
  TDerPoint p;
  p.aux1 = 100;
  p.aux2 = 250;
  // A fixed point takes its coordinates from aux1 to aux3, so the values given here have no effect
  // and z stays at the untouched aux3 of 0.
  p.SetXYZ(7, 8, 9);
  p.SetValid(true);
  EXPECT_EQ(p.GetX(), 100);
  EXPECT_EQ(p.GetY(), 250);
  EXPECT_EQ(p.GetZ(), 0);
}

TEST(DerPoint, ChildrenSkipEmptySlotsAndRewireInOrder)
{
  TDigPoint a, b, c, d;
  TDerPoint p;
  p.SetKind(ek_Intersection);
  p.SetRef(0, &a);
  p.SetRef(2, &b);
  p.SetRef(3, &a);
  EXPECT_EQ(p.ChildElements(), (TXRayElemArray{&a, &b, &a}));
  p.GetValid();
  // The list must follow the order of ChildElements, one entry for each filled slot: c goes to
  // slot 1, d to slot 3 and c to slot 4, while the empty slot 2 is passed over. A list that is too
  // short raises, as the last line shows.
  p.ToChildElements({&c, &d, &c});
  EXPECT_EQ(p.points[0], &c);
  EXPECT_EQ(p.points[1], nullptr);
  EXPECT_EQ(p.points[2], &d);
  EXPECT_EQ(p.points[3], &c);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_THROW(p.ToChildElements({&a}), std::out_of_range);
}

TEST(DerPoint, CopyTakesDefinitionButNotNameOrCoordinates)
{
  TDigPoint a, b;
  TDerPoint src, copy;
  src.name = "Mid";
  src.SetKind(ek_Interpolation);
  src.SetRef(0, &a);
  src.SetRef(1, &b);
  src.aux1 = 1;
  src.aux2 = 500;
  src.aux3 = 3;
  // The source is read so that it is clean; the dirty flag checked on the copy is then not just
  // taken over from it.
  src.GetValid();
  copy.name = "Own";
  copy.CopyFrom(&src);
  EXPECT_EQ(copy.name, "Own");
  EXPECT_EQ(copy.GetKind(), ek_Interpolation);
  // Both points now refer to the same landmarks; the elements referred to are not duplicated.
  EXPECT_EQ(copy.points, src.points);
  EXPECT_EQ(copy.aux2, 500);
  EXPECT_EQ(copy.aux3, 3);
  // The copy computes its own coordinates rather than keeping the clean state of a point
  // whose coordinates it did not take.
  EXPECT_TRUE(copy.IsDirty());
  // Other classes are ignored.
  copy.CopyFrom(&a);
  EXPECT_EQ(copy.GetKind(), ek_Interpolation);
}

TEST(DerPoint, SelfReferenceFollowsDerivedPointsThroughUsedSlots)
{
  TDigPoint a, unrelated;
  TDerPoint edited, middle, outer;
  middle.SetKind(ek_Midpoint);
  middle.SetRef(0, &a);
  middle.SetRef(1, &edited);
  outer.SetKind(ek_Sum);
  outer.SetRef(0, &middle);
  outer.SetRef(1, &a);
  edited.SetKind(ek_Midpoint);
  edited.SetRef(0, &a);
  EXPECT_FALSE(edited.CheckSelfReference(&edited));
  // This closes the loop edited, outer, middle, edited. SetRef itself accepts it, so code that
  // edits references has to ask CheckSelfReference.
  edited.SetRef(1, &outer);
  EXPECT_TRUE(edited.CheckSelfReference(&edited));
  EXPECT_TRUE(outer.CheckSelfReference(&outer));
  EXPECT_TRUE(outer.CheckSelfReference(&a));
  // The search has to come to an end on the closed loop even when the element sought is not part
  // of it.
  EXPECT_FALSE(outer.CheckSelfReference(&unrelated));
  // A slot beyond the used ones is not followed.
  edited.SetKind(ek_Fixed);
  // The slot is written directly, without SetRef; a fixed point uses no slots, so the search does
  // not go through it to outer.
  edited.points[0] = &outer;
  EXPECT_FALSE(edited.CheckSelfReference(&edited));
}

}  // namespace
