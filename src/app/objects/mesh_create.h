#pragma once

#include <string>

#include "volume/record/volume_voxel_source.h"

class TFileQuestions;
class TMeshSurface;
class TOpenPatients;
class TQXPatient;
class TRawVolume;

// "Create Mesh": the isosurface of the volume the options choose, added to the patient
// under a default name of its own, placed where the volume's voxels are, selected; the
// offered colour moves on. Null, nothing added and the failure told, when it could not be
// built.
TMeshSurface* CreateMeshFromVolume(TOpenPatients& open, TQXPatient& patient,
                                   const TRawVolume& volume, const TVolumeMeshOptions& options,
                                   TFileQuestions& ask);

// The surface of the volume's current label as a new selected mesh of the patient named
// `name`, placed as the isosurface of the same volume is, so that both line up. Null,
// nothing added and the reason told, for a volume without a current label.
TMeshSurface* CreateMeshFromVolumeLabel(TOpenPatients& open, TQXPatient& patient,
                                        const TRawVolume& volume, const std::string& name,
                                        TFileQuestions& ask);
