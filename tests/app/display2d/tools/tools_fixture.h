#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/state/open_patients.h"

class TQXPatient;
class TXRay;
class TXRayType;

// A template "Tools" with the landmarks A (100, 100), B (300, 100) and C (100, 300), the
// curve Arc (0 0) (10 10) (20 0), the area Front holding A and Arc, and the area Back
// holding B; a relationship Soft in which B follows A by 50 % of its x movements.
std::unique_ptr<TXRayType> MakeToolTemplate();

// A patient in slot 0 with one dataset of the template, current, nothing selected.
// The display maps one device pixel to one data unit.
class TFakeToolHost : public TToolHost {
public:
  TFakeToolHost();
  ~TFakeToolHost() override;

  TOpenPatients& Patients() override { return patients; }
  TShapeCanvas DisplayCanvas() override;
  void DrawDisplay() override { ++draws; }
  TShapeCanvas BeginOverlay() override { return DisplayCanvas(); }
  void ShowOverlay() override { ++overlays; }
  void ShowDisplayBitmap() override {}
  TFloatPoint DataToDevice(double x, double y) override { return {x, y}; }
  TFloatPoint DeviceToData(double X, double Y) override { return {X, Y}; }
  int32_t DisplayWidth() override { return 800; }
  int32_t DisplayHeight() override { return 600; }
  void PanDisplay(int32_t dx, int32_t dy) override { pans.push_back({double(dx), double(dy)}); }
  double Zoom2D() override { return zoom; }
  TFloatPoint DesignPixelsToData(int32_t pixels) override
  {
    return {double(pixels), double(pixels)};
  }
  void SetStatus(int32_t panel, const std::string& text) override { status[size_t(panel)] = text; }
  std::string Status(int32_t panel) override { return status[size_t(panel)]; }
  void SetDisplayHint(const std::string& h) override { hint = h; }
  std::string DisplayHint() override { return hint; }
  void SetDisplayCursor(int32_t c) override { cursor = c; }
  void PostToConsole(const std::string& text, uint8_t) override { console.push_back(text); }
  void DoTheMovement(TMovement& aM, TRadChild& aChild) override;
  bool AskMagnification(const std::string& measured, double& magnification) override;
  void ShowToolMenu(int32_t x, int32_t y, const std::vector<TXRayElement*>& areas,
                    bool shift) override;
  void ZoomTool(int32_t phase, const TToolMouse&) override
  {
    toolCalls.push_back("zoom" + std::to_string(phase));
  }
  void OrbitTool(int32_t phase, const TToolMouse&) override
  {
    toolCalls.push_back("orbit" + std::to_string(phase));
  }
  int32_t MovingPage() override { return 1; }
  TFloatPoint PageOrigin(int32_t layout) override { return pages[size_t(layout)]; }
  void SetPageOrigin(int32_t layout, TFloatPoint o) override { pages[size_t(layout)] = o; }
  void DrawPageOutlines(const TShapeCanvas&) override {}

  // The dataset's landmark i (0 A, 1 B, 2 C) and curve vertex j.
  TFloatPoint Point(size_t i) const;
  TFloatPoint Vertex(size_t j) const;

  std::unique_ptr<TXRayType> type;
  TOpenPatients patients;
  TQXPatient* patient = nullptr;
  TXRay* dataset = nullptr;
  std::string status[4];
  std::string hint;
  int32_t cursor = 0;
  int32_t draws = 0;
  int32_t overlays = 0;
  std::vector<std::string> console;
  std::vector<TFloatPoint> pans;
  std::vector<std::string> menus;
  std::vector<std::string> toolCalls;
  std::vector<std::string> asked;
  bool confirmMagnification = true;
  double typedMagnification = 0;
  TFloatPoint pages[3]{};
  double zoom = 1000;
};

// Mouse events of the fake display (pixels are data units).
TToolMouse Press(TMouseButton b, double x, double y, TMouseShift shift = {});
TToolMouse Drag(double x, double y, TMouseShift shift = {.left = true});
