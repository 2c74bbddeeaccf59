/*
 * Prepares the input for mesh file tests and hands results back as raw bytes. A test writes text
 * or generated bytes into its folder, passes the returned path to a load or save, then compares
 * fields or whole file contents. Several of the cube's values vary with the vertex, corner or
 * triangle index, so a mixed-up order shows.
 */
#include "mesh/io/mesh_io_support.h"

#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "mesh/support/mesh_fixtures.h"

ScratchFolder::ScratchFolder()
{
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("morvane_meshio_" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
}

ScratchFolder::~ScratchFolder()
{
  // The error_code overload reports a failed removal through ec instead of throwing, which a
  // destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
  const std::string p = Path(name);
  // The temporary stream is closed at the end of this statement, so the bytes are out before the
  // caller opens the path.
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

void BuildDecoratedCube(TMeshSurface& m)
{
  BuildCube(m);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    TMeshVertex& v = m.vertices[i];
    v.x *= 10;
    v.y *= 10;
    v.z *= 10;
    v.r = static_cast<uint8_t>(10 * i);
    v.g = static_cast<uint8_t>(255 - i);
    v.b = 7;
    v.nx = 0.6f;
    v.ny = 0.0f;
    v.nz = -0.8f;
    v.attr = i == 3 ? std::numeric_limits<float>::quiet_NaN() : 0.25f * static_cast<float>(i);
    v.ao = static_cast<uint8_t>(200 + i);
  }
  m.texVertices.resize(m.edges.size());
  for (size_t h = 0; h < m.edges.size(); ++h) {
    m.texVertices[h] = {static_cast<float>(h) / 36.0f, 1.0f - static_cast<float>(h % 3) / 2.0f};
    m.edges[h].t = static_cast<int32_t>(h);
  }
  for (size_t t = 0; t < m.groupingTris.size(); ++t) m.groupingTris[t] = static_cast<uint8_t>(t % 3);
  m.scannerDir = {0, 0, -1};
}

std::string FileBytes(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Tsb::Bytes() const
{
  std::string s = "TS";
  auto put = [&s](const auto& v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(int32_t(3));
  s += "abc";
  const uint32_t tris[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, lastIndex == 3 ? 2u : lastIndex}};
  auto records = [&](uint32_t offset) {
    for (const auto& t : tris) {
      // Three indices follow whatever count says, so any value but 3 contradicts the data.
      s += char(count);
      for (uint32_t i : t) {
        // The second pass rotates the indices, 3 becoming 0. A lastIndex of 9 stays 9 in the first
        // pass but wraps to (9 + 1) % 4 = 2 here.
        const uint32_t index = offset ? (i + offset) % 4 : i;
        if (wide) put(index);
        else put(uint16_t(index));
      }
    }
  };
  put(uint32_t(4));
  records(0);
  put(secondT);
  records(1);
  put(uint32_t(4));
  for (float f : {0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f}) put(f);
  put(uint32_t(4));
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) put(f);
  s += char(0);
  put(imageHeight);
  put(imageWidth);
  for (uint32_t y = 0; y < imageHeight; ++y)
    for (uint32_t x = 0; x < imageWidth; ++x) s += {char(x % 256), char(y % 256), char(7)};
  s.resize(s.size() - cut);
  return s;
}
