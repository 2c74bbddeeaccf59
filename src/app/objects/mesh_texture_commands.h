#pragma once

#include <string>

class TCommandContext;
class TCommandRegistry;
class TFileQuestions;
class TMeshSurface;

// "Load...": a picture the user chooses (BMP, JPEG or PNG) becomes the mesh's texture,
// mapped in the mesh's style and shown. A picture that does not load is told on the console
// and leaves the mesh's texture as it was. True when loaded. The dialog starts in folder
// (the rendering folder while it is empty) proposing the mesh's own texture file.
bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask, std::string& folder);

// "Load...", "Texture Properties..." and "Texture Transparency" of the selected mesh.
void RegisterMeshTextureCommands(TCommandRegistry& commands, TCommandContext& window);
