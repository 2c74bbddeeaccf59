#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "render/shapes2d/shape_canvas.h"

class TMovement;
class TOpenPatients;
class TRadChild;
class TXRayElement;
struct TToolMouse;

// What the 2D mouse tools use of the main window and its 2D display. The main window
// implements it over the real display; tests use a recording fake.
class TToolHost {
public:
  virtual ~TToolHost() = default;

  virtual TOpenPatients& Patients() = 0;
  // The display canvas with the current mapping (hit tests of markers and areas).
  virtual TShapeCanvas DisplayCanvas() = 0;
  // Asks for a freshly composed DisplayBitmap (the program's redraw).
  virtual void DrawDisplay() = 0;
  // Composes DisplayBitmap at once (before a tool draws over it).
  virtual void ComposeNow() { DrawDisplay(); }
  // Copies DisplayBitmap to OverlayBitmap and returns a canvas drawing on the overlay.
  virtual TShapeCanvas BeginOverlay() = 0;
  // Shows OverlayBitmap, or DisplayBitmap again, on the display.
  virtual void ShowOverlay() = 0;
  virtual void ShowDisplayBitmap() = 0;
  // Device pixels of a data point and back, and the paint box's size in pixels.
  virtual TFloatPoint DataToDevice(double x, double y) = 0;
  virtual TFloatPoint DeviceToData(double X, double Y) = 0;
  virtual int32_t DisplayWidth() = 0;
  virtual int32_t DisplayHeight() = 0;
  // Pans the view by device pixels.
  virtual void PanDisplay(int32_t dx, int32_t dy) = 0;
  // The zoom in tenths of a percent (1000: a data millimetre is a millimetre on screen).
  virtual double Zoom2D() = 0;
  // A distance of design pixels in data units, separately in x and y.
  virtual TFloatPoint DesignPixelsToData(int32_t pixels) = 0;
  // The height in pixels of the main window's font (the measuring labels are 1.4 times it).
  virtual double WindowFontPixels() { return 13; }

  // Status bar panel text (0 read-out, 1 element name, 3 position).
  virtual void SetStatus(int32_t panel, const std::string& text) = 0;
  virtual std::string Status(int32_t panel) = 0;
  // The display's hint ("|" and the status text).
  virtual void SetDisplayHint(const std::string& hint) = 0;
  virtual std::string DisplayHint() = 0;
  // Shows a hint window at a data point (an empty text hides it).
  virtual void ShowHintAt(double /*x*/, double /*y*/, const std::string& /*text*/) {}
  // Program cursor number of the display; -1 hides the cursor.
  virtual void SetDisplayCursor(int32_t cursor) = 0;
  virtual void PostToConsole(const std::string& text, uint8_t priority) = 0;

  // The program-wide commit of a movement: applied, recorded for undo, windows updated.
  virtual void DoTheMovement(TMovement& aM, TRadChild& aChild) = 0;
  // Windows that follow the current movement or image position.
  virtual void MovementsChanged() {}
  // The commands' check marks follow the settings the tools changed.
  virtual void UpdateActions() {}

  // Tools of the display and the 3D view that the display dispatch hands events to:
  // phase 0 down, 1 move, 2 up.
  virtual void ZoomTool(int32_t phase, const TToolMouse& m) = 0;
  virtual void OrbitTool(int32_t phase, const TToolMouse& m) = 0;
  virtual void DigitizerTool(int32_t /*phase*/, const TToolMouse& /*m*/) {}

  // The print layouts moved by Page Translate: the layout it moves, the origins (data
  // units, whole numbers), and the outlines of the layouts drawn on a canvas.
  virtual int32_t MovingPage() = 0;
  virtual TFloatPoint PageOrigin(int32_t layout) = 0;
  virtual void SetPageOrigin(int32_t layout, TFloatPoint origin) = 0;
  virtual void DrawPageOutlines(const TShapeCanvas& canvas) = 0;

  // The magnification dialog for a measured length text; true with the magnification in
  // percent when the user confirmed.
  virtual bool AskMagnification(const std::string& measured, double& magnification) = 0;
  // Pops up the right-click tool menu at device pixels with the area items first.
  virtual void ShowToolMenu(int32_t x, int32_t y, const std::vector<TXRayElement*>& areas,
                            bool shift) = 0;
};
