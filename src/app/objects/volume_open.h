#pragma once

#include <functional>
#include <string>

#include "framework/return_struct.h"

class TFileQuestions;
class TOpenPatients;
class TQXPatient;
class TRawVolume;

// The files the open dialog offers: whole volume files, DICOM and image slices.
extern const char* const VolumeOpenFilter;

// Reads a volume file, or a slice series, single image or DICOMDIR through the volume-open
// window, into a new volume of the patient, its histograms computed and its transfer
// function applied, and selects it; the console reports its size (and the lack of a
// transfer function). interactive: the user works the window and the volume's own window
// is reset; otherwise the window builds as a command. Null, with code saying why, when
// nothing loaded; the patient is then unchanged.
TRawVolume* AddVolumeFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              bool interactive, TErrorCode& code);

// The report of a failed load: a console line always, and for an unreadable file a
// message box with the likely reasons.
void ReportVolumeLoad(TErrorCode code, const std::string& fileName, TFileQuestions& ask);

// "Reload from File" of a volume: reads its file again (its placement kept) with the
// gauge's " Loading volume... ", rebuilds its histogram and applies the transfer function,
// or warns on the console that there is none. A failed load is told in a message box
// ("Error during volume loading. Loading aborted.") and rebuilds nothing; an exception ends
// the reload quietly. True when the volume was reloaded.
bool ReloadVolume(TRawVolume& aVol, TFileQuestions& ask);

// Sets the two thresholds of the volume from the histogram of its window split into
// `clusters` classes (clamped to 2..4) by multi-level Otsu thresholding.
void AutoVolThreshold(TRawVolume& aVol, int32_t clusters);

// "Open Volume...": one file chosen, a patient made first when none is current
// (newPatient; false when it made none), read, reported and, when the settings say so,
// thresholded automatically. False when cancelled or not loaded.
bool VolumeMainOpen(TOpenPatients& open, TFileQuestions& ask,
                    const std::function<bool()>& newPatient);

// "Open Volume from DICOM Folder...": a folder picked, a patient made first when none is
// current, the volume built in the volume-open window and reported. False when cancelled or
// not loaded.
bool VolumeOpenDICOMFolder(TOpenPatients& open, TFileQuestions& ask,
                           const std::function<bool()>& newPatient);

// The script's load: null for no patient, a blank name or a failed load (not reported).
TRawVolume* LoadVolumeObject(TOpenPatients& open, TQXPatient* thePatient,
                             const std::string& theFileName);
