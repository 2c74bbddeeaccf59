#pragma once
// A scratch folder per test and small helpers to write and compare mesh files.

#include <cstdint>
#include <filesystem>
#include <string>

#include "mesh/model/mesh_surface.h"

// A fresh folder under the system temp folder, removed with the object.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const;

private:
  std::filesystem::path dir_;
};

// A cube of 10 model units with every per-vertex and per-corner value set: colours,
// normals, attributes (one NaN), ambient occlusion, texture coordinates, groups and a
// scanner direction.
void BuildDecoratedCube(TMeshSurface& m);
std::string FileBytes(const std::string& fileName);

// A TSB file of a tetrahedron with its texture corners, coordinates and a 2 x 1 image,
// with knobs that damage it.
struct Tsb {
  bool wide = false;
  uint8_t count = 3;
  uint32_t secondT = 4;
  uint32_t lastIndex = 3;
  size_t cut = 0;  // bytes removed from the end
  // The image: pixel (x, y), y counted from the bottom row, is red x, green y, blue 7
  // (each modulo 256).
  uint32_t imageWidth = 2, imageHeight = 1;
  std::string Bytes() const;
};
