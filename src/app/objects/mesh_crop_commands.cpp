/*
 * Cuts meshes by clip box, slice plane or cut line, in each case taking an undo snapshot first and
 * giving up untouched if that step returns false. The heavy work then runs on the mesh in place,
 * and the window is refreshed at the end. Crops can be stopped, so they must decide between
 * restoring the snapshot and reporting a partial result. Slicing from the menu first settles on
 * exactly one slice and then shares its code with callers that already have one.
 */
#include "app/objects/mesh_crop_commands.h"

#include <algorithm>

#include "app/commands/command_host.h"
#include "app/objects/mesh_selection_commands.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "volume/slices/vol_slice.h"

namespace {

// One crop as one undo step under Stop, then the triangle counts and the topology check. A
// stopped crop brings the mesh back from its undo step; without one, the mesh keeps what
// was cut.
void Crop(TCommandContext& window, TMeshSurface& mesh, bool (TMeshSurface::*crop)())
{
  // Tells whether this crop has an undo step of its own. Without it, a stopped crop would undo
  // whatever step came before.
  bool kept = false;
  {
    // The inner braces end the wait cursor before the long run begins.
    TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Cropping", window.FileQuestions(), &kept)) return;
  }
  const int32_t before = mesh.TriangleCount();
  bool deleted = true, stopped = false;
  RunLongProcess(
      [&](TLongProcessStruct&) {
        deleted = (mesh.*crop)();
        // Asked inside the run, once the crop has returned, because a crop's own result tells only
        // whether memory sufficed and not whether Stop was pressed.
        stopped = !LongProcessGoOn();
      },
      {}, {.message = " Cropping... ", .butCaption = "Stop"});
  // The order of the tests matters: ObjectUndo has an effect and may run only for a stopped crop
  // with its own snapshot. If the undo itself fails, the mesh counts as partly cropped and takes
  // the other branch.
  if (stopped && kept && mesh.ObjectUndo().returnType == rtOK) {
    window.PostToConsole("Cropping stopped. The mesh is unchanged.", 1);
  } else {
    if (stopped) window.PostToConsole("Cropping stopped. The mesh is cropped in part.", 1);
    if (!deleted) window.PostToConsole("Not enough memory to remove the cropped part of the mesh.", 2);
    const int32_t after = mesh.TriangleCount();
    mesh.SetDirty(true, d_ObjectCropped, "");
    mesh.SetLinkDirty(true, d_ObjectCropped, "");
    // Going from 2000 triangles to 500 gives 100.0 * 500 / 2000 = 25%. The leading 100.0 makes
    // this a floating-point division, and a count of 0 before the crop is reported as 100% instead
    // of dividing by zero.
    window.PostToConsole(
        Format("Mesh Cropped. Triangles reduced from: %d to: %d (%.0f%% of original).",
               {before, after, before > 0 ? 100.0 * after / before : 100.0}),
        0);
    MeshTopologyCheck(mesh);
  }
  window.OpenPatients().UpdateAllOpenWindows();  // the holes window follows
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

// The reference object when it is a slice, else the visible slices the mesh is attached
// to.
std::vector<TVolSlice*> SlicesOf(TCommandContext& window, const TMeshSurface& mesh)
{
  TOpenPatients& open = window.OpenPatients();
  // A reference slice wins outright: neither its visibility nor its attachment to the mesh is
  // looked at.
  if (auto* reference = dynamic_cast<TVolSlice*>(open.ReferenceObject)) return {reference};
  std::vector<TVolSlice*> found;
  for (TQXPatient* patient : OpenPatientsInOrder(open)) {
    // Slices of a hidden patient do not count, even if they are visible themselves.
    if (!patient->Visible) continue;
    for (const auto& child : patient->Children) {
      auto* slice = dynamic_cast<TVolSlice*>(child.get());
      if (slice && slice->visible() && slice->IsAttached(&mesh)) found.push_back(slice);
    }
  }
  return found;
}

void SliceMesh(TCommandContext& window, TQXPatient& patient, TMeshSurface& mesh)
{
  const std::vector<TVolSlice*> slices = SlicesOf(window, mesh);
  // Two or more candidates leave the plane ambiguous and none leaves it undefined. Both cases end
  // here, before any undo step is taken or object added.
  if (slices.size() > 1) {
    window.PostToConsole(
        "Could not slice, the mesh is attached to more than one Slice. Leave only one Slice "
        "visible or attach the mesh to only one Slice.",
        2);
    return;
  }
  if (slices.empty()) {
    window.PostToConsole("Could not slice. No Slice attached to the mesh is available.", 2);
    return;
  }
  SliceMeshByPlane(window, patient, mesh, *slices[0]);
}

// The cut along the cut line as one undo step; it runs to its end (no Stop).
void CutAlongLine(TCommandContext& window, TMeshSurface& mesh)
{
  {
    TWaitCursor wait;
    // Declining here leaves both the mesh and its cut line untouched.
    if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Cut", window.FileQuestions())) return;
  }
  bool removed = true;
  RunLongProcess([&](TLongProcessStruct& s) { removed = mesh.CutLineCut(s.gauge); }, {},
                 {.message = " Cutting... ", .butCaption = ""});
  if (!removed) window.PostToConsole("Not enough memory to remove the cut triangles.", 2);
  mesh.SetDirty(true, d_MeshTrisDeleted, "");
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

}  // namespace

void SliceMeshByPlane(TCommandContext& window, TQXPatient& patient, TMeshSurface& mesh, const TVolSlice& slice)
{
  TWaitCursor wait;
  // The mesh loses the far side of the plane: one undo step brings it back.
  if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Slice", window.FileQuestions())) return;
  // Taken once, so that both halves are cut by the very same plane and meet without a gap or
  // overlap.
  const TMatrix4d plane = slice.SliceMatrix(2);
  auto& copy = *static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  // The count already includes the copy, which AddChild has put into the patient: the first child
  // of an empty patient is numbered 1.
  copy.name = Format(copy.NameTemplate(), {patient.ChildCount()});
  // The copy must be filled before the mesh is cut, or the far side would already be gone. The
  // mesh then keeps the side the plane's normal points into (true) and the copy the other (false).
  copy.CopyDataFrom(mesh);
  // If the copy cannot be cut, the || ends the test there and the mesh itself is not cut.
  if (!copy.Slice(plane, false) || !mesh.Slice(plane, true))
    window.PostToConsole("Not enough memory to remove the sliced part of the mesh.", 2);
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();  // the object tree lists the new part
  window.UpdateRadAuxPages();
  window.DrawDisplay();
}

// Does the mesh's half of SliceMeshByPlane only. As no object is added, it needs no patient and
// does not refresh the icon area.
void MeshSlice(TCommandContext& window, TMeshSurface* aMesh, const TVolSlice* aSlice)
{
  if (!aMesh || !aSlice) return;
  {
    TWaitCursor wait;
    if (!SnapshotMeshOrAsk(*aMesh, {uatMeshAll}, "Slice", window.FileQuestions())) return;
    if (!aMesh->Slice(aSlice->SliceMatrix(2), true))
      window.PostToConsole("Not enough memory to remove the sliced part of the mesh.", 2);
  }
  window.UpdateActionsAndMenus();
  window.UpdateRadAuxPages();
  window.DrawDisplay();
}

void RegisterMeshCropCommands(TCommandRegistry& commands, TCommandContext& window)
{
  const auto crop = [&commands, &window](ActionId id, bool (TMeshSurface::*operation)()) {
    // The operation is captured by value because it is a parameter of the outer lambda and is gone
    // when the command runs.
    commands.Register(id, [&window, operation] {
      auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
      // Meshes without triangles are turned away here, so they get neither an undo step nor a
      // console report.
      if (mesh && mesh->TriangleCount() > 0) Crop(window, *mesh, operation);
    });
  };
  crop(ActionId::ActionMeshCropStraight, &TMeshSurface::CropToClipped);
  crop(ActionId::ActionMeshCropCaps, &TMeshSurface::CropToClippedCapped);
  crop(ActionId::ActionMeshCropJagged, &TMeshSurface::CropToClippedJagged);
  commands.Register(ActionId::ActionMeshSlice, [&window] {
    // The current patient is needed as well as the mesh, since it receives the copy holding the
    // other side.
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
    if (patient && mesh) SliceMesh(window, *patient, *mesh);
  });
  commands.Register(ActionId::ActionMeshCutDo, [&window] {
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
    if (mesh) CutAlongLine(window, *mesh);
  });
}
