#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "volume/render/draw_change.h"

class Bitmap;
class TRawVolume;

// What the histogram and transfer-function window asks of the program around it; the
// main window implements it and tests give their own.
class TTransferFunctLinks {
public:
  virtual ~TTransferFunctLinks() = default;
  // The volume the window works on, or null.
  virtual TRawVolume* SelectedVolume() = 0;
  // Runs draw in the program's rendering context on an off-screen target of w x h
  // (viewport set, nothing else) and reads it into picture, top row first. A picking
  // target is linear and unblended. False when it cannot draw.
  virtual bool RenderPane(int w, int h, bool picking, const std::function<void()>& draw,
                          Bitmap& picture) = 0;
  // The program's rendering context is set up (else the panes are hidden when shown).
  virtual bool RendererReady() = 0;
  virtual void DrawDisplay() = 0;
  // Redraws the main display when the change shows in the 3D view.
  virtual void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) = 0;
  // The program's actions and menus follow.
  virtual void UpdateActions() = 0;
  // The window was hidden (closed, Escape or the program's toggle).
  virtual void Closed() = 0;
  // The file of the transfer function changed (the side panel's lists follow).
  virtual void FunctionFileChanged() = 0;
  // The modal threshold properties of threshold index of the volume; true on OK.
  virtual bool EditThreshold(TRawVolume& volume, int32_t index) = 0;
  // Makes sure the volume has labels; false when it cannot (the program said why).
  virtual bool AddLabels(TRawVolume& volume) = 0;
  // The segmentation window of the volume.
  virtual void ShowSegmentation(TRawVolume& volume) = 0;
  // Stores the name (without folder) of the default transfer function.
  virtual void SetDefault(const std::string& name) = 0;
};
