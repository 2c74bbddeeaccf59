#pragma once
// The hole list: meshHoles holds one vertex loop per hole in the direction of its open half-edges,
// each from its lowest vertex, holes ordered by that vertex; meshHolesInfo holds their sizes and
// selection. Fills append triangles only, so the other loops stay valid; anything that renumbers
// clears the list.

#include <cstdint>
#include <string>

class TMeshSurface;
enum class THoleCheck : uint8_t;

// Rebuilds the list (every hole selected, edit mode off) and returns its length. A walk that does
// not come back to its start (two loops touching at a vertex) is left out. dThreshold has no
// effect.
int32_t DetectHoles(TMeshSurface& mesh, float dThreshold);

// Indices outside the list do nothing (toggle) and read false.
void ToggleSelectHole(TMeshSurface& mesh, int32_t idx);
bool IsHoleSelected(const TMeshSurface& mesh, int32_t idx);
void SetHolesEditMode(TMeshSurface& mesh, bool aFlag, int32_t idx);
bool ReadHolesEditMode(const TMeshSurface& mesh, int32_t idx);

// Why hole idx cannot be worked on, empty when it can: an index outside the list, a
// vertex that is not one of the mesh's or is listed twice, or two neighbours of the loop
// that check asks to be joined and are not (the mesh changed since detection).
std::string HoleFault(const TMeshSurface& mesh, int32_t idx, THoleCheck check);
