/*
 * Averages groups of specimens, either as score rows or as rebuilt forms. The two Add functions
 * check their groups, append rows and fill them through FillGroupMean; one of them then pushes its
 * two means apart. The checks must come first, because the mean divides by the number of members.
 * GroupConsensus leaves the table alone: it turns scores back into coordinates and superimposes
 * them.
 */
#include "stats/shape/group_averages.h"

#include <algorithm>
#include <cmath>

#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "stats/shape/procrustes_helpers.h"
#include "stats/shape/shape_setting.h"

namespace {

constexpr const char* kGroupAveragesNoSpecimens = "There are no valid specimens";
constexpr const char* kNoGroupSpecimens = "There are no valid specimens in the selected group(s)";

// Row t := the mean over the specimens of group g among the first count of columns 0
// to P - 1 (size and the scores of PC 1 to PC P - 2), then column 1 := ln(column 0);
// the scores of the last two PCs stay 0.
void FillGroupMean(TSpecimenTable& table, int32_t g, size_t t, size_t count, size_t P)
{
  T1DRealVector& row = table.PCScoresData[t];
  std::fill(row.begin(), row.end(), 0.0);
  const size_t averaged = std::min(P, row.size());
  double n = 0;
  for (size_t i = 0; i < count; ++i) {
    if (table.GroupsData[i] != g) continue;
    n += 1;
    for (size_t c = 0; c < averaged && c < table.PCScoresData[i].size(); ++c) row[c] += table.PCScoresData[i][c];
  }
  for (size_t c = 0; c < averaged; ++c) row[c] /= n;
  // The logarithm of the mean replaces the mean of the logarithms: sizes 2 and 8 give ln 5, about
  // 1.609, not ln 4, about 1.386.
  row[1] = std::log(row[0]);
}

void Finish(TSpecimenTable& table)
{
  table.XMin = table.XMax = 0;
  table.PlotDataChanged = true;
}

}  // namespace

std::string AddSpecimenFromAverage(TSpecimenTable& table, int32_t g, size_t P)
{
  if (table.Count() == 0) return kGroupAveragesNoSpecimens;
  table.EqualizeLengths();
  if (table.GroupCount(g) == 0) return kNoGroupSpecimens;
  const size_t t = table.AppendRows(1, table.RowLength());
  table.GroupsData[t] = g;
  table.NamesData[t] = Format("Consensus of Group %d", {g});
  // The new row already carries group g; a count of t keeps it out of its own mean.
  FillGroupMean(table, g, t, t, P);
  Finish(table);
  return {};
}

std::string AddSpecimensExaggerate(TSpecimenTable& table, int32_t g1, int32_t g2, double factor,
                                   size_t P)
{
  if (g1 == g2) return "Selected groups are the same. Please select different groups";
  if (table.Count() == 0) return kGroupAveragesNoSpecimens;
  table.EqualizeLengths();
  if (table.GroupCount(g1) == 0 || table.GroupCount(g2) == 0) return kNoGroupSpecimens;
  const size_t t = table.AppendRows(2, table.RowLength());
  table.GroupsData[t] = g1;
  table.GroupsData[t + 1] = g2;
  table.NamesData[t] = Format("Super %d vs. %d", {g1, g2});
  table.NamesData[t + 1] = Format("Super %d vs. %d", {g2, g1});
  FillGroupMean(table, g1, t, t, P);
  FillGroupMean(table, g2, t + 1, t, P);
  T1DRealVector &a = table.PCScoresData[t], &b = table.PCScoresData[t + 1];
  // P = 8 covers indices 2 to 5, PC 1 to PC 4. Scores 1 and 3 with factor 2 give a push of 1 and
  // become 0 and 4, still centred on 2; factor 1 changes nothing.
  for (size_t j = 2; j + 2 < P && j < a.size(); ++j) {
    const double delta = b[j] - a[j], push = (delta * factor - delta) / 2;
    a[j] -= push;
    b[j] += push;
  }
  Finish(table);
  return {};
}

T1DRealVector GroupConsensus(const TSpecimenTable& table, const TXRPCA& pca, int32_t g)
{
  const int32_t D = pca.Dimensions();
  const size_t coords = pca.Consensus.size(), offset = pca.formSpace ? 1 : 0;
  // Slot 0 holds the running mean, so members are numbered from 1.
  T2DRealArray forms(1);
  T1DIntegerArray members;
  for (size_t m = 0; m < table.Count(); ++m) {
    if (m >= table.GroupsData.size() || table.GroupsData[m] != g) continue;
    const T1DRealVector& s = table.PCScoresData[m];
    T1DRealVector row(coords + 1, 0.0);
    // Consensus plus score-weighted loadings gives the shape, and this factor restores its size.
    const double size = std::exp(s[1]);
    for (size_t q = 0; q < coords; ++q) {
      double v = pca.Consensus[q];
      for (size_t L = 0; L < pca.Variances.size() && L + 2 < s.size(); ++L)
        v += LoadingOf(pca, q + offset, L) * s[L + 2];
      row[q + 1] = size * v;
    }
    members.push_back(static_cast<int32_t>(forms.size()));
    forms.push_back(std::move(row));
  }
  if (members.empty()) return {};
  // The first member seeds the mean and is itself not rotated below, where k starts at 1.
  forms[0] = forms[1];
  for (int32_t it = 0; it < 10;) {
    const T1DRealVector previous = forms[0];
    for (int32_t m : members) CenterAndScale(forms, D, m);
    for (size_t k = 1; k < members.size(); ++k) LeastSquaresRotation(forms, D, members[k], 0);
    ComputeAverage(forms, members, 0);
    CenterAndScale(forms, D, 0);
    ++it;
    float change = 0;
    for (size_t i = 0; i < previous.size(); ++i) {
      const float d = static_cast<float>(previous[i]) - static_cast<float>(forms[0][i]);
      // Squares are summed, so one value moving by 2e-6 adds 4e-12 and calls for another pass,
      // while 5e-7 adds only 2.5e-13.
      change += d * d;
    }
    if (change < 1e-12f) break;
  }
  return forms[0];
}
