/*
 * Reads the two text files that serve as expected data: one becomes a connected mesh with an
 * attribute at each vertex, the other a list of lines searched by prefix. A file that can't be
 * read throws, so a test can't pass on empty data.
 */
#include "attribute_references.h"

#include <fstream>
#include <stdexcept>

#include "../support/mesh_fixtures.h"

namespace {

std::string DataPath(const std::string& name)
{
  std::string path = MORVANE_TEST_DATA "/mesh/attributes/";
  return path += name;
}

}  // namespace

void LoadCutSphere(TMeshSurface& m)
{
  std::ifstream in(DataPath("sphere_cut.txt"));
  std::string word;
  size_t n = 0;
  in >> word >> n;
  std::vector<vector3> pts(n);
  std::vector<float> attrs(n);
  for (size_t i = 0; i < n; ++i) in >> pts[i][0] >> pts[i][1] >> pts[i][2] >> attrs[i];
  in >> word >> n;
  std::vector<Tri> tris(n);
  for (Tri& t : tris) in >> t[0] >> t[1] >> t[2];
  if (!in) throw std::runtime_error("sphere_cut.txt does not read");
  BuildMesh(m, pts, tris);
  for (size_t i = 0; i < attrs.size(); ++i) m.vertices[i].attr = attrs[i];
}

std::vector<std::string> AttributeReferenceLines()
{
  std::ifstream in(DataPath("references.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) throw std::runtime_error("references.txt does not read");
  return lines;
}

std::string AttributeReferenceLine(const std::string& key)
{
  // The added space keeps a key from matching a longer first word. A line holding just the key
  // isn't found.
  for (const std::string& line : AttributeReferenceLines())
    if (line.rfind(key + " ", 0) == 0) return line;
  return {};
}
