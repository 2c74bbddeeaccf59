/*
 * Builds small templates and datasets from rows of numbers and flattens a record's points into a
 * plain vector for comparison. MakeShapeTemplate comes first, and MakeShapeDataset then fills a
 * dataset that keeps a pointer to that template, so the template has to live longer.
 */
#include "shape_records.h"

#include <cmath>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/record_points.h"

void PlaceRow(TXRPoint& p, const std::array<double, 3>& row)
{
  if (std::isnan(row[0]))
    p.SetValid(false);
  else
    p.SetXYZ(row[0], row[1], row[2]);
}

void TraceRows(TDigSnake& c, const TRows& rows)
{
  // Sized first, because the loop writes into activePoints by index.
  c.SetNumberOfPoints(static_cast<int>(rows.size()));
  for (size_t j = 0; j < rows.size(); ++j)
    c.activePoints[j]->SetXYZ(rows[j][0], rows[j][1], rows[j][2]);
  c.isDirty = true;
}

std::unique_ptr<TXRayType> MakeShapeTemplate(const TRows& points, const std::vector<TRows>& curves,
                                             const std::string& name)
{
  auto t = std::make_unique<TXRayType>();
  t->name = name;
  for (size_t i = 0; i < points.size(); ++i) {
    t->AddElement("L" + std::to_string(i), xrDigPoint);
    t->DigPointAt(i)->is3D = true;
    PlaceRow(*t->DigPointAt(i), points[i]);
  }
  for (size_t i = 0; i < curves.size(); ++i) {
    // The element is added even for an empty list, so curve i keeps the index i.
    t->AddElement("C" + std::to_string(i), xrDigSnake);
    if (!curves[i].empty()) TraceRows(*t->DigSnakeAt(i), curves[i]);
  }
  t->RebuildWorkingCopies();
  // Cleared last, so that building leaves no modified mark for a test to mistake for its own.
  t->Dirty = false;
  return t;
}

std::unique_ptr<TXRay> MakeShapeDataset(TXRayType& t, const TRows& points,
                                        const std::vector<TRows>& curves)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  d->InitializeType();
  for (size_t i = 0; i < points.size(); ++i) PlaceRow(*d->Points[i], points[i]);
  for (size_t i = 0; i < curves.size(); ++i)
    if (!curves[i].empty()) TraceRows(*d->Snakes[i], curves[i]);
  d->Dirty = false;
  return d;
}

// An invalid point adds a single 0 and no coordinates, so a NaN cannot spoil a comparison with ==.
// Five valid points and one invalid give 5 * 4 + 1 = 21 values.
std::vector<double> PointSnapshot(TRadiograph& record)
{
  std::vector<double> s;
  for (size_t i = 0; i < PointCount(record); ++i) {
    TDigPoint& p = *RecordPoint(record, i);
    s.push_back(p.GetValid());
    if (p.GetValid()) s.insert(s.end(), {p.GetX(), p.GetY(), p.GetZ()});
  }
  return s;
}
