// Primitive shapes: a soup from the cube table, the shared icosphere levels or a helical
// strip around the torus, welded into one closed mesh.

#include "mesh/construct/primitive_shapes.h"

#include <cmath>
#include <new>
#include <numbers>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "render/lookup_tables.h"

namespace {

// Two triangles per face (+x, -x, +y, -y, +z, -z), counter-clockwise seen from outside.
constexpr int8_t kCube[12][3][3] = {
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}},   {{1, -1, -1}, {1, 1, 1}, {1, -1, 1}},
    {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{-1, -1, 1}, {-1, 1, -1}, {-1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},   {{-1, 1, -1}, {1, 1, 1}, {1, 1, -1}},
    {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{1, -1, -1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}},   {{-1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}};

constexpr double kScale = 100.0;
constexpr int32_t kTorusPointsPerTurn = 16;
constexpr int32_t kTorusTurns = 60;
constexpr double kTorusRingRadius = 1.0;
constexpr double kTorusTubeRadius = 0.35;

TVd3Array CubeSoup()
{
  TVd3Array soup;
  for (const auto& tri : kCube)
    for (const auto& c : tri) soup.push_back({c[0] * kScale, c[1] * kScale, c[2] * kScale});
  return soup;
}

TVd3Array SphereSoup(int32_t level)
{
  if (static_cast<int32_t>(SphereLevels.size()) <= level) BuildSphereLevels();
  TVd3Array soup;
  const TV3Array& corners = SphereLevels[static_cast<size_t>(level)];
  soup.reserve(corners.size());
  for (const vector3& c : corners)
    soup.push_back({static_cast<double>(c[0]) * kScale, static_cast<double>(c[1]) * kScale,
                    static_cast<double>(c[2]) * kScale});
  return soup;
}

// A point winds once around the tube per 16 points while creeping around the ring, so
// one closed strip of 960 points covers the torus.
TVd3Array TorusSoup()
{
  constexpr int32_t L = kTorusPointsPerTurn * kTorusTurns;
  const double du = 2 * std::numbers::pi / kTorusPointsPerTurn;
  const double dv = du / kTorusTurns;
  TVd3Array points(L);
  double u = 0, w = 0;
  for (int32_t p = 0; p < L; ++p) {
    u += du;
    w += dv;
    const double rho = kTorusRingRadius + kTorusTubeRadius * std::cos(u);
    points[p] = {std::cos(w) * rho * kScale, -std::sin(w) * rho * kScale,
                 kTorusTubeRadius * std::sin(u) * kScale};
  }
  std::vector<int32_t> strip(2 * L + 2);
  strip[0] = 0;
  strip[1] = kTorusPointsPerTurn;
  for (int32_t p = 0; p < L; ++p) {
    strip[2 * p + 2] = L - 1 - p;
    strip[2 * p + 3] = (L - 1 - p + kTorusPointsPerTurn) % L;
  }
  TVd3Array soup;
  soup.reserve(6 * L);
  for (int32_t t = 0; t < 2 * L; ++t) {
    const bool odd = t % 2 == 1;
    for (int32_t k : {odd ? t + 2 : t, t + 1, odd ? t : t + 2}) soup.push_back(points[strip[k]]);
  }
  return soup;
}

}  // namespace

bool CreateShape(TMeshSurface& mesh, int32_t shapeType)
{
  TVd3Array soup;
  try {
    if (shapeType >= 1 && shapeType <= 3)
      soup = SphereSoup(shapeType);
    else if (shapeType == 4)
      soup = TorusSoup();
    else
      soup = CubeSoup();
  } catch (const std::bad_alloc&) {
    return false;
  }
  mesh.SetVerticesLength(0);
  mesh.SetEdgesLength(0);
  mesh.ClearMeshHolesInfo();
  mesh.theMatrix = MatrixIdentity4x4D();
  return mesh.CreateFromTriSoup(soup);
}

bool TMeshSurface::CreateShape(int32_t shapeType)
{
  return ::CreateShape(*this, shapeType);
}
