#pragma once
// A small reader of U3D files (ECMA-363, uncompressed profile) written from the
// standard's block layout, independent of the program's writer: it walks every block
// and modifier chain, checks sizes, alignment and the header, and decodes the blocks
// the tests look at field by field, failing when a block's fields do not fill its data.

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Little-endian fields of a block's data, failing when one runs past the block.
class TU3DCursor {
public:
  TU3DCursor(const std::string& bytes, size_t at, size_t end) : b_(bytes), at_(at), end_(end) {}

  void Need(size_t n) const
  {
    if (at_ + n > end_) Fail("field runs past the block");
  }
  uint32_t U8()
  {
    Need(1);
    return static_cast<uint8_t>(b_[at_++]);
  }
  uint32_t U16()
  {
    Need(2);
    const uint32_t v = uint8_t(b_[at_]) | uint32_t(uint8_t(b_[at_ + 1])) << 8;
    at_ += 2;
    return v;
  }
  uint32_t U32()
  {
    Need(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b_[at_ + i]);
    at_ += 4;
    return v;
  }
  uint64_t U64()
  {
    const uint64_t lo = U32();
    return lo | uint64_t(U32()) << 32;
  }
  float F32()
  {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  std::string String()
  {
    const uint32_t n = U16();
    Need(n);
    std::string s = b_.substr(at_, n);
    at_ += n;
    return s;
  }
  void Skip(size_t n)
  {
    Need(n);
    at_ += n;
  }
  size_t At() const { return at_; }
  size_t End() const { return end_; }
  [[noreturn]] void Fail(const std::string& what) const
  {
    throw std::runtime_error(what + " at offset " + std::to_string(at_));
  }

private:
  const std::string& b_;
  size_t at_, end_;
};

struct TU3DBlockInfo {
  uint32_t type = 0;
  std::string name;
  int64_t offset = 0;
  uint32_t dataSize = 0;
  int depth = 0;  // 1 inside a modifier chain
};

struct TU3DMeshInfo {
  uint32_t faces = 0, positions = 0, normals = 0, texCoords = 0;
  std::vector<float> positionValues;  // x, y, z of each base position
};

struct TU3DPointInfo {
  std::vector<uint8_t> signs;
  std::vector<uint32_t> magnitudesX;
  std::vector<uint8_t> colorFlags;
};

struct TU3DReadResult {
  std::vector<TU3DBlockInfo> blocks;
  std::map<std::string, TU3DMeshInfo> meshes;  // by resource name, from the continuation
  std::map<std::string, TU3DPointInfo> pointSets;
  std::map<std::string, std::string> modelParents;  // model node name -> parent name
  uint32_t declarationSize = 0;
  uint64_t fileSize = 0;

  int Count(uint32_t type) const;
};

// Throws std::runtime_error with the offset of the first fault.
TU3DReadResult ReadU3D(const std::string& bytes);

// The fields of the block's data after its name.
TU3DCursor FieldsAfterName(const std::string& bytes, const TU3DBlockInfo& block);
