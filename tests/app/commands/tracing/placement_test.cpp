/*
 * Exercises the commands that move traced datasets and placed objects: superimposing, orientating,
 * aligning to a ruler, resetting, projecting onto a reference and placing the pivot. The tests
 * build patients, datasets and objects through the fixture, run a command by its action name or by
 * a direct call, then compare coordinates or matrices with values worked out by hand. Refusals are
 * read back from the fake dialog `ask` or from the console rows. TotalUndo ties the tests
 * together: its length shows how many steps a command recorded, and undoing those steps newest
 * first must restore the old position. Ruler, pivot and settings values live in globals, so tests
 * set the ones they need before the command runs.
 */
#include <QAction>
#include <QListWidget>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/movement_form.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "document/elements/movement.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "support/nan_value.h"
#include "volume/slices/vol_slice.h"
#include "tracing_test_support.h"

namespace {

// Compares x and y only; tests that care about depth read GetZ themselves.
void ExpectNear(const std::array<double, 2>& actual, const std::array<double, 2>& expected)
{
  EXPECT_NEAR(actual[0], expected[0], 1e-6);
  EXPECT_NEAR(actual[1], expected[1], 1e-6);
}

double Distance(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

TEST_F(TracingCommandTest, SuperimposeMovesTheShownDatasetsOfShownPatientsOntoTheCurrent)
{
  // "On S-N at S" (centred angle) with Me as its third point: S onto S, then the angle
  // N-S-Me bisected onto the current one. The moved tracing is the current one turned by
  // a quarter turn and shifted, so it must land exactly on it.
  TQXPatient& second = NewPatient("2");
  // Seen from S, N lies at (0, 50) and Me at (-50, 0), against (50, 0) and (0, 50) in the current
  // tracing. The bisectors point along (-1, 1) and (1, 1), so the fit is a turn by -90 degrees
  // plus the shift of S from (110, 120) to (10, 20).
  TXRay& moved = NewDataset(second, EveryKind, {{110, 120}, {110, 170}, {60, 120}});
  auto& supimp = static_cast<TXRPointElement&>(*moved.xRType->Supimps.front());
  // The third reference has index 2. The cast is unchecked, so the template's first
  // superimposition has to be a TXRPointElement.
  supimp.SetRef(2, moved.xRType->DigPoints[2].get());
  TXRay& hidden = NewDataset(second, EveryKind, {{110, 120}, {110, 170}});
  // This dataset and the next ones each break one condition for being moved while their patients
  // or positions stay ordinary, so a failure points at a single rule.
  hidden.FVisible = false;
  TXRay& digitizing = NewDataset(second, EveryKind, {{110, 120}, {110, 170}});
  digitizing.Digitizing = true;
  // A NaN coordinate stands for a point that was never placed. This dataset is reported in the
  // console instead of being moved.
  TXRay& invalid = NewDataset(second, EveryKind, {{kNaN, 0}, {110, 170}, {60, 120}});
  TQXPatient& locked = NewPatient("3");
  TXRay& lockedDataset = NewDataset(locked, EveryKind, {{110, 120}, {110, 170}});
  // A lock needs a partner: this empty dataset shares group 1 with lockedDataset, and that makes
  // the latter refuse to move alone.
  NewDataset(locked, Ceph, {}).lockGroup = 1;
  lockedDataset.lockGroup = 1;
  TQXPatient& hiddenPatient = NewPatient("4");
  TXRay& ofHiddenPatient = NewDataset(hiddenPatient, EveryKind, {{110, 120}, {110, 170}});
  // The dataset itself stays visible, so the patient's flag alone has to keep it out.
  hiddenPatient.Visible = false;
  TQXPatient& current = NewPatient("1");
  // Created last and with no selection made afterwards, this is the dataset the command takes as
  // its fixed target.
  TXRay& cur = NewDataset(current, EveryKind, {{10, 20}, {60, 20}, {10, 70}});

  Trigger("ActionSuperimpose");
  ExpectNear(XY(moved, 0), {10, 20});
  ExpectNear(XY(moved, 1), {60, 20});
  ExpectNear(XY(moved, 2), {10, 70});
  EXPECT_FALSE(moved.TotalUndo.empty());
  // `invalid` is not in this list because its first point has no coordinates to compare; the
  // console message covers it.
  for (TXRay* still : {&hidden, &digitizing, &lockedDataset, &ofHiddenPatient}) {
    ExpectNear(XY(*still, 0), {110, 120});
    EXPECT_TRUE(still->TotalUndo.empty());
  }
  EXPECT_TRUE(ConsoleHas("Dataset \"" + invalid.Title() +
                         "\" could not be superimposed because some points are not valid."));
  EXPECT_TRUE(ConsoleHas("Dataset \"" + lockedDataset.Title() +
                         "\" could not be superimposed because it is locked to another dataset."));
  ExpectNear(XY(cur, 0), {10, 20});

  // Undoing the recorded movements in reverse puts the dataset back.
  for (auto it = moved.TotalUndo.rbegin(); it != moved.TotalUndo.rend(); ++it) (*it)->Undo(moved);
  // The loop above undoes the movements without removing them from TotalUndo, so from here on
  // positions are meaningful but the length of the list is not.
  ExpectNear(XY(moved, 0), {110, 120});
  ExpectNear(XY(moved, 1), {110, 170});

  // An unusable target stops the whole command, so this is told in a box, whereas one bad dataset
  // among those to be moved only gets a console line.
  cur.Points[1]->SetValid(false);
  Trigger("ActionSuperimpose");
  EXPECT_EQ(ask->shown.back(), "Cannot superimpose. Points not valid.");
  ExpectNear(XY(moved, 0), {110, 120});
}

TEST_F(TracingCommandTest, SuperimposeOnReferenceMovesEveryDatasetOfTheCurrentPatient)
{
  // The first superimposition of the reference's template; S and N alone give a pure
  // shift here (the moved datasets are the reference shifted by (100, 100)).
  TQXPatient& patient = NewPatient("1");
  TXRay& hidden = NewDataset(patient, EveryKind, {{110, 120}, {160, 120}});
  hidden.FVisible = false;
  TXRay& shown = NewDataset(patient, EveryKind, {{110, 120}, {160, 120}});
  // S is left invalid at first so that the same reference can show the refusal and then, once S is
  // set, the success.
  TXRay& reference = NewDataset(patient, EveryKind, {{kNaN, 0}, {60, 20}});
  open->ReferenceDataset = &reference;
  Trigger("ActionSuperimposeOnRef");
  EXPECT_TRUE(ConsoleHas("Cannot superimpose. Points not valid."));
  EXPECT_TRUE(ask->shown.empty()) << "console only";
  ExpectNear(XY(shown, 0), {110, 120});

  reference.Points[0]->SetXYZ(10, 20, 0);
  Trigger("ActionSuperimposeOnRef");
  // The hidden dataset moves as well, unlike with ActionSuperimpose, which skips it. Both shift by
  // (10 - 110, 20 - 120) = (-100, -100).
  for (TXRay* moved : {&hidden, &shown}) {
    ExpectNear(XY(*moved, 0), {10, 20});
    ExpectNear(XY(*moved, 1), {60, 20});
  }
}

TEST_F(TracingCommandTest, WithAutoVtoTheSoftTissueFollowsItsMasterByItsPercentages)
{
  // "Soft chin": Go follows Me by 0.9 % of a move to +x and 0.5 % of a move to -y.
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 20}, {40, 80}, {0, 0}});
  const TMoveArea chin{dataset.xRType->DigPoints[2].get()};
  dataset.currentArea = chin;
  // The first pass runs with AutoVTO off and must leave Go alone; the second has it on. Me moves
  // both times, from (40, 80) to (140, -20) and then to (240, -120).
  for (bool vto : {false, true}) {
    AutoVTO = vto;
    auto move = TMovement::BuildTranslation(mTrans, &chin, 100, -100, 0);
    DoTheMovement(*open, *move, dataset);
  }
  ExpectNear(XY(dataset, 2), {240, -120});
  // Only the second pass counts: 0.9 % of 100 is 0.9 and 0.5 % of -100 is -0.5. Had Go followed in
  // both passes, it would stand at (1.8, -1).
  ExpectNear(XY(dataset, 3), {0.9, -0.5});
  EXPECT_EQ(dataset.TotalUndo.size(), 2u) << "the moves of Me compiled into one, then Go's";
}

TEST_F(TracingCommandTest, OrientateTurnsTheLineHorizontalAsOneUndoableStep)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{0, 0}, {30, 40}});
  Trigger("ActionOrientate");
  // "S-N horizontal": the 3-4-5 line keeps its length of 50 and lies along x.
  EXPECT_NEAR(XY(dataset, 0)[1], XY(dataset, 1)[1], 1e-6);
  // Equal y values alone would also hold if both points collapsed onto one, so the length is
  // checked too.
  EXPECT_NEAR(Distance(XY(dataset, 0), XY(dataset, 1)), 50, 1e-6);
  ASSERT_FALSE(dataset.TotalUndo.empty());
  for (auto it = dataset.TotalUndo.rbegin(); it != dataset.TotalUndo.rend(); ++it)
    (*it)->Undo(dataset);
  ExpectNear(XY(dataset, 1), {30, 40});

  // "Orientate..." offers the template's orientations.
  ask->choice = 0;
  // Choice 0 makes the fake dialog pick the first entry of the offered list.
  Trigger("ActionOrientateSelect");
  EXPECT_THAT(ask->choices, ::testing::ElementsAre("S-N horizontal"));
  EXPECT_EQ(ask->shown.back(), "Select Orientation:");
  EXPECT_NEAR(XY(dataset, 0)[1], XY(dataset, 1)[1], 1e-6);

  // A name that the template lacks is reported in the console.
  Orientate(*open, *ask, &dataset, "Nope", false);
  EXPECT_TRUE(ConsoleHas("'Nope': No such Orientation found."));
}

TEST_F(TracingCommandTest, OrientateCurrentAppliesTheFirstOrientationSilently)
{
  TQXPatient& patient = NewPatient("1");
  // Only S is placed, so the S-N line has no second end. The call must then do nothing, without a
  // box or an undo step.
  TXRay& invalid = NewDataset(patient, EveryKind, {{0, 0}});
  OrientateCurrent(*open);
  EXPECT_TRUE(invalid.TotalUndo.empty());
  EXPECT_TRUE(ask->shown.empty());
  TXRay& dataset = NewDataset(patient, EveryKind, {{0, 0}, {30, 40}});
  Trigger("ActionShowMovementWin");
  TMovementForm& history = form->MovementWindow();
  ASSERT_TRUE(history.isVisible());
  // The list has to start empty, otherwise the later count above zero would not show that the
  // orientation refreshed the open window.
  ASSERT_EQ(history.ListBox->count(), 0);
  OrientateCurrent(*open);
  EXPECT_NEAR(XY(dataset, 0)[1], XY(dataset, 1)[1], 1e-6);
  EXPECT_NEAR(Distance(XY(dataset, 0), XY(dataset, 1)), 50, 1e-6);
  EXPECT_FALSE(dataset.TotalUndo.empty());
  EXPECT_GT(history.ListBox->count(), 0) << "the movement history shows the orientation";
  history.close();

  // "Auto Orientate" after a failed Open Template leaves the current dataset alone.
  RadiographSettings.autoOrientate = true;
  dataset.Points[1]->SetXYZ(30, 40, 0);
  // With no file to return, the dialog acts as if cancelled and the template does not open. The
  // coordinates set just above must then survive bit for bit, which is why the comparison is
  // exact.
  ask->file.reset();
  Trigger("ActionOpenType");
  EXPECT_EQ(XY(dataset, 1), (std::array<double, 2>{30, 40}));
}

TEST_F(TracingCommandTest, UndoAndRedoStepThroughTheSelectedObjectsMovements)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{0, 0}, {30, 40}});
  Trigger("ActionOrientate");
  const std::array<double, 2> oriented = XY(dataset, 1);
  const size_t steps = dataset.TotalUndo.size();
  ASSERT_GT(steps, 0u);
  // Runs steps + 1 times, so the last trigger meets an empty undo list. TotalRedo must still hold
  // exactly `steps` entries afterwards, not one more.
  for (size_t i = 0; i <= steps; ++i) Trigger("ActionUndoLast");  // one more does nothing
  ExpectNear(XY(dataset, 1), {30, 40});
  EXPECT_TRUE(dataset.TotalUndo.empty());
  EXPECT_EQ(dataset.TotalRedo.size(), steps);
  for (size_t i = 0; i < steps; ++i) Trigger("ActionRedoLast");
  ExpectNear(XY(dataset, 1), oriented);
  EXPECT_EQ(dataset.TotalUndo.size(), steps);
}

TEST_F(TracingCommandTest, OrientateAllReportsEachDatasetWithInvalidPoints)
{
  TQXPatient& patient = NewPatient("1");
  for (int i = 0; i < 3; ++i) NewDataset(patient, EveryKind, {{1, 1}});
  // The console may already hold lines from the setup, so only those added after this count are
  // searched.
  const size_t before = ConsoleLines(*form).size();
  Trigger("ActionOrientateAllDatasets");
  // One box per dataset: a failure in the first must not stop the loop over the others. The
  // console has to carry the same three messages.
  EXPECT_EQ(std::count(ask->shown.begin(), ask->shown.end(), "Cannot orientate. Points not valid."),
            3);
  const std::vector<std::string> lines = ConsoleLines(*form);
  EXPECT_EQ(
      std::count(lines.begin() + long(before), lines.end(), "Cannot orientate. Points not valid."),
      3);
}

class TracingAlignTest : public TracingCommandTest {
protected:
  // Each call adds a new patient and object and selects it, so the cases of a table start with an
  // empty undo list and do not build on each other's turns.
  TPlacedObject& SelectedObject()
  {
    TQXPatient& patient = NewPatient("1");
    auto& object = static_cast<TPlacedObject&>(*patient.AddChild(&NewRecord<TPlacedObject>));
    open->SetSelected(&patient, &object);
    return object;
  }
  // Ruler3DPoints holds two points as six floats, x, y, z of the first and then of the second. The
  // result is second minus first, widened to double before subtracting.
  static vectord3 RulerVector()
  {
    return {double(Ruler3DPoints[3]) - Ruler3DPoints[0],
            double(Ruler3DPoints[4]) - Ruler3DPoints[1],
            double(Ruler3DPoints[5]) - Ruler3DPoints[2]};
  }
  // The ruler starts at (1, 2, 3) and not at the origin, so code that mistook an end point for the
  // direction would fail. For d = (0, 10, 0) the end is (1, 12, 3).
  static void SetRuler(const vectord3& d)
  {
    Ruler3DPoints = {1, 2, 3, float(1 + d[0]), float(2 + d[1]), float(3 + d[2])};
  }
};

TEST_F(TracingAlignTest, AlignAlongAnAxisTurnsTheRulerOntoItEvenWhenItPointsTheOtherWay)
{
  struct TCase {
    const char* action;
    vectord3 d;
    vectord3 expected;
  };
  // The expected vector has the ruler's own length on the target axis: (3, 4, 12) has length 13
  // and becomes (0, 0, 13).
  const TCase cases[] = {
      {"ActionAlignAxisX", {0, 10, 0}, {10, 0, 0}},
      {"ActionAlignAxisX", {-10, 0, 0}, {10, 0, 0}},  // exactly opposite: half a turn
      {"ActionAlignAxisY", {0, -4, 0}, {0, 4, 0}},
      {"ActionAlignAxisZ", {0, 0, -7}, {0, 0, 7}},
      {"ActionAlignAxisX", {5, 0, 0}, {5, 0, 0}},  // already along: a turn by nothing
      {"ActionAlignAxisZ", {3, 4, 12}, {0, 0, 13}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    TPlacedObject& object = SelectedObject();
    SetRuler(c.d);
    Trigger(c.action);
    // One movement is recorded even when the ruler already lies along the axis.
    ASSERT_EQ(object.TotalUndo.size(), 1u);
    // The object and the ruler must turn together, so both are checked. The ruler gets the wider
    // tolerance because its ends are stored as floats.
    const vectord3 turned = MatrixTransformDirection3D(c.d, object.theMatrix);
    const vectord3 ruler = RulerVector();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(turned[k], c.expected[k], 1e-5);
      EXPECT_NEAR(ruler[k], c.expected[k], 1e-4);
    }
    // For a parallel or opposite ruler the cross product with the axis is zero, and normalising it
    // would give NaN. The direction check does not read the translation elements, so the whole
    // matrix is tested here.
    for (double v : object.theMatrix) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(TracingAlignTest, RotateToAPlaneBringsTheRulerIntoThePlaneAboutTheNamedAxis)
{
  struct TCase {
    const char* action;
    int axis;  // the component kept
    int zero;  // the component that vanishes
  };
  // Turning about z keeps the z component, so ActionAlignZtoZX takes (1, 2, 3) to y = 0 with z
  // still 3 and x = 2.236 or -2.236, since 1 + 4 = 5. The sign is left open by the checks below.
  const TCase cases[] = {{"ActionAlignZtoZX", 2, 1}, {"ActionAlignZtoZY", 2, 0},
                         {"ActionAlignXtoXZ", 0, 1}, {"ActionAlignXtoXY", 0, 2},
                         {"ActionAlignYtoYZ", 1, 0}, {"ActionAlignYtoYX", 1, 2}};
  const vectord3 d{1, 2, 3};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    TPlacedObject& object = SelectedObject();
    SetRuler(d);
    Trigger(c.action);
    const vectord3 turned = MatrixTransformDirection3D(d, object.theMatrix);
    EXPECT_NEAR(turned[c.zero], 0, 1e-5);
    EXPECT_NEAR(turned[c.axis], d[c.axis], 1e-5);
    EXPECT_NEAR(std::hypot(turned[0], turned[1], turned[2]), std::sqrt(14.0), 1e-5);
  }
}

TEST_F(TracingAlignTest, TheTurnIsShownInSevenDegreeFramesBeforeOneRecordedMovement)
{
  struct TCase {
    double degrees;
    std::vector<double> frames;  // Floor(degrees / 7) frames, at 0, 7, 14 ... degrees
  };
  // 20 / 7 gives 2 whole frames, at 0 and 7 degrees; 90 / 7 gives 12, ending at 77. Below 7
  // degrees there is no frame at all, yet the final movement is still recorded.
  const TCase cases[] = {
      {0, {}}, {6.9, {}}, {20, {0, 7}}, {90, {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    TPlacedObject& object = SelectedObject();
    const double a = c.degrees * M_PI / 180;
    // A ruler of length 10 in the xy plane, `a` away from the x axis, so the align has to turn it
    // by exactly that angle.
    const vectord3 d{10 * std::cos(a), 10 * std::sin(a), 0};
    SetRuler(d);
    std::vector<double> shown;
    // Each frame: the object turned back towards x by the frame's angle, nothing recorded.
    AlignAxis(*open, 0, Ruler3DPoints, [&] {
      const vectord3 turned = MatrixTransformDirection3D(d, object.theMatrix);
      // The angle turned so far is the start angle minus the one left: at 20 degrees, a frame with
      // 13 left gives 7. Rounding to a millionth of a degree lets the list be compared exactly.
      shown.push_back(std::round((a - std::atan2(turned[1], turned[0])) * 180 / M_PI * 1e6) / 1e6);
      EXPECT_TRUE(object.TotalUndo.empty());
    });
    EXPECT_EQ(shown, c.frames);
    ASSERT_EQ(object.TotalUndo.size(), 1u);
    const vectord3 turned = MatrixTransformDirection3D(d, object.theMatrix);
    // The last frame stops short of the goal, at 7 of 20 degrees for instance; the recorded
    // movement must cover the full angle.
    EXPECT_NEAR(turned[0], 10, 1e-5);
    EXPECT_NEAR(turned[1], 0, 1e-5);
  }
}

TEST_F(TracingAlignTest, CoincidentRulerPointsChangeNothing)
{
  TPlacedObject& object = SelectedObject();
  // A ruler of zero length has no direction to align. Unlike the ruler that already lies along its
  // axis, this leaves no undo entry.
  SetRuler({0, 0, 0});
  Trigger("ActionAlignAxisX");
  Trigger("ActionAlignZtoZX");
  EXPECT_TRUE(object.TotalUndo.empty());
}

TEST_F(TracingAlignTest, ResetPositionIsRecordedAndUndoesBack)
{
  TPlacedObject& object = SelectedObject();
  TranslateObject(*open, &object, 0, 0, 0);
  EXPECT_TRUE(object.TotalUndo.empty()) << "already there";
  TranslateObject(*open, &object, 5, 6, 7);
  RotateObject(*open, &object, 0, 0, 0.5);
  ScaleObject(*open, &object, 2, 2, 2);
  ASSERT_EQ(object.TotalUndo.size(), 3u);
  // The x shift is still 5 after the turn and the scaling, so both act about the object's own
  // origin. Element 0 is then 2 * cos(0.5), about 1.755.
  EXPECT_NEAR(object.theMatrix[12], 5, 1e-9);
  EXPECT_NEAR(object.theMatrix[0], 2 * std::cos(0.5), 1e-9);
  const TMatrix4d placed = object.theMatrix;

  Trigger("ActionMoveReset");
  EXPECT_EQ(object.theMatrix, MatrixIdentity4x4D());
  // The reset adds three movements to the three placing steps instead of clearing the history.
  ASSERT_EQ(object.TotalUndo.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    object.TotalUndo.back()->Undo(object);
    // Undo changes the object but leaves the entry in the list, so the test removes it to reach
    // the one before.
    object.TotalUndo.pop_back();
  }
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(object.theMatrix[i], placed[i], 1e-9) << i;
}

TEST_F(TracingCommandTest, ImageUndoRedoSwapsTheSelectedImageBackAndForth)
{
  TQXPatient& patient = NewPatient("1");
  auto& image = static_cast<TRawImage&>(*patient.AddChild(&NewRecord<TRawImage>));
  open->SetSelected(&patient, &image);
  // An image without pixels: the rule disables the action; the command's own checks run.
  RunCommand("ActionImageUndoRedo");
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None) << "nothing saved: nothing swapped";
  // Calling this is enough to leave the None state, even without pixels. From then on each run
  // flips the flag, first to Redo and then back to Undo.
  image.ImageToUndo(nullptr);
  RunCommand("ActionImageUndoRedo");
  EXPECT_EQ(image.imageUndoFlag, tImUndo_Redo);
  RunCommand("ActionImageUndoRedo");
  EXPECT_EQ(image.imageUndoFlag, tImUndo_Undo);
}

TEST_F(TracingCommandTest, ProjectionMovesTheSelectionOntoTheReferenceImagesPlane)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  Trigger("ActionCoordsProject");
  EXPECT_EQ(ask->shown.back(), "No Reference Object has been specified.");

  // The image lies in the plane z = 5: orthogonal projection keeps x and y.
  auto& image = static_cast<TRawImage&>(*patient.AddChild(&NewRecord<TRawImage>));
  // Element 14 is the z shift of the matrix.
  image.theMatrix[14] = 5;
  // Adding the image must not decide what the command works on, so the dataset is selected again.
  open->SetSelected(&patient, &dataset);
  // The depth 2.5 differs from the plane's 5, so the move shows, and both numbers are exact in
  // binary, so the undo can be compared without a tolerance.
  dataset.Points[2]->SetXYZ(40, 80, 2.5);
  Trigger("ActionCoordsProject");
  // The reference is filled in although the command then stops for want of a selection.
  EXPECT_EQ(open->ReferenceObject, &image) << "the only image is taken";
  EXPECT_EQ(ask->shown.back(),
            "No points or curves selected | Select some points and/or curves and try again");

  // Me is valid and Go was never placed, so one selection covers both the moved and the skipped
  // case.
  dataset.currentArea = {dataset.xRType->DigPoints[2].get(), dataset.xRType->DigPoints[3].get()};
  Trigger("ActionCoordsProject");
  EXPECT_EQ(XY(dataset, 2), (std::array<double, 2>{40, 80}));
  EXPECT_NEAR(dataset.Points[2]->GetZ(), 5, 1e-6);
  EXPECT_FALSE(dataset.Points[3]->GetValid()) << "an invalid point is not moved";
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  dataset.TotalUndo.back()->Undo(dataset);
  EXPECT_EQ(dataset.Points[2]->GetZ(), 2.5);
}

// A volume slice as the reference object: points and curves go onto its active plane.
TEST_F(TracingCommandTest, ProjectionOntoAVolumeSliceTakesItsActivePlane)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  auto& slice = static_cast<TVolSlice&>(*patient.AddChild(&NewRecord<TVolSlice>));
  slice.activeSlice = {true, false, false, false};  // plane 0 lies in x = 0
  TDigSnake& curve = *dataset.Snakes[0];
  curve.SetNumberOfPoints(0);
  // Both curve points share y = 40 and differ only in x, so on the plane x = 0 they both arrive at
  // (0, 40).
  for (double x : {30.0, 50.0}) curve.AddPoint(x, 40, 0, -1);
  curve.isDirty = true;
  open->SetSelected(&patient, &dataset);
  // Mixes a landmark and a curve, so one run covers both kinds: N goes from (60, 25) to (0, 25).
  dataset.currentArea = {dataset.xRType->DigPoints[1].get(), dataset.xRType->DigSnakes[0].get()};
  Trigger("ActionCoordsProject");
  EXPECT_EQ(open->ReferenceObject, &slice) << "the only slice is taken";
  EXPECT_NEAR(dataset.Points[1]->GetX(), 0, 1e-9);
  EXPECT_NEAR(dataset.Points[1]->GetY(), 25, 1e-9);
  for (TXROwnedPoint* p : curve.activePoints) {
    EXPECT_NEAR(p->GetX(), 0, 1e-9);
    EXPECT_NEAR(p->GetY(), 40, 1e-9);
  }
}

TEST_F(TracingCommandTest, RelocationNeedsAReferenceAndASelectionAndIsOneUndoStep)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  Trigger("ActionDigCoordsRelocateOnObj");
  EXPECT_EQ(ask->shown.back(), "No Reference Object has been specified.");
  auto& image = *patient.AddChild(&NewRecord<TRawImage>);
  // The reference is set by hand here, and the next trigger gets past the reference check to the
  // selection check.
  open->ReferenceObject = &image;
  open->SetSelected(&patient, &dataset);
  Trigger("ActionDigCoordsRelocateOnObj");
  EXPECT_EQ(ask->shown.back(),
            "No points or curves selected | Select some points and/or curves and try again");
  EXPECT_TRUE(dataset.TotalUndo.empty());
  // Relocation follows meshes only: on an image the selection stays where it is.
  dataset.currentArea = {dataset.xRType->DigPoints[0].get(), dataset.xRType->DigSnakes[0].get()};
  Trigger("ActionDigCoordsRelocateOnObj");
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  // A step is recorded even though no coordinate changed.
  EXPECT_EQ(dataset.TotalUndo.size(), 1u);
}

TEST_F(TracingAlignTest, PivotFollowsTheRotationAxisOrReturnsToTheWorldAxes)
{
  struct TCase {
    vector3 first, second;
    vectord3 x;  // where the pivot's x axis points
    vectord3 point;
  };
  // The pivot sits midway between the two axis points and its x axis runs from the first to the
  // second: from x = 2 to x = -8 gives the point -3 and the direction (-1, 0, 0).
  const TCase cases[] = {{{0, 0, 0}, {0, 0, 10}, {0, 0, 1}, {0, 0, 5}},
                         {{2, 0, 0}, {-8, 0, 0}, {-1, 0, 0}, {-3, 0, 0}}};
  for (const TCase& c : cases) {
    RotationCentre3D = c.first;
    RotationAxisPt3D = c.second;
    Trigger("ActionPivotAlignRotAxis");
    const vectord3 x = MatrixTransformDirection3D({1, 0, 0}, GizmoMatrix);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(x[k], c.x[k], 1e-9);
      EXPECT_NEAR(PivotPoint[k], c.point[k], 1e-9);
    }
  }
  // Only the axes return to the world's; the point keeps the -3 left by the last case, so this
  // check depends on the order of the table.
  Trigger("ActionPivotReset");
  EXPECT_EQ(GizmoMatrix, MatrixIdentity4x4D());
  EXPECT_NEAR(PivotPoint[0], -3, 1e-9) << "the point stays";
}

}  // namespace
