#pragma once

#include <string>

class TCommandContext;
class TCommandRegistry;
class TFileQuestions;
class TMeshSurface;

// "Load...": a picture the user chooses (BMP, JPEG or PNG) becomes the mesh's texture,
// mapped in the mesh's style and shown. A picture that does not load is told on the console
// and leaves the mesh's texture as it was. True when loaded.
bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask);

// The folder the texture dialog starts in (the rendering folder until set); the mesh's
// own texture file is proposed.
std::string& TextureOpenFolder();

// "Load...", "Texture Properties..." and "Texture Transparency" of the selected mesh.
void RegisterMeshTextureCommands(TCommandRegistry& commands, TCommandContext& window);
