#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"

// A template "Ceph" with the landmarks A, B, C, D, a dataset of it taken by a girl of ten,
// and helpers that add variables and analyses.
class TracingFixture {
public:
  TracingFixture();
  ~TracingFixture();

  // A variable "X Coordinate" of landmark A, with one norm for girls of any age when sd > 0.
  TXRVariable* XVariable(const std::string& name, double mean = 0, double sd = 0);
  TXRAnalysis* Analysis(const std::string& name, const std::vector<TXRayElement*>& variables);
  TXRayElement* Add(const std::string& name, TElementType kind);
  // Sets landmark i of the dataset.
  void Set(size_t i, double x, double y);

  TQXPatient patient;
  std::unique_ptr<TXRayType> t;
  std::unique_ptr<TXRay> set;
  TFormatSettings savedFormat;
};
