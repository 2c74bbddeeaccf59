/*
 * Draws an image as one textured rectangle under theMatrix. The side of the square texture is
 * worked out from the size of aMS, the texels are uploaded or a caller's texture is bound, and the
 * clip box selects the part shown. Scope objects tie the matrix, textures and blending to the
 * drawing block. Picking draws the whole rectangle in a flat colour instead and needs no texture.
 */
#include <cmath>

#include "image/record/raw_image.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

namespace {

// Blending of the image rectangle, reset to plain drawing however drawing ends.
class TImageBlendScope {
public:
  explicit TImageBlendScope(TImageBlendMode mode)
  {
    glEnable(GL_BLEND);
    if (glBlendFuncSeparate)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL_MAX ignores the blend factors set above, so they matter only for the additive mode.
    glBlendEquation(mode == tImBlend_Max ? GL_MAX : GL_FUNC_ADD);
  }
  ~TImageBlendScope()
  {
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_BLEND);
  }
  TImageBlendScope(const TImageBlendScope&) = delete;
  TImageBlendScope& operator=(const TImageBlendScope&) = delete;
};

void UploadTexture(GLenum unit, GLuint id, GLint internalFormat, int32_t n, GLenum format,
                   const void* texels)
{
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, id);
  // Only level 0 is uploaded, so the level range is limited to it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  const GLint filter = InterpolatePixels ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Selection rows are n single bytes with no padding; the default alignment of 4 would read rows
  // of 6 bytes as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, n, n, 0, format, GL_UNSIGNED_BYTE, texels);
}

void RecordImage(const TRawImage& image)
{
  const float W = float(image.RI_bitmap.Width()), H = float(image.RI_bitmap.Height());
  VDrawCanvas* canvas = DrawPass.vdCanvas;
  canvas->AddObject(image.name, image.theMatrix);
  std::vector<vdFace> faces(2);
  // Texture v runs against image y here: point 3, the bottom left corner (0, H), takes texture
  // coordinate (0, 0), and point 0 takes (0, 1).
  faces[0].pt = {3, 2, 1};
  faces[0].tex = {0, 1, 2};
  faces[1].pt = {3, 1, 0};
  faces[1].tex = {0, 2, 3};
  canvas->TriangleList({{0, 0, 0}, {W, 0, 0}, {W, H, 0}, {0, H, 0}}, {},
                       {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, faces);
  MemoryStream jpeg;
  image.RI_bitmap.SaveToStream(
      jpeg, ImageFileFormat::JPEG,
      {.jpegQuality = vdJPEGQuality, .jpegGrayscale = vdJPEGGrayscale, .keepAlpha = false});
  canvas->TextureResource(jpeg, vdt_JPEG24, {int32_t(W), int32_t(H)});
  canvas->Close();
}

int32_t TextureSide(const MemoryStream& texels)
{
  // 4194304 bytes / 4 = 1048576 texels give n = 1024. Four bytes fewer still round to 1024, and
  // the size test then returns 0, so that an upload does not read past the end of the stream.
  const int32_t n = int32_t(std::nearbyint(std::sqrt(double(texels.Size()) / 4)));
  return texels.Size() < int64_t(n) * n * 4 ? 0 : n;
}

}  // namespace

TGLTexture TRawImage::CreateTexture() const
{
  const int32_t n = TextureSide(aMS);
  if (n == 0) return {};
  TGLTexture texture = TGLTexture::Generate();
  UploadTexture(GL_TEXTURE0, texture.Name(), ShaderGammaCorrection ? GL_RGBA : GL_SRGB8_ALPHA8, n,
                GL_BGRA, aMS.Memory());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

bool TRawImage::DrawOgl(int32_t numSquares, uint32_t texture)
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  if (!FVisible || W == 0 || H == 0) return false;
  const int32_t n = TextureSide(aMS);
  if (n == 0) return false;
  {
    const TModelViewPush push;
    ModelViewStack->MultMatrix(theMatrix);
    // The image fills the square texture along its longer side, so u and v both come to 1 / max(W,
    // H). With 400 x 200, fx = 1 and fy = 0.5, and the corner (400, 200) maps to (1, 0.5).
    const float fx = H < W ? 1.0f : float(W) / float(H);
    const float fy = H < W ? float(H) / float(W) : 1.0f;
    const float u = fx / float(W), v = fy / float(H);

    const TTextureGuard ownTexture;
    if (texture != 0) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    } else {
      UploadTexture(GL_TEXTURE0, ownTexture.Id(), ShaderGammaCorrection ? GL_RGBA : GL_SRGB8_ALPHA8,
                    n, GL_BGRA, aMS.Memory());
    }
    // The overlay shares the image's texture coordinates, so its stream must hold at least n x n
    // bytes; with a shorter one the image is drawn without it.
    const bool selection = HasSelection() && selMS.Size() >= int64_t(n) * n;
    const TTextureGuard selectionTexture;
    if (selection)
      UploadTexture(GL_TEXTURE1, selectionTexture.Id(), GL_R8, n, GL_RED, selMS.Memory());
    // Uploading the selection leaves unit 1 active.
    glActiveTexture(GL_TEXTURE0);

    SetCurrentColor4f(1, 1, 1, float(FOpacity));
    const TImageBlendScope blend(blendingMode);
    const float x0 = float(clip[0][0]), y0 = float(clip[0][1]);
    const float x1 = float(clip[1][0]), y1 = float(clip[1][1]);
    // Position and texture coordinate of each corner of the strip.
    const TV3Array strip = {{x0, y0, 0}, {x0 * u, y0 * v, 0}, {x1, y0, 0}, {x1 * u, y0 * v, 0},
                            {x0, y1, 0}, {x0 * u, y1 * v, 0}, {x1, y1, 0}, {x1 * u, y1 * v, 0}};
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (selection)
      GLDrawTexturedQuadSelection(GL_TRIANGLE_STRIP, strip, SelectionOpacity, viewport[2],
                                  numSquares);
    else
      GLDrawTexturedQuad(GL_TRIANGLE_STRIP, strip, viewport[2], numSquares);
  }
  // Recorded after the block, once the blending scope has ended; the recording takes the full
  // bitmap, not the clipped part.
  if (DrawPass.vdRecording && DrawPass.vdCanvas) RecordImage(*this);
  return true;
}

void TRawImage::DrawOglSelection(uint32_t aColor)
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  if (!FVisible || W == 0 || H == 0) return;
  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  SetCurrentColor4f((aColor & 0xFF) / 255.0f, ((aColor >> 8) & 0xFF) / 255.0f,
                    ((aColor >> 16) & 0xFF) / 255.0f, 1);
  // Blending would mix the colour, which has to arrive as given: 0x010203 is red 3, green 2, blue
  // 1.
  glDisable(GL_BLEND);
  {
    // The picking mode is restored as the caller had it.
    TDrawPassScope pass;
    pass->PickingPass = true;
    GLDrawVertices(GL_TRIANGLE_STRIP,
                   {{0, 0, 0}, {float(W), 0, 0}, {0, float(H), 0}, {float(W), float(H), 0}});
  }
}
