/*
 * Fills the global colour, sphere and circle tables, which stay zero or empty until their build
 * function has run. Both spheres start from a coarse solid; each round SplitTriangle turns every
 * triangle into four, and the vertices are then pushed out to unit length. The level counts are
 * read during the build, so they have to be set before it. Each build replaces its earlier result
 * and may be repeated, but references into the old arrays do not survive that.
 */
#include "render/lookup_tables.h"

#include <algorithm>
#include <cmath>

std::array<uint8_t, 256> LinearToSRGBTable{};
std::array<uint8_t, 256> SRGBToLinearTable{};
std::vector<TV3Array> SphereLevels;
std::vector<TV3Array> OctaSphereRows;
std::vector<TOGLvertexNormalCol> OctantBallModel;
TV3Array CircleTable;
int32_t SphereLevelCount = 3;
int32_t OctaLevelCount = 3;
int32_t SphereQuality = 2;
int32_t ExportSphereQuality = 1;

namespace {

uint8_t ToByte(double v)
{
  // Clamping comes before the cast because converting an out-of-range double to a byte is
  // undefined.
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v * 255.0), 0.0, 255.0));
}

// The midpoint of two different unit vectors lies inside the sphere, so the callers normalise
// after splitting.
vector3 Midpoint(const vector3& a, const vector3& b)
{
  return {static_cast<float>((double(a[0]) + b[0]) / 2),
          static_cast<float>((double(a[1]) + b[1]) / 2),
          static_cast<float>((double(a[2]) + b[2]) / 2)};
}

double Length(const vector3& v)
{
  return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}

// A zero vector would become NaN here; callers have to leave it out.
void Normalize(vector3& v)
{
  const double len = Length(v);
  for (float& c : v) c = static_cast<float>(c / len);
}

// Splits triangle j of the block starting at vertex `base` holding `count`
// triangles: (a, b, c) stays as (a, ab, ca), its three other children go to
// triangles count + 3j .. count + 3j + 2 of the block.
void SplitTriangle(TV3Array& list, size_t base, size_t count, size_t j)
{
  const size_t t = base + 3 * j;
  // Copied by value, since the slots of b and c are overwritten below.
  const vector3 a = list[t], b = list[t + 1], c = list[t + 2];
  const vector3 ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
  // With count 20, triangle 2 sends its children to triangles 26..28. The targets lie past the
  // triangles still to be split and do not overlap, so the order of j does not matter.
  const size_t out = base + 3 * (count + 3 * j);
  const vector3 children[9] = {ab, b, bc, ab, bc, ca, bc, c, ca};
  std::copy(std::begin(children), std::end(children), list.begin() + out);
  list[t + 1] = ab;
  list[t + 2] = ca;
}

}  // namespace

void BuildSRGBTables()
{
  for (int i = 0; i < 256; ++i) {
    const double a = i / 255.0;
    // Both curves are straight near black and a power above. On bytes they are not exact inverses:
    // linear 1 gives 13, while sRGB 10 gives 1.
    const double toSRGB =
        a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 0.4166666666666667) - 0.055;
    const double toLinear = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    LinearToSRGBTable[i] = ToByte(toSRGB);
    SRGBToLinearTable[i] = ToByte(toLinear);
  }
}

void BuildSphereLevels()
{
  const float phi = 1.618034f;
  const vector3 corners[12] = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                               {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                               {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  SphereLevels.assign(SphereLevelCount + 1, {});
  // A reference into SphereLevels, which must therefore not be resized before the loop ends. The
  // deepest level is built in place here.
  TV3Array& work = SphereLevels[SphereLevelCount];
  // Room for the final size, 20 * 4^L triangles of 3 vertices: level 3 needs 3840.
  work.assign(60 * (size_t(1) << (2 * SphereLevelCount)), vector3{});
  size_t n = 0;
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) work[n++] = corners[f[k]];
  for (size_t i = 0; i < n; ++i) Normalize(work[i]);
  SphereLevels[0].assign(work.begin(), work.begin() + 60);
  for (int k = 1; k <= SphereLevelCount; ++k) {
    const size_t t = n / 3;
    for (size_t i = 0; i < t; ++i) SplitTriangle(work, 0, t, i);
    // Every split adds three triangles, so n runs 60, 240, 960, 3840. The finished triangles
    // always fill the front of work, and each lower level is a copy of that front part.
    n += 9 * t;
    for (size_t i = 0; i < n; ++i) Normalize(work[i]);
    if (k < SphereLevelCount) SphereLevels[k].assign(work.begin(), work.begin() + n);
  }
}

void BuildOctaSphere()
{
  const vector3 corners[6] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
  const int faces[8][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4},
                           {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};
  OctaSphereRows.assign(OctaLevelCount, {});
  for (int r = 0; r < OctaLevelCount; ++r) {
    const size_t perFace = size_t(1) << (2 * (r + 1));
    OctaSphereRows[r].assign(8 * perFace * 3, vector3{});
    // Only the first triangle of each face block is set; the rest stays zero until splitting fills
    // it.
    for (int f = 0; f < 8; ++f)
      for (int k = 0; k < 3; ++k) OctaSphereRows[r][3 * f * perFace + k] = corners[faces[f][k]];
  }
  for (int k = 0; k < OctaLevelCount; ++k) {
    const size_t count = size_t(1) << (2 * k);
    // Row r needs r + 1 splits, so round k leaves out the rows already finished: row 0 is split
    // once, row 2 three times.
    for (int r = k; r < OctaLevelCount; ++r) {
      const size_t perFace = size_t(1) << (2 * (r + 1));
      for (int f = 0; f < 8; ++f)
        for (size_t j = 0; j < count; ++j)
          SplitTriangle(OctaSphereRows[r], 3 * f * perFace, count, j);
      // Slots not yet filled are still zero and have to be skipped, or they would turn into NaN
      // and count as vertices.
      for (vector3& v : OctaSphereRows[r])
        if (Length(v) > 0.0) Normalize(v);
    }
  }
  // Needs at least one row, so OctaLevelCount must be 1 or more.
  const TV3Array& last = OctaSphereRows.back();
  const size_t perFace = last.size() / 8;
  OctantBallModel.resize(last.size());
  for (size_t i = 0; i < last.size(); ++i) {
    const size_t face = i / perFace;
    // These are the faces with an even number of negative axes: face 0 is (+, +, +) and face 5 is
    // (+, -, -).
    const bool black = face == 0 || face == 2 || face == 5 || face == 7;
    const uint8_t level = black ? 0 : 255;
    // The position doubles as the normal because the sphere has radius 1 about the origin.
    OctantBallModel[i] = {last[i], last[i], {level, level, level}};
  }
}

void BuildCircleTable()
{
  // 60 steps need 61 points: the last repeats the first, up to rounding, and closes the outline.
  CircleTable.resize(61);
  double a = 0.0;
  for (auto& p : CircleTable) {
    p = {static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a)), 0.0f};
    a += 0.10471975511965978;
  }
}
