/*
 * Checks the variable kinds that start with "[R]", which can take their points or operands from a
 * second dataset, the context's reference. A flag for each slot chooses the source: set means the
 * reference, clear means the current dataset. Both datasets pass through the same template
 * landmarks, so the tests also check that the template holds the current one again afterwards.
 * Each test sets the reference pointer itself and clears it at its end.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "calc_fixture.h"
#include "document/measure/shape_model.h"

namespace {

class ReferenceKinds : public ::testing::Test, public CalcFixture {
protected:
  ReferenceKinds()
  {
    Set(0, 0, 0);
    Set(1, 30, 0);
    // Taken from the same template but with A at (0, 40) and B at (80, 0), so a value shows which
    // dataset each point came from.
    ref = MakeDataset(*t);
    ref->Points[0]->SetXYZ(0, 40, 0);
    ref->Points[1]->SetXYZ(80, 0, 0);
    ref->parent = &refPatient;
    refPatient.SetID("R-1");
  }

  // Declared before ref, whose parent points to it: members are destroyed in reverse order, so the
  // dataset goes first.
  TQXPatient refPatient;
  std::unique_ptr<TXRay> ref;
};

TEST_F(ReferenceKinds, NeedAReferenceOfTheSameTemplateName)
{
  TXRVariable* v = Var("r", "[R] Distance1", {L(0), L(1)});
  EXPECT_FALSE(Calc(v)->GetValid());
  // A failed calculation leaves the variable dirty, so the later Calc calls try again without
  // MakeDirty.
  EXPECT_TRUE(v->IsDirty());

  TXRayType other;
  // This template also has a landmark A, but its name differs from "Ceph", so its dataset is
  // refused as a reference.
  other.name = "Other";
  other.AddElement("A", xrDigPoint);
  std::unique_ptr<TXRay> foreign = MakeDataset(other);
  context.reference = foreign.get();
  EXPECT_FALSE(Calc(v)->GetValid());

  context.reference = ref.get();
  EXPECT_DOUBLE_EQ(Value(Calc(v)), 3);  // no flags: both points from this dataset
  context.reference = nullptr;
}

TEST_F(ReferenceKinds, FlaggedPointsComeFromTheReference)
{
  context.reference = ref.get();
  // From the reference's A (0, 40) to this dataset's B (30, 0): 50 units.
  TXRVariable* v = Var("r", "[R] Distance1", {L(0), L(1)});
  v->pointFlags[0] = 1;
  EXPECT_DOUBLE_EQ(Value(Calc(v)), 5);
  EXPECT_EQ(L(0)->GetY(), 0);  // the template holds this dataset again

  TXRVariable* plain = Var("p", "3D Angle 90", {L(0), L(1), L(0), L(2)});
  TXRVariable* same = Var("s", "[R] 3D Angle 90", {L(0), L(1), L(0), L(2)});
  // C at (30, 30) and B at (30, 0) seen from A give 45 degrees. With no flags set, the "[R]" kind
  // must agree with the plain one.
  Set(2, 30, 30);
  EXPECT_DOUBLE_EQ(Value(Calc(same)), Value(Calc(plain)));
  EXPECT_DOUBLE_EQ(Value(same), 45);

  TXRVariable* x = Var("x", "[R] Y Coordinate", {L(0)});
  x->pointFlags[0] = 1;
  // The reference's y is 40 where this dataset has 0. Coordinates are shown in units, not divided
  // by 10.
  EXPECT_EQ(Calc(x)->GetValue(), "40");
  context.reference = nullptr;
}

TEST_F(ReferenceKinds, OperandsAndRecordData)
{
  context.reference = ref.get();
  TXRVariable* d = Var("d", "Distance1", {L(0), L(1)});  // 3 here, 8.94... there
  TXRVariable* sum = Var("sum", "[R] Difference", {d, d});
  // The flag makes the first operand the reference's distance, about 8.94, while the second stays
  // at this dataset's 3.
  sum->pointFlags[0] = 1;
  EXPECT_NEAR(Value(Calc(sum)), std::sqrt(80.0 * 80 + 40 * 40) / 10 - 3, 1e-12);
  TXRVariable* both = Var("both", "[R] Sum", {d, d});
  both->pointFlags = {1, 1, 0, 0, 0, 0};
  EXPECT_NEAR(Value(Calc(both)), 2 * std::sqrt(80.0 * 80 + 40 * 40) / 10, 1e-12);
  // Both operands were computed at the reference, where B has x = 80; the template must be back at
  // 30.
  EXPECT_EQ(L(1)->GetX(), 30);

  EXPECT_EQ(Calc(Var("id", "[R] Patient ID"))->GetValue(), "R-1");
  ref->Comments = "reference";
  EXPECT_EQ(Calc(Var("c", "[R] Comments"))->GetValue(), "reference");
  context.reference = nullptr;
}

TEST_F(ReferenceKinds, AReferenceOfAnotherTemplateOfTheSameNameIsMeasured)
{
  // A separate template with landmarks of its own. The name and the landmarks match, so its
  // dataset is accepted.
  TXRayType copy;
  copy.name = "Ceph";
  for (const char* n : {"A", "B", "C", "D"}) copy.AddElement(n, xrDigPoint);
  copy.RebuildWorkingCopies();
  std::unique_ptr<TXRay> elsewhere = MakeDataset(copy);
  elsewhere->Points[0]->SetXYZ(0, 40, 0);
  elsewhere->Points[1]->SetXYZ(80, 0, 0);
  context.reference = elsewhere.get();
  TXRVariable* v = Var("r", "[R] Distance1", {L(0), L(1)});
  v->pointFlags = {1, 1, 0, 0, 0, 0};
  EXPECT_NEAR(Value(Calc(v)), std::sqrt(80.0 * 80 + 40 * 40) / 10, 1e-12);
  // Measuring must leave the dataset tied to its own template.
  EXPECT_EQ(elsewhere->xRType, &copy);
  context.reference = nullptr;
}

TEST_F(ReferenceKinds, ProcrustesDistanceToTheReferenceShape)
{
  t->AddElement("shape", xrPCA);
  auto* model = static_cast<TXRPCA*>(t->ElementList(xrPCA).back().get());
  model->points = {L(0), L(1), L(2), L(3)};
  Set(0, 0, 0);
  Set(1, 10, 0);
  Set(2, 10, 10);
  Set(3, 0, 10);
  // The same square turned by 90 degrees, doubled and moved: distance 0.
  ref->Points[0]->SetXYZ(100, 100, 0);
  ref->Points[1]->SetXYZ(100, 120, 0);
  ref->Points[2]->SetXYZ(80, 120, 0);
  ref->Points[3]->SetXYZ(80, 100, 0);
  context.reference = ref.get();
  TXRVariable* v = Var("pd", "[R] Procrustes Distance", {model});
  EXPECT_NEAR(Value(Calc(v)), 0, 1e-9);
  // Pulls one corner out of the square, which no turning, scaling or moving can undo, so the
  // distance is no longer 0.
  ref->Points[2]->SetXYZ(70, 130, 0);
  // The variable already holds a value, so it is marked dirty to be computed again from the moved
  // point.
  v->MakeDirty();
  EXPECT_GT(Value(Calc(v)), 0.01);
  // One invalid landmark in the reference is enough to leave the whole comparison without a value.
  ref->Points[3]->SetValid(false);
  v->MakeDirty();
  EXPECT_FALSE(Calc(v)->GetValid());
  context.reference = nullptr;
}

}  // namespace
