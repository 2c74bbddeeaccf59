/*
 * Edits derived points through the template functions and checks what they leave behind: the dirty
 * state, the recomputed coordinates, the references and the marks. TRecordedTemplate keeps the
 * marks in call order, so comparing its whole list also shows that no further mark was made.
 */
#include "document/derived/der_point_edits.h"

#include <gtest/gtest.h>

#include "document/elements/recorded_template.h"
#include "document/traced/dig_point.h"

namespace {

using TMark = TRecordedTemplate::TMark;

TEST(DerivedPointEdits, EditsMarkThePointAndAuxNumbersRecomputeIt)
{
  TRecordedTemplate t;
  auto& d = t.Add<TDerPoint>(xrDerPoint, "Mid");
  SetDerPointKind(t, d, ek_Fixed);
  EXPECT_EQ(d.GetKind(), ek_Fixed);
  d.aux1 = 1;
  d.aux2 = 2;
  d.aux3 = 3;
  // Reading the point computes it clean; a new number makes it be computed again.
  EXPECT_DOUBLE_EQ(d.GetY(), 2);
  ASSERT_FALSE(d.IsDirty());
  SetDerPointAux(t, d, 1, 25);
  EXPECT_TRUE(d.IsDirty());
  EXPECT_DOUBLE_EQ(d.GetY(), 25);
  // Two marks stand for the kind change and the aux edit; the three numbers written straight to
  // the fields left none.
  EXPECT_EQ(t.marks, (std::vector<TMark>(2, {d_ChangedPoint, "Mid"})));
  EXPECT_EQ(t.resets, 0);
}

TEST(DerivedPointEdits, AReferenceThatLeadsBackIsRefused)
{
  TRecordedTemplate t;
  auto& s = t.Add<TDigPoint>(xrDigPoint, "S");
  auto& a = t.Add<TDerPoint>(xrDerPoint, "A");
  auto& b = t.Add<TDerPoint>(xrDerPoint, "B");
  for (TDerPoint* d : {&a, &b}) d->SetKind(ek_Midpoint);
  EXPECT_TRUE(SetDerPointReference(t, a, 0, &s));
  EXPECT_TRUE(SetDerPointReference(t, a, 1, &b));
  // B would reach itself through A, whose slot 2 already holds B. The slot stays empty, yet the
  // refused call still leaves the third mark below.
  EXPECT_FALSE(SetDerPointReference(t, b, 0, &a));
  EXPECT_EQ(b.points[0], nullptr);
  EXPECT_EQ(a.points[1], &b);
  EXPECT_EQ(t.marks, (std::vector<TMark>{
                         {d_ChangedPoint, "A"}, {d_ChangedPoint, "A"}, {d_ChangedPoint, "B"}}));
}

}  // namespace
