#include "math/geometry/convex_hull.h"

#include <array>
#include <utility>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/predicates.h"

namespace {

using Face = std::array<int32_t, 3>;
using Edge = std::array<int32_t, 2>;

// Lists grow by 1000 entries whenever the count plus one reaches the room.
template <typename T>
void Append(std::vector<T>& list, const T& item)
{
  if (list.size() + 1 >= list.capacity()) list.reserve(list.capacity() + 1000);
  list.push_back(item);
}

template <typename T>
void RemoveAt(std::vector<T>& list, size_t k)
{
  list[k] = list.back();
  list.pop_back();
}

// Removes the edge when present in either direction, appends it otherwise.
void ToggleEdge(std::vector<Edge>& edges, int32_t a, int32_t b)
{
  for (size_t k = 0; k < edges.size(); ++k)
    if ((edges[k][0] == a && edges[k][1] == b) || (edges[k][0] == b && edges[k][1] == a)) {
      RemoveAt(edges, k);
      return;
    }
  Append(edges, Edge{a, b});
}

// Exactly collinear (or coincident) when every coordinate projection is.
bool Collinear(const vectord3& a, const vectord3& b, const vectord3& c)
{
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (Orient2D({a[i], a[j]}, {b[i], b[j]}, {c[i], c[j]}) != 0.0) return false;
  }
  return true;
}

// Brings a non-collinear triple to positions 0 to 2 when 0, 1, 2 are collinear.
bool EnsureTriangle(TVd3Array& p)
{
  const size_t n = p.size();
  if (!Collinear(p[0], p[1], p[2])) return true;
  size_t k = 1;
  while (k < n && p[k] == p[0]) ++k;
  if (k == n) return false;
  std::swap(p[1], p[k]);
  size_t m = 2;
  while (m < n && Collinear(p[0], p[1], p[m])) ++m;
  if (m == n) return false;
  std::swap(p[2], p[m]);
  return true;
}

}  // namespace

int32_t ConvexHull3D(TVd3Array& points, TVd3Array& triangles, TProgressGauge* gauge)
{
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(100);
  }
  const size_t n = points.size();
  if (n <= 3) return -1;
  if (!EnsureTriangle(points)) return -2;
  size_t j = 3;
  while (j < n && Orient3DSign(points[0], points[1], points[2], points[j]) == 0) ++j;
  if (j == n) return -2;
  std::swap(points[3], points[j]);

  std::vector<Face> faces;
  std::vector<Edge> edges;
  faces.reserve(1000);
  edges.reserve(1000);
  // Every stored face has the hull's interior on its negative side.
  auto addFace = [&](int32_t a, int32_t b, int32_t c, int32_t r) {
    if (Orient3DSign(points[a], points[b], points[c], points[r]) < 0)
      Append(faces, Face{a, b, c});
    else
      Append(faces, Face{a, c, b});
  };
  addFace(0, 1, 2, 3);
  addFace(0, 1, 3, 2);
  addFace(0, 2, 3, 1);
  addFace(1, 2, 3, 0);
  if (gauge) gauge->SetMax(64);

  size_t i = 4;
  for (; i < n; ++i) {
    // The bar is stepped only when its position advances; the stop question is asked
    // for every point.
    const auto position = static_cast<int32_t>(i * 64 / n);
    const bool goOn = gauge && position > gauge->Position() ? LongProcessStep(gauge, position)
                                                            : LongProcessGoOn();
    if (!goOn) break;
    for (size_t k = 0; k < faces.size();) {
      const Face f = faces[k];
      if (Orient3DSign(points[f[0]], points[f[1]], points[f[2]], points[i]) > 0) {
        ToggleEdge(edges, f[0], f[1]);
        ToggleEdge(edges, f[1], f[2]);
        ToggleEdge(edges, f[2], f[0]);
        RemoveAt(faces, k);
      } else {
        ++k;
      }
    }
    // What is left is the horizon, each edge in the winding of its removed face.
    while (!edges.empty()) {
      const Edge e = edges.front();
      Append(faces, Face{e[0], e[1], static_cast<int32_t>(i)});
      ToggleEdge(edges, e[0], e[1]);
    }
  }

  if (i < n) return -3;
  triangles.clear();
  triangles.reserve(faces.size() * 3);
  for (const Face& f : faces) {
    triangles.push_back(points[f[0]]);
    triangles.push_back(points[f[2]]);
    triangles.push_back(points[f[1]]);
  }
  return 0;
}
