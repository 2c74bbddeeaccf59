#pragma once

class TCommandContext;
class TCommandRegistry;

// The Create page's new records of the current patient, named and coloured on the page:
// the primitive shapes of "Create Shape", the height field of the selected image, meshes of
// the chosen volume's isosurface or labels ("Create Mesh" also of the selected volume) and
// point clouds of the chosen volume or mesh. A new record takes the page's name and colour,
// and the page offers the next creation colour.
void RegisterCreatePageCommands(TCommandRegistry& commands, TCommandContext& window);
