#pragma once
// Reads tests/data/render/reference.txt written by tests/tools/render_reference.py.

#include <string>
#include <vector>

// The values stored under key; fails the calling test when the key is missing.
std::vector<double> ReferenceValues(const std::string& key);
