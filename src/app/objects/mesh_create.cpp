#include "app/objects/mesh_create.h"

#include <functional>

#include "app/commands/file_questions.h"
#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"

namespace {

using TBuild = std::function<int32_t(TMeshSurface&, TProgressGauge*)>;

// A new mesh of the patient built by build off the user-interface thread (the displays
// hold their picture meanwhile); on success placed in the world, selected and coloured,
// the colour offered moving on. Both builders give positions in voxel index units with
// voxel centres on whole numbers, which the volume's matrix places with voxel corners
// there: half a voxel along each axis first, for labels and isosurfaces alike. Failed or
// stopped (stopped says which), the mesh goes and the patient is as it was.
TMeshSurface* AddBuiltMesh(TOpenPatients& open, TQXPatient& patient, const TRawVolume& volume,
                           tagRGBTRIPLE colour, const TBuild& build, bool& stopped)
{
  const TWaitCursor wait;
  auto* mesh = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  int32_t result = -1;
  stopped = false;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        result = build(*mesh, s.gauge);
        stopped = result < 0 && !LongProcessGoOn();
      },
      {}, {.message = " Constructing mesh... ", .offThread = true});
  if (result < 0) {
    patient.DeleteChildbyRef(mesh);
    return nullptr;
  }
  mesh->theMatrix = MatrixTranslate4x4D(volume.theMatrix, 0.5, 0.5, 0.5, false);
  mesh->SetColor(colour);
  NextCreationColor();
  open.SetSelected(&patient, mesh);
  mesh->FreezeTransform();
  return mesh;
}

}  // namespace

TMeshSurface* CreateMeshFromVolume(TOpenPatients& open, TQXPatient& patient,
                                   const TRawVolume& volume, const TVolumeMeshOptions& options,
                                   tagRGBTRIPLE colour, TFileQuestions& ask)
{
  bool stopped = false;
  TMeshSurface* mesh = AddBuiltMesh(
      open, patient, volume, colour,
      [&](TMeshSurface& m, TProgressGauge* gauge) {
        return ConstructMeshFromVolume(m, volume, options, gauge);
      },
      stopped);
  if (!mesh && !stopped)
    ask.Message("Could not create mesh",
                "Possible reasons for this error:\r\n- Mesh is too detailed and there is not "
                "enough memory",
                false);
  return mesh;
}

TMeshSurface* CreateMeshFromVolumeLabel(TOpenPatients& open, TQXPatient& patient,
                                        const TRawVolume& volume, tagRGBTRIPLE colour,
                                        TFileQuestions& ask)
{
  bool stopped = false;
  TMeshSurface* mesh = AddBuiltMesh(
      open, patient, volume, colour,
      [&](TMeshSurface& m, TProgressGauge* gauge) {
        return ConstructMeshFromVolumeLabel(m, volume, gauge);
      },
      stopped);
  if (!mesh && !stopped)
    ask.Message("Could not create mesh", "The volume has no label selected.", false);
  return mesh;
}
