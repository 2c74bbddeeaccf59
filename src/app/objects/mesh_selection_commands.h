#pragma once

class TCommandContext;
class TCommandRegistry;
class TFileQuestions;
class TMeshSurface;
class TObjectRendering;

// After triangles went: a mesh left non-manifold is told and, when the settings say so,
// repaired at once.
void MeshTopologyCheck(TMeshSurface& aMesh);

// "Confirm: Delete Selection": the triangles of the active selection group go, one undo
// step; with an empty group nothing happens. False when nothing was deleted (an empty
// group, or the user declined to go on without undo).
bool MeshSelectionDelete(TMeshSurface& aMesh, TFileQuestions& ask);
// "Confirm: Delete Inverted Selection": the triangles outside the active group go.
bool MeshInvertedSelectionDelete(TMeshSurface& aMesh, TFileQuestions& ask);

// The triangle selection commands of the selected mesh ("Triangle Selection" menu):
// deselect, invert, expand, contract (also by the "Mesh Expand/Contract Selection"
// options), by visibility (baking the ambient occlusion first when it is due), from
// selected vertices, region grow and the two deletions.
void RegisterMeshSelectionCommands(TCommandRegistry& commands, TCommandContext& window,
                                   TObjectRendering& rendering);
