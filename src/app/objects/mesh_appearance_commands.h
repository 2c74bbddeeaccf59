#pragma once

class TCommandContext;
class TCommandRegistry;
class TObjectRendering;

// The appearance commands of the selected mesh: its vertex attributes (set, filtered,
// selected by, mapped to colours, drawn as isolines), each showing its attribute window,
// and its ambient occlusion (recalculated through the 3D view's context, converted to a
// texture or to vertex colours). The attribute windows shown follow changes of the
// attributes and of the selection.
void RegisterMeshAppearanceCommands(TCommandRegistry& commands, TCommandContext& window,
                                    TObjectRendering& rendering);
