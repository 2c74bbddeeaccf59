// Software isosurface ray casting: each ray walks the voxel cells of the bricks whose
// raw range holds a threshold, finds where the trilinear field crosses the selected
// thresholds, peels the first surfaces if asked, and composites the nearest crossing of
// each cell, lit in its threshold (or label) colour or coloured by its texture.
#include <algorithm>
#include <cmath>

#include "render/lookup_tables.h"
#include "volume/render/soft_ray_parallel.h"
#include "volume/render/soft_ray_present.h"
#include "volume/render/soft_ray_shading.h"
#include "volume/render/volume_render_settings.h"

namespace {

// Zero is a sign of its own, so a sample exactly on the threshold still differs from one on either
// side and counts as a crossing.
float SignOf(float v)
{
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// A crossing inside one cell; threshold indexes the thresholds and their colours, and valid stays
// false when there is none.
struct Hit {
  bool valid = false;
  vec3f p{};
  int32_t threshold = 0;
};

vec3f NormalizedIso(const vec3f& v)
{
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return l > 0 ? vec3f{v[0] / l, v[1] / l, v[2] / l} : v;
}

}  // namespace

// Bit j of IsoIdxFlag selects volThresholds[j], so 1 and 2 draw one surface and 3 draws both. The
// buffers must already have the size of the view, or the stage ends before any ray is cast.
void TRawVolume::CastIsosurfaceStage(int32_t stage, int32_t IsoIdxFlag, const TSoftRayView& view)
{
  const TSoftRaySetup s = PrepareSoftRays(*this, view);
  const size_t pixels = size_t(s.xsize) * size_t(s.ysize);
  if (theVoxels16.empty() || theHBricks.empty() || renderXSize != s.xsize ||
      renderYSize != s.ysize || renderAr.size() != pixels || hitVolumeAr.size() != pixels)
    return;
  const TSoftLighting light = PrepareLighting(*this);
  const vec3f dXn = NormalizedIso(s.dX), dYn = NormalizedIso(s.dY);
  const int32_t n[3] = {xnum, ynum, znum};
  // Bounds both the bricks per ray and the cells per brick, so a position that stops advancing
  // cannot hang the thread; 100 by 100 by 50 voxels give 2064.
  const size_t guard = 8 * (size_t(xnum) + ynum + znum) + 64;
  std::vector<TCastRayGeometry> geometry;
  std::vector<TRayCast> rays = StageRays(*this, s, stage, geometry);
  CastRays(rays.size(), false, [&](size_t i) {
    TRayCast& r = rays[i];
    const TCastRayGeometry& geo = geometry[i];
    // Stored for a miss as well, because InterpolateRendering16Opacity reads this flag at the
    // block corners.
    hitVolumeAr[size_t(r.y) * size_t(renderXSize) + r.x] = r.hitVolume;
    if (!r.hitVolume) return;
    TRayColor color;
    int32_t peel = peelingCount;
    vec3f q = r.coords;
    bool ended = false;
    for (size_t bricks = 0; bricks < guard && !ended; ++bricks) {
      const size_t brickIndex = BrickIndexOf(*this, BaseVoxel(*this, q));
      const THierarchicalBrick& b = theHBricks[brickIndex];
      const bool traverse = CellsMayCross(*this, brickIndex, volThresholds[0]) ||
                            CellsMayCross(*this, brickIndex, volThresholds[1]);
      if (!traverse) {
        if (BeyondGeometry(s, r, geo, q)) break;
      } else {
        const vec3f q0 = q;
        std::array<int32_t, 3> cell;
        float tMax[3];
        for (int a = 0; a < 3; ++a) {
          cell[size_t(a)] = int32_t(q0[a]);
          // Ray parameter at which the ray meets the cell's next face on axis a: from 2.25 with
          // invD 2 it is (3 - 2.25) * 2 = 1.5, and with invD -2 it is (2 - 2.25) * -2 = 0.5.
          tMax[a] = (float(cell[size_t(a)] + (s.D[a] >= 0 ? 1 : 0)) - q0[a]) * s.invD[a];
        }
        const int32_t bStart[3] = {b.x, b.y, b.z}, bEnd[3] = {b.ex, b.ey, b.ez};
        for (size_t cells = 0; cells < guard; ++cells) {
          // The ray is inside the cell from the last of the three near faces to the first of the
          // three far ones.
          float tEntry = tMax[0] - s.tDelta[0], tExit = tMax[0];
          for (int a = 1; a < 3; ++a) {
            tEntry = std::max(tEntry, tMax[a] - s.tDelta[a]);
            tExit = std::min(tExit, tMax[a]);
          }
          std::array<int32_t, 3> base;
          for (int a = 0; a < 3; ++a) base[size_t(a)] = std::clamp(cell[size_t(a)], 0, n[a] - 1);
          if (LabelAccepts(*this, s.labelMask, base[0], base[1], base[2])) {
            const auto corners = CellCorners(*this, base);
            const auto [lo, hi] = std::minmax_element(corners.begin(), corners.end());
            bool crossed = false;
            // The corners bound the field inside the cell, so the costlier sampling is skipped
            // unless lowest < T <= highest: for T 100, corners from 60 to 100 pass and corners
            // from 100 to 180 do not.
            for (int j = 0; j < 2; ++j)
              if ((IsoIdxFlag >> j & 1) &&
                  !(*hi < volThresholds[size_t(j)] || *lo >= volThresholds[size_t(j)]))
                crossed = true;
            if (crossed) {
              const vec3f pe{q0[0] + tEntry * s.D[0], q0[1] + tEntry * s.D[1],
                             q0[2] + tEntry * s.D[2]};
              const vec3f px{q0[0] + tExit * s.D[0], q0[1] + tExit * s.D[1],
                             q0[2] + tExit * s.D[2]};
              const float ve = TrilinearNear(*this, corners, base, pe),
                          vx = TrilinearNear(*this, corners, base, px);
              Hit first, second;
              const auto h = size_t(s.h);
              for (int j = 0; j < 2; ++j) {
                const auto T = float(volThresholds[size_t(j)]);
                if (!(IsoIdxFlag >> j & 1) || SignOf(T - ve) == SignOf(T - vx)) continue;
                // Takes the field as linear between entry and exit: 100 to 300 with T 150 gives k
                // 0.25, a quarter of the way.
                const float k = vx != ve ? (T - ve) / (vx - ve) : 0.0f;
                Hit hit{true,
                        {pe[0] + k * (px[0] - pe[0]), pe[1] + k * (px[1] - pe[1]),
                         pe[2] + k * (px[2] - pe[2])},
                        j};
                // Keeps the two hits in ray order: the product is negative when the stored hit
                // lies before the new one, whichever way the ray runs. The peeling below relies on
                // this order.
                if (first.valid && (first.p[h] - hit.p[h]) * s.D[h] < 0) {
                  second = hit;
                } else {
                  second = first;
                  first = hit;
                }
              }
              // Each crossing removed uses up one peel, counted over the whole ray and not per
              // cell. With peel 1 and two hits here the farther one is drawn; with peel 2 neither
              // is.
              if (first.valid && peel >= 1) {
                first = second;
                second = Hit{};
                --peel;
              }
              if (first.valid && peel >= 1) {
                first = Hit{};
                --peel;
              }
              if (first.valid) {
                if (BeyondGeometry(s, r, geo, first.p)) {
                  ended = true;
                  break;
                }
                const auto j = size_t(first.threshold);
                const vec3f nrm = UnitNormal(light, CellGradient(*this, first.p, false));
                const float a = 1.0f - volThresholdsTransparency[j];
                if (!isoLinesTexture[j].empty()) {
                  auto texIndex = [](float d) {
                    // Maps a cosine to a table index: -1 gives 0, 0 gives 128, and 1 gives 256,
                    // which the clamp pulls back to 255.
                    return size_t(std::clamp(int32_t(std::nearbyint((d + 1) * 128)), 0, 255));
                  };
                  const size_t ra = texIndex(nrm[0] * dXn[0] + nrm[1] * dXn[1] + nrm[2] * dXn[2]);
                  const size_t rb = texIndex(nrm[0] * dYn[0] + nrm[1] * dYn[1] + nrm[2] * dYn[2]);
                  const tagRGBTRIPLE& t = isoLinesTextureData[j][ra * 256 + rb];
                  // Texture colours go in without further shading and scaled to 0 to 1, while
                  // ShadeAndComposite below is given 0 to 255.
                  Composite(SRGBToLinearTable[t.rgbtRed] / 255.0f,
                            SRGBToLinearTable[t.rgbtGreen] / 255.0f,
                            SRGBToLinearTable[t.rgbtBlue] / 255.0f, a, color);
                } else {
                  tagRGBTRIPLE c = isoLinesColors[j];
                  // A voxel in the current label takes the label's colour. The size test has to
                  // come before the lookup, which uses an address made for theVoxels16.
                  if (HasLabels && ShowVolumeLabels && currentLabel >= 0 && currentLabel <= 7 &&
                      theLabelVoxels.size() == theVoxels16.size() &&
                      (theLabelVoxels[VoxelAddress(base[0], base[1], base[2])] >> currentLabel & 1))
                    c = theLabelsInfo[size_t(currentLabel)].color;
                  ShadeAndComposite(light, nrm,
                                    {SRGBToLinearTable[c.rgbtRed], SRGBToLinearTable[c.rgbtGreen],
                                     SRGBToLinearTable[c.rgbtBlue]},
                                    a, false, color);
                }
              }
            }
          }
          const vec3f exitPt{q0[0] + tExit * s.D[0], q0[1] + tExit * s.D[1],
                             q0[2] + tExit * s.D[2]};
          if (BeyondGeometry(s, r, geo, exitPt) || color.w >= 0.98f) {
            ended = true;
            break;
          }
          // Steps over the nearest face; equal distances go to the higher axis, so 0.5, 0.5 and
          // 0.9 pick axis 1.
          const int a =
              tMax[1] > tMax[0] ? (tMax[2] > tMax[0] ? 0 : 2) : (tMax[2] > tMax[1] ? 1 : 2);
          cell[size_t(a)] += int32_t(s.sgn[a]);
          tMax[a] += s.tDelta[a];
          const int32_t c = cell[size_t(a)];
          if (s.sgn[a] > 0 ? (c > bEnd[a] - 1 || float(c) > s.hi[a])
                           : (c < bStart[a] || float(c) < s.lo[a]))
            break;
        }
        if (ended || color.w >= 0.98f) break;
      }
      float moved = 0;
      // The cell walk worked on the copy q0, so q is still the point where the brick was entered,
      // and LeaveBrick starts from the same place for walked and skipped bricks.
      LeaveBrick(*this, s, b, q, moved);
      if (OutsideClip(s, q)) break;
    }
    WriteShadedPixel(*this, r, color);
  });
}

void TRawVolume::Draw3DRayCast_Isosurface16(int32_t stage, int32_t IsoIdxFlag)
{
  CastIsosurfaceStage(stage, IsoIdxFlag, CurrentSoftRayView());
  PresentSoftStage(*this, stage);
}
