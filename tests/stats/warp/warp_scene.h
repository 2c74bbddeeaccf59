#pragma once
// The sliding case of tests/tools/stats_warp_reference.py as records: a template with four
// fixed corners "C0".."C3", three semilandmarks "S1".."S3" on the straight curve "Line",
// the sliding group "Group", and datasets of it.

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/vector_types.h"

struct TWarpCase {
  std::vector<vectord3> reference, target, slid;
  vectord3 direction{};
  double e0 = 0, e1 = 0;
};

inline TWarpCase LoadWarpCase()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/stats/warp/sliding_case.txt");
  if (!in) throw std::runtime_error("missing sliding_case.txt");
  double count = 0;
  in >> count;
  const size_t n = size_t(count);
  TWarpCase c;
  for (auto* list : {&c.reference, &c.target}) {
    list->assign(n, vectord3{0, 0, 0});
    for (vectord3& p : *list) in >> p[0] >> p[1];
  }
  in >> c.direction[0] >> c.direction[1];
  c.slid.assign(n, vectord3{0, 0, 0});
  for (vectord3& p : c.slid) in >> p[0] >> p[1];
  in >> c.e0 >> c.e1;
  return c;
}

inline std::unique_ptr<TXRayType> MakeWarpTemplate()
{
  auto type = std::make_unique<TXRayType>();
  type->name = "Warp";
  for (const char* name : {"C0", "C1", "C2", "C3", "S1", "S2", "S3"})
    type->AddElement(name, xrDigPoint);
  type->AddElement("Line", xrDigSnake);
  type->AddElement("Group", xrSlidingGroup);
  type->RebuildWorkingCopies();
  auto& group = *static_cast<TXRSlidingGroup*>(type->FindElement("Group", xrSlidingGroup));
  for (size_t i = 0; i < 7; ++i) {
    const size_t k = size_t(group.AddPoint(type->DigPointAt(i)));
    group.slidingModes[k] = i < 4 ? 0 : 1;
    group.slidingCurves[k] = i < 4 ? nullptr : type->DigSnakeAt(0);
  }
  return type;
}

// A dataset at the points, its "Line" a straight curve through (10, 20) along direction
// (long enough that projection never reaches its ends).
inline std::unique_ptr<TXRay> MakeWarpDataset(TXRayType& type, const std::vector<vectord3>& points,
                                              const vectord3& direction)
{
  auto x = std::make_unique<TXRay>();
  x->xRType = &type;
  x->InitializeType();
  for (size_t i = 0; i < points.size(); ++i) x->Points[i]->SetXYZ(points[i][0], points[i][1], 0);
  TDigSnake& line = *x->Snakes[0];
  for (double s : {-100.0, 200.0})
    line.AddPoint(10 + s * direction[0], 20 + s * direction[1], 0, -1);
  line.isDirty = true;
  return x;
}

inline std::vector<vectord3> PositionsOf(const TXRay& x)
{
  std::vector<vectord3> out;
  for (const auto& p : x.Points) out.push_back({p->GetX(), p->GetY(), p->GetZ()});
  return out;
}
