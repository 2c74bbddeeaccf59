/*
 * Keeps a slice as a patient record: a path of points with one angle each, a pixel size, and links
 * to the records it is attached to. The path sits in two vectors, pathPts and pathUps, matched by
 * position, so both must change together. Attachment links can become empty, so the methods that
 * alter the list purge it first, while the const ones pass over empty links. Movie channels go
 * through theMovieStructure, where an entry's idx decides which property is recorded into a frame
 * or played back from it.
 */
#include "volume/slices/vol_slice.h"

#include <algorithm>
#include <stdexcept>

#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "framework/translation/resource_string.h"
#include "volume/record/raw_volume.h"

namespace {

// View numbers run from 1 to 8 and are used unshifted, so an array indexed with the result needs
// nine entries. Throws for other numbers before an array is touched.
size_t ViewIndex(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("captured view index out of range");
  return static_cast<size_t>(Idx);
}

constexpr int32_t SectionsColorMap = 7;

const ResourceString SSliceName{"vol_slice.SSliceName", "Slice %d"};
const ResourceString SSliceVisible{"vol_slice.SSliceVisible", "Visible"};
const ResourceString SSlicePathPosition{"vol_slice.SSlicePathPosition", "Path Position"};

// Null when the channel's array holds another frame type or the frame number is out of range, so
// callers test the result. A bad framesIdx throws instead, through at(). The pointer leads into
// the vector and lasts only until that vector reallocates.
template <class Frame>
Frame* SliceFrameOf(TRadChild& record, const TMovieAttrRec& entry, int32_t frame)
{
  auto* frames =
      dynamic_cast<TMovieFrameArrayOf<Frame>*>(record.theMovieFrames.at(entry.framesIdx).get());
  if (!frames || frame < 0 || static_cast<size_t>(frame) >= frames->theFrames.size())
    return nullptr;
  return &frames->theFrames[static_cast<size_t>(frame)];
}

}  // namespace

std::function<std::unique_ptr<TSliceWindowHandle>(TVolSlice&)> TVolSlice::MakeWindow;

std::string TVolSlice::NameTemplate() const
{
  return SSliceName;
}

TVolSlice::TVolSlice()
{
  Dirty = false;
  DirtyLink = true;
  SetDefaultPath();
  CalcPointsFrames();
  SetColor({0, 0, 255});
  SetPixelDims(2.5f, 2.5f, 2.5f);
  IncludedColorMap(SectionsColorMap, sliceSectionsGroupLUT);
  name = Format(NameTemplate(), {1});
  // Runs last, so the factory receives a slice whose path, colour and name are already set. With
  // no factory installed the slice has no window.
  if (MakeWindow) imageForm = MakeWindow(*this);
}

TVolSlice::~TVolSlice() = default;

// Leaves a straight path of 2000 along z with both angles 0. The path frames are not recalculated
// here; the constructor does that right afterwards.
void TVolSlice::SetDefaultPath()
{
  pathPts.clear();
  pathUps.clear();
  AppendPathPoint(0, 0, 0, 0);
  AppendPathPoint(0, 0, 2000, 0);
}

void TVolSlice::AppendPathPoint(float x, float y, float z, float angle)
{
  auto p = std::make_unique<TXRPoint>();
  p->SetXYZ(x, y, z);
  pathPts.push_back(std::move(p));
  pathUps.push_back(angle);
}

TMovieAttributeArray TVolSlice::GetMovieStructure()
{
  // Positions 1 and 2 are the idx values that RecordFrame and SetToFrame test, so reordering the
  // entries means changing both.
  TMovieAttributeArray s(3);
  s[0].kind = mfObject;
  s[1].title = SSliceVisible;
  s[1].level = 1;
  s[1].kind = mfBoolean;
  s[2].title = SSlicePathPosition;
  s[2].level = 1;
  s[2].kind = mfSingle;
  return s;
}

void TVolSlice::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  if (channel < 0 || channel >= static_cast<int32_t>(theMovieStructure.size())) return;
  const TMovieAttrRec& entry = theMovieStructure[static_cast<size_t>(channel)];
  // An unrecorded frame still gets the current value, but its empty key makes SetToFrame ignore
  // it.
  const uint8_t key = recFlag ? movFRec : movFEmpty;
  if (entry.idx == 1) {
    if (auto* f = SliceFrameOf<TMovieFrameBoolean>(*this, entry, frame)) *f = {key, FVisible};
  } else if (entry.idx == 2) {
    if (auto* f = SliceFrameOf<TMovieFrameSingle>(*this, entry, frame)) *f = {key, pathPosition};
  }
}

// Frames that are absent or have an empty key leave the present state as it is.
void TVolSlice::SetToFrame(int32_t frame)
{
  for (const TMovieAttrRec& entry : theMovieStructure) {
    if (entry.idx == 1) {
      const auto* f = SliceFrameOf<TMovieFrameBoolean>(*this, entry, frame);
      if (f && f->key != movFEmpty) SetVisible(f->vBoolean);
    } else if (entry.idx == 2) {
      const auto* f = SliceFrameOf<TMovieFrameSingle>(*this, entry, frame);
      if (f && f->key != movFEmpty) pathPosition = f->vSingle;
    }
  }
}

void TVolSlice::CopyDataFrom(const TRadChild& aChild)
{
  TRadChild::CopyDataFrom(aChild);
  const auto* src = dynamic_cast<const TVolSlice*>(&aChild);
  if (!src) return;
  // Adds to the links already here; AddAttached skips duplicates. The attached records themselves
  // are shared, not copied.
  for (TRadChild* a : src->theAttachedAr()) AddAttached(a);
  width = src->width;
  height = src->height;
  depth = src->depth;
  sliceVisibility = src->sliceVisibility;
  activeSlice = src->activeSlice;
  viewerSlice = src->viewerSlice;
  sliceOffsets = src->sliceOffsets;
  sliceThickness = src->sliceThickness;
  pixelDims = src->pixelDims;
  pathPts.clear();
  // The points are owned through unique_ptr, so each one is rebuilt and the two slices never share
  // a point.
  for (const auto& p : src->pathPts) {
    auto q = std::make_unique<TXRPoint>();
    q->SetXYZ(p->StoredX(), p->StoredY(), p->StoredZ());
    pathPts.push_back(std::move(q));
  }
  pathUps = src->pathUps;
  pathDetailed = src->pathDetailed;
  pathPosition = src->pathPosition;
  pathLength = src->pathLength;
  globalAngle = src->globalAngle;
  showPath = src->showPath;
  showSectionsGroup = src->showSectionsGroup;
  backColor = src->backColor;
  objectColors = src->objectColors;
  showVolSelArea = src->showVolSelArea;
  sliceSectionsGroup = src->sliceSectionsGroup;
  sliceSectionsGroupLUT = src->sliceSectionsGroupLUT;
  sliceSectionsGroupLength = src->sliceSectionsGroupLength;
  sliceSectionsGroupArea = src->sliceSectionsGroupArea;
  sliceSectionsMeasure = src->sliceSectionsMeasure;
  sliceSectionsDraw = src->sliceSectionsDraw;
}

void TVolSlice::Resize(const TMatrix4d& scMatrix)
{
  // Elements 0, 5 and 10 are the diagonal of the 4x4 matrix, so only its scaling counts: a size of
  // 2.5 with a factor of 2 becomes 5.
  for (size_t a = 0; a < 3; ++a)
    pixelDims[a] = static_cast<float>(double(pixelDims[a]) * scMatrix[5 * a]);
  SetLinkDirty(true, d_ObjectResized, "");
}

void TVolSlice::SaveCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  CapturedViewFlags[i] = true;
  CapturedViews[i] = FVisible;
}

void TVolSlice::RestoreCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  // A view that was never saved leaves the visibility unchanged.
  if (CapturedViewFlags[i]) SetVisible(CapturedViews[i]);
}

std::string TVolSlice::Title() const
{
  return ObjectTitleMode >= 0 && ObjectTitleMode <= 3 ? name : std::string();
}

void TVolSlice::ResolveObjectReferences()
{
  CalcPointsFrames();
  if (!parent) return;
  // Names need not be unique: each sibling bearing a listed name is attached, and a name without a
  // match is passed over silently.
  for (const std::string& n : theAttachedNames)
    for (const auto& c : parent->Children)
      if (c.get() != this && c->name == n) AddAttached(c.get());
}

void TVolSlice::DropGoneAttached()
{
  std::erase_if(FAttachedArray, [](const TRecordLink<TRadChild>& a) { return !a; });
}

void TVolSlice::AddAttached(TRadChild* aChild)
{
  DropGoneAttached();
  if (aChild && !IsAttached(aChild)) FAttachedArray.emplace_back(aChild);
}

void TVolSlice::RemoveAttached(const TRadChild* aChild)
{
  DropGoneAttached();
  if (!aChild) return;
  const auto it = std::find(FAttachedArray.begin(), FAttachedArray.end(), aChild);
  if (it != FAttachedArray.end()) FAttachedArray.erase(it);
}

bool TVolSlice::IsAttached(const TRadChild* aChild) const
{
  // The null test matters because this const method cannot purge the list, and an emptied link
  // could otherwise match a null argument.
  return aChild &&
         std::find(FAttachedArray.begin(), FAttachedArray.end(), aChild) != FAttachedArray.end();
}

// Answers a separate list of non-owning pointers, so a caller can attach or remove records while
// looping over it.
std::vector<TRadChild*> TVolSlice::theAttachedAr() const
{
  std::vector<TRadChild*> attached;
  for (TRadChild* a : FAttachedArray)
    if (a) attached.push_back(a);
  return attached;
}

// With several volumes attached, the one attached earliest wins. An emptied link fails the cast
// and is passed over.
TRawVolume* TVolSlice::AttachedVolume() const
{
  for (TRadChild* a : FAttachedArray)
    if (auto* v = dynamic_cast<TRawVolume*>(a)) return v;
  return nullptr;
}

int32_t TVolSlice::CountOfAttachedVolumes() const
{
  return static_cast<int32_t>(
      std::count_if(FAttachedArray.begin(), FAttachedArray.end(),
                    [](TRadChild* a) { return dynamic_cast<TRawVolume*>(a) != nullptr; }));
}

void TVolSlice::SetPixelDims(float x, float y, float z)
{
  // The sizes are stored first so that the bounds are calculated from the new values.
  pixelDims = {x, y, z};
  CalculateBoundingCoords();
}

void RegisterVolumeSliceRecordType()
{
  RegisterPatientRecordType("VolumeSlice", &NewRecord<TVolSlice>);
}
