/*
 * Builds the small document the tool tests work on and the fake host that links it to the tools.
 * The host's constructor makes the template, then a patient whose single dataset is initialised
 * from it and made current. Menu and magnification requests are recorded, while movements are
 * passed on to be committed; Point and Vertex read coordinates back.
 */
#include "tools_fixture.h"

#include "app/commands/tracing/object_placement.h"
#include "app/display2d/tools/movement_commit.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

std::unique_ptr<TXRayType> MakeToolTemplate()
{
  auto t = std::make_unique<TXRayType>();
  t->name = "Tools";
  for (const char* name : {"A", "B", "C"}) {
    t->AddElement(name, xrDigPoint);
    t->DigPointAt(t->DigPoints.size() - 1)->is3D = false;
  }
  t->DigPointAt(0)->SetXYZ(100, 100, 0);
  t->DigPointAt(1)->SetXYZ(300, 100, 0);
  t->DigPointAt(2)->SetXYZ(100, 300, 0);
  t->AddElement("Arc", xrDigSnake);
  TDigSnake& arc = *t->DigSnakeAt(0);
  arc.AddPoint(0, 0, 0, -1);
  arc.AddPoint(10, 10, 0, -1);
  arc.AddPoint(20, 0, 0, -1);
  t->AddElement("Front", xrArea);
  t->AddElement("Back", xrArea);
  // Areas and the relationship point at elements the template already holds, so those must be
  // added first. Front is Areas[0] because it was added before Back.
  static_cast<TArea&>(*t->Areas[0]).points = {t->DigPointAt(0), &arc};
  static_cast<TArea&>(*t->Areas[1]).points = {t->DigPointAt(1)};
  t->AddElement("Soft", xrHardSoft);
  auto& soft = static_cast<TXRHardSoft&>(*t->HardSofts[0]);
  soft.Master = t->DigPointAt(0);
  soft.points = {t->DigPointAt(1)};
  soft.XPlus = soft.XMinus = 50;
  t->RebuildWorkingCopies();
  return t;
}

TFakeToolHost::TFakeToolHost() : type(MakeToolTemplate())
{
  auto p = std::make_unique<TQXPatient>();
  patient = p.get();
  patients.PlacePatient(0, p);
  auto d = std::make_unique<TXRay>();
  d->xRType = type.get();
  // Makes Points and Snakes from the type, so xRType has to be set before it and the coordinates
  // after.
  d->InitializeType();
  d->Points[0]->SetXYZ(100, 100, 0);
  d->Points[1]->SetXYZ(300, 100, 0);
  d->Points[2]->SetXYZ(100, 300, 0);
  TDigSnake& c = *d->Snakes[0];
  c.AddPoint(0, 0, 0, -1);
  c.AddPoint(10, 10, 0, -1);
  c.AddPoint(20, 0, 0, -1);
  c.isDirty = true;
  dataset = d.get();
  patient->InsertChildToChildren(std::move(d), 0);
  patients.SetCurrent(dataset);
}

TFakeToolHost::~TFakeToolHost()
{
  // Runs before the members are destroyed, so type, which the dataset points to, still exists
  // here.
  patients.RemovePatient(patient);
}

TShapeCanvas TFakeToolHost::DisplayCanvas()
{
  TShapeCanvas c;
  c.logicalPerPixel = CanvasUnitScale;
  return c;
}

void TFakeToolHost::DoTheMovement(TMovement& aM, TRadChild& aChild)
{
  CommitMovement(aM, aChild, patients.CurrentRadiograph);
}

bool TFakeToolHost::AskMagnification(const std::string& measured, double& magnification)
{
  asked.push_back(measured);
  // The typed value is handed over even when confirmMagnification is false, so only the return
  // value tells a refusal.
  magnification = typedMagnification;
  return confirmMagnification;
}

void TFakeToolHost::ShowToolMenu(int32_t x, int32_t y, const std::vector<TXRayElement*>& areas,
                                 bool shift)
{
  std::string m = std::to_string(x) + "," + std::to_string(y) + (shift ? " shift" : "");
  for (TXRayElement* a : areas) m += " " + a->name;
  menus.push_back(m);
}

TFloatPoint TFakeToolHost::Point(size_t i) const
{
  return {dataset->Points[i]->GetX(), dataset->Points[i]->GetY()};
}

TFloatPoint TFakeToolHost::Vertex(size_t j) const
{
  TXRPoint* p = dataset->Snakes[0]->activePoints[j];
  return {p->GetX(), p->GetY()};
}

TToolMouse Press(TMouseButton b, double x, double y, TMouseShift shift)
{
  // The pressed button is added to those the caller names: a left press with {.middle = true} has
  // both set.
  shift.left = shift.left || b == mbLeft;
  shift.right = shift.right || b == mbRight;
  shift.middle = shift.middle || b == mbMiddle;
  return {b, shift, int32_t(x), int32_t(y), x, y};
}

TToolMouse Drag(double x, double y, TMouseShift shift)
{
  // The button is mbLeft even for a hover; only shift tells whether one is held.
  return {mbLeft, shift, int32_t(x), int32_t(y), x, y};
}
