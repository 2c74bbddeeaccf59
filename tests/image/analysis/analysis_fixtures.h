#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "../processing/bitmap_fixtures.h"

// Reference files of tests/data/image/analysis, written by
// tests/tools/image_analysis_references.py.
inline std::string AnalysisData(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/image/analysis/" + name;
}

inline Bitmap LoadAnalysisPicture(const std::string& name)
{
  Bitmap b;
  b.LoadFromFile(AnalysisData(name));
  return b;
}

// The value after "key " in a reference text file; NaN when missing.
inline double ReferenceValue(const std::string& file, const std::string& key)
{
  std::ifstream in(AnalysisData(file));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string k;
    double v;
    if (s >> k >> v && k == key) return v;
  }
  return std::nan("");
}

// Peak signal-to-noise ratio of the grey levels of b against a, in dB.
inline double Psnr(const Bitmap& a, const Bitmap& b)
{
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const double d = double(Level(a.Pixel(x, y))) - Level(b.Pixel(x, y));
      sum += d * d;
    }
  return 10 * std::log10(255.0 * 255.0 / (sum / (a.Width() * a.Height())));
}
