#pragma once
// The frame buffer the shadow map is drawn through, kept from pass to pass: the map's
// storage, the frame buffer and (for the variance method) its depth buffer are made
// once and made again only when the map's size or method changes. Needs the view's
// context current for every call; the buffers go with the target.

#include <cstdint>

#include "render/gl_names.h"

class TShadowTarget {
public:
  TShadowTarget() = default;
  TShadowTarget(const TShadowTarget&) = delete;
  TShadowTarget& operator=(const TShadowTarget&) = delete;

  // Binds the frame buffer with shadowMap attached, a square of size pixels: a depth
  // texture, or for the variance method a two-channel float colour texture over a depth
  // buffer of its own. False when the frame buffer is incomplete.
  bool Bind(uint32_t shadowMap, int32_t size, bool variance);
  // Deletes the frame buffer and the depth buffer.
  void Release();

private:
  // Gives shadowMap storage of the size and method and sets its sampling.
  void MakeStorage(uint32_t shadowMap, int32_t size, bool variance);
  // Binds the frame buffer with the map (and the depth buffer) attached; true when complete.
  bool Attach(uint32_t shadowMap, bool variance);

  TGLFramebuffer framebuffer_;
  TGLRenderbuffer depth_;
  int32_t size_ = 0;  // of the storage last made; 0 for none
  bool variance_ = false;
};
