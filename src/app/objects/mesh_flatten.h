#pragma once

class TCommandContext;
class TCommandRegistry;

// "Flatten..." of the "Modify Vertices" menu: the selected mesh projected onto a plane or
// flattened with little angle distortion, as its dialog says, one undo step.
void RegisterMeshFlattenCommand(TCommandRegistry& commands, TCommandContext& window);
