// Name handles on a real OpenGL 3.3 core context: each kind's name lives exactly as long
// as its handle, a handle dropped without its context current waits in the context's
// queue until the next release, and names of a destroyed context are neither counted nor
// deleted later in another context that reuses the same numbers.
#include "render/gl_names.h"

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"

namespace {

using PFNISPROC = GLboolean(APIENTRYP)(GLuint);

// Whether GL itself knows the name as an object of its kind: every kind is bound once
// (a generated name becomes an object at its first binding) and asked by its glIs* call.
struct TKindProbe {
  TGLNameKind kind;
  const char* isCall;
};
constexpr TKindProbe Probes[] = {{TGLNameKind::Texture, "glIsTexture"},
                                 {TGLNameKind::Buffer, "glIsBuffer"},
                                 {TGLNameKind::VertexArray, "glIsVertexArray"},
                                 {TGLNameKind::Framebuffer, "glIsFramebuffer"},
                                 {TGLNameKind::Renderbuffer, "glIsRenderbuffer"}};

void BindOnce(TGLNameKind kind, GLuint name)
{
  const TFramebufferCalls gl;
  switch (kind) {
    case TGLNameKind::Texture:
      glBindTexture(GL_TEXTURE_2D, name);
      glBindTexture(GL_TEXTURE_2D, 0);
      break;
    case TGLNameKind::Buffer:
      glBindBuffer(GL_ARRAY_BUFFER, name);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      break;
    case TGLNameKind::VertexArray:
      glBindVertexArray(name);
      glBindVertexArray(0);
      break;
    case TGLNameKind::Framebuffer: {
      GLint bound = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
      gl.bindFramebuffer(GL_FRAMEBUFFER, name);
      gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
      break;
    }
    case TGLNameKind::Renderbuffer:
      gl.bindRenderbuffer(GL_RENDERBUFFER, name);
      gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
      break;
  }
}

bool KnownToGL(const TKindProbe& probe, GLuint name)
{
  const auto is = reinterpret_cast<PFNISPROC>(GLGetProcAddress(probe.isCall));
  EXPECT_NE(is, nullptr) << probe.isCall;
  return is && is(name) == GL_TRUE;
}

TGLNameHandle Make(TGLNameKind kind)
{
  switch (kind) {
    case TGLNameKind::Texture: return TGLTexture::Generate();
    case TGLNameKind::Buffer: return TGLBuffer::Generate();
    case TGLNameKind::VertexArray: return TGLVertexArray::Generate();
    case TGLNameKind::Framebuffer: return TGLFramebuffer::Generate();
    case TGLNameKind::Renderbuffer: return TGLRenderbuffer::Generate();
  }
  return {};
}

class GLNames : public GLTest {};

TEST_F(GLNames, EachKindLivesAsLongAsItsOnlyHandle)
{
  for (const TKindProbe& probe : Probes) {
    const int64_t before = GLNamesAlive();
    TGLNameHandle handle = Make(probe.kind);
    const GLuint name = handle.Name();
    ASSERT_NE(name, 0u) << probe.isCall;
    BindOnce(probe.kind, name);
    EXPECT_TRUE(KnownToGL(probe, name));
    EXPECT_EQ(GLNamesAlive(), before + 1);

    // A move hands the name over; the emptied handle gives nothing back.
    TGLNameHandle moved = std::move(handle);
    EXPECT_EQ(handle.Name(), 0u);
    handle.Reset();
    EXPECT_TRUE(KnownToGL(probe, name)) << "the moved-from handle deleted the name";
    EXPECT_EQ(moved.Name(), name);

    // Assigning over a held name gives the old one back first.
    moved = Make(probe.kind);
    EXPECT_FALSE(KnownToGL(probe, name)) << probe.isCall;
    EXPECT_EQ(GLNamesAlive(), before + 1);
    moved.Reset();
    EXPECT_EQ(GLNamesAlive(), before);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLNames, DroppedWithoutItsContextWaitsForTheNextRelease)
{
  const int64_t before = GLNamesAlive();
  TGLTexture texture = TGLTexture::Generate();
  const GLuint name = texture.Name();
  BindOnce(TGLNameKind::Texture, name);

  GLDeactivateContext();
  texture.Reset();  // no context current: nothing may call GL
  EXPECT_EQ(GLNamesAlive(), before + 1) << "queued names are still alive";
  GLActivateContext(dc, rc);
  EXPECT_TRUE(KnownToGL(Probes[0], name));

  GLReleaseQueuedNames();
  EXPECT_FALSE(KnownToGL(Probes[0], name));
  EXPECT_EQ(GLNamesAlive(), before);
}

TEST_F(GLNames, NamesOfADestroyedContextDieWithIt)
{
  const int64_t before = GLNamesAlive();
  TGLBuffer held = TGLBuffer::Generate();
  TGLTexture queued = TGLTexture::Generate();
  ASSERT_TRUE(held && queued);
  GLDeactivateContext();
  queued.Reset();
  GLDestroyContext(rc);
  rc = nullptr;
  EXPECT_EQ(GLNamesAlive(), before) << "held and queued names went with the context";
  EXPECT_EQ(held.Name(), 0u) << "a name of a destroyed context must read as none";

  // A new context hands out the same numbers again; the old handle must not free them.
  std::string error;
  rc = GLCreateContext(dc, TGLContextRequest{}, nullptr, error);
  ASSERT_NE(rc, nullptr) << error;
  GLActivateContext(dc, rc);
  TGLBuffer fresh = TGLBuffer::Generate();
  BindOnce(TGLNameKind::Buffer, fresh.Name());
  held.Reset();
  GLReleaseQueuedNames();
  EXPECT_TRUE(KnownToGL(Probes[1], fresh.Name()));
  EXPECT_EQ(GLNamesAlive(), before + 1);
}

}  // namespace
