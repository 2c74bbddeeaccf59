#pragma once
// The spatial indexes of the mesh, in world coordinates.

#include <cstdint>

class TMeshSurface;

void ConstructKdTree(TMeshSurface& mesh);
void ConstructKdTreeIsoPoints(TMeshSurface& mesh);
void ConstructKdTreeTri(TMeshSurface& mesh);
