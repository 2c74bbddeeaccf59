#pragma once

#include <cstdint>
#include <functional>

class TFileQuestions;
class TOpenPatients;
class TRadChild;

// What the 3D move tools transform: 0 the object, 1 its pivot, 2 both. 0 at start.
extern uint8_t ObjTransformMode;
// The pivot is drawn integrated in the 3D view; true at start.
extern bool ObjTransformIntegrate;

// "Reload from File": reads the current patient's selected record again from its file,
// looking for a moved file and asking the user for it (CheckGetLinkedFileName). An image
// takes only its pixels (never patient data from DICOM tags); other kinds are reloaded by
// reloadRecord. Then the clip box is reset and the window refreshed. Nothing without a
// selected record; a message, changing nothing, when the record names no file or the
// file is not found. True when the record was reloaded.
bool ActionObjectReloadExecute(TOpenPatients& open, TFileQuestions& ask,
                               const std::function<bool(TRadChild&)>& reloadRecord);
