#pragma once
// A recorded 3D scene as one Universal 3D file (ECMA-363, profile 4: nothing passes the
// arithmetic coder, every value is written at its own width) held in memory. The file
// carries one model node per draw object placed under its parent, a point set, line set
// or base mesh per object with its shader, material and texture, one view and four
// point lights.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/status.h"
#include "framework/vector_types.h"

class TDrawObject;
class TSceneNames;
class VDrawCanvas;

// A value does not fit its field: a name longer than 65535 UTF-8 bytes, a magnitude or
// count outside 32 bits, a negative index, a position, colour, normal, texture coordinate
// or transform that is not a finite number (the message names the object).
class EU3DRangeError : public std::range_error {
public:
  using std::range_error::range_error;
};

class TU3DFile {
public:
  TU3DFile();

  // Writes the whole file of the closed recorder's objects, in list order. On any error
  // the output is emptied and the reason kept in Status(); returns whether it worked.
  bool CreateStream(const VDrawCanvas& canvas);
  const std::string& Bytes() const { return out_; }
  const TStatus& Status() const { return status_; }

  // Node transform of each of the four lights.
  std::array<TMatrix4d, 4> theLightTransforms{};
  // Width and height in pixels of the recorded display, written into the view node.
  vectori2 viewport{};

  // Primitive writers, appending little-endian values.
  void WriteU8(int64_t v);
  void WriteU16(int64_t v);
  void WriteU32(int64_t v);
  void WriteU64(uint64_t v);
  void WriteF32(double v);
  void WriteString(const std::string& text);
  void PadToFour();
  void AppendBytes(const std::string& bytes) { out_ += bytes; }
  // Opens a block of the type (its two sizes zero) and returns its start.
  int64_t BeginBlock(uint32_t blockType);
  // Patches the data size of the block opened at start.
  void EndBlock(int64_t start);

private:
  void WriteModelNode(const TDrawObject& obj);
  void WriteViewNode();
  void WriteLightNode(int i);
  void WritePointSetDeclaration(const TDrawObject& obj);
  void WritePointSetContinuation(const TDrawObject& obj);
  void WriteLineSetDeclaration(const TDrawObject& obj);
  void WriteLineSetContinuation(const TDrawObject& obj);
  void WriteCLODMeshDeclaration(const TDrawObject& obj);
  void WriteCLODBaseMeshContinuation(const TDrawObject& obj);
  void WriteShadingModifier(const TDrawObject& obj);
  // Without an object: "DefaultShader" / "DefaultMaterial".
  void WriteLitTextureShader(const TDrawObject* obj);
  void WriteMaterialResource(const TDrawObject* obj);
  void WriteTextureDeclaration(const TDrawObject& obj);
  void WriteTextureContinuation(const TDrawObject& obj);
  void WriteLightResource(int i);
  void WriteViewResource();

  int64_t BeginChain(const std::string& name, int chainType, int count);
  void WriteMatrix(const TMatrix4d& m);
  void WritePositionDifference(const vector3& p, const vector3& previous);
  void WriteColor(const vector4& c);
  void WriteMagnitude(double v);
  void WriteSetDeclaration(const TDrawObject& obj, int64_t blockType, int64_t count,
                           int64_t positions, int64_t colors);
  void WriteAt(int64_t offset, uint64_t v, int bytes);

  const std::string& NameOf(const TDrawObject& obj) const;

  std::string out_;
  TStatus status_;
  const TSceneNames* names_ = nullptr;  // while CreateStream runs
};
