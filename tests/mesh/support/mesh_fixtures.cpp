/*
 * Builds small triangle meshes from point and triangle lists or OFF files, and measures meshes.
 * The mesh builders go through BuildMesh, which writes three consecutive half-edges per triangle
 * and, unless told not to, has ConnectTwins pair them. The soup functions return loose corner
 * points, three per triangle, and touch no mesh. The measuring functions rely on that layout,
 * where half-edge h belongs to triangle h / 3, and those that look at twins need a connected mesh.
 */
#include "mesh/support/mesh_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/support/connect_twins.h"

void BuildMesh(TMeshSurface& m, const std::vector<vector3>& pts, const std::vector<Tri>& tris,
               bool connect)
{
  m.SetVerticesLength(static_cast<int32_t>(pts.size()));
  for (size_t i = 0; i < pts.size(); ++i) {
    m.vertices[i].x = pts[i][0];
    m.vertices[i].y = pts[i][1];
    m.vertices[i].z = pts[i][2];
  }
  m.SetEdgesLength(static_cast<int32_t>(3 * tris.size()));
  // Corner c of triangle t goes to half-edge 3t + c, so triangle 2 owns 6, 7 and 8. The twin stays
  // -1, open, until ConnectTwins runs.
  for (size_t t = 0; t < tris.size(); ++t)
    for (size_t c = 0; c < 3; ++c) m.edges[3 * t + c] = {tris[t][c], -1, 0};
  if (connect) ConnectTwins(m);
}

void BuildHeightField(TMeshSurface& m, int32_t nx, int32_t ny, double x0, double y0, double step,
                      const std::function<double(double)>& height)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < ny; ++i)
    for (int32_t j = 0; j < nx; ++j) {
      const double y = y0 + step * i;
      pts.push_back({float(x0 + step * j), float(y), float(height(y))});
    }
  for (int32_t i = 0; i + 1 < ny; ++i)
    for (int32_t j = 0; j + 1 < nx; ++j) {
      // With nx = 4, i = 1 and j = 2, a is 6 and the square's corners are 6, 7, 11, 10. Both
      // triangles contain the diagonal 6-11, in opposite directions, so they pair there.
      const int32_t a = nx * i + j;
      tris.push_back({a, a + 1, a + nx + 1});
      tris.push_back({a, a + nx + 1, a + nx});
    }
  BuildMesh(m, pts, tris);
  m.CalculateVertexNormalsFromFaces(true);
}

void BuildCube(TMeshSurface& m)
{
  BuildMesh(
      m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
      {{0, 2, 1},
       {0, 3, 2},
       {4, 5, 6},
       {4, 6, 7},
       {0, 1, 5},
       {0, 5, 4},
       {1, 2, 6},
       {1, 6, 5},
       {2, 3, 7},
       {2, 7, 6},
       {3, 0, 4},
       {3, 4, 7}});
}

void BuildTetrahedron(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}});
}

void BuildStrip(TMeshSurface& m, int n)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  // Column i adds vertex 2i at y = 0 and 2i + 1 at y = 1; n squares need n + 1 columns, hence the
  // <=.
  for (int i = 0; i <= n; ++i) pts.insert(pts.end(), {{float(i), 0, 0}, {float(i), 1, 0}});
  for (int i = 0; i < n; ++i) {
    tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  BuildMesh(m, pts, tris);
}

TVd3Array ReadOffSoup(const std::string& name)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/" + name);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::string magic;
  size_t nv, nf, ne;
  in >> magic >> nv >> nf >> ne;
  TVd3Array pts(nv), soup;
  for (auto& p : pts) in >> p[0] >> p[1] >> p[2];
  for (size_t f = 0; f < nf; ++f) {
    size_t k, a, b, c;
    in >> k >> a >> b >> c;
    // Four numbers are read per face whatever k says, so a larger polygon would shift the reads
    // that follow.
    if (k != 3) throw std::runtime_error("fixture faces must be triangles");
    soup.insert(soup.end(), {pts[a], pts[b], pts[c]});
  }
  return soup;
}

double SignedVolume(const TMeshSurface& m)
{
  double sum = 0;
  for (size_t t = 0; t + 2 < m.edges.size(); t += 3) {
    const TMeshVertex &a = m.vertices[m.edges[t].v], &b = m.vertices[m.edges[t + 1].v],
                      &c = m.vertices[m.edges[t + 2].v];
    // Each term is the signed volume of the tetrahedron from the origin to the triangle. On a
    // closed mesh the parts outside cancel; on an open one the sum depends on where the origin
    // lies. For BuildTetrahedron the three faces through the origin give 0 and the fourth gives
    // 1/6.
    sum += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
            double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
            double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
           6.0;
  }
  return sum;
}

double SummedTriangleArea(const TMeshSurface& m)
{
  double area = 0;
  // The count comes from groupingTris, so a triangle without an entry there adds nothing.
  for (size_t t = 0; t < m.groupingTris.size(); ++t)
    area += m.TriangleArea(m.edges[3 * t].v, m.edges[3 * t + 1].v, m.edges[3 * t + 2].v);
  return area;
}

int32_t OpenHalfEdges(const TMeshSurface& m)
{
  return static_cast<int32_t>(
      std::count_if(m.edges.begin(), m.edges.end(), [](const TMeshEdge& e) { return e.e < 0; }));
}

bool SameGeometry(const TMeshSurface& a, const TMeshSurface& b)
{
  // Sizes are compared first so that memcmp stays within both arrays, and empty arrays skip it
  // because their data pointer may be null. Being bytewise, this tells 0.0 from -0.0.
  auto sameBytes = [](const auto& x, const auto& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
  };
  return sameBytes(a.vertices, b.vertices) && sameBytes(a.edges, b.edges) &&
         a.groupingTris == b.groupingTris && sameBytes(a.texVertices, b.texVertices);
}

TVd3Array SphereSoup(int32_t rings, const vectord3& centre)
{
  const int32_t columns = 2 * rings;
  const auto at = [&](int32_t i, int32_t j) {
    if (i < 0) return vectord3{centre[0], centre[1], centre[2] + 1000};
    if (i >= rings) return vectord3{centre[0], centre[1], centre[2] - 1000};
    // For rings = 3 the rows lie at 45, 90 and 135 degrees from the north pole. The modulo makes
    // the last column reuse phi = 0, so points on the seam are bit for bit equal; sin(2 pi) would
    // not come out as exactly 0.
    const double theta = M_PI * (i + 1) / (rings + 1), phi = 2 * M_PI * (j % columns) / columns;
    return vectord3{centre[0] + 1000 * std::sin(theta) * std::cos(phi),
                    centre[1] + 1000 * std::sin(theta) * std::sin(phi), centre[2] + 1000 * std::cos(theta)};
  };
  TVd3Array soup;
  for (int32_t i = -1; i < rings; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      if (i >= 0) {
        for (const vectord3& p : {at(i, j), at(i + 1, j), at(i + 1, j + 1)}) soup.push_back(p);
      }
      if (i + 1 < rings || i < 0) {
        for (const vectord3& p : {at(i, j), at(i + 1, j + 1), at(i, j + 1)}) soup.push_back(p);
      }
    }
  return soup;
}

void BuildTwoTetrahedra(TMeshSurface& m)
{
  // The second solid is the first mirrored through the origin, with its winding adjusted to face
  // outwards. Vertex 0 therefore has two separate fans of three triangles.
  BuildMesh(
      m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}, {0, 4, 5}, {0, 6, 4}, {4, 6, 5}, {0, 5, 6}});
}

void LoadSolidOff(TMeshSurface& m, const std::string& name)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/solid/" + name + ".off");
  std::string head;
  int32_t nv = 0, nf = 0, ne = 0;
  in >> head >> nv >> nf >> ne;
  std::vector<vector3> pts(static_cast<size_t>(nv));
  for (vector3& p : pts) in >> p[0] >> p[1] >> p[2];
  std::vector<Tri> tris(static_cast<size_t>(nf));
  // ne has served its purpose as the edge count and now takes the corner count that starts each
  // face.
  for (Tri& t : tris) in >> ne >> t[0] >> t[1] >> t[2];
  // A missing file also ends here, with zero counts. The assertion returns from this function
  // before m is changed, but the calling test runs on.
  ASSERT_TRUE(in) << name;
  BuildMesh(m, pts, tris);
}

int32_t EulerCharacteristic(const TMeshSurface& m)
{
  int32_t V, E, F;
  m.CalcEulerDetails(V, E, F);
  return V - E + F;
}

int32_t Components(const TMeshSurface& m)
{
  std::vector<int32_t> root(size_t(m.TriangleCount()));
  std::iota(root.begin(), root.end(), 0);
  // Finds the representative of t's set, pointing each visited entry at its grandparent so that
  // later searches are shorter.
  const auto find = [&root](int32_t t) {
    while (root[size_t(t)] != t) t = root[size_t(t)] = root[size_t(root[size_t(t)])];
    return t;
  };
  // Each twin pair merges the sets of its two triangles; seeing a pair from both sides does no
  // harm.
  for (size_t h = 0; h < m.edges.size(); ++h)
    if (m.edges[h].e >= 0) root[size_t(find(int32_t(h / 3)))] = find(m.edges[h].e / 3);
  int32_t n = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) n += find(t) == t;
  return n;
}

double Distance(const vectord3& a, const vectord3& b)
{
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
