#pragma once

#include <string>

#include "framework/shared_records.h"
#include "volume/record/volume_voxel_source.h"

class TFileQuestions;
class TMeshSurface;
class TOpenPatients;
class TQXPatient;
class TRawVolume;

// The isosurface of the volume the options choose as a new mesh of the patient coloured
// `colour`, under a default name of its own, placed where the volume's voxels are,
// selected; the offered colour moves on. Null, nothing added and the failure told, when it
// could not be built.
TMeshSurface* CreateMeshFromVolume(TOpenPatients& open, TQXPatient& patient,
                                   const TRawVolume& volume, const TVolumeMeshOptions& options,
                                   tagRGBTRIPLE colour, TFileQuestions& ask);

// The surface of the volume's current label as a new selected mesh of the patient,
// coloured and placed as the isosurface is, so that both line up. Null, nothing added and
// the reason told, for a volume without a current label.
TMeshSurface* CreateMeshFromVolumeLabel(TOpenPatients& open, TQXPatient& patient,
                                        const TRawVolume& volume, tagRGBTRIPLE colour,
                                        TFileQuestions& ask);
