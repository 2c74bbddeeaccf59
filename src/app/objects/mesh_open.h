#pragma once

#include <functional>
#include <string>

#include "framework/return_struct.h"

class TFileQuestions;
class TMeshSurface;
class TOpenPatients;
class TQXPatient;

// The open dialog's offer of mesh files; what a file is taken to be is decided by the
// mesh loader from its extension.
extern const char* const MeshOpenFilter;

// Reads a mesh file into a new mesh of the patient and selects it; the texture is shown
// (unshaded, without highlights) when the file brought one, the vertex colours when they
// differ. Runs under the cancel window. A file that does not load, or whose load the user
// stopped (EC_UserCancelled), leaves nothing behind: null, with result saying why.
TMeshSurface* AddMeshFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              TReturnStruct& result);

// The report of one file's load: a titled failure as a message box, the rest as console
// lines; nothing for success or a stop.
void ReportMeshLoad(const TReturnStruct& result, const std::string& fileName, TFileQuestions& ask);

// "Open Mesh...": one or more files chosen, a patient made first when none is current
// (newPatient; false when it made none), every file read into a new mesh of the current
// patient and reported; refresh runs after each mesh added; a stopped load ends the list.
// False when cancelled.
bool OpenMeshes(TOpenPatients& open, TFileQuestions& ask, const std::function<bool()>& newPatient,
                const std::function<void()>& refresh);

// The script's "loadmesh": the file read into the patient as a new selected mesh; null,
// nothing added and no message of its own, for no patient, a blank name or a failed load.
// A titled warning goes to the console.
TMeshSurface* LoadMeshObject(TOpenPatients& open, TQXPatient* thePatient,
                             const std::string& theFileName, const std::function<void()>& refresh);
