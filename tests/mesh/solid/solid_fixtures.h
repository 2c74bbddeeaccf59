#pragma once
// Meshes of the solid operations' tests: the OFF fixtures of tests/data/mesh/solid
// (written by tests/tools/mesh_sdf_references.py) and axis-aligned boxes.

#include <string>

#include "mesh/model/mesh_surface.h"

// The welded mesh of tests/data/mesh/solid/<name>.off with its bounding box.
void LoadSolidFixture(TMeshSurface& m, const std::string& name);
// The closed box [lo, hi], twelve triangles wound outwards, with its bounding box.
void BuildBox(TMeshSurface& m, const vectord3& lo, const vectord3& hi);
