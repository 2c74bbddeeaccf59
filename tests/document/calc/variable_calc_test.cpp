/*
 * Builds small sets of landmarks and variables through CalcFixture and checks the value that each
 * tested kind computes from them. Coordinates go into the dataset with Set, and Calc transfers
 * them to the elements before computing, so a change made with Set shows after the next Calc.
 * Results are compared as numbers through Value, or as text where the format, an infinity or an
 * unusual name matters. The tests change the fixture's landmarks, dataset and patient in place, so
 * the order of Set, Invalidate and Calc within a test counts.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "calc_fixture.h"
#include "document/elements/tracing_units.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"

namespace {

class VariableCalc : public ::testing::Test, public CalcFixture {};

TEST_F(VariableCalc, PointKinds)
{
  // A->B runs along +x; C->D points up on the screen (y runs down): -90 degrees.
  Set(0, 0, 0);
  Set(1, 100, 0);
  Set(2, 0, 0);
  Set(3, 0, -100);
  struct Case {
    const char* kind;
    double value;
  };
  // The same six references serve all these kinds. The signed angle is -90; "Angle 360" moves it
  // into the positive range, -90 + 360 = 270, and the 3D angles drop the sign and give 90. A and B
  // are 100 units apart, which Distance1 reports as 10.
  const Case cases[] = {
      {"Angle 180", -90},   {"Angle 360", 270},  {"3D Angle 180", 90},
      {"3D Angle 90", 90},  {"Distance1", 10},   {"Distance3", 0},
      {"3D Distance4", 10}, {"X Coordinate", 0}, {"3D Angle Signed", 0},
  };
  for (const Case& c : cases) {
    TXRVariable* v = Calc(Var(c.kind, c.kind, {L(0), L(1), L(2), L(3), L(0), L(1)}));
    EXPECT_NEAR(Value(v), c.value, 1e-9) << c.kind;
    // A successful calculation clears the dirty flag. A failed one leaves it set, which is what
    // lets a variable recover once its points become valid.
    EXPECT_FALSE(v->IsDirty());
  }

  // Lines at 120 degrees.
  Set(3, -50, 50 * std::sqrt(3.0));
  // C->D now points to (-50, 86.6), which is 120 degrees from A->B. The "90" kind measures between
  // undirected lines, so an angle above 90 is folded back: 180 - 120 = 60.
  EXPECT_NEAR(Value(Calc(Var("a180", "3D Angle 180", {L(0), L(1), L(2), L(3)}))), 120, 1e-9);
  EXPECT_NEAR(Value(Calc(Var("a90", "3D Angle 90", {L(0), L(1), L(2), L(3)}))), 60, 1e-9);

  // D at (0, -50) from the line A->B: -5 mm; mirrored, +5; 3 and 5 mm on one side: 2.
  Set(3, 0, -50);
  EXPECT_DOUBLE_EQ(Value(Calc(Var("d2", "Distance2", {L(3), L(0), L(1)}))), -5);
  Set(3, 0, 50);
  EXPECT_DOUBLE_EQ(Value(Calc(Var("d2m", "Distance2", {L(3), L(0), L(1)}))), 5);
  Set(2, 7, 30);
  // C and D lie 30 and 50 units from the line on the same side, so their signed distances 3 and 5
  // differ by 2. With C moved to y = -30 they are -3 and 5, and the result is 8.
  EXPECT_DOUBLE_EQ(Value(Calc(Var("d4", "Distance4", {L(2), L(3), L(0), L(1)}))), 2);
  Set(2, 7, -30);
  EXPECT_DOUBLE_EQ(Value(Calc(Var("d4o", "Distance4", {L(2), L(3), L(0), L(1)}))), 8);
  Set(2, 12, 34, 56);
  // Coordinates are reported in coordinate units, without the division that the distances get.
  EXPECT_EQ(Calc(Var("z", "Z Coordinate", {L(2)}))->GetValue(), "56");
}

TEST_F(VariableCalc, DistanceOneIgnoresTheLengthUnit)
{
  Set(0, 0, 0);
  Set(1, 30, 0);
  Set(2, 0, 20);
  TXRVariable* d1 = Var("d1", "Distance1", {L(0), L(1)});
  TXRVariable* d2 = Var("d2", "Distance2", {L(2), L(0), L(1)});
  EXPECT_DOUBLE_EQ(Value(Calc(d1)), 3);
  EXPECT_DOUBLE_EQ(Value(Calc(d2)), 2);
  // CoordUnitsPerLengthUnit is a global that other tests read too. Both values are therefore taken
  // into locals and the global is put back before anything is compared.
  const int32_t saved = CoordUnitsPerLengthUnit;
  CoordUnitsPerLengthUnit = 1;
  // The new unit moves no point, so the variables are marked dirty by hand to force a second
  // calculation.
  d1->MakeDirty();
  d2->MakeDirty();
  const double v1 = Value(Calc(d1)), v2 = Value(Calc(d2));
  CoordUnitsPerLengthUnit = saved;
  // The 30 units of Distance1 still give 3, while the 20 units of Distance2 are now divided by 1
  // and give 20.
  EXPECT_DOUBLE_EQ(v1, 3);
  EXPECT_DOUBLE_EQ(v2, 20);
}

TEST_F(VariableCalc, MissingInputsLeaveTheVariableInvalidAndDirty)
{
  Set(0, 0, 0);
  Set(1, 10, 0);
  Invalidate(2);
  TXRVariable* bad = Calc(Var("bad", "Distance1", {L(0), L(2)}));
  EXPECT_FALSE(bad->GetValid());
  EXPECT_TRUE(bad->IsDirty());
  EXPECT_EQ(bad->GetValue(), "");
  // An angle between two lines takes four points. With three references the variable has no value,
  // although all three points are valid.
  TXRVariable* unset = Calc(Var("unset", "Angle 180", {L(0), L(1), L(0)}));
  EXPECT_FALSE(unset->GetValid());
  // Becomes computable once the point is digitized.
  Set(2, 0, 40);
  // This is the same variable that failed above. It stayed dirty, so it is computed again now that
  // its second point exists: 40 units give 4.
  EXPECT_DOUBLE_EQ(Value(Calc(bad)), 4);
}

TEST_F(VariableCalc, ValuesAreCachedUntilTheNextTransfer)
{
  Set(0, 0, 0);
  Set(1, 10, 0);
  TXRVariable* d = Calc(Var("d", "Distance1", {L(0), L(1)}));
  EXPECT_DOUBLE_EQ(Value(d), 1);
  // This moves the element and not the dataset. calcValue alone finds the variable clean and keeps
  // the cached 1; a recalculation at this point would have given 2.
  L(1)->SetX(20);
  d->calcValue(set.get());
  EXPECT_DOUBLE_EQ(Value(d), 1);
  EXPECT_DOUBLE_EQ(Value(Calc(d)), 1);  // the transfer brings the dataset's 10 back
  Set(1, 50, 0);
  EXPECT_DOUBLE_EQ(Value(Calc(d)), 5);
}

TEST_F(VariableCalc, Arithmetic)
{
  // A constant takes its number from its own name, so "abc" becomes a constant without a value.
  TXRVariable* a = Var("12.5", "Constant");
  TXRVariable* four = Var("4", "Constant");
  TXRVariable* one = Var("1", "Constant");
  TXRVariable* zero = Var("0", "Constant");
  TXRVariable* minus = Var("-4", "Constant");
  TXRVariable* text = Var("abc", "Constant");
  TXRVariable* label = Var("Title", "Label");
  Set(0, 0, 0);
  Invalidate(1);
  TXRVariable* invalid = Var("invalid", "Distance1", {L(0), L(1)});
  struct Case {
    const char* kind;
    std::initializer_list<TXRayElement*> refs;
    const char* value;  // nullptr: no value
  };
  // The "(any)" sums skip operands without a value and fail only when none is left, while the
  // plain sums need all of them. INF, -INF and NAN count as valid results: a division by zero or
  // the root of -4 gives such a text, not a missing value.
  const Case cases[] = {
      {"Sum (any)", {a, invalid}, "12.5"},
      {"Sum", {a, invalid}, nullptr},
      {"Sum", {a, four}, "16.5"},
      {"Sum4", {a, four, one, zero}, "17.5"},
      {"Sum4", {a, four, one, invalid}, nullptr},
      {"Sum4 (any)", {invalid, four, invalid, one}, "5"},
      {"Sum4 (any)", {invalid, invalid, invalid, invalid}, nullptr},
      {"Difference", {a, four}, "8.5"},
      {"Product", {a, four}, "50"},
      {"Ratio", {a, zero}, "INF"},
      {"Ratio", {minus, zero}, "-INF"},
      {"Ratio", {zero, zero}, "NAN"},
      {"Ratio (%)", {one, four}, "25"},
      {"Absolute", {minus}, "4"},
      {"Minimum", {a, minus}, "-4"},
      {"Maximum", {a, minus}, "12.5"},
      {"Square Root", {four}, "2"},
      {"Square Root", {minus}, "NAN"},
      {"Sum", {a, text}, nullptr},
      {"Sum", {a, label}, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter keeps the names apart. It is raised here, so the messages below print the row
    // counted from 1: the variable "v0" is reported as 1.
    TXRVariable* v = Calc(Var("v" + std::to_string(n++), c.kind, c.refs));
    if (c.value) {
      EXPECT_TRUE(v->GetValid()) << c.kind << " " << n;
      EXPECT_EQ(v->GetValue(), c.value) << c.kind << " " << n;
    } else {
      EXPECT_FALSE(v->GetValid()) << c.kind << " " << n;
    }
  }
  EXPECT_FALSE(text->GetValid());
  // The label does have a text, yet the Sum over it above has no value, because an operand has to
  // read as a number.
  EXPECT_EQ(label->GetValue(), "Title");
}

TEST_F(VariableCalc, ConstantsAreWrittenWithAPointAndKeptInTheUserFormat)
{
  ValueFormatSettings.DecimalSeparator = ',';
  TXRVariable* c = Var("2.5", "Constant");
  TXRVariable* sum = Var("sum", "Sum", {c, c});
  // The constants are read with a point whatever the user's separator is, so 2.5 + 2.5 gives 5.
  // The constant's own value is then written in the user format, as "2,5".
  EXPECT_EQ(Calc(sum)->GetValue(), "5");
  EXPECT_EQ(c->GetValue(), "2,5");
  // A comma in the name is refused even while the comma is the user's separator, so the meaning of
  // a stored constant does not depend on the settings.
  TXRVariable* comma = Calc(Var("2,5", "Constant"));
  EXPECT_FALSE(comma->GetValid());
  EXPECT_EQ(ValueFormatSettings.DecimalSeparator, ',');
}

TEST_F(VariableCalc, ReferenceCyclesGiveNoValue)
{
  TXRVariable* one = Var("1", "Constant");
  TXRVariable* a = Var("a", "Sum");
  TXRVariable* b = Var("b", "Sum", {a, one});
  // The loop can only be closed afterwards, since b has to exist before a can refer to it. Each
  // calculation must then end without a value instead of following the references forever.
  a->SetRef(0, b);
  a->SetRef(1, one);
  EXPECT_FALSE(Calc(a)->GetValid());
  EXPECT_FALSE(Calc(b)->GetValid());
  TXRVariable* self = Var("self", "Absolute");
  self->SetRef(0, self);
  EXPECT_FALSE(Calc(self)->GetValid());
}

TEST_F(VariableCalc, PatientAndRecordKinds)
{
  patient.SetID("007");
  patient.SetName("Doe, Jane");
  patient.Sex = true;
  patient.DateOfBirth = 36000;
  // Dates are day counts in which 36000 is 1998-07-24. One mean year of 365.2425 days later the
  // age is 1 and the date 1999-07-24; the fraction of a day does not show.
  set->DateTaken = 36000 + 365.2425;
  set->Magn = 8.5;
  set->Comments = "first | visit";
  struct Case {
    const char* kind;
    const char* value;
  };
  const Case cases[] = {
      {"Patient ID", "007"},         {"Patient Name", "Doe, Jane"},
      {"Patient Sex", "1"},          {"Patient Sex (text)", "Female"},
      {"Patient Age", "1"},          {"Magnification", "8.5"},
      {"Comments", "first | visit"}, {"Date of Birth", "1998-07-24"},
      {"Date Taken", "1999-07-24"},  {"Patient Age (text)", "1:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Calc(Var(c.kind, c.kind))->GetValue(), c.value) << c.kind;
  patient.Sex = false;
  EXPECT_EQ(Calc(Var("sex", "Patient Sex (text)"))->GetValue(), "Male");

  // The patient is reached through the dataset's parent. Without it the patient kinds lose their
  // value, while the comments, kept in the dataset itself, remain available.
  set->parent = nullptr;
  EXPECT_FALSE(Calc(Var("id", "Patient ID"))->GetValid());
  EXPECT_EQ(Calc(Var("comments", "Comments"))->GetValue(), "first | visit");
}

TEST_F(VariableCalc, OutlineKinds)
{
  Set(0, 0, 0);
  Set(1, 100, 0);
  Set(2, 100, 100);
  Set(3, 0, 100);
  t->AddElement("square", xrDrawing);
  auto* square = static_cast<TXRGraphic*>(t->Xgraphics.back().get());
  square->SetGraphicKind(gk_Polygon);
  square->points = {L(0), L(1), L(2), L(3)};
  t->AddElement("path", xrDrawing);
  auto* path = static_cast<TXRGraphic*>(t->Xgraphics.back().get());
  path->SetGraphicKind(gk_Line);
  path->points = {L(0), L(1), L(2), L(3)};
  t->AddElement("low", xrDigPoint);
  t->AddElement("high", xrDigPoint);
  // The dataset is made again because elements were added to the tracing. The new one starts
  // without the parent and the coordinates set earlier, so both are assigned once more.
  set = MakeDataset(*t);
  set->parent = &patient;
  Set(0, 0, 0);
  Set(1, 100, 0);
  Set(2, 100, 100);
  Set(3, 0, 100);
  Set(4, 50, -50);
  Set(5, 50, 150);

  // The square has sides of 100 units, or 10 mm, hence an area of 100 and a perimeter of 40. The
  // open path through the same points lacks the closing side and measures 30.
  EXPECT_DOUBLE_EQ(Value(Calc(Var("area", "Area", {square}))), 100);
  EXPECT_DOUBLE_EQ(Value(Calc(Var("perimeter", "Length", {square}))), 40);
  EXPECT_DOUBLE_EQ(Value(Calc(Var("open", "Length", {path}))), 30);
  // The two extra landmarks define the vertical line x = 50, which cuts the square in half.
  // Without the second one there is no line and no value.
  EXPECT_DOUBLE_EQ(Value(Calc(Var("half", "Area Semi-plane", {square, L(4), L(5)}))), 50);
  EXPECT_FALSE(Calc(Var("nopoint", "Area Semi-plane", {square, L(4)}))->GetValid());
}

TEST_F(VariableCalc, ShapeModelKinds)
{
  t->AddElement("shape", xrPCA);
  auto* model = static_cast<TXRPCA*>(t->ElementList(xrPCA).back().get());
  model->points = {L(0), L(1), L(2), L(3)};
  Set(0, 0, 0);
  Set(1, 10, 0);
  Set(2, 10, 10);
  Set(3, 0, 10);
  // sqrt(200) units, in millimetres; normalised by sqrt(4).
  EXPECT_NEAR(Value(Calc(Var("cs", "Centroid Size", {model}))), std::sqrt(200.0) / 10, 1e-12);
  EXPECT_NEAR(Value(Calc(Var("ncs", "Normalized Centroid Size", {model}))), std::sqrt(200.0) / 20,
              1e-12);
  // The sizes do not read aux1: a value no component number can have leaves them alone.
  TXRVariable* odd = Var("cs1", "Centroid Size", {model});
  odd->aux1 = 1e300;
  EXPECT_NEAR(Value(Calc(odd)), std::sqrt(200.0) / 10, 1e-12);
  // One invalid point is enough to leave the model without a size.
  Invalidate(2);
  EXPECT_FALSE(Calc(Var("cs2", "Centroid Size", {model}))->GetValid());
}

TEST_F(VariableCalc, ComponentNumberIsRounded)
{
  t->AddElement("shape", xrPCA);
  auto* model = static_cast<TXRPCA*>(t->ElementList(xrPCA).back().get());
  model->points = {L(0), L(1), L(2), L(3)};
  // A unit-square model whose third component moves the right-hand corners along x.
  model->SetDataValid(true);
  model->Samples = 5;
  model->Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
  model->Variances.assign(8, 0.0);
  model->Variances[2] = 0.04;
  model->PCs.assign(8, std::vector<double>(8, 0.0));
  // Rows hold x and y of the points in turn and columns hold the components, so rows 2 and 4 are
  // the x of the second and third corner. The two entries of sqrt(0.5) give the column length 1.
  model->PCs[2][2] = model->PCs[4][2] = std::sqrt(0.5);
  Set(0, 0, 0);
  Set(1, 12, 0);
  Set(2, 12, 10);
  Set(3, 0, 10);
  TXRVariable* pc = Var("pc", "Principal Component", {model});
  pc->aux1 = 2.6;
  // PCscore reads the model's points directly, so the coordinates must be transferred before it is
  // called.
  set->TransferTo();
  std::string third;
  ASSERT_TRUE(model->PCscore(3, 3, third));
  // 2.6 rounds to component 3, whose score is positive because the shape is wider than it is high,
  // 12 by 10. Below, 2.4 rounds to component 2, whose column is all zeros, so the score is 0.
  EXPECT_EQ(Calc(pc)->GetValue(), third);
  EXPECT_GT(Value(pc), 0.01);
  pc->aux1 = 2.4;
  pc->MakeDirty();
  EXPECT_NEAR(Value(Calc(pc)), 0, 1e-12);
}

}  // namespace
