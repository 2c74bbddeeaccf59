/*
 * Runs a falling mesh as a loop inside the Start command, letting window events through between
 * steps so that the user can keep working and stop it. The running flag is the only stop signal:
 * handlers called from within the loop clear it, and the loop ends at its next test. Steps move
 * the mesh without recording anything; when the loop ends, the whole path from start to rest is
 * recorded as one movement.
 */
#include "app/objects/mesh_dynamics_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QToolButton>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/panels/mesh_dynamics_group.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

// About 8.3 ms of simulated time per step.
double DynamicsDeltaT = 1.0 / 120;
TRecordLink<TMeshSurface> DynamicsMovingMesh;
TRecordLink<TMeshSurface> DynamicsStaticMesh;
TVd3Array DynamicsForces;
TVd3Array DynamicsTorques;
int32_t DynamicsLiftSteps = 10;

namespace {

// Moves the mesh and the records locked to it by D (theMatrix := theMatrix * D), unrecorded.
void ApplyUnrecorded(TMeshSurface& mesh, const TMatrix4d& D)
{
  // Going through a movement, instead of writing theMatrix directly, is what carries the locked
  // records along.
  const std::unique_ptr<TMovement> move = TMovement::BuildGeneric(mTransAll, nullptr);
  move->theMatrix = D;
  move->Redo(mesh);
}

// Lifts a mesh reaching below the ground plane onto it in DynamicsLiftSteps moves, 30 ms each.
void LiftAbovePlane(TMeshSurface& mesh, TCommandContext& window)
{
  const double h = mesh.HeightBelowPlane(DynamicsPlane);
  // The negated test also returns when the height is not a number.
  if (!(h < 0)) return;
  TMatrix4d step = MatrixIdentity4x4D();
  // Elements 12 to 14 hold the shift along x, y and z, so the plane's number picks the axis. A
  // mesh 20 below the plane has h = -20 and rises by 20 / 10 = 2 in each of ten moves.
  step[size_t(12 + DynamicsPlane)] = -h / DynamicsLiftSteps;
  for (int32_t i = 0; i < DynamicsLiftSteps; ++i) {
    QElapsedTimer clock;
    clock.start();
    ApplyUnrecorded(mesh, step);
    window.DrawDisplay();
    while (clock.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

// One step of the solver of the mode, re-applied as a movement so that locked records follow.
void Step(TMeshSurface& mesh)
{
  const TMatrix4d P = mesh.theMatrix;
  if (DynamicsMode == 0)
    mesh.SolveDynamicV1(DynamicsStaticMesh, DynamicsForces, DynamicsTorques, DynamicsDeltaT);
  else
    mesh.DropOnPlanePBD(DynamicsPlane, DynamicsDeltaT);
  // The solver changes only this mesh's matrix. D = inverse(P) * new is that change as a movement;
  // with P put back, applying it gives P * D = new, and the locked records receive the same D.
  const TMatrix4d D = MatrixMultiply4x4D(MatrixInverse4x4D(P), mesh.theMatrix);
  mesh.theMatrix = P;
  ApplyUnrecorded(mesh, D);
}

void RunDropSimulation(TCommandContext& window, QAction& start,
                       const std::function<bool()>& mouseHeld)
{
  TMeshSurface* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  if (!mesh) return;
  TMeshSurface* reference = nullptr;
  if (DynamicsMode == 0) {
    reference = dynamic_cast<TMeshSurface*>(window.OpenPatients().ReferenceObject);
    if (!reference || reference == mesh) return;
  }
  mesh->CalculateBoundingCoords();
  // Written as a negated test so that an area that is not a number is refused too.
  if (!(mesh->MeshAreaScaled({1, 1, 1}) > 0)) {
    window.PostToConsole("Dynamics: the mesh has no area and cannot fall.", 1);
    return;
  }
  if (reference) {
    reference->CalculateBoundingCoords();
    if (!reference->CreateStaticVoxelmap()) {
      window.PostToConsole("Dynamics: the reference mesh has no volume to fall onto.", 1);
      return;
    }
  }
  // Set before the lift, which already lets events through: a press of Start during the lift
  // clears the flag, and the loop below is then not entered.
  DynamicsRunning = true;
  start.setChecked(true);
  DynamicsMovingMesh = mesh;
  DynamicsStaticMesh = reference;
  // The start is noted before the lift, so that undoing the fall also undoes the lift.
  const TMatrix4d S = mesh->theMatrix;
  if (DynamicsMode != 0) LiftAbovePlane(*mesh, window);
  mesh->CalcDynamicsVariables();
  // A single force along the plane's axis. Only the solver of mode 0 is handed the forces and
  // torques.
  DynamicsForces = {{0, 0, 0}};
  DynamicsForces[0][size_t(DynamicsPlane)] = mesh->mass * -GravityAcceleration;
  DynamicsTorques.clear();

  QElapsedTimer clock;
  clock.start();
  qint64 lastSpin = 0, lastStep = 0;
  while (DynamicsRunning) {
    // The events handled at the end of a pass may close a mesh and empty its link, so the links
    // are tested again before each step.
    if (!DynamicsMovingMesh || (DynamicsMode == 0 && !DynamicsStaticMesh)) break;
    const qint64 now = clock.elapsed();
    if (now - lastSpin > 40) {
      // The indicator turns 15 degrees at a time, 24 turns to a full circle, and goes from 345
      // back to 0.
      DynamicsSpinAngle = (DynamicsSpinAngle + 15) % 360;
      lastSpin = now;
    }
    // With the default step, 8.33 is cut to 8, so a step is due once 9 ms have passed.
    if (now - lastStep > qint64(DynamicsDeltaT * 1000) && !mouseHeld()) {
      Step(*DynamicsMovingMesh);
      // Read again after the step, so that the time the solver took does not count towards the
      // next wait.
      lastStep = clock.elapsed();
      window.DrawDisplay();
    } else {
      QThread::msleep(1);
    }
    QCoreApplication::processEvents();
  }
  DynamicsRunning = false;
  start.setChecked(false);
  if (TMeshSurface* moved = DynamicsMovingMesh) {
    const TMatrix4d C = moved->theMatrix;
    const std::unique_ptr<TMovement> fall = TMovement::BuildGeneric(mTransAll, nullptr);
    // Takes the mesh and its locked records from the end C back to the start S, because C *
    // inverse(C) * S = S. DoTheMovement then applies inverse(S) * C, which leads to C again, this
    // time as a single recorded movement.
    fall->theMatrix = MatrixMultiply4x4D(MatrixInverse4x4D(C), S);
    fall->Redo(*moved);
    fall->theMatrix = MatrixMultiply4x4D(MatrixInverse4x4D(S), C);
    DoTheMovement(window.OpenPatients(), *fall, *moved);
  }
  DynamicsMovingMesh = nullptr;
  DynamicsStaticMesh = nullptr;
  window.DrawDisplay();
}

}  // namespace

void StopDropSimulation()
{
  // Only clears the flag: the loop itself still finishes its pass and records the fall.
  DynamicsRunning = false;
}

void RegisterMeshDynamicsCommands(TCommandRegistry& commands, TCommandContext& window,
                                  std::function<bool()> mouseHeld)
{
  QAction& start = commands.Action(ActionId::ActionDynamicsStart);
  start.setCheckable(true);
  start.setToolTip(QStringLiteral("Start / Stop"));
  commands.Register(ActionId::ActionDynamicsStart, [&window, &start, mouseHeld] {
    // While a simulation runs, this press arrives from the loop's own event handling. It must only
    // clear the flag, as starting here would nest a second loop inside the first.
    if (DynamicsRunning) {
      DynamicsRunning = false;
      return;
    }
    RunDropSimulation(window, start, mouseHeld);
  });
  TMeshDynamicsGroup& group = *window.Pages().TabMesh->MeshDynamicsP;
  group.MeshDynStartBut->setDefaultAction(&start);
  group.canChangeMode = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window)) != nullptr;
  };
  // The loop chooses its solver by the mode at each step, while the reference mesh is prepared
  // only at the start, so a change of mode has to end the run.
  group.modeChanged = [] { DynamicsRunning = false; };
  group.viewChanged = [&window] { window.DrawDisplay(); };
}
