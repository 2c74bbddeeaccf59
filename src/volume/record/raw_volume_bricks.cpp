// Brick storage: each axis padded to n + 20 - (n mod 20), bricks of 20^3 voxels made of
// 4^3 sub-bricks, reached through one address table per axis; and the coarse grid of
// meta-bricks used to skip empty space.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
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

// Widens lo..hi to the lowest and highest of `count` native 16-bit words at src. The
// words are compared as signed ones with the sign bit flipped, in lanes of 16, which
// compiles to vector minima and maxima of the base instruction set.
void WidenWordRange(const uint8_t* src, size_t count, uint16_t& lo, uint16_t& hi)
{
  constexpr size_t Lanes = 16;
  constexpr uint16_t Sign = 0x8000;
  int16_t los[Lanes], his[Lanes];
  std::fill(los, los + Lanes, static_cast<int16_t>(lo ^ Sign));
  std::fill(his, his + Lanes, static_cast<int16_t>(hi ^ Sign));
  size_t i = 0;
  for (; i + Lanes <= count; i += Lanes) {
    uint16_t words[Lanes];
    std::memcpy(words, src + 2 * i, sizeof words);
#pragma GCC unroll 16
    for (size_t k = 0; k < Lanes; ++k) {
      const auto flipped = static_cast<int16_t>(words[k] ^ Sign);
      los[k] = std::min(los[k], flipped);
      his[k] = std::max(his[k], flipped);
    }
  }
  for (size_t k = 0; k < Lanes; ++k) {
    lo = std::min(lo, static_cast<uint16_t>(static_cast<uint16_t>(los[k]) ^ Sign));
    hi = std::max(hi, static_cast<uint16_t>(static_cast<uint16_t>(his[k]) ^ Sign));
  }
  for (; i < count; ++i) {
    uint16_t v;
    std::memcpy(&v, src + 2 * i, 2);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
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

bool TVoxelBricksBuilder::Start(uint16_t nx, uint16_t ny, uint16_t nz, uint8_t bytes,
                                TProgressGauge* aGauge)
{
  *this = TVoxelBricksBuilder();
  if (nx == 0 || ny == 0 || nz == 0 || (bytes != 1 && bytes != 2)) return false;
  const uint64_t stored = uint64_t{Padded(nx)} * Padded(ny) * Padded(nz);
  if (stored > MaxStoredVoxels) return false;
  try {
    lut_ = AddressTable(nx, ny, nz);
    ReserveLargeVector(voxels_, stored);
  } catch (const std::bad_alloc&) {
    *this = TVoxelBricksBuilder();
    return false;
  } catch (const std::length_error&) {
    *this = TVoxelBricksBuilder();
    return false;
  }
  nx_ = nx;
  ny_ = ny;
  nz_ = nz;
  slabVoxels_ = size_t{Padded(nx)} * Padded(ny) * BrickEdge;
  bytes_ = bytes;
  started_ = true;
  gauge_ = aGauge;
  if (gauge_) {
    gauge_->SetMax(nz / 10);
    gauge_->SetPosition(0);
  }
  return true;
}

void TVoxelBricksBuilder::AddRows(const uint8_t* src, size_t rows)
{
  if (!started_ || stopped_) return;
  rows = static_cast<size_t>(std::min<uint64_t>(rows, uint64_t(ny_) * nz_ - row_));
  const uint32_t* lx = lut_[0].data();
  uint16_t* out = voxels_.data();
  uint16_t lo = lo_, hi = hi_;
  const bool wordsAsStored = bytes_ == 2 && std::endian::native == std::endian::little;
  for (size_t r = 0; r < rows; ++r, ++row_) {
    const auto y = static_cast<uint32_t>(row_ % ny_), z = static_cast<uint32_t>(row_ / ny_);
    if (z / BrickEdge >= slabsReady_) {
      // Within the reserved room: the storage does not move.
      slabsReady_ = z / BrickEdge + 1;
      voxels_.resize(slabsReady_ * slabVoxels_);
      out = voxels_.data();
    }
    uint16_t* rowOut = out + lut_[1][y] + lut_[2][z];
    if (wordsAsStored) {
      // Runs of SubEdge voxels along x are consecutive in a sub-brick; whole runs are
      // copied with a fixed size, which compiles to one move.
      uint32_t x = 0;
      for (; x + SubEdge <= nx_; x += SubEdge) std::memcpy(rowOut + lx[x], src + 2 * x, 2 * SubEdge);
      if (x < nx_) std::memcpy(rowOut + lx[x], src + 2 * x, 2 * (nx_ - x));
      WidenWordRange(src, nx_, lo, hi);
      src += 2 * size_t(nx_);
    } else {
      for (uint32_t x = 0; x < nx_; ++x) {
        const uint16_t v = bytes_ == 1 ? src[0] : static_cast<uint16_t>(src[0] | (src[1] << 8));
        src += bytes_;
        rowOut[lx[x]] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    if (y == uint32_t(ny_) - 1 && z % 10 == 0 && !LongProcessStep(gauge_, int32_t(z / 10) + 1)) {
      stopped_ = true;
      ++row_;
      break;
    }
  }
  lo_ = lo;
  hi_ = hi;
}

TErrorCode TRawVolume::RestructureToBricksMetaBricks(std::string_view aMemStream, int64_t strIdx,
                                                     uint8_t bytes, TProgressGauge* aGauge)
{
  if (strIdx < 0 || static_cast<uint64_t>(strIdx) > aMemStream.size()) return EC_Unknown;
  const uint64_t count = uint64_t{xnum} * ynum * znum;
  if (aMemStream.size() - static_cast<uint64_t>(strIdx) < count * bytes) return EC_Unknown;
  // Built aside and swapped in, so that a failed allocation leaves the volume as it was.
  TVoxelBricksBuilder builder;
  if (!builder.Start(xnum, ynum, znum, bytes, aGauge)) return EC_Unknown;
  builder.AddRows(reinterpret_cast<const uint8_t*>(aMemStream.data()) + strIdx,
                  size_t(ynum) * znum);
  return TakeBricks(builder);
}

TErrorCode TRawVolume::TakeBricks(TVoxelBricksBuilder& builder)
{
  if (!builder.Complete()) return builder.stopped_ ? EC_UserCancelled : EC_Unknown;
  uint16_t lo = builder.lo_, hi = builder.hi_;
  if (builder.bytes_ == 1 || builder.byteSamples_) {
    lo = 0;
    hi = 255;
  }
  hi = std::max<uint16_t>(hi, 255);
  xnum = builder.nx_;
  ynum = builder.ny_;
  znum = builder.nz_;
  // The slabs of padding past the last z slice.
  builder.voxels_.resize(size_t{Padded(xnum)} * Padded(ynum) * Padded(znum));
  theVoxels16 = std::move(builder.voxels_);
  AddrLUT = std::move(builder.lut_);
  builder = TVoxelBricksBuilder();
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
