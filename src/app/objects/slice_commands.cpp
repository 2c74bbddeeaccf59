#include "app/objects/slice_commands.h"

#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

TVolSlice* SliceCreate(TOpenPatients& open, TQXPatient& patient, const std::string* name,
                       TRadChild* attachTo)
{
  auto* slice = static_cast<TVolSlice*>(patient.AddChild(&NewRecord<TVolSlice>));
  if (name) slice->name = *name;
  if (dynamic_cast<TMeshSurface*>(attachTo) || dynamic_cast<TRawVolume*>(attachTo))
    slice->AddAttached(attachTo);
  open.SetSelected(&patient, slice);
  return slice;
}

bool SliceHasAttachedMesh(const TVolSlice& slice)
{
  for (const TRadChild* record : slice.theAttachedAr())
    if (dynamic_cast<const TMeshSurface*>(record)) return true;
  return false;
}

TSectionsResult SliceCreateSections(TVolSlice& slice, const TMeshSurface& mesh, int32_t steps,
                                    const TLutArray& lut, TProgressGauge* gauge)
{
  if (!(slice.pathLength > 0)) return TSectionsResult::NoPathLength;
  slice.sliceSectionsGroupLUT = lut;
  slice.CreateSlicesGroup(&mesh, steps, gauge);
  slice.showSectionsGroup = true;
  slice.SetLinkDirty(true, d_ObjectModified, "");
  return TSectionsResult::Made;
}

void SliceClearSections(TVolSlice& slice)
{
  slice.ClearSlicesGroup();
  slice.SetLinkDirty(true, d_ObjectModified, "");
}
