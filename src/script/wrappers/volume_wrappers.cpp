// The members of volumes and slices beyond the common ones.

#include <algorithm>
#include <cmath>

#include "document/patient/rad_dirty.h"
#include "math/geometry/matrix_ops.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// -- volumes

TQXmObjectPtr TQXmVolume::OwnMember(const std::string& name, const TQXmParams& params)
{
  // Record() gives null once the record has gone, and a dynamic_cast of null is null again, so a
  // closed record and a record of another type both end here.
  auto* volume = dynamic_cast<TRawVolume*>(Record());
  if (!volume) return nullptr;
  if (name == "render") return MakeBool(volume->renderVolumeFlag);
  if (name == "rendermode") return MakeNumber(volume->renderingMode);
  if (name == "nlmdenoise") {
    ScriptProgram().VolumeDenoise(volume);
    return MakeBool(true);
  }
  if (name == "histogramclipmin" || name == "histogramclipmax") {
    // ArgumentOf gives null for a position past the end, so fetching before the count is checked
    // is harmless. The size test then refuses surplus arguments.
    const auto* fraction = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !fraction) return nullptr;
    // One call serves both ends of the histogram: the last argument is true for "histogramclipmax"
    // and false for "histogramclipmin".
    ScriptProgram().VolumeHistogramClip(volume, fraction->num, name == "histogramclipmax");
    return MakeBool(true);
  }
  // The volume is halved in each dimension whatever the number: the program scales
  // volumes by one half only.
  if (name == "downsample") {
    if (params.size() != 1 || !ArgumentOf<TQXmNumber>(params, 0)) return nullptr;
    return MakeBool(ScriptProgram().VolumeDownsample(volume));
  }
  if (name == "autothresholdsotsu") {
    const auto* classes = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !classes) return nullptr;
    ScriptProgram().VolumeAutoThreshold(volume, RoundIndex(classes->num));
    return MakeBool(true);
  }
  // An unknown name and a known one with wrong arguments both give null, so the caller cannot tell
  // them apart from the result.
  return nullptr;
}

bool TQXmVolume::SetOwnProperty(const std::string& name, const TQXmObject& value)
{
  auto* volume = dynamic_cast<TRawVolume*>(Record());
  if (!volume) return false;
  // A value of another class is taken as written and changes nothing.
  if (name == "render") {
    // The class is tested first because boolean is a field of the base class and could be read
    // from a value of any class.
    if (dynamic_cast<const TQXmBool*>(&value)) ScriptProgram().VolumeRender(volume, value.boolean);
    return true;
  }
  if (name == "rendermode") {
    if (dynamic_cast<const TQXmNumber*>(&value))
      ScriptProgram().VolumeRenderMode(volume, RoundIndex(value.num));
    return true;
  }
  return false;
}

// -- slices

TQXmObjectPtr TQXmSlice::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* slice = dynamic_cast<TVolSlice*>(Record());
  if (!slice) return nullptr;
  const TMatrix4d& m = slice->theMatrix;
  // The matrix may scale as well as rotate, so the transformed direction is brought back to unit
  // length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero direction is returned as it
  // is, which avoids a division by zero.
  auto axis = [&m](const vectord3& local) {
    vectord3 d = MatrixTransformDirection3D(local, m);
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length > 0)
      for (double& c : d) c /= length;
    return MakeVector(d);
  };
  if (name == "origin") {
    // The slice's origin is where its matrix takes the local point (0, 0, 0). A stored coordinate
    // of 250 tenths reaches the script as 25 mm.
    vectord3 p = MatrixTransformPoint3D({0, 0, 0}, m);
    for (double& c : p) c /= kScriptUnitsPerMM;
    return MakeVector(p);
  }
  // Directions carry no unit, so unlike the origin they are not divided by kScriptUnitsPerMM.
  if (name == "normal" || name == "normalz") return axis({0, 0, 1});
  if (name == "normaly") return axis({0, 1, 0});
  if (name == "normalx") return axis({1, 0, 0});
  if (name == "pixelsize")
    return MakeVector({slice->pixelDims[0] / kScriptUnitsPerMM, slice->pixelDims[1] / kScriptUnitsPerMM,
                   slice->pixelDims[2] / kScriptUnitsPerMM});
  if (name == "attach") {
    const auto* object = ArgumentOf<TQXmPatientObject>(params, 0);
    const auto* flag = ArgumentOf<TQXmBool>(params, 1);
    // A slice wrapper is a TQXmPatientObject too, so the common class is not enough: the object
    // must be a mesh or a volume.
    if (params.size() != 2 || !flag || !object ||
        (!dynamic_cast<const TQXmMesh*>(object) && !dynamic_cast<const TQXmVolume*>(object)))
      return nullptr;
    // The argument's record is checked before Record() is used below, where a record that has gone
    // would be a null pointer.
    object->CheckRecordsPresent();
    // Attaching is skipped when the record is already attached, so a repeated call adds no second
    // entry.
    if (!flag->boolean) slice->RemoveAttached(object->Record());
    else if (!slice->IsAttached(object->Record())) slice->AddAttached(object->Record());
    ScriptProgram().UpdateRadAuxPages();
    ScriptProgram().Refresh();
    return MakeBool(true);
  }
  if (name == "closesttopoint") {
    const auto* point = ArgumentOf<TQXmVector>(params, 0);
    const auto* plane = ArgumentOf<TQXmNumber>(params, 1);
    if (params.size() != 2 || !point || !plane) return nullptr;
    // The result is filled in by reference. The point goes in as tenths and the projection is
    // divided back to millimetres in place.
    vectord3 found{0, 0, 0};
    slice->ProjectPtOnPlane(point->vect[0] * kScriptUnitsPerMM, point->vect[1] * kScriptUnitsPerMM,
                            point->vect[2] * kScriptUnitsPerMM, RoundIndex(plane->num), found);
    for (double& c : found) c /= kScriptUnitsPerMM;
    return MakeVector(found);
  }
  return nullptr;
}

bool TQXmSlice::SetOwnProperty(const std::string& name, const TQXmObject& value)
{
  auto* slice = dynamic_cast<TVolSlice*>(Record());
  if (!slice) return false;
  // "normalx" and "normaly" can be read but not set: only the direction of the slice's own z axis
  // is accepted here.
  if (name != "origin" && name != "normal" && name != "normalz" && name != "pixelsize") return false;
  // A value that is no vector is taken as written and changes nothing.
  if (!dynamic_cast<const TQXmVector*>(&value)) return true;
  const vectord3& v = value.vect;
  if (name == "origin") {
    // The move is passed on as a command with an absolute position in tenths: an origin of 25 mm
    // is sent as 250.
    ScriptProgram().RecordCommand(slice, TScriptRecordCommand::TranslateTo,
                                  {v[0] * kScriptUnitsPerMM, v[1] * kScriptUnitsPerMM, v[2] * kScriptUnitsPerMM});
  } else if (name == "pixelsize") {
    // The product is formed in double and narrowed to float only when handed over. This branch
    // changes the slice directly, so it also marks it dirty itself.
    slice->SetPixelDims(float(v[0] * kScriptUnitsPerMM), float(v[1] * kScriptUnitsPerMM),
                        float(v[2] * kScriptUnitsPerMM));
    slice->SetDirty(true, d_ChangedProperties, "");
  } else {
    // The vector is handed over as the script gave it, neither scaled to tenths nor brought to
    // unit length here.
    ScriptProgram().SliceSetNormal(slice, v);
  }
  return true;
}
