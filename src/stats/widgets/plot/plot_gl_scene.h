#pragma once
// The scatter plot on the GPU. Its lines, filled polygons and markers stay in vertex
// buffers of the current context from one frame to the next: they are copied again only
// when a new scene is set, while turning and zooming the view change uniforms alone. Each
// marker is one point sprite whose fragments test the marker's figure (fill, outline
// band, cross bars) in the plane facing the viewer, so one call draws them all, in their
// colours or, for picking, in the colours of their identifiers. Labels are not drawn here
// (the window paints them over the picture). Solid markers are drawn one lit solid each.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/vector_types.h"
#include "render/gl_names.h"
#include "stats/plot/plot_scene.h"

// Limits drawing to the pixel (x, y) of the target, rows counted from the bottom, while
// it lives: the picking pass reads that pixel alone.
class TPixelScissor {
public:
  TPixelScissor(int x, int y);
  ~TPixelScissor();
  TPixelScissor(const TPixelScissor&) = delete;
  TPixelScissor& operator=(const TPixelScissor&) = delete;
};

class TPlotSolidBatch;

class TPlotGLScene {
public:
  // The data part of the plot and the tick part; copied to the GPU at the next drawing.
  void SetScene(TPlotScene scene);
  void SetTicks(TPlotScene ticks);
  const TPlotScene& Scene() const { return scene_; }
  const TPlotScene& Ticks() const { return ticks_; }

  // Draws with the matrices of the global stacks into the current context. side and up:
  // the screen's directions in plot space; pixel: plot units of one screen pixel (the
  // detail thresholds of AppendMarkerTriangles). Picking draws only the pickable markers;
  // given the one pixel read (x, y from the bottom), solids that cannot cover it are left
  // out.
  void Draw(const vector3& side, const vector3& up, float pixel, bool picking,
            const std::array<int, 2>* pickPixel = nullptr);

private:
  struct TColoredBuffer {
    TGLVertexArray vao;
    TGLBuffer vbo;
    int32_t count = 0;
  };
  void Upload();
  bool Uploaded() const;
  void UploadColored(TColoredBuffer& b, const TV3Array& vertices, const TV4ByteArray& colors);
  void UploadMarkers();
  void DrawColored(const TColoredBuffer& b, uint32_t mode, int32_t first, int32_t count) const;
  void DrawMarkers(const vector3& side, const vector3& up, float pixel, bool picking,
                   const std::array<int, 2>* pickPixel);
  void DrawMarkerTriangles(const vector3& side, const vector3& up, float pixel, bool picking) const;
  // The solid markers, lit (the spheres of one size and colour in one call, the others one
  // call each), or one by one in their identifiers' colours when picking.
  void DrawSolidMarkers(const vector3& side, const vector3& up, bool picking,
                        const std::array<int, 2>* pickPixel) const;

  TPlotScene scene_;
  TPlotScene ticks_;
  bool sceneDirty_ = true;
  bool ticksDirty_ = true;
  // The line batches of the scene and of the ticks, each set in one buffer in batch order.
  TColoredBuffer lines_, tickLines_, polygons_;
  TGLVertexArray markerVao_;
  TGLBuffer markerVbo_;
  int32_t markerCount_ = 0;
  bool hasSolids_ = false;
  // The cubes, diamonds and tetrahedra, kept with the scene.
  std::shared_ptr<TPlotSolidBatch> solids_;
  // The largest reach of a marker from its centre, plot units: whether the sprites fit
  // the largest point size of the driver.
  float markerReach_ = 0;
};
