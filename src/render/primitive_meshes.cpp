/*
 * Generates the vertices of fifteen unit shapes on the CPU and uploads them as one static buffer.
 * PrimitiveMeshVertices first lays out the table from the expected vertex counts, then runs the
 * writers, which append through TWriter. Only order and count tie the two together: each writer
 * must emit exactly what its table entry states, in the enum's order, or the shapes after it are
 * drawn from the wrong vertices. BuildPrimitiveMeshes uploads the result, and
 * DeletePrimitiveMeshes drops buffer and table together.
 */
#include "render/primitive_meshes.h"

#include <cmath>

#include "render/gl_entry_points.h"
#include "render/lookup_tables.h"

std::vector<TMiscObjectData> PrimitiveMeshTable;
TGLBuffer PrimitiveMeshBuffer;

namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// Offsets are a running sum of the counts, in vertices rather than bytes. With S sphere vertices
// in total, the cube starts at S, the diamond at S + 36 + 12 + 12 = S + 60 and the cylinder at S +
// 108. SphereLevels must be filled before this runs, since its sizes shift every later offset.
void FillTable()
{
  const int32_t n = PrimitiveCircleSegments;
  // Entries follow the order of TMiscObjectType, because the index is cast to the enum below.
  const int32_t counts[MiscObjectTypeCount] = {int32_t(SphereLevels[0].size()),
                                               int32_t(SphereLevels[1].size()),
                                               int32_t(SphereLevels[2].size()),
                                               int32_t(SphereLevels[3].size()),
                                               36,
                                               12,
                                               12,
                                               24,
                                               24,
                                               2 * n,
                                               n + 2,
                                               2 * n,
                                               4,
                                               3,
                                               3};
  PrimitiveMeshTable.assign(MiscObjectTypeCount, {});
  int32_t offset = 0;
  for (int k = 0; k < MiscObjectTypeCount; ++k) {
    PrimitiveMeshTable[k] = {static_cast<TMiscObjectType>(k), offset, counts[k]};
    offset += counts[k];
  }
}

class TWriter {
public:
  explicit TWriter(std::vector<vector3>& out) : out_(out) {}
  void Add(const vector3& p, const vector3& n)
  {
    out_.push_back(p);
    out_.push_back(n);
  }
  // One normal for all three corners gives flat faces, so corners shared by neighbouring faces are
  // written again for each face.
  void Triangle(const vector3& a, const vector3& b, const vector3& c, const vector3& n)
  {
    Add(a, n);
    Add(b, n);
    Add(c, n);
  }

private:
  std::vector<vector3>& out_;
};

// Each face is two consecutive triangles, so t / 2 picks its normal: t = 4 and t = 5 both give
// normals[2], which is +Y. Corners run counterclockwise seen from outside, the front side under
// OpenGL's default winding.
void WriteCube(TWriter& w)
{
  const float corners[12][3][3] = {
      {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}},   {{1, -1, -1}, {1, 1, 1}, {1, -1, 1}},
      {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{-1, -1, 1}, {-1, 1, -1}, {-1, -1, -1}},
      {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},   {{-1, 1, -1}, {1, 1, 1}, {1, 1, -1}},
      {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{1, -1, -1}, {-1, -1, 1}, {-1, -1, -1}},
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}},   {{-1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}};
  const vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int t = 0; t < 12; ++t) {
    const auto& c = corners[t];
    w.Triangle({c[0][0], c[0][1], c[0][2]}, {c[1][0], c[1][1], c[1][2]},
               {c[2][0], c[2][1], c[2][2]}, normals[t / 2]);
  }
}

// Writes two table entries of 12 vertices each, the upright solid and then its mirror image in Y.
// The corners lie about 1.732 from the origin, as far out as those of the cube.
void WriteTetrahedra(TWriter& w)
{
  const vector3 a{-1.414f, -0.81639725f, 0.5772655f}, b{1.414f, -0.81639725f, 0.5772655f},
      c{0, 1.6327945f, 0.5772655f}, d{0, 0, -1.7317965f};
  w.Triangle(a, b, c, {0, 0, 1});
  w.Triangle(a, d, b, {0, -0.9428f, -0.3333f});
  w.Triangle(b, d, c, {0.8165f, 0.4714f, -0.3333f});
  w.Triangle(c, d, a, {-0.8165f, 0.4714f, -0.3333f});
  // Mirroring reverses the winding, so two corners of each triangle are swapped to keep the faces
  // outward. The tip d has y = 0 and serves both solids.
  const vector3 ai{-1.414f, 0.81639725f, 0.5772655f}, bi{1.414f, 0.81639725f, 0.5772655f},
      ci{0, -1.6327945f, 0.5772655f};
  w.Triangle(ai, ci, bi, {0, 0, 1});
  w.Triangle(ai, bi, d, {0, 0.9428f, -0.3333f});
  w.Triangle(bi, ci, d, {0.8165f, -0.4714f, -0.3333f});
  w.Triangle(ci, ai, d, {-0.8165f, -0.4714f, -0.3333f});
}

// Two four-sided pyramids joined at a square in the plane y = 0, with their tips on the Y axis: 8
// triangles, 24 vertices.
void WriteDiamond(TWriter& w)
{
  const float e = 1.20207f, h = 1.322277f;
  const vector3 top{0, h, 0}, bottom{0, -h, 0};
  const vector3 mxmz{-e, 0, -e}, pxmz{e, 0, -e}, pxpz{e, 0, e}, mxpz{-e, 0, e};
  const float s = 0.7071f;
  w.Triangle(bottom, mxmz, pxmz, {0, -s, -s});
  w.Triangle(bottom, pxmz, pxpz, {s, -s, 0});
  w.Triangle(bottom, pxpz, mxpz, {0, -s, s});
  w.Triangle(bottom, mxpz, mxmz, {-s, -s, 0});
  w.Triangle(top, pxmz, mxmz, {0, s, -s});
  w.Triangle(top, pxpz, pxmz, {s, s, 0});
  w.Triangle(top, mxpz, pxpz, {0, s, s});
  w.Triangle(top, mxmz, mxpz, {-s, s, 0});
}

// Vertex pairs for GL_LINES: 4 edges in each of two rings and 4 uprights make 12 edges, 24
// vertices. The constant normal only keeps the position and normal layout.
void WriteWireCube(TWriter& w)
{
  const float ring[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const vector3 n{1, 0, 0};
  for (float z : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i) {
      w.Add({ring[i][0], ring[i][1], z}, n);
      w.Add({ring[(i + 1) % 4][0], ring[(i + 1) % 4][1], z}, n);
    }
  for (const auto& c : ring) {
    w.Add({c[0], c[1], -1}, n);
    w.Add({c[0], c[1], 1}, n);
  }
}

// Cylinder (cone when apex): the angle advances in Single, the half step in Double.
void WriteRingStrip(TWriter& w, bool cone)
{
  // Dividing by one less than the vertex count puts the last bottom vertex at a full turn: 59
  // steps of about 6.1 degrees bring number 60 back onto the first, which closes the strip.
  const float step = static_cast<float>(kTwoPi / (PrimitiveCircleSegments - 1));
  const float invSqrt2 = static_cast<float>(1.0 / std::sqrt(2.0));
  float a = 0.0f;
  for (int i = 0; i < PrimitiveCircleSegments; ++i) {
    const float sa = static_cast<float>(std::sin(double(a))),
                ca = static_cast<float>(std::cos(double(a)));
    // Upper vertices sit half a step ahead of the lower ones, so the strip zigzags in even
    // triangles.
    const double half = double(a) + double(step) / 2.0;
    const float sh = static_cast<float>(std::sin(half)), ch = static_cast<float>(std::cos(half));
    if (cone) {
      // With radius 1 and height 1 the side slopes at 45 degrees, hence equal radial and Z parts
      // in the normal. The apex is repeated for each segment because its normal changes around the
      // cone.
      w.Add({sa, ca, 0}, {sa * invSqrt2, ca * invSqrt2, invSqrt2});
      w.Add({0, 0, 1}, {sh * invSqrt2, ch * invSqrt2, invSqrt2});
    } else {
      w.Add({sa, ca, 0}, {sa, ca, 0});
      w.Add({sh, ch, 1}, {sh, ch, 0});
    }
    a = a + step;
  }
}

void WriteDisk(TWriter& w)
{
  // Here the step divides by the full count, 6 degrees for 60 segments. The centre plus 61 rim
  // points, the last closing on the first, give the n + 2 vertices of the table.
  const float step = static_cast<float>(kTwoPi / PrimitiveCircleSegments);
  const vector3 n{0, 0, 1};
  w.Add({0, 0, 0}, n);
  float a = 0.0f;
  for (int i = 0; i <= PrimitiveCircleSegments; ++i) {
    w.Add({static_cast<float>(std::sin(double(a))), static_cast<float>(std::cos(double(a))), 0}, n);
    a = a + step;
  }
}

void WriteFlatShapes(TWriter& w)
{
  // The square is four corners in ring order, to be drawn as a fan or loop and not as separate
  // triangles.
  const vector3 n{0, 0, 1};
  for (const vector3& p :
       {vector3{-1, -1, 0}, vector3{1, -1, 0}, vector3{1, 1, 0}, vector3{-1, 1, 0}})
    w.Add(p, n);
  w.Triangle({-1.414f, -0.81639725f, 0}, {1.414f, -0.81639725f, 0}, {0, 1.6327945f, 0}, n);
  w.Triangle({-1.414f, 0.81639725f, 0}, {1.414f, 0.81639725f, 0}, {0, -1.6327945f, 0}, n);
}

}  // namespace

std::vector<vector3> PrimitiveMeshVertices()
{
  // Must come first: the reserve below takes the total from the last table entry. The global table
  // is therefore refilled even when only the data is wanted.
  FillTable();
  std::vector<vector3> data;
  const auto& last = PrimitiveMeshTable.back();
  data.reserve(2 * size_t(last.offset + last.count));
  TWriter w(data);
  for (int level = 0; level < 4; ++level)
    for (const vector3& v : SphereLevels[level]) w.Add(v, v);
  WriteCube(w);
  WriteTetrahedra(w);
  WriteDiamond(w);
  WriteWireCube(w);
  WriteRingStrip(w, false);
  WriteDisk(w);
  WriteRingStrip(w, true);
  WriteFlatShapes(w);
  return data;
}

void BuildPrimitiveMeshes()
{
  const std::vector<vector3> data = PrimitiveMeshVertices();
  PrimitiveMeshBuffer = TGLBuffer::Generate();
  glBindBuffer(GL_ARRAY_BUFFER, PrimitiveMeshBuffer.Name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(vector3)), data.data(),
               GL_STATIC_DRAW);
}

void DeletePrimitiveMeshes()
{
  PrimitiveMeshBuffer.Reset();
  PrimitiveMeshTable.clear();
}
