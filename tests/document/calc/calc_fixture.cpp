/*
 * Builds the template, dataset and variables that the calculation tests share, computes a variable
 * after moving the dataset's coordinates into the template, and puts the global value format back
 * at the end.
 */
#include "calc_fixture.h"

#include <cmath>

#include <gtest/gtest.h>

#include "document/elements/tracing_windows.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"

CalcFixture::CalcFixture() : t(std::make_unique<TXRayType>())
{
  ResetDisplayDefaults();
  ValueFormatSettings = TFormatSettings{};
  InstallTracingWindows({.context = &context});
  t->name = "Ceph";
  for (const char* n : {"A", "B", "C", "D"}) t->AddElement(n, xrDigPoint);
  t->RebuildWorkingCopies();
  set = MakeDataset(*t);
  set->parent = &patient;
}

CalcFixture::~CalcFixture()
{
  // The installed windows hold a pointer to this object's context, so they are replaced before it
  // is destroyed.
  InstallTracingWindows({});
  ValueFormatSettings = savedFormat;
  // The dataset points to the template through xRType, so it goes first.
  set.reset();
  t.reset();
}

std::unique_ptr<TXRay> CalcFixture::MakeDataset(TXRayType& of)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &of;
  d->InitializeType();
  return d;
}

TXRVariable* CalcFixture::Var(const std::string& name, const std::string& kind,
                              std::initializer_list<TXRayElement*> refs)
{
  t->AddElement(name, xrVariable);
  auto* v = static_cast<TXRVariable*>(t->Variables.back().get());
  const int k = VarKindOfName(kind);
  EXPECT_GE(k, 0) << kind;
  v->SetKind(k);
  int i = 0;
  for (TXRayElement* e : refs) v->SetRef(i++, e);
  return v;
}

TXRVariable* CalcFixture::Calc(TXRVariable* v)
{
  // The variable refers to the template's landmarks, so they must hold this dataset's coordinates
  // before it computes.
  set->TransferTo();
  v->calcValue(set.get());
  return v;
}

double CalcFixture::Value(TXRVariable* v)
{
  double x = NAN;
  EXPECT_TRUE(v->GetValid()) << v->name;
  EXPECT_TRUE(TryTextToValue(v->GetValue(), x)) << v->name << ": " << v->GetValue();
  return x;
}
