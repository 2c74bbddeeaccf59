/*
 * Loads mesh files into a patient and tells the user how it went. AddMeshFromFile does the loading
 * for both entry points and leaves the outcome in a TReturnStruct. OpenMeshes asks for files,
 * loads them one after another and passes each outcome to ReportMeshLoad; LoadMeshObject takes a
 * given name and posts no more than a warning's title.
 */
#include "app/objects/mesh_open.h"

#include <filesystem>
#include <new>

#include "app/commands/file_questions.h"
#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace fs = std::filesystem;

const char* const MeshOpenFilter =
    "All (*.ply;*.obj;*.stl;*.viff;*.xv;*.sur;*.opm;*.off;*.tsb;*.tr0;*.dcm)|*.ply;*.obj;*.stl;"
    "*.viff;*.xv;*.sur;*.opm;*.off;*.tsb;*.tr0|PLY files (*.ply)|*.ply|OBJ files (*.obj)|*.obj|"
    "STL files (*.stl)|*.stl|VIFF files (*.viff)|*.viff|XV files (*.xv)|*.xv|Edgewarp SUR files "
    "(*.sur)|*.sur|OPM files (*.opm)|*.opm|GEOMVIEW OFF files (*.off)|*.off|TSB files "
    "(*.tsb)|*.tsb|TR0 files (*.tr0)|*.tr0|All files (*.*)|*.*";

namespace {

// A warning counts as loaded: the mesh is kept and the warning is reported separately.
bool Failed(const TReturnStruct& result)
{
  return result.returnType != rtOK && result.returnType != rtWarning;
}

bool IsBlank(const std::string& text)
{
  // Control characters count as blank too. The unsigned type matters where char is signed: bytes
  // of accented letters would be negative there and pass for blanks.
  for (unsigned char c : text)
    if (c > ' ') return false;
  return true;
}

// A texture shown as it is, unshaded; vertex colours only when they tell something.
void ShowWhatTheFileBrought(TMeshSurface& mesh)
{
  // Both are switched off first, so what is shown depends on this file's content alone. A file
  // with a texture and varied colours ends with both on.
  mesh.SetShowTexture(false);
  mesh.SetShowVertexColors(false);
  if (mesh.HasTexture()) {
    mesh.SetShowTexture(true);
    mesh.FShininessFactor = 0;
    mesh.SetShadingMode(2);
  }
  if (mesh.HasVariousVertexColors()) mesh.SetShowVertexColors(true);
}

}  // namespace

TMeshSurface* AddMeshFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              TReturnStruct& result)
{
  // The record joins the patient before the load, so each failing path has to take it out again.
  // The pointer is dead after that removal.
  auto* mesh = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  mesh->fileName = fileName;
  const TWaitCursor wait;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        // Exceptions are turned into a result inside the run. std::bad_alloc is caught first
        // because it derives from std::exception and would otherwise get the general read failure.
        try {
          result = mesh->LoadFromFile(fileName, s.gauge, false);
        } catch (const std::bad_alloc&) {
          result = {rtFatal, EC_NoMemory, {}, {}};
        } catch (const std::exception& e) {
          result = MeshFileReadFailure(fileName, TStatus::FromException(e));
        }
        // A load that failed after a stop is relabelled as cancelled, so it is not reported as a
        // bad file. One that finished in spite of the stop is kept.
        if (Failed(result) && !LongProcessGoOn()) result = {rtFatal, EC_UserCancelled, {}, {}};
      },
      {}, {.message = " Loading mesh... "});
  // Failed or stopped, the mesh goes: the patient is as it was.
  if (Failed(result)) {
    patient.DeleteChildbyRef(mesh);
    return nullptr;
  }
  open.SetSelected(&patient, mesh);
  ShowWhatTheFileBrought(*mesh);
  return mesh;
}

// A title set by the loader takes precedence over the error code. Warnings go to the console only,
// while a failure with a title opens a message and one without gets a console line chosen by its
// code.
void ReportMeshLoad(const TReturnStruct& result, const std::string& fileName, TFileQuestions& ask)
{
  TMainServices& services = MainServices();
  if (result.returnType == rtWarning) {
    if (!result.title.empty())
      services.PostToConsole(result.title, 0, -1);
    else if (result.errorCode == ECW_TexFileNameError)
      services.PostToConsole(
          Format("Could not read texture file name from file \"%s\"", {fileName}), 2, -1);
    else if (result.errorCode == ECW_TexLoadError)
      services.PostToConsole(Format("Could not read texture from file \"%s\"", {fileName}), 2, -1);
    return;
  }
  // A load the user stopped is no failure to tell.
  if (!Failed(result) || result.errorCode == EC_UserCancelled) return;
  if (!result.title.empty()) {
    ask.Message(result.title, result.subtitle, true);
    return;
  }
  // Every failure says why: a missing or empty file too.
  std::string line;
  switch (result.errorCode) {
    case EC_NoMemory: line = "Not enough memory to load object from file \"%s\"."; break;
    // A failure that carries no error code shares the text for a file without mesh data.
    case EC_NoError:
    case EC_NoMeshData: line = "Could not find any vertices or triangles in file %s"; break;
    case EC_FileNotFound:
      line = "Could not load object from file \"%s\": the file was not found.";
      break;
    case EC_FileZeroSize:
      line = "Could not load object from file \"%s\": the file is empty.";
      break;
    default: line = "Could not load object from file \"%s\"."; break;
  }
  services.PostToConsole(Format(line, {fileName}), 2, -1);
}

// True means that files were chosen and a patient was there to take them, even if none of them
// loaded.
bool OpenMeshes(TOpenPatients& open, TFileQuestions& ask, const std::function<bool()>& newPatient,
                const std::function<void()>& refresh)
{
  // A reference, so the assignments below change the folder that the next call starts from.
  std::string& folder = open.OpenFolders.meshes;
  if (folder.empty()) folder = ImagePath;
  const std::vector<std::string> files = ask.OpenFiles("Open Mesh", folder, MeshOpenFilter);
  if (files.empty()) return false;
  folder = fs::path(files.front()).parent_path().string();
  // Asked only after files were chosen, so cancelling the file dialog creates no patient.
  if (!open.CurrentPatient && newPatient) newPatient();
  if (!open.CurrentPatient) return false;
  for (const std::string& file : files) {
    // Read again for each file, because refresh and the messages run other code between loads and
    // the current patient may change.
    TQXPatient* patient = open.CurrentPatient;
    if (!patient) break;
    TReturnStruct result;
    // Refreshed before reporting, so the new mesh is already shown when a message appears.
    if (AddMeshFromFile(open, *patient, file, result) && refresh) refresh();
    ReportMeshLoad(result, file, ask);
    // Stop ends the whole choice of files.
    if (result.errorCode == EC_UserCancelled) break;
  }
  return true;
}

// A failed load gives null without any message, so the caller has to tell the user if that is
// wanted.
TMeshSurface* LoadMeshObject(TOpenPatients& open, TQXPatient* thePatient,
                             const std::string& theFileName, const std::function<void()>& refresh)
{
  if (!thePatient || IsBlank(theFileName)) return nullptr;
  TReturnStruct result;
  TMeshSurface* mesh = AddMeshFromFile(open, *thePatient, theFileName, result);
  if (!mesh) return nullptr;
  if (refresh) refresh();
  if (result.returnType == rtWarning && !result.title.empty())
    MainServices().PostToConsole(result.title, 0, -1);
  return mesh;
}
