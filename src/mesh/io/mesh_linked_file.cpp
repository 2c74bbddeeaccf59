/*
 * Refreshes a mesh record from the file it names, and saves a record as a PLY file that then
 * becomes its file. LoadFromFile does the reading and hands back a result; only a fatal one makes
 * the reload answer false, while a warning goes to the console and still counts as loaded. Both
 * paths work on the record itself, through fileName and texFileName.
 */
#include <filesystem>
#include <new>

#include "framework/program/services.h"
#include "framework/program/silent_abort.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

std::string LoadFailureText(const TReturnStruct& r)
{
  switch (r.errorCode) {
    case EC_FileNotFound: return "the file was not found";
    case EC_FileZeroSize: return "the file is empty";
    case EC_UnrecognizedFormat: return "the file format is not recognised";
    case EC_NoMemory: return "not enough memory";
    default: break;
  }
  return r.title.empty() ? std::string("the file holds no usable triangles") : r.title;
}

}  // namespace

// A file that brings no picture leaves the texture the record names (from the patients
// file) to be loaded and mapped as the record says, so a mesh whose file keeps no texture
// does not come back untextured.
bool TMeshSurface::ReloadFromFile()
{
  return ReloadFromFile(nullptr);
}

bool TMeshSurface::ReloadFromFile(TProgressGauge* aGauge)
{
  // Copied before the load, so the fallback below has the record's name whatever the load does to
  // the field.
  const std::string namedTexture = texFileName;
  TReturnStruct r;
  try {
    r = LoadFromFile(fileName, aGauge, false);
  } catch (const std::exception& e) {
    r = {rtFatal, EC_Unknown, e.what(), {}};
    // Leaves the same empty state as a load that failed by itself: no geometry and one texture
    // coordinate at index 0.
    vertices.clear();
    edges.clear();
    groupingTris.clear();
    texVertices.assign(1, TMeshTexVertex{0, 0});
  }
  if (r.returnType != rtFatal) {
    if (r.returnType == rtWarning && !r.title.empty()) MainServices().PostToConsole(r.title, 1, -1);
    if (!HasTexture() && !namedTexture.empty()) {
      if (LoadTexture(namedTexture) == 0) SetTextureMapping(tmapDefault);
      else MainServices().PostToConsole("Could not load texture for mesh.", 1, -1);
    }
    return true;
  }
  MainServices().PostToConsole(
      Format("The mesh \"%s\" could not be loaded from \"%s\": %s", {name, fileName, LoadFailureText(r)}), 2,
      -1);
  return false;
}

void TMeshSurface::SaveDefault(const std::string& aFileName)
{
  const std::string target = std::filesystem::path(aFileName).replace_extension(".ply").string();
  // The record takes the new name only after a successful write; on failure EAbort leaves fileName
  // as it was. "jaw.v2.stl" is written as "jaw.v2.ply".
  if (SaveToPLYFile(target, true, true, true, HasVertexAttributes(), HasTexture(), !needsAmbientRecalc, true,
                    10) != 0)
    throw EAbort();
  fileName = target;
}
