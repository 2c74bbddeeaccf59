#pragma once
// The meshes and reference answers of tests/data/mesh/compare (written by
// tests/tools/mesh_compare_references.py) and a run of alignment steps as a caller makes it.

#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/compare/align_steps.h"
#include "mesh/compare/align_types.h"

class TMeshSurface;

// A mesh of tests/data/mesh/compare/<name>.off, positions as in the file.
void LoadCompareMesh(TMeshSurface& m, const std::string& name);
// The numbers of a text file of tests/data/mesh/compare, comment lines skipped.
std::vector<double> ReadCompareNumbers(const std::string& name);
// A row-vector 4x4 from 16 numbers starting at first.
TMatrix4d MatrixAt(const std::vector<double>& numbers, size_t first);

// Steps of settings from source onto target, each through TMyAlignThread, the source's
// matrix moved after every usable step, until the mean squared residual no longer falls
// (or maxSteps), the steps sharing memory when given. The number of steps applied.
int32_t RunAlignment(TMeshSurface& source, const TMeshSurface& target, const TAlignStepSettings& settings,
                     int32_t maxSteps, std::shared_ptr<TAlignRunMemory> memory = {});
// The largest difference between two matrices' entries.
double MatrixDifference(const TMatrix4d& a, const TMatrix4d& b);
