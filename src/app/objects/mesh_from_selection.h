#pragma once

#include <cstdint>

class TMeshSurface;
class TOpenPatients;

// New meshes of the patient of aMesh made of some of its triangles. Each copy carries
// aMesh's colour, visibility, opacity and matrix; the colour offered to new objects moves
// on for every copy. A copy is named "Mesh n", n the number of records once it is added,
// or, when another record already has that name, the first free "Mesh n".

// "Create from Selection": the triangles of the active selection group, their group
// cleared, checked for a 2-manifold surface; the copy is selected. Null when the group
// holds no triangle or aMesh belongs to no patient.
TMeshSurface* MeshCreateFromSelection(TOpenPatients& open, TMeshSurface& aMesh);

// "Create from All Selections": one such copy per non-empty group 1 to 20, in order; the
// active group is restored and aMesh stays selected. The number of copies made.
int32_t MeshCreateFromAllSelections(TMeshSurface& aMesh);

// "Separate": one copy per edge-connected part of more than 10 triangles, in the order of
// their lowest triangle; the selection groups of aMesh are left alone. The number of
// copies made.
int32_t MeshCreateSeparate(TMeshSurface& aMesh);
