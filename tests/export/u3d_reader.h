#pragma once
// A small reader of U3D files (ECMA-363, uncompressed profile) written from the
// standard's block layout, independent of the program's writer: it walks every block
// and modifier chain, checks sizes, alignment and the header, and decodes the blocks
// the tests look at field by field, failing when a block's fields do not fill its data.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
