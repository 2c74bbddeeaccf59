// Qt implementation of the OpenGL platform: QOpenGLContext for contexts, a
// window or a QOffscreenSurface with a frame-buffer object for surfaces.

#include <QGuiApplication>
#include <QLibrary>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/gl/gl_platform.h"
#include "platform/gl/gl_surfaces.h"
#include "platform/gl/gui_application.h"

// A drawable target. When offscreen is set it owns the Qt surface and surface merely points to it;
// when it is null, surface is treated as a QWindow.
struct TGLSurface {
  QSurface* surface = nullptr;
  std::unique_ptr<QOffscreenSurface> offscreen;
  QSize size;
  // Off-screen surfaces: the frame buffer and the context it was made in.
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  // Frame-buffer objects are not shared between contexts, so the maker must be remembered both for
  // binding and for deletion.
  TGLContext* fboContext = nullptr;
  TGLPixelFormatInfo chosen;
};

// Owns the Qt context; deleting the handle destroys it.
struct TGLContext {
  std::unique_ptr<QOpenGLContext> context;
};

namespace {

// Calls a core profile does not offer (removed with the fixed-function pipeline).
constexpr std::string_view kCompatibilityOnly[] = {"glAccum",        "glBegin",
                                                   "glBitmap",       "glClipPlane",
                                                   "glColorPointer", "glDisableClientState",
                                                   "glDrawPixels",   "glEnableClientState",
                                                   "glEnd",          "glFeedbackBuffer",
                                                   "glLineStipple",  "glNormalPointer",
                                                   "glPassThrough",  "glPixelZoom",
                                                   "glPopMatrix",    "glPushMatrix",
                                                   "glRenderMode",   "glTexCoord2f",
                                                   "glTexCoord3d",   "glTexCoordPointer",
                                                   "glVertex3f",     "glVertexPointer",
                                                   "glWindowPos2f"};

// Extension calls and the extension that provides them.
const std::map<std::string_view, const char*>& ExtensionOf()
{
  static const std::map<std::string_view, const char*> map = {
      {"glBindFramebufferEXT", "GL_EXT_framebuffer_object"},
      {"glBindRenderbufferEXT", "GL_EXT_framebuffer_object"},
      {"glBlitFramebufferEXT", "GL_EXT_framebuffer_blit"},
      {"glCheckFramebufferStatusEXT", "GL_EXT_framebuffer_object"},
      {"glDeleteFramebuffersEXT", "GL_EXT_framebuffer_object"},
      {"glDeleteRenderbuffersEXT", "GL_EXT_framebuffer_object"},
      {"glFramebufferRenderbufferEXT", "GL_EXT_framebuffer_object"},
      {"glGenFramebuffersEXT", "GL_EXT_framebuffer_object"},
      {"glGenRenderbuffersEXT", "GL_EXT_framebuffer_object"},
      {"glRenderbufferStorageEXT", "GL_EXT_framebuffer_object"},
      {"glRenderbufferStorageMultisampleEXT", "GL_EXT_framebuffer_multisample"},
      {"glFramebufferTexture2DEXT", "GL_EXT_framebuffer_object"}};
  return map;
}

// Whether the current context offers an OpenGL call of this name (only "gl" names exist here).
bool OfferedByCurrentContext(const char* name)
{
  // Lookups depend on the calling thread's current context, so without one every name is refused.
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || std::strncmp(name, "gl", 2) != 0) return false;
  const std::string_view view(name);
  if (context->format().profile() == QSurfaceFormat::CoreProfile &&
      std::find(std::begin(kCompatibilityOnly), std::end(kCompatibilityOnly), view) !=
          std::end(kCompatibilityOnly))
    return false;
  // A name missing from the table is taken as offered; a listed one needs its extension. On a core
  // profile glBegin has already been turned away above.
  const auto ext = ExtensionOf().find(view);
  return ext == ExtensionOf().end() || context->hasExtension(ext->second);
}

// Off-screen surfaces that have not been freed, which DeleteContext searches for frame buffers
// made in the context it is about to destroy.
std::set<TGLSurface*>& LiveSurfaces()
{
  static std::set<TGLSurface*> surfaces;
  return surfaces;
}

// OpenGL's current context belongs to a thread, so the handles that mirror it do too.
thread_local TGLSurface* CurrentSurface = nullptr;
thread_local TGLContext* CurrentRC = nullptr;

TGLPixelFormatInfo FromSurfaceFormat(const QSurfaceFormat& f)
{
  TGLPixelFormatInfo info;
  // Qt reports -1 for a size that was not specified; raising it to 0 keeps three unspecified
  // channels from adding up to -3.
  info.colorBits = std::max(0, f.redBufferSize()) + std::max(0, f.greenBufferSize()) +
                   std::max(0, f.blueBufferSize());
  info.alphaBits = std::max(0, f.alphaBufferSize());
  info.depthBits = std::max(0, f.depthBufferSize());
  info.stencilBits = std::max(0, f.stencilBufferSize());
  return info;
}

// Off-screen drawing goes to the frame buffer made in MakeCurrent, so these fixed figures describe
// its RGBA8 colour and combined depth and stencil attachments, not the Qt surface.
TGLPixelFormatInfo OffscreenFormat()
{
  TGLPixelFormatInfo info;
  info.colorBits = 24;
  info.alphaBits = 8;
  info.depthBits = 24;
  info.stencilBits = 8;
  return info;
}

TGLPixelFormatInfo Describe(TGLSurface* dc)
{
  // The off-screen answer is the same before and after the frame buffer exists.
  if (dc->offscreen) return OffscreenFormat();
  return FromSurfaceFormat(dc->surface->format());
}

// Deletes the surface's frame buffer in the context that made it, then puts back the context that
// was current before. Does nothing when there is no frame buffer.
void ReleaseFramebuffer(TGLSurface* dc)
{
  if (!dc->fbo) return;
  // Saved first, because the makeCurrent call below replaces the current context.
  QOpenGLContext* previous = QOpenGLContext::currentContext();
  QSurface* previousSurface = previous ? previous->surface() : nullptr;
  if (dc->fboContext && dc->fboContext->context->makeCurrent(dc->surface)) {
    dc->fbo.reset();
    dc->fboContext->context->doneCurrent();
  } else {
    // Without its context the frame buffer cannot be deleted; the driver frees
    // it with the context.
    (void)dc->fbo.release();
  }
  dc->fboContext = nullptr;
  // If nothing was current on entry, nothing is left current.
  if (previous && previousSurface) previous->makeCurrent(previousSurface);
}

class TQtGLPlatform final : public TGLPlatform {
public:
  bool LoadLibrary(const std::string& name) override
  {
    library_.setFileName(QString::fromStdString(name));
    return library_.load();
  }

  void FreeLibrary() override { library_.unload(); }

  // The library exports every call it knows; only those the current context offers are answered.
  TGLProc LibraryExport(const char* name) override
  {
    if (!library_.isLoaded() || !OfferedByCurrentContext(name)) return nullptr;
    return reinterpret_cast<TGLProc>(library_.resolve(name));
  }

  TGLProc ContextProcAddress(const char* name) override
  {
    // Drivers may return a non-null pointer for calls they do not support, so the name is checked
    // before the lookup. Passing the check also proves that a current context exists for the next
    // line.
    if (!OfferedByCurrentContext(name)) return nullptr;
    return reinterpret_cast<TGLProc>(QOpenGLContext::currentContext()->getProcAddress(name));
  }

  bool MakeCurrent(HDC dc, HGLRC rc) override
  {
    // One null handle is enough to release, and releasing succeeds even when nothing is current.
    if (!dc || !rc) {
      if (QOpenGLContext* context = QOpenGLContext::currentContext()) context->doneCurrent();
      CurrentSurface = nullptr;
      CurrentRC = nullptr;
      return true;
    }
    // The context has to be current before a frame buffer can be created or bound in it.
    if (!rc->context->makeCurrent(dc->surface)) return false;
    if (dc->offscreen) {
      // A frame buffer from another context is unusable here; it is dropped and a new one made, so
      // its contents do not carry over.
      if (dc->fbo && dc->fboContext != rc) ReleaseFramebuffer(dc);
      if (!dc->fbo) {
        // Releasing the old frame buffer switches contexts for a while, so rc is made current
        // again before creating the new one.
        if (!rc->context->makeCurrent(dc->surface)) return false;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setInternalTextureFormat(0x8058);  // GL_RGBA8
        dc->fbo = std::make_unique<QOpenGLFramebufferObject>(dc->size, format);
        dc->fboContext = rc;
      }
      // Binding on each call sends drawing to the frame buffer instead of the off-screen surface's
      // default one.
      dc->fbo->bind();
    }
    // Recorded only once the pair is current.
    CurrentSurface = dc;
    CurrentRC = rc;
    return true;
  }

  HDC CurrentDC() override { return CurrentSurface; }
  HGLRC CurrentContext() override { return CurrentRC; }

  bool DeleteContext(HGLRC rc) override
  {
    if (!rc) return false;
    // Frame buffers made in rc go first, while it can still be made current to delete them; this
    // also clears the surfaces' pointers to it. ReleaseFramebuffer leaves the set itself alone, so
    // the loop may call it.
    for (TGLSurface* dc : LiveSurfaces())
      if (dc->fboContext == rc) ReleaseFramebuffer(dc);
    delete rc;
    return true;
  }

  int32_t PixelFormat(HDC dc) override
  {
    if (!dc) return 0;
    const TGLPixelFormatInfo info = Describe(dc);
    // The index is a one-based position in formats_. The first format seen gets 1, a different one
    // 2, and the first again gets 1.
    auto found = std::find(formats_.begin(), formats_.end(), info);
    if (found == formats_.end()) found = formats_.insert(formats_.end(), info);
    return static_cast<int32_t>(found - formats_.begin()) + 1;
  }

  bool DescribePixelFormat(HDC dc, TGLPixelFormatInfo& info) override
  {
    if (!dc) return false;
    info = Describe(dc);
    return true;
  }

  bool ChooseAndSetPixelFormat(HDC dc, const TGLPixelFormatInfo& wanted) override
  {
    if (!dc) return false;
    if (dc->offscreen) {
      // The off-screen format is fixed, so choosing only checks that depth, stencil and alpha fit:
      // a request for 32 depth bits fails against 24.
      const TGLPixelFormatInfo have = OffscreenFormat();
      return wanted.depthBits <= have.depthBits && wanted.stencilBits <= have.stencilBits &&
             wanted.alphaBits <= have.alphaBits;
    }
    auto* window = static_cast<QWindow*>(dc->surface);
    // Starting from the window's requested format keeps the settings not overwritten below.
    QSurfaceFormat format = window->requestedFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(wanted.alphaBits);
    format.setDepthBufferSize(wanted.depthBits);
    format.setStencilBufferSize(wanted.stencilBits);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    window->setFormat(format);
    // True means that the request was stored, not that the driver granted these sizes.
    return true;
  }

private:
  QLibrary library_;
  // Grows only at the end, so an index once handed out keeps its meaning.
  std::vector<TGLPixelFormatInfo> formats_;
};

// Borrowed pointer; null selects the Qt platform.
TGLPlatform* Installed = nullptr;

}  // namespace

void EnsureGuiApplication()
{
  // Qt allows one application object per process, so one created by the host program is used as it
  // is.
  if (QGuiApplication::instance()) return;
  // QGuiApplication keeps referring to argc and argv, so they must live as long as it does; hence
  // the static storage.
  static int argc = 1;
  static char name[] = "morvane";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

TGLPlatform& GLPlatform()
{
  // Built on the first call and kept, so its library and format indices survive while another
  // platform is installed.
  static TQtGLPlatform qtPlatform;
  return Installed ? *Installed : qtPlatform;
}

void InstallGLPlatform(TGLPlatform* platform)
{
  Installed = platform;
}

// Creates a surface the caller must release with GLFreeSurface; null if Qt cannot provide one. The
// frame buffer waits until MakeCurrent, because it needs a context.
HDC GLCreateOffscreenSurface(int32_t width, int32_t height)
{
  EnsureGuiApplication();
  auto dc = std::make_unique<TGLSurface>();
  dc->offscreen = std::make_unique<QOffscreenSurface>();
  dc->offscreen->create();
  if (!dc->offscreen->isValid()) return nullptr;
  dc->surface = dc->offscreen.get();
  dc->size = QSize(width, height);
  // Registered so that deleting a context can find this surface's frame buffer.
  LiveSurfaces().insert(dc.get());
  return dc.release();
}

void GLFreeSurface(HDC dc)
{
  if (!dc) return;
  // Must come before the delete, since freeing the frame buffer needs both the surface and its
  // context.
  ReleaseFramebuffer(dc);
  // Keeps CurrentDC on this thread from returning the freed handle.
  if (CurrentSurface == dc) CurrentSurface = nullptr;
  LiveSurfaces().erase(dc);
  delete dc;
}

// Returns a context the caller owns, or null with the reason in error. On failure the unique_ptr
// destroys the partly built context.
HGLRC GLCreateContext(HDC dc, const TGLContextRequest& request, HGLRC shareWith, std::string& error)
{
  EnsureGuiApplication();
  error.clear();
  if (!dc) {
    error = "No surface";
    return nullptr;
  }
  // Based on the surface's own format, since a context can only be made current on a surface with
  // a compatible one.
  QSurfaceFormat format = dc->surface->format();
  format.setVersion(request.majorVersion, request.minorVersion);
  format.setProfile(request.coreProfile ? QSurfaceFormat::CoreProfile
                                        : QSurfaceFormat::CompatibilityProfile);
  format.setRenderableType(QSurfaceFormat::OpenGL);
  auto rc = std::make_unique<TGLContext>();
  rc->context = std::make_unique<QOpenGLContext>();
  rc->context->setFormat(format);
  // Sharing takes effect only if set before create.
  if (shareWith) rc->context->setShareContext(shareWith->context.get());
  if (!rc->context->create()) {
    error = "OpenGL context creation failed";
    return nullptr;
  }
  const QSurfaceFormat actual = rc->context->format();
  // Creation can succeed with a lower version than requested. Pairs compare the major number
  // first: for a request of 3.3, 3.2 is refused and 4.1 accepted.
  if (std::make_pair(actual.majorVersion(), actual.minorVersion()) <
      std::make_pair(request.majorVersion, request.minorVersion)) {
    error = "OpenGL " + std::to_string(request.majorVersion) + "." +
            std::to_string(request.minorVersion) + " is not available (got " +
            std::to_string(actual.majorVersion()) + "." + std::to_string(actual.minorVersion()) +
            ")";
    return nullptr;
  }
  return rc.release();
}

// Tries out a format with a temporary surface and context, both destroyed on return. If creation
// fails, got and gotSamples stay untouched; otherwise they are filled in even when the answer is
// false.
bool GLProbeSurfaceFormat(int32_t samples, TGLPixelFormatInfo& got, int32_t& gotSamples)
{
  EnsureGuiApplication();
  QSurfaceFormat format;
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(8);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  // -1 leaves multisampling unspecified for requests of one sample or fewer.
  format.setSamples(samples > 1 ? samples : -1);
  format.setRenderableType(QSurfaceFormat::OpenGL);
  QOffscreenSurface surface;
  surface.setFormat(format);
  surface.create();
  QOpenGLContext context;
  context.setFormat(format);
  if (!surface.isValid() || !context.create()) return false;
  // After create, the context reports the format it obtained, not the one requested.
  const QSurfaceFormat actual = context.format();
  got = FromSurfaceFormat(actual);
  // A format without multisampling may report 0 or -1, which counts as one sample. Asking for 4
  // and getting 2 therefore answers false.
  gotSamples = std::max(1, actual.samples());
  return got.stencilBits >= 1 && gotSamples >= std::max(1, samples);
}

