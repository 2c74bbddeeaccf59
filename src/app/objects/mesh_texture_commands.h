#pragma once

#include <string>

#include "mesh/mesh_types.h"

class TCommandContext;
class TOpenPatients;
class TRawImage;
class TCommandRegistry;
class TFileQuestions;
class TMeshSurface;

// "Load...": a picture the user chooses (BMP, JPEG or PNG) becomes the mesh's texture,
// mapped in the mesh's style and shown. A picture that does not load is told on the console
// and leaves the mesh's texture as it was. True when loaded. The dialog starts in folder
// (the rendering folder while it is empty) proposing the mesh's own texture file.
bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask, std::string& folder);

// "UV", "Cube", "Sphere", "MatCap/Reflection": maps the texture in style (MatCap shows it
// unshaded). Leaving the coordinates a textured mesh brought with it asks first, as they
// cannot be had back; false when the user declines.
bool MeshSetTextureMapping(TMeshSurface& aMesh, TTexMapStyle style, TFileQuestions& ask);

// "Extract Texture to Image": a new image of the mesh's patient showing the texture picture
// upright, selected; null without a texture.
TRawImage* MeshExtractTexture(TOpenPatients& open, TMeshSurface& aMesh);

// The texture commands of the selected mesh: "Load...", "Texture Properties...", "Texture
// Transparency", the four mappings, "Extract Texture to Image", and the mesh page's
// "Remove Texture" button and "Map Texture to Vertex Colours".
void RegisterMeshTextureCommands(TCommandRegistry& commands, TCommandContext& window);
