/*
 * Changes the density and edges of the selected mesh: decimation, remeshing, subdivision and edge
 * swapping. The first three commands follow one path: find the mesh, show a dialog that is built
 * once and reused, store an undo step, copy the choices into parameters, run, mark the mesh
 * modified and refresh. The step must come before the run, since it holds the state to return to.
 * Edge swapping has no dialog and lives in a function of its own, which can also be called without
 * the question about undo.
 */
#include "app/objects/mesh_resample_commands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <memory>

#include "app/commands/command_host.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/open_patients.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/decimation.h"
#include "mesh/resample/sqrt3_subdivision.h"
#include "ui/mesh/mesh_decimate_opt_frm.h"
#include "ui/mesh/mesh_remesh_opt_frm.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"

namespace {

// The dialogs, made at first use and kept (with the user's last choices) by the window.
struct TResampleDialogs {
  // A null pointer means the dialog has not been opened yet; each command fills its own on first
  // use. The struct does not delete the forms, which are created with the window's dialog parent.
  TMeshDecimateOptFrm* decimate = nullptr;
  TMeshRemeshOptFrm* remesh = nullptr;
  TMeshSubdivideOptFrm* subdivide = nullptr;
};

// Decimation passes kept to learn whether a step was stored that it may have to take back; the
// other callers leave it null.
bool SnapshotWholeMesh(TCommandContext& window, TMeshSurface& mesh, const char* caption,
                       bool* kept = nullptr)
{
  TWaitCursor wait;
  return SnapshotMeshOrAsk(mesh, {uatMeshAll}, caption, window.FileQuestions(), kept);
}

// False, with the reason on the console, when decimation and remeshing cannot work on the
// mesh.
bool CanResample(TCommandContext& window, const TMeshSurface& mesh)
{
  const std::string fault = mesh.ResamplingFault();
  if (fault.empty()) return true;
  window.PostToConsole(fault, 2);
  return false;
}

// The edge length below which the chosen share of the histogram's range lies, over the
// whole mesh (area 0), the active selection (1) or the rest (2).
double EdgeLengthThreshold(const TMeshSurface& mesh, int32_t area, int32_t percent)
{
  // The percentage picks one of 100 entries, so it must lie between 1 and 100: 25 reads
  // values[24], while 0 would turn into a huge index. histo is filled by the call but not used
  // here.
  T1DIntegerArray histo(100);
  T1DDoubleVector values(100);
  mesh.CalcTriangleEdgeLengthPrivate(area, histo, values);
  return values[size_t(percent - 1)];
}

}  // namespace

void RegisterMeshResampleCommands(TCommandRegistry& commands, TCommandContext& window)
{
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  // The command lambdas outlive this function, so they share the dialog pointers through a
  // shared_ptr instead of referring to a local.
  const auto dialogs = std::make_shared<TResampleDialogs>();
  const auto changed = [&window] {
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  };

  commands.Register(ActionId::ActionMeshDecimate, [&window, selectedMesh, dialogs, changed] {
    TMeshSurface* mesh = selectedMesh();
    // Checked before the dialog opens, so no settings are asked for a mesh that cannot be worked
    // on.
    if (!mesh || !CanResample(window, *mesh)) return;
    if (!dialogs->decimate)
      dialogs->decimate = CreateForm<TMeshDecimateOptFrm>(window.DialogParent());
    TMeshDecimateOptFrm& dialog = *dialogs->decimate;
    if (dialog.exec() != QDialog::Accepted) return;
    bool snapshot = false;
    if (!SnapshotWholeMesh(window, *mesh, "Decimation", &snapshot)) return;
    TLongProcessStruct params;
    params.int1 = dialog.MeshDecimateTrackBar->value();
    params.bool1 = dialog.RespectBorderCB->isChecked();
    params.bool2 = dialog.PreventFlipCB->isChecked();
    // Taken before the run because decimation shrinks the vertex list; both the report and the
    // target in the warning are worked out from it.
    const int32_t before = int32_t(mesh->vertices.size());
    const TLongProcessStruct result = RunLongProcess([mesh](TLongProcessStruct& s) { mesh->Decimate(s); },
                                                     params, {.message = " Decimating mesh... ", .butCaption = "Stop"});
    if (result.returnType == rtFatal) {
      // The mesh is as it was: an undo step would undo nothing.
      if (snapshot) mesh->DropNewestUndo();
      window.PostToConsole("The mesh could not be decimated; it is left as it was.", 2);
      window.UpdateActionsAndMenus();
      return;
    }
    mesh->SetDirty(true, d_MeshDecimated, "");
    const int32_t after = int32_t(mesh->vertices.size());
    // Going from 2000 to 500 vertices gives 100 * 500 / 2000, shown as 25%. An empty mesh reports
    // 0 instead of dividing by zero.
    window.PostToConsole(
        Format("Mesh decimated. Vertices reduced from: %d to: %d (%.0f%% of original).",
               {before, after, before > 0 ? 100.0f * float(after) / float(before) : 0.0f}),
        0);
    // A warning is still a success: the reduced mesh stays, and only the shortfall is told. The
    // target is computed again from the original count and the same slider value.
    if (result.returnType == rtWarning)
      window.PostToConsole(Format("Decimation stopped short of the %d vertices asked: no further edge can "
                                  "be collapsed with these options.",
                                  {DecimationTarget(before, params.int1)}),
                           1);
    if (dialog.RecalcNormalsCB->isChecked()) {
      mesh->CalculateVertexNormalsFromFaces(true);
      mesh->SetDirty(true, d_MeshNormalsCalc, "");
    } else {
      window.PostToConsole("Mesh normals need to be recalculated.", 1);
    }
    changed();
  });

  commands.Register(ActionId::ActionMeshRefine, [&window, selectedMesh, dialogs, changed] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh || !CanResample(window, *mesh)) return;
    if (!dialogs->remesh) dialogs->remesh = CreateForm<TMeshRemeshOptFrm>(window.DialogParent());
    TMeshRemeshOptFrm& dialog = *dialogs->remesh;
    // The || order matters: a cancelled dialog returns before any undo step is stored.
    if (dialog.exec() != QDialog::Accepted || !SnapshotWholeMesh(window, *mesh, "Remeshing"))
      return;
    TLongProcessStruct params;
    params.bool1 = dialog.SelectionOnlyCB->isChecked();
    params.bool2 = dialog.DoNotTouchBorderCB->isChecked();
    params.int1 = dialog.Iterations();
    params.int2 = ActiveSelection;
    // The slider is a percentage of the present average edge length: an average of 2.0 with the
    // slider at 50 gives 1.0. It is measured before the run, which changes that average.
    params.single1 = float(mesh->AverageEdgeLength() * dialog.LengthTB->value() / 100);
    RunLongProcess([mesh](TLongProcessStruct& s) { mesh->RefineRemeshMesh(s); }, params,
                   {.message = " Remeshing... ", .butCaption = "Stop", .drawsAsItGoes = true});
    mesh->SetDirty(true, d_MeshSmoothed, "");
    changed();
  });

  commands.Register(ActionId::ActionMeshSubdivideAll, [&window, selectedMesh, dialogs, changed] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!dialogs->subdivide)
      dialogs->subdivide = CreateForm<TMeshSubdivideOptFrm>(window.DialogParent());
    TMeshSubdivideOptFrm& dialog = *dialogs->subdivide;
    if (dialog.exec() != QDialog::Accepted || !SnapshotWholeMesh(window, *mesh, "Subdivision"))
      return;
    // Each choice adds its own flag: item 1 with swapping ticked gives subdivideSelection |
    // subdivideSwap, any other item without it gives 0.
    const int32_t flags =
        (TMeshSubdivideOptFrm::ItemIndex(dialog.SelectionOptRG) == 1 ? subdivideSelection : 0) |
        (dialog.SwapEdgesCB->isChecked() ? subdivideSwap : 0);
    const bool subOpen = dialog.SubdivideBoundaryCB->isChecked();
    {
      TWaitCursor wait;
      if (dialog.SubTypeRBUniform->isChecked()) {
        // Uniform subdivision is asked for with a threshold of 0. The adaptive branch therefore
        // calls only when its threshold is above 0, or it would turn into a uniform pass.
        mesh->SubdivideMeshSqrt3(flags, ActiveSelection, 0, subOpen);
      } else {
        // The item index is passed on as the area number, so the radio buttons must stay in the
        // order whole mesh, selection, rest.
        const double threshold = EdgeLengthThreshold(
            *mesh, TMeshSubdivideOptFrm::ItemIndex(dialog.SelectAreaRG), dialog.Percentile());
        if (threshold > 0 && dialog.RepeatAdaptiveCB->isChecked()) {
          int32_t calls = 0;
          // Repeats until a pass returns 0, with 10 passes at most. The count rises before each
          // call, so the last, idle pass is included: returns of 40, 12 and 0 report 3. The
          // threshold stays the one measured before the first pass.
          while (calls < 10 && (++calls, mesh->SubdivideMeshSqrt3(flags, ActiveSelection, threshold,
                                                                  subOpen) != 0)) {}
          window.PostToConsole(Format("Mesh triangles subdivided. Iterations: %d.", {calls}), 0);
        } else if (threshold > 0) {
          mesh->SubdivideMeshSqrt3(flags, ActiveSelection, threshold, subOpen);
        }
      }
    }
    mesh->SetDirty(true, d_MeshSubdivided, "");
    changed();
  });

  commands.Register(ActionId::ActionMeshOptimizeEdges, [&window, selectedMesh] {
    if (TMeshSurface* mesh = selectedMesh()) MeshOptimizeEdges(window, *mesh, false);
  });
}

void MeshOptimizeEdges(TCommandContext& window, TMeshSurface& mesh, bool silent)
{
  // The menu command does not check the mesh beyond its being selected, so this guard covers every
  // caller.
  if (!mesh.HasValidData()) return;
  // silent affects only the undo step, which is then stored without asking and cannot end the
  // command; the progress window and the console line appear either way.
  if (silent) {
    const TWaitCursor wait;
    mesh.SnapshotForUndo({uatMeshAll}, "Remeshing");
  } else if (!SnapshotWholeMesh(window, mesh, "Remeshing")) {
    return;
  }
  const TLongProcessStruct result =
      RunLongProcess([&mesh](TLongProcessStruct& s) { mesh.OptimizeEdges(s); }, TLongProcessStruct{},
                     {.message = " Optimizing edges... ", .butCaption = "Stop", .drawsAsItGoes = true});
  // OptimizeEdges works on the process's own struct, so the swap count is read from the returned
  // result.
  window.PostToConsole(Format("Edge swaps performed: %d.", {result.int1}), 0);
  mesh.SetDirty(true, d_ObjectModified, "");
  window.OpenPatients().UpdateAllOpenWindows();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}
