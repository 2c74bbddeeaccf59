#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/shared_records.h"
#include "framework/translation/resource_string.h"
#include "framework/vector_types.h"
#include "render/opengl_camera.h"

// Channels and frame arrays of the movie timeline. Each record declares its animatable
// channels (a structure) and keeps one typed frame array per channel that has values.

class TRadChild;

enum TMovieFrameKind : uint8_t {
  mfObject,
  mfLabel,
  mfBoolean,
  mfInteger,
  mfSingle,
  mfRGB,
  mfMatrix,
  mfCamera,
  mfIntegerCode
};

enum TMovieFrameKeyType : uint8_t { movFEmpty = 0, movFRec = 1, movFInter = 2 };

// One channel. theObject is the owner (a record or a patient), not owned.
struct TMovieAttrRec {
  void* theObject = nullptr;
  std::string title;
  int32_t level = 0;
  int32_t idx = 0;
  int32_t framesIdx = 0;
  TMovieFrameKind kind = mfObject;
};
using TMovieAttributeArray = std::vector<TMovieAttrRec>;

struct TMovieFrameBoolean {
  uint8_t key = movFEmpty;
  bool vBoolean = false;
};
struct TMovieFrameInteger {
  uint8_t key = movFEmpty;
  int32_t vInteger = 0;
};
struct TMovieFrameSingle {
  uint8_t key = movFEmpty;
  float vSingle = 0;
};
struct TMovieFrameRGB {
  uint8_t key = movFEmpty;
  tagRGBTRIPLE vRGB;
};
struct TMovieFrameMatrix {
  TMovieFrameKeyType key = movFEmpty;
  TMatrix4d vMatrix{};
};
struct TMovieFrameCamera {
  TMovieFrameKeyType key = movFEmpty;
  TGLCameraPos cameraPosition;
  float zoomExtent = 0;
};

// Base of the typed frame arrays, so that a record can keep them in one list.
class TMovieFrameArray {
public:
  virtual ~TMovieFrameArray() = default;
  // Resizes to n frames; kept frames keep their values, new ones are empty.
  virtual void SetLength(int32_t n) = 0;
  virtual int32_t Length() const = 0;
};

template <class Frame>
class TMovieFrameArrayOf : public TMovieFrameArray {
public:
  std::vector<Frame> theFrames;
  void SetLength(int32_t n) override { theFrames.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  int32_t Length() const override { return static_cast<int32_t>(theFrames.size()); }
};

using TMovieFrameArrayBoolean = TMovieFrameArrayOf<TMovieFrameBoolean>;
using TMovieFrameArrayInteger = TMovieFrameArrayOf<TMovieFrameInteger>;
using TMovieFrameArraySingle = TMovieFrameArrayOf<TMovieFrameSingle>;
using TMovieFrameArrayRGB = TMovieFrameArrayOf<TMovieFrameRGB>;
using TMovieFrameArrayMatrix = TMovieFrameArrayOf<TMovieFrameMatrix>;
using TMovieFrameArrayCamera = TMovieFrameArrayOf<TMovieFrameCamera>;

// A new empty frame array of the given length for a channel kind with values; nullptr
// for the node kinds mfObject and mfLabel.
std::unique_ptr<TMovieFrameArray> NewMovieFrameArray(TMovieFrameKind kind, int32_t frames);

// Number of frames of the timeline; 100 at start. Owned by the main window's movie code.
extern int32_t MovieLength;
// User text of the record's visibility channel.
extern const ResourceString MovieVisibleTitle;
