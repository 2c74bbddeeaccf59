/*
 * Defines the settings that all meshes share, with their start values, the default and group
 * colour tables, and one program-wide pseudo-random generator. The settings are plain globals, so
 * a new value takes effect when code next reads it. MeshRandom and MeshRandomReal both advance
 * MeshRandSeed, so their draws interleave in one sequence, and storing a seed there replays it.
 */
#include "mesh/model/mesh_settings.h"

int32_t MeshBrushSize = 1;
double MeshBrushAreaSize = 100.0;
bool MeshBrushByArea = false;
int32_t ActiveSelection = 1;
bool MeshHolesWindowShowing = false;
void (*MeshHolesForgotten)() = nullptr;
int32_t MeshBrushMode = 0;
double MeshFlatBrushThreshold = 2.0;
bool MeshOutlineFacingOnly = true;
int32_t AmbientOcclusionViews = 70;
bool AmbientOcclusionDoubleSided = false;
int32_t AmbientOcclusionGamma = 0;
float SelectionAlpha = 0.0f;
double TransparencyFactor = 1.0;
int32_t MeshBackStyle = 1;
tagRGBTRIPLE MeshBackColor{0, 128, 255};
bool MeshCutClosed = true;
double MeshCutDepth = 30.0;
double MeshCutThickness = 10.0;
bool MeshCutSelectOnly = false;
double IntersectSeamWidth = 30.0;
bool IntersectSelectOnly = false;
bool IntersectSelectSeams = false;
bool CutLineEndExtensions = false;
bool MCSplitsHighVoxels = false;

bool AutoCorrectMeshTopology = true;

namespace {

// A colour value with red in the low byte, as blue, green, red bytes.
constexpr tagRGBTRIPLE FromColorValue(uint32_t c)
{
  // Each cast keeps only the low eight bits: 0xA6D9FE gives blue 0xA6, green 0xD9 and red 0xFE.
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

}  // namespace

const std::array<tagRGBTRIPLE, 6> DefaultObjectColors = {
    FromColorValue(0xCCFFFF), FromColorValue(0xA6D9FE), FromColorValue(0xE4CBDE),
    FromColorValue(0xC5EBCC), FromColorValue(0xE3CDB3), FromColorValue(0xAEB4FB)};
// The mesh constructor reads this clamped to 0..5 and does not advance it.
int32_t DefaultObjectColorIndex = 0;
const std::array<tagRGBTRIPLE, 20> SelectionColors = {
    FromColorValue(0xE3CEA6), FromColorValue(0xB4781F), FromColorValue(0x8ADFB2),
    FromColorValue(0x2CA033), FromColorValue(0x999AFB), FromColorValue(0x1C1AE3),
    FromColorValue(0x6FBFFD), FromColorValue(0x007FFF), FromColorValue(0xD6B2CA),
    FromColorValue(0x9A3D6A), FromColorValue(0xC7D38D), FromColorValue(0xB3FFFF),
    FromColorValue(0xDABABE), FromColorValue(0x7280FB), FromColorValue(0xD3B180),
    FromColorValue(0x62B4FD), FromColorValue(0x69DEB3), FromColorValue(0xE5CDFC),
    FromColorValue(0xD9D9D9), FromColorValue(0xBD80BC)};

int32_t DynamicsCentreOfGravityMethod = 0;
bool DynamicsShowContacts = true;
bool DynamicsShowContactNormals = false;
bool DynamicsShowCentre = true;
bool DynamicsViewOn = false;
int32_t DynamicsCollisionResolution = 150;
double DynamicsPenetration = 5.0;
int32_t DynamicsVelocityDamping = 80;
uint8_t DynamicsMode = 1;
int32_t DynamicsPlane = 2;
std::array<bool, 3> DynamicsLockTranslation{false, false, false};
std::array<bool, 3> DynamicsLockRotation{false, false, false};

uint32_t MeshRandSeed = 0;

int32_t MeshRandom(int32_t n)
{
  // Unsigned arithmetic wraps modulo 2^32. The state advances before n is tested, so a call with n
  // <= 0 still uses up one draw.
  MeshRandSeed = MeshRandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  // The product needs 64 bits. From seed 0 the second state is 134775814, and n = 100 gives
  // 13477581400 >> 32 = 3.
  return static_cast<int32_t>((static_cast<uint64_t>(MeshRandSeed) * static_cast<uint64_t>(n)) >>
                              32);
}

double MeshRandomReal()
{
  MeshRandSeed = MeshRandSeed * 134775813u + 1u;
  // The largest state, 4294967295, still gives a result below 1, because a double holds every
  // 32-bit value exactly.
  return static_cast<double>(MeshRandSeed) / 4294967296.0;
}
