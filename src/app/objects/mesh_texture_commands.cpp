#include "app/objects/mesh_texture_commands.h"

#include "app/commands/file_questions.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

const char* const TextureFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png|JPEG Image files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png|All files "
    "(*.*)|*.*";

}  // namespace

bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask, std::string& folder)
{
  if (folder.empty()) folder = RenderingFolder;
  const std::string file = ask.OpenFile("Load Texture", folder, aMesh.texFileName, TextureFilter);
  if (file.empty()) return false;
  int32_t result = -1;
  {
    TWaitCursor wait;
    result = aMesh.LoadTexture(file);
  }
  if (result < 0) {
    MainServices().PostToConsole("Could not load texture for mesh.", 1, -1);
    return false;
  }
  aMesh.SetTextureMapping(tmapDefault);
  aMesh.SetShowTexture(true);
  return true;
}
