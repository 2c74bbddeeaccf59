#pragma once
// The texture picture of a mesh.

#include <cstdint>
#include <string>

#include "framework/status.h"
#include "mesh/mesh_types.h"

class TMeshSurface;
class Bitmap;

// Loads a BMP, JPEG or PNG picture as the texture (sides scaled to powers of two, at
// most 4096, rows stored bottom up as blue, green, red, alpha); 0, or -1 with the
// texture unchanged. An empty name does nothing and gives 0.
int32_t LoadTexture(TMeshSurface& mesh, const std::string& theFileName);
// The same load, answering why the texture was left unchanged: not a picture type the
// texture takes, or what the picture reader or the system said.
TStatus ReadTexture(TMeshSurface& mesh, const std::string& theFileName);

void DeleteTexture(TMeshSurface& mesh);

// The texture as a picture, top row first; empty without a texture.
Bitmap TexturePicture(const TMeshSurface& mesh);

// The texture as a PNG picture, top row first; raises EImageError or EStreamError.
void SaveTextureToPNG(const TMeshSurface& mesh, const std::string& theFileName);

// Every vertex takes the mean texture colour at its corners (black for a vertex of no
// triangle); under reflection mapping the pixel its normal faces in the main view.
// Nothing without a texture.
void ConvertTexToVertexColors(TMeshSurface& mesh);
