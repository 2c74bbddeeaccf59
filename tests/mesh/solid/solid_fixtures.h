#pragma once
// Meshes of the solid operations' tests: the OFF fixtures of tests/data/mesh/solid
// (written by tests/tools/mesh_sdf_references.py), axis-aligned boxes and the coarse sphere.

#include <string>

#include "mesh/model/mesh_surface.h"

// The welded mesh of tests/data/mesh/solid/<name>.off with its bounding box.
void LoadSolidFixture(TMeshSurface& m, const std::string& name);
// The closed box [lo, hi], twelve triangles wound outwards, with its bounding box.
void BuildBox(TMeshSurface& m, const vectord3& lo, const vectord3& hi);
// Ten times the mesh walk's coarse sphere (tests/data/app/objects/openscad_sphere.stl:
// OpenSCAD, 12 fragments, 72 vertices at radius 1000 units), moved by shift along x.
void LoadCoarseSphere(TMeshSurface& m, double shift);
