#pragma once

#include <cstdint>

class TCommandContext;
class TCommandRegistry;
class TView3D;

// The mesh paintbrush's sizes: MenuItemBrushSize0 and the ten after it.
inline constexpr int32_t MeshBrushSizeCount = 11;

// The mesh paintbrush's size commands: a number of triangles or a share of the mesh's
// triangles (MenuItemBrushSize0...), the typed area ("Size (mm²): …") and "Set Size...",
// which asks for that area; its modes "Smart Brush" (stops at creases) and "Flat Brush"
// (stays on flat ground). Choosing a size or a mode takes up the paintbrush.
void RegisterMeshBrushCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
