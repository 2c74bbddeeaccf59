// The OpenGL description with scripted driver answers.

#include <gtest/gtest.h>

#include "fake_gl_platform.h"
#include "render/gl_entry_points.h"
#include "render/gl_shader_build.h"

namespace {

// Globals, because the GL entry points are plain function pointers and carry no fixture object to
// the fakes.
const char* FakeVersion = "";
int ProfileQueries = 0;
GLint ProfileMask = 0;

const GLubyte* APIENTRY FakeGetString(GLenum name)
{
  const char* text = name == GL_VERSION    ? FakeVersion
                     : name == GL_RENDERER ? "Fake renderer"
                                           : "Fake vendor";
  return reinterpret_cast<const GLubyte*>(text);
}

void APIENTRY FakeGetIntegerv(GLenum name, GLint* value)
{
  // Other names leave the target untouched, so only the profile query is scripted and counted.
  if (name == GL_CONTEXT_PROFILE_MASK) {
    ++ProfileQueries;
    *value = ProfileMask;
  }
}

class GLInfo : public ::testing::Test {
protected:
  void SetUp() override
  {
    InstallGLPlatform(&fake);
    glGetString = FakeGetString;
    glGetIntegerv = FakeGetIntegerv;
    ProfileQueries = 0;
    // Order as the details text prints it: RGBA type, colour, alpha, depth, accumulation and
    // stencil bits.
    fake.described = {true, 24, 8, 24, 0, 8};
  }
  void TearDown() override
  {
    // The entry points are global and would otherwise still lead to these fakes in later tests;
    // the platform pointer must go before the member it points to dies.
    GLClearEntryPoints();
    InstallGLPlatform(nullptr);
  }
  OpenGLPropertiesRec Describe(const char* version, bool& insufficient)
  {
    FakeVersion = version;
    OpenGLPropertiesRec props;
    GetOpenGLInfoText(FakeDC(1), props, insufficient);
    return props;
  }
  TFakeGLPlatform fake;
};

TEST_F(GLInfo, VersionNumberAndProfileQuery)
{
  struct Case {
    const char* version;
    GLint mask;
    float numVersion;
    int queries;
    const char* core;
  };
  // "4.6.0" reads as 4.6 * 100 = 460 and causes one profile query, whose mask decides Core: 1
  // gives True, 2 gives False. "3.1" causes no query, so its mask of 2 has no effect and Core
  // stays True. Text without a number gives 0, again without a query.
  const Case cases[] = {{"4.6.0 NVIDIA", 1, 460, 1, "True"},
                        {"4.6 (Compatibility Profile)", 2, 460, 1, "False"},
                        {"3.1 Mesa", 2, 310, 0, "True"},
                        {"garbage", 1, 0, 0, "True"},
                        {"", 1, 0, 0, "True"}};
  for (const Case& c : cases) {
    ProfileQueries = 0;
    ProfileMask = c.mask;
    // Starts true so that the check below proves the call cleared it.
    bool insufficient = true;
    const OpenGLPropertiesRec props = Describe(c.version, insufficient);
    EXPECT_EQ(props.numVersion, c.numVersion) << c.version;
    EXPECT_EQ(ProfileQueries, c.queries) << c.version;
    EXPECT_EQ(props.version, c.version);
    EXPECT_EQ(props.general, std::string("OpenGL version: ") + c.version +
                                 ". Renderer: Fake renderer. Vendor: Fake vendor. Core: " + c.core +
                                 ".");
    EXPECT_FALSE(insufficient);
  }
}

TEST_F(GLInfo, WeakPixelFormatsAreInsufficientButDescribed)
{
  bool insufficient = false;
  fake.described = {true, 16, 0, 24, 0, 8};
  EXPECT_EQ(Describe("3.3", insufficient).details,
            "RGBA pixel type, Colour Bits: 16, Alpha Bits: 0, Depth Bits: 24, Accum Bits: 0, "
            "Stencil Bits: 8.");
  EXPECT_TRUE(insufficient);
  // The second weak format has enough colour bits but is colour-index and has no stencil.
  fake.described = {false, 24, 8, 24, 64, 0};
  EXPECT_EQ(Describe("3.3", insufficient).details,
            "Colour-index pixel type, Colour Bits: 24, Alpha Bits: 8, Depth Bits: 24, Accum Bits: "
            "64, Stencil Bits: 0.");
  EXPECT_TRUE(insufficient);
}

}  // namespace
