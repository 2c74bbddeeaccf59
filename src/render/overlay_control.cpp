/*
 * Copies an image from a list into packed three-byte pixels and draws it as a flat rectangle over
 * the scene. Assign fills width, height and theBits, which DrawSimple uploads at each call;
 * DrawSimpleNoTexture draws the bare rectangle and needs no image.
 */
#include "render/overlay_control.h"

#include "platform/bitmap.h"
#include "render/gl_entry_points.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"

void TOGLOverlayControl::Assign(const TOverlayImageList& aImList, int32_t Index)
{
  Bitmap image;
  // Without a list or an image the previous picture stays.
  if (!aImList || !aImList(Index, image)) return;
  width = image.Width();
  height = image.Height();
  theBits.resize(size_t(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = image.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      // Lowest byte first, matching GL_BGR, with the top byte dropped: 0xFF336699 becomes 99, 66,
      // 33.
      theBits[size_t(y) * width + x] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)};
    }
  }
}

void TOGLOverlayControl::DrawSimple(float w, float h)
{
  // The destructor restores the depth function on leaving the method, even by an exception.
  struct TDepthReset {
    ~TDepthReset() { glDepthFunc(GL_LEQUAL); }
  } depthReset;
  TTextureGuard texture;
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  glDepthFunc(GL_ALWAYS);
  // theBits rows are packed (three bytes per pixel, no row padding).
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, ShaderGammaCorrection ? GL_RGB : GL_SRGB8, width, height, 0,
               GL_BGR, GL_UNSIGNED_BYTE, theBits.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The default minifying filter expects mipmaps, and only level 0 is uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glDisable(GL_CULL_FACE);
  // Positions and texture coordinates alternate; the first image row lies at y = 0.
  const TV3Array quad{{0, 0, 0}, {0, 0, 0}, {w, 0, 0}, {1, 0, 0},
                      {0, h, 0}, {0, 1, 0}, {w, h, 0}, {1, 1, 0}};
  GLDrawTexturedQuad(GL_TRIANGLE_STRIP, quad, 1, 0);
}

void TOGLOverlayControl::DrawSimpleNoTexture(float w, float h)
{
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  GLDrawVertices(GL_TRIANGLE_STRIP, {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {w, h, 0}});
  glDepthFunc(GL_LEQUAL);
}
