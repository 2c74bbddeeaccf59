#pragma once

class TCommandContext;
class TCommandRegistry;
class TObjectTree;

// "Project" of the Modify Vertices menu: asks for a mesh from the object tree (the tree
// flashes and stays highlighted; the next mouse press ends the picking) and projects the
// selected mesh's vertices onto that mesh's surface, one undo step ("Projection"), under
// the cancel window with Stop, then recomputes the normals. A press elsewhere, on the
// selected mesh itself or on no mesh changes nothing; a stop leaves the mesh as it was.
void RegisterMeshProjectCommand(TCommandRegistry& commands, TCommandContext& window, TObjectTree& tree);
