// A mesh in a recorded 3D scene: a parent object carrying the mesh's transform with its
// normals, surface and selection groups below it, all in mesh coordinates.

#include <algorithm>
#include <cmath>

#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"
#include "render/draw_pass.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// Replays a mesh's draw arrays into the canvas of the current draw pass as a small object tree.
// The parent object is opened first with the mesh's matrix, and the objects below it use identity
// matrices because their vertices are already in mesh coordinates. Every object opened is closed
// again, the children before their parent. The surface carries all usable triangles, and each
// selection group in use repeats its own in the group's colour.
const ResourceString SNormalsObject{"mesh_scene_export.SNormalsObject", " Normals"};
const ResourceString SMeshObject{"mesh_scene_export.SMeshObject", " Mesh"};
const ResourceString SSelectionObject{"mesh_scene_export.SSelectionObject", " Selection %d"};

void RecordNormals(VDrawCanvas& rec, const TMeshSurface& m)
{
  rec.AddObject(SNormalsObject.str(), MatrixIdentity4x4D());
  const auto& [lower, upper] = m.boundingCoords;
  // Normals are drawn at 5% of the longest side of the bounds: a mesh of 40 x 20 x 10 gets lines
  // of length 2.
  const float s = 0.05f * float(std::max({std::abs(upper[0] - lower[0]), std::abs(upper[1] - lower[1]),
                                          std::abs(upper[2] - lower[2])}));
  rec.Color(0.5f, 0.5f, 1, 1);
  rec.BeginLines();
  for (const TMeshVertex& v : m.vertices) {
    if (!InsideClip(v, m.clip)) continue;
    const float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    // A zero normal stays zero instead of dividing by zero; its line shrinks to a point.
    const float k = len > 0 ? 1 / len : 0;
    const float nx = v.nx * k, ny = v.ny * k, nz = v.nz * k;
    rec.Normal(nx, ny, nz);
    rec.Vertex(v.x, v.y, v.z);
    rec.Vertex(v.x + s * nx, v.y + s * ny, v.z + s * nz);
  }
  rec.EndDraw();
  rec.Close();
}

// The texture as a JPEG picture, each texel flattened over the mesh colour by its alpha;
// the first stream row is the bottom row of the picture.
void RecordTexture(VDrawCanvas& rec, const TMeshSurface& m)
{
  const int32_t w = m.texWidth, h = m.texHeight;
  const auto* texels = static_cast<const uint8_t*>(m.texPixelsMS->Memory());
  const tagRGBTRIPLE own = m.color();
  // Mesh 200 under texel 100 with alpha 51 gives (200 * 204 + 100 * 51) / 255 = 180.
  auto flat = [](uint8_t mesh, uint8_t texel, uint8_t a) {
    return uint32_t(std::nearbyint((mesh * (255.0 - a) + texel * double(a)) / 255));
  };
  Bitmap picture(w, h);
  for (int32_t row = 0; row < h; ++row)
    for (int32_t x = 0; x < w; ++x) {
      // Texels are four bytes in the order blue, green, red, alpha.
      const uint8_t* t = texels + (size_t(row) * size_t(w) + size_t(x)) * 4;
      const uint32_t r = flat(own.rgbtRed, t[2], t[3]), g = flat(own.rgbtGreen, t[1], t[3]),
                     b = flat(own.rgbtBlue, t[0], t[3]);
      picture.SetPixel(x, h - 1 - row, 0xFF000000u | r << 16 | g << 8 | b);
    }
  MemoryStream jpeg;
  picture.SaveToStream(jpeg, ImageFileFormat::JPEG,
                       {.jpegQuality = vdJPEGQuality, .jpegGrayscale = vdJPEGGrayscale, .keepAlpha = false});
  rec.TextureResource(jpeg, vdt_JPEG24, {w, h});
}

}  // namespace

void TMeshSurface::DrawVirtualCanvas()
{
  // Leaves before any object is opened, so nothing has to be closed here.
  if (OGLTrisCoords.empty() || !DrawPass.vdCanvas) return;
  VDrawCanvas& rec = *DrawPass.vdCanvas;
  rec.AddObject(name, theMatrix);
  rec.BeginChild();
  if (showNormals) RecordNormals(rec, *this);

  // The shortest count bounds every index below, and a partial last triangle is dropped: 10
  // corners give 3 triangles.
  const size_t corners = std::min({size_t(OGLTrisCount), OGLTrisCoords.size(), OGLTrisNormals.size()});
  const size_t tris = corners / 3;
  std::array<bool, MaxSelections> used{};
  for (size_t t = 0; t < tris && t < groupingTris.size(); ++t) {
    const uint8_t g = groupingTris[t];
    // Group 0 and numbers above MaxSelections get no object of their own and would index outside
    // the array.
    if (g >= 1 && g <= MaxSelections) used[g - 1] = true;
  }
  // RecordTexture reads width * height * 4 bytes unchecked and relies on this test, whose product
  // is widened to 64 bits against overflow.
  const bool textured = FShowTexture && HasTexture() && OGLTrisTexts.size() >= corners && texPixelsMS &&
                        texPixelsMS->Size() >= int64_t(texWidth) * texHeight * 4;
  auto corner = [&](size_t c) {
    rec.Normal(OGLTrisNormals[c].nx, OGLTrisNormals[c].ny, OGLTrisNormals[c].nz);
  };
  rec.AddObject(SMeshObject.str(), MatrixIdentity4x4D());
  rec.BeginTriangles();
  const tagRGBTRIPLE own = color();
  for (size_t c = 0; c < tris * 3; ++c) {
    corner(c);
    rec.Color(own.rgbtRed / 255.0f, own.rgbtGreen / 255.0f, own.rgbtBlue / 255.0f, 1);
    if (textured) rec.TextureVertex(OGLTrisTexts[c].tx, OGLTrisTexts[c].ty);
    rec.Vertex(OGLTrisCoords[c].x, OGLTrisCoords[c].y, OGLTrisCoords[c].z);
  }
  if (textured) RecordTexture(rec, *this);
  rec.EndDraw();
  rec.Close();

  for (int32_t g = 1; g <= MaxSelections; ++g) {
    // Names keep the group number: with groups 2 and 5 in use, the objects are numbered 2 and 5.
    if (!used[size_t(g - 1)]) continue;
    rec.AddObject(Format(SSelectionObject.str(), {g}), MatrixIdentity4x4D());
    rec.BeginTriangles();
    const tagRGBTRIPLE p = SelectionColors[size_t(g - 1)];
    for (size_t t = 0; t < tris; ++t) {
      // The group array may be shorter than the triangle list; triangles past its end belong to no
      // group.
      if (t >= groupingTris.size() || groupingTris[t] != g) continue;
      // Triangle 4 owns corners 12, 13 and 14.
      for (size_t c = 3 * t; c < 3 * t + 3; ++c) {
        corner(c);
        rec.Color(p.rgbtRed / 255.0f, p.rgbtGreen / 255.0f, p.rgbtBlue / 255.0f, 1);
        rec.Vertex(OGLTrisCoords[c].x, OGLTrisCoords[c].y, OGLTrisCoords[c].z);
      }
    }
    rec.EndDraw();
    rec.Close();
  }
  rec.EndChild();
  rec.Close();
}
