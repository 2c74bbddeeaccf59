#pragma once

#include <Qt>
#include <array>
#include <memory>
#include <string>

#include "app/display2d/display_links.h"
#include "app/display2d/display_tool.h"
#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tool_window_links.h"
#include "app/display2d/tools/tools_2d.h"

class TDigitizerTool;
class TDisplay2D;
class TDisplayCanvas;
class TRawImage;
class TRulerMagnDlg;

// The 2D mouse tools on the real display: receives the paint box's mouse events and
// hands them to the tools, gives the tools the display's bitmaps, mapping and
// navigation, draws their layers into every frame (the window installs it as the display's
// tool layers), and keeps the display's view of the tool state current.
class TDisplayToolHost : public TToolHost, public TDisplayTool, public TDisplayToolLayers {
public:
  TDisplayToolHost(TDisplay2D& display, TOpenPatients& patients, const TToolWindowLinks& links);
  ~TDisplayToolHost() override;

  TTools2D& Tools() { return tools_; }
  const TToolWindowLinks& Links() const { return links_; }
  // Chooses the tool (the main window's tool actions): its cursor on the display, the
  // protractor arm freed where the tool asks for it; the display redraws. Answers what the
  // tool shows in both views (meshSelected: the selected object is a mesh).
  TToolLook SelectTool(uint8_t tag, bool meshSelected = false);
  // Tells the display what the tools are doing (before each frame).
  void SyncToolState();
  // The magnification dialog; created on first use.
  TRulerMagnDlg& MagnificationDialog();

  // TDisplayTool
  void MouseDown(const TDisplayMouse& mouse) override;
  void MouseMove(const TDisplayMouse& mouse) override;
  void MouseUp(const TDisplayMouse& mouse) override;

  // TDisplayToolLayers
  void DrawMoveGhosts(const TShapeCanvas& canvas) override { tools_.DrawMoveGhosts(canvas); }
  void DrawChooserMarkers(const TShapeCanvas& canvas) override
  {
    tools_.DrawChooserMarkers(canvas);
  }
  void DrawImageMarkers(const TShapeCanvas& canvas) override { tools_.DrawImageMarkers(canvas); }
  void DrawProtractor(const TShapeCanvas& canvas) override { tools_.DrawProtractor(canvas); }

  // TToolHost
  TOpenPatients& Patients() override { return patients_; }
  TShapeCanvas DisplayCanvas() override;
  void DrawDisplay() override;
  void ComposeNow() override;
  TShapeCanvas BeginOverlay() override;
  void ShowOverlay() override;
  void ShowDisplayBitmap() override;
  TFloatPoint DataToDevice(double x, double y) override;
  TFloatPoint DeviceToData(double X, double Y) override;
  int32_t DisplayWidth() override;
  int32_t DisplayHeight() override;
  void PanDisplay(int32_t dx, int32_t dy) override;
  double Zoom2D() override;
  TFloatPoint DesignPixelsToData(int32_t pixels) override;
  double WindowFontPixels() override;
  void SetStatus(int32_t panel, const std::string& text) override;
  std::string Status(int32_t panel) override;
  void SetDisplayHint(const std::string& hint) override;
  std::string DisplayHint() override { return hint_; }
  void ShowHintAt(double x, double y, const std::string& text) override;
  void SetDisplayCursor(int32_t cursor) override;
  void PostToConsole(const std::string& text, uint8_t priority) override;
  void DoTheMovement(TMovement& aM, TRadChild& aChild) override;
  void MovementsChanged() override;
  void UpdateActions() override;
  bool AskMagnification(const std::string& measured, double& magnification) override;
  void ShowToolMenu(int32_t x, int32_t y, const std::vector<TXRayElement*>& areas,
                    bool shift) override;
  void ZoomTool(int32_t phase, const TToolMouse& m) override;
  void OrbitTool(int32_t phase, const TToolMouse& m) override;
  void DigitizerTool(int32_t phase, const TToolMouse& m) override;
  int32_t MovingPage() override;
  TFloatPoint PageOrigin(int32_t layout) override;
  void SetPageOrigin(int32_t layout, TFloatPoint origin) override;
  void DrawPageOutlines(const TShapeCanvas& canvas) override;

private:
  TToolMouse Convert(const TDisplayMouse& mouse) const;

  TDisplay2D& display_;
  TOpenPatients& patients_;
  const TToolWindowLinks links_;
  TTools2D tools_;
  std::unique_ptr<TDisplayCanvas> overlay_;
  std::unique_ptr<TRulerMagnDlg> magnDlg_;
  std::unique_ptr<TDigitizerTool> digitizer_;
  std::array<std::string, 4> status_;
  std::string hint_;
  TDisplayMouse lastMouse_;
  // A drag of the edge (20 minimum x, 21 maximum x, 22 minimum y, 23 maximum y) of the
  // selected image's clip box while it is shown: its value at the press.
  void DragClipEdge(TRawImage& image, double x, double y);
  // The middle button pans the 2D view: the data point grabbed stays under the mouse.
  // The press of the pan or of a clip edge drag (rounded) and the edge it took, 0 none.
  bool orbitPressed_ = false;
  TFloatPoint panGrab_{};
  TFloatPoint orbitPress_{};
  uint32_t clipEdge_ = 0;
  std::array<std::array<double, 3>, 2> clipAtDown_{};
};
