// Region growing: a breadth-first flood from a seed voxel into the current label bit.
// A voxel is tested when it leaves the queue. Every admission rule depends on the voxel
// alone, so testing it again when another neighbour reaches it would give the same
// answer: each voxel is queued once. The queue grows as needed, so a large region is
// never cut short by a full queue; RGMaxVoxels bounds the work.
#include <bit>
#include <cmath>
#include <deque>

#include "volume/record/raw_volume.h"

int32_t RGMaxVoxels = 10000;
uint8_t RGSpreadDir = 0;
float RGStatsKappa = 1.0f;
float RGStatsWeightP = 0.5f;

namespace {

using Voxel = std::array<int32_t, 3>;

// The flood's neighbour offsets, in the order of the neighbourhood.
std::vector<Voxel> Neighbours(uint8_t dir)
{
  std::vector<Voxel> n;
  for (int32_t a = -1; a <= 1; ++a)
    for (int32_t b = -1; b <= 1; ++b)
      for (int32_t c = -1; c <= 1; ++c) {
        switch (dir) {
          case 1:
            if (a == 0) n.push_back({0, c, b});
            break;  // dz outer, dy inner
          case 2:
            if (a == 0) n.push_back({b, 0, c});
            break;  // dx outer, dz inner
          case 3:
            if (a == 0) n.push_back({b, c, 0});
            break;  // dx outer, dy inner
          default: n.push_back({a, c, b}); break;  // dx, dz, dy
        }
      }
  std::erase(n, Voxel{0, 0, 0});
  return n;
}

// Square root by the reciprocal-square-root estimate with one Newton step.
float ApproxRoot(float u)
{
  if (u <= 0) return 0;
  const float y0 = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<uint32_t>(u) >> 1));
  const float h = 0.5f * u;
  const float y1 = y0 * (1.5f - h * y0 * y0);
  return u * y1;
}

class Flood {
public:
  explicit Flood(TRawVolume& v)
      : v(v), mask(uint8_t(1u << v.currentLabel)), queued(size_t(v.xnum) * v.ynum * v.znum, false)
  {}

  bool Inside(int32_t x, int32_t y, int32_t z) const
  {
    return x >= 0 && y >= 0 && z >= 0 && x < v.xnum && y < v.ynum && z < v.znum;
  }
  bool Selected(int32_t x, int32_t y, int32_t z) const
  {
    return v.theLabelVoxels[v.VoxelAddress(x, y, z)] & mask;
  }
  uint16_t Value(int32_t x, int32_t y, int32_t z) const
  {
    return v.theVoxels16[v.VoxelAddress(x, y, z)];
  }
  int32_t Grey(int32_t x, int32_t y, int32_t z) const { return v.Win16bitLUT[Value(x, y, z)]; }

  // Central differences of the windowed grey, clamped at the sides.
  std::array<int32_t, 3> Differences(int32_t x, int32_t y, int32_t z) const
  {
    auto lo = [](int32_t i) { return i > 0 ? i - 1 : i; };
    auto hi = [](int32_t i, int32_t n) { return i < n - 1 ? i + 1 : i; };
    return {Grey(lo(x), y, z) - Grey(hi(x, v.xnum), y, z),
            Grey(x, lo(y), z) - Grey(x, hi(y, v.ynum), z),
            Grey(x, y, lo(z)) - Grey(x, y, hi(z, v.znum))};
  }
  float Gradient(int32_t x, int32_t y, int32_t z) const
  {
    const auto d = Differences(x, y, z);
    return ApproxRoot(static_cast<float>((d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * 0.33333));
  }
  // Gradient magnitude and unit direction towards increasing grey.
  float GradientWithDirection(int32_t x, int32_t y, int32_t z, std::array<float, 3>& dir) const
  {
    const auto d = Differences(x, y, z);
    const float m = ApproxRoot(static_cast<float>(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    for (int k = 0; k < 3; ++k) dir[k] = m == 0 ? 0.0f : -d[k] / m;
    return m * 0.57735f;
  }

  // Sets the seed and floods from it while admit(x, y, z) holds for dequeued voxels.
  template <class Admit>
  void Run(const Voxel& seed, Admit admit)
  {
    const std::vector<Voxel> offsets = Neighbours(RGSpreadDir);
    Mark(seed);
    int32_t count = 1;
    Enqueue(seed, offsets);
    while (!queue.empty() && count <= RGMaxVoxels) {
      const Voxel p = queue.front();
      queue.pop_front();
      if (Selected(p[0], p[1], p[2]) || !admit(p[0], p[1], p[2])) continue;
      Mark(p);
      ++count;
      Enqueue(p, offsets);
    }
  }

private:
  void Mark(const Voxel& p) { v.theLabelVoxels[v.VoxelAddress(p[0], p[1], p[2])] |= mask; }
  void Enqueue(const Voxel& p, const std::vector<Voxel>& offsets)
  {
    for (const Voxel& d : offsets) {
      const int32_t x = p[0] + d[0], y = p[1] + d[1], z = p[2] + d[2];
      if (!Inside(x, y, z)) continue;
      const size_t i = size_t(x) + size_t(v.xnum) * (size_t(y) + size_t(v.ynum) * size_t(z));
      if (queued[i] || Selected(x, y, z)) continue;
      queued[i] = true;
      queue.push_back({x, y, z});
    }
  }

  TRawVolume& v;
  uint8_t mask;
  std::deque<Voxel> queue;
  std::vector<bool> queued;
};

bool CanGrow(const TRawVolume& v)
{
  return v.HasLabels && v.currentLabel >= 0 && v.currentLabel <= 7 &&
         v.theLabelVoxels.size() == v.theVoxels16.size();
}

}  // namespace

void TRawVolume::RegionGrow3DThreshold(float x, float y, float z, int32_t minT, int32_t maxT)
{
  if (!CanGrow(*this)) return;
  if (maxT < minT) std::swap(minT, maxT);
  Flood f(*this);
  const Voxel s = WorldToVoxel(x, y, z);
  if (!f.Inside(s[0], s[1], s[2])) return;
  auto inRange = [&](int32_t i, int32_t j, int32_t k) {
    const int32_t v = f.Value(i, j, k);
    return v >= minT && v <= maxT;
  };
  if (!inRange(s[0], s[1], s[2])) return;
  f.Run(s, inRange);
}

void TRawVolume::RegionGrow3DThresholdGradient(float x, float y, float z, int32_t minT,
                                               int32_t maxT, int32_t gradT, bool belowGradFlag)
{
  if (!CanGrow(*this)) return;
  if (maxT < minT) std::swap(minT, maxT);
  Flood f(*this);
  const Voxel s = WorldToVoxel(x, y, z);
  if (!f.Inside(s[0], s[1], s[2])) return;
  auto admit = [&](int32_t i, int32_t j, int32_t k) {
    const float g = f.Gradient(i, j, k);
    const int32_t v = f.Value(i, j, k);
    const bool gradientOk = belowGradFlag ? g <= float(gradT) : g >= float(gradT);
    return v >= minT && v <= maxT && gradientOk;
  };
  if (f.Selected(s[0], s[1], s[2]) || !admit(s[0], s[1], s[2])) return;
  f.Run(s, admit);
}

void TRawVolume::RegionGrow3DMaxGradient(float x, float y, float z, int32_t gradT)
{
  if (!CanGrow(*this)) return;
  Flood f(*this);
  const Voxel s = WorldToVoxel(x, y, z);
  if (!f.Inside(s[0], s[1], s[2]) || f.Selected(s[0], s[1], s[2])) return;
  std::array<float, 3> dir;
  if (!(f.GradientWithDirection(s[0], s[1], s[2], dir) > float(gradT))) return;
  const float sin22 = 0.38268343f;
  f.Run(s, [&](int32_t i, int32_t j, int32_t k) {
    const float g = f.GradientWithDirection(i, j, k, dir);
    if (!(g > float(gradT))) return false;
    int32_t q[3];
    for (int a = 0; a < 3; ++a) q[a] = dir[a] > sin22 ? 1 : dir[a] < -sin22 ? -1 : 0;
    std::array<float, 3> unused;
    auto at = [&](int32_t sign) {
      const int32_t px = i + sign * q[0], py = j + sign * q[1], pz = k + sign * q[2];
      return f.Inside(px, py, pz) ? f.GradientWithDirection(px, py, pz, unused) : 0.0f;
    };
    return at(1) < g && at(-1) < g;
  });
}

void TRawVolume::RegionGrow3DStats(float x, float y, float z)
{
  if (!CanGrow(*this)) return;
  Flood f(*this);
  const Voxel s = WorldToVoxel(x, y, z);
  if (!f.Inside(s[0], s[1], s[2])) return;
  const float vSeed = f.Value(s[0], s[1], s[2]);
  const float gSeed = f.Gradient(s[0], s[1], s[2]);
  std::vector<float> values, gradients;
  for (int32_t k = s[2] - 1; k <= s[2] + 1; ++k)
    for (int32_t j = s[1] - 1; j <= s[1] + 1; ++j)
      for (int32_t i = s[0] - 1; i <= s[0] + 1; ++i)
        if (f.Inside(i, j, k)) {
          values.push_back(f.Value(i, j, k));
          gradients.push_back(f.Gradient(i, j, k));
        }
  auto deviation = [](const std::vector<float>& a) {
    if (a.size() < 2) return 0.0f;
    float mean = 0, sum = 0;
    for (float v : a) mean += v;
    mean /= float(a.size());
    for (float v : a) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / float(a.size() - 1));
  };
  const float sdV = deviation(values), sdG = deviation(gradients);
  f.Run(s, [&](int32_t i, int32_t j, int32_t k) {
    const float dV = std::fabs(f.Value(i, j, k) - vSeed) / ((sdV + 0.00001f) * RGStatsKappa);
    const float dG = std::fabs(f.Gradient(i, j, k) - gSeed) / ((sdG + 0.00001f) * RGStatsKappa);
    return dV * RGStatsWeightP + dG * (1 - RGStatsWeightP) < 1;
  });
}
