#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/record_link.h"
#include "document/patient/serial_number.h"
#include "document/patient/file_encoding.h"
#include "document/patient/movie_frames.h"
#include "document/patient/rad_dirty.h"
#include "document/patient/tps_grids.h"
#include "framework/return_struct.h"
#include "framework/shared_records.h"
#include "framework/text/format_settings.h"
#include "framework/vector_types.h"
#include "render/gl_names.h"

class TQXPatient;
class TMovement;
struct TqxSAXTag;
class TqxSAX;

// What a record must rebuild before its next 3D draw (a set: one bit per value).
enum TRenderUpdateOption : uint8_t {
  nruNo,
  nruFull,
  nruColor,
  nruCoords,
  nruNormals,
  nruVertexColors,
  nruAmbient,
  nruSelection,
  nruTexture
};
using TRenderUpdateSet = uint32_t;
constexpr TRenderUpdateSet RenderUpdateBit(TRenderUpdateOption o)
{
  return 1u << o;
}

// Which GPU buffer of a record is stale (a set: one bit per value).
enum TBufferUpdateFlag : uint8_t {
  bufCoords,
  bufNormals,
  bufFaceNormals,
  bufAux,
  bufTexture,
  bufColors
};
using TBufferUpdateSet = uint32_t;

// Row 0 is the minimum corner x, y, z; row 1 the maximum corner.
using TClipAr = std::array<std::array<double, 3>, 2>;

// Per-corner draw data.
struct TOGLDrawDataCoords {
  float x = 0, y = 0, z = 0;
};
struct TOGLDrawDataNormals {
  float nx = 0, ny = 0, nz = 0;
};
struct TOGLDrawDataColors {
  uint8_t r = 0, g = 0, b = 0;
};
struct TOGLDrawDataTexts {
  float tx = 0, ty = 0;
};
struct TOGLDrawDataAux {
  uint8_t idx = 0, ao = 0, bc = 0;
};

// Settings read by the record base: the form of Title (0 file name, 1 date, 2 age,
// 3 name) and the bound of object undo stacks.
extern int32_t ObjectTitleMode;
extern int32_t ObjectUndoLevels;

class TRadChild;
// Creates a record of one kind, fully initialised (see NewRecord).
using TRadChildClass = std::unique_ptr<TRadChild> (*)();

// Base of every record a patient holds. Record kinds override the virtual operations
// they need; the base gives the behaviour every kind shares. Dirty marking, lock
// groups, the record element of the patients file and movie channels are implemented in
// rad_child_dirty.cpp, rad_child_locks.cpp, rad_child_xml.cpp and rad_child_movie.cpp.
class TRadChild {
public:
  TRadChild();
  virtual ~TRadChild();
  TRadChild(const TRadChild&) = delete;
  TRadChild& operator=(const TRadChild&) = delete;

  // Completes construction: builds the movie channels from the kind's structure. Called
  // by the factory right after the kind's constructor (a constructor cannot reach the
  // kind's virtual GetMovieStructure).
  void InitializeFrameData();
  // Builds the movie channels of a record made without the factory; a record that has
  // them keeps them (and its keys). A patient calls it for every record it takes.
  void EnsureFrameData()
  {
    if (theMovieStructure.empty()) InitializeFrameData();
  }
  // Unique for the program's run (see serial_number.h).
  uint64_t SerialNumber() const { return serialNumber; }

  virtual void SetColor(tagRGBTRIPLE Value);
  virtual void SetOpacity(double Value);
  // Format pattern with one integer placeholder naming new records of the kind.
  virtual std::string NameTemplate() const = 0;
  virtual TMovieAttributeArray GetMovieStructure();
  virtual TMovieAttributeArray& MovieStructure();
  virtual void CopyDataFrom(const TRadChild& aChild);
  virtual void Resize(const TMatrix4d& scMatrix);
  virtual void Resize(float x, float y, float z);
  virtual void FreezeTransform() {}
  virtual TReturnStruct SnapshotForUndo(TUndoActionTypes theActions, const std::string& aCaption);
  virtual TReturnStruct ObjectUndo();
  virtual TVector4f ObjectClipCenter(bool convertToWorld) const;
  virtual TMatrix4d RotationMatrix() const;
  virtual bool HasValidData() const { return true; }
  virtual void SetDirty(bool flagDirty, TRadDirty aDirtyToken, const std::string& extraStr);
  virtual void SetLinkDirty(bool flagDirtyLink, TRadDirty aDirtyToken, const std::string& extraStr);
  virtual void Transform(const TMatrix4d& aMatrix, bool fullObject);
  // Appends the record's element to aStream in theEncoding (EEncodingLoss when a text
  // cannot be held by it).
  virtual void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                              int32_t indent);
  virtual void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag);
  virtual bool ReloadFromFile() { return true; }
  virtual void SaveDefault(const std::string&) {}
  virtual void CalculateBoundingCoords() {}
  virtual void DrawOglSelection(uint32_t) {}
  // Record 3D widgets, drawn in rad_child_widgets_draw.cpp: the bounding box with the
  // principal axes (red when highlighted; a hidden record only then), the move and
  // rotate manipulators (picking identifiers 48, 49, 56) and the clipping box with its
  // face handles (20 to 25). Each leaves the model-view stack as it found it.
  virtual void DrawBoundingBox(bool highlight);
  virtual void DrawWidgetBox();
  // The size unit of the clipping-box handles; resetting the clipping box to the bounds
  // and placing it around a point are in tracing/record_widgets.cpp.
  virtual double GetClippingBoxScale();
  virtual void DrawClippingBox(bool mode2D);
  virtual void SaveCapturedView(int32_t Idx) = 0;
  virtual void RestoreCapturedView(int32_t Idx) = 0;
  virtual std::string Title() const;
  virtual void ClipReset(int32_t axis);
  virtual void ClipSetTarget(float x, float y, float z);
  // Kinds with geometry of their own follow a warp (Xinit, W, amount) while
  // WarpingEnabled; the base has nothing to warp.
  virtual void WarpTPS(const T2DRealArray&, const T2DRealArray&, double) {}
  virtual void RecordFrame(int32_t channel, int32_t frame, bool recFlag);
  virtual void SetToFrame(int32_t frame);
  virtual bool IsTransparent() const { return false; }
  virtual bool HasTransparency() const { return false; }
  virtual bool HasOpaqueness() const { return true; }

  // The element and type name the base writer uses; every kind that relies on the base
  // writer overrides XMLTypeName and registers that name (record_types.h) so that its
  // records are read back.
  virtual std::string XMLElementName() const { return "linkedObject"; }
  virtual std::string XMLTypeName() const { return "Generic"; }

  // Tracing (dataset) records read their element through this callback with the path
  // unchanged, and resolve their landmarks' object references once the whole patient
  // is read.
  virtual void XMLElement_ReadRadiograph(TqxSAX&, const TqxSAXTag&) {}
  virtual void ResolveObjectReferences() {}

  // Kind queries that replace class tests on kinds built in other folders.
  virtual bool IsTracingRecord() const { return false; }
  virtual bool IsImageRecord() const { return false; }
  // Tracing records keep their coordinates before (toInitial) or after an interactive
  // move; other kinds have nothing to keep.
  virtual void SaveChildTransformCoords(bool) {}
  virtual void LoadChildTransformCoords(bool) {}

  void SetVisible(bool Value);
  bool visible() const { return FVisible; }
  tagRGBTRIPLE color() const { return FColor; }
  double opacity() const { return FOpacity; }
  TRenderUpdateSet needRenderUpdate() const { return FNeedRenderUpdate; }
  void SetRenderUpdate(TRenderUpdateOption aValue);
  std::string GetObjectUndoCaption() const;
  void FreeUndo(int32_t idx);
  // Frees and removes the newest undo step (taken for a change that did not happen);
  // nothing without one.
  void DropNewestUndo();
  // The user coordinate system: spheres at its origin and x ends (identifier 66) and y
  // ends, joined by bars (identifier 48).
  void DrawUserAxis();
  void SetPosition(float x, float y, float z);
  void SetRotation(float x, float y, float z, float rotx, float roty, float rotz);

  void TempLockOff();
  void ResetLock();
  bool IsLockPinned() const;
  void MergeLockGroups(TRadChild& aChild);
  void UnLockFromGroup(TRadChild& aChild);
  void ToggleLockGroups(TRadChild& aChild);

  std::vector<std::string> DirtyStrings() const;
  void SetMovieLength(int32_t numOfFrames);

  // After boundingCoords changed: an unset (all zero) clip box becomes the bounds, a
  // clip value within rounding of its bound becomes the bound, and values outside the
  // bounds (or an upper corner below the lower) fall back to the bounds.
  void FitClipToBounds();

  // Moves every row (x, y, z) of affectedPts by amount times its displacement under the
  // thin-plate spline mapping initPts onto targPts (theDims 2 or 3; z stays in 2D).
  // Returns 0, or -1 leaving affectedPts unchanged when no spline can be built or a
  // warped coordinate is not finite.
  static int32_t CalculateTPSGrid(int32_t theDims, const T2DRealArray& initPts,
                                  const T2DRealArray& targPts, T2DRealArray& affectedPts,
                                  double amount);

  TRenderUpdateSet FNeedRenderUpdate = RenderUpdateBit(nruFull);
  TBufferUpdateSet FBufferUpdateFlags = 0;
  tagRGBTRIPLE FColor;
  double FOpacity = 1.0;
  float FShininessFactor = 0.7f;
  bool FVisible = true;
  TQXPatient* parent = nullptr;
  std::string name;
  TDateTime DateTaken = 0;
  bool isExternal = false;
  TMatrix4d theMatrix{};
  TMatrix4d preMoveMatrix{};
  TPose pose;
  std::string fileName;
  int32_t lockGroup = 0;
  int32_t holdLockGroup = 0;
  bool pinned = false;
  TClipAr clip{};
  TClipAr boundingCoords{};
  vectord3 localCSzero{0, 0, 0};
  std::array<vectord3, 2> localCSaxes{{{1, 0, 0}, {0, 1, 0}}};
  bool drawHighlight = false;
  tagRGBTRIPLE drawHighlightColor;
  std::vector<std::shared_ptr<TMovement>> TotalUndo;
  std::vector<std::shared_ptr<TMovement>> TotalRedo;
  std::array<bool, 9> CapturedViewFlags{};  // indices 1..8 are used
  TDirtyArray DirtyArray;
  bool DirtyEnabled = true;
  bool Dirty = true;
  bool DirtyLink = false;
  std::vector<TTPSGridRec> arrayTPSGrids;  // drawn in this order
  bool WarpPrepared = false;
  bool WarpingEnabled = false;
  std::vector<std::unique_ptr<TMovieFrameArray>> theMovieFrames;
  TMovieAttributeArray theMovieStructure;
  std::vector<TOGLDrawDataCoords> OGLTrisCoords;
  std::vector<TOGLDrawDataNormals> OGLTrisNormals;
  std::vector<TOGLDrawDataNormals> OGLTrisFaceNormals;
  std::vector<TOGLDrawDataColors> OGLTrisColors;
  std::vector<TOGLDrawDataTexts> OGLTrisTexts;
  std::vector<TOGLDrawDataAux> OGLTrisAux;
  int32_t OGLTrisStepStartIdx = 0;
  int32_t OGLTrisStepCount = 0;
  int32_t OGLTrisCount = 0;
  TGLBuffer OGLTriBuffer;  // the draw arrays on the graphics card, freed with the record
  std::vector<TObjectUndoStackStruct> undoStack;
  int32_t undoStackHead = -1;
  vectord3 CG{0, 0, 0};
  T3Vectors eigenVectors{};
  // The links that point at this record (record_link.h): emptied when it goes.
  TRecordLinks linkedBy;

protected:
  // Further children the base writer puts after the common ones, as UTF-8 text whose
  // lines start with indent and end with a line feed.
  virtual std::string WriteXMLExtraChildren(const std::string&) const { return {}; }

  // The snapshot contract for kinds that keep snapshots: with ObjectUndoLevels 0 nothing
  // is taken; a full stack drops its oldest entry; the new entry is appended and handed
  // to fill, which copies the parts theActions names into its buffers. When memory runs
  // out the entry is removed again and the result is rtActionNoUndo / EC_NoMemory.
  TReturnStruct SnapshotWith(TUndoActionTypes theActions, const std::string& aCaption,
                             const std::function<void(TObjectUndoStackStruct&)>& fill);

private:
  uint64_t serialNumber = NewSerialNumber();
};

// Creates a record of kind T and builds its movie channels from T's structure.
template <class T>
std::unique_ptr<TRadChild> NewRecord()
{
  std::unique_ptr<TRadChild> record = std::make_unique<T>();
  record->InitializeFrameData();
  return record;
}
