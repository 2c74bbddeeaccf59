/*
 * Builds and plays the movie channels of a record. InitializeFrameData takes the kind's structure
 * and gives each entry that has values a frame array, linked through framesIdx. RecordFrame and
 * SetToFrame then write and apply keys in these arrays; the base versions handle just channel 1,
 * visibility.
 */
#include "document/patient/rad_child.h"

int32_t MovieLength = 100;
const ResourceString MovieVisibleTitle{"rad_child_movie.SVisible", "Visible"};

std::unique_ptr<TMovieFrameArray> NewMovieFrameArray(TMovieFrameKind kind, int32_t frames)
{
  std::unique_ptr<TMovieFrameArray> array;
  switch (kind) {
    case mfBoolean: array = std::make_unique<TMovieFrameArrayBoolean>(); break;
    case mfInteger:
    case mfIntegerCode: array = std::make_unique<TMovieFrameArrayInteger>(); break;
    case mfSingle: array = std::make_unique<TMovieFrameArraySingle>(); break;
    case mfRGB: array = std::make_unique<TMovieFrameArrayRGB>(); break;
    case mfMatrix: array = std::make_unique<TMovieFrameArrayMatrix>(); break;
    case mfCamera: array = std::make_unique<TMovieFrameArrayCamera>(); break;
    // Kinds without frame values, such as the mfObject heading, get no array.
    default: return nullptr;
  }
  array->SetLength(frames);
  return array;
}

TMovieAttributeArray TRadChild::GetMovieStructure()
{
  TMovieAttributeArray s(2);
  s[0].level = 0;
  s[0].kind = mfObject;
  s[1].title = MovieVisibleTitle;
  s[1].level = 1;
  s[1].kind = mfBoolean;
  return s;
}

TMovieAttributeArray& TRadChild::MovieStructure()
{
  // The heading shows the record's name, copied at each call so that a rename is picked up.
  if (!theMovieStructure.empty()) theMovieStructure[0].title = name;
  return theMovieStructure;
}

void TRadChild::InitializeFrameData()
{
  theMovieStructure = GetMovieStructure();
  theMovieFrames.clear();
  for (size_t i = 0; i < theMovieStructure.size(); ++i) {
    TMovieAttrRec& entry = theMovieStructure[i];
    entry.idx = static_cast<int32_t>(i);
    entry.theObject = this;
    if (auto array = NewMovieFrameArray(entry.kind, MovieLength)) {
      // Entries without an array make framesIdx lag behind idx: in the base structure channel 1
      // uses array 0.
      entry.framesIdx = static_cast<int32_t>(theMovieFrames.size());
      theMovieFrames.push_back(std::move(array));
    }
  }
}

void TRadChild::SetMovieLength(int32_t numOfFrames)
{
  for (auto& array : theMovieFrames) array->SetLength(numOfFrames);
}

void TRadChild::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  if (channel < 0 || channel >= static_cast<int32_t>(theMovieStructure.size())) return;
  const TMovieAttrRec& entry = theMovieStructure[channel];
  if (entry.idx != 1) return;
  auto* frames = dynamic_cast<TMovieFrameArrayBoolean*>(theMovieFrames.at(entry.framesIdx).get());
  if (!frames) return;
  // A frame outside the array's length makes at throw.
  TMovieFrameBoolean& f = frames->theFrames.at(frame);
  // Erasing a key still stores the current visibility, but SetToFrame skips a frame marked
  // movFEmpty.
  f.key = recFlag ? movFRec : movFEmpty;
  f.vBoolean = FVisible;
}

void TRadChild::SetToFrame(int32_t frame)
{
  for (const TMovieAttrRec& entry : theMovieStructure) {
    if (entry.idx != 1) continue;
    auto* frames = dynamic_cast<TMovieFrameArrayBoolean*>(theMovieFrames.at(entry.framesIdx).get());
    if (!frames) continue;
    const TMovieFrameBoolean& f = frames->theFrames.at(frame);
    // A frame without a key leaves the visibility as it was.
    if (f.key != movFEmpty) SetVisible(f.vBoolean);
  }
}
