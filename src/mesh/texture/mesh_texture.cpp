/*
 * Loads a picture file into the mesh's texture, turns the texture back into a picture or PNG,
 * removes it, or bakes it into vertex colours. The texture is one unpadded block of four-byte
 * pixels with the bottom row first, while a Bitmap counts rows from the top, so both directions
 * flip the rows. The free functions do the work and the members of TMeshSurface forward to them.
 * Changes to the mesh are announced through SetRenderUpdate.
 */
#include "mesh/texture/mesh_texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "math/geometry/angles.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

namespace {

// This is itself a power of two, so capping a side with it keeps the side a power of two.
constexpr int MaxTextureSide = 4096;

// Only ASCII letters change, whatever the locale. The dot stays, so "Skin.PNG" gives ".png", and a
// name without an extension gives an empty string.
std::string LowerExtension(const std::string& fileName)
{
  std::string ext = std::filesystem::path(fileName).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// Reflection mapping: the view's right and up directions in the mesh's own coordinates
// pick each vertex's pixel by its normal, as the texture is drawn.
void SampleReflection(TMeshSurface& mesh)
{
  const TMatrix4d toMesh = MatrixInverse4x4D(mesh.theMatrix);
  // The matrix also moves points, so the image of the origin is subtracted from each transformed
  // direction to leave only its rotation and scale.
  const vectord3 o = MatrixTransformPoint3D({0, 0, 0}, toMesh);
  const auto inMesh = [&](const vector3& v) {
    return VectorNormalize3D(VectorSub3D(MatrixTransformPoint3D({v[0], v[1], v[2]}, toMesh), o));
  };
  // Without a main view the view's own start: right +x, up +y.
  const vectord3 a = inMesh(MainCamera ? MainCamera->cameraPos.side : vector3{1, 0, 0});
  const vectord3 b = inMesh(MainCamera ? MainCamera->cameraPos.up : vector3{0, 1, 0});
  const uint8_t* px = mesh.texPixelsMS->Memory();
  for (TMeshVertex& v : mesh.vertices) {
    const vectord3 n = VectorNormalize3D({v.nx, v.ny, v.nz});
    const auto place = [](double along, int size) {
      // Maps -1..1 onto the pixels of a side: for 256 pixels, -1 gives 0, 0 gives 128, and 1 gives
      // 256, which is clamped to 255.
      return std::clamp(int(std::nearbyint((along * 0.5 + 0.5) * size)), 0, size - 1);
    };
    const int col = place(VectorDot3D(n, a), mesh.texWidth);
    const int row = place(VectorDot3D(n, b), mesh.texHeight);
    const uint8_t* p = px + (size_t(row) * mesh.texWidth + col) * 4;
    // Pixels are stored blue first, so red is the third byte.
    v.r = p[2];
    v.g = p[1];
    v.b = p[0];
  }
}

}  // namespace

TStatus ReadTexture(TMeshSurface& mesh, const std::string& theFileName)
{
  if (theFileName.empty()) return {};
  const std::string ext = LowerExtension(theFileName);
  if (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg" && ext != ".png")
    return TStatus::Invalid("A texture is a BMP, JPEG or PNG picture.");
  try {
    // Every pixel format is decoded to 32-bit pixels, opaque ones with alpha 255.
    Bitmap picture;
    picture.LoadFromFile(theFileName);
    if (picture.Empty()) return TStatus::Invalid("The picture has no pixels.");
    const int w = std::min(NextPowerOfTwo(picture.Width()), MaxTextureSide);
    const int h = std::min(NextPowerOfTwo(picture.Height()), MaxTextureSide);
    // Row 0 points at the picture's last scan line, which gives the bottom-up order. The pointers
    // reach into picture, so it has to stay alive and unresized until the stretching is done.
    std::vector<const uint32_t*> rows(static_cast<size_t>(picture.Height()));
    for (int row = 0; row < picture.Height(); ++row)
      rows[static_cast<size_t>(row)] = picture.ScanLine(picture.Height() - 1 - row);
    std::unique_ptr<MemoryStream> pixels = StretchedTexturePixels(picture.Width(), picture.Height(), rows, w, h);
    // The mesh is touched only from here on, after decoding and scaling have succeeded; an
    // exception before this leaves the old texture whole.
    mesh.texPixelsMS = std::move(pixels);
    mesh.texWidth = w;
    mesh.texHeight = h;
    mesh.texFileName = theFileName;
    mesh.SetRenderUpdate(nruTexture);
  } catch (const std::exception& e) {
    return TStatus::FromException(e);
  }
  return {};
}

int32_t LoadTexture(TMeshSurface& mesh, const std::string& theFileName)
{
  return ReadTexture(mesh, theFileName) ? 0 : -1;
}

int32_t TMeshSurface::LoadTexture(const std::string& theFileName)
{
  return ::LoadTexture(*this, theFileName);
}

void DeleteTexture(TMeshSurface& mesh)
{
  mesh.texPixelsMS.reset();
  mesh.SetShowTexture(false);
  mesh.texWidth = 0;
  mesh.texHeight = 0;
  mesh.texFileName.clear();
  // One coordinate remains and every corner points at it, so no edge keeps an index past the end
  // of the shortened array.
  mesh.texVertices.resize(1);
  for (TMeshEdge& e : mesh.edges) e.t = 0;
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::DeleteTexture()
{
  ::DeleteTexture(*this);
}

Bitmap TexturePicture(const TMeshSurface& mesh)
{
  if (!mesh.HasTexture()) return {};
  Bitmap picture(mesh.texWidth, mesh.texHeight);
  const uint8_t* in = mesh.texPixelsMS->Memory();
  for (int row = 0; row < mesh.texHeight; ++row) {
    // The texture is read from its start while the picture is filled from its last line upwards.
    uint32_t* line = picture.ScanLine(mesh.texHeight - 1 - row);
    // The input pointer runs on from row to row, as the rows have no padding. Bytes 10, 20, 30, FF
    // (hex) become the pixel FF302010.
    for (int col = 0; col < mesh.texWidth; ++col, in += 4)
      line[col] = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
  }
  return picture;
}

Bitmap TMeshSurface::TexturePicture() const
{
  return ::TexturePicture(*this);
}

void SaveTextureToPNG(const TMeshSurface& mesh, const std::string& theFileName)
{
  if (!mesh.HasTexture()) throw EImageError("no texture");
  mesh.TexturePicture().SaveToFile(theFileName, ImageFileFormat::PNG);
}

void TMeshSurface::SaveTextureToPNG(const std::string& theFileName) const
{
  ::SaveTextureToPNG(*this, theFileName);
}

void ConvertTexToVertexColors(TMeshSurface& mesh)
{
  if (!mesh.HasTexture()) return;
  mesh.SetRenderUpdate(nruVertexColors);
  // Reflection ignores the stored texture coordinates, so it takes a path of its own.
  if (mesh.texMapStyle == tmapReflect) return SampleReflection(mesh);
  const uint8_t* px = mesh.texPixelsMS->Memory();
  // Each vertex gathers the sums of red, green and blue and the number of corners added. At 255 a
  // corner, 32 bits suffice for about 16.8 million corners on one vertex.
  std::vector<std::array<uint32_t, 4>> sums(mesh.vertices.size(), {0, 0, 0, 0});
  for (const TMeshEdge& e : mesh.edges) {
    // A corner with an index outside either array adds nothing; a vertex that has only such
    // corners ends up black like an unused one.
    if (e.t < 0 || size_t(e.t) >= mesh.texVertices.size() || e.v < 0 ||
        size_t(e.v) >= mesh.vertices.size())
      continue;
    double u = mesh.texVertices[size_t(e.t)].tx, v = mesh.texVertices[size_t(e.t)].ty;
    if (mesh.texClamp) {
      u = std::clamp(u, 0.0, 1.0);
      v = std::clamp(v, 0.0, 1.0);
    } else {
      // Only the fraction counts when the texture repeats: 1.25 becomes 0.25 and -0.25 becomes
      // 0.75.
      u -= std::floor(u);
      v -= std::floor(v);
    }
    // Row and column each stay inside the picture: u = 1 is the last pixel of its row.
    const int row = std::clamp(int(std::floor(v * mesh.texHeight)), 0, mesh.texHeight - 1);
    const int col = std::clamp(int(std::nearbyint(u * mesh.texWidth)), 0, mesh.texWidth - 1);
    const uint8_t* p = px + (size_t(row) * mesh.texWidth + col) * 4;
    std::array<uint32_t, 4>& s = sums[size_t(e.v)];
    s[0] += p[2];
    s[1] += p[1];
    s[2] += p[0];
    ++s[3];
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const std::array<uint32_t, 4>& s = sums[i];
    // A vertex of no triangle has no texture colour: it becomes black.
    if (s[3] == 0) {
      mesh.vertices[i].r = mesh.vertices[i].g = mesh.vertices[i].b = 0;
      continue;
    }
    // Rounds to the nearest whole value: 383 over 2 corners is 191.5 and gives 192. The count is
    // not zero here, because such vertices were handled above.
    auto mean = [&s](uint32_t sum) { return uint8_t(std::clamp(std::nearbyint(double(sum) / s[3]), 0.0, 255.0)); };
    mesh.vertices[i].r = mean(s[0]);
    mesh.vertices[i].g = mean(s[1]);
    mesh.vertices[i].b = mean(s[2]);
  }
}

void TMeshSurface::ConvertTexToVertexColors()
{
  ::ConvertTexToVertexColors(*this);
}
