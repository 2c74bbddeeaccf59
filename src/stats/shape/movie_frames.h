#pragma once
// Keyframes of a path through PC space and the movie frames spaced along it in
// proportion to the distances between them.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

struct TFormatSettings;

struct TMovieFrame {
  int32_t key = 0;  // the keyframe that starts the frame's segment
  float t = 0;  // position within the segment, 0 <= t < 1
};

struct TMovie {
  std::vector<T1DSingleVector> Keyframes;  // PC values in standard deviations
  std::vector<std::string> labels;  // one per keyframe, not renumbered on deletion
  std::vector<TMovieFrame> MovieFrames;
  int32_t MovieFramesWanted = 100;
  int32_t MovieFrameCount = 100;
  int32_t chosenLabel = -1;  // the label chosen in the keyframe list

  // Appends the shape set with the PC controls: PC pcItem (item index of the PC list,
  // 0 "Regression X" does nothing) at PCValue, every other PC i at PCValues[i + 1].
  // Answers whether a keyframe was added.
  bool AddFromControls(int32_t pcItem, double PCValue, const T1DRealVector& PCValues, int32_t numOfPCs,
                       const TFormatSettings& settings);
  // Appends a specimen's scores (row: CS, ln(CS), scores) in standard deviations (0 for
  // a variance below 1e-20).
  void AddSpecimen(const T1DRealVector& scoreRow, const T1DRealVector& variances,
                   const TFormatSettings& settings);
  // Removes keyframe k; the first label becomes the chosen one.
  void Delete(int32_t k);
  void Clear();
  // Rebuilds MovieFrames: none below two keyframes (MovieFrameCount kept), else each
  // segment gets round(length / total * count) frames, at least 1, plus the end frame.
  void CalcMovieFrames();
  // Position (1-based) of the first frame of keyframe k; 0 when none.
  int32_t FramePosition(int32_t k) const;
};
