// The volume's movie channels: visibility, the two isosurfaces and the three
// orthogonal slices.
#include "volume/record/raw_volume.h"

namespace {

struct ChannelDef {
  const char* title;
  int32_t level;
  TMovieFrameKind kind;
};

// A row's position is the channel index that the switch in Target and the tests for idx 1 use.
// Adding or moving a row means renumbering those as well.
constexpr ChannelDef Channels[] = {
    {"", 0, mfObject},
    {"Visible", 1, mfBoolean},
    {"Primary Threshold", 1, mfLabel},
    {"Value", 2, mfInteger},
    {"Transparency", 2, mfSingle},
    {"Colour", 2, mfRGB},
    {"Secondary Threshold", 1, mfLabel},
    {"Value", 2, mfInteger},
    {"Transparency", 2, mfSingle},
    {"Colour", 2, mfRGB},
    {"Ortho Slice X", 1, mfLabel},
    {"Visible", 2, mfBoolean},
    {"Position", 2, mfInteger},
    {"Ortho Slice Y", 1, mfLabel},
    {"Visible", 2, mfBoolean},
    {"Position", 2, mfInteger},
    {"Ortho Slice Z", 1, mfLabel},
    {"Visible", 2, mfBoolean},
    {"Position", 2, mfInteger},
};

// The property behind a channel index; null pointers for headings.
struct ChannelTarget {
  // At most one pointer is set, and its type tells the callers which frame type to ask FrameOf
  // for.
  bool* boolean = nullptr;
  int32_t* integer = nullptr;
  float* single = nullptr;
  tagRGBTRIPLE* rgb = nullptr;
};

// The pointers lead straight into v, so writing through them changes the volume. The kind of
// pointer must agree with the row's kind in Channels.
ChannelTarget Target(TRawVolume& v, int32_t idx)
{
  switch (idx) {
    case 3: return {.integer = &v.volThresholds[0]};
    case 4: return {.single = &v.volThresholdsTransparency[0]};
    case 5: return {.rgb = &v.isoLinesColors[0]};
    case 7: return {.integer = &v.volThresholds[1]};
    case 8: return {.single = &v.volThresholdsTransparency[1]};
    case 9: return {.rgb = &v.isoLinesColors[1]};
    case 11: return {.boolean = &v.sliceVisibility[0]};
    case 12: return {.integer = &v.sliceTrackPositions[0]};
    case 14: return {.boolean = &v.sliceVisibility[1]};
    case 15: return {.integer = &v.sliceTrackPositions[1]};
    case 17: return {.boolean = &v.sliceVisibility[2]};
    case 18: return {.integer = &v.sliceTrackPositions[2]};
    // Headings land here, and so does channel 1, visibility, which RecordFrame and SetToFrame
    // handle before they call Target.
    default: return {};
  }
}

// Gives null if the channel's frames are of another type than Frame. A negative frame number
// becomes a huge index in the cast, which the checked at() rejects.
template <class Frame>
Frame* FrameOf(TRadChild& record, const TMovieAttrRec& entry, int32_t frame)
{
  auto* frames =
      dynamic_cast<TMovieFrameArrayOf<Frame>*>(record.theMovieFrames.at(entry.framesIdx).get());
  return frames ? &frames->theFrames.at(static_cast<size_t>(frame)) : nullptr;
}

}  // namespace

TMovieAttributeArray TRawVolume::GetMovieStructure()
{
  TMovieAttributeArray s;
  for (const ChannelDef& c : Channels) {
    TMovieAttrRec entry;
    entry.title = c.title;
    entry.level = c.level;
    entry.kind = c.kind;
    s.push_back(entry);
  }
  // Replaces the title given in the table for row 1 with the shared MovieVisibleTitle.
  s[1].title = MovieVisibleTitle;
  return s;
}

// channel is a position in theMovieStructure, whereas entry.idx selects the property. Headings
// have no target and record nothing.
void TRawVolume::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  if (channel < 0 || channel >= static_cast<int32_t>(theMovieStructure.size())) return;
  const TMovieAttrRec& entry = theMovieStructure[static_cast<size_t>(channel)];
  if (entry.idx == 1) {
    TRadChild::RecordFrame(channel, frame, recFlag);
    return;
  }
  const ChannelTarget t = Target(*this, entry.idx);
  // With recFlag false the current value is still stored, but the frame is marked empty, so
  // SetToFrame passes over it.
  const uint8_t key = recFlag ? movFRec : movFEmpty;
  if (t.boolean) {
    if (auto* f = FrameOf<TMovieFrameBoolean>(*this, entry, frame)) *f = {key, *t.boolean};
  } else if (t.integer) {
    if (auto* f = FrameOf<TMovieFrameInteger>(*this, entry, frame)) *f = {key, *t.integer};
  } else if (t.single) {
    if (auto* f = FrameOf<TMovieFrameSingle>(*this, entry, frame)) *f = {key, *t.single};
  } else if (t.rgb) {
    if (auto* f = FrameOf<TMovieFrameRGB>(*this, entry, frame)) *f = {key, *t.rgb};
  }
}

// Applies the frame to each channel in turn. A property whose frame is empty or of another type
// keeps its present value.
void TRawVolume::SetToFrame(int32_t frame)
{
  for (const TMovieAttrRec& entry : theMovieStructure) {
    if (entry.idx == 1) {
      const auto* f = FrameOf<TMovieFrameBoolean>(*this, entry, frame);
      // Visibility goes through SetVisible rather than a pointer, and the call is made even for an
      // empty frame, then with the present FVisible.
      SetVisible(f && f->key != movFEmpty ? f->vBoolean : FVisible);
      continue;
    }
    const ChannelTarget t = Target(*this, entry.idx);
    if (t.boolean) {
      const auto* f = FrameOf<TMovieFrameBoolean>(*this, entry, frame);
      if (f && f->key != movFEmpty) *t.boolean = f->vBoolean;
    } else if (t.integer) {
      const auto* f = FrameOf<TMovieFrameInteger>(*this, entry, frame);
      if (f && f->key != movFEmpty) *t.integer = f->vInteger;
    } else if (t.single) {
      const auto* f = FrameOf<TMovieFrameSingle>(*this, entry, frame);
      if (f && f->key != movFEmpty) *t.single = f->vSingle;
    } else if (t.rgb) {
      const auto* f = FrameOf<TMovieFrameRGB>(*this, entry, frame);
      if (f && f->key != movFEmpty) *t.rgb = f->vRGB;
    }
  }
}
