#pragma once

#include <cstdint>

#include "framework/vector_types.h"
#include "ui/digitize/edge_search.h"

class TDigSnake;
class TDigitizeForm;
class TDigitizerWindows;
class TRadChild;
class TRadiograph;
class TToolHost;
struct TShapeCanvas;
class TTools2D;
struct TToolMouse;

// The Digitizer tool of the 2D display: places the landmarks and curve points of the
// current dataset through its digitize window, locking landmarks onto image edges found
// along a short search line through the cursor; drags, turns and scales curves by their
// handles; places points and curve points of a template through its editors.
class TDigitizerTool {
public:
  // sampleImages renders the open patients' images into the edge search's strip.
  TDigitizerTool(TToolHost& host, TTools2D& tools, TDigitizerWindows& windows,
                 TStripSampler sampleImages);

  void Down(const TToolMouse& m);
  void Move(const TToolMouse& m);
  void Up(const TToolMouse& m);

  // Where a click places a landmark while the edge lock is on (data units).
  TFloatPoint EdgeLockPoint{};
  // What a curve-handle drag moves: 0 translate, 1 rotate, 2 scale, n + 3 point n.
  int32_t DigitizerMode = 0;

private:
  // The curve being worked on and its handle kinds; null when none.
  TDigSnake* WorkingCurve(TRadiograph& rad, TDigitizeForm* form, int32_t& flags);
  bool CurveDown(TRadiograph& rad, TDigSnake& curve, int32_t flags, TDigitizeForm* form,
                 const TToolMouse& m);
  void MoveSnake(TRadiograph& rad, TDigSnake& curve, int32_t flags, bool dataset,
                 const TToolMouse& m);
  // Edge search and digitizer cursor while a landmark is digitized.
  void MovePoint(TDigitizeForm* form, const TToolMouse& m, bool drawCursor);
  // The landmark's hint drawing as a guide, drawn with the landmark at (x, y).
  void DrawHintGraphic(TDigitizeForm& form, const TShapeCanvas& canvas, double x, double y);

  TToolHost& host_;
  TTools2D& tools_;
  TDigitizerWindows& windows_;
  TStripSampler sampleImages_;
};
