// Ambient occlusion baked with occlusion queries: the mesh's depth is rendered from
// directions spread over the sphere, and each vertex drawn as a point against it counts
// the directions it is visible from, weighted by the cosine to its normal.

#include <algorithm>
#include <cmath>

#include "framework/files/streams.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/sphere_directions.h"
#include "math/geometry/vector_ops.h"
#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/shader_programs.h"

namespace {

// Entries in the texture coordinate ramp that ConvertAmbientToTexture builds; edges then store an
// index from 0 to 511 into it.
constexpr int32_t AmbientTexVertices = 512;

const ResourceString SAmbientBakeDark{
    "ambient_occlusion.SAmbientBakeDark",
    "Ambient occlusion of \"%s\" came out entirely dark: nothing was rendered. The mesh keeps "
    "its previous values; recalculate to try again."};

// The exponent of the displayed occlusion curve.
double AmbientDisplayExponent()
{
  // Both branches meet at an exponent of 1 for g = 0. A setting of 50 gives 0.5, and -10 gives 2.
  const double g = AmbientOcclusionGamma;
  return g >= 0 ? 1 - g / 100 : 1 - g / 10;
}

// Pushes both matrix stacks and pops them on every exit.
class TBakeMatrices {
public:
  TBakeMatrices()
  {
    ModelViewStack->PushMatrix();
    ProjectionStack->PushMatrix();
  }
  ~TBakeMatrices()
  {
    ModelViewStack->PopMatrix();
    ProjectionStack->PopMatrix();
  }
};

// The unit axis along which d has its smallest absolute component.
vectord3 LeastAxis(const vector3& d)
{
  const double ax = std::abs(d[0]), ay = std::abs(d[1]), az = std::abs(d[2]);
  if (ay >= ax && az >= ax) return {1, 0, 0};
  if (ax >= ay && az >= ay) return {0, 1, 0};
  return {0, 0, 1};
}

}  // namespace

// Sums each vertex's cosine weights over the completed directions and rescales the sum to 0..255.
// The ao values are written only at the very end, so every early return keeps the previous ones,
// while a bake stopped after at least one direction still stores the average of what it has.
void TMeshSurface::BakeAmbient(TLongProcessStruct& aStruct)
{
  const int32_t n = AmbientOcclusionViews;
  if (n < 1) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_Unknown;
    return;
  }
  // With zero counter bits the queries cannot count samples, so the method leaves before touching
  // any state, and needsAmbientRecalc stays as it was.
  GLint counterBits = 0;
  glGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &counterBits);
  if (counterBits == 0 || vertices.empty()) return;

  const TBakeMatrices matrices;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // A square viewport matches the square orthographic box set below, so the mesh is not stretched.
  const GLsizei s = std::min(viewport[2], viewport[3]);
  glViewport(0, 0, s, s);
  const auto& [lower, upper] = boundingCoords;
  const auto dx = float(upper[0] - lower[0]), dy = float(upper[1] - lower[1]),
             dz = float(upper[2] - lower[2]);
  // Half the box diagonal plus ten percent bounds the mesh from every direction, so one projection
  // serves them all. A 3 x 4 x 12 box has a diagonal of 13 and gives r = 7.15.
  const float r = std::sqrt(dx * dx + dy * dy + dz * dz) * 1.1f / 2;
  const vector3 c{float((lower[0] + upper[0]) / 2), float((lower[1] + upper[1]) / 2),
                  float((lower[2] + upper[2]) / 2)};
  // The target, viewport and state are set again for every direction: a scene pass run
  // from the event loop between two directions leaves its own.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const TFramebufferCalls gl;
  const auto bakeState = [&] {
    if (gl.bindFramebuffer) gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, s, s);
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(-r, r, -r, r, -2 * r, 2 * r);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the filled triangles slightly back in depth, so that a vertex point lying on its own
    // surface still passes the depth test.
    glPolygonOffset(1.0f, 1.0f);
  };

  T1DSingleVector accum(vertices.size(), 0.0f);
  TV3Array directions;
  SphereDirections(n, directions);
  // The order matters when the bake is stopped early, because only the leading directions then
  // enter the result.
  OrderDirectionsMaxSpread(directions);
  if (aStruct.gauge) {
    aStruct.gauge->SetMax(n - 1);
    aStruct.gauge->SetPosition(0);
  }
  int32_t begun = 0;
  // One direction's counts, added once the direction is complete: a bake stopped half way
  // through a direction leaves that direction out.
  T1DSingleVector one(vertices.size(), 0.0f);
  for (int32_t i = 0; i < n && LongProcessGoOn(); ++i) {
    bakeState();
    const vector3& d = directions[size_t(i)];
    // The axis least aligned with d cannot be parallel to it, so the cross product never vanishes
    // and LookAt gets a usable up vector. For d = (0, 0, 1) the tie goes to x, and up becomes (0,
    // 1, 0).
    const vectord3 a = LeastAxis(d);
    const vectord3 up = VectorCross3D({d[0], d[1], d[2]}, a);
    ModelViewStack->LoadIdentity();
    ModelViewStack->LookAt(d[0], d[1], d[2], 0, 0, 0, up[0], up[1], up[2]);
    ModelViewStack->Translate(-c[0], -c[1], -c[2]);
    std::fill(one.begin(), one.end(), 0.0f);
    DrawOglAmbientOcclusion(d[0], d[1], d[2], one);
    if (!LongProcessGoOn()) break;
    // Reached only by completed directions, so the divisor of the average matches what accum
    // holds.
    ++begun;
    for (size_t j = 0; j < one.size(); ++j) accum[j] += one[j];
    ProgressBarStep(aStruct.gauge, i);
  }
  // Runs before the return below, so a bake stopped in its first direction puts the viewport back
  // too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (begun == 0) return;
  // Over evenly spread directions the cosine, with negatives taken as zero, averages 1/4, so the
  // factor 4 brings an unobstructed vertex to full brightness. With 100 directions and a sum of
  // 25, the scale is 10.2 and the result 255. Double-sided weights can sum higher, which the clamp
  // below absorbs.
  const float scale = 4.0f / float(begun) * 255;
  std::vector<uint8_t> baked(vertices.size());
  bool anyLit = false;
  for (size_t j = 0; j < vertices.size(); ++j) {
    baked[j] = uint8_t(std::clamp(std::nearbyint(accum[j] * scale), 0.0f, 255.0f));
    anyLit |= baked[j] != 0;
  }
  // Some vertex of a drawn mesh always faces the light: all dark means nothing was
  // rendered (no usable target), so the mesh keeps its values and still needs a bake.
  if (!anyLit) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_Unknown;
    MainServices().PostToConsole(Format(SAmbientBakeDark.str(), {name}), 2, -1);
    return;
  }
  for (size_t j = 0; j < vertices.size(); ++j) vertices[j].ao = baked[j];
  needsAmbientRecalc = false;
  SetRenderUpdate(nruAmbient);
}

// Adds one direction's weights to AOaccum, which needs one entry per vertex. The viewport,
// matrices and depth state must already be set, and (x, y, z) must not be zero, since it is
// divided by its length.
void TMeshSurface::DrawOglAmbientOcclusion(float x, float y, float z, T1DSingleVector& AOaccum)
{
  const float len = std::sqrt(x * x + y * y + z * z);
  const vector3 d{x / len, y / len, z / len};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // Both passes use this one matrix, so points and triangles differ in depth only by the polygon
  // offset.
  const TMatrix4f mvp = CurrentMVP();
  // Fails when the arrays cannot be allocated. The direction then adds only zeros, and if none
  // succeeds the bake ends in its all-dark branch.
  if (!RefreshDrawArrays(*this)) return;
  {
    const TPrimitiveFrame frame(ProgFlat, TPrimitiveFrame::RestoreProgram);
    glUniformMatrix4fv(frame.Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvp.data());
    glUniform4f(frame.Uniform("vertexColor"), 1, 1, 1, 1);
    DrawMeshBufferChunks(*this, frame.Program(), GL_TRIANGLES, true);
  }
  // The points are tested against the surface's depth alone; without this, earlier points could
  // hide later ones.
  glDepthMask(GL_FALSE);
  CountVertexSamples(
      *this, mvp,
      [&](size_t j, uint32_t samples) {
        if (samples == 0) return;
        const TMeshVertex& v = vertices[j];
        // The number of samples does not matter, only that some passed. A unit normal 60 degrees
        // from d adds 0.5; one facing away adds nothing, or its absolute cosine when double-sided.
        float w = d[0] * v.nx + d[1] * v.ny + d[2] * v.nz;
        if (w < 0) w = AmbientOcclusionDoubleSided ? -w : 0;
        AOaccum[j] += w;
      },
      [] { return !LongProcessGoOn(); });
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

// Overwrites the vertex colours with the mesh's own colour darkened by the occlusion. The product
// is formed in linear light: the colour is decoded with exponent 2.2 and the result encoded with
// its inverse.
void TMeshSurface::ConvertAmbientToVCols()
{
  const tagRGBTRIPLE own = color();
  const float cR = std::pow(own.rgbtRed / 255.0f, 2.2f),
              cG = std::pow(own.rgbtGreen / 255.0f, 2.2f),
              cB = std::pow(own.rgbtBlue / 255.0f, 2.2f);
  const double f = AmbientDisplayExponent();
  std::array<uint8_t, 256> encode{}, display{};
  for (int i = 0; i < 256; ++i) {
    encode[size_t(i)] = uint8_t(std::nearbyint(255 * std::pow(i / 255.0, 0.45454545454545453)));
    display[size_t(i)] = uint8_t(std::nearbyint(255 * std::pow(i / 255.0, f)));
  }
  auto channel = [&](double v, float c) {
    return encode[size_t(std::clamp(std::nearbyint(v * c), 0.0, 255.0))];
  };
  for (TMeshVertex& v : vertices) {
    // The curve is applied to the occlusion, 255 - ao, not to the brightness. With exponent 0.5
    // and ao = 191, occlusion 64 becomes 128, shown is 127, and a white mesh gets 186 per channel.
    const double shown = 255 - display[size_t(255 - v.ao)];
    v.r = channel(shown, cR);
    v.g = channel(shown, cG);
    v.b = channel(shown, cB);
  }
  SetRenderUpdate(nruVertexColors);
}

void TMeshSurface::CreateAmbientTexture()
{
  texWidth = 2;
  texHeight = 1;
  if (!texPixelsMS) texPixelsMS = std::make_unique<MemoryStream>();
  texPixelsMS->Clear();
  const uint8_t texels[8] = {0, 0, 0, 0, 0, 0, 0, 255};
  texPixelsMS->Write(texels, sizeof(texels));
  // Rewound so that the next reader starts at the first texel.
  texPixelsMS->SetPosition(0);
}

// Replaces the mesh's texture and texture coordinates; the occlusion then lives in each
// half-edge's t.
void TMeshSurface::ConvertAmbientToTexture()
{
  CreateAmbientTexture();
  constexpr int32_t K = AmbientTexVertices;
  texVertices.resize(K);
  // The coordinates run from 0.25 to 0.75, the centres of the two texels, so interpolation covers
  // the whole blend between them without reaching the borders.
  for (int32_t k = 0; k < K; ++k)
    texVertices[size_t(k)] = {0.25f + float(k) * 0.5f / (K - 1), 0.5f};
  const double f = AmbientDisplayExponent();
  std::array<float, K> curve{};
  for (int32_t k = 0; k < K; ++k) curve[size_t(k)] = float(std::pow(double(k) / (K - 1), f));
  for (TMeshEdge& e : edges) {
    const float a = vertices[size_t(e.v)].ao / 255.0f;
    // The index grows with occlusion: ao = 255 gives 0 and ao = 0 gives 511. With exponent 0.5, ao
    // = 191 gives h = 128, and the curve moves it to t = 256.
    const auto h = size_t(std::nearbyint((K - 1) * (1 - a)));
    e.t = int32_t(std::nearbyint(curve[h] * (K - 1)));
  }
  SetRenderUpdate(nruTexture);
}
