/*
 * Counts the template's points by how they got their position and lists the missing and the
 * coincident ones by name. One pass sorts points into clicked, valid without clicks and the rest;
 * a second compares valid points pairwise, and a sort then brings equal positions together for the
 * text lines.
 */
#include "ui/digitize/dig_statistics.h"

#include <algorithm>
#include <cstdio>

#include "document/elements/value_text.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray_type.h"

namespace {

// The key that groups coincident points: their coordinates in full.
std::string CoincidenceKey(double x, double y, double z)
{
  char text[128];
  std::snprintf(text, sizeof text, "%g %g %g", x, y, z);
  return text;
}

}  // namespace

TDigStatistics DigitizingStatistics(TXRayType& type, const std::vector<size_t>& clicks)
{
  TDigStatistics s;
  const size_t n = type.DigPoints.size();
  s.total = static_cast<int32_t>(n);
  std::vector<TDigPoint*> points(n);
  for (size_t i = 0; i < n; ++i) {
    points[i] = type.DigPointAt(i);
    // A clicks list shorter than the points counts as no clicks for the remainder. Clicks are
    // tested first, so no point is counted twice: of 10 points with 6 clicked and 3 others valid,
    // 1 is missing.
    const bool clicked = i < clicks.size() && clicks[i] > 0;
    if (clicked)
      ++s.digitized;
    else if (points[i]->GetValid())
      ++s.autoLocated;
  }
  s.missing = s.total - s.digitized - s.autoLocated;

  struct TEntry {
    std::string key;
    double x, y, z;
    std::string name;
  };
  std::vector<TEntry> entries;
  for (size_t i = 0; i < n; ++i) {
    TDigPoint* p = points[i];
    if (!p->GetValid()) continue;
    const double x = p->GetX(), y = p->GetY(), z = p->GetZ();
    for (size_t j = 0; j < n; ++j) {
      TDigPoint* q = points[j];
      if (j == i || !q->GetValid() || q->GetX() != x || q->GetY() != y || q->GetZ() != z) continue;
      ++s.coincident;
      entries.push_back({CoincidenceKey(x, y, z), x, y, z, p->name});
      // One partner is enough, so three points at one place add 3, not 6.
      break;
    }
  }
  // The keys compare as text, so "10 0 0" comes before "2 0 0"; a stable sort keeps template order
  // within a group.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.key < b.key; });
  for (size_t e = 0; e < entries.size(); ++e) {
    const TEntry& it = entries[e];
    if (e == 0 || it.x != entries[e - 1].x || it.y != entries[e - 1].y || it.z != entries[e - 1].z)
      s.coincidentLines.push_back(
          Format("x: %.2f, y: %.2f, z: %.2f", {it.x, it.y, it.z}, ValueFormatSettings));
    s.coincidentLines.push_back("\t" + it.name);
  }
  for (TDigPoint* p : points)
    if (!p->GetValid()) s.missingNames.push_back(p->name);
  return s;
}
