#include "volume/render/soft_ray_shading.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/curves.h"
#include "math/geometry/matrix_ops.h"
#include "render/lookup_tables.h"
#include "render/primitives/draw_settings.h"
#include "render/shader_programs.h"
#include "volume/render/soft_ray.h"

namespace {

vec3f Normalized(const vec3f& v)
{
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return l > 0 ? vec3f{v[0] / l, v[1] / l, v[2] / l} : vec3f{0, 0, 1};
}

float Dot(const vec3f& a, const vec3f& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A direction (w = 0) through the inverse of the volume's matrix.
vec3f IntoVoxelAxes(const TMatrix4d& inverse, double x, double y, double z)
{
  return {float(x * inverse[0] + y * inverse[4] + z * inverse[8]),
          float(x * inverse[1] + y * inverse[5] + z * inverse[9]),
          float(x * inverse[2] + y * inverse[6] + z * inverse[10])};
}

int32_t LowerNeighbour(int32_t i, int32_t n)
{
  return i < 1 ? std::min(1, n - 1) : i - 1;
}
}  // namespace

TSoftLighting PrepareLighting(const TRawVolume& v)
{
  TSoftLighting l;
  const vector3 size = v.PixelSize();
  if (size[0] != 0 && size[1] != 0 && size[2] != 0)
    l.invPix = {1.0f / size[0], 1.0f / size[1], 1.0f / size[2]};
  const float s = v.FShininessFactor;
  l.specExp = s >= 0 && s <= 1 ? std::pow(2.0f, 13.0f * s) - 1.0f : 0.0f;
  TMatrix4d rotation = v.theMatrix;
  rotation[12] = rotation[13] = rotation[14] = 0;
  const TMatrix4d inverse = MatrixInverse4x4D(rotation);
  l.L = Normalized(
      IntoVoxelAxes(inverse, -KeyLightVector[0], -KeyLightVector[1], -KeyLightVector[2]));
  const vector3& eye = v.cameraPos.eye;
  l.V = Normalized(IntoVoxelAxes(inverse, -eye[0], -eye[1], -eye[2]));
  l.H = Normalized({l.L[0] + l.V[0], l.L[1] + l.V[1], l.L[2] + l.V[2]});
  l.lightIntensity = float(LightSettings.lightIntensity);
  l.skylightIntensity = float(LightSettings.skylightIntensity);
  return l;
}

vec3f CellGradient(const TRawVolume& v, const vec3f& q, bool windowed)
{
  const int32_t n[3] = {v.xnum, v.ynum, v.znum};
  const auto b = BaseVoxel(v, q);
  // Per axis and corner side: the voxel offsets of the corner's lower neighbour, the
  // corner and its upper neighbour.
  uint32_t offset[3][2][3];
  for (int a = 0; a < 3; ++a) {
    const uint32_t* lut = v.AddrLUT[size_t(a)].data();
    for (int d = 0; d < 2; ++d) {
      const int32_t c = d ? UpperNeighbour(b[size_t(a)], n[a]) : b[size_t(a)];
      offset[a][d][0] = lut[LowerNeighbour(c, n[a])];
      offset[a][d][1] = lut[c];
      offset[a][d][2] = lut[UpperNeighbour(c, n[a])];
    }
  }
  const uint16_t* voxels = v.theVoxels16.data();
  const uint8_t* window = v.Win16bitLUT.data();
  auto value = [&](uint32_t address) {
    const uint16_t raw = voxels[address];
    return windowed ? float(window[raw]) : float(raw);
  };
  const float f[3] = {q[0] - float(b[0]), q[1] - float(b[1]), q[2] - float(b[2])};
  vec3f g{0, 0, 0};
  for (int dz = 0; dz < 2; ++dz)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const uint32_t* ox = offset[0][dx];
        const uint32_t* oy = offset[1][dy];
        const uint32_t* oz = offset[2][dz];
        const float weight =
            (dx ? f[0] : 1 - f[0]) * (dy ? f[1] : 1 - f[1]) * (dz ? f[2] : 1 - f[2]);
        g[0] += weight * (value(ox[2] + oy[1] + oz[1]) - value(ox[0] + oy[1] + oz[1]));
        g[1] += weight * (value(ox[1] + oy[2] + oz[1]) - value(ox[1] + oy[0] + oz[1]));
        g[2] += weight * (value(ox[1] + oy[1] + oz[2]) - value(ox[1] + oy[1] + oz[0]));
      }
  return g;
}

vec3f UnitNormal(const TSoftLighting& l, const vec3f& g)
{
  const vec3f s{g[0] * l.invPix[0], g[1] * l.invPix[1], g[2] * l.invPix[2]};
  const float inv = FastInvSqrt(Dot(s, s) + 1e-6f);
  return {s[0] * inv, s[1] * inv, s[2] * inv};
}

void ShadeAndComposite(const TSoftLighting& l, const vec3f& n, const std::array<uint8_t, 3>& linear,
                       float a, bool flat, TRayColor& c)
{
  const float dv = Dot(n, l.V);
  const float dl = flat ? 0.0f : Dot(n, l.L);
  const bool sameSide = dl * dv >= 0;
  const float P = sameSide ? std::fabs(dl) : 0.0f;
  const float diffuse = P * l.lightIntensity * 0.01f / 255.0f;
  const float specular = sameSide ? 0.1f * (P * (std::pow(std::fabs(Dot(n, l.H)), l.specExp) *
                                                 0.0371f * l.specExp * l.lightIntensity * 0.01f))
                                  : 0.0f;
  const float ambient = flat ? 0.0f : l.skylightIntensity * 0.01f * ((n[1] + 1) * 0.5f) / 255.0f;
  const float k = ambient + diffuse;
  Composite(k * linear[0] + specular, k * linear[1] + specular, k * linear[2] + specular, a, c);
}

void Composite(float r, float g, float b, float a, TRayColor& c)
{
  const float C = (1 - c.w) * a;
  c.r += C * r;
  c.g += C * g;
  c.b += C * b;
  c.w += C;
}

void WriteShadedPixel(TRawVolume& v, const TRayCast& r, const TRayColor& c)
{
  auto byte = [](float x) { return uint8_t(std::nearbyint(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
  TRGBAPixel p{byte(c.r), byte(c.g), byte(c.b), byte(c.w)};
  if (ShaderGammaCorrection)
    for (size_t k = 0; k < 3; ++k) p[k] = LinearToSRGBTable[p[k]];
  v.renderAr[size_t(r.y) * size_t(v.renderXSize) + r.x] = p;
}
