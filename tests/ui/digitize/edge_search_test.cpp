/*
 * Feeds brightness strips of N samples by EdgeLockRows(N) rows through IntensityProfile and hands
 * the resulting profiles to FindEdge, which reports positions as offsets from the centre sample.
 * Expected profiles come from a reference file, while the search modes are checked on synthetic
 * step strips whose answers can be worked out by hand. The bias shift, the grey conversion and the
 * rejection of bad sizes are tested directly, without a search.
 */
#include "ui/digitize/edge_search.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

// The literal offsets in these tests assume 100 samples with the centre at 50, so sample 69 is
// reported as 19.
constexpr int32_t N = EdgeLockSamples;

// The scipy reference strip and its profiles (tests/tools/ui_digitize_edge_profile.py).
struct TReference {
  int32_t samples = 0, rows = 0;
  // Row after row, each holding `samples` values.
  std::vector<double> strip;
  std::map<std::string, std::vector<double>> profiles;
};

// Each line is a key followed by its values. Repeated "row" lines append to one strip; a key other
// than samples, rows and row names a profile.
TReference LoadReference()
{
  std::ifstream in(MORVANE_TEST_DATA "/ui/digitize/edge_profile.txt");
  TReference ref;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "samples") {
      words >> ref.samples;
    } else if (key == "rows") {
      words >> ref.rows;
    } else {
      // The row number is read into `line` only to discard it; `words` holds its own copy of the
      // text, so overwriting the buffer does no harm.
      if (key == "row") words >> std::ws >> line;  // the row number
      std::vector<double>& target = key == "row" ? ref.strip : ref.profiles[key];
      for (double v; words >> v;) target.push_back(v);
    }
  }
  return ref;
}

// A strip whose rows all carry the same brightness line of steps: (sample, new level).
std::vector<double> StepStrip(double start, const std::vector<std::pair<int32_t, double>>& steps)
{
  std::vector<double> line(N, start);
  // Each step overwrites everything to its right, so steps must come in ascending order: {20,
  // 100}, {45, 90} gives 100 on samples 20 to 44 and 90 from 45 on.
  for (const auto& [at, level] : steps)
    for (int32_t k = at; k < N; ++k) line[k] = level;
  std::vector<double> strip;
  for (int32_t r = 0; r < EdgeLockRows(N); ++r) strip.insert(strip.end(), line.begin(), line.end());
  return strip;
}

TIntensityProfile StepProfile(double start, const std::vector<std::pair<int32_t, double>>& steps,
                              int32_t transition)
{
  return IntensityProfile(StepStrip(start, steps), N, EdgeLockRows(N), transition);
}

}  // namespace

TEST(EdgeSearch, StripGeometryForHundredSamples)
{
  EXPECT_DOUBLE_EQ(EdgeLockSigma(N), 10.0 / 3.0);
  EXPECT_EQ(EdgeLockRows(N), 21);
  const std::vector<double> w = EdgeLockKernel(21, 10.0 / 3.0);
  ASSERT_EQ(w.size(), 21u);
  double sum = 0;
  for (double v : w) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // The weight falls as exp(-d^2 / sigma^2), without the factor 2 of the usual Gaussian: three
  // rows off the middle, 9 / (100 / 9) = 0.81 leaves about 0.445 of the peak.
  EXPECT_NEAR(w[10 + 3] / w[10], std::exp(-9.0 / (100.0 / 9.0)), 1e-12);
}

TEST(EdgeSearch, ProfilesMatchScipyReference)
{
  const TReference ref = LoadReference();
  ASSERT_EQ(ref.samples, N);
  // Must stop the test here, because the iterators for the centre row would run past the end of a
  // shorter strip.
  ASSERT_EQ(ref.strip.size(), size_t(ref.samples * ref.rows));
  // Transition 2 keeps the sign of the first difference, so it can be compared with the reference
  // as it stands.
  const TIntensityProfile p = IntensityProfile(ref.strip, ref.samples, ref.rows, 2);
  const std::vector<double> centre(ref.strip.begin() + (ref.rows / 2) * N,
                                   ref.strip.begin() + (ref.rows / 2 + 1) * N);
  EXPECT_EQ(p.pixels, centre);
  for (const auto& [name, computed] :
       {std::pair{"smooth", p.smooth}, {"first", p.first}, {"second", p.second}}) {
    const std::vector<double>& expected = ref.profiles.at(name);
    ASSERT_EQ(computed.size(), expected.size()) << name;
    for (size_t k = 0; k < expected.size(); ++k)
      EXPECT_NEAR(computed[k], expected[k], 1e-6) << name << " sample " << k;
  }
}

// A falling edge becomes a positive peak under transition 0, which negates, and under 1, which
// takes the absolute value.
TEST(EdgeSearch, TransitionRuleSignsTheFirstDifference)
{
  const TReference ref = LoadReference();
  const std::vector<double>& first = ref.profiles.at("first");
  const TIntensityProfile falling = IntensityProfile(ref.strip, N, ref.rows, 0);
  const TIntensityProfile both = IntensityProfile(ref.strip, N, ref.rows, 1);
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_NEAR(falling.first[k], -first[k], 1e-6);
    EXPECT_NEAR(both.first[k], std::fabs(first[k]), 1e-6);
  }
}

TEST(EdgeSearch, LocksOntoReferenceStepEdge)
{
  // The fixture falls from 200 to 60 between samples 69 and 70: the inflection lies
  // between them and the lock takes the sample before it, 19 past the centre.
  const TReference ref = LoadReference();
  const TEdgeLock lock = FindEdge(IntensityProfile(ref.strip, N, ref.rows, 0), {.transition = 0});
  EXPECT_TRUE(lock.found);
  EXPECT_EQ(lock.peakCenter, 19);
}

TEST(EdgeSearch, ModesAndTransitions)
{
  // Steps at 19|20 (falls 100), 44|45 (falls 10) and 79|80 (falls 50); the centre
  // sample is 50 and the closest search starts at 49.
  const std::vector<std::pair<int32_t, double>> three{{20, 100}, {45, 90}, {80, 40}};
  const std::vector<std::pair<int32_t, double>> one{{70, 50}};
  struct TCase {
    const char* name;
    std::vector<std::pair<int32_t, double>> steps;
    int32_t transition, mode;
    bool found;
    int32_t centre, peak1, peak2;
  };
  // Offsets are the sample before the step less 50, so the three edges are -31, -6 and 29. A
  // between mode reports the midpoint of two edges: (-31 + 29) / 2 = -1, and (29 - 6) / 2 = 11.5
  // gives 11. The single-edge modes leave both peaks at -51, which is sample -1 less 50; a failed
  // search gives zeros throughout.
  const TCase cases[] = {
      {"most prominent", three, 0, esMostProminent, true, -31, -51, -51},
      {"closest", three, 0, esClosest, true, -6, -51, -51},
      {"between most prominent", three, 0, esBetweenMostProminent, true, -1, -31, 29},
      {"between closest", three, 0, esBetweenClosest, true, 11, 29, -6},
      {"between closest, one side", one, 0, esBetweenClosest, true, 19, 19, 19},
      {"either direction", one, 1, esMostProminent, true, 19, -51, -51},
      {"rising only on a falling edge", one, 2, esMostProminent, false, 0, 0, 0},
      {"flat", {}, 1, esBetweenClosest, false, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    // The transition goes to both calls, since the profile is already signed by it before the
    // search starts.
    const TEdgeLock lock = FindEdge(StepProfile(200, c.steps, c.transition),
                                    {.transition = c.transition, .searchMode = c.mode});
    EXPECT_EQ(lock.found, c.found) << c.name;
    EXPECT_EQ(lock.peakCenter, c.centre) << c.name;
    EXPECT_EQ(lock.peak1, c.peak1) << c.name;
    EXPECT_EQ(lock.peak2, c.peak2) << c.name;
  }
}

TEST(EdgeSearch, ClosestPrefersTheFarSideOnATie)
{
  // Edges 20 samples either side of the search start 49: the upper one is taken first.
  const TEdgeLock lock = FindEdge(StepProfile(200, {{30, 100}, {70, 40}}, 0),
                                  {.transition = 0, .searchMode = esClosest});
  // Sample 69 gives 19; the lower edge, at sample 29, would have given -21.
  EXPECT_EQ(lock.peakCenter, 19);
}

TEST(EdgeSearch, OrientationOnlyFindsNoEdge)
{
  // The strip has a clear edge, so only the lock flag can account for the empty result.
  const TEdgeLock lock = FindEdge(StepProfile(200, {{70, 50}}, 1), {.lock = false});
  EXPECT_FALSE(lock.found);
  EXPECT_EQ(lock.peakCenter, 0);
}

TEST(EdgeSearch, BiasSlidesAlongTheSecondDifference)
{
  // The inflection lies between 4 and 5; the run through it rises back to the maximum
  // at 3 and falls on to the minimum at 6.
  const std::vector<double> second{0, 1, 3, 5, 2, -2, -6, -4, -1, 0};
  struct TCase {
    int32_t start, bias, expected;
  };
  // Positive bias moves towards the maximum, negative towards the minimum. At -50 the shift covers
  // one of the two samples to the minimum, while at 50 the start stays put. Starts 1 and 8 have no
  // fall through zero right after them and do not move even at full bias.
  for (const TCase c : {TCase{4, 0, 4},
                        {4, 100, 3},
                        {4, -100, 6},
                        {4, -50, 5},
                        {4, 50, 4},
                        {1, 100, 1},
                        {8, -100, 8}})
    EXPECT_EQ(EdgeBiasShift(second, c.start, c.bias), c.expected)
        << "start " << c.start << " bias " << c.bias;
}

TEST(EdgeSearch, StripLuminanceWeighsChannels)
{
  Bitmap strip(2, 1);
  strip.SetPixel(0, 0, 0xFFFF0000u);
  strip.SetPixel(1, 0, 0xFF00FF80u);
  const std::vector<double> grey = StripLuminance(strip);
  ASSERT_EQ(grey.size(), 2u);
  // Grey values stay fractional: pure red gives 76.5, which rounding to whole levels would miss.
  EXPECT_NEAR(grey[0], 0.3 * 255, 1e-9);
  EXPECT_NEAR(grey[1], 0.59 * 255 + 0.11 * 128, 1e-9);
}

TEST(EdgeSearch, RejectsMismatchedStrip)
{
  // 50 values cannot fill 100 x 21 = 2100.
  EXPECT_THROW(IntensityProfile(std::vector<double>(50), N, 21, 1), std::invalid_argument);
  EXPECT_THROW(IntensityProfile({}, 2, 1, 1), std::invalid_argument);
}
