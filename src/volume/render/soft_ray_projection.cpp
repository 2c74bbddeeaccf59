// Software maximum-intensity and average (X-ray) projections.
#include <algorithm>
#include <cmath>

#include "render/lookup_tables.h"
#include "render/shader_programs.h"
#include "volume/render/soft_ray.h"
#include "volume/render/soft_ray_parallel.h"
#include "volume/render/volume_render_settings.h"

namespace {

// The depth weight of the MIP at distance d from the start plane.
float DepthWeight(float dc, float d)
{
  // The weight is 1 at distance 10000 and falls to 0 at 10000 + dc: dc 200 and d 10050 give 0.75.
  // dc must not be 0, which CastMIPStage ensures.
  return (dc - (d - 10000.0f)) / dc;
}

uint8_t EncodeIfNeeded(uint8_t c)
{
  return ShaderGammaCorrection ? LinearToSRGBTable[c] : c;
}

// A ray's march may take at most this many steps: a guard against a position that
// stops advancing.
size_t MarchGuard(const TRawVolume& v)
{
  return 8 * (size_t(v.xnum) + v.ynum + v.znum) + 64;
}

// m is the highest weighted sample so far, in raw units, and v the brightness from 0 to 1 made
// from it. ended stops the whole ray, not just the current brick.
struct MipState {
  float m = 0, v = 0;
  bool ended = false;
};

// Traverses the cells of brick b from q0 in ray order (grid traversal), sampling a cell
// at its entry point when one of its corners can beat the running maximum.
void TraverseBrick(const TRawVolume& vol, const TSoftRaySetup& s, const TRayCast& ray,
                   const TCastRayGeometry& geo, const THierarchicalBrick& b, const vec3f& q0,
                   float dist, bool cue, float dc, float bright, MipState& st)
{
  const int32_t n[3] = {vol.xnum, vol.ynum, vol.znum};
  std::array<int32_t, 3> cell;
  float tMax[3];
  for (int a = 0; a < 3; ++a) {
    cell[size_t(a)] = int32_t(q0[a]);
    tMax[a] = (float(cell[size_t(a)] + (s.D[a] >= 0 ? 1 : 0)) - q0[a]) * s.invD[a];
  }
  const int32_t bStart[3] = {b.x, b.y, b.z}, bEnd[3] = {b.ex, b.ey, b.ez};
  const float globalMax = vol.globalMax;
  for (size_t guard = MarchGuard(vol); guard > 0; --guard) {
    float tEntry = tMax[0] - s.tDelta[0], tExit = tMax[0];
    for (int a = 1; a < 3; ++a) {
      tEntry = std::max(tEntry, tMax[a] - s.tDelta[a]);
      tExit = std::min(tExit, tMax[a]);
    }
    const float de = dist + tEntry * s.lengthD;
    // Ends the ray before the weight reaches 0, by which the next step would divide.
    if (cue && de >= dc + 10000.0f) {
      st.ended = true;
      return;
    }
    std::array<int32_t, 3> base;
    for (int a = 0; a < 3; ++a) base[size_t(a)] = std::clamp(cell[size_t(a)], 0, n[a] - 1);
    if (LabelAccepts(vol, s.labelMask, base[0], base[1], base[2])) {
      // The raw value a corner must exceed to beat m at this depth: m 600 with weight 0.75 needs
      // more than 800. Other cells are not interpolated.
      const float Z = cue ? st.m / DepthWeight(dc, de) : st.m;
      const auto corners = CellCorners(vol, base);
      if (float(*std::max_element(corners.begin(), corners.end())) > Z) {
        const vec3f p{q0[0] + tEntry * s.D[0], q0[1] + tEntry * s.D[1], q0[2] + tEntry * s.D[2]};
        float W = TrilinearNear(vol, corners, base, p);
        if (cue) W *= DepthWeight(dc, de);
        // A high corner does not settle it, as the interpolated value at the entry point can be
        // lower.
        if (W > st.m) {
          st.m = W;
          st.v = globalMax > 0 ? std::min(1.0f, st.m / globalMax * bright) : 0.0f;
        }
      }
    }
    const vec3f exitPt{q0[0] + tExit * s.D[0], q0[1] + tExit * s.D[1], q0[2] + tExit * s.D[2]};
    // At brightness 1 the pixel is saturated, so the rest of the ray cannot change it.
    if (BeyondGeometry(s, ray, geo, exitPt) || st.v >= 1) {
      st.ended = true;
      return;
    }
    int a = tMax[1] > tMax[0] ? (tMax[2] > tMax[0] ? 0 : 2) : (tMax[2] > tMax[1] ? 1 : 2);
    cell[size_t(a)] += int32_t(s.sgn[a]);
    tMax[a] += s.tDelta[a];
    const int32_t c = cell[size_t(a)];
    const int32_t clipLo = int32_t(vol.clip[0][a]), clipHi = int32_t(vol.clip[1][a]);
    // Returns with ended still false, so CastMIPStage carries on with the next brick.
    if (s.sgn[a] > 0 ? (c > bEnd[a] || c > clipHi - 1) : (c < bStart[a] || c < clipLo)) return;
  }
}

// b is both the index into mipLUT and the pixel's alpha, so 0 is fully transparent whatever colour
// the table holds. decode is true for the average projection and false for the MIP.
void WritePixel(TRawVolume& v, const TRayCast& r, uint8_t b, bool decode)
{
  const tagRGBTRIPLE& c = v.mipLUT[b];
  TRGBAPixel& p = v.renderAr[size_t(r.y) * size_t(v.renderXSize) + r.x];
  if (decode)
    p = {SRGBToLinearTable[c.rgbtRed], SRGBToLinearTable[c.rgbtGreen],
         SRGBToLinearTable[c.rgbtBlue], b};
  else
    p = {EncodeIfNeeded(c.rgbtRed), EncodeIfNeeded(c.rgbtGreen), EncodeIfNeeded(c.rgbtBlue), b};
}

// Both projections return without casting when this fails, so the buffers must be sized for the
// same view first.
bool BuffersFit(const TRawVolume& v, const TSoftRaySetup& s)
{
  const size_t n = size_t(s.xsize) * size_t(s.ysize);
  return !v.theVoxels16.empty() && !v.theHBricks.empty() && v.renderXSize == s.xsize &&
         v.renderYSize == s.ysize && v.renderAr.size() == n && v.hitVolumeAr.size() == n;
}

}  // namespace

void TRawVolume::CastMIPStage(int32_t stage, const TSoftRayView& view)
{
  const TSoftRaySetup s = PrepareSoftRays(*this, view);
  if (!BuffersFit(*this, s)) return;
  // Changes the setting itself, as DepthWeight divides by it.
  if (MIPDepthCue <= 0) MIPDepthCue = 1.0f;
  const float bright = 1.0f + MIPDetailBright / 10.0f;
  const float dc = MIPDepthCue;
  const bool cue = MIPDepthCueOn;
  std::vector<TCastRayGeometry> geometry;
  std::vector<TRayCast> rays = StageRays(*this, s, stage, geometry);
  CastRays(rays.size(), false, [&](size_t i) {
    TRayCast& r = rays[i];
    const TCastRayGeometry& geo = geometry[i];
    hitVolumeAr[size_t(r.y) * size_t(renderXSize) + r.x] = r.hitVolume;
    if (!r.hitVolume) return;
    if (cue) {
      vec3f start;
      for (int a = 0; a < 3; ++a) start[a] = s.P0[a] + r.x * s.dX[a] + r.y * s.dY[a];
      // The depth cue measures from the start plane, so dist has to include the stretch before the
      // ray enters the volume.
      r.t = std::sqrt((r.coords[0] - start[0]) * (r.coords[0] - start[0]) +
                      (r.coords[1] - start[1]) * (r.coords[1] - start[1]) +
                      (r.coords[2] - start[2]) * (r.coords[2] - start[2]));
    }
    MipState st;
    float dist = r.t;
    vec3f q = r.coords;
    for (size_t guard = MarchGuard(*this); guard > 0 && !st.ended; --guard) {
      const THierarchicalBrick& b = theHBricks[BrickIndexOf(*this, BaseVoxel(*this, q))];
      // Upper bound for the brick: its maximum at the weight of the entry point, the largest one
      // since the weight falls with distance. A maximum of 1000 at weight 0.8 gives 800, so m 900
      // skips the brick.
      const float bmax = float(b.maxPureRaw) * (cue ? DepthWeight(dc, dist) : 1.0f);
      if (st.m > bmax) {
        if (BeyondGeometry(s, r, geo, q)) break;
      } else {
        TraverseBrick(*this, s, r, geo, b, q, dist, cue, dc, bright, st);
        if (st.ended) break;
      }
      float moved = 0;
      LeaveBrick(*this, s, b, q, moved);
      dist += moved;
      if (OutsideClip(s, q)) break;
    }
    WritePixel(*this, r, uint8_t(std::nearbyint(st.v * 255.0f)), false);
  });
}

void TRawVolume::CastAverageStage(int32_t stage, const TSoftRayView& view)
{
  const TSoftRaySetup s = PrepareSoftRays(*this, view);
  if (!BuffersFit(*this, s)) return;
  // Step along D in ray parameter: a sampling factor of 4 gives 0.5. Each sample is multiplied by
  // e, so the sum does not grow just because the steps are finer.
  const float e = 2.0f / CurrentRaySamplingFactor();
  // A windowed sample is a byte: its attenuation is looked up, not raised to the gamma.
  std::array<float, 256> attenuation;
  for (size_t b = 0; b < attenuation.size(); ++b)
    attenuation[b] = std::pow(float(b) / 255.0f, xrayGamma);
  std::vector<TCastRayGeometry> geometry;
  std::vector<TRayCast> rays = StageRays(*this, s, stage, geometry);
  CastRays(rays.size(), false, [&](size_t i) {
    TRayCast& r = rays[i];
    hitVolumeAr[size_t(r.y) * size_t(renderXSize) + r.x] = r.hitVolume;
    if (!r.hitVolume) return;
    float sum = 0;
    vec3f q = r.coords;
    // Shorter steps need more of them, so the limit grows as e shrinks: 2064 at e 0.5 becomes
    // 4129.
    const size_t guard = size_t(MarchGuard(*this) / e) + 1;
    for (size_t k = 0; k < guard; ++k) {
      const auto base = BaseVoxel(*this, q);
      if (LabelAccepts(*this, s.labelMask, base[0], base[1], base[2])) {
        // The clamp keeps the rounded sample within the range of a 16-bit table index.
        const auto raw = size_t(std::clamp(std::nearbyint(TrilinearRaw(*this, q)), 0.0f, 65535.0f));
        sum += attenuation[Win16bitLUT[raw]] * e;
      }
      if (BeyondGeometry(s, r, geometry[i], q)) break;
      for (int a = 0; a < 3; ++a) q[a] += e * s.D[a];
      if (OutsideClip(s, q)) break;
    }
    // From here on t holds the pixel's intensity instead of a distance: sum 2 with xrayBright 0.5
    // gives 1 - exp(-1), about 0.63, written as 161.
    r.t = 1.0f - std::exp(-sum * xrayBright);
  });
  // Runs once CastRays has finished all rays, since it reads the t they stored. Misses are left
  // out because their t was never turned into an intensity.
  for (const TRayCast& r : rays)
    if (r.hitVolume)
      WritePixel(*this, r, uint8_t(std::nearbyint(std::min(r.t, 1.0f) * 255.0f)), true);
}
