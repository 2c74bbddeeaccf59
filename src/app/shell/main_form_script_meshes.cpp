// The main window's answers to the script wrappers about its display size and default
// patient file, the side panel's page, superimposition, halving a volume and the mesh
// page's commands on one mesh.

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/display2d/display_2d.h"
#include "app/objects/mesh_repair_commands.h"
#include "app/objects/mesh_resample_commands.h"
#include "app/objects/mesh_smoothing_commands.h"
#include "app/objects/volume_processing.h"
#include "app/panels/mesh_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_scripts.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_surface.h"

// Measures whichever of the two display widgets is in use, as width then height, so the answer can
// change when the script switches between 2D and 3D.
std::array<int32_t, 2> TMainFormScriptProgram::DisplaySize()
{
  // The cast gives both branches of the conditional one common pointer type.
  const QWidget* display = form_.Display3DMode() ? form_.OpenGLPanel3D : static_cast<QWidget*>(form_.Display2D);
  return {display->width(), display->height()};
}

std::string TMainFormScriptProgram::DefaultPatientFileName() { return RadiographSettings.defaultFile; }
std::string TMainFormScriptProgram::DefaultPatientFilePath() { return DataFilePath; }
void TMainFormScriptProgram::UpdateRadAuxPages() { form_.UpdateRadAuxPages(); }

void TMainFormScriptProgram::SuperimposeDatasets()
{
  TCommandContext& window = form_.CommandContext();
  SuperimposeOnCurrentDataset(form_.OpenPatients(), window.TracingQuestions(), window.ChosenSuperimposition());
  Refresh();
}

bool TMainFormScriptProgram::VolumeDownsample(TRawVolume* volume)
{
  // The leading :: selects the free function; without it the name lookup would stop at this
  // method. The volume is dereferenced unchecked, so it must not be null.
  const bool halved = ::VolumeDownsample(*volume, {});
  // The side pages and the display are brought up to date even when the result is false.
  form_.UpdateRadAuxPages();
  Refresh();
  return halved;
}

// Only FlipNormals reads group; the other commands work without it and a script may pass any
// number there.
void TMainFormScriptProgram::MeshCommand(TMeshSurface* mesh, TScriptMeshCommand command, int32_t group)
{
  TCommandContext& window = form_.CommandContext();
  switch (command) {
    case TScriptMeshCommand::FlipNormals: MeshFlipNormals(window, *mesh, group); break;
    case TScriptMeshCommand::Repair: MeshRepair(window, *mesh); break;
    case TScriptMeshCommand::CalculateNormals: MeshCalcNormals(window, *mesh); break;
    case TScriptMeshCommand::SmoothNormals: MeshSmoothNormalsCommand(window, *mesh); break;
    case TScriptMeshCommand::OptimizeEdges: MeshOptimizeEdges(window, *mesh, true); break;
  }
}

// The meaning of value depends on which: the fill and shade modes take it as a mode number, while
// the other three take it as a switch, where 0 is off and any other number, 1 or -1 alike, is on.
void TMainFormScriptProgram::MeshDisplay(TMeshSurface* mesh, TScriptMeshDisplay which, int32_t value)
{
  // Handed to each command as its way to redraw. It only draws the display; icons, menus and
  // actions are not updated by it, unlike with Refresh.
  const auto redraw = [this] { form_.DrawDisplay(); };
  switch (which) {
    case TScriptMeshDisplay::FillMode: MeshFillMode(*mesh, value, redraw); break;
    case TScriptMeshDisplay::ShadeMode: MeshShadeMode(*mesh, value, redraw); break;
    case TScriptMeshDisplay::Transparent: MeshTransparency(*mesh, value != 0, redraw); break;
    case TScriptMeshDisplay::NormalsVisible: MeshNormalsShow(*mesh, value != 0, redraw); break;
    case TScriptMeshDisplay::IsolinesVisible: MeshIsolinesShow(*mesh, value != 0, redraw); break;
  }
}

void TMainFormScriptProgram::ScaleRecord(TRadChild* record, double factor)
{
  // One factor serves the three axes, so the record keeps its proportions: 1.5 is passed on as
  // 1.5, 1.5, 1.5.
  ScaleAnyChild(form_.OpenPatients(), record, factor, factor, factor);
  Refresh();
}
