/*
 * Renders the patients' images and volume slices with OpenGL into an off-screen framebuffer and
 * copies the pixels into a Bitmap. DrawBitmaps serves the display and DrawBitmapsForEdgelock a
 * freely placed, turned window; both choose what to draw and hand a view and a draw function to
 * RenderScene, which owns the OpenGL sequence. SetContext has to come first, as both return false
 * without a rendering context. The display's last frame is kept with a key of what it showed, and
 * each image keeps its texture until its pixels change.
 */
#include "app/display2d/image_layer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "app/display2d/display_mapping.h"
#include "app/settings/settings_values.h"
#include "document/patient/patient.h"
#include "framework/files/content_hash.h"
#include "image/record/raw_image.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/matrix_stack.h"
#include "render/primitives/manipulators.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "volume/slices/vol_slice.h"

// These switches act on the display frame. While FlickerOn is set, the selected image is shown
// when FlickerPhase is true and left out when it is false.
bool FlickerOn = false;
bool FlickerPhase = false;
bool CheckerOn = false;
bool ClipBoxVisible = false;

namespace {

// The context is current for the scope.
class TContextScope {
public:
  // The destructor gives the context up on early returns and exceptions too. Copying is barred
  // because a copy would deactivate it a second time.
  TContextScope(HDC dc, HGLRC rc) { GLActivateContext(dc, rc); }
  ~TContextScope() { GLDeactivateContext(); }
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;
};

// The patient's images, last first; with comparison the selected one is left out while
// flicker hides it and is drawn as a checkerboard while that is on.
void AppendImages(const TQXPatient& patient, bool comparison,
                  std::vector<std::pair<TRawImage*, int32_t>>& images)
{
  // Going backwards puts child 0 at the end of the list, so it is drawn after its siblings.
  for (int32_t i = patient.ChildCount() - 1; i >= 0; --i) {
    TRadChild* child = patient.Child(i);
    if (!child->IsImageRecord()) continue;
    if (child == patient.SelectedChild && comparison) {
      if (FlickerOn && !FlickerPhase) continue;
      images.emplace_back(static_cast<TRawImage*>(child), CheckerOn ? CheckerSquares : 0);
    } else {
      images.emplace_back(static_cast<TRawImage*>(child), 0);
    }
  }
}

// The visible slices of every visible patient, in list order: they lie under the images.
std::vector<TVolSlice*> VisibleSlices(const std::vector<TQXPatient*>& theList, TQXPatient* topMost)
{
  std::vector<TVolSlice*> slices;
  auto append = [&slices](const TQXPatient& patient) {
    for (int32_t i = 0; i < patient.ChildCount(); ++i)
      if (auto* slice = dynamic_cast<TVolSlice*>(patient.Child(i)); slice && slice->visible())
        slices.push_back(slice);
  };
  for (TQXPatient* p : theList)
    if (p && p->Visible) append(*p);
  // A topMost patient that is also in the list was handled above; the search keeps its slices from
  // being added twice.
  if (topMost && topMost->Visible &&
      std::find(theList.begin(), theList.end(), topMost) == theList.end())
    append(*topMost);
  return slices;
}

}  // namespace

TImageLayer::TImageLayer() = default;

TImageLayer::~TImageLayer()
{
  ReleaseFramebuffer();
}

void TImageLayer::ReleaseFramebuffer()
{
  // The framebuffer name belongs to rc_, so it is deleted with that context current. The
  // destructor calls this, hence the exception is caught here: one leaving a destructor would end
  // the program.
  if (rc_ && framebuffer_) {
    try {
      const TContextScope current(dc_, rc_);
      framebuffer_.Reset();
    } catch (const std::exception&) {
      // It goes with its context.
    }
  }
  framebuffer_.Reset();
}

// Returns the image's texture, remade when needed, and must run with the context current. The
// address and size of the stream are compared first because that is cheap; the hash is computed
// when the stream differs or the textures are marked stale.
uint32_t TImageLayer::TextureOf(TRawImage& image)
{
  TRawImage::TKeptTexture& kept = image.keptTexture;
  const bool sameStream =
      kept.texture && kept.texels == image.aMS.Memory() && kept.size == image.aMS.Size();
  if (sameStream && !texturesStale_) return kept.texture.Name();
  const uint64_t hash = ContentHash(image.aMS.Memory(), size_t(image.aMS.Size()));
  // Pixels edited in place keep their address and size, so the hash alone tells whether a stale
  // texture still fits.
  if (sameStream && kept.hash == hash) return kept.texture.Name();
  // Dropping the old texture first avoids holding both at once. Should CreateTexture throw, the
  // empty handle makes the next call start afresh.
  kept.texture.Reset();
  kept.texture = image.CreateTexture();
  kept.texels = image.aMS.Memory();
  kept.size = image.aMS.Size();
  kept.hash = hash;
  return kept.texture.Name();
}

void TImageLayer::SetContext(HDC dc, HGLRC rc)
{
  // Has to precede the assignments, because the framebuffer must be released in the context that
  // made it.
  ReleaseFramebuffer();
  dc_ = dc;
  rc_ = rc;
  // Makes the next frame check the shader programs again and keeps the frame of the former context
  // from being reused.
  rendererReady_ = false;
  contentValid_ = false;
}

std::vector<std::pair<TRawImage*, int32_t>> TImageLayer::DrawingOrder(
    const std::vector<TQXPatient*>& theList, TQXPatient* topMost, bool drawAll,
    bool comparison) const
{
  std::vector<std::pair<TRawImage*, int32_t>> images;
  // The list is walked backwards so that its first patient is drawn last among the others; topMost
  // follows after all of them. Without drawAll just topMost's images are taken.
  if (drawAll)
    for (auto p = theList.rbegin(); p != theList.rend(); ++p)
      if (*p && *p != topMost && (*p)->Visible) AppendImages(**p, false, images);
  if (topMost && topMost->Visible) AppendImages(*topMost, comparison, images);
  return images;
}

// Reuses the last frame when nothing in its key has changed, else renders and stores a new one.
// When it returns false, target keeps its former pixels.
bool TImageLayer::DrawBitmaps(Bitmap& target, const TDisplayMapping& mapping, bool drawAll,
                              const std::vector<TQXPatient*>& theList, TQXPatient* topMost)
{
  if (!rc_) return false;
  const auto images = DrawingOrder(theList, topMost, drawAll, true);
  TRawImage* clipBoxImage = nullptr;
  if (ClipBoxVisible && topMost && topMost->Visible && topMost->SelectedChild &&
      topMost->SelectedChild->IsImageRecord() && topMost->SelectedChild->visible())
    clipBoxImage = static_cast<TRawImage*>(topMost->SelectedChild);

  // Flicker and checkerboard enter the key through the image list: a hidden image is missing from
  // it and a checkered one has another squares value. A change of texels alone does not alter the
  // key.
  TFrameKey key{mapping.width,          mapping.height,    mapping.zoom, mapping.scrollX,
                mapping.scrollY,        mapping.drawScale, mapping.ppmm, {},
                clipBoxImage != nullptr};
  for (const auto& [image, squares] : images)
    key.images.push_back({image, image->theMatrix, image->clip, image->opacity(), image->visible(),
                          int32_t(image->blendingMode), squares});
  const std::vector<TVolSlice*> slices = VisibleSlices(theList, topMost);
  // Slices are not part of the key, so a frame with slices is rendered each time. frameHasSlices_
  // forces one more rendering after the last slice has gone, which would otherwise stay in the
  // picture.
  if (contentValid_ && key == frameKey_ && slices.empty() && !frameHasSlices_) {
    target = frame_;
    return true;
  }
  // Images no longer drawn give their textures back (freed as the frame starts).
  for (const TQXPatient* patient : theList)
    if (patient)
      for (int32_t i = 0; i < patient->ChildCount(); ++i)
        if (TRadChild* child = patient->Child(i); child->IsImageRecord() &&
            std::none_of(images.begin(), images.end(),
                         [child](const auto& entry) { return entry.first == child; }))
          static_cast<TRawImage*>(child)->keptTexture.texture.Reset();
  // A failed rendering leaves the stored frame and its key as they were.
  if (!Render(target, mapping, images, clipBoxImage, slices)) return false;
  frameHasSlices_ = !slices.empty();
  frame_ = target;
  frameKey_ = std::move(key);
  contentValid_ = true;
  // Counts real renderings; frames answered from the store are not included.
  ++renderCount_;
  return true;
}

// The shader programs in the main context, once.
void TImageLayer::PrepareRenderer()
{
  if (rendererReady_) return;
  if (!ModelViewStack) InitRenderFoundation();
  // Programs of an earlier context are no names in this one.
  const uint32_t texture = ShaderProgramTable[ProgTexture].handle;
  GLint linked = 0;
  if (texture != 0) {
    // Clears older errors so that the check after the query speaks of this query alone.
    while (glGetError() != GL_NO_ERROR) {}
    glGetProgramiv(texture, GL_LINK_STATUS, &linked);
    // A handle unknown to this context raises an error, which counts as not linked. The texture
    // program stands for the whole table: if it is missing, all programs are built.
    if (glGetError() != GL_NO_ERROR) linked = 0;
  }
  if (!linked) {
    AssignShaderSources();
    BuildShaderPrograms();
  }
  rendererReady_ = true;
}

bool TImageLayer::Render(Bitmap& target, const TDisplayMapping& mapping,
                         const std::vector<std::pair<TRawImage*, int32_t>>& images,
                         TRawImage* clipBoxImage, const std::vector<TVolSlice*>& slices)
{
  // World coordinates are data units, y down as on the canvas.
  const double ds = mapping.drawScale;
  // Dividing by drawScale turns the window from logical into data units; with a scale of 2, an
  // origin of 200 becomes 100.
  const double x = mapping.WindowOriginX() / ds, y = mapping.WindowOriginY() / ds;
  const double ex = (mapping.WindowOriginX() + mapping.WindowExtentX()) / ds;
  const double ey = (mapping.WindowOriginY() + mapping.WindowExtentY()) / ds;
  const auto view = [&] {
    // The smaller y is passed as the top edge, which makes y grow downwards.
    ProjectionStack->Ortho(x, ex, ey, y, 4000, -4000);
    ModelViewStack->LookAt(x, y, 1500, x, y, 0, 0, 1, 0);
    // Undoes the sideways shift of LookAt, so that just the move along z remains and Ortho can use
    // the window's data coordinates directly.
    ModelViewStack->Translate(x, y, 0);
  };
  // Background, slices, images and clipping box follow each other from back to front. Returning
  // true even without images lets an empty display still show its background.
  const auto draw = [&] {
    const TViewSettings& v = ViewSettings;
    GLDrawBackground(v.backgroundStyle, v.backgroundGradientStyle, v.backgroundColors[0],
                     v.backgroundColors[1], v.backgroundColors[2]);
    for (TVolSlice* slice : slices) slice->DrawOgl2D(false);
    DrawImages(images, true);
    if (clipBoxImage) clipBoxImage->DrawClippingBox(true);
    return true;
  };
  return RenderScene(target, mapping.width, mapping.height, view, draw);
}

bool TImageLayer::DrawBitmapsForEdgelock(Bitmap& target, double x, double y, double extentW,
                                         double extentH, double theAngle, bool drawAll,
                                         const std::vector<TQXPatient*>& theList,
                                         TQXPatient* topMost, TRadChild* referenceObject)
{
  if (!rc_) return false;
  std::vector<std::pair<TRawImage*, int32_t>> images;
  std::vector<TVolSlice*> slices;
  // The reference image is drawn alone when neither drawAll nor topMost asks for patients. In the
  // other case comparison is off, so flicker and checkerboard do not affect the result.
  if (drawAll || topMost || !referenceObject || !referenceObject->IsImageRecord()) {
    images = DrawingOrder(theList, topMost, drawAll, false);
    slices = VisibleSlices(theList, topMost);
  } else {
    images.emplace_back(static_cast<TRawImage*>(referenceObject), 0);
  }
  // Moves (x, y) to the middle of the target and turns the scene about it. An extent of 200 by 100
  // shows -100 .. 100 across and -50 .. 50 down.
  const auto view = [&] {
    ProjectionStack->Ortho(-extentW / 2, extentW / 2, extentH / 2, -extentH / 2, 4000, -4000);
    ModelViewStack->LookAt(0, 0, 1500, 0, 0, 0, 0, 1, 0);
    ModelViewStack->Rotate(theAngle, 0, 0, 1);
    ModelViewStack->Translate(-x, -y, 0);
  };
  return RenderScene(target, target.Width(), target.Height(), view, [&] {
    bool drew = false;
    for (TVolSlice* slice : slices) drew |= slice->DrawOgl2D(false);
    // DrawImages stands before the || so that the images are drawn even when a slice already was.
    // If nothing was drawn, the caller gets false and an unchanged target.
    return DrawImages(images, false) || drew;
  });
}

bool TImageLayer::DrawImages(const std::vector<std::pair<TRawImage*, int32_t>>& images,
                             bool displayFrame)
{
  bool drew = false;
  for (const auto& [image, squares] : images) drew |= image->DrawOgl(squares, TextureOf(*image));
  // A frame for edgelock may hold a single image, so it leaves the mark set; otherwise the
  // remaining images would miss their hash check.
  if (displayFrame) texturesStale_ = false;
  return drew;
}

// Draws one frame of W by H pixels and reads it back. The target is written after a successful
// drawing, so each false return leaves it untouched.
bool TImageLayer::RenderScene(Bitmap& target, int32_t W, int32_t H,
                              const std::function<void()>& view, const std::function<bool()>& draw)
{
  if (W <= 0 || H <= 0) return false;
  const TContextScope current(dc_, rc_);
  if (!glViewport) {  // a context made before the library was loaded
    GLLoadLibrary();
    GLLoadEntryPoints();
    GLLoadExtensionEntryPoints();
  }
  const TFramebufferCalls gl;
  if (!glViewport || !gl.Complete()) return false;
  // Textures reset outside a context, as DrawBitmaps does, are deleted here, where one is current.
  GLReleaseQueuedNames();
  PrepareRenderer();
  if (!framebuffer_) framebuffer_ = TGLFramebuffer::Generate();

  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  GLuint buffers[2] = {0, 0};
  // When the shaders do no gamma correction, an sRGB buffer is used and OpenGL encodes the colours
  // on writing, which GL_FRAMEBUFFER_SRGB turns on below.
  gl.MakeColourDepthRenderbuffers(buffers, ShaderGammaCorrection ? GL_RGBA8 : GL_SRGB8_ALPHA8, W, H,
                                  1);
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
  gl.AttachColourDepth(buffers);
  // Runs on the early return and on exceptions as well. Being declared after the context scope, it
  // is destroyed before it, so its calls still have a current context.
  struct TRelease {
    const TFramebufferCalls& gl;
    GLuint* buffers;
    GLint previous;
    ~TRelease()
    {
      gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
      gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      gl.deleteRenderbuffers(2, buffers);
      gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
  } release{gl, buffers, previousFramebuffer};
  if (gl.checkStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glEnable(GL_DEPTH_TEST);
  // Lets a later drawing at equal depth pass the test, so the drawing order decides between images
  // in one plane.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!ShaderGammaCorrection) glEnable(GL_FRAMEBUFFER_SRGB);
  glViewport(0, 0, W, H);

  // Both stacks start from identity for view() and are popped after drawing, which gives other
  // users their matrices back.
  ProjectionStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ModelViewStack->PushMatrix();
  ModelViewStack->LoadIdentity();
  view();
  glClearColor(1, 1, 1, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  const bool drew = draw();
  if (drew) {
    // The size_t cast keeps the product from overflowing 32 bits. The buffer is a member, so its
    // memory serves again for the next frame.
    pixels_.resize(size_t(W) * H * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_BGRA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
  if (!ShaderGammaCorrection) glDisable(GL_FRAMEBUFFER_SRGB);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (!drew) return false;

  if (target.Width() != W || target.Height() != H) target.SetSize(W, H);
  // OpenGL rows run bottom-up.
  for (int32_t r = 0; r < H; ++r) {
    uint32_t* line = target.ScanLine(H - 1 - r);
    std::memcpy(line, pixels_.data() + size_t(r) * W * 4, size_t(W) * 4);
    // Blending can leave alpha below 255 in the buffer; the bitmap is made fully opaque.
    for (int32_t c = 0; c < W; ++c) line[c] |= 0xFF000000u;
  }
  return true;
}
