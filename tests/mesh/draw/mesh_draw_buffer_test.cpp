// What reaches the GPU buffer, and failures: the OpenGL entry points the drawing calls
// are wrapped to count uploads, to refuse allocations above a size and to raise an
// error after each draw.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/gl_entry_points.h"
#include "support/allocation_failures.h"
#include "support/temp_folder.h"

namespace {

PFNGLBUFFERDATAPROC realBufferData = nullptr;
PFNGLBUFFERSUBDATAPROC realBufferSubData = nullptr;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC realDrawElements = nullptr;
PFNGLGETERRORPROC realGetError = nullptr;
PFNGLENABLEPROC realEnable = nullptr;
PFNGLTEXIMAGE2DPROC realTexImage2D = nullptr;

int64_t uploadedBytes = 0;
int64_t allocationLimit = 0;  // bytes; larger allocations fail with GL_OUT_OF_MEMORY
int allocations = 0;
std::vector<int64_t> allocatedBytes;  // the size of each allocation, in order
int drawCalls = 0;
int pictureUploads = 0;
bool outOfMemoryPending = false;
bool errorAfterDraw = false;

void APIENTRY CountingBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
  uploadedBytes += size;
  realBufferSubData(target, offset, size, data);
}

void APIENTRY LimitedBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
  ++allocations;
  allocatedBytes.push_back(size);
  if (size > allocationLimit) {
    outOfMemoryPending = true;
    return;
  }
  realBufferData(target, size, data, usage);
}

GLenum APIENTRY FakeGetError()
{
  if (outOfMemoryPending) {
    outOfMemoryPending = false;
    return GL_OUT_OF_MEMORY;
  }
  return realGetError();
}

void APIENTRY FailingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
  ++drawCalls;
  realDrawArrays(mode, first, count);
  if (errorAfterDraw) realEnable(0xDEAD);  // GL_INVALID_ENUM
}

// A closed surface is drawn through indices.
void APIENTRY FailingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
  realDrawElements(mode, count, type, indices);
  if (errorAfterDraw) realEnable(0xDEAD);
}

void APIENTRY CountingTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                 GLint border, GLenum format, GLenum type, const void* pixels)
{
  pictureUploads += target == GL_TEXTURE_2D;
  realTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

// Puts the wrappers in place of the entry points while it lives.
class WrappedEntryPoints {
public:
  WrappedEntryPoints()
  {
    realBufferData = glBufferData;
    realBufferSubData = glBufferSubData;
    realDrawArrays = glDrawArrays;
    realDrawElements = glDrawElements;
    realGetError = glGetError;
    realEnable = glEnable;
    realTexImage2D = glTexImage2D;
    glTexImage2D = CountingTexImage2D;
    glBufferData = LimitedBufferData;
    glBufferSubData = CountingBufferSubData;
    glDrawArrays = FailingDrawArrays;
    glDrawElements = FailingDrawElements;
    glGetError = FakeGetError;
    uploadedBytes = 0;
    allocationLimit = int64_t(1) << 40;
    allocations = drawCalls = pictureUploads = 0;
    allocatedBytes.clear();
    outOfMemoryPending = errorAfterDraw = false;
  }
  ~WrappedEntryPoints()
  {
    glBufferData = realBufferData;
    glBufferSubData = realBufferSubData;
    glDrawArrays = realDrawArrays;
    glDrawElements = realDrawElements;
    glGetError = realGetError;
    glTexImage2D = realTexImage2D;
  }
  WrappedEntryPoints(const WrappedEntryPoints&) = delete;
  WrappedEntryPoints& operator=(const WrappedEntryPoints&) = delete;
};

// A triangle in a selection group of its own: its vertices' corners differ, so the mesh
// is drawn from the corner buffer.
void KeepOnCornerBuffer(TMeshSurface& m)
{
  m.groupingTris[0] = 1;
}

}  // namespace

// A frame with nothing changed uploads nothing; an edit uploads only its blocks.
TEST_F(MeshDrawTest, OnlyChangedBlocksAreUploaded)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  KeepOnCornerBuffer(torus);
  torus.clip = {{{-100, -100, -100}, {100, 100, 100}}};  // the moved mesh stays inside
  const int64_t n = int64_t(torus.edges.size());
  const WrappedEntryPoints wrapped;
  const Bitmap first = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 42 * n) << "the whole buffer once";
  EXPECT_EQ(allocations, 1);
  uploadedBytes = 0;
  Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 0) << "an unchanged mesh costs only the draw call";
  EXPECT_EQ(allocations, 1);

  torus.groupingTris[1] = 2;
  torus.SetRenderUpdate(nruSelection);
  Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 3 * n) << "the aux block only";

  uploadedBytes = 0;
  for (TMeshVertex& v : torus.vertices) v.x += 4.0f;
  Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 0) << "moved vertices wait for their update";
  torus.SetRenderUpdate(nruCoords);
  const Bitmap moved = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 12 * n) << "the coordinates block only";
  EXPECT_EQ(allocations, 1);
  // 4 units are 25 pixels to the right.
  int shifted = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x + 25 < kSize; ++x) shifted += first.Pixel(x, y) != moved.Pixel(x + 25, y);
  EXPECT_LT(shifted, CoveredPixels(first) / 10);
  EXPECT_GT(RmseOf(first, moved), 0.1);
}

// Through shared vertices: one buffer of 30 bytes a vertex beside the position and index
// buffers, no corner buffer; an unchanged frame uploads nothing, new colours only their
// block, and the picture is that of a mesh loaded with the new colours.
TEST_F(MeshDrawTest, SharedVerticesUploadOnlyTheirChangedBlocks)
{
  const auto paint = [](TMeshSurface& m) {
    for (TMeshVertex& v : m.vertices) {
      v.r = uint8_t(v.x > 0 ? 230 : 20);
      v.g = 90;
      v.b = uint8_t(v.y > 0 ? 200 : 40);
    }
    m.SetShowVertexColors(true);
  };
  TMeshSurface torus, painted;
  LoadMesh(torus, "torus.off");
  LoadMesh(painted, "torus.off");
  paint(painted);
  const int64_t v = int64_t(torus.vertices.size());
  const WrappedEntryPoints wrapped;
  const Bitmap plain = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 30 * v) << "coordinates, normals, aux and colours of each vertex once";
  EXPECT_EQ(allocations, 3) << "positions, indices, shared vertices";
  EXPECT_FALSE(torus.OGLTriBuffer);
  uploadedBytes = 0;
  Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 0);
  paint(torus);
  torus.SetRenderUpdate(nruVertexColors);
  const Bitmap recoloured = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 3 * v) << "the colour block only";
  EXPECT_EQ(allocations, 3);
  EXPECT_EQ(RmseOf(recoloured, Render([&] { painted.DrawOgl(); })), 0.0);
  EXPECT_GT(RmseOf(recoloured, plain), 0.05);
}

// A mesh the driver cannot hold at once is drawn in chunks of whole triangles, to the
// same picture; when not even 100 corners fit it is not drawn, and the console says so
// once.
TEST_F(MeshDrawTest, BufferAllocationFailuresChunkOrReport)
{
  RecordingServices console;
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  KeepOnCornerBuffer(torus);
  torus.name = "Torus";
  const Bitmap whole = Render([&] { torus.DrawOgl(); });
  TMeshSurface chunked;
  LoadMesh(chunked, "torus.off");
  KeepOnCornerBuffer(chunked);
  {
    const WrappedEntryPoints wrapped;
    allocationLimit = 42 * 300;  // 300 of the 768 corners
    const Bitmap inChunks = Render([&] { chunked.DrawOgl(); });
    EXPECT_EQ(RmseOf(whole, inChunks), 0.0);
    EXPECT_EQ(drawCalls, 3) << "chunks of 192, 288 and 288 corners";
    EXPECT_TRUE(console.lines.empty());
  }
  TMeshSurface starved;
  LoadMesh(starved, "torus.off");
  KeepOnCornerBuffer(starved);
  starved.name = "Torus";
  {
    const WrappedEntryPoints wrapped;
    allocationLimit = 42 * 99;
    EXPECT_EQ(CoveredPixels(Render([&] { starved.DrawOgl(); })), 0);
    EXPECT_EQ(CoveredPixels(Render([&] { starved.DrawOgl(); })), 0);
    EXPECT_EQ(starved.OGLTriBuffer.Name(), 0u);
    EXPECT_EQ(starved.OGLTrisStepCount, 0);
    ASSERT_EQ(console.lines.size(), 1u) << "reported once, not at every frame";
    EXPECT_EQ(console.lines[0], "Not enough graphics memory to draw mesh \"Torus\"; it is not shown.");
    EXPECT_EQ(console.priorities[0], 2);
  }
  EXPECT_EQ(RmseOf(whole, Render([&] { starved.DrawOgl(); })), 0.0) << "the next draw tries again";
}

TEST_F(MeshDrawTest, ArrayMemoryFailureIsReportedAndRetried)
{
  RecordingServices console;
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  torus.name = "Torus";
  const Bitmap whole = Render([&] { torus.DrawOgl(); });
  TMeshSurface starved;
  LoadMesh(starved, "torus.off");
  starved.name = "Torus";
  Bitmap failed;
  {
    FailingAllocation failing(0);
    failed = Render([&] { starved.DrawOgl(); });
    EXPECT_TRUE(failing.Fired());
  }
  EXPECT_EQ(CoveredPixels(failed), 0);
  EXPECT_TRUE(starved.OGLTrisCoords.empty());
  EXPECT_NE(starved.needRenderUpdate(), 0u) << "the rebuild stays pending";
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], "Not enough memory to draw mesh \"Torus\"; it is not shown.");
  EXPECT_EQ(RmseOf(whole, Render([&] { starved.DrawOgl(); })), 0.0);
}

TEST_F(MeshDrawTest, GLErrorsOfADrawAreReportedOnce)
{
  RecordingServices console;
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  torus.name = "Torus";
  const WrappedEntryPoints wrapped;
  errorAfterDraw = true;
  Render([&] { torus.DrawOgl(); });
  Render([&] { torus.DrawOgl(); });
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], "OpenGL error GL_INVALID_ENUM while drawing mesh \"Torus\".");
  EXPECT_EQ(realGetError(), GLenum(GL_NO_ERROR)) << "read, not left for others";
}

// The texture picture goes to the graphics card once, and again when another is loaded.
TEST_F(MeshDrawTest, TexturePictureIsUploadedOnlyWhenNew)
{
  TMeshSurface quad;
  BuildMesh(quad, {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
  quad.CalculateVertexNormalsFromFaces(true);
  quad.CalculateBoundingCoords();
  Bitmap red(1, 1, 0xFFFF0000u), blue(1, 1, 0xFF0000FFu);
  const TempFolder folder;
  const std::string redFile = folder.File("red.png"), blueFile = folder.File("blue.png");
  red.SaveToFile(redFile, ImageFileFormat::PNG);
  blue.SaveToFile(blueFile, ImageFileFormat::PNG);
  ASSERT_EQ(quad.LoadTexture(redFile), 0);
  quad.texVertices = {{0, 0}, {0.5f, 0.5f}};
  for (TMeshEdge& e : quad.edges) e.t = 1;
  quad.SetShowTexture(true);
  const WrappedEntryPoints wrapped;
  const auto first = RgbAt(Render([&] { quad.DrawOgl(); }), 100, 100);
  Render([&] { quad.DrawOgl(); });
  EXPECT_EQ(pictureUploads, 1);
  ASSERT_EQ(quad.LoadTexture(blueFile), 0);
  const auto second = RgbAt(Render([&] { quad.DrawOgl(); }), 100, 100);
  EXPECT_EQ(pictureUploads, 2);
  EXPECT_GT(first[0], 3 * first[2]);
  EXPECT_GT(second[2], 3 * second[0]);
}

// A texture makes a corner 50 bytes instead of 42: the buffer made for the mesh without one
// is too small once a texture is loaded, so it is made anew and every block goes up again,
// the texture coordinates among them.
TEST_F(MeshDrawTest, ALoadedTextureRemakesTheBufferForFiftyBytesACorner)
{
  TMeshSurface quad;
  BuildMesh(quad, {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
  quad.CalculateVertexNormalsFromFaces(true);
  quad.CalculateBoundingCoords();
  KeepOnCornerBuffer(quad);
  const int64_t n = int64_t(quad.edges.size());
  const TempFolder folder;
  const std::string file = folder.File("red.png");
  Bitmap(1, 1, 0xFFFF0000u).SaveToFile(file, ImageFileFormat::PNG);
  const WrappedEntryPoints wrapped;
  // The corner buffer's allocations among the drawing's other buffers.
  auto cornerBuffers = [n](int64_t cornerBytes) {
    return std::count(allocatedBytes.begin(), allocatedBytes.end(), cornerBytes * n);
  };
  Render([&] { quad.DrawOgl(); });
  EXPECT_EQ(uploadedBytes, 42 * n);
  EXPECT_EQ(cornerBuffers(42), 1);
  EXPECT_TRUE(quad.OGLTrisTexts.empty());

  ASSERT_EQ(quad.LoadTexture(file), 0);
  quad.texVertices = {{0, 0}, {0.5f, 0.5f}};
  for (TMeshEdge& e : quad.edges) e.t = 1;
  quad.SetShowTexture(true);
  uploadedBytes = 0;
  Render([&] { quad.DrawOgl(); });
  EXPECT_EQ(cornerBuffers(50), 1) << "a new buffer for the larger corners";
  EXPECT_EQ(cornerBuffers(42), 1);
  EXPECT_EQ(uploadedBytes, 50 * n);
  EXPECT_EQ(quad.OGLTrisTexts.size(), size_t(n));
}
