#pragma once

#include <string>

#include "framework/status.h"

class TCommandContext;
class TCommandRegistry;
class TFileQuestions;
class TOpenPatients;
class TQXPatient;
class TSoftBody;

// The open dialog's offer of soft-body files.
extern const char* const SoftBodyOpenFilter;

// Reads a .tet or .hex file into a new soft body of the patient and selects it. A file
// that does not load leaves nothing behind: null, with the reason in why.
TSoftBody* AddSoftBodyFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                               std::string& why);

// "Open Soft Body...": one file chosen and read into the current patient; a failure is
// told in a message box with its reason, a success on the console. False when nothing
// was added.
bool OpenSoftBody(TOpenPatients& open, TFileQuestions& ask);

// "Freeze Transform" of a soft body, with undo; a matrix that would flatten an element is
// refused in a message box. False when nothing changed.
bool FreezeSoftBodyTransform(TSoftBody& body, TFileQuestions& ask);

// One step of every soft body of the current patient (when it is visible), in record
// order. Fails, with the reason, at the first body that cannot be simulated; stepped
// tells whether any body was stepped.
TStatus StepSoftBodies(TOpenPatients& open, bool& stepped);

// "Open Soft Body...", "Create Soft Body", "Reset" and "Run"/"Stop Soft Body Simulation",
// which set and clear running. Run refuses, with a message, a current patient holding a
// body that cannot be simulated.
void RegisterSoftBodyCommands(TCommandRegistry& commands, TCommandContext& window, bool& running);
