#pragma once
// The main window's own movie channels: "General" (a heading), the camera with its
// zoom, the key-light intensity, "Fill-in Intensity" (key flags only), the 3D background
// colour and the TPS warp amount, each with one frame array as long as the movie. The
// timeline records keys into them and plays the movie by applying one frame after the
// other.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/patient/movie_frames.h"
#include "stats/warp/warp_group.h"  // WarpAmount, which the "TPS Warping" channel keys

class TOpenPatients;
class TView3D;


// What applying a frame moves besides the values, in windows the main window owns.
class TMovieChannelWindows {
public:
  virtual ~TMovieChannelWindows() = default;
  // The light window's key-light track bar shows the intensity, set without its change
  // event (nothing while that window was never made).
  virtual void ShowLightIntensity(int32_t intensity) = 0;
  // The warping window's slider shows the amount, set without its change event, and the
  // window matches again while it warps interactively (nothing while it was never made).
  virtual void ShowWarpAmount(float amount) = 0;
};

class TMainMovieChannels {
public:
  TMainMovieChannels(TView3D& view, TMovieChannelWindows& windows);

  // The channels of DefaultMovieChannels numbered in order and owned by owner, with a
  // new empty frame array of MovieLength frames for every channel that has values.
  void InitializeFrameData(void* owner);
  // Every frame array of the window to MovieLength frames (kept frames keep their values,
  // new ones are empty), then every record of every open patient.
  void ResizeFrameData(TOpenPatients& open);
  // Sets (recFlag) or clears the key of channel at frame (0-based) and stores the current
  // value in both cases. Channel 0 has no frames and is ignored; std::out_of_range for a
  // channel or frame outside the arrays.
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag);
  // Applies every channel whose frame holds a value (recorded or interpolated): the
  // camera and zoom, the light intensity clamped to 0..100, the background colour and the
  // warp amount clamped to 0..1. Empty frames change nothing.
  void SetToFrame(int32_t frame);

  TMovieAttributeArray MainMovieStructure;
  std::vector<std::unique_ptr<TMovieFrameArray>> MainFrameArrays;

private:
  template <class Array>
  Array& FramesOf(int32_t channel);

  TView3D& view_;
  TMovieChannelWindows& windows_;
};

// Playing a movie changes what is shown, not the patients: while it lives, nothing a
// frame applies leaves a patient or record marked modified. It keeps the modified marks
// of every open patient and its records and puts them back when it goes.
class TMovieDirtyGuard {
public:
  explicit TMovieDirtyGuard(TOpenPatients& open);
  ~TMovieDirtyGuard();
  TMovieDirtyGuard(const TMovieDirtyGuard&) = delete;
  TMovieDirtyGuard& operator=(const TMovieDirtyGuard&) = delete;

private:
  struct TPatientMarks;
  std::vector<TPatientMarks> marks_;
};
