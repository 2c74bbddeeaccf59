/*
 * Records the main movie channels into per-frame arrays and plays them back into the view's global
 * settings. InitializeFrameData must run first: it makes the arrays and stores in each channel the
 * index of its own. RecordFrame and SetToFrame then reach the frames through FramesOf, and the
 * frame's key tells playback whether a value counts. TMovieDirtyGuard stands apart from the
 * channels: it puts the patients' dirty marks back when its scope ends.
 */
#include "app/display3d/views/movie_channels.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "app/display3d/view3d.h"
#include "app/settings/load_defaults.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

namespace {

// These values are positions in MainMovieStructure, so they must agree with the order of
// DefaultMovieChannels.
enum TMainChannel : int32_t {
  mcCamera = 1,
  mcLightIntensity = 2,
  mcFillIntensity = 3,
  mcBackground = 4,
  mcWarping = 5
};

}  // namespace

TMainMovieChannels::TMainMovieChannels(TView3D& view, TMovieChannelWindows& windows)
    : view_(view), windows_(windows)
{}

// Starts over: all main frames recorded so far are dropped, and the channel list is copied anew
// from the defaults.
void TMainMovieChannels::InitializeFrameData(void* owner)
{
  MainFrameArrays.clear();
  MainMovieStructure = DefaultMovieChannels;
  for (size_t i = 0; i < MainMovieStructure.size(); ++i) {
    TMovieAttrRec& channel = MainMovieStructure[i];
    channel.idx = int32_t(i);
    channel.theObject = owner;
    if (auto array = NewMovieFrameArray(channel.kind, MovieLength)) {
      // Taken before the push, the array count is the index the new array will get. Channels
      // without an array take up no index, so framesIdx can differ from the channel number.
      channel.framesIdx = int32_t(MainFrameArrays.size());
      MainFrameArrays.push_back(std::move(array));
    }
  }
}

// Brings the main arrays and those of every record of the open patients to MovieLength, so that
// one frame number fits them all.
void TMainMovieChannels::ResizeFrameData(TOpenPatients& open)
{
  for (auto& array : MainFrameArrays) array->SetLength(MovieLength);
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      patient->Child(i)->SetMovieLength(MovieLength);
}

// Both lookups are range-checked, and a negative framesIdx turns into a huge size_t that at()
// rejects. The cast catches a channel whose array holds another kind of frame than the caller
// expects.
template <class Array>
Array& TMainMovieChannels::FramesOf(int32_t channel)
{
  const TMovieAttrRec& rec = MainMovieStructure.at(size_t(channel));
  auto* array = dynamic_cast<Array*>(MainFrameArrays.at(size_t(rec.framesIdx)).get());
  if (!array) throw std::logic_error("Movie channel " + rec.title + " has frames of another kind.");
  return *array;
}

// With recFlag false the frame is marked empty, which makes SetToFrame pass over it even where a
// value is written along with the mark. A frame beyond the array's end throws from at().
void TMainMovieChannels::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  const TMovieFrameKeyType key = recFlag ? movFRec : movFEmpty;
  const size_t f = size_t(frame);
  if (frame < 0) throw std::out_of_range("Movie frame " + std::to_string(frame) + " is negative.");
  switch (channel) {
    case mcCamera: {
      TMovieFrameCamera& rec = FramesOf<TMovieFrameArrayCamera>(channel).theFrames.at(f);
      rec.key = key;
      rec.cameraPosition = view_.Camera().cameraPos;
      rec.zoomExtent = float(Zoom3D);
      break;
    }
    case mcLightIntensity:
    case mcFillIntensity: {
      TMovieFrameInteger& rec = FramesOf<TMovieFrameArrayInteger>(channel).theFrames.at(f);
      rec.key = key;
      if (channel == mcLightIntensity) rec.vInteger = LightSettings.lightIntensity;
      break;
    }
    case mcBackground: {
      TMovieFrameRGB& rec = FramesOf<TMovieFrameArrayRGB>(channel).theFrames.at(f);
      rec.key = key;
      rec.vRGB = View3DSettings.backgroundColors[0];
      break;
    }
    case mcWarping: {
      TMovieFrameSingle& rec = FramesOf<TMovieFrameArraySingle>(channel).theFrames.at(f);
      rec.key = key;
      rec.vSingle = WarpAmount;
      break;
    }
    // Channel 0 is accepted but has nothing to record here; other unknown numbers throw.
    case 0: break;
    default:
      throw std::out_of_range("Movie channel " + std::to_string(channel) + " does not exist.");
  }
}

// A channel whose frame is empty keeps its present value, so playback changes just what was
// recorded at this frame.
void TMainMovieChannels::SetToFrame(int32_t frame)
{
  if (frame < 0) throw std::out_of_range("Movie frame " + std::to_string(frame) + " is negative.");
  const size_t f = size_t(frame);
  const TMovieFrameCamera& camera = FramesOf<TMovieFrameArrayCamera>(mcCamera).theFrames.at(f);
  if (camera.key != movFEmpty) {
    view_.Camera().cameraPos = camera.cameraPosition;
    Zoom3D = camera.zoomExtent;
  }
  const TMovieFrameInteger& light =
      FramesOf<TMovieFrameArrayInteger>(mcLightIntensity).theFrames.at(f);
  if (light.key != movFEmpty) {
    // The limited value goes both to the setting and to the window, so they agree: a stored 130
    // becomes 100 in both.
    LightSettings.lightIntensity = std::clamp(light.vInteger, 0, 100);
    windows_.ShowLightIntensity(LightSettings.lightIntensity);
  }
  const TMovieFrameRGB& background = FramesOf<TMovieFrameArrayRGB>(mcBackground).theFrames.at(f);
  if (background.key != movFEmpty) View3DSettings.backgroundColors[0] = background.vRGB;
  const TMovieFrameSingle& warp = FramesOf<TMovieFrameArraySingle>(mcWarping).theFrames.at(f);
  if (warp.key != movFEmpty) {
    WarpAmount = std::clamp(warp.vSingle, 0.0f, 1.0f);
    windows_.ShowWarpAmount(WarpAmount);
  }
}

// The marks of one patient and, in child order, of its records. The pointer is not owned, so the
// patient must outlive the guard.
struct TMovieDirtyGuard::TPatientMarks {
  TQXPatient* patient;
  bool dirty;
  TDirtyArray dirtyArray;
  std::vector<std::pair<bool, bool>> children;  // Dirty, DirtyLink
};

TMovieDirtyGuard::TMovieDirtyGuard(TOpenPatients& open)
{
  for (TQXPatient* patient : OpenPatientsInOrder(open)) {
    TPatientMarks marks{patient, patient->Dirty, patient->DirtyArray, {}};
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      marks.children.emplace_back(patient->Child(i)->Dirty, patient->Child(i)->DirtyLink);
    marks_.push_back(std::move(marks));
  }
}

// Undoes changes to the dirty marks made while the guard lived, also when an exception ends the
// scope.
TMovieDirtyGuard::~TMovieDirtyGuard()
{
  for (TPatientMarks& marks : marks_) {
    TQXPatient& patient = *marks.patient;
    patient.Dirty = marks.dirty;
    patient.DirtyArray = std::move(marks.dirtyArray);
    // Records are matched by position and the count may have changed: with 5 saved and 3 present,
    // 3 are restored; with 7 present, the last 2 keep their current marks.
    const int32_t n = std::min<int32_t>(patient.ChildCount(), int32_t(marks.children.size()));
    for (int32_t i = 0; i < n; ++i)
      std::tie(patient.Child(i)->Dirty, patient.Child(i)->DirtyLink) = marks.children[size_t(i)];
  }
}
