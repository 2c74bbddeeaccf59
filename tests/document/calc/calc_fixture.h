#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "support/fixed_tracing_context.h"

// A template "Ceph" with the landmarks A, B, C, D and a dataset of it taken by a
// patient; variables are added by name and kind. The dataset's coordinates are
// transferred before each computation.
class CalcFixture {
public:
  CalcFixture();
  ~CalcFixture();

  // Sets landmark i of the dataset (2D: z = 0).
  void Set(size_t i, double x, double y, double z = 0) { set->Points.at(i)->SetXYZ(x, y, z); }
  void Invalidate(size_t i) { set->Points.at(i)->SetValid(false); }
  TDigPoint* L(size_t i) { return t->DigPointAt(i); }
  TXRVariable* Var(const std::string& name, const std::string& kind,
                   std::initializer_list<TXRayElement*> refs = {});
  // Transfers the dataset and computes the variable.
  TXRVariable* Calc(TXRVariable* v);
  // Number of the variable's value (fails the test when it is not one).
  double Value(TXRVariable* v);
  // A second dataset of the same template with landmarks copied from this one's.
  std::unique_ptr<TXRay> MakeDataset(TXRayType& of);

  TFixedTracingContext context;
  TQXPatient patient;
  std::unique_ptr<TXRayType> t;
  std::unique_ptr<TXRay> set;
  TFormatSettings savedFormat = ValueFormatSettings;
};
