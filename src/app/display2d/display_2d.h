#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display2d/display_links.h"
#include "app/display2d/display_navigation.h"
#include "app/display2d/display_painting.h"
#include "app/display2d/page_layout.h"
#include "platform/bitmap.h"
#include "platform/canvas_font.h"
#include "platform/gl/gl_platform.h"

class QPainter;
class QRectF;
class QScrollBar;
class TDisplayPaintBox;
class TDisplayTool;
class TImageLayer;
class TOpenPatients;
class TRadiograph;
class TRectangle;
struct TDisplayMouse;
struct TShapeCanvas;

// What the 2D mouse tools tell the painting: the current tool, a drag in progress and
// what it drags, the page layout being moved, and the rotation centre (data units).
struct TDisplayToolState {
  // 1 Select / Move, 2 Zoom, 3 Translate, 4 Rotate, 10 Page Translate, 11 Orbit
  int32_t tool2D = 0;
  bool toolDragging = false;
  int32_t chooserMode = 0;  // 4: a point marker is being dragged
  int32_t movingPage = 0;
  TFloatPoint rotationPt;
};

// The 2D display of the main window: a paint box showing the images and tracings of the
// open patients at true millimetre scale, with its two scroll bars. Each frame is
// composed off screen in DisplayBitmap and shown in one copy; the mouse tools draw on
// OverlayBitmap and show it with BltDisplay. The paint box's mouse events go to the
// installed tool. The navigation operations end with a redraw unless stated.
class TDisplay2D : public QWidget {
  Q_OBJECT
public:
  TDisplay2D(TOpenPatients& patients, QWidget* parent = nullptr);
  ~TDisplay2D() override;

  // Mapping and navigation state; SetMapping refreshes the mapping from the paint box
  // size, the monitor's pixels per millimetre and the canvas scale, and hands the zoom
  // to the drawing code (pens sized in screen units).
  const TDisplayMapping& Mapping() const { return nav_.Mapping(); }
  TDisplayNavigation& Navigation() { return nav_; }
  void SetMapping();
  // The display font of the view settings at the current mapping's drawing scale.
  TCanvasFont PictureFont() const;
  int32_t Zoom2D() const { return nav_.Zoom(); }

  // Requests a freshly composed frame (the program's redraw entry in 2D). Outside a
  // tool's drag the images are rendered again (their textures reused where their texels
  // are unchanged); during one the image layer is reused while the view and the images'
  // placement stay.
  void DrawDisplay();
  // Composes a frame into DisplayBitmap now, layer by layer: white, images, page
  // outlines, tracings, the current dataset's markers, the tool handles, the rotation
  // centre, the grid, the protractor, the search segments; and shows it.
  void Draw2DDisplay();
  // Shows src (DisplayBitmap or OverlayBitmap) on the paint box without composing.
  void BltDisplay(const Bitmap& src);
  Bitmap& DisplayBitmap() { return displayBitmap_; }
  Bitmap& OverlayBitmap() { return overlayBitmap_; }
  QWidget* PaintBox() const;

  // The main rendering context for the image layer (null: the images are not drawn).
  void SetRenderingContext(HDC dc, HGLRC rc);
  TImageLayer& ImageLayer() { return *imageLayer_; }
  // The grey picture about a digitized point for edge locking: the window of extentW x
  // extentH data units about (x, y), turned by theAngle degrees, rendered into the whole
  // of target from the open patients' images (the current patient's, every visible
  // patient's with drawAll, or only the reference image without either). False, target
  // untouched, when no image drew.
  bool DrawBitmapsForEdgelock(Bitmap& target, double x, double y, double extentW, double extentH,
                              double theAngle, bool drawAll, bool withCurrent);
  // The 2D picture of the data rectangle (left, top) + (width, height) drawn over the
  // whole of target, whose size is the picture's in pixels: white, the images, the
  // tracings and measurements, then the grid when shown and the rotation centre when
  // asked. As printed (printAll: the other visible patients too, images and tracings)
  // or as on the screen (every visible patient).
  // With datasets (the extended report's tracing): those datasets alone, the first on
  // top, and the images of their patients, the current patient's on top.
  struct TPictureOptions {
    bool printed = false;
    bool printAll = true;
    bool rotationPoint = false;
    // The grid under the tracings (vector pictures) rather than over them.
    bool gridUnder = false;
    const std::vector<TRadiograph*>* datasets = nullptr;
  };
  void DrawPicture(Bitmap& target, double left, double top, double width, double height,
                   const TPictureOptions& options);
  // The same picture on a page (printer, PDF or SVG), over the rectangle page of the
  // painter's coordinates: the images composed into a bitmap of imageWidth x imageHeight
  // pixels stretched over it, the tracings, grid and rotation centre as vector shapes,
  // clipped to it. Lines of one pixel are one 300th of an inch wide.
  void DrawPictureOn(QPainter& painter, const QRectF& page, double left, double top,
                     double width, double height, int32_t imageWidth, int32_t imageHeight,
                     const TPictureOptions& options);
  // Asks the printer for the page layouts' sizes again.
  void UpdatePrinterData();
  const TPrinterLayout& PrinterLayout() const { return printerLayout_; }

  // The mouse tools' layers and the zoom box, installed by the window before the first
  // frame. Links throws std::logic_error while they are not installed.
  void InstallLinks(const TDisplay2DLinks& links);
  const TDisplay2DLinks& Links() const;

  // The mouse tool receiving the paint box's events; null: none. Not owned.
  void SetTool(TDisplayTool* tool) { tool_ = tool; }
  TDisplayTool* Tool() const { return tool_; }
  TDisplayToolState ToolState;

  // Navigation. A new view keeps the images' textures.
  void ZoomCenterInDisplay(int32_t aZ, int32_t X, int32_t Y);
  void CenterInDisplayRobust(int32_t X, int32_t Y);
  void PanDisplay(int32_t dx, int32_t dy);
  // Does not redraw.
  void SetPanDisplay(TFloatPoint mapP, int32_t devX, int32_t devY, bool& overshootX,
                     bool& overshootY);
  void ZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Step the zoom through the zoom list and show it; they do not redraw.
  void ZoomIn();
  void ZoomOut();
  // One zoom step in or out about the display centre, redrawn (the zoom actions and
  // the mouse wheel).
  void ZoomInOut(bool zoomIn);
  // Zooms to aZ keeping the point at the display's centre, redrawn (the mouse wheel).
  void ZoomAboutCentre(int32_t aZ);
  void FitAll();
  // Fits the current dataset when it and its patient are visible.
  void ActionViewBestFitExecute();
  // An entry of the zoom box was chosen ("Fit All", "Best Fit" or a percentage).
  void ZoomCBClick(const std::string& text);
  // Enter in the zoom box: applies a valid typed zoom; false (the box should show the
  // current zoom again) after the range message.
  bool ZoomCBEnter(const std::string& text);
  // The Zoom tool.
  void ZoomInDown(const TDisplayMouse& mouse);
  void ZoomInMove(const TDisplayMouse& mouse);
  void ZoomInUp(const TDisplayMouse& mouse);
  // The paint box changed size (and when the window is shown).
  void PanelDisplayResize();

  // The search segments of a fit to image edges, drawn in red over the frame.
  // BeginSearchSegments drops the last fit's; a segment shown is drawn on the shown frame
  // at once (the fit runs without returning to the event loop); the segments stay through
  // every new frame until EndSearchSegments, and after it until the next new frame.
  void BeginSearchSegments();
  void ShowSearchSegment(TFloatPoint p0, TFloatPoint p1,
                         TSearchSegmentStyle style = TSearchSegmentStyle::FitSolidRed);
  void EndSearchSegments() { searchOpen_ = false; }
  const std::vector<TSearchSegment>& SearchSegments() const { return searchSegments_; }

private:
  friend class TDisplayPaintBox;
  void PaintEvent(QWidget& box);
  // A new frame of the same images: the view moved.
  void RedrawView();
  // The mapping that shows the data rectangle (left, top) + (width, ...) on w x h pixels.
  TDisplayMapping PictureMapping(int32_t w, int32_t h, double left, double top,
                                 double width) const;
  // The images of a picture into target; the tracings, grid and rotation centre on canvas.
  void DrawPictureImages(Bitmap& target, const TDisplayMapping& mapping,
                         const TPictureOptions& options);
  void DrawPictureShapes(const TShapeCanvas& canvas, double ppmm, const TPictureOptions& options);
  // Draw2DDisplay without the repaint request (the paint event composes with it).
  void Compose();
  void MouseEvent(QEvent& event);
  void ApplyScrollBars();
  void DrawRubberBand();
  void ScrollBarMoved(bool horizontal, int32_t value);
  // Shows the current zoom in the zoom box.
  void ShowZoom() const;

  TOpenPatients& patients_;
  std::optional<TDisplay2DLinks> links_;
  TDisplayNavigation nav_;
  std::unique_ptr<TImageLayer> imageLayer_;
  TPrinterLayout printerLayout_;
  TDisplayPaintBox* box_ = nullptr;
  QScrollBar* scrollBarHorz_ = nullptr;
  QScrollBar* scrollBarVert_ = nullptr;
  Bitmap displayBitmap_;
  Bitmap overlayBitmap_;
  const Bitmap* shown_ = nullptr;
  bool composePending_ = true;
  bool applyingBars_ = false;
  TDisplayTool* tool_ = nullptr;
  std::unique_ptr<TRectangle> rubberShape_;  // the Zoom tool's rectangle while dragged
  std::vector<TSearchSegment> searchSegments_;
  bool searchOpen_ = false;
  QElapsedTimer searchShown_;  // since the search segments were last shown on the screen
};
