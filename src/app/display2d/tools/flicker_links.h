#pragma once

// What the flicker control changes outside itself: the check marks of "Flicker" and
// "Checkerboard", the actions' states when flicker stops, and the display. The tools'
// commands answer it with their actions and the window; tests give their own.
class TFlickerLinks {
public:
  virtual ~TFlickerLinks() = default;
  virtual void ShowFlickerChecked(bool on) = 0;
  virtual void ShowCheckerChecked(bool on) = 0;
  virtual void UpdateActions() = 0;
  virtual void DrawDisplay() = 0;
};
