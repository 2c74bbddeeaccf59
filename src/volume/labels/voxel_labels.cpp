// Label operations on the current bit: threshold selection, clearing, inversion,
// counting, brushes, statistics, export, and the undo ring of single-selection mode
// (the working bit moves round the eight bits, the bits behind it hold committed states).
// Every operation walks the voxels through the address table, so the brick padding never
// carries a label.
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"

// Reach on either side of the centre voxel, not full width: 3 covers 7 voxels along an axis, and 0
// covers the centre alone.
int32_t BrushSizeX = 3, BrushSizeY = 3, BrushSizeZ = 3;
int32_t BrushShape = 0;

namespace {

// Visits x fastest, then y, then z; the exported text and points take their order from this.
template <class Visit>
void ForVoxels(const TRawVolume& v, Visit visit)
{
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) visit(x, y, z, v.VoxelAddress(x, y, z));
}

// Sets or clears the current bit in a box around the voxel that holds the world point. accept sees
// offsets from the centre and can cut the box down to another shape.
template <class Accept>
void Brush(TRawVolume& v, float x, float y, float z, bool setFlag, Accept accept)
{
  if (!LabelsUsable(v)) return;
  const vectori3 c = v.WorldToVoxel(x, y, z);
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  for (int32_t dz = -BrushSizeZ; dz <= BrushSizeZ; ++dz)
    for (int32_t dy = -BrushSizeY; dy <= BrushSizeY; ++dy)
      for (int32_t dx = -BrushSizeX; dx <= BrushSizeX; ++dx) {
        const int32_t px = c[0] + dx, py = c[1] + dy, pz = c[2] + dz;
        // A brush over the edge is clipped, not shifted: with the centre at x = 1 and a size of 3,
        // the columns -2 and -1 are skipped.
        if (px < 0 || py < 0 || pz < 0 || px >= v.xnum || py >= v.ynum || pz >= v.znum) continue;
        if (!accept(dx, dy, dz)) continue;
        uint8_t& b = v.theLabelVoxels[v.VoxelAddress(px, py, pz)];
        b = setFlag ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
}

}  // namespace

// Guards the label operations here. The index must be 0 to 7 because a label byte has eight bits,
// and the equal lengths allow one address to be used in both arrays.
bool LabelsUsable(const TRawVolume& v)
{
  return v.HasLabels && v.currentLabel >= 0 && v.currentLabel <= 7 &&
         v.theLabelVoxels.size() == v.theVoxels16.size();
}

vectori3 TRawVolume::WorldToVoxel(float x, float y, float z) const
{
  const TVector4f p = MatrixProjectVector4S({x, y, z, 1}, MatrixInverse4x4D(theMatrix));
  // Floor, not a plain cast, which would round toward zero: -0.3 has to give voxel -1, outside the
  // grid, and not voxel 0.
  return {static_cast<int32_t>(std::floor(p[0])), static_cast<int32_t>(std::floor(p[1])),
          static_cast<int32_t>(std::floor(p[2]))};
}

void TRawVolume::LabelVoxelsByThreshold(int32_t minT, int32_t maxT)
{
  if (!LabelsUsable(*this)) return;
  // The limits may come in either order and both are inclusive. They are compared with stored
  // voxel values, without the value offset, and voxels already selected stay selected.
  if (maxT < minT) std::swap(minT, maxT);
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  ForVoxels(*this, [&](int32_t, int32_t, int32_t, uint32_t a) {
    if (theVoxels16[a] >= minT && theVoxels16[a] <= maxT) theLabelVoxels[a] |= mask;
  });
}

void TRawVolume::ClearAllLabels()
{
  // Clears all eight bits, so in single-selection mode the undo states go too.
  if (HasLabels) std::fill(theLabelVoxels.begin(), theLabelVoxels.end(), 0);
}

void TRawVolume::ClearLabels()
{
  if (!LabelsUsable(*this)) return;
  // With currentLabel 2 the mask is 0xFB, which leaves the other seven labels alone.
  const auto keep = static_cast<uint8_t>(~(1u << currentLabel));
  for (uint8_t& b : theLabelVoxels) b &= keep;
}

void TRawVolume::InvertLabels()
{
  if (!LabelsUsable(*this)) return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  // This has to go through the address table: flipping the whole array would select the brick
  // padding.
  ForVoxels(*this, [&](int32_t, int32_t, int32_t, uint32_t a) { theLabelVoxels[a] ^= mask; });
}

int32_t TRawVolume::CountLabels() const
{
  if (!LabelsUsable(*this)) return 0;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  int32_t n = 0;
  ForVoxels(*this,
            [&](int32_t, int32_t, int32_t, uint32_t a) { n += (theLabelVoxels[a] & mask) != 0; });
  return n;
}

void TRawVolume::MarkVoxels(float x, float y, float z, bool setFlag)
{
  Brush(*this, x, y, z, setFlag, [](int32_t, int32_t, int32_t) { return true; });
}

void TRawVolume::MarkVoxelsSphere(float x, float y, float z, bool setFlag)
{
  // The extra 0.4 rounds the ellipsoid and keeps the divisor above zero for a size of 0. With size
  // 3 the radius is 3.4: offset (3, 1, 0) gives 10 / 11.56 and is in, (3, 2, 0) gives 13 / 11.56
  // and is out.
  const double ax = BrushSizeX + 0.4, ay = BrushSizeY + 0.4, az = BrushSizeZ + 0.4;
  Brush(*this, x, y, z, setFlag, [&](int32_t dx, int32_t dy, int32_t dz) {
    const double q = dx * dx / (ax * ax) + dy * dy / (ay * ay) + dz * dz / (az * az);
    return static_cast<float>(q) <= 1.0f;
  });
}

void TRawVolume::CalcStatsSelectedVoxels(int32_t& vn, double& sVol, double& sSurf,
                                         double& aAveTotal, double& aAveSurf) const
{
  vn = 0;
  sVol = sSurf = aAveTotal = aAveSurf = 0;
  if (!LabelsUsable(*this)) return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  int64_t faces[3] = {0, 0, 0}, m = 0;
  auto unselected = [&](int32_t x, int32_t y, int32_t z) {
    // A neighbour beyond the grid does not count as unselected, so a selection cut off by the
    // volume's edge gains no surface there.
    if (x < 0 || y < 0 || z < 0 || x >= xnum || y >= ynum || z >= znum) return false;
    return (theLabelVoxels[VoxelAddress(x, y, z)] & mask) == 0;
  };
  ForVoxels(*this, [&](int32_t x, int32_t y, int32_t z, uint32_t a) {
    if (!(theLabelVoxels[a] & mask)) return;
    const double v = RealValue(theVoxels16[a]);
    ++vn;
    // A running mean needs no large sum: values 10 and 20 give 10, then 10 + 10 / 2 = 15.
    aAveTotal += (v - aAveTotal) / vn;
    const int32_t exposed[3] = {unselected(x - 1, y, z) + unselected(x + 1, y, z),
                                unselected(x, y - 1, z) + unselected(x, y + 1, z),
                                unselected(x, y, z - 1) + unselected(x, y, z + 1)};
    for (int k = 0; k < 3; ++k) faces[k] += exposed[k];
    // A voxel enters the surface average once, however many of its faces are exposed, while faces
    // counts each of them.
    if (exposed[0] + exposed[1] + exposed[2] > 0) {
      ++m;
      aAveSurf += (v - aAveSurf) / double(m);
    }
  });
  const vector3 p = PixelSize();
  const double sx = p[0] / VolumeUnitsPerMM, sy = p[1] / VolumeUnitsPerMM,
               sz = p[2] / VolumeUnitsPerMM;
  sVol = vn * sx * sy * sz;
  // Faces across x have the area sy * sz, and so on. One selected voxel of 1 x 1 x 2 mm inside the
  // grid has a volume of 2 and a surface of 4 + 4 + 2 = 10.
  sSurf = double(faces[0]) * sy * sz + double(faces[1]) * sx * sz + double(faces[2]) * sx * sy;
}

std::string TRawVolume::SelectedVoxelsText(bool surfaceOnly) const
{
  std::string text;
  if (!LabelsUsable(*this)) return text;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  auto unselected = [&](int32_t x, int32_t y, int32_t z) {
    if (x < 0 || y < 0 || z < 0 || x >= xnum || y >= ynum || z >= znum) return false;
    return (theLabelVoxels[VoxelAddress(x, y, z)] & mask) == 0;
  };
  ForVoxels(*this, [&](int32_t x, int32_t y, int32_t z, uint32_t a) {
    if (!(theLabelVoxels[a] & mask)) return;
    // The same rule as in the statistics: a surface voxel has at least one unselected face
    // neighbour inside the grid.
    if (surfaceOnly && !unselected(x - 1, y, z) && !unselected(x + 1, y, z) &&
        !unselected(x, y - 1, z) && !unselected(x, y + 1, z) && !unselected(x, y, z - 1) &&
        !unselected(x, y, z + 1))
      return;
    text += std::to_string(RealValue(theVoxels16[a]));
    text += "\r\n";
  });
  return text;
}

void TRawVolume::ExportSelectedVoxels(TV3Array& theVertices) const
{
  if (!LabelsUsable(*this)) return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  // Collected apart and moved at the end, so the caller's array is replaced only when the whole
  // list exists. Without usable labels it is not touched.
  TV3Array points;
  ForVoxels(*this, [&](int32_t x, int32_t y, int32_t z, uint32_t a) {
    if (theLabelVoxels[a] & mask) points.push_back({float(x), float(y), float(z)});
  });
  theVertices = std::move(points);
}

// Commits the working bit c by leaving it in place and copying it to the next bit, which becomes
// the working one. After bit 7 comes bit 0, so the oldest state is overwritten once the ring is
// full.
void TRawVolume::PushLabels()
{
  if (!LabelsUsable(*this) || !undoSegMode) return;
  const int32_t c = currentLabel, n = (c + 1) % 8;
  const auto from = static_cast<uint8_t>(1u << c), to = static_cast<uint8_t>(1u << n);
  for (uint8_t& b : theLabelVoxels) b = (b & from) ? uint8_t(b | to) : uint8_t(b & ~to);
  currentLabel = n;
}

// Drops the working bit c and the last committed state n, then refills n from the state p before
// it. With c = 2, bit 2 is cleared, bit 1 is copied from bit 0 and becomes the working bit, and
// bit 0 stays committed. Adding 7 steps back by one without going negative.
void TRawVolume::PopLabels()
{
  if (!LabelsUsable(*this) || !undoSegMode) return;
  const int32_t c = currentLabel, n = (c + 7) % 8, p = (n + 7) % 8;
  const auto mc = static_cast<uint8_t>(1u << c), mn = static_cast<uint8_t>(1u << n),
             mp = static_cast<uint8_t>(1u << p);
  for (uint8_t& b : theLabelVoxels) {
    b &= uint8_t(~mc);
    b = (b & mp) ? uint8_t(b | mn) : uint8_t(b & ~mn);
  }
  currentLabel = n;
}

// Switching on keeps only the current label and commits it as the first undo state. The other
// labels are erased, since their bits now belong to the ring.
void TRawVolume::SetUndoMode(bool flag)
{
  if (!LabelsUsable(*this)) return;
  undoSegMode = flag;
  const auto m = static_cast<uint8_t>(1u << currentLabel);
  if (flag) {
    // The working bit moves with each push and pop, so all eight entries share one colour to keep
    // the selection looking the same.
    for (VolumeLabelInfoStruct& info : theLabelsInfo) info.color = SelectionColors[7];
    for (uint8_t& b : theLabelVoxels) b &= m;
    PushLabels();
  } else {
    for (size_t i = 0; i < theLabelsInfo.size(); ++i) theLabelsInfo[i].color = SelectionColors[i];
    // The selection moves to bit 7 and the undo states are dropped. Label 7 has the colour used in
    // single-selection mode, so the selection keeps its colour.
    for (uint8_t& b : theLabelVoxels) b = (b & m) ? 128 : 0;
    currentLabel = 7;
  }
}
