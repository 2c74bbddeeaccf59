#pragma once
// Drawing problems of a volume, reported on the console once per volume.

#include <string>

class TRawVolume;

// Drains the GL error queue; reports the first error, naming what was being set up,
// unless an error of this volume was reported before. True when there was an error.
bool ReportVolumeGLErrors(TRawVolume& v, const std::string& stage);
// "The volume texture of ... could not be created" once per volume.
void ReportVolumeTextureFailure(TRawVolume& v, const std::string& reason);
// A missing or failed program, once per volume.
void ReportVolumeProgramMissing(TRawVolume& v, const std::string& program);
