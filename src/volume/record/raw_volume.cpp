/*
 * Gives a new volume its default settings and handles its clip box, captured views, thresholds and
 * voxel geometry, without reading or writing any voxel. The clip box is held in voxel coordinates
 * and theMatrix takes these to world space, so ClipSetTarget goes through the inverse while
 * PixelSize measures the forward steps. ClipSetTarget also reads boundingCoords, so
 * CalculateBoundingCoords has to run after the grid size changes and before it.
 */
#include "volume/record/raw_volume.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/patient/record_types.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"

namespace {

const ResourceString SVolumeName{"raw_volume.SVolumeName", "Volume %d"};
const ResourceString SLabelName{"raw_volume.SLabelName", "Selection %d"};

constexpr tagRGBTRIPLE Rgb(uint32_t hex)
{
  tagRGBTRIPLE c;
  c.rgbtRed = static_cast<uint8_t>(hex >> 16);
  c.rgbtGreen = static_cast<uint8_t>(hex >> 8);
  c.rgbtBlue = static_cast<uint8_t>(hex);
  return c;
}

// Slots are used from 1, so element 0 of the nine-element arrays stays unused. Both callers
// convert the index first, so a bad one throws before any state changes.
size_t ViewSlot(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("captured view index out of range");
  return static_cast<size_t>(Idx);
}

vector3 Transformed(const TMatrix4d& m, double x, double y, double z)
{
  double p[4];
  // The point is a row vector, which puts the translation in m[12] to m[14].
  for (int c = 0; c < 4; ++c) p[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
  if (p[3] != 0 && p[3] != 1)
    for (int c = 0; c < 3; ++c) p[c] /= p[3];
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

}  // namespace

std::array<tagRGBTRIPLE, 3> IsolineColorSettings{Rgb(0x00FF40), Rgb(0xFFFFFF), Rgb(0x7F7FFF)};
const std::array<int32_t, 2> DefaultVolThresholds{400, 1200};
TVolRenderingEngine VolumeRenderEngine = vreSoftRay;

TRawVolume::TRawVolume()
{
  isExternal = true;
  name = Format(NameTemplate(), {1});
  volThresholds = DefaultVolThresholds;
  // A copy, so later changes to IsolineColorSettings do not reach volumes that already exist.
  isoLinesColors = IsolineColorSettings;
  for (size_t i = 0; i < theLabelsInfo.size(); ++i) {
    theLabelsInfo[i].visible = true;
    theLabelsInfo[i].name = Format(SLabelName.str(), {static_cast<int32_t>(i)});
    theLabelsInfo[i].color = SelectionColors[i];
  }
  for (size_t i = 0; i < mipLUT.size(); ++i) {
    const auto g = static_cast<uint8_t>(i);
    mipLUT[i].rgbtRed = mipLUT[i].rgbtGreen = mipLUT[i].rgbtBlue = g;
  }
  // One value-initialised point: position (0, 0, 0), value 0.
  localThresholds.resize(1);
}

std::string TRawVolume::NameTemplate() const
{
  return SVolumeName.str();
}

void TRawVolume::CalculateBoundingCoords()
{
  const double n[3] = {double(xnum), double(ynum), double(znum)};
  for (int a = 0; a < 3; ++a) {
    boundingCoords[0][a] = 0;
    boundingCoords[1][a] = n[a];
  }
  // A box of zeros would pass the range checks below and stay empty, so it is replaced before
  // them.
  bool allZero = true;
  for (const auto& corner : clip)
    for (double v : corner) allZero = allZero && v == 0;
  if (allZero) clip = boundingCoords;
  for (int a = 0; a < 3; ++a) {
    // The minimum is repaired first because the maximum is then compared with it. With n = 100,
    // 120..80 becomes 0..80, while 60..40 becomes 60..100.
    if (clip[0][a] < 0 || clip[0][a] > n[a]) clip[0][a] = 0;
    if (clip[1][a] < 0 || clip[1][a] > n[a] || clip[1][a] < clip[0][a]) clip[1][a] = n[a];
  }
}

void TRawVolume::SaveCapturedView(int32_t Idx)
{
  const size_t slot = ViewSlot(Idx);
  CapturedViewFlags[slot] = true;
  TVolCapturedView& v = CapturedViews[slot];
  v.visible = FVisible;
  v.renderVolumeFlag = renderVolumeFlag;
  v.renderingMode = renderingMode;
  v.renderingObject = renderingObject;
  v.peelingCount = peelingCount;
  v.sliceVisibility = sliceVisibility;
  v.sliceTrackPositions = sliceTrackPositions;
}

void TRawVolume::RestoreCapturedView(int32_t Idx)
{
  const size_t slot = ViewSlot(Idx);
  // A slot never captured leaves the current view as it is.
  if (!CapturedViewFlags[slot]) return;
  const TVolCapturedView& v = CapturedViews[slot];
  SetVisible(v.visible);
  renderVolumeFlag = v.renderVolumeFlag;
  renderingMode = static_cast<TVolRenderingMode>(v.renderingMode);
  renderingObject = v.renderingObject;
  peelingCount = v.peelingCount;
  sliceVisibility = v.sliceVisibility;
  sliceTrackPositions = v.sliceTrackPositions;
}

void TRawVolume::ClipReset(int32_t axis)
{
  const double n[3] = {double(xnum), double(ynum), double(znum)};
  if (axis < 0 || axis > 3) return;
  for (int a = 0; a < 3; ++a) {
    if (axis != 0 && axis != a + 1) continue;
    clip[0][a] = 0;
    clip[1][a] = n[a];
  }
}

void TRawVolume::ClipSetTarget(float x, float y, float z)
{
  const TVector4f p = MatrixProjectVector4S({x, y, z, 1}, MatrixInverse4x4D(theMatrix));
  double extents = 0;
  for (int a = 0; a < 3; ++a) extents += std::pow(boundingCoords[1][a] - boundingCoords[0][a], 2);
  // Half the cube's side is 5% of the box diagonal: a 200 x 200 x 100 grid has diagonal 300, so h
  // = 15 and a centre at 100 gives 85..115.
  const auto h = static_cast<float>(0.05 * std::sqrt(extents));
  const double n[3] = {double(xnum), double(ynum), double(znum)};
  for (int a = 0; a < 3; ++a) {
    // A target outside the volume is moved to the nearest face, so the cube still overlaps the
    // grid.
    const double c = std::clamp(double(p[size_t(a)]), boundingCoords[0][a], boundingCoords[1][a]);
    clip[0][a] = std::clamp(std::nearbyint(c - h), 0.0, n[a]);
    clip[1][a] = std::clamp(std::nearbyint(c + h), 0.0, n[a]);
  }
}

bool TRawVolume::IsTransparent() const
{
  if (renderingMode != vrmIso) return renderVolumeFlag;
  switch (isoRender) {
    case 0: return volThresholdsTransparency[0] != 0;
    case 1: return volThresholdsTransparency[1] != 0;
    case 2: return volThresholdsTransparency[0] != 0 || volThresholdsTransparency[1] != 0;
    default: return renderVolumeFlag;
  }
}

bool TRawVolume::HasTransparency() const
{
  if (renderingMode != vrmIso) return true;
  if (isoRender < 0 || isoRender > 2) return true;
  // Here isoRender is 0 to 2 in isosurface mode, so the answer rests on the threshold
  // transparencies and not on renderVolumeFlag.
  return IsTransparent();
}

void TRawVolume::SetValueOffset(int32_t offset)
{
  // Taken before valueOffset is overwritten. Going from offset 0 to -32768 gives a shift of 32768:
  // a stored threshold of 400 becomes 33168, whose real value is still 400.
  const int32_t shift = valueOffset - offset;
  for (int32_t& t : volThresholds) t += shift;
  for (TVolLocalThresholdPt& p : localThresholds) p.value += static_cast<float>(shift);
  valueOffset = offset;
}

vector3 TRawVolume::PixelSize() const
{
  // Subtracting the transformed origin removes the translation, leaving the length of each step
  // alone.
  const vector3 o = Transformed(theMatrix, 0, 0, 0);
  const vector3 steps[3] = {Transformed(theMatrix, 1, 0, 0), Transformed(theMatrix, 0, 1, 0),
                            Transformed(theMatrix, 0, 0, 1)};
  vector3 size{};
  for (int a = 0; a < 3; ++a)
    size[a] = std::hypot(steps[a][0] - o[0], steps[a][1] - o[1], steps[a][2] - o[2]);
  return size;
}

vectori3 TRawVolume::VoxelDataSize() const
{
  // Rounds up to a multiple of 20 and always adds at least one voxel: 512 gives 520, and so does
  // 500.
  auto padded = [](int32_t n) { return n + 20 - n % 20; };
  return {padded(xnum), padded(ynum), padded(znum)};
}

void RegisterVolumeRecordType()
{
  RegisterPatientRecordType("Volume", &NewRecord<TRawVolume>);
}
