#pragma once
// The frame buffer the shadow map is drawn through, kept from pass to pass: the map's
// storage, the frame buffer and (for the variance method) its depth buffer are made
// once and made again only when the map's size or method changes. Needs the view's
// context current for every call; the buffers go with the target.
// The target also remembers what it last drew into the map, so a pass in which neither
// the light nor any caster moved can keep the map.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "render/gl_names.h"

// What of a caster the map depends on: the record, its placement, bounds, clip box, fill
// mode and point size, and the making of its position buffers (new for new geometry).
struct TShadowCasterState {
  const void* record = nullptr;
  TMatrix4d placement{};
  std::array<double, 12> boundsAndClip{};
  int32_t fillMode = 0;
  int32_t pointSize = 0;
  uint64_t geometry = 0;
  bool operator==(const TShadowCasterState&) const = default;
};

// A map's contents: the texture, its size and method, the light's matrix and the casters.
struct TShadowMapContents {
  uint32_t map = 0;
  int32_t size = 0;
  int32_t method = 0;
  TMatrix4f lightMatrix{};
  std::vector<TShadowCasterState> casters;
  bool operator==(const TShadowMapContents&) const = default;
};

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

  // The map holds contents: this target drew them, and no target drew into a map since.
  bool Holds(const TShadowMapContents& contents) const;
  // This target has just drawn contents into the map.
  void Drew(TShadowMapContents contents);
  // The map holds nothing known (drawn without a record of its contents).
  void Forget();

private:
  // Gives shadowMap storage of the size and method and sets its sampling.
  void MakeStorage(uint32_t shadowMap, int32_t size, bool variance);
  // Binds the frame buffer with the map (and the depth buffer) attached; true when complete.
  bool Attach(uint32_t shadowMap, bool variance);

  TGLFramebuffer framebuffer_;
  TGLRenderbuffer depth_;
  int32_t size_ = 0;  // of the storage last made; 0 for none
  bool variance_ = false;
  TShadowMapContents drawn_;
  uint64_t drawing_ = 0;  // the number of the last drawing into a map, when it was this target's
};
