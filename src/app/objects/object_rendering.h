#pragma once

#include <array>
#include <cstdint>

class Bitmap;
class TMeshSurface;

// What the object commands ask of the 3D view, which this folder cannot reach: its
// extent and off-screen pictures for the images made of the scene, and its rendering
// context for baking a mesh's ambient occlusion. The main window implements it.
class TObjectRendering {
public:
  virtual ~TObjectRendering() = default;
  // The view's size W x H in pixels and the world width h and height r it shows; false
  // before its first pass.
  virtual bool ViewExtent(int32_t& W, int32_t& H, double& h, double& r) = 0;
  // The largest picture the context draws, width and height.
  virtual std::array<int32_t, 2> MaxPictureSize() = 0;
  // The scene drawn off screen at width x height, with its alpha when keepAlpha; false
  // when it cannot be drawn.
  virtual bool ScenePicture(Bitmap& picture, int32_t width, int32_t height, bool keepAlpha) = 0;
  // Bakes the mesh's ambient occlusion under the cancel window when it needs it and
  // occlusion queries are available.
  virtual void BakeAmbientOcclusion(TMeshSurface& mesh) = 0;
};
