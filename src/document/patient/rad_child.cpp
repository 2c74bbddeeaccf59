/*
 * Common behaviour of a patient's records: placement matrix, display state, pending render
 * updates, undo snapshots, title and clip box. Changes made through Transform and Resize mark the
 * record's link as changed, while the direct setters for position and rotation write the matrix
 * and nothing else. Undo entries are released through FreeUndo before they leave the stack. The
 * base class itself takes no snapshots; SnapshotWith does the stack work for a caller that
 * supplies the function filling an entry.
 */
#include "document/patient/rad_child.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "framework/text/date_time.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/text/age_format.h"

int32_t ObjectTitleMode = 0;
// The most snapshots a record keeps. 0 turns snapshots off, and the default, the largest 32-bit
// value, is in effect no limit.
int32_t ObjectUndoLevels = 2147483647;

TRadChild::TRadChild()
{
  SetVisible(true);
  SetOpacity(1.0);
  theMatrix = MatrixIdentity4x4D();
  preMoveMatrix = MatrixIdentity4x4D();
  SetRenderUpdate(nruFull);
  DateTaken = Now();
}

TRadChild::~TRadChild()
{
  for (size_t i = 0; i < undoStack.size(); ++i) FreeUndo(static_cast<int32_t>(i));
}

void TRadChild::SetColor(tagRGBTRIPLE Value)
{
  FColor = Value;
  SetRenderUpdate(nruColor);
}

void TRadChild::SetOpacity(double Value)
{
  FOpacity = Value;
  SetRenderUpdate(nruFull);
}

// Visibility marks the patient as changed, not the record, and does so even when the value stays
// the same.
void TRadChild::SetVisible(bool Value)
{
  FVisible = Value;
  if (parent) parent->SetDirty(true, d_ObjectVisibility, "");
}

// Partial updates add up, but a full one replaces them and absorbs later ones: colour, then full,
// then colour leaves just the full bit. nruNo clears everything.
void TRadChild::SetRenderUpdate(TRenderUpdateOption aValue)
{
  if (aValue == nruNo)
    FNeedRenderUpdate = 0;
  else if (aValue == nruFull)
    FNeedRenderUpdate = RenderUpdateBit(nruFull);
  else if (!(FNeedRenderUpdate & RenderUpdateBit(nruFull)))
    FNeedRenderUpdate |= RenderUpdateBit(aValue);
}

void TRadChild::CopyDataFrom(const TRadChild& aChild)
{
  // Set first, so that SetVisible below marks the source's patient as changed. Name, file name,
  // date, lock group and undo stack are not copied.
  parent = aChild.parent;
  SetVisible(aChild.FVisible);
  SetOpacity(aChild.FOpacity);
  FShininessFactor = aChild.FShininessFactor;
  SetColor(aChild.FColor);
  theMatrix = aChild.theMatrix;
  preMoveMatrix = aChild.preMoveMatrix;
  boundingCoords = aChild.boundingCoords;
  clip = aChild.clip;
  CG = aChild.CG;
  eigenVectors = aChild.eigenVectors;
}

void TRadChild::Resize(const TMatrix4d& scMatrix)
{
  theMatrix = MatrixMultiply4x4D(theMatrix, scMatrix);
  SetLinkDirty(true, d_ObjectResized, "");
}

void TRadChild::Resize(float x, float y, float z)
{
  TMatrix4d s = MatrixIdentity4x4D();
  s[0] = x;
  s[5] = y;
  s[10] = z;
  // The scale is applied after the placement, about the world origin, so it moves the record too:
  // x factor 2 takes a position of 10 to 20.
  theMatrix = MatrixMultiply4x4D(theMatrix, s);
  SetLinkDirty(true, d_ObjectResized, "");
  CalculateBoundingCoords();
}

void TRadChild::Transform(const TMatrix4d& aMatrix, bool)
{
  theMatrix = MatrixMultiply4x4D(theMatrix, aMatrix);
  SetLinkDirty(true, d_ObjectRepositioned, "");
}

TReturnStruct TRadChild::SnapshotForUndo(TUndoActionTypes, const std::string&)
{
  return {};
}

TReturnStruct TRadChild::ObjectUndo()
{
  return {};
}

// Adds an undo entry and lets fill store the data. An empty result also comes back when undo is
// off, so it does not prove that an entry exists.
TReturnStruct TRadChild::SnapshotWith(TUndoActionTypes theActions, const std::string& aCaption,
                                      const std::function<void(TObjectUndoStackStruct&)>& fill)
{
  if (ObjectUndoLevels == 0) return {};
  // Room is made before the new entry is added: with a limit of 3 and three entries the oldest
  // goes, and the new one makes three again.
  if (!undoStack.empty() && static_cast<int64_t>(undoStack.size()) >= ObjectUndoLevels) {
    FreeUndo(0);
    undoStack.erase(undoStack.begin());
  }
  TReturnStruct noUndo;
  noUndo.returnType = rtActionNoUndo;
  noUndo.errorCode = EC_NoMemory;
  // A stack that cannot grow is left as it is: the snapshots before stay.
  try {
    undoStack.emplace_back();
  } catch (const std::bad_alloc&) {
    return noUndo;
  }
  try {
    undoStack.back().actionTypes = theActions;
    undoStack.back().caption = aCaption;
    fill(undoStack.back());
  } catch (const std::exception&) {
    // An entry that was filled only in part must not be offered for undo. Any standard exception
    // from fill is reported like a lack of memory.
    DropNewestUndo();
    return noUndo;
  }
  return {};
}

std::string TRadChild::GetObjectUndoCaption() const
{
  return undoStack.empty() ? std::string() : undoStack.back().caption;
}

// Releases what the entry holds but leaves the entry itself in the stack; the caller has to remove
// it. An index out of range is ignored.
void TRadChild::FreeUndo(int32_t idx)
{
  if (idx < 0 || idx >= static_cast<int32_t>(undoStack.size())) return;
  FreeObjectUndoEntry(undoStack[idx]);
}

void TRadChild::DropNewestUndo()
{
  if (undoStack.empty()) return;
  FreeUndo(static_cast<int32_t>(undoStack.size()) - 1);
  undoStack.pop_back();
}

TVector4f TRadChild::ObjectClipCenter(bool convertToWorld) const
{
  TVector4d c{(clip[0][0] + clip[1][0]) / 2, (clip[0][1] + clip[1][1]) / 2,
              (clip[0][2] + clip[1][2]) / 2, 1.0};
  // Each coordinate is kept in single precision before any conversion.
  for (double& v : c) v = static_cast<float>(v);
  if (convertToWorld) c = MatrixProjectVector4D(c, theMatrix);
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
          static_cast<float>(c[3])};
}

// Finds where the matrix sends the origin and three unit points; the differences are the axes
// without the translation. Dividing by their length removes the scale: an axis sent to (2, 0, 0)
// gives the row (1, 0, 0). An axis squeezed to nothing gives a row of zeros.
TMatrix4d TRadChild::RotationMatrix() const
{
  TVector4d o = MatrixProjectVector4D({0, 0, 0, 1}, theMatrix);
  TMatrix4d r{};
  for (int axis = 0; axis < 3; ++axis) {
    TVector4d unit{0, 0, 0, 1};
    unit[axis] = 1;
    TVector4d p = MatrixProjectVector4D(unit, theMatrix);
    float a[3] = {static_cast<float>(p[0] - o[0]), static_cast<float>(p[1] - o[1]),
                  static_cast<float>(p[2] - o[2])};
    double len = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
    for (int k = 0; k < 3; ++k) r[4 * axis + k] = len > 0 ? static_cast<float>(a[k] / len) : 0.0f;
  }
  r[15] = 1.0;
  return r;
}

void TRadChild::SetPosition(float x, float y, float z)
{
  theMatrix[12] = x;
  theMatrix[13] = y;
  theMatrix[14] = z;
}

// Overwrites the upper three rows and columns, so a scale held there is lost. The position is
// kept, and the translation that comes from turning about a point is not used.
void TRadChild::SetRotation(float x, float y, float z, float rotx, float roty, float rotz)
{
  TMatrix4d r = MatrixRotationEulerAbout4x4D(x, y, z, rotx, roty, rotz);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) theMatrix[4 * row + col] = r[4 * row + col];
}

std::string TRadChild::Title() const
{
  try {
    switch (ObjectTitleMode) {
      case 0: {
        // A record not yet written to a file (an isosurface, a new mesh) has no file
        // name: its row would be blank, so it shows its name.
        if (fileName.empty()) return name;
        // Both kinds of slash and the colon count as separators, so a path written on another
        // system is cut too: "C:\scans\a.stl" shows as "a.stl".
        size_t cut = fileName.find_last_of("\\/:");
        return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
      }
      case 1: return DateToStr(DateTaken, DefaultLocaleFormatSettings());
      case 2:
        if (!parent) return {};
        return FormatAge(DateTaken, parent->DateOfBirth, AgeFormatMode);
      case 3: return name;
      default: return {};
    }
  } catch (...) {
    // A title is for display, so a failure in formatting gives an empty one instead of reaching
    // the caller.
    return {};
  }
}

void TRadChild::FitClipToBounds()
{
  // A clip value within rounding of its bound is the bound, so that a whole box stays
  // whole through the patients file.
  auto matches = [](double clipValue, double boundValue) {
    // The tolerance grows with the values but never falls below 1e-12: near 200 it is about 2e-10.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(clipValue), std::fabs(boundValue)));
    return std::fabs(clipValue - boundValue) <= tolerance;
  };
  bool noClip = true;
  for (const auto& row : clip)
    for (double c : row) noClip = noClip && c == 0.0;
  // A clip box of zeros alone counts as not set and becomes the whole bounding box.
  if (noClip) clip = boundingCoords;
  const auto& [lo, hi] = boundingCoords;
  for (size_t r = 0; r < 2; ++r)
    for (size_t a = 0; a < 3; ++a)
      if (matches(clip[r][a], boundingCoords[r][a])) clip[r][a] = boundingCoords[r][a];
  for (size_t a = 0; a < 3; ++a) {
    // The lower side is settled first, because the upper one is tested against it. With bounds 0
    // to 10, a clip of 12 to 5 becomes 0 to 5, and one of 4 to 2 becomes 4 to 10.
    if (clip[0][a] < lo[a] || clip[0][a] > hi[a]) clip[0][a] = lo[a];
    if (clip[1][a] < lo[a] || clip[1][a] > hi[a] || clip[1][a] < clip[0][a]) clip[1][a] = hi[a];
  }
}
