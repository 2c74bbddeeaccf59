#pragma once
// The cut sphere of tests/data/mesh/attributes and the lines of its reference file
// (written by tests/tools/mesh_attribute_references.py).

#include <sstream>
#include <string>
#include <vector>

#include "mesh/model/mesh_surface.h"

// Positions, attributes and triangles of sphere_cut.txt, connected.
void LoadCutSphere(TMeshSurface& m);
// The lines of references.txt.
std::vector<std::string> AttributeReferenceLines();
// The reference line starting with key (and a space); empty when there is none.
std::string AttributeReferenceLine(const std::string& key);
