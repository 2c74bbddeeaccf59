/*
 * Builds a template with four landmarks and a dataset bound to it, starting from default display
 * settings and an empty set of tracing windows. The helpers add elements to that same template,
 * and the destructor takes everything down again, so that a test leaves no global state to the
 * next one.
 */
#include "ui/editors/support/tracing_fixture.h"

#include <gtest/gtest.h>

#include "document/elements/tracing_windows.h"
#include "document/elements/value_text.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"

TracingFixture::TracingFixture()
    : t(std::make_unique<TXRayType>()), savedFormat(ValueFormatSettings)
{
  // The initializer list has already copied the user's format into savedFormat, so the globals may
  // be overwritten from here on.
  ResetDisplayDefaults();
  ValueFormatSettings = TFormatSettings{};
  InstallTracingWindows({});
  t->name = "Ceph";
  for (const char* n : {"A", "B", "C", "D"}) t->AddElement(n, xrDigPoint);
  t->RebuildWorkingCopies();
  set = std::make_unique<TXRay>();
  set->xRType = t.get();
  set->InitializeType();
  set->parent = &patient;
  patient.Sex = true;
  patient.DateOfBirth = 30000;
  // Ten mean years after birth: 30000 + 3652.425 = 33652.425.
  set->DateTaken = 30000 + 10 * 365.2425;
}

TracingFixture::~TracingFixture()
{
  // The dataset holds a plain pointer to the template, so it goes first.
  set.reset();
  t.reset();
  InstallTracingWindows({});
  ValueFormatSettings = savedFormat;
}

TXRayElement* TracingFixture::Add(const std::string& name, TElementType kind)
{
  t->AddElement(name, kind);
  return t->FindElement(name, kind);
}

TXRVariable* TracingFixture::XVariable(const std::string& name, double mean, double sd)
{
  auto* v = static_cast<TXRVariable*>(Add(name, xrVariable));
  v->SetKind(VarKindOfName("X Coordinate"));
  v->SetRef(0, t->DigPointAt(0));
  if (sd > 0)
    v->femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{0, 100, mean, sd}));
  return v;
}

TXRAnalysis* TracingFixture::Analysis(const std::string& name,
                                      const std::vector<TXRayElement*>& variables)
{
  auto* a = static_cast<TXRAnalysis*>(Add(name, xrAnalysis));
  a->points = variables;
  return a;
}

void TracingFixture::Set(size_t i, double x, double y)
{
  set->Points.at(i)->SetXYZ(x, y, 0);
}
