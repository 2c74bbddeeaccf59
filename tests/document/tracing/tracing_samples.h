#pragma once

#include <memory>
#include <string>

#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/shapes2d/shape_canvas.h"

class TDigPoint;
class TDigSnake;

// A template "Ceph & <Test>" with the landmarks S (2D, 10 20), N (3D, 30 40 5) and Me (2D,
// invalid), the curve Profile (3 points), and the area Front holding S and Profile.
std::unique_ptr<TXRayType> MakeSampleTemplate();

// A dataset bound to the template with S at (x, y), N at (1, 2, 3), Me invalid and the
// curve digitized with the points (0 0 0) (1 1 0) (2 0 0).
std::unique_ptr<TXRay> MakeSampleDataset(TXRayType& t, double x = 100, double y = 200);

TDigPoint& Landmark(TXRayType& t, size_t i);
TDigSnake& Curve(TXRayType& t, size_t i);

// A canvas without a surface on which areas are hit within r tracing units (5 device
// pixels are r units at the scale of 10 logical units a tracing unit).
TShapeCanvas HitCanvas(int r);

// A whole XML template file: the root element around the template section.
std::string XmlTemplateFile(TXRayType& t);
// A whole text template file: name and version lines, then the template section.
std::string TextTemplateFile(TXRayType& t);
