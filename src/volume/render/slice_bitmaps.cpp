// A volume slice as a grey picture and back.
#include <stdexcept>
#include <string>

#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

namespace {

// Copies a slice to a picture and a picture to a slice with one shared mapping between pixels and
// voxels. GeometryOf gives the picture size, CheckedSlice validates plane and slice, and AddressOf
// finds the voxel of a pixel; their plane cases must agree, or rows and columns would run off the
// grid.
struct SliceGeometry {
  int32_t width, height;
};

SliceGeometry GeometryOf(const TRawVolume& v, int32_t plane)
{
  if (plane == 0) return {v.ynum, v.znum};
  if (plane == 1) return {v.xnum, v.znum};
  return {v.xnum, v.ynum};
}

// False for planes without slices; raises for a slice outside the plane.
bool CheckedSlice(const TRawVolume& v, int32_t plane, int32_t slice)
{
  if (plane < 0 || plane > 2) return false;
  const int32_t n = plane == 0 ? v.xnum : (plane == 1 ? v.ynum : v.znum);
  if (slice < 0 || slice >= n)
    throw std::out_of_range("slice " + std::to_string(slice) + " outside the volume");
  return true;
}

uint32_t AddressOf(const TRawVolume& v, int32_t plane, int32_t slice, int32_t column, int32_t row)
{
  if (plane == 0) return v.VoxelAddress(slice, column, row);
  if (plane == 1) return v.VoxelAddress(column, slice, row);
  return v.VoxelAddress(column, row, slice);
}

}  // namespace

Bitmap TRawVolume::BitmapFromSlice(int32_t slice, int32_t plane) const
{
  const SliceGeometry g = GeometryOf(*this, plane);
  // Made before the check, so a plane without slices still returns a picture, sized as for plane
  // 2.
  Bitmap picture(g.width, g.height);
  if (!CheckedSlice(*this, plane, slice)) return picture;
  for (int32_t r = 0; r < g.height; ++r) {
    uint32_t* line = picture.ScanLine(r);
    for (int32_t c = 0; c < g.width; ++c) {
      const uint32_t grey = Win16bitLUT[theVoxels16[AddressOf(*this, plane, slice, c, r)]];
      // Opaque grey: 0x80 becomes 0xFF808080.
      line[c] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  return picture;
}

bool TRawVolume::BitmapToSlice(const Bitmap& aBit, int32_t slice, int32_t plane)
{
  const SliceGeometry g = GeometryOf(*this, plane);
  // A picture of the wrong size is refused before any voxel changes.
  if (aBit.Width() != g.width || aBit.Height() != g.height) return false;
  // A plane without slices changes nothing and still returns true.
  if (!CheckedSlice(*this, plane, slice)) return true;
  for (int32_t r = 0; r < g.height; ++r) {
    const uint32_t* line = aBit.ScanLine(r);
    for (int32_t c = 0; c < g.width; ++c) {
      const uint32_t p = line[c];
      const uint32_t R = p >> 16 & 0xFF, G = p >> 8 & 0xFF, B = p & 0xFF;
      // The weights add up to 100, so a grey pixel keeps its value, while pure red 255 gives 76.
      // The result, 0 to 255, is stored directly as the raw voxel value.
      theVoxels16[AddressOf(*this, plane, slice, c, r)] =
          uint16_t((R * 30 + G * 59 + B * 11) / 100);
    }
  }
  return true;
}
