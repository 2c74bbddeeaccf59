// The members every record shares, and those of images, meshes, volumes, point clouds
// and slices.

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

namespace {

TQXmObjectPtr Bool(bool v) { return std::make_unique<TQXmBool>(v); }
TQXmObjectPtr Text(const std::string& v) { return std::make_unique<TQXmString>(v); }
TQXmObjectPtr Number(double v) { return std::make_unique<TQXmNumber>(v); }
TQXmObjectPtr Vector(const vectord3& v) { return std::make_unique<TQXmVector>(v); }

// The record kind's number of "class": 1 dataset, 2 image, 3 volume, 4 mesh, 5 point
// cloud, 6 slice, 0 any other.
int RecordClass(const TRadChild& record)
{
  if (dynamic_cast<const TXRay*>(&record)) return 1;
  if (dynamic_cast<const TRawImage*>(&record)) return 2;
  if (dynamic_cast<const TRawVolume*>(&record)) return 3;
  if (dynamic_cast<const TMeshSurface*>(&record)) return 4;
  if (dynamic_cast<const TPointCloud*>(&record)) return 5;
  if (dynamic_cast<const TVolSlice*>(&record)) return 6;
  return 0;
}

int32_t ColorNumber(const tagRGBTRIPLE& c)
{
  return c.rgbtRed + 256 * c.rgbtGreen + 65536 * c.rgbtBlue;
}

void SetColorNumber(TRadChild& record, int32_t value)
{
  tagRGBTRIPLE c;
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
  if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path()))
    throw EScriptError("Cannot save to \"" + fileName + "\": the folder does not exist");
  try {
    record.SaveDefault(fileName);
  } catch (const EScriptError&) {
    throw;
  } catch (...) {
    throw EScriptError("Cannot save to \"" + fileName + "\"");
  }
}

TQXmObjectPtr Make(TRadChild* record)
{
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

TQXmObjectPtr WrapRecord(TRadChild* record, std::vector<TQXmTreeEntry> tree)
{
  if (!record) return std::make_unique<TQXmNil>();
  TQXmObjectPtr wrapper = Make(record);
  wrapper->objPointer = record;
  wrapper->objRecord = record;
  wrapper->wrapsRecord = true;
  wrapper->tree = std::move(tree);
  return wrapper;
}

TQXmObjectPtr TQXmPatientObject::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  CheckRecordsPresent();
  TRadChild* record = Record();
  if (!record) return nullptr;
  TScriptProgram& program = ScriptProgram();
  if (name == "class") return Number(RecordClass(*record));
  if (name == "parent") {
    if (!record->parent) return std::make_unique<TQXmNil>();
    return std::make_unique<TQXmPatient>(record->parent);
  }
  if (name == "name") return Text(record->name);
  if (name == "filename") return Text(record->fileName);
  if (name == "date") return Text(DateToStr(record->DateTaken, ScriptFormatSettings()));
  if (name == "visible") return Bool(record->visible());
  if (name == "color") return Number(ColorNumber(record->color()));
  if (name == "colorrgb") {
    const tagRGBTRIPLE c = record->color();
    return Vector({double(c.rgbtRed), double(c.rgbtGreen), double(c.rgbtBlue)});
  }
  if (name == "position") {
    const TMatrixComponents parts = MatrixDecompose4x4D(record->theMatrix);
    return Vector({parts.translation[0] / kScriptUnitsPerMM, parts.translation[1] / kScriptUnitsPerMM,
                   parts.translation[2] / kScriptUnitsPerMM});
  }
  if (name == "rotation") {
    const TMatrixComponents parts = MatrixDecompose4x4D(record->theMatrix);
    const double toDegrees = 57.29577951308232;
    return Vector({parts.angles[0] * toDegrees, parts.angles[1] * toDegrees, parts.angles[2] * toDegrees});
  }
  if (name == "active") return Bool(record->parent && record->parent->SelectedChild == record);
  if (name == "setactive") {
    if (!params.empty()) return nullptr;
    program.SetSelected(nullptr, record);
    program.Refresh();
    return Bool(true);
  }
  if (name == "setreference") {
    const auto* flag = ArgumentOf<TQXmBool>(params, 0);
    if (!flag) return nullptr;
    program.SetReference(record, flag->boolean);
    return Bool(true);
  }
  if (name == "close") {
    const auto* ask = ArgumentOf<TQXmBool>(params, 0);
    if (!ask) return nullptr;
    if (!ask->boolean) {
      record->Dirty = false;
      record->DirtyLink = false;
    }
    program.CloseRecord(record);
    return Bool(true);
  }
  if (name == "savedefault") {
    const auto* file = ArgumentOf<TQXmString>(params, 0);
    if (!file) return nullptr;
    SaveRecordFile(*record, file->str);
    return Bool(true);
  }
  if (name.empty()) return nullptr;
  return OwnMember(name, params);
}

bool TQXmPatientObject::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  CheckRecordsPresent();
  TRadChild* record = Record();
  if (!record) return false;
  bool written = true;
  if (name == "name") {
    record->name = value.str;
  } else if (name == "filename") {
    record->fileName = value.str;
  } else if (name == "date") {
    TDateTime date = 0;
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
      number = RoundIndex(v[0]) + 256 * RoundIndex(v[1]) + 65536 * RoundIndex(v[2]);
    }
    SetColorNumber(*record, number);
    written = number >= 0;
  } else if (name == "active") {
    ScriptProgram().SetSelected(nullptr, record);
  } else if (name == "reference") {
    ScriptProgram().SetReference(record, value.boolean);
  } else if (name.empty() || !SetOwnProperty(name, value)) {
    return false;
  }
  if (written) ScriptProgram().Refresh();
  return written;
}

// -- images

TQXmObjectPtr TQXmImage::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* image = dynamic_cast<TRawImage*>(Record());
  if (!image) return nullptr;
  if (name == "invert") {
    if (!params.empty()) return nullptr;
    ScriptProgram().ImageInvert(image);
    return Bool(true);
  }
  if (name == "threshold") {
    const auto* level = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !level) return nullptr;
    ScriptProgram().ImageThreshold(image, RoundIndex(level->num));
    return Bool(true);
  }
  return nullptr;
}

bool TQXmImage::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }

// -- volumes

TQXmObjectPtr TQXmVolume::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* volume = dynamic_cast<TRawVolume*>(Record());
  if (!volume) return nullptr;
  if (name == "render") return Bool(volume->renderVolumeFlag);
  if (name == "rendermode") return Number(volume->renderingMode);
  if (name == "autothresholdsotsu") {
    const auto* classes = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !classes) return nullptr;
    ScriptProgram().VolumeAutoThreshold(volume, RoundIndex(classes->num));
    return Bool(true);
  }
  return nullptr;
}

bool TQXmVolume::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }

// -- point clouds: the common members only

TQXmObjectPtr TQXmPointCloud::OwnMember(const std::string&, const TQXmParams&) { return nullptr; }
bool TQXmPointCloud::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }

// -- slices

TQXmObjectPtr TQXmSlice::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* slice = dynamic_cast<TVolSlice*>(Record());
  if (!slice) return nullptr;
  const TMatrix4d& m = slice->theMatrix;
  auto axis = [&m](const vectord3& local) {
    vectord3 d = MatrixTransformDirection3D(local, m);
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length > 0)
      for (double& c : d) c /= length;
    return Vector(d);
  };
  if (name == "origin") {
    vectord3 p = MatrixTransformPoint3D({0, 0, 0}, m);
    for (double& c : p) c /= kScriptUnitsPerMM;
    return Vector(p);
  }
  if (name == "normal" || name == "normalz") return axis({0, 0, 1});
  if (name == "normaly") return axis({0, 1, 0});
  if (name == "normalx") return axis({1, 0, 0});
  if (name == "pixelsize")
    return Vector({slice->pixelDims[0] / kScriptUnitsPerMM, slice->pixelDims[1] / kScriptUnitsPerMM,
                   slice->pixelDims[2] / kScriptUnitsPerMM});
  if (name == "closesttopoint") {
    const auto* point = ArgumentOf<TQXmVector>(params, 0);
    const auto* plane = ArgumentOf<TQXmNumber>(params, 1);
    if (params.size() != 2 || !point || !plane) return nullptr;
    vectord3 found{0, 0, 0};
    slice->ProjectPtOnPlane(point->vect[0] * kScriptUnitsPerMM, point->vect[1] * kScriptUnitsPerMM,
                            point->vect[2] * kScriptUnitsPerMM, RoundIndex(plane->num), found);
    for (double& c : found) c /= kScriptUnitsPerMM;
    return Vector(found);
  }
  return nullptr;
}

bool TQXmSlice::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }
