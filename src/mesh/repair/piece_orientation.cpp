// Consistent orientation of the connected pieces of a mesh, and the way a repaired piece
// faces.

#include "mesh/repair/piece_orientation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// What the flood found in one piece.
struct TFlood {
  bool flipped = false;     // some triangle must be flipped
  bool closed = true;       // every half-edge has a twin
  bool consistent = true;   // no twin pair left wound the same way
};

// The shape of a piece as the flood's flips leave it.
struct TShape {
  double keptArea = 0, flippedArea = 0;
  double volume = 0;  // signed, of tetrahedra on the reference corner
  vectord3 reference{}, low{}, high{};
};

vectord3 Corner(const TMeshSurface& m, size_t h)
{
  const TMeshVertex& v = m.vertices[static_cast<size_t>(m.edges[h].v)];
  return {v.x, v.y, v.z};
}

// The solid angle of triangle (a, b, c) seen from p, signed by its winding.
double SolidAngle(const vectord3& p, const vectord3& a0, const vectord3& b0, const vectord3& c0)
{
  const vectord3 a = VectorSub3D(a0, p), b = VectorSub3D(b0, p), c = VectorSub3D(c0, p);
  const double la = VectorLength3D(a), lb = VectorLength3D(b), lc = VectorLength3D(c);
  const double det = VectorDot3D(a, VectorCross3D(b, c));
  const double den = la * lb * lc + VectorDot3D(a, b) * lc + VectorDot3D(b, c) * la + VectorDot3D(c, a) * lb;
  return 2 * std::atan2(det, den);
}

bool InBox(const vectord3& p, const TShape& shape)
{
  for (size_t k = 0; k < 3; ++k)
    if (p[k] < shape.low[k] || p[k] > shape.high[k]) return false;
  return true;
}

}  // namespace

bool TwinsRunOpposite(const TMeshSurface& mesh, int32_t h, int32_t w)
{
  const auto V = [&](int32_t x) { return mesh.edges[static_cast<size_t>(x)].v; };
  return V(h) == V(MeshPrev(w)) && V(MeshPrev(h)) == V(w);
}

bool OrientPieces(TMeshSurface& mesh)
{
  // The flood only marks the triangles to flip; the mesh changes at the end, after every
  // allocation.
  const size_t n = mesh.edges.size() / 3;
  std::vector<int32_t> pieceOf(n, -1);
  std::vector<bool> flip(n, false);
  std::vector<int32_t> stack;
  stack.reserve(n);
  std::vector<TFlood> pieces;
  bool result = true;
  for (size_t start = 0; start < n; ++start) {
    if (pieceOf[start] >= 0) continue;
    const auto id = static_cast<int32_t>(pieces.size());
    pieces.emplace_back();
    TFlood& piece = pieces.back();
    pieceOf[start] = id;
    stack.push_back(static_cast<int32_t>(start));
    while (!stack.empty()) {
      const int32_t t = stack.back();
      stack.pop_back();
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
        const int32_t w = mesh.edges[static_cast<size_t>(h)].e;
        if (w < 0) {
          piece.closed = false;
          continue;
        }
        const auto u = static_cast<size_t>(w / 3);
        // Flipping either triangle of a pair changes whether the pair agrees.
        const bool agrees = TwinsRunOpposite(mesh, h, w) != (flip[static_cast<size_t>(t)] != flip[u]);
        if (pieceOf[u] < 0) {
          if (!agrees) {
            flip[u] = true;
            piece.flipped = true;
          }
          pieceOf[u] = id;
          stack.push_back(w / 3);
        } else if (!agrees) {
          piece.consistent = false;
          result = false;
        }
      }
    }
  }

  // The shape of each piece that is flipped or may hold another, its triangles listed
  // together.
  std::vector<int32_t> shapeOf(pieces.size(), -1);
  std::vector<TShape> shapes;
  std::vector<bool> reverse;
  if (std::any_of(pieces.begin(), pieces.end(), [](const TFlood& p) { return p.flipped; })) {
    std::vector<int32_t> piecesOfShapes;
    for (size_t p = 0; p < pieces.size(); ++p)
      if (pieces[p].consistent && (pieces[p].flipped || pieces[p].closed)) {
        shapeOf[p] = static_cast<int32_t>(piecesOfShapes.size());
        piecesOfShapes.push_back(static_cast<int32_t>(p));
      }
    shapes.resize(piecesOfShapes.size());
    std::vector<size_t> first(shapes.size() + 1, 0);
    for (size_t t = 0; t < n; ++t)
      if (const int32_t s = shapeOf[static_cast<size_t>(pieceOf[t])]; s >= 0) ++first[static_cast<size_t>(s) + 1];
    for (size_t s = 0; s < shapes.size(); ++s) first[s + 1] += first[s];
    std::vector<int32_t> members(first.back());
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (size_t t = 0; t < n; ++t)
      if (const int32_t s = shapeOf[static_cast<size_t>(pieceOf[t])]; s >= 0)
        members[next[static_cast<size_t>(s)]++] = static_cast<int32_t>(t);

    // The corners of triangle t as the flood's flip leaves it.
    const auto corners = [&](size_t t, vectord3& a, vectord3& b, vectord3& c) {
      a = Corner(mesh, 3 * t);
      b = Corner(mesh, 3 * t + 1);
      c = Corner(mesh, 3 * t + 2);
      if (flip[t]) std::swap(a, c);
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
      TShape& shape = shapes[s];
      shape.reference = shape.low = shape.high = Corner(mesh, 3 * static_cast<size_t>(members[first[s]]));
      for (size_t i = first[s]; i < first[s + 1]; ++i) {
        const auto t = static_cast<size_t>(members[i]);
        vectord3 a, b, c;
        corners(t, a, b, c);
        for (const vectord3& q : {a, b, c})
          for (size_t k = 0; k < 3; ++k) {
            shape.low[k] = std::min(shape.low[k], q[k]);
            shape.high[k] = std::max(shape.high[k], q[k]);
          }
        shape.volume += VectorDot3D(VectorSub3D(a, shape.reference), VectorCross3D(VectorSub3D(b, shape.reference), VectorSub3D(c, shape.reference))) / 6;
        (flip[t] ? shape.flippedArea : shape.keptArea) += VectorLength3D(VectorCross3D(VectorSub3D(b, a), VectorSub3D(c, a))) / 2;
      }
    }

    // How many other closed pieces hold point q: their winding number about it is 1.
    const auto depth = [&](size_t self, const vectord3& q) {
      int32_t count = 0;
      for (size_t s = 0; s < shapes.size(); ++s) {
        if (s == self || !pieces[static_cast<size_t>(piecesOfShapes[s])].closed || !InBox(q, shapes[s])) continue;
        double angle = 0;
        for (size_t i = first[s]; i < first[s + 1]; ++i) {
          vectord3 a, b, c;
          corners(static_cast<size_t>(members[i]), a, b, c);
          angle += SolidAngle(q, a, b, c);
        }
        if (std::fabs(angle) > 2 * std::numbers::pi) ++count;
      }
      return count;
    };

    reverse.assign(shapes.size(), false);
    for (size_t s = 0; s < shapes.size(); ++s) {
      const TFlood& piece = pieces[static_cast<size_t>(piecesOfShapes[s])];
      const TShape& shape = shapes[s];
      if (!piece.flipped) continue;
      if (!piece.closed) {
        reverse[s] = shape.flippedArea > shape.keptArea;
        continue;
      }
      const vectord3 size = VectorSub3D(shape.high, shape.low);
      const double scale = std::max({size[0], size[1], size[2]});
      // A closed piece without volume (two faces back to back) has no outside.
      if (std::fabs(shape.volume) <= 1e-12 * scale * scale * scale) continue;
      vectord3 a, b, c;
      corners(static_cast<size_t>(members[first[s]]), a, b, c);
      const vectord3 centre{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
      const bool outward = depth(s, centre) % 2 == 0;
      reverse[s] = (shape.volume > 0) != outward;
    }
  }

  for (size_t t = 0; t < n; ++t) {
    const int32_t s = shapeOf[static_cast<size_t>(pieceOf[t])];
    if (flip[t] != (s >= 0 && reverse[static_cast<size_t>(s)])) mesh.FlipTriangle(static_cast<int32_t>(t));
  }
  return result;
}
