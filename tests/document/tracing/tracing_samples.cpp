/*
 * Builds small tracing records in memory and wraps a template's saved section into a whole file.
 * Elements are reached by index in the order they were added, so 0 is S and 1 is N. Datasets point
 * at the template they are given, so several can share one.
 */
#include "tracing_samples.h"

#include "document/elements/area_protocol.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/files/streams.h"
#include "framework/xml/xml_escape.h"

TDigPoint& Landmark(TXRayType& t, size_t i)
{
  return *t.DigPointAt(i);
}
TDigSnake& Curve(TXRayType& t, size_t i)
{
  return *t.DigSnakeAt(i);
}

std::unique_ptr<TXRayType> MakeSampleTemplate()
{
  auto t = std::make_unique<TXRayType>();
  t->name = "Ceph & <Test>";
  t->SetIconData({}, false);  // the sample files hold no picture
  t->AddElement("S", xrDigPoint);
  t->AddElement("N", xrDigPoint);
  t->AddElement("Me", xrDigPoint);
  t->AddElement("Profile", xrDigSnake);
  t->AddElement("Front", xrArea);
  Landmark(*t, 0).is3D = false;
  Landmark(*t, 0).SetXYZ(10, 20, 0);
  Landmark(*t, 1).SetXYZ(30, 40, 5);
  Landmark(*t, 2).is3D = false;
  Landmark(*t, 2).SetValid(false);
  TDigSnake& c = Curve(*t, 0);
  c.AddPoint(1, 2, 0, -1);
  c.AddPoint(3, 4, 0, -1);
  c.AddPoint(5, 6, 0, -1);
  auto& area = static_cast<TArea&>(*t->Areas[0]);
  area.points = {&Landmark(*t, 0), &c};
  t->RebuildWorkingCopies();
  return t;
}

std::unique_ptr<TXRay> MakeSampleDataset(TXRayType& t, double x, double y)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  // Needs xRType set first; the lines below already index Points and Snakes.
  d->InitializeType();
  d->Points[0]->SetXYZ(x, y, 0);
  d->Points[1]->SetXYZ(1, 2, 3);
  TDigSnake& c = *d->Snakes[0];
  c.AddPoint(0, 0, 0, -1);
  c.AddPoint(1, 1, 0, -1);
  c.AddPoint(2, 0, 0, -1);
  // Marks the curve as digitized; while this is false the 3D markers show none of its vertices.
  c.isDirty = true;
  return d;
}

TShapeCanvas HitCanvas(int r)
{
  TShapeCanvas c;
  // For r = 3 and a scale of 10 this gives 6, so 5 pixels span 30 logical units, or 3 tracing
  // units.
  c.logicalPerPixel = 2.0 * r * CanvasUnitScale / 10;
  return c;
}

std::string XmlTemplateFile(TXRayType& t)
{
  MemoryStream s;
  // The sample name holds & and <, which would break the attribute unescaped.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patientTemplate name=\"" +
                           XMLEscape(t.name) + "\">\n";
  s.WriteBuffer(head.data(), int64_t(head.size()));
  t.SaveToQXRXFile(s, 1);
  const std::string tail = "</patientTemplate>\n";
  s.WriteBuffer(tail.data(), int64_t(tail.size()));
  return s.Bytes();
}

std::string TextTemplateFile(TXRayType& t)
{
  return t.name + "\r\nVersion 4.0\r\n" + t.TextTemplateSection();
}
