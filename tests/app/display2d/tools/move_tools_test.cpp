#include <gtest/gtest.h>

#include "app/display2d/tools/life_size.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/settings/settings_values.h"
#include "document/elements/movement.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "tools_fixture.h"

namespace {

void ExpectAtPoint(TFloatPoint p, double x, double y)
{
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// Selects the named area of the dataset.
void SelectArea(TFakeToolHost& host, const char* name)
{
  host.dataset->currentArea = {host.type->FindElement(name, xrArea)};
  host.dataset->UpdateMarkers();
}

struct SettingsGuard {
  ~SettingsGuard()
  {
    ViewSettings.snapMovements = false;
    AutoVTO = false;
  }
};

}  // namespace

// One drag of the Translate tool over the area Back (the landmark B at 300, 100).
TEST(MoveTools, TranslateFollowsConstraintAndSnapping)
{
  struct Case {
    int32_t constraint;
    bool snap;
    double dx, dy;
    double bx, by;
    const char* readout;
  };
  const Case cases[] = {
      {0, false, 30, -20, 330, 80, "dx: 3.000 dy: -2.000 dist: 3.606 (mm)"},
      {1, false, 30, -20, 330, 100, "dx: 3.000 dy: 0.000 dist: 3.000 (mm)"},
      {2, false, 30, -20, 300, 80, "dx: 0.000 dy: -2.000 dist: 2.000 (mm)"},
      {3, false, 30, -20, 300, 100, ""},  // along z: nothing moves in 2D
      {0, true, 4, 4, 300, 100, ""},  // under half a millimetre never moves
      {0, true, 16, -6, 320, 90, "dx: 2.000 dy: -1.000 dist: 2.236 (mm)"},
  };
  SettingsGuard guard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readout);
    TFakeToolHost host;
    TTools2D tools(host);
    tools.Selection.Select(toolTranslate);
    tools.Selection.TranslateConstraint = c.constraint;
    ViewSettings.snapMovements = c.snap;
    SelectArea(host, "Back");
    host.dataset->Dirty = false;
    tools.DisplayMouseDown(Press(mbLeft, 500, 500));
    tools.DisplayMouseMove(Drag(500 + c.dx, 500 + c.dy));
    ExpectAtPoint(host.Point(1), c.bx, c.by);
    ExpectAtPoint(host.Point(0), 100, 100);
    EXPECT_EQ(host.status[0], c.readout);
    EXPECT_FALSE(host.dataset->Dirty) << "intermediate steps mark nothing";
    tools.DisplayMouseUp(Press(mbLeft, 500 + c.dx, 500 + c.dy));
    ExpectAtPoint(host.Point(1), c.bx, c.by);
    ASSERT_EQ(host.dataset->TotalUndo.size(), 1u) << "one undo step per drag";
    host.dataset->TotalUndo.back()->Undo(*host.dataset);
    ExpectAtPoint(host.Point(1), 300, 100);
  }
}

TEST(MoveTools, EscapeRestoresCoordinatesSelectionAndUndoList)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolTranslate);
  SelectArea(host, "Back");
  const size_t undoBefore = host.dataset->TotalUndo.size();
  // Grab the landmark A by its marker: only A moves, Back is selected again afterwards.
  host.dataset->currentArea.push_back(host.type->DigPointAt(0));
  host.dataset->UpdateMarkers();
  tools.DisplayMouseDown(Press(mbLeft, 100, 100));
  EXPECT_EQ(host.dataset->currentArea.size(), 1u);
  tools.DisplayMouseMove(Drag(150, 120));
  ExpectAtPoint(host.Point(0), 150, 120);
  ExpectAtPoint(host.Point(1), 300, 100);
  tools.TranslateRotateCancel();
  ExpectAtPoint(host.Point(0), 100, 100);
  EXPECT_EQ(host.dataset->TotalUndo.size(), undoBefore);
  EXPECT_EQ(host.dataset->currentArea.size(), 2u);
  EXPECT_EQ(host.status[0], "Movement cancelled");
  EXPECT_EQ(host.hint, "|Movement cancelled");
  EXPECT_FALSE(tools.ToolDragging);
}

TEST(MoveTools, MarkerDragMovesOnePointAndRestoresSelection)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolTranslate);
  SelectArea(host, "Front");  // A and the curve
  tools.DisplayMouseDown(Press(mbLeft, 100, 100));
  tools.DisplayMouseMove(Drag(110, 90));
  tools.DisplayMouseUp(Press(mbLeft, 110, 90));
  ExpectAtPoint(host.Point(0), 110, 90);
  ExpectAtPoint(host.Vertex(1), 10, 10);
  EXPECT_EQ(host.dataset->currentArea,
            (std::vector<TXRayElement*>{host.type->FindElement("Front", xrArea)}));
}

TEST(MoveTools, DragEndingWhereItBeganRecordsZeroMovement)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolTranslate);
  SelectArea(host, "Back");
  tools.DisplayMouseDown(Press(mbLeft, 400, 400));
  tools.DisplayMouseMove(Drag(420, 400));
  tools.DisplayMouseMove(Drag(400, 400));
  tools.DisplayMouseUp(Press(mbLeft, 400, 400));
  ASSERT_EQ(host.dataset->TotalUndo.size(), 1u);
  EXPECT_EQ(host.dataset->TotalUndo[0]->dx, 0);
  EXPECT_EQ(host.dataset->TotalUndo[0]->dy, 0);
}

TEST(MoveTools, SoftTissueFollowsAtEveryStepAndIsRecordedSeparately)
{
  SettingsGuard guard;
  AutoVTO = true;
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolTranslate);
  host.dataset->currentArea = {host.type->DigPointAt(0)};  // A, the master
  tools.DisplayMouseDown(Press(mbLeft, 600, 600));
  tools.DisplayMouseMove(Drag(640, 600));
  ExpectAtPoint(host.Point(0), 140, 100);
  ExpectAtPoint(host.Point(1), 320, 100);  // 50 % of the master's x movement
  tools.DisplayMouseUp(Press(mbLeft, 640, 600));
  ExpectAtPoint(host.Point(1), 320, 100);
  EXPECT_EQ(host.dataset->TotalUndo.size(), 2u);
}

// A quarter turn about the rotation centre (100, 100): the mouse goes from B to where B
// lands, on the other arm of the right angle.
TEST(MoveTools, RotateTurnsAboutTheRotationCentre)
{
  SettingsGuard guard;
  for (bool snap : {false, true}) {
    TFakeToolHost host;
    TTools2D tools(host);
    ViewSettings.snapMovements = snap;
    tools.Selection.Select(toolRotate);
    tools.SetRotationPt(100, 100);
    SelectArea(host, "Back");
    tools.DisplayMouseDown(Press(mbLeft, 300, 100));
    tools.DisplayMouseMove(Drag(100, 300));
    ExpectAtPoint(host.Point(1), 100, 300);
    EXPECT_EQ(host.status[0], " angle: 90\u00b0");
    tools.DisplayMouseUp(Press(mbLeft, 100, 300));
    ExpectAtPoint(host.Point(1), 100, 300);
    EXPECT_EQ(host.dataset->TotalUndo.size(), 1u);
  }
}

// Escape while the Digitizer drags a curve handle: the curve's own start comes back; a
// snapshot of an earlier drag of another dataset is never written into it.
TEST(MoveTools, EscapeDuringCurveHandleDragRestoresThatDragsOwnStart)
{
  TFakeToolHost host;
  TTools2D tools(host);
  auto other = std::make_unique<TXRay>();
  other->xRType = host.type.get();
  other->InitializeType();
  other->Points[1]->SetXYZ(-50, -50, 0);
  other->Snakes[0]->AddPoint(500, 500, 0, -1);
  TXRay* second = other.get();
  host.patient->InsertChildToChildren(std::move(other), 1);

  tools.Selection.Select(toolTranslate);
  SelectArea(host, "Back");
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  tools.DisplayMouseMove(Drag(10, 0));
  tools.DisplayMouseUp(Press(mbLeft, 10, 0));  // the first dataset's drag, committed

  host.patients.SetCurrent(second);
  tools.Selection.Select(toolDig);
  // A drag that took no snapshot of its own restores nothing.
  tools.ToolDragging = true;
  tools.TranslateRotateCancel();
  EXPECT_DOUBLE_EQ(second->Points[1]->GetX(), -50);
  // A curve-handle drag restores its own curve.
  tools.BeginCurveHandleDrag(*second);
  second->Snakes[0]->activePoints[0]->SetXYZ(7, 7, 0);
  tools.TranslateRotateCancel();
  EXPECT_DOUBLE_EQ(second->Snakes[0]->activePoints[0]->GetX(), 500);
  EXPECT_DOUBLE_EQ(second->Points[1]->GetX(), -50);
  EXPECT_FALSE(tools.ToolDragging);
  ExpectAtPoint(host.Point(1), 310, 100);
}

TEST(MoveTools, SnapshotIsWrittenOnlyIntoItsOwnRecord)
{
  TFakeToolHost host;
  TRevertList snapshot;
  BuildRevertList(*host.dataset, snapshot);
  TXRay other;
  other.xRType = host.type.get();
  other.InitializeType();
  other.Points[0]->SetXYZ(1, 2, 0);
  EXPECT_FALSE(ResetFromRevertList(other, snapshot));
  EXPECT_DOUBLE_EQ(other.Points[0]->GetX(), 1);
  host.dataset->Points[0]->SetXYZ(5, 5, 0);
  EXPECT_TRUE(ResetFromRevertList(*host.dataset, snapshot));
  ExpectAtPoint(host.Point(0), 100, 100);
}

// Life size is the image size reduced by the magnification: at 25 % a point at 100 goes
// to 100 x 100 / 125 = 80 and back; a dataset being digitized stays at image size.
TEST(LifeSize, SwitchesOnlyDatasetsWhoseStateDiffers)
{
  TFakeToolHost host;
  host.dataset->Magn = 25;
  auto other = std::make_unique<TXRay>();
  other->xRType = host.type.get();
  other->InitializeType();
  other->Points[0]->SetXYZ(100, 100, 0);
  other->Magn = 25;
  other->Digitizing = true;
  TXRay* digitized = other.get();
  host.patient->InsertChildToChildren(std::move(other), 1);

  SetAutoLifeSize(host.patients, true);
  EXPECT_TRUE(ShowLifeSize);
  ExpectAtPoint(host.Point(0), 80, 80);
  EXPECT_TRUE(host.dataset->lifeSize);
  EXPECT_DOUBLE_EQ(digitized->Points[0]->GetX(), 100);
  EXPECT_FALSE(digitized->lifeSize);
  SetAutoLifeSize(host.patients, true);  // no change
  ExpectAtPoint(host.Point(0), 80, 80);
  SetAutoLifeSize(host.patients, false);
  ExpectAtPoint(host.Point(0), 100, 100);
  EXPECT_DOUBLE_EQ(digitized->Points[0]->GetX(), 100);
  EXPECT_FALSE(ShowLifeSize);
}
