/*
 * Supplies the test data for the construction tests: rows of numbers from reference files, and
 * points, drawings and curves built in memory. The pools keep ownership and return raw pointers,
 * so a pool must outlive whatever refers to its objects.
 */
#include "construct_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<std::vector<double>> ReadReferenceRows(const std::string& name)
{
  const std::string path = std::string(MORVANE_TEST_DATA) + "/document/construct/" + name + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("missing reference file " + path);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<double> row;
    // Reading stops at the first field that is not a number, and the rest of that line is ignored.
    // Rows may therefore differ in length.
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(std::move(row));
  }
  return rows;
}

TXRPoint* TPointPool::Pt(double x, double y, double z)
{
  // The vector stores owning pointers, so its growth moves those and not the points; pointers
  // handed out earlier stay valid.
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
  // The range-checked access throws when the row holds fewer than first + 3 numbers.
  return Pt(row.at(first), row.at(first + 1), row.at(first + 2));
}

TXRGraphic* TOutlines::Drawing(TGraphicKind kind, const std::vector<vectord3>& coords,
                               const std::vector<size_t>& skip)
{
  auto g = std::make_unique<TXRGraphic>();
  g->SetGraphicKind(kind);
  for (size_t i = 0; i < coords.size(); ++i) {
    TXRPoint* p = points.Pt(coords[i][0], coords[i][1], coords[i][2]);
    for (size_t s : skip)
      if (s == i) p->SetValid(false);
    g->points.push_back(p);
  }
  elements_.push_back(std::move(g));
  return static_cast<TXRGraphic*>(elements_.back().get());
}

TDigSnake* TOutlines::Curve(const std::vector<vectord3>& coords, bool closed)
{
  auto c = std::make_unique<TDigSnake>();
  for (const vectord3& v : coords) c->AddPoint(v[0], v[1], v[2], -1);
  c->isClosed = closed;
  // The constructions refuse a curve without this flag.
  c->isDirty = true;
  elements_.push_back(std::move(c));
  // The unique_ptr was moved from above, so the pointer has to be fetched from the list.
  return static_cast<TDigSnake*>(elements_.back().get());
}

TXRGraphic* TOutlines::CurveDrawing(const std::vector<TDigSnake*>& curves)
{
  auto g = std::make_unique<TXRGraphic>();
  g->SetGraphicKind(gk_SnakeCurve);
  for (TDigSnake* c : curves) g->points.push_back(c);
  elements_.push_back(std::move(g));
  return static_cast<TXRGraphic*>(elements_.back().get());
}
