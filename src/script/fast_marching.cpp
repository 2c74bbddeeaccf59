#include "script/fast_marching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <stdexcept>

namespace {

constexpr int kRadial = 10;
constexpr int kAngular = 12;
constexpr int kBins = kRadial * kAngular;
constexpr double kFar = std::numeric_limits<double>::max();
using THistogram = std::array<float, kBins>;

std::vector<THistogram> ShapeContexts(const TVd3Array& P)
{
  const double radialStep = std::log(20.000001) / kRadial;
  std::vector<THistogram> out(P.size());
  for (size_t i = 0; i < P.size(); ++i) {
    THistogram& h = out[i];
    h.fill(0);
    for (size_t k = 0; k < P.size(); ++k) {
      if (k == i) continue;
      const double u = P[k][0] - P[i][0];
      const double v = P[k][1] - P[i][1];
      const double d = std::sqrt(u * u + v * v);
      if (d > 300) continue;
      const double s = d * 20 / 300;
      const int r = s >= 1 ? std::clamp(static_cast<int>(std::floor(std::log(s) / radialStep)), 0, kRadial - 1) : 0;
      const double phi = std::atan2(v, u) + std::numbers::pi;
      const int a = std::clamp(static_cast<int>(std::floor(phi / (2 * std::numbers::pi) * kAngular)), 0, kAngular - 1);
      h[static_cast<size_t>(r * kAngular + a)] += 1;
    }
  }
  return out;
}

// 1 - the correlation of the two histograms; flat histograms cost 0 when equal, else 1.
double ShapeCost(const THistogram& a, const THistogram& b)
{
  double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
  for (int k = 0; k < kBins; ++k) {
    sa += a[k];
    sb += b[k];
    sab += static_cast<double>(a[k]) * b[k];
    saa += static_cast<double>(a[k]) * a[k];
    sbb += static_cast<double>(b[k]) * b[k];
  }
  const double denom = (kBins * saa - sa * sa) * (kBins * sbb - sb * sb);
  if (!(denom > 0)) return a == b ? 0 : 1;
  return 1 - (kBins * sab - sa * sb) / std::sqrt(denom);
}

// The outline's normal at i: the step to the next point turned a right angle; the
// successor of the last point is index 1 (a closed outline repeats its first point).
// An outline of one point has a zero normal.
vectord2 Normal(const TVd3Array& P, size_t i)
{
  if (P.size() < 2) return {0, 0};
  const size_t next = i + 1 < P.size() ? i + 1 : 1;
  return {P[next][1] - P[i][1], -(P[next][0] - P[i][0])};
}

// The angle between two normals; 0 when either is zero.
double NormalAngle(const vectord2& a, const vectord2& b)
{
  const double len = std::sqrt((a[0] * a[0] + a[1] * a[1]) * (b[0] * b[0] + b[1] * b[1]));
  if (!(len > 0)) return 0;
  return std::acos(std::clamp((a[0] * b[0] + a[1] * b[1]) / len, -1.0, 1.0));
}

}  // namespace

void TFastMarchingSC::Initialize()
{
  if (outlineA.empty() || outlineB.empty()) throw std::invalid_argument("an outline has no points");
  dx = static_cast<int32_t>(outlineA.size());
  dy = static_cast<int32_t>(outlineB.size());
  const std::vector<THistogram> hA = ShapeContexts(outlineA);
  const std::vector<THistogram> hB = ShapeContexts(outlineB);
  F.assign(static_cast<size_t>(dx), std::vector<double>(static_cast<size_t>(dy)));
  for (size_t j = 0; j < outlineB.size(); ++j) {
    const vectord2 nB = Normal(outlineB, j);
    for (size_t i = 0; i < outlineA.size(); ++i) {
      const double theta = NormalAngle(Normal(outlineA, i), nB);
      F[i][j] = ShapeCost(hA[i], hB[j]) + 2 * std::fabs(outlineA[i][2] - outlineB[j][2]) + 5 * theta;
    }
  }
  PrepareFront();
}

void TFastMarchingSC::PrepareFront()
{
  dx = static_cast<int32_t>(F.size());
  dy = F.empty() ? 0 : static_cast<int32_t>(F[0].size());
  if (dx == 0 || dy == 0) throw std::invalid_argument("the cost grid is empty");
  T.assign(static_cast<size_t>(dx), std::vector<double>(static_cast<size_t>(dy), kFar));
  Status.assign(static_cast<size_t>(dx), std::vector<uint8_t>(static_cast<size_t>(dy), 255));
}

bool TFastMarchingSC::FastMarch(const std::function<bool()>& goOn)
{
  // Only known cells feed an update, as the front must never pass a cell it has not
  // reached; a heap of trial cells (stale entries skipped) picks the next one.
  auto known = [this](int i, int j) {
    return i >= 0 && j >= 0 && i < dx && j < dy && Status[static_cast<size_t>(i)][static_cast<size_t>(j)] == 1
             ? T[static_cast<size_t>(i)][static_cast<size_t>(j)]
             : kFar;
  };
  using TEntry = std::pair<double, vectori2>;
  std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> trial;
  T[0][0] = 0;
  Status[0][0] = 0;
  trial.push({0, {0, 0}});
  size_t rounds = 0;
  while (!trial.empty() && Status[static_cast<size_t>(dx - 1)][static_cast<size_t>(dy - 1)] != 1) {
    if (++rounds % 4096 == 0 && !goOn()) return false;
    const auto [value, cell] = trial.top();
    trial.pop();
    uint8_t& status = Status[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])];
    if (status == 1 || value > T[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])]) continue;
    status = 1;
    const std::array<vectori2, 4> neighbours = {{{cell[0] + 1, cell[1]}, {cell[0], cell[1] + 1},
                                                 {cell[0] - 1, cell[1]}, {cell[0], cell[1] - 1}}};
    for (const vectori2& n : neighbours) {
      const int i = n[0];
      const int j = n[1];
      if (i < 0 || j < 0 || i >= dx || j >= dy) continue;
      uint8_t& s = Status[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (s == 1) continue;
      s = 0;
      const double f = F[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const double a = std::min(known(i - 1, j), known(i + 1, j));
      const double b = std::min(known(i, j - 1), known(i, j + 1));
      // The upwind solution of |grad T| = f from both axes when it exists (it then lies
      // above both), else the step from the nearer one.
      double t;
      if (a < kFar && b < kFar && std::fabs(a - b) < f) {
        t = (a + b + std::sqrt(2 * f * f - (a - b) * (a - b))) / 2;
      } else {
        t = std::min(a, b) + f;
      }
      double& current = T[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (t < current) {
        current = t;
        trial.push({t, n});
      }
    }
  }

  geo.clear();
  const size_t limit = static_cast<size_t>(dx) + static_cast<size_t>(dy);
  geo.reserve(limit);
  vectori2 cell{dx - 1, dy - 1};
  geo.push_back(cell);
  while (!(cell[0] == 0 && cell[1] == 0) && geo.size() < limit) {
    double v = T[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])];
    vectori2 next = cell;
    const std::array<vectori2, 6> steps = {{{-1, 0}, {0, -1}, {-1, -1}, {1, 0}, {0, 1}, {1, 1}}};
    for (const vectori2& d : steps) {
      const int i = cell[0] + d[0];
      const int j = cell[1] + d[1];
      if (i < 0 || j < 0 || i >= dx || j >= dy) continue;
      if (T[static_cast<size_t>(i)][static_cast<size_t>(j)] < v) {
        v = T[static_cast<size_t>(i)][static_cast<size_t>(j)];
        next = {i, j};
      }
    }
    cell = next;
    geo.push_back(cell);
  }
  SCdistance = T[static_cast<size_t>(dx - 1)][static_cast<size_t>(dy - 1)] / static_cast<double>(geo.size());
  return true;
}
