#pragma once
// The commands that make volume slices and their mesh sections.

#include <cstdint>
#include <string>

#include "framework/vector_types.h"
#include "image/processing/colour_maps.h"

class TCommandContext;
class TCommandRegistry;
class TOpenPatients;
class TProgressGauge;
class TQXPatient;
class TRadChild;
class TMeshSurface;
class TVolSlice;

// A new slice of the patient, selected: named `name` (its default name when null), with
// attachTo attached when that is a mesh or a volume (other records attach nothing).
TVolSlice* SliceCreate(TOpenPatients& open, TQXPatient& patient, const std::string* name,
                       TRadChild* attachTo);

// Turns the slice so that its plane's normal (its +z axis) points along direction; a zero
// direction does nothing. Its orientation is first made orthonormal (scale and shear
// dropped by the polar factor of its 3 x 3 block, the position kept), which is not recorded;
// then the turn about its origin is one movement on its undo list, so that undoing it
// returns to the orthonormal placement.
void SliceSetNormal(TOpenPatients& open, TVolSlice& slice, const vectord3& direction);

// The meshes sections can be made of: the slice's attached meshes.
bool SliceHasAttachedMesh(const TVolSlice& slice);

enum class TSectionsResult { Made, NoPathLength, Stopped };

// Cuts mesh at steps positions along the slice's path with the colours lut, shows the
// group and marks the slice changed. A path of no length gives no sections (every
// position would be the same); a stopped run (LongProcessStep) leaves the slice as it was.
TSectionsResult SliceCreateSections(TVolSlice& slice, const TMeshSurface& mesh, int32_t steps,
                                    const TLutArray& lut, TProgressGauge* gauge);
// "Create Slice at Symmetry Plane": a new slice of the current patient (not selected),
// named on the Create page, attached to both meshes, its +z axis the normal of their plane
// of mirror symmetry (TMeshSurface::SymmetryPlane) and placed at its origin. A null
// target means the reference object when that is a mesh. Null, nothing made, without a
// source or another mesh; when the plane cannot be found the reason goes to the console
// and, unless silent, to a message box.
TVolSlice* MeshSliceSymmetry(TCommandContext& window, TMeshSurface* aMeshSource, TMeshSurface* aMeshTarget,
                             bool silent);
// Removes the sections and marks the slice changed.
void SliceClearSections(TVolSlice& slice);

// "Create Slice" (of the selected record, or named on the Create page), and the slice
// page's "Sections" menu: sections of an attached mesh along the path with the "Slice
// Sections Options" dialog (then the Orbit tool), clearing them, copying their data.
void RegisterSliceCommands(TCommandRegistry& commands, TCommandContext& window);

// The slice page's menu of attached records (the meshes and volumes of the open patients,
// checked when attached to the selected slice; a choice attaches or detaches) and "Select
// Voxels" (the voxels the selected slice covers in its first attached volume).
void RegisterSlicePageCommands(TCommandRegistry& commands, TCommandContext& window);
