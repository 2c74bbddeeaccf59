#include "construct_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<std::vector<double>> ReadReferenceRows(const std::string& name)
{
  const std::string path = std::string(MORVANE_TEST_DATA) + "/document/construct/" + name + ".txt";
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("missing reference file " + path);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;)
      row.push_back(v);
    rows.push_back(std::move(row));
  }
  return rows;
}

TXRPoint* TPointPool::Pt(double x, double y, double z)
{
  points_.push_back(TXRPoint::Build3D(x, y, z));
  return points_.back().get();
}

TXRPoint* TPointPool::Invalid(double x, double y)
{
  TXRPoint* p = Pt(x, y);
  p->SetValid(false);
  return p;
}

TXRPoint* TPointPool::Pt(const std::vector<double>& row, size_t first)
{
  return Pt(row.at(first), row.at(first + 1), row.at(first + 2));
}
