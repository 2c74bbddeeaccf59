// The blocks of a U3D file, one writer each; CreateStream (u3d_file.cpp) orders them.

#include <limits>

#include "export/scene_names.h"
#include "export/u3d_file.h"
#include "render/recorder/draw_object.h"

namespace {

// Reciprocal of kQuant in u3d_file.cpp. WriteMagnitude stores positions and colours as whole steps
// of 1/16384, and the declarations carry this factor so that a reader can scale them back; change
// both together.
constexpr double kInverseQuant = 1.0 / 16384.0;

TMatrix4d Identity()
{
  TMatrix4d m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

}  // namespace

// Needs names_, which CreateStream sets only for the duration of its run, so the block writers
// that name an object can't be called outside it.
const std::string& TU3DFile::NameOf(const TDrawObject& obj) const
{
  return names_->Name(&obj);
}

void TU3DFile::WriteModelNode(const TDrawObject& obj)
{
  const int64_t start = BeginBlock(0xFFFFFF22);
  WriteString(NameOf(obj));
  WriteU32(1);
  // The parent is referred to by name, so it has to come from the same TSceneNames as the name the
  // parent's own node is written under.
  WriteString(obj.parent ? names_->Name(obj.parent) : std::string());
  WriteMatrix(obj.transformMatrix);
  // Ties the node to its geometry: the declarations, continuations and shading modifier all build
  // the same "_mdl" name, and a change in one place would break the link.
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(3);
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteViewNode()
{
  const int64_t start = BeginBlock(0xFFFFFF24);
  WriteString("DefaultView");
  WriteU32(1);
  WriteString("");
  TMatrix4d m = Identity();
  // Elements 12 to 14 hold the translation, as in the light transforms, so this puts the view 1500
  // units along z.
  m[14] = 1500;
  WriteMatrix(m);
  WriteString("SceneViewResource");
  WriteU32(0);
  WriteF32(1.0);
  WriteF32(std::numeric_limits<float>::max());
  WriteF32(25.0);
  WriteF32(viewport[0]);
  WriteF32(viewport[1]);
  WriteF32(0);
  WriteF32(0);
  WriteU32(0);
  WriteU32(0);
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteLightNode(int i)
{
  const int64_t start = BeginBlock(0xFFFFFF23);
  const std::string name = "Spot" + std::to_string(i);
  WriteString(name);
  WriteU32(1);
  WriteString("");
  WriteMatrix(theLightTransforms[i]);
  WriteString(name + "_res");
  EndBlock(start);
  PadToFour();
}

// Shared body of the point set and line set declarations, which differ only in block type and
// counts. The counts must agree with what the matching continuation writes later, since a reader
// sizes its data from them.
void TU3DFile::WriteSetDeclaration(const TDrawObject& obj, int64_t blockType, int64_t count,
                                   int64_t positions, int64_t colors)
{
  const int64_t start = BeginBlock(static_cast<uint32_t>(blockType));
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(0);
  WriteU32(0);
  WriteU32(count);
  WriteU32(positions);
  WriteU32(0);
  WriteU32(colors);
  WriteU32(0);
  WriteU32(0);
  WriteU32(1);
  WriteU32(1);
  WriteU32(0);
  WriteU32(0);
  for (int k = 0; k < 3; ++k) WriteU32(0);
  // WritePositionDifference and WriteColor both quantise through WriteMagnitude, so the same
  // factor holds for every quantised kind of value.
  for (int k = 0; k < 5; ++k) WriteF32(kInverseQuant);
  for (int k = 0; k < 3; ++k) WriteU32(0);
  WriteU32(0);
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WritePointSetDeclaration(const TDrawObject& obj)
{
  // Each point has exactly one position, hence ptN twice; a line set passes separate counts
  // because a position may end no segment.
  WriteSetDeclaration(obj, 0xFFFFFF36, obj.ptN, obj.ptN, obj.ptNColor);
}

void TU3DFile::WriteLineSetDeclaration(const TDrawObject& obj)
{
  WriteSetDeclaration(obj, 0xFFFFFF37, obj.lnN, obj.lnNPos, obj.lnNColor);
}

// Writes each point as its difference from the point before, starting from the origin, with one
// point primitive per position. A colour is written in full only when its index differs from the
// preceding point's; otherwise the flag 2 repeats the last one. Colour indices 4, 4, 9 give full,
// repeat, full.
void TU3DFile::WritePointSetContinuation(const TDrawObject& obj)
{
  const int64_t start = BeginBlock(0xFFFFFF3E);
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(0);
  WriteU32(0);
  WriteU32(static_cast<int64_t>(obj.pointsArray.size()));
  vector3 previous{};
  for (size_t i = 0; i < obj.pointsArray.size(); ++i) {
    const vdPt& p = obj.pointsArray[i];
    // Names the earlier position this one is split from. The first has none and uses 0, because i
    // - 1 would be out of range for it.
    WriteU32(i == 0 ? 0 : static_cast<int64_t>(i) - 1);
    WritePositionDifference(p.pt, previous);
    previous = p.pt;
    WriteU32(0);
    WriteU32(1);
    WriteU32(0);
    WriteU32(0);
    if (i == 0 || p.color != obj.pointsArray[i - 1].color) {
      WriteU8(0);
      WriteColor(obj.colorsArray.at(static_cast<size_t>(p.color)));
    } else {
      WriteU8(2);
    }
  }
  EndBlock(start);
  PadToFour();
}

// Treats linesArray as a pen path: every entry adds a position, and one with drawLine set also
// adds a segment from the entry before it. Four entries with drawLine false, true, false, true
// give two separate segments, 0-1 and 2-3.
void TU3DFile::WriteLineSetContinuation(const TDrawObject& obj)
{
  const int64_t start = BeginBlock(0xFFFFFF3F);
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(0);
  WriteU32(0);
  WriteU32(obj.lnNPos);
  vector3 previous{};
  int32_t lastColor = -1;
  for (int32_t k = 0; k < obj.lnNPos; ++k) {
    const vdLine& v = obj.linesArray.at(static_cast<size_t>(k));
    WriteU32(k == 0 ? 0 : k - 1);
    WritePositionDifference(v.pt, previous);
    previous = v.pt;
    WriteU32(0);
    if (!v.drawLine) {
      WriteU32(0);
      continue;
    }
    WriteU32(1);
    WriteU32(0);
    // The segment starts at the previous position, so the first entry must not have drawLine set:
    // k - 1 would be -1, WriteU32 would throw and the whole export would fail.
    WriteU32(k - 1);
    for (int end = 0; end < 2; ++end) {
      WriteU32(0);
      // lastColor runs across segments and both ends, not across positions, because moves without
      // a line write no colour. Two segments of one colour store it once, followed by three repeat
      // flags.
      if (v.color == lastColor) {
        WriteU8(2);
      } else {
        WriteU8(0);
        WriteColor(obj.colorsArray.at(static_cast<size_t>(v.color)));
        lastColor = v.color;
      }
    }
  }
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteCLODMeshDeclaration(const TDrawObject& obj)
{
  const bool textured = obj.HasTexture();
  const int64_t start = BeginBlock(0xFFFFFF31);
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(0);
  // Flags a mesh without normals. WriteCLODBaseMeshContinuation leaves out the normal index of
  // each corner under the same condition, and the two must stay in step or a reader would misread
  // the faces.
  WriteU32(obj.trNNorm < 1 ? 1 : 0);
  WriteU32(static_cast<int64_t>(obj.trisArray.size()));
  const auto positions = static_cast<int64_t>(obj.triPosAr.size());
  WriteU32(positions);
  WriteU32(obj.trNNorm);
  WriteU32(textured ? 1 : 0);
  WriteU32(0);
  WriteU32(textured ? static_cast<int64_t>(obj.triTexAr.size()) : 0);
  WriteU32(1);
  if (textured) {
    WriteU32(1);
    WriteU32(1);
    WriteU32(2);
  } else {
    WriteU32(0);
    WriteU32(0);
  }
  WriteU32(0);
  // Minimum and maximum resolution are both the full position count, so the base mesh is the
  // complete mesh and no refinement blocks follow.
  WriteU32(positions);
  WriteU32(positions);
  for (int k = 0; k < 3; ++k) WriteU32(0);
  for (int k = 0; k < 5; ++k) WriteF32(kInverseQuant);
  for (int k = 0; k < 3; ++k) WriteF32(0);
  WriteU32(0);
  EndBlock(start);
  PadToFour();
}

// Writes the arrays first, then the faces that index them. Values are plain floats here, not
// quantised differences. The size of a face depends on the mesh: a shading index and three
// positions take 16 bytes, while normals and texture raise that to 52.
void TU3DFile::WriteCLODBaseMeshContinuation(const TDrawObject& obj)
{
  const bool textured = obj.HasTexture();
  const bool normals = obj.trNNorm > 0;
  const int64_t start = BeginBlock(0xFFFFFF3B);
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(0);
  WriteU32(static_cast<int64_t>(obj.trisArray.size()));
  WriteU32(static_cast<int64_t>(obj.triPosAr.size()));
  WriteU32(obj.trNNorm);
  WriteU32(textured ? 1 : 0);
  WriteU32(0);
  WriteU32(textured ? static_cast<int64_t>(obj.triTexAr.size()) : 0);
  for (const vector3& p : obj.triPosAr)
    for (float c : p) WriteF32(c);
  // The declared count trNNorm drives the loop, so a shorter triNormAr makes at() throw, which
  // CreateStream turns into a failed export.
  for (int32_t i = 0; i < obj.trNNorm; ++i)
    for (float c : obj.triNormAr.at(static_cast<size_t>(i))) WriteF32(c);
  if (textured) {
    // The single white diffuse colour of a textured mesh, to which the 0 before each corner's
    // texture index refers. It leaves the texture's own colours unchanged.
    for (int k = 0; k < 4; ++k) WriteF32(1);
    for (const auto& t : obj.triTexAr) {
      WriteF32(t[0]);
      // Texture coordinates take four components in the file, so the two unused ones are filled
      // with zero.
      WriteF32(t[1]);
      WriteF32(0);
      WriteF32(0);
    }
  }
  for (const vdFace& f : obj.trisArray) {
    WriteU32(0);
    for (int c = 0; c < 3; ++c) {
      WriteU32(f.pt[c]);
      if (normals) WriteU32(f.normal[c]);
      if (textured) {
        WriteU32(0);
        WriteU32(f.tex[c]);
      }
    }
  }
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteShadingModifier(const TDrawObject& obj)
{
  const int64_t start = BeginBlock(0xFFFFFF45);
  WriteString(NameOf(obj) + "_mdl");
  WriteU32(1);
  WriteU32(15);
  WriteU32(1);
  WriteU32(1);
  // Must match the name WriteLitTextureShader gives this object's shader. Each face uses shading
  // index 0, the only entry of this list.
  WriteString(NameOf(obj) + "_shader");
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteLitTextureShader(const TDrawObject* obj)
{
  // False without an object, which is what allows the textured part below to dereference obj.
  const bool textured = obj && obj->HasTexture();
  const int64_t start = BeginBlock(0xFFFFFF53);
  WriteString(obj ? NameOf(*obj) + "_shader" : "DefaultShader");
  WriteU32(1);
  WriteF32(0.0);
  WriteU32(0x617);
  WriteU32(0x606);
  WriteU32(1);
  // Mask of the texture layers in use; the layer's description below may follow only when its bit
  // is set.
  WriteU32(textured ? 1 : 0);
  WriteU32(0);
  WriteString(obj ? NameOf(*obj) + "_mtrl" : "DefaultMaterial");
  if (textured) {
    WriteString(NameOf(*obj) + "_tex");
    WriteF32(1.0);
    WriteU8(2);
    WriteU8(1);
    WriteF32(0.5);
    WriteU8(0);
    WriteMatrix(Identity());
    WriteMatrix(Identity());
    WriteU8(3);
  }
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteMaterialResource(const TDrawObject* obj)
{
  // The default material is white. Only the first three components go into the block, and
  // NonFiniteValue has already checked the colour of objects with triangles.
  const vector4 diffuse = obj ? obj->LastColor() : vector4{1, 1, 1, 1};
  const int64_t start = BeginBlock(0xFFFFFF54);
  WriteString(obj ? NameOf(*obj) + "_mtrl" : "DefaultMaterial");
  WriteU32(0x3F);
  for (int k = 0; k < 3; ++k) WriteF32(0);
  for (int k = 0; k < 3; ++k) WriteF32(diffuse[k]);
  for (int k = 0; k < 6; ++k) WriteF32(0);
  WriteF32(0);
  WriteF32(1.0);
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteTextureDeclaration(const TDrawObject& obj)
{
  // Both tables are indexed by texType, so it must lie in 0 to 3, and a new texture type needs an
  // entry in each.
  static constexpr int kCompression[] = {1, 2, 3, 4};
  static constexpr int kChannels[] = {0x0E, 0x0F, 0x10, 0x0E};
  const int64_t start = BeginBlock(0xFFFFFF55);
  WriteString(NameOf(obj) + "_tex");
  // The format wants height before width, hence the reversed indices.
  WriteU32(obj.texDims[1]);
  WriteU32(obj.texDims[0]);
  WriteU8(obj.texType == vdt_PNG ? 0x0F : 0x0E);
  WriteU32(1);
  WriteU8(kCompression[obj.texType]);
  WriteU8(kChannels[obj.texType]);
  WriteU16(0);
  // Byte count of the image that WriteTextureContinuation appends later under the same "_tex"
  // name; tex must not change between the two calls.
  WriteU32(obj.tex->Size());
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteTextureContinuation(const TDrawObject& obj)
{
  const int64_t start = BeginBlock(0xFFFFFF5C);
  WriteString(NameOf(obj) + "_tex");
  WriteU32(0);
  const std::string& bytes = obj.tex->Bytes();
  AppendBytes(bytes);
  // Image data can have any length. Closing the block before padding keeps the filler out of its
  // size: 13 data bytes are recorded as 13, then padded to 16.
  EndBlock(start);
  PadToFour();
}

// Pairs with WriteLightNode through the "_res" name. The index must be 0 to 3, the extent of
// kIntensity.
void TU3DFile::WriteLightResource(int i)
{
  static constexpr double kIntensity[4] = {0.5, 0.5, 0.9, 0.6};
  const int64_t start = BeginBlock(0xFFFFFF51);
  WriteString("Spot" + std::to_string(i) + "_res");
  WriteU32(1);
  WriteU8(2);
  for (int k = 0; k < 4; ++k) WriteF32(1);
  // Attenuation factors 1, 0, 0 keep the light constant over distance, which matters because the
  // nodes stand 100000 units or more from the origin.
  WriteF32(1);
  WriteF32(0);
  WriteF32(0);
  WriteF32(90);
  WriteF32(kIntensity[i]);
  EndBlock(start);
  PadToFour();
}

void TU3DFile::WriteViewResource()
{
  const int64_t start = BeginBlock(0xFFFFFF52);
  // WriteViewNode refers to this resource by the same literal name.
  WriteString("SceneViewResource");
  WriteU32(1);
  WriteString("");
  WriteU32(0);
  WriteU32(1);
  for (int k = 0; k < 4; ++k) WriteF32(0);
  WriteF32(0);
  WriteF32(1000);
  EndBlock(start);
  PadToFour();
}
