/*
 * Builds small bodies whose particles and elements are known in advance. Particles are placed and
 * saved first, because elements refer to them by index and take their rest data afterwards.
 * Tetrahedra are also turned to positive volume before that.
 */
#include "softbody/softbody_fixtures.h"

#include <utility>

double TetraVolume(const TSoftBody& body, const TTetraSoft& t)
{
  std::array<vectord3, 3> e;
  const vector3& p0 = body.vertices[size_t(t.vIdx[0])].pos;
  // Edges from corner 0, widened to double before subtracting; their determinant over 6 is the
  // signed volume.
  for (size_t k = 0; k < 3; ++k)
    for (size_t a = 0; a < 3; ++a)
      e[k][a] = double(body.vertices[size_t(t.vIdx[k + 1])].pos[a]) - p0[a];
  return (e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
          e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
          e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0])) /
         6;
}

void BuildTetraBeam(TSoftBody& body, int nx, int ny, int nz, float h, bool fixEnd)
{
  // x runs fastest: with nx = 2 and ny = 1, node (1, 1, 1) is (1 * 2 + 1) * 3 + 1 = 10.
  const auto node = [&](int i, int j, int k) { return (k * (ny + 1) + j) * (nx + 1) + i; };
  body.vertices.clear();
  body.tetras.clear();
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        TSBParticle p;
        p.pos = {i * h, j * h, k * h};
        p.mode = fixEnd && i == 0 ? 1 : 0;
        p.SaveState();
        body.vertices.push_back(p);
      }
  // Each row walks from corner 0 to 7 setting one axis bit at a time, so all six share that
  // diagonal and neighbouring cubes split their common face alike.
  constexpr std::array<std::array<int, 4>, 6> Kuhn{
      {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}}};
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        std::array<int, 8> c;
        for (int b = 0; b < 8; ++b) c[size_t(b)] = node(i + (b & 1), j + (b >> 1 & 1), k + (b >> 2 & 1));
        for (const auto& t : Kuhn) {
          TTetraSoft e;
          e.parent = &body;
          e.SetVertices(c[size_t(t[0])], c[size_t(t[1])], c[size_t(t[2])], c[size_t(t[3])]);
          // Half of the walks come out negative, such as 0, 1, 5, 7; swapping two corners flips
          // the sign.
          if (TetraVolume(body, e) < 0) std::swap(e.vIdx[2], e.vIdx[3]);
          e.InitializeRest();
          body.tetras.push_back(e);
        }
      }
  body.CalculateBoundingCoords();
}

void BuildUnitCube(TSoftBody& body)
{
  const std::array<vector3, 8> corners{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
  body.vertices.assign(8, TSBParticle{});
  for (size_t k = 0; k < 8; ++k) {
    body.vertices[k].pos = corners[k];
    body.vertices[k].SaveState();
  }
  THexaSoft h;
  h.parent = &body;
  for (int32_t k = 0; k < 8; ++k) h.vIdx[size_t(k)] = k;
  h.InitializeRest();
  body.hexas = {h};
}
