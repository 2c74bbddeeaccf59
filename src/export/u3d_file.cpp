/*
 * Builds a U3D file in one growing byte string: primitive writers append little-endian values, and
 * blocks are opened with empty sizes that are patched once their content is known. CreateStream
 * first checks all objects for non-finite numbers, then writes the header, the node and geometry
 * declarations, the lights and the continuation blocks with the bulk data, and patches the total
 * size last. Blocks refer to each other by name, and the names come from a table that exists only
 * during that call. Errors in the writers are thrown as exceptions and end in CreateStream, which
 * empties the output and keeps the reason.
 */
#include "export/u3d_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "export/scene_names.h"
#include "math/text/text_helpers.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

constexpr double kQuant = 16384.0;
// Directions of the four lights, scaled by kLightDistance into their node transforms.
constexpr float kLightDirections[4][3] = {
    {1, 0, -0.7071f}, {-1, 0, -0.7071f}, {0, 1, 0.7071f}, {0, -1, 0.7071f}};
constexpr double kLightDistance = 100000.0;

template <class Vector>
bool Finite(const Vector& v)
{
  return std::all_of(v.begin(), v.end(), [](auto c) { return std::isfinite(c); });
}

// What the object would write that is not a finite number, a reader having no use for it;
// nullptr when there is none.
const char* NonFiniteValue(const TDrawObject& obj)
{
  // An index outside colorsArray passes here, as it is not a matter of finite numbers; the
  // writers' at() throws when such a colour is written.
  const auto colour = [&obj](int32_t i) {
    return i < 0 || size_t(i) >= obj.colorsArray.size() || Finite(obj.colorsArray[size_t(i)]);
  };
  if (!Finite(obj.transformMatrix)) return "a transform";
  for (const vdPt& p : obj.pointsArray) {
    if (!Finite(p.pt)) return "a point position";
    if (!colour(p.color)) return "a point colour";
  }
  for (const vdLine& v : obj.linesArray) {
    if (!Finite(v.pt)) return "a line position";
    if (!colour(v.color)) return "a line colour";
  }
  // Everything below is written only for objects with triangles, the material colour included, so
  // bad values there don't matter for others.
  if (obj.trisArray.empty()) return nullptr;
  if (!std::all_of(obj.triPosAr.begin(), obj.triPosAr.end(), Finite<vector3>))
    return "a vertex position";
  for (int32_t i = 0; i < obj.trNNorm && size_t(i) < obj.triNormAr.size(); ++i)
    if (!Finite(obj.triNormAr[size_t(i)])) return "a normal";
  if (obj.HasTexture() && !std::all_of(obj.triTexAr.begin(), obj.triTexAr.end(), Finite<vector2>))
    return "a texture coordinate";
  if (!Finite(obj.LastColor())) return "a colour";
  return nullptr;
}

// The object as the user finds it among the scene's nodes: the names from the outermost
// parent down, each without its surrounding blanks (parts are named " Mesh", " Normals").
std::string ObjectPath(const TSceneNames& names, const TDrawObject& obj)
{
  // Walks up the parent links and puts each name in front: " Mesh" under "Heart" gives "Heart /
  // Mesh".
  std::string path = Trim(names.Name(&obj));
  for (const TDrawObject* p = obj.parent; p; p = p->parent)
    path = Trim(names.Name(p)) + " / " + path;
  return path;
}

}  // namespace

TU3DFile::TU3DFile()
{
  for (int i = 0; i < 4; ++i) {
    TMatrix4d m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    // Elements 12 to 14 are the translation. Light 0 lands at about (100000, 0, -70710).
    for (int k = 0; k < 3; ++k) m[12 + k] = kLightDirections[i][k] * kLightDistance;
    theLightTransforms[i] = m;
  }
}

// Overwrites bytes that already exist, lowest first: 0x617 in four bytes becomes 17 06 00 00.
// Callers must have grown out_ to at least offset + bytes.
void TU3DFile::WriteAt(int64_t offset, uint64_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i) out_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void TU3DFile::WriteU8(int64_t v)
{
  if (v < 0 || v > 0xFF) throw EU3DRangeError("U8 value out of range");
  out_.push_back(static_cast<char>(v));
}

// Keeps the low 16 bits without a range check, so WriteString tests the length before calling.
void TU3DFile::WriteU16(int64_t v)
{
  const size_t at = out_.size();
  out_.resize(at + 2);
  WriteAt(static_cast<int64_t>(at), static_cast<uint64_t>(v) & 0xFFFF, 2);
}

// Takes a 64-bit signed value so that a negative index or an oversized count is still recognisable
// here, before it is narrowed.
void TU3DFile::WriteU32(int64_t v)
{
  if (v < 0 || v > 0xFFFFFFFFLL) throw EU3DRangeError("U32 value out of range");
  const size_t at = out_.size();
  out_.resize(at + 4);
  WriteAt(static_cast<int64_t>(at), static_cast<uint64_t>(v), 4);
}

void TU3DFile::WriteU64(uint64_t v)
{
  const size_t at = out_.size();
  out_.resize(at + 8);
  WriteAt(static_cast<int64_t>(at), v, 8);
}

void TU3DFile::WriteF32(double v)
{
  const float f = static_cast<float>(v);
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  const size_t at = out_.size();
  out_.resize(at + 4);
  WriteAt(static_cast<int64_t>(at), bits, 4);
}

void TU3DFile::WriteString(const std::string& text)
{
  if (text.size() > 0xFFFF) throw EU3DRangeError("name longer than 65535 bytes");
  WriteU16(static_cast<int64_t>(text.size()));
  out_ += text;
}

void TU3DFile::PadToFour()
{
  while (out_.size() % 4 != 0) out_.push_back('\0');
}

// Writes the 12-byte block head: type, data size, metadata size. The caller keeps the returned
// start, which lets blocks nest, as a chain stays open while its inner blocks are written.
int64_t TU3DFile::BeginBlock(uint32_t blockType)
{
  const int64_t start = static_cast<int64_t>(out_.size());
  if (start > 0xFFFFFFFFLL) throw EU3DRangeError("file position beyond 32 bits");
  WriteU32(blockType);
  WriteU32(0);
  WriteU32(0);
  return start;
}

void TU3DFile::EndBlock(int64_t start)
{
  // The size leaves out the 12-byte head and whatever is padded afterwards. The file header block
  // is 36 bytes long, so its size is 24.
  const int64_t size = static_cast<int64_t>(out_.size()) - start - 12;
  if (size > 0xFFFFFFFFLL) throw EU3DRangeError("block larger than 32 bits");
  WriteAt(start + 4, static_cast<uint64_t>(size), 4);
}

// Opens a chain that the caller closes with EndBlock. count must equal the number of blocks
// written directly inside, such as 2 for a mesh declaration and its shading modifier. The padding
// after the name belongs to the chain's data.
int64_t TU3DFile::BeginChain(const std::string& name, int chainType, int count)
{
  const int64_t start = BeginBlock(0xFFFFFF14);
  WriteString(name);
  WriteU32(chainType);
  WriteU32(0);
  PadToFour();
  WriteU32(count);
  return start;
}

void TU3DFile::WriteMatrix(const TMatrix4d& m)
{
  for (double v : m) WriteF32(v);
}

void TU3DFile::WriteMagnitude(double v)
{
  const double scaled = std::nearbyint(std::fabs(v) * kQuant + 0.5);
  // Written as a negated comparison so that NaN is refused too. With 16384 steps per unit, the
  // limit is a magnitude of about 262144.
  if (!(scaled <= 4294967295.0)) throw EU3DRangeError("coordinate step too large");
  WriteU32(static_cast<int64_t>(scaled));
}

void TU3DFile::WritePositionDifference(const vector3& p, const vector3& previous)
{
  const float d[3] = {p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]};
  // Signs travel apart from the magnitudes, one bit per axis: a step of (1, -2, 0) writes sign
  // byte 2, then the magnitudes of 1, 2 and 0.
  WriteU8((d[0] < 0 ? 1 : 0) | (d[1] < 0 ? 2 : 0) | (d[2] < 0 ? 4 : 0));
  for (float c : d) WriteMagnitude(c);
}

void TU3DFile::WriteColor(const vector4& c)
{
  int signs = 0;
  for (int k = 0; k < 4; ++k)
    if (c[k] < 0) signs |= 1 << k;
  WriteU8(signs);
  for (float v : c) WriteMagnitude(v);
}

bool TU3DFile::CreateStream(const VDrawCanvas& canvas)
{
  out_.clear();
  status_ = {};
  try {
    const TSceneNames names(canvas);
    // Points at a local, so both ways out reset it to nullptr before the pointer could outlive the
    // table.
    names_ = &names;
    const auto& objects = canvas.DrawObjects;
    // Checks every object before the first byte is written, so that the message can name the
    // object and the offending value.
    for (const auto& obj : objects)
      if (const char* what = NonFiniteValue(*obj))
        throw EU3DRangeError("The object \"" + ObjectPath(names, *obj) + "\" has " + what +
                             " that is not a finite number.");

    BeginBlock(0x00443355);
    WriteU16(0);
    WriteU16(0);
    WriteU32(4);
    WriteU32(36);
    WriteU64(0);
    WriteU32(106);
    EndBlock(0);
    PadToFour();

    int64_t chain = BeginChain("DefaultView", 0, 1);
    WriteViewNode();
    EndBlock(chain);

    bool pointOrLineSet = false;
    for (const auto& obj : objects) {
      const std::string& n = names.Name(obj.get());
      chain = BeginChain(n, 0, 1);
      WriteModelNode(*obj);
      EndBlock(chain);
      // An object without content still gets its node, because children may name it as their
      // parent.
      if (obj->Empty()) continue;
      if (!obj->pointsArray.empty()) {
        chain = BeginChain(n + "_mdl", 1, 1);
        WritePointSetDeclaration(*obj);
        EndBlock(chain);
        pointOrLineSet = true;
      }
      if (!obj->linesArray.empty()) {
        chain = BeginChain(n + "_mdl", 1, 1);
        WriteLineSetDeclaration(*obj);
        EndBlock(chain);
        pointOrLineSet = true;
      }
      if (!obj->trisArray.empty()) {
        chain = BeginChain(n + "_mdl", 1, 2);
        WriteCLODMeshDeclaration(*obj);
        WriteShadingModifier(*obj);
        EndBlock(chain);
        if (obj->HasTexture()) {
          chain = BeginChain(n + "_tex", 2, 1);
          WriteTextureDeclaration(*obj);
          EndBlock(chain);
        }
      }
    }
    for (int i = 0; i < 4; ++i) {
      chain = BeginChain("Spot" + std::to_string(i), 0, 1);
      WriteLightNode(i);
      EndBlock(chain);
    }
    for (int i = 0; i < 4; ++i) WriteLightResource(i);
    // Point and line sets get no shader of their own, so one default shader and material are
    // written for all of them, and only if such a set exists.
    if (pointOrLineSet) {
      WriteLitTextureShader(nullptr);
      WriteMaterialResource(nullptr);
    }
    // Bulk data comes in a second pass, after all the declarations it continues.
    for (const auto& obj : objects) {
      if (!obj->pointsArray.empty()) WritePointSetContinuation(*obj);
      if (!obj->linesArray.empty()) WriteLineSetContinuation(*obj);
      if (!obj->trisArray.empty()) {
        WriteLitTextureShader(obj.get());
        WriteMaterialResource(obj.get());
        if (obj->HasTexture()) WriteTextureContinuation(*obj);
        WriteCLODBaseMeshContinuation(*obj);
      }
    }
    WriteViewResource();
    // The file size field starts at byte 24: the 12-byte block head, two 16-bit values and two
    // 32-bit values come before it.
    WriteAt(24, out_.size(), 8);
    names_ = nullptr;
    return true;
  } catch (const std::exception& e) {
    out_.clear();
    out_.shrink_to_fit();
    names_ = nullptr;
    status_ = TStatus::FromException(e);
    return false;
  }
}
