// The GL side of the software renderer: reading the scene back at the start of a
// sequence and showing each stage over it. The picture is drawn as a textured quad,
// which works in the core profile (the pixel-transfer drawing calls do not exist there).
#include "volume/render/soft_ray_present.h"

#include <string>

#include "render/gl_entry_points.h"
#include "render/gl_errors.h"
#include "render/gl_shader_build.h"
#include "render/lookup_tables.h"
#include "render/shader_programs.h"
#include "volume/render/soft_ray.h"
#include "volume/render/volume_draw_reports.h"

namespace {

// The corners come from gl_VertexID, so no vertex buffer is needed: 0 to 3 give (-1, -1), (1, -1),
// (-1, 1) and (1, 1), the order of a triangle strip. uv starts at the bottom left, matching the
// bottom-up rows of glReadPixels.
constexpr const char* kQuadVertex = R"(#version 330 core
out vec2 uv;
void main()
{
  vec2 p = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
  uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
out vec4 color;
void main()
{
  color = texture(image, uv);
}
)";

// GL objects shared by all volumes. With program 0 and failed false nothing has been built yet;
// failed stops later stages from compiling and reporting the same error again.
struct Presenter {
  uint32_t program = 0;
  // Holds no attributes, but the core profile refuses to draw without a bound vertex array.
  TGLVertexArray vao;
  TGLTexture texture;
  bool failed = false;
};

Presenter presenter;

bool EnsurePresenter(TRawVolume& v)
{
  if (presenter.program) return true;
  if (presenter.failed) return false;
  std::string error;
  const uint32_t vs = GLCompileShader(kQuadVertex, GL_VERTEX_SHADER, error);
  const uint32_t fs = vs ? GLCompileShader(kQuadFragment, GL_FRAGMENT_SHADER, error) : 0;
  presenter.program = vs && fs ? GLLinkProgram(vs, fs, error) : 0;
  if (!presenter.program) {
    presenter.failed = true;
    ReportVolumeProgramMissing(v, "of the software picture (" + error + ")");
    return false;
  }
  presenter.vao = TGLVertexArray::Generate();
  presenter.texture = TGLTexture::Generate();
  glBindTexture(GL_TEXTURE_2D, presenter.texture.Name());
  // The texture has no mipmaps, so the default minifying filter would leave it incomplete and
  // unusable for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return !ReportVolumeGLErrors(v, "setting up the software picture");
}

// Needs the program, vertex array and texture unit set by PresentSoftStage, and w * h pixels in
// image. The texture is specified anew on each call, so a changed picture size needs no further
// handling.
void DrawImage(const std::vector<TRGBAPixel>& image, int32_t w, int32_t h)
{
  glBindTexture(GL_TEXTURE_2D, presenter.texture.Name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

void TRawVolume::InitializeRendering(TVolRenderingEngine renderEngine)
{
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  const bool software = renderEngine == vreSoftRay;
  ResizeRenderBuffers(vp[2] - vp[0], vp[3] - vp[1], software);
  if (renderXSize == 0 || renderYSize == 0) return;
  TakeFirstGLError();
  GLint drawFbo = 0, sampleBuffers = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  GLuint resolved = 0, colorRb = 0, depthRb = 0;
  // glReadPixels cannot read a multisampled framebuffer object, so the scene is first resolved
  // into a single-sampled one. The default framebuffer, number 0, can be read directly.
  if (drawFbo != 0 && sampleBuffers != 0) {
    glGenRenderbuffersEXT(1, &colorRb);
    glBindRenderbufferEXT(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorageEXT(GL_RENDERBUFFER, ShaderGammaCorrection ? GL_RGBA8 : GL_SRGB8_ALPHA8,
                             renderXSize, renderYSize);
    glGenRenderbuffersEXT(1, &depthRb);
    glBindRenderbufferEXT(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorageEXT(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, renderXSize, renderYSize);
    glGenFramebuffersEXT(1, &resolved);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbufferEXT(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 colorRb);
    glFramebufferRenderbufferEXT(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 depthRb);
    const bool complete =
        glCheckFramebufferStatusEXT(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      glBindFramebufferEXT(GL_READ_FRAMEBUFFER, GLuint(drawFbo));
      // GL_NEAREST is the one filter allowed when depth is copied.
      glBlitFramebufferEXT(0, 0, renderXSize, renderYSize, 0, 0, renderXSize, renderYSize,
                           GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      glBindFramebufferEXT(GL_FRAMEBUFFER, resolved);
    }
    // Nothing is read in this case; the arrays keep what ResizeRenderBuffers left in them.
    if (!complete) {
      glBindFramebufferEXT(GL_FRAMEBUFFER, GLuint(drawFbo));
      glDeleteRenderbuffersEXT(1, &colorRb);
      glDeleteRenderbuffersEXT(1, &depthRb);
      glDeleteFramebuffersEXT(1, &resolved);
      ReportVolumeGLErrors(*this, "resolving the scene for the software renderer");
      return;
    }
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp[0], vp[1], renderXSize, renderYSize, GL_DEPTH_COMPONENT, GL_FLOAT,
               pixelDepthAr.data());
  if (software) {
    glReadPixels(vp[0], vp[1], renderXSize, renderYSize, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixelGeometricAr.data());
    if (!ShaderGammaCorrection)
      for (TRGBAPixel& p : pixelGeometricAr)
        for (size_t c = 0; c < 3; ++c) p[c] = SRGBToLinearTable[p[c]];
  }
  if (resolved) {
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    // Bound again before the deletion, since deleting the bound framebuffer would switch drawing
    // to the default one.
    glBindFramebufferEXT(GL_FRAMEBUFFER, GLuint(drawFbo));
    glDeleteFramebuffersEXT(1, &resolved);
  }
  ReportVolumeGLErrors(*this, "reading the scene back for the software renderer");
}

void PresentSoftStage(TRawVolume& v, int32_t stage)
{
  const size_t n = size_t(v.renderXSize) * size_t(v.renderYSize);
  if (n == 0 || v.renderAr.size() != n || v.pixelGeometricAr.size() != n || !EnsurePresenter(v))
    return;
  // Both quads are drawn whatever the depth buffer holds and leave it untouched, so later drawing
  // can still test against the scene.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  glUseProgram(presenter.program);
  glUniform1i(glGetUniformLocation(presenter.program, "image"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(presenter.vao.Name());
  glDisable(GL_BLEND);
  // The stored scene goes down unblended and wipes the previous stage's picture; without it
  // translucent pixels would build up from stage to stage.
  DrawImage(v.pixelGeometricAr, v.renderXSize, v.renderYSize);
  glEnable(GL_BLEND);
  // The entry point may be null, hence the plain call as a fallback. Colours mix by the picture's
  // alpha: 100 at alpha 0.25 over 200 gives 175.
  if (glBlendFuncSeparate)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (stage < ProgressiveStageCount) {
    // Works on a copy, so interpolated values never enter renderAr, where a later ray that misses
    // the volume would leave them standing.
    std::vector<TRGBAPixel> partial = v.renderAr;
    v.InterpolateRendering16Opacity(stage, v.renderXSize, v.renderYSize, partial);
    DrawImage(partial, v.renderXSize, v.renderYSize);
  } else {
    DrawImage(v.renderAr, v.renderXSize, v.renderYSize);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // From here fixed values are set; the state found on entry is not restored.
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  ReportVolumeGLErrors(v, "showing the software picture");
}

void DeleteSoftRayPresenter()
{
  if (presenter.program) glDeleteProgram(presenter.program);
  // Also clears failed, so the next PresentSoftStage tries to build the program again.
  presenter = Presenter{};
}

void TRawVolume::Draw3DRayCast_MIP16(int32_t stage)
{
  CastMIPStage(stage, CurrentSoftRayView());
  PresentSoftStage(*this, stage);
}

void TRawVolume::Draw3DRayCast_Average16(int32_t stage)
{
  CastAverageStage(stage, CurrentSoftRayView());
  PresentSoftStage(*this, stage);
}
