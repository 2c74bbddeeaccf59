// The implicit linear finite-element solve of a tetrahedral body: the stiffness of the
// free particles' coordinates in compressed rows, solved by conjugate gradients that go
// on from the last solution on every call.

#include <algorithm>
#include <chrono>

#include "framework/text/format_settings.h"
#include "math/linalg/dense_solve.h"
#include "softbody/soft_body.h"
#include "softbody/soft_body_host.h"

namespace {

using TClock = std::chrono::steady_clock;

std::string ElapsedMs(TClock::time_point since)
{
  return IntToStr(
      std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - since).count());
}

// True when every piece of tetrahedra joined by shared particles holds a fixed particle:
// a free piece would float away and leave the stiffness singular.
bool EveryPieceIsFixed(const std::vector<TSBParticle>& vertices,
                       const std::vector<TTetraSoft>& tetras)
{
  std::vector<int32_t> root(vertices.size());
  for (size_t v = 0; v < root.size(); ++v) root[v] = static_cast<int32_t>(v);
  const auto find = [&](int32_t v) {
    while (root[static_cast<size_t>(v)] != v)
      v = root[static_cast<size_t>(v)] = root[static_cast<size_t>(root[static_cast<size_t>(v)])];
    return v;
  };
  for (const TTetraSoft& t : tetras)
    for (size_t k = 1; k < 4; ++k) root[static_cast<size_t>(find(t.vIdx[k]))] = find(t.vIdx[0]);
  std::vector<char> fixed(vertices.size(), 0);
  for (size_t v = 0; v < vertices.size(); ++v)
    if (vertices[v].mode != 0) fixed[static_cast<size_t>(find(static_cast<int32_t>(v)))] = 1;
  return std::all_of(tetras.begin(), tetras.end(), [&](const TTetraSoft& t) {
    return fixed[static_cast<size_t>(find(t.vIdx[0]))] != 0;
  });
}

}  // namespace

TStatus TSoftBody::PrepareImplicitSolveTetraFEM()
{
  auto tick = TClock::now();
  const size_t count = vertices.size();
  posOfVertex.assign(count, -1);
  vertexAtPos.clear();
  for (size_t v = 0; v < count; ++v)
    if (vertices[v].mode == 0) {
      posOfVertex[v] = static_cast<int32_t>(vertexAtPos.size());
      vertexAtPos.push_back(static_cast<int32_t>(v));
    }
  freeVertices = static_cast<int32_t>(vertexAtPos.size());
  if (!tetras.empty() && vertexAtPos.size() == count) {
    return TStatus::Invalid(
        Format("The soft body \"%s\" has no fixed particles: it cannot be simulated.", {name}));
  }
  if (!EveryPieceIsFixed(vertices, tetras)) {
    return TStatus::Invalid(Format(
        "The soft body \"%s\" has a separate piece with no fixed particle: it cannot be simulated.",
        {name}));
  }
  const size_t F = vertexAtPos.size(), n = 3 * F;
  Fg.assign(n, 0.0);
  Xg.resize(n, 0.0);
  std::string readout = ElapsedMs(tick);

  // The block pattern: for each free particle the sorted free particles it shares a
  // tetrahedron with (itself included).
  tick = TClock::now();
  std::vector<std::vector<int32_t>> neighbours(F);
  for (const TTetraSoft& t : tetras)
    for (int32_t a : t.vIdx) {
      const int32_t pa = posOfVertex[static_cast<size_t>(a)];
      if (pa < 0) continue;
      for (int32_t b : t.vIdx) {
        const int32_t pb = posOfVertex[static_cast<size_t>(b)];
        if (pb >= 0) neighbours[static_cast<size_t>(pa)].push_back(pb);
      }
    }
  std::vector<size_t> blockStart(F + 1, 0);
  for (size_t i = 0; i < F; ++i) {
    auto& list = neighbours[i];
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    blockStart[i + 1] = blockStart[i] + list.size();
  }
  // 3x3 blocks summed in element order, as a dense assembly would sum them.
  std::vector<matrixd3x3> blocks(blockStart[F], matrixd3x3{});
  for (const TTetraSoft& t : tetras)
    for (size_t a = 0; a < 4; ++a) {
      const int32_t pa = posOfVertex[static_cast<size_t>(t.vIdx[a])];
      if (pa < 0) continue;
      const auto& list = neighbours[static_cast<size_t>(pa)];
      for (size_t b = 0; b < 4; ++b) {
        const int32_t pb = posOfVertex[static_cast<size_t>(t.vIdx[b])];
        if (pb < 0) continue;
        const size_t at =
            blockStart[static_cast<size_t>(pa)] +
            static_cast<size_t>(std::lower_bound(list.begin(), list.end(), pb) - list.begin());
        for (size_t e = 0; e < 9; ++e) blocks[at][e] += t.KStiffness[a][b][e];
      }
    }
  readout += " " + ElapsedMs(tick);

  // Compressed rows; entries that summed to exactly 0 are left out.
  tick = TClock::now();
  Kg.clear();
  Kcols.clear();
  Krows.assign(n + 1, 0);
  for (size_t i = 0; i < F; ++i)
    for (size_t r = 0; r < 3; ++r) {
      Krows[3 * i + r] = static_cast<int32_t>(Kg.size());
      const auto& list = neighbours[i];
      for (size_t k = 0; k < list.size(); ++k)
        for (size_t c = 0; c < 3; ++c) {
          const double value = blocks[blockStart[i] + k][3 * r + c];
          if (value == 0.0) continue;
          Kg.push_back(value);
          Kcols.push_back(3 * list[k] + static_cast<int32_t>(c));
        }
    }
  Krows[n] = static_cast<int32_t>(Kg.size());
  isReadyForFEM = true;
  SoftBodyReadout(readout + " " + ElapsedMs(tick));
  return {};
}

TStatus TSoftBody::ImplicitSolveTetraFEM()
{
  if (!isReadyForFEM)
    if (TStatus prepared = PrepareImplicitSolveTetraFEM(); !prepared) return prepared;
  const vectord3 f = SoftBodyPullForce();
  std::fill(Fg.begin(), Fg.end(), 0.0);
  for (size_t i = 0; i < vertexAtPos.size(); ++i) {
    Fg[3 * i] += f[0];
    Fg[3 * i + 2] += f[2];
  }
  SparseCSRConjugateGradient(Kg, Kcols, Krows, Fg, Xg, 50, 0.01);
  for (size_t i = 0; i < vertexAtPos.size(); ++i)
    vertices[static_cast<size_t>(vertexAtPos[i])].UpdatePositionFromInit(
        {Xg[3 * i], Xg[3 * i + 1], Xg[3 * i + 2]});
  return {};
}
