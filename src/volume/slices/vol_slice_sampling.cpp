// Sampling the attached volumes into the slice image, and marking the voxels the box
// covers along the path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// The largest image made, in bytes: a box or path beyond it is refused, not allocated.
constexpr int64_t MaxImageBytes = int64_t(1) << 30;

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
// The clamp comes before the cast, because converting a double outside the byte range is
// undefined.
uint8_t ClampRoundByte(double v)
{
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

}  // namespace

// Fills image with a 24-bit picture of one plane (0 to 2) or of the panoramic strip (3), and
// returns the area of the current label in square millimetres. The strip has no such area, so it
// returns 0, as do an unknown plane, a refused size and a volume without valid data.
double TVolSlice::GetBitsFromVolume(TRawVolume* aVol, int32_t theActiveSlice, int32_t)
{
  image.Clear();
  int32_t cols = 0, rows = 0;
  switch (theActiveSlice) {
    // Plane 0 looks along the box width, so its columns run along depth. The pixel area chosen at
    // the end must use the same pair of sides as this switch.
    case 0: cols = depth, rows = height; break;
    case 1: cols = width, rows = depth; break;
    case 2: cols = width, rows = height; break;
    case 3: cols = PanoramicColumns(), rows = height; break;
    default: return 0;
  }
  // A strip of one column has no step between columns, and a path without samples none.
  if (theActiveSlice == 3 && (cols < 2 || pathDetailed.empty())) return 0;
  // The product is widened to 64 bits before multiplying: 40000 by 40000 pixels need 4,800,000,000
  // bytes, which would wrap in 32 bits, but here compares correctly and is refused.
  if (cols <= 0 || rows <= 0 || int64_t(cols) * rows * 3 > MaxImageBytes) return 0;
  image.width = cols;
  image.height = rows;
  image.BitsPerSample = 8;
  image.SamplesPerPixel = 3;
  const auto bytes = static_cast<size_t>(cols) * static_cast<size_t>(rows) * 3;
  image.theBits.SetSize(static_cast<int64_t>(bytes));
  image.theBits.Seek(0, SeekOrigin::Beginning);
  uint8_t* out = image.theBits.Memory();
  // Blackened before the volume is checked, so a missing or invalid volume still leaves a picture
  // of the right size.
  std::fill(out, out + bytes, uint8_t(0));
  if (!aVol || !aVol->HasValidData()) return 0;

  // A thickness of 2 averages five layers, k from -2 to 2. Zero or a negative value reads one
  // layer, so the divisor is at least 1.
  const int32_t thick = std::max(sliceThickness, 0);
  const double samples = 2.0 * thick + 1;
  if (theActiveSlice == 3) {
    // Each column samples one path point: its position and its normal and binormal
    // directions are taken into voxel coordinates once, then stepped along.
    const TMatrix4d M = MatrixMultiply4x4D(theMatrix, MatrixInverse4x4D(aVol->theMatrix));
    // Spreads the columns over the whole path. The check for two columns above keeps this from
    // dividing by zero.
    const float f = 1.0f / float(cols - 1);
    const auto L = static_cast<double>(pathDetailed.size() - 1);
    struct Column {
      vectord3 origin, up, side;
    };
    std::vector<Column> columns(static_cast<size_t>(cols));
    for (int32_t c = 0; c < cols; ++c) {
      // Picks the nearest sample, without interpolation: with 5 columns and 101 samples, column 1
      // gives 0.25 * 100, sample 25. The min on the next line keeps the index in range should the
      // float product round past the end.
      const auto j = static_cast<size_t>(std::nearbyint(double(float(c) * f) * L));
      const TVolSlicePtStruct& p = pathDetailed[std::min(j, pathDetailed.size() - 1)];
      Column& col = columns[static_cast<size_t>(c)];
      col.origin = MatrixTransformPoint3D({p.coords[0], p.coords[1], p.coords[2]}, M);
      col.up = MatrixTransformDirection3D({p.Nvec[0], p.Nvec[1], p.Nvec[2]}, M);
      col.side = MatrixTransformDirection3D({p.Bvec[0], p.Bvec[1], p.Bvec[2]}, M);
    }
    for (int32_t r = 0; r < rows; ++r) {
      // Distance from the path along Nvec. Four rows give -2, -1, 0 and 1 pixel heights, so row 0
      // lies half the box height on the negative side.
      const double o = (float(r) - float(rows) / 2) * pixelDims[1];
      for (const Column& col : columns) {
        int32_t sum = 0;
        for (int32_t k = -thick; k <= thick; ++k) {
          const vectord3 q{col.origin[0] + col.up[0] * o + col.side[0] * k,
                           col.origin[1] + col.up[1] * o + col.side[1] * k,
                           col.origin[2] + col.up[2] * o + col.side[2] * k};
          sum += aVol->GetVolumeByte(q);
        }
        const uint8_t v = ClampRoundByte(sum / samples);
        // The strip is plain grey: neither the label colour nor mipLUT is applied to it.
        out[0] = out[1] = out[2] = v;
        out += 3;
      }
    }
    return 0;
  }

  // Leads from image pixels through the scene into voxels. The placement of the plane is read from
  // image.theMatrix, which this method does not set.
  const TMatrix4d M = MatrixMultiply4x4D(image.theMatrix, MatrixInverse4x4D(aVol->theMatrix));
  // The range check guards the index into theLabelsInfo, which is read just below.
  const bool labelColour = aVol->HasLabels && aVol->currentLabel >= 0 && aVol->currentLabel <= 7;
  const tagRGBTRIPLE lc = labelColour
                              ? aVol->theLabelsInfo[static_cast<size_t>(aVol->currentLabel)].color
                              : tagRGBTRIPLE{};
  double total = 0;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) {
      int32_t sum = 0;
      double s = 0;
      for (int32_t k = -thick; k <= thick; ++k) {
        uint8_t g;
        double sel;
        aVol->GetVolumeByteAndSelection(MatrixTransformPoint3D({c + 0.5, r + 0.5, double(k)}, M), g,
                                        sel);
        sum += g;
        // The middle layer alone decides the tint and the area. Counting the others would multiply
        // the area by the thickness, while the grey value still averages the whole slab.
        if (k == 0 && sel > 0) {
          s = sel;
          total += sel;
        }
      }
      const uint8_t v = ClampRoundByte(sum / samples);
      // The label colour is mixed in by the selection s: a red of 200 over grey 100 at s = 0.25
      // gives 125. Bytes are stored blue, green, red.
      if (aVol->HasLabels) {
        // Without a current label s stays 0 and the pixel is plain grey.
        out[0] = ClampRoundByte(lc.rgbtBlue * s + v * (1 - s));
        out[1] = ClampRoundByte(lc.rgbtGreen * s + v * (1 - s));
        out[2] = ClampRoundByte(lc.rgbtRed * s + v * (1 - s));
      } else {
        // A volume without labels is coloured through its lookup table, indexed by the averaged
        // byte.
        const tagRGBTRIPLE& m = aVol->mipLUT[v];
        out[0] = m.rgbtBlue;
        out[1] = m.rgbtGreen;
        out[2] = m.rgbtRed;
      }
      out += 3;
    }
  double pixelArea = 0;
  switch (theActiveSlice) {
    case 0: pixelArea = double(pixelDims[1]) * pixelDims[2]; break;
    case 1: pixelArea = double(pixelDims[0]) * pixelDims[2]; break;
    default: pixelArea = double(pixelDims[0]) * pixelDims[1]; break;
  }
  // Selections add up as fractions, so two pixels selected by half count as one. Dividing by the
  // squared unit factor turns the sum into square millimetres.
  return total * pixelArea / (VolumeUnitsPerMM * VolumeUnitsPerMM);
}

// Sweeps the box along the sampled path and sets the current label's bit in the voxels it meets.
// Returns false when the run is stopped; having nothing to mark counts as success.
bool TVolSlice::SelectVoxelsInVolume(TRawVolume* aVol, TProgressGauge* aGauge)
{
  // The size comparison ensures one label byte for each voxel, so an address computed from the
  // volume's dimensions also fits theLabelVoxels.
  if (!aVol || !aVol->HasValidData() || !aVol->HasLabels || aVol->currentLabel < 0 ||
      aVol->currentLabel > 7 || aVol->theLabelVoxels.size() != aVol->theVoxels16.size())
    return true;
  // Each label owns one bit of the voxel's byte, label 3 being mask 8. The bit is set with OR, so
  // other labels on the voxel stay, and box positions that overlap along the path do no harm.
  const auto mask = static_cast<uint8_t>(1u << aVol->currentLabel);
  const TMatrix4d Vinv = MatrixInverse4x4D(aVol->theMatrix);
  // Shifts the box by half its size, so that the frame of each path sample sits at its middle
  // instead of its corner.
  const TMatrix4d Tc = MatrixTranslate4x4D(MatrixIdentity4x4D(), -width * double(pixelDims[0]) / 2,
                                           -height * double(pixelDims[1]) / 2,
                                           -depth * double(pixelDims[2]) / 2, true);
  // Coordinates are cut to whole indices later, so with 100 voxels on a side the highest index
  // marked is 98.
  const float xmax = float(aVol->xnum) - 2, ymax = float(aVol->ynum) - 2,
              zmax = float(aVol->znum) - 2;
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(static_cast<int32_t>(pathDetailed.size()));
  }
  // The labels as they were, put back when the run is stopped.
  const T3D8bitArray before = aVol->theLabelVoxels;
  for (size_t i = 0; i < pathDetailed.size(); ++i) {
    const TMatrix4d A = MatrixMultiply4x4D(
        MatrixMultiply4x4D(MatrixMultiply4x4D(Tc, MatrixAtDetailedIdx(static_cast<int32_t>(i))),
                           theMatrix),
        Vinv);
    for (int32_t k = 0; k < depth; ++k) {
      // Asked once per depth layer, so a stop takes effect within a path sample. The restore also
      // undoes the samples already finished.
      if (!LongProcessGoOn()) {
        aVol->theLabelVoxels = before;
        return false;
      }
      for (int32_t m = 0; m < height; ++m)
        for (int32_t n = 0; n < width; ++n) {
          const TVector4f q =
              MatrixProjectVector4S({n * pixelDims[0], m * pixelDims[1], k * pixelDims[2], 1}, A);
          // Written as a negated test so that NaN coordinates are skipped too. It must precede the
          // casts, since converting an out-of-range float to an integer is undefined.
          if (!(q[0] >= 0 && q[0] <= xmax && q[1] >= 0 && q[1] <= ymax && q[2] >= 0 &&
                q[2] <= zmax))
            continue;
          aVol->theLabelVoxels[aVol->VoxelAddress(static_cast<int32_t>(q[0]),
                                                  static_cast<int32_t>(q[1]),
                                                  static_cast<int32_t>(q[2]))] |= mask;
        }
    }
    LongProcessStep(aGauge, static_cast<int32_t>(i + 1));
  }
  return true;
}
