// Region growing: a breadth-first flood from a seed voxel into the current label bit.
// A voxel is tested when it leaves the queue. Every admission rule depends on the voxel
// alone, so testing it again when another neighbour reaches it would give the same
// answer: each voxel is queued once. The queue grows as needed, so a large region is
// never cut short by a full queue; RGThresArea bounds the work.
//
// The flood therefore selects the seed's connected part of the admitted voxels not
// selected before, unless it stops at RGThresArea + 1 voxels. Each voxel is tested once,
// into a bit mask filled slab by slab on every core as the flood reaches it; the part is
// first filled run by run along x over the mask's words, which visits far fewer
// neighbours than the queue; only when the part turns out larger than the limit, where
// the breadth-first order decides which voxels are kept, does the queue run instead.
#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "volume/record/raw_volume.h"
#include "volume/segmentation/grow_mask.h"

int32_t RGThresArea = 10000;
uint8_t RGThresDir = 0;
float RGStatsKappa = 1.0f;
float RGStatsWeightP = 0.5f;

namespace {

// A growth asks whether to go on once this many voxels (plus one).
constexpr int64_t kAskEvery = 0x3FFF;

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

// First in, first out, each voxel as three 16-bit coordinates; the consumed front is
// dropped once it outweighs the rest, so the queue holds about the flood's front.
class VoxelQueue {
public:
  bool empty() const { return head_ == items_.size(); }
  void push(const Voxel& p) { items_.push_back({uint16_t(p[0]), uint16_t(p[1]), uint16_t(p[2])}); }
  Voxel pop()
  {
    const Item& i = items_[head_++];
    const Voxel p{i.x, i.y, i.z};
    if (head_ >= (size_t{1} << 16) && head_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(head_));
      head_ = 0;
    }
    return p;
  }

private:
  struct Item {
    uint16_t x, y, z;
  };
  std::vector<Item> items_;
  size_t head_ = 0;
};

class Flood {
public:
  explicit Flood(TRawVolume& v)
      : v(v),
        mask(uint8_t(1u << v.currentLabel)),
        voxels(v.theVoxels16.data()),
        labels(v.theLabelVoxels.data()),
        ax(v.AddrLUT[0].data()),
        ay(v.AddrLUT[1].data()),
        az(v.AddrLUT[2].data())
  {}

  bool Inside(int32_t x, int32_t y, int32_t z) const
  {
    return x >= 0 && y >= 0 && z >= 0 && x < v.xnum && y < v.ynum && z < v.znum;
  }
  // Callers keep x, y, z inside the volume.
  size_t Address(int32_t x, int32_t y, int32_t z) const { return size_t(ax[x]) + ay[y] + az[z]; }
  bool Selected(int32_t x, int32_t y, int32_t z) const { return labels[Address(x, y, z)] & mask; }
  uint16_t Value(int32_t x, int32_t y, int32_t z) const { return voxels[Address(x, y, z)]; }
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
  // admit is called from several threads at once.
  template <class Admit>
  void Run(const Voxel& seed, const Admit& admit)
  {
    const std::vector<Voxel> offsets = Neighbours(RGThresDir);
    TWorkCrew crew;
    TGrowMask open(crew, v.xnum, v.ynum, v.znum);
    auto isOpen = [&](int32_t x, int32_t y, int32_t z) {
      return !Selected(x, y, z) && admit(x, y, z);
    };
    std::vector<Span> runs;
    switch (FillRuns(seed, offsets, open, isOpen, runs)) {
      case Fill::Stopped: return;
      case Fill::Complete: WriteRuns(crew, runs); return;
      case Fill::TooLarge: break;
    }
    // Give the runs' voxels back to the mask: the queue tests them again.
    for (const Span& r : runs) {
      uint64_t* row = open.Row(r.y, r.z);
      for (int32_t x = r.x0; x <= r.x1; ++x) TGrowMask::Set(row, x);
    }
    taken.assign(v.theLabelVoxels.size() / 64 + 1, 0);
    bits = taken.data();
    Mark(seed);
    Take(v.VoxelAddress(seed[0], seed[1], seed[2]));
    int32_t count = 1;
    Enqueue(seed, offsets);
    while (!queue.empty() && count <= RGThresArea) {
      if ((count & kAskEvery) == 0 && !LongProcessGoOn()) return;
      const Voxel p = queue.pop();
      if (!open.Ready(p[2], isOpen)) return;
      if (!TGrowMask::Test(open.Row(p[1], p[2]), p[0])) continue;
      Mark(p);
      ++count;
      Enqueue(p, offsets);
    }
  }

private:
  // Voxels x0..x1 of row (y, z); a side holds at most 65535 voxels.
  struct Span {
    uint16_t x0, x1, y, z;
  };
  enum class Fill { Complete, TooLarge, Stopped };

  // Fills the seed's connected part run by run into runs, each voxel claimed (its open
  // bit cleared) once: Complete when the part holds at most RGThresArea + 1 voxels,
  // TooLarge when it holds more. The labels are untouched.
  template <class Open>
  Fill FillRuns(const Voxel& seed, const std::vector<Voxel>& offsets, TGrowMask& open,
                const Open& isOpen, std::vector<Span>& runs)
  {
    // Rows (dy, dz) next to a run; whether x neighbours are connected (runs longer than
    // one voxel, and neighbour rows searched one voxel past the run's ends).
    std::vector<std::array<int32_t, 2>> rows;
    int32_t ext = 0;
    for (const Voxel& d : offsets) {
      if (d[1] == 0 && d[2] == 0) {
        ext = 1;
        continue;
      }
      const std::array<int32_t, 2> r{d[1], d[2]};
      if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    }
    const int64_t limit = int64_t(RGThresArea) + 1;
    int64_t count = 0;
    // Room for runs of four voxels on average, reserved, not touched, so that a large region
    // rarely moves the list.
    ReserveLargeVector(
        runs, size_t(std::clamp<int64_t>(limit, 0, int64_t(v.theVoxels16.size()) / 4)) + 1);
    // Claims the open run through x (x alone without x neighbours), the seed even when closed.
    auto claim = [&](uint64_t* row, int32_t x, int32_t y, int32_t z) {
      TGrowMask::Clear(row, x);
      const int32_t x0 = ext ? open.TakeLeft(row, x) : x, x1 = ext ? open.TakeRight(row, x) : x;
      runs.push_back({uint16_t(x0), uint16_t(x1), uint16_t(y), uint16_t(z)});
      count += x1 - x0 + 1;
    };
    if (!open.Ready(seed[2], isOpen)) return Fill::Stopped;
    claim(open.Row(seed[1], seed[2]), seed[0], seed[1], seed[2]);
    // The runs are their own work list: each is searched once, in the order claimed.
    for (size_t next = 0; next < runs.size(); ++next) {
      if (count > limit) return Fill::TooLarge;
      if ((next & kAskEvery) == kAskEvery && !LongProcessGoOn()) return Fill::Stopped;
      const Span r = runs[next];
      const int32_t lo = std::max(r.x0 - ext, 0), hi = std::min(r.x1 + ext, v.xnum - 1);
      for (const auto& d : rows) {
        const int32_t ny = r.y + d[0], nz = r.z + d[1];
        if (ny < 0 || nz < 0 || ny >= v.ynum || nz >= v.znum) continue;
        if (!open.Ready(nz, isOpen)) return Fill::Stopped;
        uint64_t* row = open.Row(ny, nz);
        for (int32_t x = open.NextSet(row, lo, hi); x <= hi; x = open.NextSet(row, x + 1, hi)) {
          claim(row, x, ny, nz);
          x = runs.back().x1 + 1;
        }
      }
    }
    return count > limit ? Fill::TooLarge : Fill::Complete;
  }

  // Selects the runs' voxels, the runs shared over the cores (each writes its own bytes).
  void WriteRuns(TWorkCrew& crew, const std::vector<Span>& runs)
  {
    crew.Share(runs.size(), 256, {}, [&](int32_t, size_t i) {
      const Span& r = runs[i];
      const size_t row = size_t(ay[r.y]) + az[r.z];
      for (int32_t x = r.x0; x <= r.x1; ++x) labels[row + ax[x]] |= mask;
    });
  }

  void Mark(const Voxel& p) { labels[Address(p[0], p[1], p[2])] |= mask; }
  // One bit per stored voxel, in storage order, so that the 64 voxels of a sub-brick
  // share one word: set once a voxel is queued.
  bool Taken(size_t a) const { return (bits[a >> 6] >> (a & 63)) & 1; }
  void Take(size_t a) { bits[a >> 6] |= uint64_t{1} << (a & 63); }
  // Queues the neighbours neither queued nor selected. Away from the sides no neighbour
  // can leave the volume, so that test is skipped there.
  void Enqueue(const Voxel& p, const std::vector<Voxel>& offsets)
  {
    const bool interior = p[0] > 0 && p[1] > 0 && p[2] > 0 && p[0] < v.xnum - 1 &&
                          p[1] < v.ynum - 1 && p[2] < v.znum - 1;
    for (const Voxel& d : offsets) {
      const int32_t x = p[0] + d[0], y = p[1] + d[1], z = p[2] + d[2];
      if (!interior && !Inside(x, y, z)) continue;
      const size_t a = size_t(ax[x]) + ay[y] + az[z];
      if (Taken(a) || (labels[a] & mask)) continue;
      Take(a);
      queue.push({x, y, z});
    }
  }

  TRawVolume& v;
  uint8_t mask;
  VoxelQueue queue;
  std::vector<uint64_t> taken;
  uint64_t* bits = nullptr;
  const uint16_t* voxels;
  uint8_t* labels;
  const uint32_t *ax, *ay, *az;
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
  std::array<float, 3> seedDir;
  if (!(f.GradientWithDirection(s[0], s[1], s[2], seedDir) > float(gradT))) return;
  const float sin22 = 0.38268343f;
  f.Run(s, [&](int32_t i, int32_t j, int32_t k) {
    std::array<float, 3> dir;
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
