/*
 * Puts up a 640 x 480 display at a fixed monitor scale, builds small tracings for it and measures
 * the ink in its bitmap. Tests make a patient and a template first, then join them with Dataset();
 * the ink helpers read pixels through Px().
 */
#include "display_fixture.h"

#include <QApplication>

#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "framework/graphics/drawing_defaults.h"

void DisplayTest::SetUp()
{
  // The scale is a global, so the old value is kept for TearDown().
  savedPpmm_ = MonitorPixelsPerMM;
  MonitorPixelsPerMM = 4.0;
  display = std::make_unique<TDisplay2D>(patients);
  display->InstallLinks({.layers = noLayers, .zoomBox = zoomBox});
  display->resize(640, 480);
  display->show();
  // Handles the pending show and resize events before the view is positioned.
  QApplication::processEvents();
  display->ZoomCenterInDisplay(1000, 0, 0);
}

void DisplayTest::TearDown()
{
  display.reset();
  MonitorPixelsPerMM = savedPpmm_;
}

TXRayType& DisplayTest::LineTemplate(const std::vector<vectord3>& points, uint32_t color,
                                     float penWidth)
{
  auto t = std::make_unique<TXRayType>();
  t->name = "Lines";
  for (size_t i = 0; i < points.size(); ++i) {
    t->AddElement("P" + std::to_string(i), xrDigPoint);
    t->DigPointAt(i)->is3D = false;
    t->DigPointAt(i)->SetXYZ(points[i][0], points[i][1], 0);
  }
  // Three points give P0 to P2 and lines L0 and L1. Writing i + 1 < size() also keeps an empty
  // list from wrapping below zero.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    t->AddElement("L" + std::to_string(i), xrDrawing);
    auto& g = static_cast<TXRGraphic&>(*t->Xgraphics.back());
    g.SetGraphicKind(gk_Line);
    g.points = {t->DigPointAt(i), t->DigPointAt(i + 1)};
    g.color = int32_t(color);
    g.penWidth = penWidth;
  }
  t->RebuildWorkingCopies();
  templates.push_back(std::move(t));
  // Later growth of the vector moves only the pointers, so this reference stays valid.
  return *templates.back();
}

TXRay& DisplayTest::Dataset(TQXPatient& patient, TXRayType& t, const std::vector<vectord3>& points)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  d->InitializeType();
  // The list must not be longer than the template's landmarks.
  for (size_t i = 0; i < points.size(); ++i) d->Points[i]->SetXYZ(points[i][0], points[i][1], 0);
  TXRay& dataset = *d;
  patient.InsertChildLastPos(std::move(d));
  return dataset;
}

TQXPatient& DisplayTest::Patient()
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient& p = *patient;
  patients.PlacePatient(patients.EmptyPlaceAtBelow(0), patient);
  return p;
}

int DisplayTest::InkInRow(int y, int x0, int x1) const
{
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += Px(x, y) != kWhite;
  return n;
}

std::pair<int, int> DisplayTest::RunAround(int x, int y) const
{
  // On ink, the run grows both ways until white or the bitmap edge: ink in columns 40 to 440 gives
  // {40, 440}.
  if (Px(x, y) == kWhite) return {-1, -1};
  const int w = display->DisplayBitmap().Width();
  int first = x, last = x;
  while (first > 0 && Px(first - 1, y) != kWhite) --first;
  while (last + 1 < w && Px(last + 1, y) != kWhite) ++last;
  return {first, last};
}
