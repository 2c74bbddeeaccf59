// Brick storage: each axis padded to n + 20 - (n mod 20), bricks of 20^3 voxels made of
// 4^3 sub-bricks, reached through one address table per axis; and the coarse grid of
// meta-bricks used to skip empty space.
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr uint32_t SubEdge = 4;
constexpr uint32_t BrickEdge = 20;
constexpr uint32_t SubVoxels = SubEdge * SubEdge * SubEdge;  // 64
constexpr uint32_t BrickVoxels = BrickEdge * BrickEdge * BrickEdge;  // 8000
// The largest storage the 32-bit address table can reach.
constexpr uint64_t MaxStoredVoxels = uint64_t{1} << 32;

uint32_t Padded(uint32_t n)
{
  return n + BrickEdge - n % BrickEdge;
}

TAddrLUT AddressTable(uint32_t nx, uint32_t ny, uint32_t nz)
{
  const uint32_t X = Padded(nx), Y = Padded(ny);
  TAddrLUT lut(3);
  lut[0].resize(nx);
  lut[1].resize(ny);
  lut[2].resize(nz);
  for (uint32_t x = 0; x < nx; ++x)
    lut[0][x] =
        (x / BrickEdge) * BrickVoxels + ((x % BrickEdge) / SubEdge) * SubVoxels + x % SubEdge;
  for (uint32_t y = 0; y < ny; ++y)
    lut[1][y] = (y / BrickEdge) * X * BrickEdge * BrickEdge +
                ((y % BrickEdge) / SubEdge) * SubVoxels * (BrickEdge / SubEdge) +
                (y % SubEdge) * SubEdge;
  for (uint32_t z = 0; z < nz; ++z)
    lut[2][z] =
        (z / BrickEdge) * X * Y * BrickEdge +
        ((z % BrickEdge) / SubEdge) * SubVoxels * (BrickEdge / SubEdge) * (BrickEdge / SubEdge) +
        (z % SubEdge) * SubEdge * SubEdge;
  return lut;
}

// Meta-brick edge and count along an axis of n voxels (n >= 1).
void MetaBrickAxis(int32_t n, int32_t& edge, int32_t& count)
{
  edge = std::min(std::max(14, n / 14), n);
  count = n / edge + (n % edge != 0 ? 1 : 0);
}

}  // namespace

void TRawVolume::BuildMetaBricks()
{
  MetaBrickAxis(xnum, xbrSz, xhbNum);
  MetaBrickAxis(ynum, ybrSz, yhbNum);
  MetaBrickAxis(znum, zbrSz, zhbNum);
  theHBricks.assign(static_cast<size_t>(xhbNum) * yhbNum * zhbNum, THierarchicalBrick{});
  size_t i = 0;
  for (int32_t k = 0; k < zhbNum; ++k)
    for (int32_t j = 0; j < yhbNum; ++j)
      for (int32_t n = 0; n < xhbNum; ++n, ++i) {
        THierarchicalBrick& b = theHBricks[i];
        b.x = static_cast<uint16_t>(n * xbrSz);
        b.y = static_cast<uint16_t>(j * ybrSz);
        b.z = static_cast<uint16_t>(k * zbrSz);
        b.ex = static_cast<uint16_t>(std::min<int32_t>(b.x + xbrSz, xnum));
        b.ey = static_cast<uint16_t>(std::min<int32_t>(b.y + ybrSz, ynum));
        b.ez = static_cast<uint16_t>(std::min<int32_t>(b.z + zbrSz, znum));
      }
}

TErrorCode TRawVolume::RestructureToBricksMetaBricks(std::string_view aMemStream, int64_t strIdx,
                                                     uint8_t bytes, TProgressGauge* aGauge)
{
  if (xnum == 0 || ynum == 0 || znum == 0 || (bytes != 1 && bytes != 2) || strIdx < 0)
    return EC_Unknown;
  const uint64_t count = uint64_t{xnum} * ynum * znum;
  const uint64_t stored = uint64_t{Padded(xnum)} * Padded(ynum) * Padded(znum);
  if (stored > MaxStoredVoxels) return EC_Unknown;
  if (static_cast<uint64_t>(strIdx) > aMemStream.size() ||
      aMemStream.size() - static_cast<uint64_t>(strIdx) < count * bytes)
    return EC_Unknown;

  // Built aside and swapped in, so that a failed allocation leaves the volume as it was.
  T3D16bitArray voxels;
  TAddrLUT lut;
  try {
    lut = AddressTable(xnum, ynum, znum);
    voxels.assign(stored, 0);
  } catch (const std::bad_alloc&) {
    return EC_Unknown;
  } catch (const std::length_error&) {
    return EC_Unknown;
  }
  if (aGauge) {
    aGauge->SetMax(znum / 10);
    aGauge->SetPosition(0);
  }
  const auto* src = reinterpret_cast<const uint8_t*>(aMemStream.data()) + strIdx;
  uint16_t lo = 65535, hi = 0;
  for (uint32_t z = 0; z < znum; ++z) {
    for (uint32_t y = 0; y < ynum; ++y) {
      const uint32_t rowBase = lut[1][y] + lut[2][z];
      for (uint32_t x = 0; x < xnum; ++x) {
        const uint16_t v = bytes == 1 ? src[0] : static_cast<uint16_t>(src[0] | (src[1] << 8));
        src += bytes;
        voxels[rowBase + lut[0][x]] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    if (aGauge && z % 10 == 0) ProgressBarStep(aGauge, aGauge->Position() + 1);
  }
  if (bytes == 1) {
    lo = 0;
    hi = 255;
  }
  hi = std::max<uint16_t>(hi, 255);

  theVoxels16 = std::move(voxels);
  AddrLUT = std::move(lut);
  globalMin = lo;
  globalMax = hi;
  winMin = tempwinMin = origWinMin = globalMin;
  winMax = tempwinMax = origWinMax = globalMax;
  the1DHisto.assign(static_cast<size_t>(globalMax - globalMin) + 1, 0.0f);
  CalcWin16LookUp();
  BuildMetaBricks();
  return EC_NoError;
}

void TRawVolume::CalcWin16LookUp()
{
  const float factor = winMax == winMin ? 1.0f : 255.0f / static_cast<float>(winMax - winMin);
  for (int32_t i = 0; i < 65536; ++i) {
    uint8_t g;
    if (i < winMin)
      g = 0;
    else if (i > winMax)
      g = 255;
    else
      g = static_cast<uint8_t>(std::min(255.0, std::nearbyint(double(i - winMin) * factor)));
    Win16bitLUT[static_cast<size_t>(i)] = g;
  }
}
