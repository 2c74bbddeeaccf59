// libFuzzer entry for one mesh or point-cloud reader, chosen when built (FUZZ_EXTENSION,
// FUZZ_POINT_CLOUD): the input is written to a file of that extension and loaded through
// the record's LoadFromFile, as opening a file does. A load gives the whole record or an
// empty one; a loaded mesh names only vertices, twins and texture corners it has, and a
// cloud holds no more points than its file has bytes. Anything else stops the run.
//
// An OBJ input carries its material file after a line "#@mtl": the part before is
// written as "f.obj", the part after as "m.mtl" beside it (the seeds name "mtllib m.mtl").

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

const std::filesystem::path& Folder()
{
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("morvane-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

std::string WriteInput(const char* name, std::string_view bytes)
{
  const std::string path = (Folder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

void Require(bool condition)
{
  if (!condition) std::abort();
}

#ifdef FUZZ_POINT_CLOUD
void Load(const std::string& file, size_t size)
{
  TPointCloud cloud;
  const int32_t result = cloud.LoadFromFile(file, nullptr);
  Require(result == 0 || cloud.vertices.empty());
  Require(cloud.vertices.size() <= size);
}
#else
void Load(const std::string& file, size_t)
{
  TMeshSurface mesh;
  const TReturnStruct result = mesh.LoadFromFile(file, nullptr, true);
  if (result.returnType == rtFatal) {
    Require(mesh.vertices.empty() && mesh.edges.empty());
    return;
  }
  CheckMeshIndices(mesh.edges, mesh.vertices.size(), mesh.texVertices.size());
  for (const TMeshEdge& e : mesh.edges) Require(e.e >= -4 && e.e < int64_t(mesh.edges.size()));
  Require(mesh.groupingTris.size() == mesh.edges.size() / 3);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view marker = "\n#@mtl\n";
  if (const size_t at = bytes.find(marker);
      std::string_view(FUZZ_EXTENSION) == ".obj" && at != bytes.npos) {
    WriteInput("m.mtl", bytes.substr(at + marker.size()));
    bytes = bytes.substr(0, at);
  }
  Load(WriteInput("f" FUZZ_EXTENSION, bytes), size);
  return 0;
}
