#include "render/gl_contexts.h"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entry_point_counts.h"
#include "fake_gl_platform.h"
#include "render/gl_entry_points.h"

namespace {

using ::testing::HasSubstr;

void Marker() {}
void OtherMarker() {}

class GLContexts : public ::testing::Test {
protected:
  void SetUp() override
  {
    InstallGLPlatform(&fake);
    GLUnloadLibrary(false);
    LastPixelFormat = 0;
    ActivationCount = 0;
  }
  void TearDown() override
  {
    while (ActivationCount > 0) GLDeactivateContext();
    GLUnloadLibrary(false);
    LastPixelFormat = 0;
    InstallGLPlatform(nullptr);
  }
  TFakeGLPlatform fake;
};

template <typename F>
std::string AssertionText(F&& f)
{
  try {
    f();
  } catch (const EOpenGLAssertion& e) {
    return e.what();
  }
  return "no assertion";
}

template <typename F>
std::string ExceptionText(F&& f)
{
  try {
    f();
  } catch (const EOpenGLException& e) {
    return e.what();
  }
  return "no exception";
}

TEST_F(GLContexts, LoadLibraryOnceAndUnloadClearsEverything)
{
  EXPECT_TRUE(GLLoadLibrary());
  EXPECT_TRUE(GLLoadLibrary());
  EXPECT_EQ(fake.loads, 1);
  fake.contextProcs["glClear"] = Marker;
  fake.contextProcs["glBindFramebufferEXT"] = Marker;
  fake.formats[FakeDC(1)] = 7;
  GLActivateContext(FakeDC(1), FakeRC(1));
  GLDeactivateContext();
  EXPECT_NE(glClear, nullptr);
  EXPECT_NE(glBindFramebufferEXT, nullptr);
  GLUnloadLibrary(false);
  EXPECT_EQ(fake.frees, 0);
  EXPECT_FALSE(GLLibraryLoaded);
  EXPECT_EQ(wglGetProcAddress, nullptr);
  EXPECT_EQ(ResolvedCoreEntryPoints(), 0);
  EXPECT_EQ(ResolvedExtensionEntryPoints(), 0);
}

TEST_F(GLContexts, FailedLoadReportsFalse)
{
  fake.loadSucceeds = false;
  EXPECT_FALSE(GLLoadLibrary());
  EXPECT_FALSE(GLLibraryLoaded);
}

TEST_F(GLContexts, SmallLookupAnswersFallBackToTheLibraryExport)
{
  ASSERT_TRUE(GLLoadLibrary());
  fake.exports["glFlush"] = OtherMarker;
  for (intptr_t answer : {intptr_t(0), intptr_t(1), intptr_t(2), intptr_t(3), intptr_t(-1)}) {
    fake.contextProcs["glFlush"] = reinterpret_cast<TGLProc>(answer);
    EXPECT_EQ(GLGetProcAddress("glFlush"), OtherMarker) << answer;
  }
  fake.contextProcs["glFlush"] = Marker;
  EXPECT_EQ(GLGetProcAddress("glFlush"), Marker);
}

TEST_F(GLContexts, NestedActivationsMakeCurrentAndReleaseOnce)
{
  ASSERT_TRUE(GLLoadLibrary());
  for (int i = 0; i < 3; ++i) GLActivateContext(FakeDC(1), FakeRC(1));
  EXPECT_EQ(ActivationCount, 3);
  EXPECT_EQ(fake.makeCurrentCalls, 1);
  for (int i = 0; i < 3; ++i) GLDeactivateContext();
  EXPECT_EQ(fake.makeCurrentCalls, 2);
  EXPECT_EQ(fake.currentRC, nullptr);
  // Out of the registry: it can be deleted.
  GLDestroyContext(FakeRC(1));
  EXPECT_EQ(fake.deletes, 1);
}

TEST_F(GLContexts, AssertionsKeepTheirTextsAndLeaveStateUnchanged)
{
  EXPECT_THAT(AssertionText([] { GLActivateContext(nullptr, FakeRC(1)); }),
              HasSubstr("DC must not be 0"));
  EXPECT_THAT(AssertionText([] { GLActivateContext(FakeDC(1), nullptr); }),
              HasSubstr("RC must not be 0"));
  EXPECT_THAT(AssertionText([] { GLDeactivateContext(); }), HasSubstr("Unbalanced deactivation."));
  GLActivateContext(FakeDC(1), FakeRC(1));
  EXPECT_THAT(AssertionText([] { GLActivateContext(FakeDC(1), FakeRC(2)); }),
              HasSubstr("Incoherent DC/RC pair."));
  EXPECT_EQ(ActivationCount, 1);
  EXPECT_THAT(AssertionText([] { GLDestroyContext(FakeRC(1)); }),
              HasSubstr("Active contexts cannot be deleted."));
  EXPECT_EQ(fake.deletes, 0);
  GLDeactivateContext();
  EXPECT_THAT(AssertionText([] { GLDeactivateContext(); }), HasSubstr("gl_contexts.cpp, line"));
}

TEST_F(GLContexts, ActivationFromAnotherThreadFailsThePairCheck)
{
  GLActivateContext(FakeDC(1), FakeRC(1));
  std::string text;
  std::thread other([&] { text = AssertionText([] { GLActivateContext(FakeDC(2), FakeRC(2)); }); });
  other.join();
  EXPECT_THAT(text, HasSubstr("Incoherent DC/RC pair."));
}

TEST_F(GLContexts, ContextLeftInTheRegistryIsRefusedEverywhere)
{
  GLActivateContext(FakeDC(9), FakeRC(9));
  // The window system reports another current context at the last
  // deactivation, so that one is removed and RC 9 stays registered for good
  // (no other test uses RC 9).
  fake.currentRC = FakeRC(3);
  GLDeactivateContext();
  EXPECT_EQ(ExceptionText([] { GLActivateContext(FakeDC(9), FakeRC(9)); }),
            "Rendering context already active in another thread.");
  EXPECT_EQ(ActivationCount, 0);
  EXPECT_EQ(ExceptionText([] { GLDestroyContext(FakeRC(9)); }),
            "Cannot delete rendering context. It is still in use by another thread.");
  EXPECT_EQ(fake.deletes, 0);
}

TEST_F(GLContexts, WindowSystemFailuresRaiseTheirTexts)
{
  fake.makeCurrentSucceeds = false;
  EXPECT_EQ(ExceptionText([] { GLActivateContext(FakeDC(1), FakeRC(1)); }),
            "wglMakeCurrent failed");
  EXPECT_EQ(ActivationCount, 0);
  fake.makeCurrentSucceeds = true;
  GLActivateContext(FakeDC(1), FakeRC(1));
  fake.makeCurrentSucceeds = false;
  EXPECT_EQ(ExceptionText([] { GLDeactivateContext(); }), "wglMakeCurrent failed");
  EXPECT_EQ(ActivationCount, 0);
  fake.deleteSucceeds = false;
  EXPECT_EQ(ExceptionText([] { GLDestroyContext(FakeRC(1)); }), "wglDeleteContext failed");
  fake.deleteSucceeds = true;
  GLDestroyContext(FakeRC(1));
  EXPECT_EQ(fake.deletes, 2);
}

TEST_F(GLContexts, EntryPointsReloadOnlyWhenThePixelFormatChanges)
{
  ASSERT_TRUE(GLLoadLibrary());
  fake.formats[FakeDC(1)] = 7;
  fake.formats[FakeDC(2)] = 7;
  fake.formats[FakeDC(3)] = 9;
  fake.contextProcs["glClear"] = Marker;
  GLActivateContext(FakeDC(1), FakeRC(1));
  GLDeactivateContext();
  EXPECT_EQ(LastPixelFormat, 7);
  EXPECT_EQ(glClear, reinterpret_cast<PFNGLCLEARPROC>(Marker));
  const int afterFirst = fake.lookups;
  EXPECT_EQ(afterFirst, GLCoreEntryPointCount + GLExtensionEntryPointCount);
  GLActivateContext(FakeDC(2), FakeRC(2));
  GLDeactivateContext();
  EXPECT_EQ(fake.lookups, afterFirst);
  fake.contextProcs["glClear"] = OtherMarker;
  GLActivateContext(FakeDC(3), FakeRC(3));
  GLDeactivateContext();
  EXPECT_EQ(LastPixelFormat, 9);
  EXPECT_EQ(glClear, reinterpret_cast<PFNGLCLEARPROC>(OtherMarker));
}

// After an unload (a failed 3D set-up) a new load with the same pixel format
// must resolve the entry points again instead of leaving them empty.
TEST_F(GLContexts, ReloadAfterUnloadResolvesAgainForTheSameFormat)
{
  ASSERT_TRUE(GLLoadLibrary());
  fake.formats[FakeDC(1)] = 7;
  fake.contextProcs["glClear"] = Marker;
  GLActivateContext(FakeDC(1), FakeRC(1));
  GLDeactivateContext();
  GLUnloadLibrary(false);
  EXPECT_EQ(glClear, nullptr);
  ASSERT_TRUE(GLLoadLibrary());
  GLActivateContext(FakeDC(1), FakeRC(1));
  GLDeactivateContext();
  EXPECT_EQ(glClear, reinterpret_cast<PFNGLCLEARPROC>(Marker));
}

TEST_F(GLContexts, PixelFormatRequestAsksForTheStandardFormat)
{
  EXPECT_TRUE(GLSetPixelFormat(FakeDC(1)));
  EXPECT_EQ(fake.chosen.colorBits, 32);
  EXPECT_EQ(fake.chosen.alphaBits, 8);
  EXPECT_EQ(fake.chosen.depthBits, 24);
  EXPECT_EQ(fake.chosen.stencilBits, 8);
}

}  // namespace
