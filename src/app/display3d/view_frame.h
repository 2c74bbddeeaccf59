#pragma once
// The frame buffer the 3D view draws into in place of a window's own: a colour and a
// depth-stencil render buffer of the view's size with the chosen samples per pixel; the
// colour buffer is sRGB-encoded when the shaders leave the gamma encoding to it.
// Needs the view's context current for every call; the buffers go with the frame.

#include <cstdint>
#include <vector>

#include "render/gl_names.h"

class Bitmap;

class TView3DFrame {
public:
  TView3DFrame() = default;
  ~TView3DFrame();
  TView3DFrame(const TView3DFrame&) = delete;
  TView3DFrame& operator=(const TView3DFrame&) = delete;

  // (Re)makes the buffers when the size, the samples or the encoding changed; false when
  // the frame buffer is incomplete (the buffers are then released).
  bool Ensure(int32_t width, int32_t height, int32_t samples, bool srgb);
  // Deletes the buffers.
  void Release();
  uint32_t Name() const { return framebuffer_.Name(); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Samples() const { return samples_; }

private:
  TGLFramebuffer framebuffer_;
  TGLRenderbuffer colour_;
  TGLRenderbuffer depth_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t samples_ = 0;
  bool srgb_ = false;
};

// Reads width x height pixels of the colour buffer of source (rows bottom to top, one
// BGRA word each), through a single-sampled buffer when source is multisampled. An srgb
// source is read as it is stored, encoded; its samples are averaged as linear light. False
// when the resolve buffer is incomplete (glStatus then holds the status).
bool ReadFramebufferPixels(uint32_t source, int32_t width, int32_t height, bool multisampled,
                           bool srgb, uint32_t* pixels, uint32_t& glStatus);
// Pixels read by ReadFramebufferPixels into a picture of width x height (rows top to
// bottom), opaque unless keepAlpha.
void PixelsToBitmap(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                    Bitmap& picture, bool keepAlpha = false);
