/*
 * Edits landmarks in bulk: it pairs those that mirror each other across x = 0, clears all pairs,
 * and spaces a numbered series of walk landmarks evenly. Each operation gathers its landmarks
 * through Landmarks, changes them directly and marks the template once at the end. The series only
 * gets new parameters and a dirty mark; positions are not computed here.
 */
#include "document/traced/dig_point_series.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "document/elements/edited_template.h"
#include "document/traced/dig_point.h"

namespace {

constexpr double kUnitsPerMM = 10.0;

double Squared(double x, double y, double z)
{
  return x * x + y * y + z * z;
}

bool IsInteger(const std::string& s)
{
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // A sign on its own is not a number, and neither is an empty string.
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool IsBlank(const std::string& s)
{
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Text order, not case-sensitive.
bool NameLess(const TDigPoint* a, const TDigPoint* b)
{
  return std::lexicographical_compare(a->name.begin(), a->name.end(), b->name.begin(),
                                      b->name.end(), [](char x, char y) {
                                        return std::tolower(static_cast<unsigned char>(x)) <
                                               std::tolower(static_cast<unsigned char>(y));
                                      });
}

std::vector<TDigPoint*> Landmarks(TEditedTemplate& t)
{
  std::vector<TDigPoint*> points;
  for (TXRayElement* e : t.EditedElements(xrDigPoint)) points.push_back(static_cast<TDigPoint*>(e));
  return points;
}

}  // namespace

void FindAllSymmetryPairs(TEditedTemplate& t)
{
  const std::vector<TDigPoint*> points = Landmarks(t);
  for (TDigPoint* p : points) {
    if (p->symmetryPair) continue;
    const double px = p->GetX(), py = p->GetY(), pz = p->GetZ();
    TDigPoint* candidate = nullptr;
    double dMin = std::numeric_limits<double>::infinity();
    double eMin = std::numeric_limits<double>::infinity();
    for (TDigPoint* q : points) {
      if (q == p) continue;
      const double qx = q->GetX(), qy = q->GetY(), qz = q->GetZ();
      // d measures from the mirror image of p to q, e from p itself to q. Both stay squared, as
      // they are only compared.
      const double d = Squared(-px - qx, py - qy, pz - qz);
      const double e = Squared(px - qx, py - qy, pz - qz);
      if (d < dMin) {
        dMin = d;
        candidate = q;
      }
      eMin = std::min(eMin, e);
    }
    // The mirrored match must be much closer than the nearest neighbour. For x = 30 and x = -29
    // alone, d is 1 and e is 3481, so they pair. Two landmarks on the midline 10 apart have d = e
    // = 100, and 100 exceeds 20, so they do not.
    if (candidate && dMin <= eMin / 5) {
      p->symmetryPair = candidate;
      candidate->symmetryPair = p;
    }
  }
  t.MarkEdited(d_ChangedAllPoints, "");
}

void ClearAllSymmetryPairs(TEditedTemplate& t)
{
  for (TDigPoint* p : Landmarks(t)) {
    if (!p->symmetryPair) continue;
    // The partner is released at the same time, so the loop passes over it when its turn comes.
    if (auto* partner = dynamic_cast<TDigPoint*>(p->symmetryPair)) partner->symmetryPair = nullptr;
    p->symmetryPair = nullptr;
  }
  t.MarkEdited(d_ChangedAllPoints, "");
}

bool DistributeWalkSeries(TEditedTemplate& t, const TDigPoint& current, int32_t option)
{
  const size_t blank = current.name.rfind(' ');
  if (blank == std::string::npos) return false;
  // The prefix keeps its blank: "Mid 03" splits into "Mid " and "03".
  const std::string prefix = current.name.substr(0, blank + 1);
  const std::string suffix = current.name.substr(blank + 1);
  if (IsBlank(prefix) || suffix.empty() || !IsInteger(suffix)) return false;

  std::vector<TDigPoint*> series;
  for (TDigPoint* p : Landmarks(t)) {
    if (p->GetKind() != dk_WalkPercent || p->name.compare(0, prefix.size(), prefix) != 0) continue;
    if (IsInteger(p->name.substr(prefix.size()))) series.push_back(p);
  }
  // The order is by text, so "Mid 10" comes before "Mid 2". Names that differ only in case keep
  // their template order.
  std::stable_sort(series.begin(), series.end(), NameLess);
  const size_t n = series.size();
  // One landmark cannot span both ends, and option 0 would divide by n - 1 = 0.
  if (n == 0 || (n == 1 && option == 0)) return false;
  double step = 100.0 / double(n + 1);
  // With four landmarks, option 0 gives 0, 33.3, 66.7 and 100 percent, option 1 gives 25 to 100,
  // option 2 gives 0 to 75, and option 3 gives 20, 40, 60 and 80.
  if (option == 0) step = 100.0 / double(n - 1);
  if (option == 1 || option == 2) step = 100.0 / double(n);
  const bool shifted = option == 1 || option == 3;
  for (size_t k = 0; k < n; ++k) {
    // The percentage is stored times ten, so 50 percent becomes 500.
    series[k]->aux1 = step * double(shifted ? k + 1 : k) * kUnitsPerMM;
    series[k]->MakeDirty();
  }
  t.MarkEdited(d_ChangedPoint, current.name);
  return true;
}
