#pragma once
// Selection groups. The group byte of a triangle: low five bits its group (0 none), bits 5-7
// extended marks. Storing a group writes the whole byte; a value outside 0..255 raises
// std::out_of_range before any change.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

void InvertSelection(TMeshSurface& mesh);
void ChangeSelection(TMeshSurface& mesh, int32_t oldSel, int32_t newSel);
void ChangeSelectionExt(TMeshSurface& mesh, uint8_t oldSel, uint8_t newSel);
void ClearSelection(TMeshSurface& mesh);
void ClearAllSelections(TMeshSurface& mesh);
void ClearExtSelections(TMeshSurface& mesh);
int32_t FirstNonSelectedTri(const TMeshSurface& mesh, int32_t s);
int32_t SelectionTriCount(const TMeshSurface& mesh, int32_t s);

// MaxSelections + 1 counters: element b counts the bytes equal to b.
T1DIntegerArray SelectionsCount(const TMeshSurface& mesh);

// Per group 1..MaxSelections (element b - 1): triangles and world area / 100.
void SelectionsCountArea(const TMeshSurface& mesh, T1DIntegerArray& counts, T1DDoubleVector& areas);
void SelectNonVisible(TMeshSurface& mesh, int32_t visibility);
void DeleteSelection(TMeshSurface& mesh);
void DeleteInvertedSelection(TMeshSurface& mesh);
void DeleteInvertedExtSelection(TMeshSurface& mesh, int32_t s);
int32_t SelectedVerticesCount(const TMeshSurface& mesh);
void ClearAllVertexSelections(TMeshSurface& mesh);
void SetAllVertexSelections(TMeshSurface& mesh);
void InvertVertexSelections(TMeshSurface& mesh);
bool IsVertexSelected(const TMeshSurface& mesh, int32_t i);
void VertexSelectionsFromTris(TMeshSurface& mesh);
void SelectTrisFromSelectedVertices(TMeshSurface& mesh);
