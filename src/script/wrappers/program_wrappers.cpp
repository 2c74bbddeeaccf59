// The application, the open patients, one patient and a patient's records; the global
// names that lead to them; the installed program.

#include <algorithm>
#include <array>
#include <cmath>

#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "framework/program/program_folders.h"
#include "framework/program/version.h"
#include "framework/text/date_time.h"
#include "math/text/age_format.h"
#include "mesh/mesh_types.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "script/builtins.h"
#include "script/script_error.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// Borrowed, not owned: nothing here deletes it. It is null until InstallScriptProgram is called.
TScriptProgram* installedProgram = nullptr;

TQXmObjectPtr PatientsWrapper()
{
  auto result = std::make_unique<TQXmPatients>();
  // The list is taken at this moment, so patients opened later are not in it. One closed later
  // stays in it until TQXmPatient::LivePatient refuses it.
  result->list = ScriptProgram().Patients();
  return result;
}

TQXmObjectPtr ActivePatientWrapper()
{
  TQXPatient* patient = ScriptProgram().ActivePatient();
  // Having no active patient is an ordinary answer, so the script gets nil instead of an error.
  if (!patient) return MakeNil();
  return std::make_unique<TQXmPatient>(patient);
}

TQXmObjectPtr ApplicationWrapper(const TQXmParams&, TScriptContext&)
{
  // The wrapper holds no program pointer. Its members ask ScriptProgram() when they are used, so
  // making it works even with no program installed.
  return std::make_unique<TQXmApp>();
}

// The arguments are ignored, as the table below accepts any number of them.
TQXmObjectPtr PatientsBuiltin(const TQXmParams&, TScriptContext&) { return PatientsWrapper(); }
TQXmObjectPtr ActivePatientBuiltin(const TQXmParams&, TScriptContext&) { return ActivePatientWrapper(); }

// A text argument k (a string value), else null.
const std::string* TextArgument(const TQXmParams& params, size_t k)
{
  const auto* s = ArgumentOf<TQXmString>(params, k);
  return s ? &s->str : nullptr;
}

// The place of "left", "top", "width" and "height" in the window's geometry.
size_t GeometryIndex(const std::string& name)
{
  if (name == "left") return 0;
  if (name == "top") return 1;
  return name == "width" ? 2 : 3;
}

}  // namespace

TScriptProgram& ScriptProgram()
{
  // Raises rather than returning null, so callers can use the reference without a test.
  if (!installedProgram) throw EScriptError("The program's objects are not available to this script");
  return *installedProgram;
}

// Passing null takes the program away again, after which ScriptProgram() raises. The caller keeps
// ownership and must keep the object alive while it is installed.
void InstallScriptProgram(TScriptProgram* program) { installedProgram = program; }
// Gives null when nothing is installed, for callers that must ask without raising.
TScriptProgram* InstalledScriptProgram() { return installedProgram; }

void AddProgramBuiltins(std::vector<TBuiltin>& table)
{
  // Added after the entries already in the table. "application" and "app" share one function and
  // so behave alike.
  table.insert(table.end(), {
    {"application", 0, kAnyCount, ApplicationWrapper},
    {"app", 0, kAnyCount, ApplicationWrapper},
    {"activepatient", 0, kAnyCount, ActivePatientBuiltin},
    {"patients", 0, kAnyCount, PatientsBuiltin},
  });
}

// -- application

TQXmObjectPtr TQXmApp::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // Fetched before the name is looked at, so without a program every member raises, even one such
  // as "version" that does not use it.
  TScriptProgram& program = ScriptProgram();
  if (name == "caption") return MakeText(program.Caption());
  if (name == "version") return MakeText(ProgramFileVersion());
  if (name == "display") return MakeText(program.Display3D() ? "3d" : "2d");
  if (name == "patients") return PatientsWrapper();
  if (name == "activepatient") return ActivePatientWrapper();
  if (name == "redraw") {
    program.Refresh();
    return MakeBool(true);
  }
  // The chain passed is empty, since the application has no patient wrapper above the record to
  // take one from.
  if (name == "referenceobject") return WrapRecord(program.ReferenceObject(), {});
  if (name == "referencedataset") return WrapRecord(program.ReferenceDataset(), {});
  if (name == "createpatient") {
    const std::string* id = TextArgument(params, 0);
    const std::string* patientName = TextArgument(params, 1);
    const std::string* dob = TextArgument(params, 2);
    const auto* sex = ArgumentOf<TQXmBool>(params, 3);
    // Arguments that do not fit return null, while a patient that could not be made returns nil
    // below. The two outcomes must stay apart.
    if (params.size() != 4 || !id || !patientName || !dob || !sex) return nullptr;
    TQXPatient* patient = program.CreatePatient(*id, *patientName, *dob, sex->boolean);
    if (!patient) return MakeNil();
    return std::make_unique<TQXmPatient>(patient);
  }
  if (name == "left" || name == "top" || name == "width" || name == "height")
    return MakeNumber(program.WindowGeometry()[GeometryIndex(name)]);
  if (name == "activeselection") return MakeNumber(ActiveSelection);
  if (name == "displaywidth") return MakeNumber(program.DisplaySize()[0]);
  if (name == "displayheight") return MakeNumber(program.DisplaySize()[1]);
  if (name == "patientfilename") return MakeText(program.DefaultPatientFileName());
  if (name == "patientfilepath") return MakeText(program.DefaultPatientFilePath());
  if (name == "renderingpath") return MakeText(RenderingFolder);
  if (name == "mydocumentspath") return MakeText(GetSpecialFolderPath(TSpecialFolder::Documents, false));
  if (name == "superimposedatasets") {
    program.SuperimposeDatasets();
    return MakeBool(true);
  }
  if (name == "export3dimage") {
    const std::string* file = TextArgument(params, 0);
    if (params.size() != 4 || !file) return nullptr;
    // The count was checked above, so params[1] to params[3] exist. Each may be nil: false for the
    // second argument, 0 for the third and fourth.
    program.Export3dImage(*file, !IsNilArgument(*params[1]) && params[1]->boolean,
                          IsNilArgument(*params[2]) ? 0 : RoundIndex(params[2]->num),
                          IsNilArgument(*params[3]) ? 0 : RoundIndex(params[3]->num));
    return MakeBool(true);
  }
  if (name == "export2dimage") {
    const std::string* file = TextArgument(params, 0);
    if (params.size() != 3 || !file) return nullptr;
    // A nil third argument becomes 150, and a given one is passed on unrounded, unlike the second.
    // The program's own result is returned here, where "export3dimage" answers true once its
    // arguments fit.
    return MakeBool(program.Export2dImage(*file, IsNilArgument(*params[1]) ? 0 : RoundIndex(params[1]->num),
                                      IsNilArgument(*params[2]) ? 150 : params[2]->num));
  }
  // A refused click gives null, not false.
  if (name == "alignmesh_autoalign_click") return program.ClickAutoAlign() ? MakeBool(true) : nullptr;
  if (name == "timeline_setkeyframe") {
    const auto* object = ArgumentOf<TQXmPatientObject>(params, 0);
    if (params.size() != 3 || !object) return nullptr;
    // The record is checked before Record() hands it to the program.
    object->CheckRecordsPresent();
    // Frames are counted from 1 here; below 1 (or nil) the current frame.
    const int32_t frame = IsNilArgument(*params[1]) ? 0 : RoundIndex(params[1]->num);
    const int32_t attribute = IsNilArgument(*params[2]) ? 0 : RoundIndex(params[2]->num);
    // A frame of 5 is passed as 4, while 0, -2 and nil are all passed as -1. The program may
    // refuse, which gives null.
    if (!program.SetTimelineKeyframe(object->Record(), frame >= 1 ? frame - 1 : -1, attribute)) return nullptr;
    return MakeBool(true);
  }
  if (name == "loadpatient") {
    const std::string* file = TextArgument(params, 0);
    if (params.size() != 4 || !file) return nullptr;
    auto isNil = [&params](size_t k) { return IsNilArgument(*params[k]); };
    // One bit for each nil argument, so the program can tell a value left out from a real 0 or an
    // empty text. With the second and fourth nil and the third given, the mask is 1 | 4 = 5.
    const uint8_t ignored = (isNil(1) ? 1 : 0) | (isNil(2) ? 2 : 0) | (isNil(3) ? 4 : 0);
    TQXPatient* patient = program.LoadPatient(*file, isNil(1) ? 0 : RoundIndex(params[1]->num), params[2]->str,
                                              params[3]->str, ignored);
    // A load that yields no patient gives nil; null is kept for arguments that do not fit.
    if (!patient) return MakeNil();
    return std::make_unique<TQXmPatient>(patient);
  }
  return nullptr;
}

bool TQXmApp::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  TScriptProgram& program = ScriptProgram();
  if (name == "caption") {
    program.SetCaption(value.str);
    return true;
  }
  if (name == "left" || name == "top" || name == "width" || name == "height") {
    // The geometry is set as a whole, so all four values are read, one is replaced and all are
    // written back. For "width" only entry 2 changes.
    std::array<int32_t, 4> geometry = program.WindowGeometry();
    geometry[GeometryIndex(name)] = RoundIndex(value.num);
    program.SetWindowGeometry(geometry);
    return true;
  }
  if (name == "activeselection") {
    // A number outside the range is pulled in, not refused: 0 becomes 1, and anything above
    // MaxSelections becomes MaxSelections. The display is redrawn because the variable is shared
    // with the rest of the program.
    ActiveSelection = std::clamp(RoundIndex(value.num), 1, MaxSelections);
    program.Refresh();
    return true;
  }
  if (name == "display") {
    // Case does not matter, so "3D" works too. Any other text is refused before the display is
    // touched.
    const std::string page = LowerCase(value.str);
    if (page != "3d" && page != "2d") return false;
    program.SetDisplay3D(page == "3d");
    return true;
  }
  return false;
}

// -- open patients

void TQXmPatients::CopyFrom(const TQXmObject& other)
{
  TQXmObject::CopyFrom(other);
  // The pointers are copied, not the patients, so both wrappers refer to the same open patients.
  if (const auto* patients = dynamic_cast<const TQXmPatients*>(&other)) list = patients->list;
}

TQXmObjectPtr TQXmPatients::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  if (name == "count") return MakeNumber(static_cast<double>(list.size()));
  // An empty name means the list itself is indexed, which takes exactly one number.
  if (!name.empty() || params.size() != 1) return nullptr;
  const auto* index = ArgumentOf<TQXmNumber>(params, 0);
  if (!index) return nullptr;
  const int32_t i = RoundIndex(index->num);
  // Indices count from 0: with three patients 0 to 2 are valid, and 3 or -1 gives null without
  // raising.
  if (i < 0 || i >= static_cast<int32_t>(list.size())) return nullptr;
  // The pointer may belong to a patient closed since the list was taken. It is not followed here;
  // LivePatient checks it at the first use.
  return std::make_unique<TQXmPatient>(list[static_cast<size_t>(i)]);
}

// -- one patient

TQXmPatient::TQXmPatient(TQXPatient* patient) : TQXmPatient() { objPointer = patient; }

std::vector<TQXmTreeEntry> TQXmPatient::TreeWithPatient() const
{
  // A temporary wrapper extends a copy of the chain, so this wrapper's own tree stays unchanged
  // and repeated calls do not make it grow.
  TQXmPatient chain;
  chain.tree = tree;
  chain.AddToTree(static_cast<TQXPatient*>(objPointer));
  return chain.tree;
}

TQXPatient& TQXmPatient::LivePatient() const
{
  auto* patient = static_cast<TQXPatient*>(objPointer);
  // The stored pointer may outlive its patient, so it is only compared with the open ones and must
  // not be followed before it is found among them.
  const std::vector<TQXPatient*> open = ScriptProgram().Patients();
  if (!patient || std::find(open.begin(), open.end(), patient) == open.end())
    throw EScriptError("Object no longer exists: TQXmPatient");
  return *patient;
}

TQXmObjectPtr TQXmPatient::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // Repeated at each access, since a script can keep the wrapper after the patient was closed.
  TQXPatient& patient = LivePatient();
  TScriptProgram& program = ScriptProgram();
  if (name == "id") return MakeText(patient.GetID());
  if (name == "name") return MakeText(patient.GetName());
  if (name == "title") return MakeText(patient.Title());
  if (name == "sex") return MakeBool(patient.Sex);
  if (name == "dateofbirth") return MakeText(DateToStr(patient.DateOfBirth, ScriptFormatSettings()));
  if (name == "age") return MakeText(FormatAge(Date(), patient.DateOfBirth, AgeFormatMode));
  if (name == "visible") return MakeBool(patient.Visible);
  if (name == "filename") return MakeText(patient.FileName);
  if (name == "activeobject") return WrapSelectedRecord(patient.SelectedChild, TreeWithPatient());
  if (name == "objects") {
    auto result = std::make_unique<TQXmPatientObjects>();
    result->tree = TreeWithPatient();
    // The list is filled once, so records added later do not appear in it. The entries are links
    // that do not own the records and can turn null, which TQXmPatientObjects tests for.
    for (const auto& child : patient.Children) result->records.emplace_back(child.get());
    return result;
  }
  if (name == "setactive") {
    if (!params.empty()) return nullptr;
    // The null second argument names no record, so the selection is the patient alone.
    program.SetSelected(&patient, nullptr);
    program.Refresh();
    return MakeBool(true);
  }
  if (name == "close") {
    const auto* ask = ArgumentOf<TQXmBool>(params, 0);
    if (!ask) return nullptr;
    // The patient reference must not be used after this call. The wrapper itself lives on, and
    // LivePatient raises at its next use once the patient has left the open list.
    program.ClosePatient(&patient, ask->boolean);
    return MakeBool(true);
  }
  if (name == "save") {
    if (params.size() < 2) return nullptr;
    // A failed save raises instead of returning false, so a script that ignores the result still
    // stops.
    if (!program.SavePatient(&patient, params[0]->boolean, params[1]->boolean))
      throw EScriptError("The patient " + patient.Title() + " could not be saved");
    return MakeBool(true);
  }
  if (name == "createdataset") {
    const std::string* templateName = TextArgument(params, 0);
    if (params.size() != 1 || !templateName) return nullptr;
    return WrapRecord(program.CreateDataset(&patient, *templateName), TreeWithPatient());
  }
  if (name == "createslice") return WrapRecord(program.CreateSlice(&patient), TreeWithPatient());
  if (name == "duplicateobject") {
    const auto* object = ArgumentOf<TQXmPatientObject>(params, 0);
    if (params.size() != 1 || !object) return nullptr;
    object->CheckRecordsPresent();
    return WrapSelectedRecord(program.DuplicateRecord(object->Record()), TreeWithPatient());
  }
  if (name == "loadmesh" || name == "loadvolume") {
    const std::string* file = TextArgument(params, 0);
    if (params.size() != 1 || !file) return nullptr;
    // Both loaders' results go into the common base pointer, so one WrapRecord call serves meshes
    // and volumes.
    TRadChild* record = nullptr;
    if (name == "loadmesh") record = program.LoadMesh(&patient, *file);
    else record = program.LoadVolume(&patient, *file);
    return WrapRecord(record, TreeWithPatient());
  }
  return nullptr;
}

bool TQXmPatient::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  TQXPatient& patient = LivePatient();
  if (name == "id") patient.SetID(value.str);
  else if (name == "name") patient.SetName(value.str);
  else if (name == "sex") patient.Sex = value.boolean;
  else if (name == "visible") patient.Visible = value.boolean;
  else if (name == "filename") patient.FileName = value.str;
  else if (name == "dateofbirth") {
    // Parsed into a local first, so a text that is no date raises and leaves the patient's date as
    // it was. The format settings are those used for reading "dateofbirth", so a text read there
    // can be assigned back.
    TDateTime date = 0;
    if (!TryStrToDate(value.str, date, ScriptFormatSettings()))
      throw EScriptError("'" + value.str + "' is not a valid date");
    patient.DateOfBirth = date;
  } else {
    return false;
  }
  // Reached by every accepted name, so each change is redrawn once; an unknown name has already
  // returned false.
  ScriptProgram().Refresh();
  return true;
}

// -- a patient's records

void TQXmPatientObjects::CopyFrom(const TQXmObject& other)
{
  TQXmObject::CopyFrom(other);
  // Copies the links, not the records, so both lists lead to the same objects.
  if (const auto* objects = dynamic_cast<const TQXmPatientObjects*>(&other)) records = objects->records;
}

TQXmObjectPtr TQXmPatientObjects::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // Links whose record is gone are still counted, which keeps the indices of the others stable.
  if (name == "count") return MakeNumber(static_cast<double>(records.size()));
  if (!name.empty() || params.size() != 1) return nullptr;
  TRadChild* record = nullptr;
  if (const auto* index = ArgumentOf<TQXmNumber>(params, 0)) {
    const int32_t i = RoundIndex(index->num);
    if (i < 0 || i >= static_cast<int32_t>(records.size())) return nullptr;
    record = records[static_cast<size_t>(i)].get();
    // A valid index whose record has gone raises, whereas an index outside the list gives null. By
    // index any record in the list is reached; the limit to the scripted kinds holds only for
    // names.
    if (!record) throw EScriptError("Object no longer exists: TQXmPatientObject");
  } else if (const std::string* wanted = TextArgument(params, 0)) {
    // Only the records of the six scripted kinds are found by name.
    for (const auto& link : records)
      if (link && link->name == *wanted && RecordClass(*link) != 0) record = link.get();
    // The loop does not stop at the first match, so of two records with the same name the later
    // one is taken. No match gives null.
    if (!record) return nullptr;
  } else {
    return nullptr;
  }
  // The chain was filled by the patient's "objects" member, so a record taken from this list
  // carries its patient with it.
  return WrapRecord(record, tree);
}
