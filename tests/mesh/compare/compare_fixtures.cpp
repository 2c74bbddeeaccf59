/*
 * Reads test meshes and reference numbers, and repeats alignment steps for the comparison tests.
 * Number files become one flat list that MatrixAt cuts by offset; RunAlignment changes only the
 * source's matrix.
 */
#include "mesh/compare/compare_fixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/query_references.h"

void LoadCompareMesh(TMeshSurface& m, const std::string& name)
{
  BuildReferenceMesh(m, ReadOffMesh("compare/" + name));
}

std::vector<double> ReadCompareNumbers(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/compare/" + name);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::vector<double> numbers;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double x;
    while (row >> x) numbers.push_back(x);
  }
  return numbers;
}

TMatrix4d MatrixAt(const std::vector<double>& numbers, size_t first)
{
  TMatrix4d m;
  // The list must hold at least first + 16 numbers; nothing here checks it.
  std::copy_n(numbers.begin() + std::ptrdiff_t(first), 16, m.begin());
  return m;
}

int32_t RunAlignment(TMeshSurface& source, const TMeshSurface& target, const TAlignStepSettings& settings,
                     int32_t maxSteps, std::shared_ptr<TAlignRunMemory> memory)
{
  // One working copy serves every step, as the target stays put while the source moves.
  const auto targetCopy = MeshWorkCopy(target, AlignTargetTree(settings));
  double last = MissingDistance;
  int32_t applied = 0;
  for (int32_t i = 0; i < maxSteps; ++i) {
    TMyAlignThread step(source, target, settings, targetCopy, {}, memory);
    step.Start();
    step.WaitFor();
    const TAlignStepResult& r = step.Result();
    if (!r.Usable()) break;
    // With row vectors the right-hand factor acts last, so the step follows the source's current
    // placement.
    source.theMatrix = MatrixMultiply4x4D(source.theMatrix, r.theMatrix);
    ++applied;
    // Tested after the move, so the step that ends the run is kept and counted: residuals 4, 1, 1
    // return 3.
    if (r.MSD < 1e-10 || r.MSD >= last) break;
    last = r.MSD;
  }
  return applied;
}

double MatrixDifference(const TMatrix4d& a, const TMatrix4d& b)
{
  double worst = 0;
  for (size_t i = 0; i < 16; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}
