#include "stats/shape/movie_frames.h"

#include <gtest/gtest.h>

#include "framework/text/format_settings.h"

namespace {

// Keyframes (0, 0), (1, 0), (1, 3): segment lengths 1 and 3.
TMovie ThreeKeys()
{
  TMovie movie;
  for (auto [a, b] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 3.0}})
    movie.AddFromControls(1, a, {0, 0, b}, 2, FileFormatSettings);
  return movie;
}

TEST(MovieFrames, FramesFollowSegmentLengths)
{
  TMovie movie = ThreeKeys();
  ASSERT_EQ(movie.MovieFrames.size(), 101u);  // 25 + 75 + the end frame
  EXPECT_EQ(movie.MovieFrameCount, 101);
  EXPECT_EQ(movie.FramePosition(1), 26);
  EXPECT_EQ(movie.labels[2], "Key 3:   1.00   3.00 ");

  movie.Delete(1);
  movie.AddFromControls(2, 5, {0, 7, 0}, 2, FileFormatSettings);
  EXPECT_EQ(movie.labels[0].substr(0, 6), "Key 1:");
  EXPECT_EQ(movie.labels[1].substr(0, 6), "Key 3:");
  EXPECT_EQ(movie.labels[2], "Key 3:   7.00   5.00 ");
}

TEST(MovieFrames, FewAndEqualKeyframes)
{
  struct Case {
    int32_t wanted;
    double second;  // second keyframe's PC 1 (the first is 0)
    size_t frames;
  };
  // 1 wanted with 2 keyframes: count 2, then 2 segment frames and the end; identical
  // keyframes give one frame for their segment.
  for (const Case c : {Case{1, 1.0, 3}, Case{100, 0.0, 2}, Case{100, 2.0, 101}}) {
    TMovie movie;
    movie.MovieFramesWanted = c.wanted;
    movie.AddFromControls(1, 0, {}, 1, FileFormatSettings);
    EXPECT_TRUE(movie.MovieFrames.empty());
    movie.AddFromControls(1, c.second, {}, 1, FileFormatSettings);
    EXPECT_EQ(movie.MovieFrames.size(), c.frames) << c.wanted << " " << c.second;
  }
  TMovie movie;
  EXPECT_FALSE(movie.AddFromControls(0, 1, {0, 1}, 1, FileFormatSettings));  // "Regression X"
  movie.AddSpecimen({50, 3.9, 2.0, 1.0}, {4.0, 0.0}, FileFormatSettings);
  EXPECT_EQ(movie.Keyframes[0], (T1DSingleVector{1.0f, 0.0f}));
}

}  // namespace
