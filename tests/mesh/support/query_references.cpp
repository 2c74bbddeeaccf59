/*
 * Loads OFF meshes and precomputed query answers from the test data, throwing when a file cannot
 * be opened. ReadOffMesh keeps points and corners as plain arrays without twins, and
 * BuildReferenceMesh hands them to BuildMesh in the same order to get a connected record.
 * ReadQueryReferences sorts the answers by the keyword that starts each entry.
 */
#include "mesh/support/query_references.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "mesh/support/mesh_fixtures.h"

namespace {

std::ifstream OpenFixture(const std::string& name)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/" + name);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return in;
}

double ReadNumber(std::istream& in)
{
  std::string word;
  in >> word;
  // Stream extraction into a double does not accept "inf", so the word is read as text first. If
  // the file ends early the word is empty and std::stod throws, which exposes a truncated entry.
  return word == "inf" ? std::numeric_limits<double>::infinity() : std::stod(word);
}

vectord3 ReadVector(std::istream& in)
{
  vectord3 v;
  for (double& c : v) c = ReadNumber(in);
  return v;
}

}  // namespace

void BuildReferenceMesh(TMeshSurface& m, const OffMesh& off)
{
  std::vector<Tri> tris;
  // Takes edges in whole triples, as ReadOffMesh appends them.
  for (size_t h = 0; h < off.edges.size(); h += 3) tris.push_back({off.edges[h].v, off.edges[h + 1].v, off.edges[h + 2].v});
  BuildMesh(m, off.points, tris);
  m.CalculateVertexNormalsFromFaces(true);
  m.CalculateBoundingCoords();
}

OffMesh ReadOffMesh(const std::string& name)
{
  std::ifstream in = OpenFixture(name + ".off");
  std::string magic;
  size_t nv, nf, ne;
  in >> magic >> nv >> nf >> ne;
  OffMesh m;
  m.vertices.resize(nv);
  m.points.resize(nv);
  vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (size_t i = 0; i < nv; ++i) {
    double x, y, z;
    in >> x >> y >> z;
    m.points[i] = vector3{float(x), float(y), float(z)};
    TMeshVertex& v = m.vertices[i];
    v.x = m.points[i][0];
    v.y = m.points[i][1];
    v.z = m.points[i][2];
    // The box is taken from the rounded float positions, so size fits the stored vertices rather
    // than the file's decimals. A unit cube gives about 1.732.
    for (int d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], m.points[i][d]);
      hi[d] = std::max(hi[d], m.points[i][d]);
    }
  }
  for (size_t f = 0; f < nf; ++f) {
    int32_t k, a, b, c;
    in >> k >> a >> b >> c;
    if (k != 3) throw std::runtime_error("fixture faces must be triangles");
    for (int32_t corner : {a, b, c}) m.edges.push_back(TMeshEdge{corner, -1, 0});
  }
  m.size = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
  return m;
}

QueryReferences ReadQueryReferences(const std::string& meshName)
{
  std::ifstream in = OpenFixture(meshName + ".queries.txt");
  QueryReferences refs;
  std::string kind;
  while (in >> kind) {
    if (kind == "nearest") {
      const vectord3 q = ReadVector(in);
      refs.nearest.push_back({q, ReadNumber(in)});
    } else if (kind == "closest") {
      // Numbers must be consumed in file order; declarators and braced lists are both evaluated
      // left to right.
      const vectord3 q = ReadVector(in), p = ReadVector(in);
      const double d = ReadNumber(in);
      refs.closest.push_back({q, p, d, static_cast<int32_t>(ReadNumber(in))});
    } else if (kind == "ray") {
      const vectord3 o = ReadVector(in), dir = ReadVector(in);
      const double t = ReadNumber(in);
      // A miss reads as infinity for t and -1 for the triangle.
      refs.rays.push_back({o, dir, t, static_cast<int32_t>(ReadNumber(in))});
    } else {
      throw std::runtime_error("unknown reference line " + kind);
    }
  }
  return refs;
}
