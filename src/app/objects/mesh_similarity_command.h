#pragma once

class TCommandContext;
class TCommandRegistry;

// "Mesh Similarity...": the modal "Mesh Similarity" window of ui/mesh; its runs compare
// the meshes in a patient of their own, opened in the first free place and closed after
// the run, the better alignment of each pair shown as it is found.
void RegisterMeshSimilarityCommand(TCommandRegistry& commands, TCommandContext& window);
