#pragma once
// The PLY format as the mesh and point-cloud readers understand it: type and property
// name tables, the header with its elements and properties, and binary value reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMeshByteReader;

enum TplyPropType : uint8_t {
  plyNo, plyInt8, plyUint8, plyInt16, plyUint16, plyInt32, plyUint32, plyFloat32, plyFloat64
};
enum TplyPropName : uint8_t {
  plyUnknown, plyX, plyY, plyZ, plyNX, plyNY, plyNZ, plyU, plyV, plyR, plyG, plyB, plyQ,
  plyVIdx, plyFaceGroup, plyTexCoord, plyAO
};

struct TPlyProperty {
  TplyPropName name = plyUnknown;
  TplyPropType propType = plyNo;  // for a list, the type of its items
  bool listFlag = false;
  TplyPropType listType = plyNo;  // the type of a list's count
};

struct TPlyElement {
  std::string name;
  int64_t count = 0;
  std::vector<TPlyProperty> properties;
  bool Has(TplyPropName n) const;
};

// What the header says. encoding: 0 ASCII, 1 binary little-endian, 2 binary big-endian.
struct TPlyHeader {
  int32_t encoding = -1;
  bool hasScaling = false;
  double scalingMm = 1;  // size of one file unit in millimetres, when hasScaling
  std::string textureFile;  // as the "TextureFile" comment names it
  std::vector<TPlyElement> elements;
  size_t bodyStart = 0;  // offset of the first body byte
  uint64_t totalCount = 0;  // sum of the element counts
};

// The code of a type name ("float32" or "float"...), plyNo when unknown; case matters.
TplyPropType PlyTypeFromName(std::string_view name);
// The property code of a name with the given list-ness, plyUnknown when not recognised.
TplyPropName PlyPropNameFrom(std::string_view name, bool listFlag);
// Bytes of a value in a binary body; 0 for plyNo.
int32_t PlyTypeSize(TplyPropType t);
bool PlyTypeIsFloat(TplyPropType t);

// Parses the header of a PLY file held in memory and checks that the body can hold
// what the element counts announce, before anything is allocated. Raises EMeshFileFormat.
TPlyHeader ParsePlyHeader(std::string_view bytes);

// One value of the type from a binary body, as a Double; raises EMeshFileFormat at the end
// of the data and for plyNo (its width is unknown).
double ReadPlyValue(TMeshByteReader& reader, TplyPropType t);
