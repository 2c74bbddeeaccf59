// The members of images and point clouds beyond the common ones.

#include "image/record/raw_image.h"
#include "mesh/pointcloud/point_cloud.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"

// -- images

TQXmObjectPtr TQXmImage::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* image = dynamic_cast<TRawImage*>(Record());
  if (!image) return nullptr;
  if (name == "setcolormap") {
    if (params.size() != 1) return nullptr;
    // A number names a built-in map by its index, a text a built-in map or a map file.
    std::string map = "0";
    if (ArgumentOf<TQXmNumber>(params, 0)) map = std::to_string(RoundIndex(params[0]->num));
    else if (ArgumentOf<TQXmString>(params, 0)) map = params[0]->str;
    return MakeBool(ScriptProgram().ImageColorize(image, map));
  }
  if (name == "invert") {
    if (!params.empty()) return nullptr;
    ScriptProgram().ImageInvert(image);
    return MakeBool(true);
  }
  if (name == "threshold") {
    const auto* level = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !level) return nullptr;
    ScriptProgram().ImageThreshold(image, RoundIndex(level->num));
    return MakeBool(true);
  }
  return nullptr;
}

bool TQXmImage::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }

// -- point clouds: the common members only

TQXmObjectPtr TQXmPointCloud::OwnMember(const std::string&, const TQXmParams&) { return nullptr; }
bool TQXmPointCloud::SetOwnProperty(const std::string&, const TQXmObject&) { return false; }
