// The Dynamics group of the mesh page through the real window: a raised sphere dropped onto
// the ground plane and onto a reference mesh, Start stopping the run within a second, the
// fall undone as one movement, the lift onto the plane, the run ended by the other mode or by
// closing the reference mesh, and the mode and constraint menus setting what the steps read.

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

#include "app/objects/mesh_dynamics_commands.h"
#include "app/panels/mesh_dynamics_group.h"
#include "app/panels/mesh_page.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "object_window_fixture.h"

namespace {

class MeshDynamicsTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    DynamicsMode = 1;
    DynamicsPlane = 2;
    DynamicsLockTranslation = {false, false, false};
    DynamicsLockRotation = {false, false, false};
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    group_ = Form().findChild<TMeshDynamicsGroup*>("MeshDynamicsP");
    ASSERT_NE(group_, nullptr);
  }
  void TearDown() override
  {
    DynamicsMode = 1;
    DynamicsLockTranslation = {false, false, false};
    ObjectWindowTest::TearDown();
  }
  // Presses Start and, runMs after the run began, Start again; answers the milliseconds
  // from the second press until the run had ended and the first press returned.
  qint64 RunFor(int runMs)
  {
    QElapsedTimer sinceStart, sinceStop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!DynamicsRunning || sinceStop.isValid()) return;
      if (!sinceStart.isValid()) sinceStart.start();
      if (sinceStart.elapsed() < runMs) return;
      sinceStop.start();
      group_->MeshDynStartBut->click();
    });
    watch.start(10);
    Form().UpdateActionsAndMenus();
    group_->MeshDynStartBut->click();
    watch.stop();
    EXPECT_FALSE(DynamicsRunning);
    return sinceStop.isValid() ? sinceStop.elapsed() : -1;
  }
  // Presses Start; while the run lasts, step(ms since it began) is asked every 10 ms and
  // Start is pressed again after five seconds. Answers the ms from the run's start to its end.
  qint64 RunWhile(const std::function<void(qint64)>& step)
  {
    QElapsedTimer since;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!DynamicsRunning) return;
      if (!since.isValid()) since.start();
      if (since.elapsed() > 5000) return group_->MeshDynStartBut->click();
      step(since.elapsed());
    });
    watch.start(10);
    Form().UpdateActionsAndMenus();
    group_->MeshDynStartBut->click();
    watch.stop();
    EXPECT_FALSE(DynamicsRunning);
    return since.isValid() ? since.elapsed() : -1;
  }
  double LowestZ()
  {
    vectord3 low{};
    int32_t lowest = -1;
    EXPECT_TRUE(mesh_->ExtremeAlongDir({0, 0, -1}, -1, low, lowest));
    return low[2];
  }
  void Undo() { Form().Action(ActionId::ActionUndoLast)->trigger(); }
  void ExpectPose(const TMatrix4d& pose)
  {
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(mesh_->theMatrix[i], pose[i], 1e-6) << i;
  }
  void Menu(QMenu* menu, QAction* item)
  {
    Q_EMIT menu->aboutToShow();
    item->trigger();
  }
  // Opens a second sphere as the reference mesh, selects the falling one and chooses the
  // reference-mesh mode from the Mode menu; null when the sphere does not open.
  TMeshSurface* ReferenceSphereChosen()
  {
    TMeshSurface* ground = OpenSphereMesh();
    if (!ground) return nullptr;
    Open().ReferenceObject = ground;
    Open().SetSelected(Patient(), mesh_);
    Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsRefMesh);
    return ground;
  }
  TMeshSurface* mesh_ = nullptr;
  TMeshDynamicsGroup* group_ = nullptr;
};

TEST_F(MeshDynamicsTest, SphereFallsOntoTheGroundPlaneStopsWithinASecondAndUndoRestoresItsPose)
{
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  const double R = mesh_->CentroidRadius(c, false);
  mesh_->theMatrix[14] = 3 * R;
  const TMatrix4d start = mesh_->theMatrix;
  const qint64 stopMs = RunFor(800);
  EXPECT_GE(stopMs, 0);
  EXPECT_LT(stopMs, 1000);
  // Resting on the plane: the lowest point at 0 within the solver's slack.
  vectord3 low{};
  int32_t lowest = -1;
  ASSERT_TRUE(mesh_->ExtremeAlongDir({0, 0, -1}, -1, low, lowest));
  EXPECT_NEAR(low[2], 0, 0.02 * R);
  EXPECT_LT(mesh_->theMatrix[14], 1.5 * R);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(mesh_->theMatrix[i], start[i], 1e-6 * R) << i;
}

TEST_F(MeshDynamicsTest, SphereFallsOntoTheReferenceMeshAndStaysAboveIt)
{
  TMeshSurface* ground = ReferenceSphereChosen();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(DynamicsMode, 0);
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  const double R = mesh_->CentroidRadius(c, false);
  mesh_->theMatrix[14] = 3 * R;
  RunFor(1500);
  // Two spheres of radius R touching: centres about 2 R apart, the upper one above.
  const vectord3 top = MatrixTransformPoint3D(c, mesh_->theMatrix);
  const vectord3 bottom = MatrixTransformPoint3D(c, ground->theMatrix);
  EXPECT_GT(VectorDistance3D(top, bottom), 1.8 * R);
  EXPECT_LT(top[2], 3 * R);
  EXPECT_EQ(ground->theMatrix, MatrixIdentity4x4D());
}

// The falling sphere shown at twice its size keeps that size on the reference mesh, as it
// does on the ground plane, and comes to rest on it, centres about 3 R apart.
TEST_F(MeshDynamicsTest, AScaledSphereKeepsItsScaleOnTheReferenceMesh)
{
  TMeshSurface* ground = ReferenceSphereChosen();
  ASSERT_NE(ground, nullptr);
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  const double R = mesh_->CentroidRadius(c, false);
  mesh_->theMatrix[0] = mesh_->theMatrix[5] = mesh_->theMatrix[10] = 2;
  mesh_->theMatrix[14] = 5 * R;
  RunFor(1500);
  const TMatrixComponents parts = MatrixDecompose4x4D(mesh_->theMatrix);
  for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(parts.scale[a], 2, 1e-6) << a;
  const vectord3 top = MatrixTransformPoint3D(c, mesh_->theMatrix);
  const vectord3 bottom = MatrixTransformPoint3D(c, ground->theMatrix);
  EXPECT_GT(VectorDistance3D(top, bottom), 2.7 * R);
  EXPECT_LT(top[2], 5 * R);
}

TEST_F(MeshDynamicsTest, StartWithoutAReferenceDoesNothingAndMenusSetTheSettings)
{
  Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsRefMesh);
  const TMatrix4d start = mesh_->theMatrix;
  group_->MeshDynStartBut->click();
  EXPECT_FALSE(DynamicsRunning);
  EXPECT_EQ(mesh_->theMatrix, start);

  Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsGroundPlaneAxis[1]);
  EXPECT_EQ(DynamicsMode, 1);
  EXPECT_EQ(DynamicsPlane, 1);
  Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsGroundPlaneAxis[2]);
  EXPECT_EQ(DynamicsPlane, 2);
  Menu(group_->PopupDynConstraints, group_->MenuDynConstraintsT[2]);
  Menu(group_->PopupDynConstraints, group_->MenuDynConstraintsRot[0]);
  EXPECT_EQ(DynamicsLockTranslation, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(DynamicsLockRotation, (std::array<bool, 3>{true, false, false}));
  Menu(group_->PopupDynConstraints, group_->MenuDynConstraintsClear);
  EXPECT_EQ(DynamicsLockTranslation, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(group_->MeshDynViewBut->isChecked()) << "View is off at start";
  group_->MeshDynViewBut->click();
  EXPECT_TRUE(DynamicsViewOn);
  group_->MeshDynViewBut->click();
  EXPECT_FALSE(DynamicsViewOn);

  // "Constraints" drops its menu; a click within 500 ms of the menu closing opens nothing.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  int shown = 0;
  QObject::connect(group_->PopupDynConstraints, &QMenu::aboutToShow, [&shown] { ++shown; });
  group_->MeshDynConstraintsBut->click();
  EXPECT_EQ(shown, 1);
  group_->PopupDynConstraints->close();
  group_->MeshDynConstraintsBut->click();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  group_->MeshDynConstraintsBut->click();
  EXPECT_EQ(shown, 2);
  group_->PopupDynConstraints->close();
}

// A mesh reaching 5 mm below the plane rises onto it in ten steps of 30 ms before it may
// fall; Start pressed during the lift lets the lift end and records it as the run's movement.
// "Translation Z axis" of the Constraints menu holds a raised sphere where it is on the
// ground plane: after the run it keeps its pose.
TEST_F(MeshDynamicsTest, ALockedGravityAxisKeepsTheSphereAboveThePlane)
{
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  mesh_->theMatrix[14] = 3 * mesh_->CentroidRadius(c, false);
  const TMatrix4d start = mesh_->theMatrix;
  Menu(group_->PopupDynConstraints, group_->MenuDynConstraintsT[2]);
  ASSERT_TRUE(DynamicsLockTranslation[2]);
  EXPECT_GE(RunFor(300), 0);
  ExpectPose(start);
}

TEST_F(MeshDynamicsTest, AMeshBelowThePlaneIsLiftedOntoItAndUndoPutsItBack)
{
  mesh_->theMatrix[14] -= 50 + LowestZ();
  const TMatrix4d start = mesh_->theMatrix;
  EXPECT_NEAR(LowestZ(), -50, 1e-3);
  QElapsedTimer clock;
  clock.start();
  RunWhile([this](qint64) { group_->MeshDynStartBut->click(); });
  EXPECT_GE(clock.elapsed(), 10 * 30);
  EXPECT_NEAR(mesh_->theMatrix[14], start[14] + 50, 1e-6);
  EXPECT_NEAR(LowestZ(), 0, 1e-3);
  Undo();
  ExpectPose(start);
}

// Another gravity axis in the ground-plane mode leaves the run going; the other mode stops
// it, and the fall up to then is one movement.
TEST_F(MeshDynamicsTest, ChoosingTheOtherModeStopsARunAndAnotherAxisDoesNot)
{
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  const double R = mesh_->CentroidRadius(c, false);
  mesh_->theMatrix[13] = mesh_->theMatrix[14] = 3 * R;
  const TMatrix4d start = mesh_->theMatrix;
  int stage = 0;
  bool runningAfterAxis = false;
  qint64 modeChangedAt = -1;
  const qint64 length = RunWhile([&](qint64 ms) {
    if (stage == 0 && ms > 200) {
      Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsGroundPlaneAxis[1]);
      stage = 1;
    } else if (stage == 1 && ms > 400) {
      runningAfterAxis = DynamicsRunning;
      modeChangedAt = ms;
      Menu(group_->PopupDynamicsMode, group_->PopMenuDynamicsRefMesh);
      stage = 2;
    }
  });
  EXPECT_EQ(stage, 2);
  EXPECT_TRUE(runningAfterAxis);
  EXPECT_EQ(DynamicsMode, 0);
  EXPECT_EQ(DynamicsPlane, 1);
  EXPECT_LT(length - modeChangedAt, 1000);
  EXPECT_NE(mesh_->theMatrix, start);
  Undo();
  ExpectPose(start);
}

// Closing the reference mesh ends a run onto it; the falling mesh keeps the pose it reached
// and the fall is one movement.
TEST_F(MeshDynamicsTest, ClosingTheReferenceMeshStopsTheRunAndKeepsTheFall)
{
  TMeshSurface* ground = ReferenceSphereChosen();
  ASSERT_NE(ground, nullptr);
  vectord3 c{};
  mesh_->VerticesAverage(c, false, false);
  mesh_->theMatrix[14] = 3 * mesh_->CentroidRadius(c, false);
  const TMatrix4d start = mesh_->theMatrix;
  qint64 closedAt = -1;
  const qint64 length = RunWhile([&](qint64 ms) {
    if (closedAt >= 0 || ms < 400) return;
    Patient()->Dirty = false;
    for (const auto& child : Patient()->Children) child->Dirty = child->DirtyLink = false;
    Open().SetSelected(Patient(), ground);
    closedAt = ms;
    EXPECT_TRUE(Trigger("ActionObjectClose"));
  });
  ASSERT_GE(closedAt, 0);
  EXPECT_LT(length - closedAt, 1000);
  EXPECT_EQ(Patient()->ChildCount(), 1);
  EXPECT_LT(mesh_->theMatrix[14], start[14]);
  Open().SetSelected(Patient(), mesh_);
  Form().UpdateActionsAndMenus();
  Undo();
  ExpectPose(start);
}

}  // namespace
