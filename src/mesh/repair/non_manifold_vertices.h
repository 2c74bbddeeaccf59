#pragma once
// Vertices whose triangles form more than one fan: counted, selected, split or cut down to one
// fan.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;

// Gives every further fan of a vertex a copy of it, then orients each connected piece
// (`OrientPieces`); returns the vertices added, -1 without memory. Raises std::logic_error
// "Unreferenced vertex", before any change, when a vertex has no corner.
int32_t RepairNonManifoldVertex(TMeshSurface& mesh, TProgressGauge* aGauge);
int32_t SelectNonManifoldVertices(TMeshSurface& mesh);

// The number of vertices whose triangles form more than one fan; -1 without memory.
int32_t CountNonManifoldVertices(TMeshSurface& mesh);

// Deletes all but the largest fan of each such vertex (of equal fans the one found first
// goes); the triangles deleted, -1 with the mesh unchanged without memory.
int32_t DeleteNonManifoldVertexTris(TMeshSurface& mesh);
