// The GPU ray casting pass: one of the seven programs casts a ray from every pixel
// covered by the front faces of the clip box.
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "render/gl_entry_points.h"
#include "render/gl_errors.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"
#include "volume/render/gpu_textures.h"
#include "volume/render/volume_draw_reports.h"
#include "volume/render/volume_render_settings.h"
#include "volume/render/volume_shaders.h"

namespace {

using vec3d = std::array<double, 3>;

// Only exactly zero counts as opaque. Draw3DGPU picks the pass and Draw3DGPU_RayCast the program
// by this same test, so the two agree.
bool Opaque(float transparency)
{
  return transparency == 0.0f;
}

// A zero vector comes back unchanged instead of being divided by its length.
vec3d Normalized(const vec3d& v)
{
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return l > 0 ? vec3d{v[0] / l, v[1] / l, v[2] / l} : v;
}

// A row vector (x, y, z, w) times m.
vec3d Times(const TMatrix4d& m, double x, double y, double z, double w)
{
  vec3d r;
  // With w = 0 the translation row m[12] to m[14] drops out, which is what directions need. The
  // fourth component of the result is not computed.
  for (size_t c = 0; c < 3; ++c) r[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + w * m[12 + c];
  return r;
}

// Sets uniforms by name for one program, which must be the current one, since glUniform calls act
// on the program in use. A name the program lacks gives location -1, which OpenGL ignores, so
// shared setup code may set uniforms that only some programs have.
class Uniforms {
public:
  explicit Uniforms(uint32_t program) : program_(program) {}
  GLint At(const char* name) const { return glGetUniformLocation(program_, name); }
  void Float(const char* name, double v) const { glUniform1f(At(name), float(v)); }
  void Int(const char* name, int32_t v) const { glUniform1i(At(name), v); }
  void Vec3(const char* name, const vec3d& v) const
  {
    glUniform3f(At(name), float(v[0]), float(v[1]), float(v[2]));
  }

private:
  uint32_t program_;
};

// Spreads the setting exponentially: 0 gives 0, 0.5 gives about 89.5 and 1 gives 8191. A value
// outside 0 to 1, or NaN, gives 0.
float ShininessUniform(float s)
{
  return s >= 0 && s <= 1 ? std::pow(2.0f, 13.0f * s) - 1.0f : 0.0f;
}

// The clip box as 36 counter-clockwise vertices followed by their texture coordinates.
void DrawProxyBox(uint32_t program, const TClipAr& clip, const vec3d& minN, const vec3d& maxN)
{
  const double x0 = clip[0][0], y0 = clip[0][1], z0 = clip[0][2], x1 = clip[1][0], y1 = clip[1][1],
               z1 = clip[1][2];
  // Corner k: bit 0 x, bit 1 y, bit 2 z (0 minimum, 1 maximum).
  static constexpr int Corners[36] = {2, 3, 1, 1, 0, 2, 4, 5, 7, 7, 6, 4, 4, 6, 2, 2, 0, 4,
                                      1, 3, 7, 7, 5, 1, 0, 1, 5, 5, 4, 0, 6, 7, 3, 3, 2, 6};
  // The first 108 floats are the positions of the 36 vertices, the next 108 their texture
  // coordinates.
  std::array<float, 36 * 6> data{};
  for (size_t i = 0; i < 36; ++i) {
    const int k = Corners[i];
    // Corner 5 is binary 101: maximum x, minimum y, maximum z.
    const bool X = k & 1, Y = k & 2, Z = k & 4;
    data[i * 3] = float(X ? x1 : x0);
    data[i * 3 + 1] = float(Y ? y1 : y0);
    data[i * 3 + 2] = float(Z ? z1 : z0);
    data[108 + i * 3] = float(X ? maxN[0] : minN[0]);
    data[108 + i * 3 + 1] = float(Y ? maxN[1] : minN[1]);
    data[108 + i * 3 + 2] = float(Z ? maxN[2] : minN[2]);
  }
  GLuint vao = 0, buffer = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof data), data.data(), GL_STATIC_DRAW);
  const GLint pos = glGetAttribLocation(program, "vertexPos");
  const GLint tex = glGetAttribLocation(program, "texCoord");
  // A location is -1 when the linked program does not use the attribute. Without a position
  // nothing is drawn, but the buffer and vertex array below are still deleted.
  if (pos >= 0) {
    glEnableVertexAttribArray(GLuint(pos));
    glVertexAttribPointer(GLuint(pos), 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    if (tex >= 0) {
      glEnableVertexAttribArray(GLuint(tex));
      // The texture coordinates start behind 108 floats of 4 bytes, at byte 432; this must change
      // along with the array layout.
      glVertexAttribPointer(GLuint(tex), 3, GL_FLOAT, GL_FALSE, 12,
                            reinterpret_cast<const void*>(432));
    }
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glDisableVertexAttribArray(GLuint(pos));
    if (tex >= 0) glDisableVertexAttribArray(GLuint(tex));
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
}

}  // namespace

// Draws the part of the volume that belongs to the opaque or to the translucent pass. Modes other
// than isosurface are drawn in the translucent pass alone. With isoRender 2 and transparencies 0
// and 0.4, the primary surface is drawn when opaque is true and the secondary when it is false.
void TRawVolume::Draw3DGPU(bool opaque)
{
  if (!FVisible) return;
  if (renderingMode != vrmIso) {
    if (!opaque) Draw3DGPU_RayCast(-1);
    return;
  }
  if (isoRender < 0 || isoRender > 2) return;
  for (int32_t i = 0; i < 2; ++i)
    if (isoRender == i || isoRender == 2)
      if (Opaque(volThresholdsTransparency[size_t(i)]) == opaque) Draw3DGPU_RayCast(i);
}

// Chooses the program, makes sure the voxel texture exists, brings the camera and lights into the
// volume's own space, fills uniforms and texture units, then draws the clip box so that its front
// faces start the rays. isoIdx matters only in isosurface mode, where values other than 0 and 1
// draw nothing.
void TRawVolume::Draw3DGPU_RayCast(int32_t isoIdx)
{
  if (!FVisible) return;
  TVolumeProgram which = vpMIP;
  switch (renderingMode) {
    case vrmIso:
      if (isoIdx < 0 || isoIdx > 1) return;
      which = Opaque(volThresholdsTransparency[size_t(isoIdx)]) ? vpIsoOpaque : vpIsoTranslucent;
      break;
    case vrmTransfer:
      // Without shading the one-dimensional table is used; with it, a MIDAeffect of exactly -1
      // selects the plain lit program.
      which = !shadingTransfer ? vpTransfer1D
                               : (MIDAeffect == -1.0f ? vpTransfer2DLit : vpTransfer2DLitMIDA);
      break;
    case vrmMIP: which = vpMIP; break;
    case vrmXRay: which = vpXRay; break;
  }
  const bool opaqueDraw = which == vpIsoOpaque;
  const uint32_t program = VolumeShaderPrograms[size_t(which)].program;
  TakeFirstGLError();
  if (program == 0) {
    ReportVolumeProgramMissing(*this, "number " + std::to_string(int(which)));
    DrawErrorBox();
    return;
  }
  vector3 size = PixelSize();
  // Holds the reciprocals of the voxel spacing, so a spacing of 0.5 gives 2. If any spacing is
  // zero, all three stay 1.
  vec3d voxelSize{1, 1, 1};
  if (size[0] != 0 && size[1] != 0 && size[2] != 0)
    voxelSize = {1.0 / size[0], 1.0 / size[1], 1.0 / size[2]};
  // A texture of a context that was destroyed since is made again from the voxels.
  if (texLumLoaded && !tex_glid) texLumLoaded = texLumCreated = false;
  if (!texLumLoaded) {
    if (!texLumFailed) Delete3DTexture();
    Load3DTextureForShaders();
    if (!texLumLoaded) {
      DrawErrorBox();
      return;
    }
  }
  // The clip box as fractions of the texture's size: a bound of 64 in a texture 256 wide gives
  // 0.25. This comes after loading because it divides by the texture dimensions.
  const vec3d minN{clip[0][0] / tex_ni, clip[0][1] / tex_nj, clip[0][2] / tex_nk};
  const vec3d maxN{clip[1][0] / tex_ni, clip[1][1] / tex_nj, clip[1][2] / tex_nk};
  const bool handedness = MatrixKeepsHandedness4x4D(theMatrix);
  InitializeRenderingGPU();
  // Matched by the PopMatrix at the end; a return added in between would leave the stack one level
  // too deep.
  ModelViewStack->PushMatrix();
  ModelViewStack->MultMatrix(theMatrix);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  const int32_t w = vp[2], h = vp[3];
  // Takes camera vectors from scene space into the volume's space, where the clip box is given.
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  const vector3& eye = cameraPos.eye;
  const vec3d dirEye = Normalized(Times(inverse, -eye[0], -eye[1], -eye[2], 0));
  const vec3d upEye =
      Normalized(Times(inverse, cameraPos.up[0], cameraPos.up[1], cameraPos.up[2], 0));
  const vec3d sideEye =
      Normalized(Times(inverse, cameraPos.side[0], cameraPos.side[1], cameraPos.side[2], 0));
  TMatrix4d rotation = theMatrix;
  // With the translation cleared, the fourth component of the light vectors has no effect on the
  // result.
  rotation[12] = rotation[13] = rotation[14] = 0;
  const TMatrix4d R = MatrixInverse4x4D(rotation);
  vec3d lights[2] = {
      Times(R, KeyLightVector[0], KeyLightVector[1], KeyLightVector[2], KeyLightVector[3]),
      Times(R, FillLightVector[0], FillLightVector[1], FillLightVector[2], FillLightVector[3])};
  for (vec3d& l : lights)
    for (double& c : l) c = -c;
  // The settings are percentages: 80 becomes 0.8.
  const float lightIntensity[2] = {LightSettings.lightIntensity * 0.01f,
                                   LightSettings.fillLightIntensity * 0.01f};
  // Row vectors are used, so model-view stands before projection. The model-view matrix must
  // already contain theMatrix, hence the place after MultMatrix.
  const TMatrix4f mvp =
      MatrixMultiply4x4S(ModelViewStack->GetMatrixf(), ProjectionStack->GetMatrixf());

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_3D, tex_glid.Name());
  const bool iso = renderingMode == vrmIso;
  // Filtering belongs to the texture object, which both kinds of mode share, so it is set again at
  // every draw.
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, iso ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, iso ? GL_NEAREST : GL_LINEAR);
  glUseProgram(program);
  const Uniforms u(program);
  const float f = CurrentRaySamplingFactor();
  glUniformMatrix4fv(u.At("sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvp.data());
  glUniform3i(u.At("volSize"), tex_ni, tex_nj, tex_nk);
  u.Int("volTex", 0);
  const bool lit = iso || which == vpTransfer2DLit || which == vpTransfer2DLitMIDA;
  if (iso) {
    // A copy, so dirEye keeps its exact zeros. No step component may be zero here: a view along
    // (0, 0, -1) becomes (0.00001, 0.00001, -1).
    vec3d step = dirEye;
    for (double& c : step)
      if (c == 0) c = 0.00001;
    u.Vec3("stepSize", step);
    u.Vec3("vxMin", {clip[0][0], clip[0][1], clip[0][2]});
    u.Vec3("vxMax", {clip[1][0], clip[1][1], clip[1][2]});
    glUniform2i(u.At("depthTexSize"), w, h);
    u.Vec3("upEye", upEye);
    u.Vec3("sideEye", sideEye);
    const tagRGBTRIPLE& c = isoLinesColors[size_t(isoIdx)];
    glUniform4f(u.At("isoColor"), SRGBToLinearTable[c.rgbtRed] / 255.0f,
                SRGBToLinearTable[c.rgbtGreen] / 255.0f, SRGBToLinearTable[c.rgbtBlue] / 255.0f,
                1.0f - volThresholdsTransparency[size_t(isoIdx)]);
    // The added 0.1 puts the isovalue between two whole voxel values, so a voxel of exactly 300
    // lies below a threshold of 300 and not on it.
    u.Float("isoValue", ConvertWin16toFloat(volThresholds[size_t(isoIdx)] + 0.1));
    u.Int("peeling", peelingCount);
    u.Int("applyTex", isoLinesTexture[size_t(isoIdx)].empty() ? 0 : 1);
    tfMap2D_id = MakeDrawTexture(
        GL_TEXTURE_2D, 2, 256, 256, ShaderGammaCorrection ? GL_RGB8 : GL_SRGB8, GL_BGR,
        GL_UNSIGNED_BYTE, isoLinesTextureData[size_t(isoIdx)].data(), GL_CLAMP_TO_EDGE);
    u.Int("tf2DTex", 2);
  } else {
    // Steps are in texture fractions, with f samples per voxel: along x, 256 voxels and f = 2 give
    // 1/512, half a voxel. The isosurface branch works in voxel units instead.
    u.Vec3("stepSize",
           {dirEye[0] / (f * tex_ni), dirEye[1] / (f * tex_nj), dirEye[2] / (f * tex_nk)});
    u.Vec3("vxMin", minN);
    u.Vec3("vxMax", maxN);
    // The lit programs take the reciprocal size as floats, the others the size as integers. The
    // call must fit the type declared in the shader, or OpenGL raises an error and leaves the
    // uniform unset.
    if (which == vpTransfer2DLit || which == vpTransfer2DLitMIDA)
      glUniform2f(u.At("depthTexSize"), 1.0f / float(w), 1.0f / float(h));
    else
      glUniform2i(u.At("depthTexSize"), w, h);
    // More samples per voxel mean less opacity for each: f = 2 passes 0.5.
    if (which != vpMIP) u.Float("opacCor", 1.0 / f);
    if (which != vpXRay) {
      const bool reciprocal = which == vpTransfer2DLit || which == vpTransfer2DLitMIDA;
      u.Float("jitterSize", RayJitter ? (reciprocal ? 1.0 / JitterSize : JitterSize) : 0.0);
    }
  }
  if (lit) {
    u.Vec3("voxelSize", voxelSize);
    u.Vec3("dirEye", dirEye);
    u.Float("shininessFactor", ShininessUniform(FShininessFactor));
    u.Float("skylightIntensity", LightSettings.skylightIntensity * 0.01);
    u.Float("groundIntensity", LightSettings.groundlightIntensity * 0.01);
    glUniform1fv(u.At("lightIntensity"), 2, lightIntensity);
    const float positions[6] = {float(lights[0][0]), float(lights[0][1]), float(lights[0][2]),
                                float(lights[1][0]), float(lights[1][1]), float(lights[1][2])};
    glUniform3fv(u.At("lightPosition"), 2, positions);
  }
  // Colours are made linear once: either the shader does it from plain bytes, or the sRGB format
  // makes OpenGL do it on sampling.
  const GLenum colorFormat = ShaderGammaCorrection ? GL_RGBA8 : GL_SRGB8_ALPHA8;
  // The depth texture takes the first unit left free: 3 behind a lookup table and the jitter, 2
  // for X-ray, which has no jitter, and 1 for isosurfaces, whose picture sits on unit 2.
  int32_t depthUnit = 3;
  switch (which) {
    case vpTransfer2DLit:
    case vpTransfer2DLitMIDA:
      u.Vec3("offset", {1.0 / tex_ni, 1.0 / tex_nj, 1.0 / tex_nk});
      if (which == vpTransfer2DLitMIDA) u.Float("gamma", MIDAeffect);
      tfMap2D_id = MakeDrawTexture(
          GL_TEXTURE_2D, 1, 256, 256, GLint(colorFormat), GL_BGRA, GL_UNSIGNED_BYTE,
          tfMap2D.size() >= 256 * 256 * 4 ? tfMap2D.data() : nullptr, GL_CLAMP_TO_EDGE);
      u.Int("tf2DTex", 1);
      break;
    case vpTransfer1D:
      u.Float("gamma", MIDAeffect);
      tfMap1D_id = MakeDrawTexture(GL_TEXTURE_1D, 1, 256, 1, GLint(colorFormat), GL_BGRA,
                                   GL_UNSIGNED_BYTE, tfMap1D.data(), GL_CLAMP_TO_EDGE);
      u.Int("tf1DTex", 1);
      break;
    case vpMIP:
    case vpXRay:
      u.Float("exposure", which == vpMIP ? mipGamma : xrayGamma);
      u.Float("brightness", which == vpMIP ? mipBright : xrayBright);
      if (which == vpXRay) u.Int("applySharpen", xraySharpen ? 1 : 0);
      tfMap1D_id = MakeDrawTexture(GL_TEXTURE_1D, 1, 256, 1, GL_RGBA8, GL_BGR, GL_UNSIGNED_BYTE,
                                   mipLUT.data(), GL_CLAMP_TO_EDGE);
      u.Int("lutTex", 1);
      if (which == vpXRay) depthUnit = 2;
      break;
    default: depthUnit = 1; break;
  }
  if (which == vpTransfer1D || which == vpTransfer2DLit || which == vpTransfer2DLitMIDA ||
      which == vpMIP) {
    // An array too short for the texture is replaced by null, so the upload does not read past its
    // end; the lookup table and the depth are guarded likewise.
    JitterTextureId = MakeDrawTexture(
        GL_TEXTURE_2D, 2, JitterSize, JitterSize, GL_R8, GL_RED, GL_UNSIGNED_BYTE,
        JitterPattern.size() >= size_t(JitterSize * JitterSize) ? JitterPattern.data() : nullptr,
        GL_REPEAT);
    u.Int("jitter2DTex", 2);
  }
  const bool border = which == vpTransfer2DLit || which == vpTransfer2DLitMIDA;
  // The depth array must cover the current viewport, one float per pixel.
  DepthTextureId =
      MakeDrawTexture(GL_TEXTURE_2D, depthUnit, w, h, GL_R32F, GL_RED, GL_FLOAT,
                      pixelDepthAr.size() >= size_t(w) * size_t(h) ? pixelDepthAr.data() : nullptr,
                      border ? GL_CLAMP_TO_BORDER : GL_REPEAT);
  u.Int("depth2DTex", depthUnit);

  // An error during setup skips only the drawing; the clean-up below still runs.
  if (!ReportVolumeGLErrors(*this, "setting up the GPU rendering")) {
    glActiveTexture(GL_TEXTURE0);
    // Translucent results blend over the scene and leave its depth alone, so they do not hide what
    // is drawn later. Where separate blend factors are available, alpha adds up instead of being
    // weighted.
    if (!opaqueDraw) {
      glEnable(GL_BLEND);
      if (glBlendFuncSeparate)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirroring matrix reverses the winding of the box on screen. Without the switch, culling
    // would remove the near faces and keep the far ones.
    glFrontFace(handedness ? GL_CCW : GL_CW);
    DrawProxyBox(program, clip, minN, maxN);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    ReportVolumeGLErrors(*this, "drawing the GPU rendering");
  }
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  // The lookup tables, the jitter and the scene depth serve this draw only.
  for (TGLTexture* texture : {&tfMap1D_id, &tfMap2D_id, &JitterTextureId, &DepthTextureId})
    texture->Reset();
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  ModelViewStack->PopMatrix();
}

// Stands in for the rendering when the program or the voxel texture is not available. It outlines
// the whole volume, not the clip box.
void TRawVolume::DrawErrorBox()
{
  if (!FVisible) return;
  ModelViewStack->PushMatrix();
  ModelViewStack->MultMatrix(theMatrix);
  const float X = xnum, Y = ynum, Z = znum;
  // One unbroken strip covers the twelve edges and the four space diagonals, passing the edge from
  // {X, 0, 0} to {X, Y, 0} three times on its way.
  const TV3Array corners = {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}, {0, 0, 0},
                            {0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}, {0, 0, Z},
                            {X, Y, 0}, {X, 0, 0}, {X, 0, Z}, {0, Y, 0}, {0, Y, Z},
                            {X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {0, 0, 0}};
  TV4ByteArray colors;
  // Each channel lights up at the far end of its axis: the origin is black, {X, 0, 0} red and {X,
  // Y, Z} white.
  for (const vector3& c : corners)
    colors.push_back({uint8_t(c[0] == X ? 255 : 0), uint8_t(c[1] == Y ? 255 : 0),
                      uint8_t(c[2] == Z ? 255 : 0), 255});
  GLDrawColoredVertices(GL_LINE_STRIP, corners, colors);
  ModelViewStack->PopMatrix();
}
