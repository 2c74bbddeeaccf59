/*
 * Builds a movie path from keyframes, each a vector of PC values in standard deviations, and
 * spreads frames along it by distance. Both ways of adding a keyframe push it first, then its
 * label, then call CalcMovieFrames, so that Keyframes, labels and MovieFrames stay in step; Delete
 * and Clear end with the same rebuild. FramePosition only reads the frames that the last rebuild
 * left.
 */
#include "stats/shape/movie_frames.h"

#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"

namespace {

void Label(TMovie& movie, const TFormatSettings& settings)
{
  // Reads the last keyframe and takes its number from the list's size, so the keyframe must
  // already be pushed. At most eight values are shown.
  const T1DSingleVector& key = movie.Keyframes.back();
  std::string label = Format("Key %d: ", {static_cast<int32_t>(movie.Keyframes.size())}, settings);
  for (size_t i = 0; i < key.size() && i < 8; ++i) label += Format("%6.2f ", {key[i]}, settings);
  movie.labels.push_back(label);
}

}  // namespace

bool TMovie::AddFromControls(int32_t pcItem, double PCValue, const T1DRealVector& PCValues,
                             int32_t numOfPCs, const TFormatSettings& settings)
{
  if (pcItem < 1) return false;
  const size_t n = static_cast<size_t>(std::max(0, numOfPCs)), j = static_cast<size_t>(pcItem - 1);
  T1DSingleVector key(n, 0.0f);
  // With pcItem 2, PCValue 1.5, three PCs and PCValues {0, 1, 2, 3}, the key is {1, 1.5, 3}. PCs
  // beyond the end of PCValues get 0.
  for (size_t i = 0; i < n; ++i)
    key[i] = static_cast<float>(i == j ? PCValue : (i + 1 < PCValues.size() ? PCValues[i + 1] : 0.0));
  Keyframes.push_back(std::move(key));
  Label(*this, settings);
  CalcMovieFrames();
  return true;
}

void TMovie::AddSpecimen(const T1DRealVector& scoreRow, const T1DRealVector& variances,
                         const TFormatSettings& settings)
{
  T1DSingleVector key(variances.size(), 0.0f);
  // Scores start at column 2 of the row, and dividing by the square root of the variance turns
  // them into standard deviations: score 6 at variance 4 gives 3. PCs that the row doesn't reach
  // stay 0.
  for (size_t i = 0; i < key.size() && i + 2 < scoreRow.size(); ++i)
    key[i] = variances[i] < 1e-20 ? 0.0f : static_cast<float>(scoreRow[i + 2] / std::sqrt(variances[i]));
  Keyframes.push_back(std::move(key));
  Label(*this, settings);
  CalcMovieFrames();
}

void TMovie::Delete(int32_t k)
{
  if (k < 0 || static_cast<size_t>(k) >= Keyframes.size()) return;
  Keyframes.erase(Keyframes.begin() + k);
  labels.erase(labels.begin() + k);
  chosenLabel = labels.empty() ? -1 : 0;
  CalcMovieFrames();
}

void TMovie::Clear()
{
  Keyframes.clear();
  labels.clear();
  chosenLabel = -1;
  CalcMovieFrames();
}

void TMovie::CalcMovieFrames()
{
  MovieFrames.clear();
  const size_t K = Keyframes.size();
  if (K < 2) return;
  // Starts again from the wanted number, because the count stored below is the number really made
  // and would otherwise grow with each rebuild.
  MovieFrameCount = std::max<int32_t>(MovieFramesWanted, static_cast<int32_t>(K));
  std::vector<float> lengths(K - 1, 0.0f);
  float sum = 0;
  for (size_t i = 0; i + 1 < K; ++i) {
    float ss = 0;
    for (size_t q = 0; q < Keyframes[i].size() && q < Keyframes[i + 1].size(); ++q)
      ss += (Keyframes[i + 1][q] - Keyframes[i][q]) * (Keyframes[i + 1][q] - Keyframes[i][q]);
    lengths[i] = std::sqrt(ss);
    sum += lengths[i];
  }
  for (size_t i = 0; i + 1 < K; ++i) {
    // Lengths 3 and 1 with 100 frames wanted give shares of 75 and 25. When all keyframes
    // coincide, sum is 0 and each segment falls back to one frame.
    const double share = sum > 0 ? static_cast<double>(lengths[i]) / sum * MovieFrameCount : 0.0;
    const int32_t F = std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(share)));
    for (int32_t f = 0; f < F; ++f)
      MovieFrames.push_back({static_cast<int32_t>(i), static_cast<float>(f) / static_cast<float>(F)});
  }
  // The loops stop short of t = 1, so the last keyframe needs a frame of its own; the example
  // above ends with 101 frames.
  MovieFrames.push_back({static_cast<int32_t>(K - 1), 0.0f});
  MovieFrameCount = static_cast<int32_t>(MovieFrames.size());
}

int32_t TMovie::FramePosition(int32_t k) const
{
  // Frames are stored in key order and each segment starts at t = 0, so the first match is the
  // keyframe itself.
  for (size_t f = 0; f < MovieFrames.size(); ++f)
    if (MovieFrames[f].key == k) return static_cast<int32_t>(f) + 1;
  return 0;
}
