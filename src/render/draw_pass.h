#pragma once
// The modes of the drawing pass under way, held in one context. Code that
// changes a mode for a while does it through a TDrawPassScope, so a pass that
// ends by an exception leaves no mode behind.

#include <cstdint>

#include "framework/vector_types.h"

class TPresentationSlide;
class VDrawCanvas;

struct TDrawPass {
  // On while a picking pass draws object identifiers.
  bool PickingPass = false;
  // On while the shadow map is drawn.
  bool ShadowPass = false;
  // On while records are drawn flat in the highlight colours for a menu hint.
  bool HighlightPass = false;
  // 0 lit, 1 flat drawing of the shape primitives outside the picking pass.
  uint8_t ShadingMode = 0;
  // The one current drawing colour of all OpenGL primitives (display colour,
  // components 0..1); (0, 0, 0, 0) until first set.
  TVector4f CurrentColor{0.0f, 0.0f, 0.0f, 0.0f};
  // The switch that makes drawing code record 3D scenes for export, and the
  // canvas being filled.
  bool vdRecording = false;
  VDrawCanvas* vdCanvas = nullptr;
  // The slide of the running presentation export; null when none runs.
  TPresentationSlide* PresentationSlide = nullptr;
  // Presentation pass: 0 counting, 1 creating; other values create and count nothing.
  uint8_t PassMode = 0;
  // Shapes counted in the counting pass; the export zeroes it before counting.
  int32_t ShapeCount = 0;
};

// The pass being drawn.
extern TDrawPass DrawPass;

// Remembers every mode of the draw pass and puts it back when the scope ends,
// however it ends. Set the scope's modes through it:
//   TDrawPassScope pass;
//   pass->PickingPass = true;
// ShapeCount is the counting pass's result, not a mode: it keeps what was counted.
class TDrawPassScope {
public:
  TDrawPassScope() : saved_(DrawPass) {}
  ~TDrawPassScope();
  TDrawPassScope(const TDrawPassScope&) = delete;
  TDrawPassScope& operator=(const TDrawPassScope&) = delete;

  TDrawPass* operator->() const { return &DrawPass; }

private:
  TDrawPass saved_;
};
