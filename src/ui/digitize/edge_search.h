#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Bitmap;

// Edge search of the Digitizer tool: the images are sampled in a strip of
// EdgeLockSamples columns along a short search line through the cursor and a few rows
// across it; the strip's brightness profile is smoothed and differentiated and a landmark
// locks onto one of its edges. Plain computation, no window.

constexpr int32_t EdgeLockSamples = 100;

// Which edge a landmark locks onto (the edge-search mode of the digitizing window).
enum TEdgeSearchMode : int32_t {
  esMostProminent = 0,
  esClosest = 1,
  esBetweenMostProminent = 2,
  esBetweenClosest = 3,
};

// Which profile the digitizing window shows (its BrightEdge).
enum TProfileKind : int32_t { pkBrightness = 0, pkFirst = 1, pkSecond = 2, pkPixels = 3 };

struct TEdgeSearchSettings {
  // 0 only edges where the brightness falls along the line, 2 only rising ones, 1 both.
  int32_t transition = 1;
  // Percent: slides the edge from the inflection towards the maximum (> 0) or the
  // minimum (< 0) of the second difference beside it.
  int32_t lockBias = 0;
  int32_t searchMode = esMostProminent;
  // False: the profile is computed but no edge is chosen (orientation cursor only).
  bool lock = true;
};

// The profiles of one strip, one value per sample along the line.
struct TIntensityProfile {
  std::vector<double> pixels;  // grey values of the strip's centre row
  std::vector<double> smooth;  // across-weighted and smoothed brightness
  std::vector<double> first;  // first difference, after the transition rule
  std::vector<double> second;  // second difference
};

// The chosen edges as offsets in samples from the centre sample (N div 2). All 0 when no
// edge was found; peak1 and peak2 are the two edges the "between" modes combine.
struct TEdgeLock {
  int32_t peakCenter = 0;
  int32_t peak1 = 0;
  int32_t peak2 = 0;
  bool found = false;
};

// Width of the Gaussian and rows of the strip for N samples (N = 100: 10/3 and 21).
double EdgeLockSigma(int32_t samples);
int32_t EdgeLockRows(int32_t samples);
// exp(-j^2 / sigma^2) for j = -(rows div 2) .. rows div 2, normalised to sum 1.
std::vector<double> EdgeLockKernel(int32_t rows, double sigma);

// 0.3 R + 0.59 G + 0.11 B of a 32-bit ARGB pixel.
double PixelLuminance(uint32_t argb);
// The grey values of a strip bitmap, row after row.
std::vector<double> StripLuminance(const Bitmap& strip);

// Central difference with one-sided ends; values below 1e-10 in magnitude become 0.
std::vector<double> CentralDifference(const std::vector<double>& values);

// The profiles of a strip of grey values (rows x samples, row after row; the rows
// across the line, the centre row in the middle). Raises std::invalid_argument when the
// strip has fewer than 3 samples or its size does not match.
TIntensityProfile IntensityProfile(const std::vector<double>& grey, int32_t samples, int32_t rows,
                                   int32_t transition);

// Slides an edge index off the inflection along the monotone run of the second
// difference through it, by bias percent; start unchanged for bias 0 or an index
// outside 2 .. N - 3.
int32_t EdgeBiasShift(const std::vector<double>& second, int32_t start, int32_t bias);

// Picks the edge of the profile by the settings.
TEdgeLock FindEdge(const TIntensityProfile& profile, const TEdgeSearchSettings& settings);

// The profile the digitizing window shows for a profile kind (pkBrightness .. pkPixels).
const std::vector<double>& ProfileOfKind(const TIntensityProfile& profile, int32_t kind);

// Renders the images into the whole of strip: the window of w x h data units about
// (x, y), turned by angle degrees so that the strip's columns run along its length;
// false when no image drew.
using TStripSampler =
    std::function<bool(Bitmap& strip, double x, double y, double w, double h, double angle)>;

// An edge search along a line: the strip's profiles, the edges chosen and the point
// locked onto.
struct TLineEdge {
  TIntensityProfile profile;
  TEdgeLock lock;
  double x = 0, y = 0;
};

// Searches the images along the line of EdgeLockSamples samples reaching halfLength data
// units each way from (x, y) at theta radians (a strip of EdgeLockRows rows across it,
// centred on the rounded point) and locks onto an edge by the settings: the point is
// (x + peakCenter * step, y) turned by theta about (x, y), (x, y) itself without an edge.
TLineEdge SearchEdgeAlongLine(const TStripSampler& sample, double x, double y, double halfLength,
                              double theta, const TEdgeSearchSettings& settings);
