/*
 * Builds movements of several kinds, applies them to points, datasets and meshes, and compares the
 * coordinates and undo lists with worked values. The early tests look only at a movement's matrix;
 * later ones use Keep to file a movement in a record's undo list, or RedoAndKeep to move and file
 * in one step, and then replay the entry with Undo and Redo. The globals CompileMovements,
 * MoveOriginalAreas and LockedDatasetSelectedArea steer that path. They outlive a test, so a test
 * that changes one sets it back before it ends.
 */
#include "document/elements/movement.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "../patient/test_records.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "math/geometry/matrix_ops.h"
#include "tracing_samples.h"

using std::numbers::pi;

namespace {

// Takes the point through the matrix alone, so areas, selections and lock groups play no part.
// Points are row vectors, which puts the translation in elements 12 to 14 of the matrix.
vectord3 Apply(const TMovement& m, vectord3 p)
{
  return MatrixTransformPoint3D(p, m.theMatrix);
}

// The tolerance is absolute and suits matrices computed in double precision; angles stored as
// Singles need a wider one.
void ExpectNear(vectord3 a, vectord3 b)
{
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[size_t(i)], b[size_t(i)], 1e-9) << i;
}

TEST(Movement, BuildersGiveTheirMatrices)
{
  // Mirrors at x = 5: 2 becomes 2 x 5 - 2 = 8, while y and z stay. A mirror is its own inverse, so
  // applying the matrix twice must give the first point back.
  auto flip = TMovement::BuildFlip(mFlipH, nullptr, 0, 5);
  ExpectNear(Apply(*flip, {2, 3, 4}), {8, 3, 4});
  ExpectNear(MatrixTransformPoint3D(Apply(*flip, {2, 3, 4}), flip->theMatrix), {2, 3, 4});

  // With axisIsDirection false, axis is a second point on the line and the direction runs from
  // centre to it. Its length of 10 must not scale the result: secondRotPt ends up at z = 1.
  auto rot = TMovement::BuildRotation(
      mRot, nullptr,
      {.centre = {0, 0, 0}, .axis = {0, 0, 10}, .theta = pi / 2, .axisIsDirection = false});
  EXPECT_EQ(rot->moveType, mRot);
  EXPECT_EQ(rot->secondRotPt->StoredZ(), 1);
  ExpectNear(Apply(*rot, {1, 0, 0}), {0, 1, 0});  // row vectors: counter-clockwise about +z
  auto about = TMovement::BuildRotation(
      mRot, nullptr,
      {.centre = {1, 1, 0}, .axis = {0, 0, 1}, .theta = pi, .axisIsDirection = true});
  ExpectNear(Apply(*about, {2, 1, 7}), {0, 1, 7});  // half turn about the axis through (1, 1)
  auto axisX = TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 0}, .axis = {1, 0, 0}, .theta = pi / 2, .axisIsDirection = true});
  ExpectNear(Apply(*axisX, {0, 1, 0}), {0, 0, 1});
  // The second point equals the centre, so there is no direction to normalise. The builder answers
  // with mNone and an identity matrix instead of dividing by a zero length.
  auto degenerate = TMovement::BuildRotation(
      mRot, nullptr,
      {.centre = {1, 2, 3}, .axis = {1, 2, 3}, .theta = 1, .axisIsDirection = false});
  EXPECT_EQ(degenerate->moveType, mNone);
  EXPECT_TRUE(MatrixIsIdentity4x4D(degenerate->theMatrix));

  // Factors 2, 3, 4 about the centre (1, 1, 1): each coordinate of 2 lies 1 from the centre,
  // giving 1 + 2, 1 + 3 and 1 + 4. The x factor is kept in dx.
  auto scale = TMovement::BuildScale(mScale, nullptr, 2, 3, 4, 1, 1, 1);
  ExpectNear(Apply(*scale, {2, 2, 2}), {3, 4, 5});
  EXPECT_EQ(scale->dx, 2);
  // A zero factor would flatten the points onto a plane, which no inverse could undo, so the
  // matrix stays the identity.
  auto zero = TMovement::BuildScale(mScale, nullptr, 0, 3, 4, 1, 1, 1);
  EXPECT_TRUE(MatrixIsIdentity4x4D(zero->theMatrix));
}

// Worked by hand: about the x axis first, then z, counter-clockwise for row vectors.
TEST(Movement, AxisAlignedRotationTurnsAboutXThenYThenZThroughItsCentre)
{
  // The angles are Singles: about 4e-8 off a quarter turn.
  auto near = [](vectord3 a, vectord3 b) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
  };
  // These two points tell the order of the turns. (1, 0, 0) is untouched by the x turn and goes to
  // y by the z turn; with z first it would end at (0, 0, 1).
  auto m = TMovement::BuildComplexAxisAlignedRotation(mRotAll, nullptr, 0, 0, 0, pi / 2, 0,
                                                      pi / 2);
  EXPECT_EQ(m->moveType, mRotAll);
  EXPECT_FLOAT_EQ(m->dtheta, pi / 2);
  near(Apply(*m, {1, 0, 0}), {0, 1, 0});
  near(Apply(*m, {0, 1, 0}), {0, 0, 1});
  // Relative to the centre, (2, 1) is (1, 0); the quarter turn makes it (0, 1), which is (1, 2)
  // after adding the centre back.
  auto about = TMovement::BuildComplexAxisAlignedRotation(mRot, nullptr, 1, 1, 0, 0, 0, pi / 2);
  near(Apply(*about, {2, 1, 5}), {1, 2, 5});
  EXPECT_EQ(about->rotationPt->StoredX(), 1);
}

// The area starts empty and grows with each call. A null list or a null point adds nothing, and an
// element added again is kept as a duplicate, so the three calls give a b c, then a, then a b.
TEST(Movement, AddToAreaAppendsTheListThenThePoint)
{
  TDigPoint a, b, c;
  auto m = TMovement::BuildGeneric(mTrans, nullptr);
  const TMoveArea list{&a, &b};
  m->AddToArea(&list, &c);
  m->AddToArea(nullptr, &a);
  m->AddToArea(&list, nullptr);
  ASSERT_TRUE(m->theArea);
  EXPECT_EQ(*m->theArea, (TMoveArea{&a, &b, &c, &a, &a, &b}));
}

// Keep joins a movement to the last undo entry when the two can be expressed as one; otherwise the
// list grows.
TEST(Movement, MergesTranslationsAndOnlyRotationsAboutTheSameAxis)
{
  TTestMesh record;
  // The offsets add up to (4, 2, 5) in a single entry. The text shows them divided by ten.
  TMovement::BuildTranslation(mTransAll, nullptr, 1, 2, 0)->Keep(record);
  TMovement::BuildTranslation(mTransAll, nullptr, 3, 0, 5)->Keep(record);
  ASSERT_EQ(record.TotalUndo.size(), 1u);
  TMovement& merged = *record.TotalUndo[0];
  ExpectNear(Apply(merged, {0, 0, 0}), {4, 2, 5});
  EXPECT_EQ(merged.AsString(200), "Translate: dx: 0.4, dy: 0.2, dz: 0.5: <All Points>");

  // A rotation cannot join the translation before it, so it opens a second entry; the next one
  // about the same line only raises that entry's angle, 0.1 + 0.2 = 0.3.
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 0}, .axis = {0, 0, 1}, .theta = 0.1, .axisIsDirection = true})
      ->Keep(record);
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 0}, .axis = {0, 0, 1}, .theta = 0.2, .axisIsDirection = true})
      ->Keep(record);
  ASSERT_EQ(record.TotalUndo.size(), 2u);
  EXPECT_NEAR(record.TotalUndo[1]->dtheta, 0.3, 1e-12);
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 5}, .axis = {0, 0, 1}, .theta = 0.2, .axisIsDirection = true})
      ->Keep(record);  // other z on the same z axis line: merged
  ASSERT_EQ(record.TotalUndo.size(), 2u);
  EXPECT_NEAR(record.TotalUndo[1]->dtheta, 0.5, 1e-12);
  // The merged matrix must carry the whole 0.5 radians, not just the summed dtheta. The height 7
  // stays, since the axis is parallel to z.
  ExpectNear(Apply(*record.TotalUndo[1], {1, 0, 7}), {std::cos(0.5), std::sin(0.5), 7});
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 5}, .axis = {1, 0, 0}, .theta = 0.2, .axisIsDirection = true})
      ->Keep(record);  // other axis
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 9}, .axis = {1, 0, 0}, .theta = 0.2, .axisIsDirection = true})
      ->Keep(record);  // other z off the x axis line
  EXPECT_EQ(record.TotalUndo.size(), 4u);

  CompileMovements = false;
  TMovement::BuildRotation(
      mRotAll, nullptr,
      {.centre = {0, 0, 5}, .axis = {1, 0, 0}, .theta = 0.2, .axisIsDirection = true})
      ->Keep(record);
  // Switched on again at once, because a later test expects the flag to be true.
  CompileMovements = true;
  EXPECT_EQ(record.TotalUndo.size(), 5u);
}

// An area lists elements of the template, while the coordinates that move belong to the dataset's
// matching points.
TEST(Movement, AreaMovementsMoveTheirOwnAreaAndUndo)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 100, 200);
  TMoveArea area{&Landmark(*t, 0)};
  auto m = TMovement::BuildTranslation(mTrans, &area, 10, 0, 0);
  // The selection differs from the movement's own area on purpose: only the first point may move,
  // from 100 to 110, and the selection must survive the call.
  d->currentArea = {&Landmark(*t, 1)};
  m->RedoAndKeep(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 110);
  EXPECT_DOUBLE_EQ(d->Points[1]->GetX(), 1);
  EXPECT_EQ(d->currentArea, (std::vector<TXRayElement*>{&Landmark(*t, 1)}));  // restored
  d->TotalUndo.back()->Undo(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 100);

  // With the flag off, the same movement ignores its stored area and shifts the selected second
  // point from 1 to 11.
  MoveOriginalAreas = false;
  m->Redo(*d);  // the current selection instead
  MoveOriginalAreas = true;
  EXPECT_DOUBLE_EQ(d->Points[1]->GetX(), 11);
  EXPECT_EQ(m->AsString(200), "Translate: dx: 1, dy: 0, dz: 0: S");
  MoveOriginalAreas = false;
  EXPECT_EQ(m->AsString(200), "Translate: dx: 1, dy: 0, dz: 0: - Current -");
  MoveOriginalAreas = true;
  // The limit of 20 counts the dots: 8 characters from the start, 3 dots and 9 from the end.
  EXPECT_EQ(m->AsString(20), "Translat... dz: 0: S");  // start and end kept around "..."
}

// A snapshot replays stored coordinates rather than a matrix. undoPList must be filled before the
// change and redoPList after it. The points are then put at (-1, -1), found in neither list, so
// reading 5 and 100 proves that both lists are really written back.
TEST(Movement, SnapshotsRedoAndUndoToTheirCoordinates)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 100, 200);
  auto m = TMovement::BuildSnapshot(mSnapshot);
  d->SaveTransformCoords(m->undoPList);
  d->Points[0]->SetXYZ(5, 5, 0);
  d->SaveTransformCoords(m->redoPList);
  d->Points[0]->SetXYZ(-1, -1, 0);
  m->Redo(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 5);
  m->Undo(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 100);
  EXPECT_EQ(m->AsString(100), "Complex movement: <All Points>");
}

TEST(Movement, WholeObjectMovementsCarryTheLockGroup)
{
  // Declared before the patient, so it is destroyed after the datasets, which hold a bare pointer
  // to it. The patient owns the three records.
  auto t = MakeSampleTemplate();
  auto patient = MakePatient("1", "A");
  auto* a = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  auto* b = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  auto* mesh = static_cast<TTestMesh*>(patient->AddChild(&NewRecord<TTestMesh>));
  for (TXRay* d : {a, b}) {
    d->xRType = t.get();
    // Creates the points from the type's landmarks, so xRType must be set first and coordinates
    // only afterwards.
    d->InitializeType();
    d->Points[0]->SetXYZ(10, 10, 0);
  }
  a->lockGroup = b->lockGroup = mesh->lockGroup = 2;
  auto m = TMovement::BuildTranslation(mTransAll, nullptr, 5, 0, 0);
  m->RedoAndKeep(*a);
  m->RedoAndKeep(*a);  // never merged while the group has other members
  EXPECT_EQ(a->TotalUndo.size(), 2u);
  EXPECT_EQ(b->TotalUndo.size(), 2u);
  EXPECT_EQ(mesh->TotalUndo.size(), 2u);
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 20);
  EXPECT_DOUBLE_EQ(mesh->theMatrix[12], 10);  // placement of a record of another kind
  // Undoing through one member takes the whole group back one step: both datasets from 20 to 15
  // and the mesh offset from 10 to 5.
  a->TotalUndo.back()->Undo(*a);
  EXPECT_DOUBLE_EQ(a->Points[0]->GetX(), 15);
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 15);
  EXPECT_DOUBLE_EQ(mesh->theMatrix[12], 5);
  EXPECT_TRUE(CompileMovements);
}

// With LockedDatasetSelectedArea on, the other tracings of the lock group move only their
// selection and record it as an area movement over that selection, also when undone; a
// scaling resizes every member and is recorded by each.
TEST(Movement, LockedTracingsMoveTheirSelectionAndScaleTogether)
{
  auto t = MakeSampleTemplate();
  auto patient = MakePatient("1", "A");
  auto* a = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  auto* b = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  for (TXRay* d : {a, b}) {
    d->xRType = t.get();
    d->InitializeType();
    d->Points[0]->SetXYZ(10, 10, 0);
    d->Points[1]->SetXYZ(20, 20, 0);
    d->lockGroup = 4;
  }
  b->currentArea = {&Landmark(*t, 0)};
  // The destructor clears the flag even if a fatal assertion leaves the test early. Holding the
  // guard in a unique_ptr lets the test end its effect halfway, before the scaling.
  struct TSelectedAreaOn {
    TSelectedAreaOn() { LockedDatasetSelectedArea = true; }
    ~TSelectedAreaOn() { LockedDatasetSelectedArea = false; }
  };
  auto selectedOnly = std::make_unique<TSelectedAreaOn>();
  // The first tracing moves whole, 20 to 25. The second moves only its selected point, 10 to 15,
  // and its other point stays at 20.
  TMovement::BuildTranslation(mTransAll, nullptr, 5, 0, 0)->RedoAndKeep(*a);
  EXPECT_DOUBLE_EQ(a->Points[1]->GetX(), 25);
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 15);
  EXPECT_DOUBLE_EQ(b->Points[1]->GetX(), 20);
  ASSERT_EQ(b->TotalUndo.size(), 1u);
  const TMovement& kept = *b->TotalUndo[0];
  EXPECT_EQ(kept.moveType, mTrans);
  ASSERT_NE(kept.theArea, nullptr);
  EXPECT_EQ(*kept.theArea, TMoveArea{&Landmark(*t, 0)});
  ExpectNear(Apply(kept, {0, 0, 0}), {5, 0, 0});
  // Undone while the flag is still on, then the guard is released.
  a->TotalUndo.back()->Undo(*a);
  selectedOnly.reset();
  EXPECT_DOUBLE_EQ(a->Points[1]->GetX(), 20);
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 10);
  EXPECT_DOUBLE_EQ(b->Points[1]->GetX(), 20);

  // Scales by 2 about (10, 10): the first point sits on the centre and stays, the second goes to
  // 10 + 2 x 10 = 30. The second tracing still has a selection, yet its unselected point is scaled
  // too.
  TMovement::BuildScale(mScale, nullptr, 2, 2, 1, 10, 10, 0)->RedoAndKeep(*a);
  for (TXRay* d : {a, b}) {
    EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 10);
    EXPECT_DOUBLE_EQ(d->Points[1]->GetY(), 30);
    EXPECT_EQ(d->TotalUndo.back()->moveType, mScale);
  }
  // Undone from the other tracing this time, and the first one follows.
  b->TotalUndo.back()->Undo(*b);
  EXPECT_DOUBLE_EQ(a->Points[1]->GetY(), 20);
  EXPECT_DOUBLE_EQ(b->Points[1]->GetY(), 20);
}

// Placing the selected record moves a locked dataset whole, or only its selection while
// LockedDatasetSelectedArea is on; nothing is recorded for undo.
TEST(Movement, PlacementOfTheSelectedRecordMovesLockedDatasets)
{
  auto t = MakeSampleTemplate();
  for (bool selectedOnly : {false, true}) {
    SCOPED_TRACE(selectedOnly);
    auto patient = MakePatient("1", "A");
    auto* mesh = static_cast<TTestMesh*>(patient->AddChild(&NewRecord<TTestMesh>));
    auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
    d->xRType = t.get();
    d->InitializeType();
    d->Points[0]->SetXYZ(10, 10, 0);
    d->Points[1]->SetXYZ(20, 20, 0);
    d->currentArea = {&Landmark(*t, 0)};
    mesh->lockGroup = d->lockGroup = 3;
    patient->SelectedChild = mesh;
    LockedDatasetSelectedArea = selectedOnly;
    // The mesh is the selected record and starts without an offset, so placing it at x = 5 shifts
    // the locked dataset by 5.
    patient->SetChildPosition(5, 0, 0);
    LockedDatasetSelectedArea = false;
    EXPECT_DOUBLE_EQ(mesh->theMatrix[12], 5);
    EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 15);
    EXPECT_DOUBLE_EQ(d->Points[1]->GetX(), selectedOnly ? 20 : 25);
    EXPECT_TRUE(mesh->TotalUndo.empty());
    EXPECT_TRUE(d->TotalUndo.empty());
  }
}

}  // namespace

namespace {

// The mirror lies at x = 50, so 100 becomes 0 and the snake point at 1 becomes 99. Undo leaves the
// entry in TotalUndo, which is why the same entry can be redone.
TEST(Movement, DatasetFlipUndoAndRedo)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 100, 200);
  auto flip = TMovement::BuildFlip(mFlipHAll, nullptr, 0, 50);
  flip->RedoAndKeep(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 0);
  EXPECT_DOUBLE_EQ(d->Snakes[0]->activePoints[1]->GetX(), 99);
  EXPECT_FALSE(d->Points[2]->GetValid());  // invalid points stay where they are
  EXPECT_EQ(d->TotalUndo.back()->AsString(100), "Flip Horizontal: <All Points>");
  d->TotalUndo.back()->Undo(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 100);
  d->TotalUndo.back()->Redo(*d);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 0);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetY(), 200);
}

}  // namespace

namespace {

// Rotations about axes through centres against scipy's Rotation
// (tests/tools/document_tracing_rotation.py).
TEST(Movement, RotationsMatchTheReference)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/rotations.txt");
  ASSERT_TRUE(in);
  int cases = 0;
  double v[13];
  // Each case is 13 numbers: centre, axis direction, angle, point, expected point. The loop ends
  // when no further case begins.
  while (in >> v[0]) {
    for (int i = 1; i < 13; ++i) in >> v[i];
    // The file gives a direction, but axisIsDirection is false here, so the centre is added to
    // make it a second point on the axis.
    auto m = TMovement::BuildRotation(mRot, nullptr,
                                      {.centre = {v[0], v[1], v[2]},
                                       .axis = {v[0] + v[3], v[1] + v[4], v[2] + v[5]},
                                       .theta = v[6],
                                       .axisIsDirection = false});
    const vectord3 r = MatrixTransformPoint3D({v[7], v[8], v[9]}, m->theMatrix);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[size_t(i)], v[10 + i], 1e-5) << "case " << cases;
    ++cases;
  }
  // Guards against an empty or cut file, which would otherwise pass without comparing anything;
  // adding a case means raising this count.
  EXPECT_EQ(cases, 4);
}

}  // namespace
