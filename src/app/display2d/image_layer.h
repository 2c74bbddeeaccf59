#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/vector_types.h"
#include "platform/bitmap.h"
#include "platform/gl/gl_platform.h"
#include "render/gl_names.h"

class TDisplayMapping;
class TQXPatient;
class TRadChild;
class TRawImage;
class TVolSlice;

// Comparison display of the selected image (set by the comparison commands): flicker
// hides it while the phase is off, the checkerboard draws it in CheckerSquares squares.
extern bool FlickerOn;
extern bool FlickerPhase;
extern bool CheckerOn;
inline constexpr int32_t CheckerSquares = 10;
// "Clip Object": the selected record's clipping box is shown, in the 2D display and in
// the 3D view, and its edges and faces can be dragged.
extern bool ClipBoxVisible;

// The image layer of the 2D display: the images of the open patients rendered with
// OpenGL into an off-screen frame buffer at the paint box's pixel size and read back.
// The last frame is kept: until Invalidate, while nothing it was drawn from changed (view,
// images' placement and visibility, comparison flags), it is copied instead of rendered
// again, so that a drag repaints at the cost of the tracings alone. The images' textures are
// kept as well, so that a new view, or a redraw that left an image's texels as they were,
// renders without uploading them again.
class TImageLayer {
public:
  TImageLayer();
  ~TImageLayer();
  TImageLayer(const TImageLayer&) = delete;
  TImageLayer& operator=(const TImageLayer&) = delete;

  // The rendering context (the main one); without it nothing is drawn. The frame buffer
  // made in the earlier context is deleted while that context still exists.
  void SetContext(HDC dc, HGLRC rc);
  bool HasContext() const { return rc_ != nullptr; }
  // The images' pixels may have changed: the next frame is rendered, and a kept texture
  // is used only when its texels are still the same.
  void Invalidate()
  {
    contentValid_ = false;
    texturesStale_ = true;
  }

  // Draws the visible slices of the visible patients of theList into target, whose size
  // is the mapping's (sampled afresh: a frame with slices is never kept), and over them
  // the images of those patients (drawAll) and of topMost. False, leaving target as it
  // was, without a context or frame buffer.
  bool DrawBitmaps(Bitmap& target, const TDisplayMapping& mapping, bool drawAll,
                   const std::vector<TQXPatient*>& theList, TQXPatient* topMost);
  // Renders into the whole of target (its size is the pixel size) the window of extentW
  // x extentH data units centred on (x, y), turned by theAngle degrees about the view
  // axis, without background, checkerboard, flicker or clipping box: the slices and images
  // of theList and topMost as DrawBitmaps does, or only referenceObject when it is an image
  // and neither drawAll nor topMost is given. False, target untouched, when nothing drew.
  bool DrawBitmapsForEdgelock(Bitmap& target, double x, double y, double extentW, double extentH,
                              double theAngle, bool drawAll,
                              const std::vector<TQXPatient*>& theList, TQXPatient* topMost,
                              TRadChild* referenceObject);
  // Frames rendered with OpenGL since creation (the rest were copied).
  int32_t RenderCount() const { return renderCount_; }

private:
  struct TImageKey {
    const TRawImage* image;
    TMatrix4d matrix;
    std::array<std::array<double, 3>, 2> clip;
    double opacity;
    bool visible;
    int32_t blending;
    int32_t squares;
    bool operator==(const TImageKey&) const = default;
  };
  struct TFrameKey {
    int32_t width = 0, height = 0, zoom = 0, scrollX = 0, scrollY = 0, drawScale = 0;
    double ppmm = 0;
    std::vector<TImageKey> images;
    bool clipBox = false;
    bool operator==(const TFrameKey&) const = default;
  };
  // The images in drawing order with the checkerboard squares each is drawn with; only with
  // comparison do flicker and the checkerboard act on topMost's selected image.
  std::vector<std::pair<TRawImage*, int32_t>> DrawingOrder(const std::vector<TQXPatient*>& theList,
                                                           TQXPatient* topMost, bool drawAll,
                                                           bool comparison) const;
  bool Render(Bitmap& target, const TDisplayMapping& mapping,
              const std::vector<std::pair<TRawImage*, int32_t>>& images, TRawImage* clipBoxImage,
              const std::vector<TVolSlice*>& slices);
  // Draws the images with their kept textures; true when any drew. A display frame also
  // ends the check of changed texels.
  bool DrawImages(const std::vector<std::pair<TRawImage*, int32_t>>& images, bool displayFrame);
  // Renders W x H pixels off screen: the matrices set by view, white, then draw; the
  // pixels are read into target only when draw reports a drawing.
  bool RenderScene(Bitmap& target, int32_t W, int32_t H, const std::function<void()>& view,
                   const std::function<bool()>& draw);
  void PrepareRenderer();
  void ReleaseFramebuffer();
  // The image's kept texture, made again when missing or (after Invalidate) when its
  // texels changed (needs the context current).
  uint32_t TextureOf(TRawImage& image);

  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
  TGLFramebuffer framebuffer_;
  bool rendererReady_ = false;
  std::vector<uint8_t> pixels_;
  Bitmap frame_;
  TFrameKey frameKey_;
  bool contentValid_ = false;
  bool frameHasSlices_ = false;  // the kept frame shows slices, which change unseen
  bool texturesStale_ = false;
  int32_t renderCount_ = 0;
};
