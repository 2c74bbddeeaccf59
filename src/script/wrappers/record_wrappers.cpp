// The members every record shares and the wrapper of each record kind.

#include <cmath>
#include <filesystem>

#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/xray.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "script/script_error.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// Lets scripts read, change and command a patient's records through wrapper objects. WrapRecord
// and WrapSelectedRecord choose a wrapper class from the record's dynamic type and put the record
// into it. Reads and calls enter at CallFunctionGetProperty, which tries the shared names, then
// the lock and placement members, and leaves the rest to OwnMember; assignments enter at
// SetProperty, which falls back to SetOwnProperty. Work that belongs to the main window goes to
// the object returned by ScriptProgram. A null pointer as result means that the member was not
// handled, whereas a missing record or patient is given to the script as a TQXmNil.
int RecordClass(const TRadChild& record)
{
  // The first cast that succeeds decides. The numbers are visible to scripts as "class", and Make
  // and the "reference" member depend on them too, so they cannot be renumbered in one place
  // alone.
  if (dynamic_cast<const TXRay*>(&record)) return 1;
  if (dynamic_cast<const TRawImage*>(&record)) return 2;
  if (dynamic_cast<const TRawVolume*>(&record)) return 3;
  if (dynamic_cast<const TMeshSurface*>(&record)) return 4;
  if (dynamic_cast<const TPointCloud*>(&record)) return 5;
  if (dynamic_cast<const TVolSlice*>(&record)) return 6;
  return 0;
}

namespace {

int32_t ColorNumber(const tagRGBTRIPLE& c)
{
  // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
  return c.rgbtRed + 256 * c.rgbtGreen + 65536 * c.rgbtBlue;
}

void SetColorNumber(TRadChild& record, int32_t value)
{
  tagRGBTRIPLE c;
  // Inverse of ColorNumber: 33023 splits into 255, 128 and 0. Bits above the lowest 24 are
  // dropped, so -1 becomes 255, 255, 255.
  c.rgbtRed = static_cast<uint8_t>(value & 255);
  c.rgbtGreen = static_cast<uint8_t>((value >> 8) & 255);
  c.rgbtBlue = static_cast<uint8_t>((value >> 16) & 255);
  record.SetColor(c);
}

// Writes the record's own file (the record kind may change the extension); a missing
// folder or a failed write stops the script with a run-time error instead of reporting
// success.
void SaveRecordFile(TRadChild& record, const std::string& fileName)
{
  const std::filesystem::path target(fileName);
  // A bare file name has no parent path and skips this test.
  if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path()))
    throw EScriptError("Cannot save to \"" + fileName + "\": the folder does not exist");
  try {
    record.SaveDefault(fileName);
  } catch (const EScriptError&) {
    // Rethrown as it is, so a script error raised while saving keeps its own message without the
    // prefix added below.
    throw;
  } catch (const std::exception& e) {
    throw EScriptError("Cannot save to \"" + fileName + "\": " + e.what());
  }
}

// The Object menu's commands that take no argument.
struct TPlainCommand {
  const char* name;
  TScriptRecordCommand command;
};

// PlacementMember walks this table, so a new row is enough to offer another command without
// arguments.
constexpr TPlainCommand PlainCommands[] = {
    {"lookat", TScriptRecordCommand::LookAt},
    {"freezetransform", TScriptRecordCommand::FreezeTransform},
    {"resetposition", TScriptRecordCommand::ResetPosition},
    {"settoorigin", TScriptRecordCommand::CenterToOrigin},
    {"aligntoaxes", TScriptRecordCommand::AlignToAxes},
    {"aligntoreference", TScriptRecordCommand::AlignToReference},
};

// Exactly three number arguments, else false.
bool ThreeNumbers(const TQXmParams& params, vectord3& v)
{
  if (params.size() != 3) return false;
  for (size_t k = 0; k < 3; ++k) {
    const auto* n = ArgumentOf<TQXmNumber>(params, k);
    if (!n) return false;
    // Filled as the arguments are checked, so v may be partly overwritten when a later argument
    // makes the result false; callers must then ignore it.
    v[k] = n->num;
  }
  return true;
}

// The placement members: the Object menu's commands on this record; null for other names.
TQXmObjectPtr PlacementMember(TRadChild& record, const std::string& name, const TQXmParams& params)
{
  TScriptProgram& program = ScriptProgram();
  for (const TPlainCommand& plain : PlainCommands)
    if (name == plain.name) {
      if (!params.empty()) return nullptr;
      program.RecordCommand(&record, plain.command, {0, 0, 0});
      return MakeBool(true);
    }
  vectord3 v{0, 0, 0};
  if (name == "translateto") {
    if (!ThreeNumbers(params, v)) return nullptr;
    // Scripts give millimetres and the command takes stored units; "position" divides by the same
    // factor.
    for (double& c : v) c *= kScriptUnitsPerMM;
    program.RecordCommand(&record, TScriptRecordCommand::TranslateTo, v);
    return MakeBool(true);
  }
  if (name == "rotateto") {
    if (!ThreeNumbers(params, v)) return nullptr;
    // Degrees from the script become the radians RotateTo expects: 90 becomes about 1.5708.
    for (double& c : v) c /= 57.29577951308232;
    program.RecordCommand(&record, TScriptRecordCommand::RotateTo, v);
    return MakeBool(true);
  }
  if (name == "mirror") {
    const auto* axis = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !axis) return nullptr;
    const int32_t a = RoundIndex(axis->num);
    if (a < 0 || a > 2) return nullptr;
    // The axis number, 0 to 2 after rounding, travels in the first component because RecordCommand
    // takes its value only as a vector.
    program.RecordCommand(&record, TScriptRecordCommand::Mirror, {double(a), 0, 0});
    return MakeBool(true);
  }
  return nullptr;
}

// Joins the record to the lock group of its neighbour above (or below), or takes it out of
// it; nothing without that neighbour.
TQXmObjectPtr LockMember(TRadChild& record, bool above, const TQXmParams& params)
{
  const auto* flag = ArgumentOf<TQXmBool>(params, 0);
  if (params.size() != 1 || !flag) return nullptr;
  if (TQXPatient* patient = record.parent) {
    const int32_t i = patient->ChildIndex(&record) + (above ? -1 : 1);
    // The record's own index is tested as well: if it were -1, "below" would give i = 0 and pick
    // the first record as a neighbour.
    if (patient->ChildIndex(&record) >= 0 && i >= 0 && i < patient->ChildCount()) {
      TRadChild& neighbour = *patient->Children[static_cast<size_t>(i)];
      if (flag->boolean) record.MergeLockGroups(neighbour);
      else record.UnLockFromGroup(neighbour);
      ScriptProgram().Refresh();
    }
  }
  // A missing neighbour or patient still counts as success; only wrong arguments give null.
  return MakeBool(true);
}

// Moves the record to position n of its patient's records (clamped to the list); false for
// a negative n, which is applied all the same.
bool MoveToIconIndex(TRadChild& record, int32_t n)
{
  TQXPatient* patient = record.parent;
  const int32_t old = patient ? patient->ChildIndex(&record) : -1;
  // Without a patient, or when the patient does not list the record, nothing is moved.
  if (old < 0) return false;
  // The record comes after the one at n - 1 when moving up, after the one at n when moving
  // down (the one at n moves up as the record leaves its place).
  patient->MoveChildToIndex(&record, n <= old ? n - 1 : n);
  // With records A B C D, moving D from 3 to 1 passes 0 and gives A D B C, while moving A from 0
  // to 2 passes 2 and gives B C A D.
  return n >= 0;
}

TQXmObjectPtr Make(TRadChild* record)
{
  // Dereferences the record, so callers rule out null first. The cases must stay in step with
  // RecordClass; its 0 ends in the plain wrapper.
  switch (RecordClass(*record)) {
    case 1: return std::make_unique<TQXmDataset>();
    case 2: return std::make_unique<TQXmImage>();
    case 3: return std::make_unique<TQXmVolume>();
    case 4: return std::make_unique<TQXmMesh>();
    case 5: return std::make_unique<TQXmPointCloud>();
    case 6: return std::make_unique<TQXmSlice>();
    default: return std::make_unique<TQXmPatientObject>();
  }
}

}  // namespace

namespace {

TQXmObjectPtr Wrapped(TQXmObjectPtr wrapper, TRadChild* record, std::vector<TQXmTreeEntry> tree)
{
  // Both ways of wrapping end here, so the record, the flag and the tree are set alike whichever
  // wrapper class was chosen.
  wrapper->objPointer = record;
  wrapper->objRecord = record;
  wrapper->wrapsRecord = true;
  wrapper->tree = std::move(tree);
  return wrapper;
}

}  // namespace

TQXmObjectPtr WrapRecord(TRadChild* record, std::vector<TQXmTreeEntry> tree)
{
  if (!record) return std::make_unique<TQXmNil>();
  return Wrapped(Make(record), record, std::move(tree));
}

TQXmObjectPtr WrapSelectedRecord(TRadChild* record, std::vector<TQXmTreeEntry> tree)
{
  if (!record) return std::make_unique<TQXmNil>();
  TQXmObjectPtr wrapper;
  // Tests for TRadiograph, where RecordClass tests for TXRay, and gives a slice the plain wrapper
  // instead of the TQXmSlice that WrapRecord makes. The two functions are therefore not
  // interchangeable.
  if (dynamic_cast<TRadiograph*>(record)) wrapper = std::make_unique<TQXmDataset>();
  else if (dynamic_cast<TVolSlice*>(record)) wrapper = std::make_unique<TQXmPatientObject>();
  else wrapper = Make(record);
  return Wrapped(std::move(wrapper), record, std::move(tree));
}

TQXmObjectPtr TQXmPatientObject::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  CheckRecordsPresent();
  TRadChild* record = Record();
  if (!record) return nullptr;
  // Fetched before any name is compared, so even reading "name" raises a script error while no
  // program is installed.
  TScriptProgram& program = ScriptProgram();
  if (name == "class") return MakeNumber(RecordClass(*record));
  if (name == "parent") {
    if (!record->parent) return std::make_unique<TQXmNil>();
    return std::make_unique<TQXmPatient>(record->parent);
  }
  if (name == "name") return MakeText(record->name);
  if (name == "filename") return MakeText(record->fileName);
  // SetProperty parses dates with the same format settings, which lets a script assign back the
  // text it read here.
  if (name == "date") return MakeText(DateToStr(record->DateTaken, ScriptFormatSettings()));
  if (name == "visible") return MakeBool(record->visible());
  if (name == "color") return MakeNumber(ColorNumber(record->color()));
  if (name == "colorrgb") {
    const tagRGBTRIPLE c = record->color();
    return MakeVector({double(c.rgbtRed), double(c.rgbtGreen), double(c.rgbtBlue)});
  }
  if (name == "position") {
    // The position is not stored separately; it is the translation part of the record's matrix,
    // converted from stored units to millimetres.
    const TMatrixComponents parts = MatrixDecompose4x4D(record->theMatrix);
    return MakeVector({parts.translation[0] / kScriptUnitsPerMM, parts.translation[1] / kScriptUnitsPerMM,
                   parts.translation[2] / kScriptUnitsPerMM});
  }
  if (name == "rotation") {
    const TMatrixComponents parts = MatrixDecompose4x4D(record->theMatrix);
    const double toDegrees = 57.29577951308232;
    return MakeVector({parts.angles[0] * toDegrees, parts.angles[1] * toDegrees, parts.angles[2] * toDegrees});
  }
  if (name == "active") return MakeBool(record->parent && record->parent->SelectedChild == record);
  if (name == "setactive") {
    if (!params.empty()) return nullptr;
    program.SetSelected(nullptr, record);
    program.Refresh();
    return MakeBool(true);
  }
  if (name == "reference") {
    // A dataset is compared with the reference dataset, any other record with the
    // reference object.
    const bool isReference = RecordClass(*record) == 1
                                 ? static_cast<TRadChild*>(program.ReferenceDataset()) == record
                                 : program.ReferenceObject() == record;
    return MakeBool(isReference);
  }
  if (name == "setreference") {
    const auto* flag = ArgumentOf<TQXmBool>(params, 0);
    if (!flag) return nullptr;
    program.SetReference(record, flag->boolean);
    return MakeBool(true);
  }
  if (name == "close") {
    const auto* ask = ArgumentOf<TQXmBool>(params, 0);
    if (!ask) return nullptr;
    if (!ask->boolean) {
      // Both flags are cleared before the close, so the record no longer counts as changed when
      // CloseRecord runs. After that call the record is not touched again here.
      record->Dirty = false;
      record->DirtyLink = false;
    }
    program.CloseRecord(record);
    return MakeBool(true);
  }
  if (name == "savedefault") {
    const auto* file = ArgumentOf<TQXmString>(params, 0);
    if (!file) return nullptr;
    SaveRecordFile(*record, file->str);
    return MakeBool(true);
  }
  if (name == "iconindex") return MakeNumber(record->parent ? record->parent->ChildIndex(record) : -1);
  if (name == "lockabove" || name == "lockbelow") return LockMember(*record, name == "lockabove", params);
  // Null from PlacementMember covers unfitting arguments as well as unknown names, so
  // "translateto" with two numbers still goes on to OwnMember.
  if (TQXmObjectPtr placed = PlacementMember(*record, name, params)) return placed;
  if (name.empty()) return nullptr;
  // Comes last, so a record kind's own member cannot replace a shared property of the same name.
  return OwnMember(name, params);
}

bool TQXmPatientObject::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  CheckRecordsPresent();
  TRadChild* record = Record();
  if (!record) return false;
  // Decides both the result and the refresh at the end; a name that nobody handles returns before
  // either.
  bool written = true;
  if (name == "name") {
    record->name = value.str;
  } else if (name == "filename") {
    record->fileName = value.str;
  } else if (name == "date") {
    TDateTime date = 0;
    // Throws before DateTaken is assigned, so an invalid text leaves the old date in place.
    if (!TryStrToDate(value.str, date, ScriptFormatSettings()))
      throw EScriptError("'" + value.str + "' is not a valid date");
    record->DateTaken = date;
  } else if (name == "visible") {
    record->SetVisible(value.boolean);
  } else if (name == "color" || name == "colorrgb") {
    int32_t number = 0;
    if (name == "color") {
      number = RoundIndex(value.num);
    } else {
      const vectord3 v = value.GetVector();
      // Packs the components in the byte order of ColorNumber, so both colour properties share one
      // setter: (255, 128, 0) becomes 33023.
      number = RoundIndex(v[0]) + 256 * RoundIndex(v[1]) + 65536 * RoundIndex(v[2]);
    }
    SetColorNumber(*record, number);
    // A negative number has already been applied through its low 24 bits, yet the assignment
    // reports false and skips the refresh.
    written = number >= 0;
  } else if (name == "active") {
    ScriptProgram().SetSelected(nullptr, record);
  } else if (name == "reference") {
    ScriptProgram().SetReference(record, value.boolean);
  } else if (name == "iconindex") {
    written = MoveToIconIndex(*record, RoundIndex(value.num));
    // MoveToIconIndex returns false for a negative index although the record was moved, and the
    // refresh at the end runs only on success, so the display is brought up to date here.
    if (!written) ScriptProgram().Refresh();
  } else if (name.empty() || !SetOwnProperty(name, value)) {
    return false;
  }
  if (written) ScriptProgram().Refresh();
  return written;
}
