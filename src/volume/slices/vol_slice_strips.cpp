// The path ribbon and the panoramic strip along the sampled path, in the 3D view.
#include <cmath>

#include "image/record/raw_image.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"
#include "volume/slices/vol_slice.h"

namespace {

// Returns p + a*u + b*v, computed in double before narrowing to float. With a zero p the result is
// a pure direction, which is how face normals are made from the same function.
vector3 Along(const vector3& p, double a, const vector3& u, double b, const vector3& v)
{
  return {static_cast<float>(p[0] + a * u[0] + b * v[0]),
          static_cast<float>(p[1] + a * u[1] + b * v[1]),
          static_cast<float>(p[2] + a * u[2] + b * v[2])};
}

vector3 Scaled(const vector3& v, float f)
{
  return {v[0] * f, v[1] * f, v[2] * f};
}

}  // namespace

// Draws a bar around the path, 24 lengths of Bvec wide and 6 of Nvec high, as four long faces that
// follow the samples. Its coordinates are in the slice's own space, hence the multiplication by
// theMatrix.
void TVolSlice::DrawPathStrip()
{
  if (pathDetailed.empty()) return;
  // This object and the matrix push below must stay named variables: they last until the method
  // returns, whereas a temporary would end at once.
  const TSpecularOff specular;
  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The bar has no end caps, so the inner sides of its faces can come into view.
  glDisable(GL_CULL_FACE);
  struct Face {
    float r, g, b;
    double b1, n1, b2, n2;  // the two vertices as multiples of B and N
    double nb, nn;  // the face normal as a multiple of B and N
  };
  // The first row is the face at -3 N, running from -12 B to 12 B with its normal along -N.
  // Positions and normals must be changed together.
  const Face faces[4] = {{1, 1, 0, -12, -3, 12, -3, 0, -1},
                         {0, 1, 1, -12, 3, 12, 3, 0, 1},
                         {0.5f, 1, 0.5f, 12, -3, 12, 3, 1, 0},
                         {0.5f, 1, 0.5f, -12, -3, -12, 3, -1, 0}};
  // Four entries per sample: two vertices, each followed by its normal. Ten samples make 40
  // entries, or 18 triangles per face. The buffer is refilled from the start for each face.
  TV3Array v(4 * pathDetailed.size());
  for (const Face& f : faces) {
    SetCurrentColor4f(f.r, f.g, f.b, 1);
    SetPickColor(0);
    size_t k = 0;
    for (const TVolSlicePtStruct& p : pathDetailed) {
      const vector3 n = Along({0, 0, 0}, f.nb, p.Bvec, f.nn, p.Nvec);
      v[k++] = Along(p.coords, f.b1, p.Bvec, f.n1, p.Nvec);
      v[k++] = n;
      v[k++] = Along(p.coords, f.b2, p.Bvec, f.n2, p.Nvec);
      v[k++] = n;
    }
    GLDrawLitVertices(GL_TRIANGLE_STRIP, v);
  }
}

// Draws the strip filled with backColor (0), as outlines (1) or covered with the sampled picture
// (2). Any other mode, or an empty path, draws nothing.
void TVolSlice::DrawPanoramicStrip(int32_t fillMode)
{
  if (pathDetailed.empty() || fillMode < 0 || fillMode > 2) return;
  // Half the box height: the strip reaches equally far to both sides of the path along Nvec.
  const auto h = static_cast<float>(height * double(pixelDims[1]) / 2);
  const size_t N = pathDetailed.size();
  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  glDisable(GL_CULL_FACE);
  if (fillMode == 0) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetCurrentColor4f(backColor.rgbtRed / 255.0f, backColor.rgbtGreen / 255.0f,
                      backColor.rgbtBlue / 255.0f, 1);
    SetPickColor(0);
    TV3Array v;
    v.reserve(4 * N);
    for (const TVolSlicePtStruct& p : pathDetailed) {
      const vector3 normal = Scaled(p.Bvec, -1);
      v.push_back(Along(p.coords, -h, p.Nvec, 0, p.Bvec));
      v.push_back(normal);
      v.push_back(Along(p.coords, h, p.Nvec, 0, p.Bvec));
      v.push_back(normal);
    }
    GLDrawLitVertices(GL_TRIANGLE_STRIP, v);
  } else if (fillMode == 1) {
    SetCurrentColor4f(1, 1, 1, 1);
    SetPickColor(0);
    for (int s = -1; s <= 1; ++s) {
      // With zero thickness the three outlines would coincide, so the middle one is drawn alone.
      if (sliceThickness == 0 && s != 0) continue;
      const double o = double(s) * sliceThickness * pixelDims[0];
      TV3Array v;
      v.reserve(2 * N + 1);
      // The loop starts at mid-height on the first sample, which accounts for the one extra vertex
      // reserved. It then follows the lower edge forwards and the upper edge backwards; taking
      // both edges forwards would make the outline cross itself.
      v.push_back(Along(pathDetailed[0].coords, o, pathDetailed[0].Bvec, 0, pathDetailed[0].Nvec));
      for (const TVolSlicePtStruct& p : pathDetailed)
        v.push_back(Along(p.coords, -h, p.Nvec, o, p.Bvec));
      // The test decrements after comparing, so the unsigned index runs from N - 1 down to 0 and
      // the loop ends without using a wrapped value.
      for (size_t i = N; i-- > 0;)
        v.push_back(
            Along(pathDetailed[i].coords, h, pathDetailed[i].Nvec, o, pathDetailed[i].Bvec));
      GLDrawVertices(GL_LINE_LOOP, v);
    }
  } else {
    const int32_t W = image.RI_bitmap.Width(), H = image.RI_bitmap.Height();
    // Fewer than two samples span no strip, and L below would be zero and used as a divisor.
    if (W == 0 || H == 0 || N < 2) return;
    // Texture coordinates are scaled by the longer side: an 800 by 200 picture gives su = 1 and sv
    // = 0.25.
    const float su = W > H ? 1.0f : float(W) / float(H);
    const float sv = W > H ? float(H) / float(W) : 1.0f;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetCurrentColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    SetPickColor(0);
    // The picture goes into a texture of its own, freed when it is drawn, so that no
    // texture another drawing keeps bound to unit 0 is overwritten; that binding is put
    // back afterwards.
    glActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const TGLTexture texture = image.CreateTexture();
    if (!texture) return;
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter needs mipmaps, and a texture lacking them would count as
    // incomplete. Nearest also shows the pixels unblended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TV3Array v;
    v.reserve(4 * N);
    const auto L = static_cast<float>(N - 1);
    for (size_t i = 0; i < N; ++i) {
      const TVolSlicePtStruct& p = pathDetailed[i];
      // Spaced by sample index, not by distance, just as GetBitsFromVolume assigns columns to
      // samples. With 5 samples and su = 1, the second lies at 0.25.
      const float u = float(i) / L * su;
      v.push_back(Along(p.coords, -h, p.Nvec, 0, p.Bvec));
      // Each texture coordinate follows its vertex, in the place where the lit strips carry a
      // normal.
      v.push_back({u, 0, 0});
      v.push_back(Along(p.coords, h, p.Nvec, 0, p.Bvec));
      v.push_back({u, sv, 0});
    }
    GLDrawTexturedQuad(GL_TRIANGLE_STRIP, v, 1, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  }
}
