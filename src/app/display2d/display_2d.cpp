/*
 * Shows the 2D view: composes images, tracings, page frames, grid and tool marks into a bitmap,
 * and paints that bitmap into a child widget. Most view changes refresh the mapping, change the
 * navigation state, copy it to the scroll bars and call RedrawView, which marks the frame as
 * outdated; the next paint event then runs Compose. The same drawing code also makes pictures for
 * bitmaps, reports and printers, with a mapping of their own. The links must be installed before
 * the first compose or zoom display, since both use them. Mouse events are converted to data
 * coordinates and handed to the current tool.
 */
#include "app/display2d/display_2d.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/display2d/display_canvas.h"
#include "app/display2d/display_painting.h"
#include "app/display2d/display_tool.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/print_bitmap.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/graphics/drawing_defaults.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_matrix.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

// The paint box: hands painting and mouse events to its display.
class TDisplayPaintBox : public QWidget {
public:
  TDisplayPaintBox(TDisplay2D& display, QWidget* parent) : QWidget(parent), display_(display)
  {
    setObjectName(QStringLiteral("Display"));
    // Moves are reported without a pressed button too, so tools can react to the pointer passing
    // over.
    setMouseTracking(true);
    // Tells Qt not to clear the background first, so painting has to cover the whole widget;
    // PaintEvent recomposes when the bitmap size differs from it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

protected:
  void paintEvent(QPaintEvent*) override { display_.PaintEvent(*this); }
  void resizeEvent(QResizeEvent*) override { display_.PanelDisplayResize(); }
  void mousePressEvent(QMouseEvent* event) override { display_.MouseEvent(*event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { display_.MouseEvent(*event); }
  void mouseMoveEvent(QMouseEvent* event) override { display_.MouseEvent(*event); }
  void mouseReleaseEvent(QMouseEvent* event) override { display_.MouseEvent(*event); }
  // Leave events share the handler but are not mouse events, so MouseEvent must test the type
  // before it casts.
  void leaveEvent(QEvent* event) override { display_.MouseEvent(*event); }

private:
  TDisplay2D& display_;
};

TDisplay2D::TDisplay2D(TOpenPatients& patients, QWidget* parent)
    : QWidget(parent), patients_(patients), imageLayer_(std::make_unique<TImageLayer>())
{
  setObjectName(QStringLiteral("PanelDisplay"));
  box_ = new TDisplayPaintBox(*this, this);
  scrollBarHorz_ = new QScrollBar(Qt::Horizontal, this);
  scrollBarHorz_->setObjectName(QStringLiteral("ScrollBarHorz"));
  scrollBarVert_ = new QScrollBar(Qt::Vertical, this);
  scrollBarVert_->setObjectName(QStringLiteral("ScrollBarVert"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box_, 0, 0);
  layout->addWidget(scrollBarVert_, 0, 1);
  layout->addWidget(scrollBarHorz_, 1, 0);
  connect(scrollBarHorz_, &QScrollBar::valueChanged, this,
          [this](int value) { ScrollBarMoved(true, value); });
  connect(scrollBarVert_, &QScrollBar::valueChanged, this,
          [this](int value) { ScrollBarMoved(false, value); });
  // Size and units must be in the mapping before the view can be centred, and the scroll bars take
  // their state from the result.
  SetMapping();
  nav_.ZoomCenterInDisplay(nav_.Zoom(), 0, 0);
  ApplyScrollBars();
}

// Defined here, where TImageLayer is a complete type, as the unique_ptr that owns it requires for
// deletion.
TDisplay2D::~TDisplay2D() = default;

void TDisplay2D::InstallLinks(const TDisplay2DLinks& links)
{
  links_.emplace(links);
}

const TDisplay2DLinks& TDisplay2D::Links() const
{
  // Turns a missing installation into a clear exception instead of access through an empty
  // optional.
  if (!links_) throw std::logic_error("The 2D display's links are not installed.");
  return *links_;
}

void TDisplay2D::ShowZoom() const
{
  Links().zoomBox.ShowZoom(ZoomText(nav_.Zoom()));
}

QWidget* TDisplay2D::PaintBox() const
{
  return box_;
}

// Copies the present widget size and the drawing constants into the mapping. Called before
// coordinates are converted, since the size may have changed; the lower limit of 1 keeps a
// collapsed widget from giving a zero extent.
void TDisplay2D::SetMapping()
{
  TDisplayMapping& m = nav_.Mapping();
  m.width = std::max(1, box_->width());
  m.height = std::max(1, box_->height());
  m.ppmm = MonitorPixelsPerMM;
  m.unitsPerMM = UnitsPerMillimetre;
  m.drawScale = CanvasUnitScale;
  DisplayZoomPermille = m.zoom;
}

void TDisplay2D::ApplyScrollBars()
{
  // Setting range and value makes the bars emit valueChanged. The flag makes ScrollBarMoved ignore
  // these signals, which would otherwise feed half-updated positions back into the navigation.
  applyingBars_ = true;
  const auto apply = [](QScrollBar* bar, const TScrollBarState& state) {
    bar->setRange(0, std::max(0, state.Limit()));
    // The range is set before the value, because Qt limits a value to the range in force at that
    // time.
    bar->setPageStep(std::max(1, state.largeChange));
    // Both steps are at least 1: a largeChange of 250 gives a single step of 25, while 5 / 10 is 0
    // and is raised to 1.
    bar->setSingleStep(std::max(1, state.largeChange / 10));
    bar->setValue(state.position);
    bar->setEnabled(state.enabled);
  };
  apply(scrollBarHorz_, nav_.Horz());
  apply(scrollBarVert_, nav_.Vert());
  applyingBars_ = false;
}

void TDisplay2D::ScrollBarMoved(bool horizontal, int32_t value)
{
  if (applyingBars_) return;
  nav_.SetPosition(horizontal, value);
  RedrawView();
}

void TDisplay2D::SetRenderingContext(HDC dc, HGLRC rc)
{
  imageLayer_->SetContext(dc, rc);
  // The images have to be rendered again with the new context, so the full redraw is used and not
  // RedrawView.
  DrawDisplay();
}

bool TDisplay2D::DrawBitmapsForEdgelock(Bitmap& target, double x, double y, double extentW,
                                        double extentH, double theAngle, bool drawAll,
                                        bool withCurrent)
{
  std::vector<TQXPatient*> patientSlots;
  // Every slot is passed on in slot order, with no filtering of empty ones here.
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) patientSlots.push_back(patients_.Slot(i));
  return imageLayer_->DrawBitmapsForEdgelock(
      target, x, y, extentW, extentH, theAngle, drawAll, patientSlots,
      withCurrent ? patients_.CurrentPatient : nullptr, patients_.ReferenceObject);
}

void TDisplay2D::UpdatePrinterData()
{
  printerLayout_ = ComputePrinterLayout(QueryPrinterPage());
}

// During a tool drag the image layer's kept frame is reused and just the shapes are composed anew,
// which keeps dragging quick. Otherwise the images are rendered again as well.
void TDisplay2D::DrawDisplay()
{
  if (!ToolState.toolDragging) imageLayer_->Invalidate();
  RedrawView();
}

// Composes nothing itself. Several calls before the next paint event therefore cost one Compose.
// Segments of a search that is no longer open are dropped here.
void TDisplay2D::RedrawView()
{
  if (!searchOpen_) searchSegments_.clear();
  composePending_ = true;
  box_->update();
}

void TDisplay2D::BeginSearchSegments()
{
  searchSegments_.clear();
  searchOpen_ = true;
  searchShown_.start();
}

void TDisplay2D::ShowSearchSegment(TFloatPoint p0, TFloatPoint p1, TSearchSegmentStyle style)
{
  searchSegments_.push_back({p0, p1, style});
  // Drawn straight into the bitmap when that is up to date and on show. In the other cases the
  // stored list is enough, because the next Compose draws all of it.
  if (!composePending_ && shown_ == &displayBitmap_) {
    TDisplayCanvas surface(displayBitmap_, nav_.Mapping());
    DrawSearchSegments(surface.Canvas(), {searchSegments_.back()});
  }
  // Shown on the screen now and then (a pending frame is composed with every segment),
  // so that a long fit shows its progress cheaply.
  constexpr int kShowIntervalMs = 40;
  // With segments at 10, 25 and 45 ms after the start, the first two return here and the third
  // repaints and restarts the clock.
  if (searchShown_.isValid() && searchShown_.elapsed() < kShowIntervalMs) return;
  // repaint paints at once, whereas update would wait for the event loop, which does not run
  // during a long calculation.
  box_->repaint();
  searchShown_.start();
}

void TDisplay2D::BltDisplay(const Bitmap& src)
{
  // Keeps a pointer and no copy, so the bitmap must stay alive until another one is shown. A
  // pending compose or a size other than the widget's makes PaintEvent replace it with the
  // composed view.
  shown_ = &src;
  box_->update();
}

void TDisplay2D::Draw2DDisplay()
{
  // Composes immediately instead of at the next paint, so the bitmap is current when this returns.
  Compose();
  box_->update();
}

// Draws from back to front: images, page frames, tracings, markers, grid, protractor, search
// segments. Moving a step changes what covers what.
void TDisplay2D::Compose()
{
  SetMapping();
  const int32_t w = nav_.Mapping().width, h = nav_.Mapping().height;
  // Both bitmaps are resized together and just on a change of size, so the overlay always matches
  // the display.
  if (displayBitmap_.Width() != w || displayBitmap_.Height() != h) {
    displayBitmap_.SetSize(w, h);
    overlayBitmap_.SetSize(w, h);
  }
  const TDisplayMapping& mapping = nav_.Mapping();
  displayBitmap_.Fill(0xFFFFFFFFu);
  std::vector<TQXPatient*> patientSlots;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) patientSlots.push_back(patients_.Slot(i));
  imageLayer_->DrawBitmaps(displayBitmap_, mapping, true, patientSlots, patients_.CurrentPatient);

  const TViewSettings& view = ViewSettings;
  TDisplayCanvas surface(displayBitmap_, mapping, PictureFont());
  const TShapeCanvas& canvas = surface.Canvas();

  std::array<TPageArea, 3> pages = printerLayout_.pages;
  constexpr int32_t PageTranslateTool = 10;
  const bool pageTool = ToolState.tool2D == PageTranslateTool;
  // The layout being dragged is drawn on the overlay only, at its new place.
  std::array<bool, 3> shown = view.viewPage;
  const bool pageDrag = pageTool && ToolState.toolDragging;
  // The range is tested before indexing, as the moving page may be none of the three.
  if (pageDrag && ToolState.movingPage >= 0 && ToolState.movingPage < 3)
    shown[size_t(ToolState.movingPage)] = false;
  // With page 1 chosen but not dragged, all enabled pages are drawn and 1 is passed as the marked
  // one. During its drag page 1 is left out and -1 is passed.
  DrawPage(canvas, printerLayout_.printerPresent, pages, shown,
           pageTool && !pageDrag ? ToolState.movingPage : -1, view.gridColor);
  TDisplayToolLayers& layers = Links().layers;
  DrawLoaded(patients_, canvas, false, &layers);
  if (TRadiograph* current = patients_.CurrentRadiograph) {
    current->DrawMarkers(canvas);
    layers.DrawChooserMarkers(canvas);
  }
  DrawRotationPt(canvas, ToolState.rotationPt, mapping.ppmm, mapping.zoom);
  layers.DrawImageMarkers(canvas);
  if (view.viewGrid) DrawGrid(canvas, view.gridDensity, view.gridColor);
  layers.DrawProtractor(canvas);
  DrawSearchSegments(canvas, searchSegments_);
  // Cleared at the end, so that a compose cut short by an exception is tried again at the next
  // paint.
  composePending_ = false;
  // Also ends the showing of a bitmap set by BltDisplay.
  shown_ = &displayBitmap_;
}

TDisplayMapping TDisplay2D::PictureMapping(int32_t w, int32_t h, double left, double top,
                                           double width) const
{
  TDisplayMapping mapping = nav_.Mapping();
  mapping.width = w;
  mapping.height = h;
  // A fixed zoom of 1000 per mille leaves the scale to ppmm alone. With 100 units per millimetre,
  // a width of 20000 units is 200 mm, and 1000 pixels give 5 pixels per millimetre. The height
  // takes no part, so the target should have the proportions of the area drawn.
  mapping.zoom = 1000;
  mapping.ppmm = w / (width / mapping.unitsPerMM);
  mapping.scrollX = static_cast<int32_t>(std::nearbyint(left));
  mapping.scrollY = static_cast<int32_t>(std::nearbyint(top));
  return mapping;
}

TCanvasFont TDisplay2D::PictureFont() const
{
  const TViewSettings& view = ViewSettings;
  TCanvasFont font;
  if (!view.font.name.empty()) font.name = view.font.name;
  // Scaled to canvas units and corrected for the screen resolution: at 96 dpi the factor is 1, at
  // 192 dpi the size is halved.
  font.size = std::nearbyint(view.font.size * nav_.Mapping().drawScale * 96.0 / logicalDpiY());
  font.bold = view.font.bold;
  font.italic = view.font.italic;
  return font;
}

void TDisplay2D::DrawPictureImages(Bitmap& target, const TDisplayMapping& mapping,
                                   const TPictureOptions& options)
{
  target.Fill(0xFFFFFFFFu);
  std::vector<TQXPatient*> patientSlots;
  if (options.datasets) {
    // Collects each dataset's patient once, in order of first appearance: two datasets of patient
    // A and one of B give A, B. Null datasets and those without a patient are skipped.
    for (const TRadiograph* dataset : *options.datasets) {
      TQXPatient* patient = dataset ? dataset->parent : nullptr;
      if (patient && std::find(patientSlots.begin(), patientSlots.end(), patient) == patientSlots.end())
        patientSlots.push_back(patient);
    }
  } else {
    for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) patientSlots.push_back(patients_.Slot(i));
  }
  // False just for a printed picture without the print-all option and without a dataset list.
  const bool drawAll = !options.printed || options.printAll || options.datasets;
  imageLayer_->DrawBitmaps(target, mapping, drawAll, patientSlots, patients_.CurrentPatient);
  // The layer's kept frame is the picture's now: the display renders again.
  imageLayer_->Invalidate();
  // Makes the next paint compose again, since the image frame was just invalidated.
  composePending_ = true;
}

namespace {

// While a printed picture is drawn, the datasets of the other open patients follow its
// choice and deviations from the mean are marked as the print settings say; both are
// restored afterwards, also when drawing fails.
class TPrintedDrawing {
public:
  // The initializers save both settings before the body changes them. For a picture that is not
  // printed nothing is changed, and the destructor writes back the same values.
  explicit TPrintedDrawing(const TDisplay2D::TPictureOptions& options)
      : printed_(options.printed), savedAll_(PrintSettings.allTracings), savedDeviation_(DeviationDisplayMode)
  {
    if (!printed_) return;
    PrintSettings.allTracings = options.printAll;
    DeviationDisplayMode = PrintSettings.deviationFromMean;
  }
  ~TPrintedDrawing()
  {
    PrintSettings.allTracings = savedAll_;
    DeviationDisplayMode = savedDeviation_;
  }
  // A copy would restore the settings a second time, possibly in the middle of another drawing.
  TPrintedDrawing(const TPrintedDrawing&) = delete;
  TPrintedDrawing& operator=(const TPrintedDrawing&) = delete;

private:
  bool printed_;
  bool savedAll_;
  int32_t savedDeviation_;
};

}  // namespace

void TDisplay2D::DrawPictureShapes(const TShapeCanvas& canvas, double ppmm,
                                   const TPictureOptions& options)
{
  // Must be a named object: a temporary would be destroyed at the end of this statement, and the
  // settings would be restored before anything is drawn.
  const TPrintedDrawing printedDrawing(options);
  const TViewSettings& view = ViewSettings;
  // The report and the vector pictures lay their tracings over the grid; printouts and
  // bitmap pictures draw it over them.
  const bool gridUnder = options.gridUnder || options.datasets != nullptr;
  if (view.viewGrid && gridUnder) DrawGrid(canvas, view.gridDensity, view.gridColor);
  if (options.datasets)
    DrawReportTracings(*options.datasets, canvas);
  else
    DrawLoaded(patients_, canvas, options.printed, nullptr);
  if (view.viewGrid && !gridUnder) DrawGrid(canvas, view.gridDensity, view.gridColor);
  // The 1000 matches the fixed zoom of PictureMapping, with the scale given by ppmm.
  if (options.rotationPoint) DrawRotationPt(canvas, ToolState.rotationPt, ppmm, 1000);
}

void TDisplay2D::DrawPicture(Bitmap& target, double left, double top, double width,
                             double height, const TPictureOptions& options)
{
  // An empty target or area would lead to a division by zero in the mapping.
  if (target.Empty() || width <= 0 || height <= 0) return;
  const TDisplayMapping mapping =
      PictureMapping(target.Width(), target.Height(), left, top, width);
  // Images come first because this step fills the whole target with white, which would wipe out
  // shapes drawn earlier.
  DrawPictureImages(target, mapping, options);
  TDisplayCanvas surface(target, mapping, PictureFont());
  DrawPictureShapes(surface.Canvas(), mapping.ppmm, options);
}

// Mixes two kinds of output: the images are rendered to a bitmap of the given pixel size and
// placed on the page, while the shapes are drawn through the painter itself. An image size of zero
// leaves the shapes alone on the page.
void TDisplay2D::DrawPictureOn(QPainter& painter, const QRectF& page, double left, double top,
                               double width, double height, int32_t imageWidth,
                               int32_t imageHeight, const TPictureOptions& options)
{
  if (width <= 0 || height <= 0 || page.width() <= 0 || page.height() <= 0) return;
  painter.save();
  painter.setClipRect(page);
  if (imageWidth > 0 && imageHeight > 0) {
    Bitmap images;
    images.SetSize(imageWidth, imageHeight);
    DrawPictureImages(images, PictureMapping(imageWidth, imageHeight, left, top, width), options);
    PrintBitmapAsDIB(painter, page, images);
  }
  const double drawScale = nav_.Mapping().drawScale;
  // Maps the data area onto the page rectangle. With a drawScale of 1, a page 200 wide starting at
  // 100, a width of 4000 and a left of 1000, sx is 0.05 and the offset 100 - 50 = 50. Data x 1000
  // then lands at 100 and x 5000 at 300, the two page edges.
  const double sx = page.width() / (width * drawScale);
  const double sy = page.height() / (height * drawScale);
  {
    // The inner scope ends the graphics object before the painter's own state is restored.
    TGPGraphics graphics(painter);
    graphics.SetTransform(TGPMatrix(float(sx), 0, 0, float(sy),
                                    float(page.left() - left * drawScale * sx),
                                    float(page.top() - top * drawScale * sy)));
    const double painterDpi = painter.device()->logicalDpiX();
    // Dividing by sx cancels the page transform: at 600 dpi the value comes to 2 painter units
    // after scaling, whatever the size of the area drawn.
    const TShapeCanvas canvas{&graphics, nullptr, painterDpi / 300 / sx, PictureFont()};
    // Millimetre-sized marks follow the page's own scale: painter units per millimetre.
    DrawPictureShapes(canvas, page.width() / (width / nav_.Mapping().unitsPerMM), options);
  }
  painter.restore();
}

void TDisplay2D::PaintEvent(QWidget& box)
{
  // Composes on demand, when a redraw is pending, nothing has been shown yet, or the bitmap does
  // not fit the widget.
  if (composePending_ || !shown_ || shown_->Width() != box.width() ||
      shown_->Height() != box.height())
    Compose();
  QPainter painter(&box);
  // The image wraps the bitmap's memory without copying it, at 4 bytes per pixel, so the bitmap
  // must not be resized before drawImage is done.
  const QImage picture(reinterpret_cast<const uchar*>(shown_->Bits()), shown_->Width(),
                       shown_->Height(), shown_->Width() * 4, QImage::Format_RGB32);
  painter.drawImage(0, 0, picture);
}

void TDisplay2D::MouseEvent(QEvent& event)
{
  if (!tool_) return;
  // Handled before the cast below, because a leave event carries no button or position.
  if (event.type() == QEvent::Leave) {
    tool_->MouseLeave();
    return;
  }
  const auto& mouseEvent = static_cast<QMouseEvent&>(event);
  SetMapping();
  TDisplayMouse mouse;
  mouse.button = mouseEvent.button();
  mouse.buttons = mouseEvent.buttons();
  mouse.shift = mouseEvent.modifiers();
  mouse.doubleClick = event.type() == QEvent::MouseButtonDblClick;
  const QPoint at = mouseEvent.position().toPoint();
  mouse.deviceX = at.x();
  mouse.deviceY = at.y();
  // Relies on the mapping refreshed above; tools get both the device position and the data
  // position.
  const TFloatPoint data = nav_.Mapping().DeviceToData(at.x(), at.y());
  mouse.X = data.x;
  mouse.Y = data.y;
  switch (event.type()) {
    // Qt sends a double click in place of the second press, so it goes to MouseDown too and is
    // told apart by the doubleClick flag.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: tool_->MouseDown(mouse); break;
    case QEvent::MouseMove: tool_->MouseMove(mouse); break;
    case QEvent::MouseButtonRelease: tool_->MouseUp(mouse); break;
    default: break;
  }
}

void TDisplay2D::PanelDisplayResize()
{
  SetMapping();
  // The centre is read after the mapping has taken the new size. Rounding and the added 1 turn a
  // coordinate of 149.6 into 151.
  const TFloatPoint c = nav_.DisplayCentre();
  ZoomCenterInDisplay(nav_.Zoom(), int32_t(std::nearbyint(c.x)) + 1,
                      int32_t(std::nearbyint(c.y)) + 1);
}

// The common end of most zoom changes. The scroll bars are set after the navigation has worked out
// its new state, and the redraw comes last.
void TDisplay2D::ZoomCenterInDisplay(int32_t aZ, int32_t X, int32_t Y)
{
  SetMapping();
  nav_.ZoomCenterInDisplay(aZ, X, Y);
  ApplyScrollBars();
  RedrawView();
}

void TDisplay2D::CenterInDisplayRobust(int32_t X, int32_t Y)
{
  SetMapping();
  // When the navigation reports no change, bars and picture are left as they are.
  if (!nav_.CenterInDisplayRobust(X, Y)) return;
  ApplyScrollBars();
  RedrawView();
}

void TDisplay2D::PanDisplay(int32_t dx, int32_t dy)
{
  SetMapping();
  if (!nav_.PanDisplay(dx, dy)) return;
  ApplyScrollBars();
  RedrawView();
}

// Moves the view and the bars but requests no redraw, so the caller has to draw. The two overshoot
// flags are handed on from the navigation.
void TDisplay2D::SetPanDisplay(TFloatPoint mapP, int32_t devX, int32_t devY, bool& overshootX,
                               bool& overshootY)
{
  SetMapping();
  nav_.SetPanDisplay(mapP, devX, devY, overshootX, overshootY);
  ApplyScrollBars();
}

void TDisplay2D::ZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  SetMapping();
  if (!nav_.ZoomRect(left, top, right, bottom)) return;
  ApplyScrollBars();
  RedrawView();
  // Shown last, since the zoom that fits the rectangle is known just after the navigation has
  // applied it.
  ShowZoom();
}

// Changes the stored zoom and the zoom box, not the scroll bars or the picture; the caller has to
// place the view and redraw. ZoomInOut does the whole change.
void TDisplay2D::ZoomIn()
{
  nav_.Mapping().zoom = ZoomInStep(nav_.Zoom());
  ShowZoom();
}

void TDisplay2D::ZoomOut()
{
  nav_.Mapping().zoom = ZoomOutStep(nav_.Zoom());
  ShowZoom();
}

void TDisplay2D::ZoomInOut(bool zoomIn)
{
  ZoomAboutCentre(zoomIn ? ZoomInStep(nav_.Zoom()) : ZoomOutStep(nav_.Zoom()));
}

void TDisplay2D::ZoomAboutCentre(int32_t aZ)
{
  SetMapping();
  // Read before the zoom is changed, as the same scroll position has another centre at another
  // zoom.
  const TFloatPoint c = nav_.DisplayCentre();
  nav_.Mapping().zoom = aZ;
  ShowZoom();
  ZoomCenterInDisplay(aZ, int32_t(std::nearbyint(c.x)), int32_t(std::nearbyint(c.y)));
}

void TDisplay2D::FitAll()
{
  SetMapping();
  nav_.FitAll();
  ApplyScrollBars();
  RedrawView();
  ShowZoom();
}

void TDisplay2D::ActionViewBestFitExecute()
{
  TRadiograph* dataset = patients_.CurrentRadiograph;
  const TQXPatient* patient = patients_.CurrentPatient;
  // Without a current dataset that is visible in a visible patient, the view stays as it is and no
  // redraw is requested.
  if (!dataset || !patient || !patient->Visible || !dataset->visible()) return;
  const TRect bounds = dataset->BoundsRect();
  ZoomRect(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
}

void TDisplay2D::ZoomCBClick(const std::string& text)
{
  SetMapping();
  if (text == ZoomEntryFitAll) {
    FitAll();
  } else if (text == ZoomEntryBestFit) {
    const TRadiograph* dataset = patients_.CurrentRadiograph;
    ActionViewBestFitExecute();
    // The best fit returned without drawing in this case, so the redraw is made here.
    if (!dataset || !dataset->visible()) DrawDisplay();
  } else {
    int32_t zoom = 1000;
    // Cuts the last character, so the entry must end in a sign: "150%" gives 150 and a zoom of
    // 1500 per mille. Text that is not a number keeps 1000, which is 100%. The limit of 8 digits
    // keeps the product by 10 within 32 bits.
    const std::string number = text.empty() ? text : text.substr(0, text.size() - 1);
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
        number.size() < 9)
      zoom = std::stoi(number) * 10;
    const TFloatPoint c = nav_.DisplayCentre();
    ZoomCenterInDisplay(zoom, int32_t(std::nearbyint(c.x)), int32_t(std::nearbyint(c.y)));
  }
  ShowZoom();
}

bool TDisplay2D::ZoomCBEnter(const std::string& text)
{
  SetMapping();
  const std::optional<int32_t> zoom = ParseTypedZoom(text);
  if (!zoom) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "This is not a valid zoom value.\r\nUse an integer number in the range %d - %d.",
                  MinZoom2D / UnitsPerMillimetre, MaxZoom2D / UnitsPerMillimetre);
    Links().zoomBox.ShowInvalidZoom(message);
    // Puts the zoom in force back into the box in place of the rejected text. The view is
    // unchanged, and false tells the caller that the entry was refused.
    ShowZoom();
    return false;
  }
  const TFloatPoint c = nav_.DisplayCentre();
  ZoomCenterInDisplay(*zoom, int32_t(std::nearbyint(c.x)), int32_t(std::nearbyint(c.y)));
  ShowZoom();
  return true;
}
