#pragma once
// Small records shared by the OpenGL text and the scene recorder.

#include <cstdint>
#include <string>
#include <vector>

// Window rectangle in pixels, y measured down from the top of the viewport.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};

// One piece of a line of text in its own colour.
struct TColorString {
  std::string str;
  int32_t color = 0;  // red in bits 0-7, green 8-15, blue 16-23
};
using TColorStringArray = std::vector<TColorString>;
