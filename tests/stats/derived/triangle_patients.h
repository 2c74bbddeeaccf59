#pragma once
// Patients files and old datasets files of the triangles of triangles.txt (template
// "Ceph Exchange": points S, N, Ar, the shape "Triangle", the analysis "Basic"), for the
// runs of the batch dialogs.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/xml/text_encoding.h"
#include "stats/stats_reference.h"
#include "support/exchange_template.h"
#include "support/temp_folder.h"

class TrianglePatientsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedTemplatePath_ = TemplatePath;
    TemplatePath = templates_.Str();
    RegisterDatasetRecordKind();
    type_ = InstallExchangeTemplate();
    ASSERT_NE(type_, nullptr);
    configs_ = LoadReference("triangles")["configs"];
    ref_ = LoadReference("batch_runs");
  }
  void TearDown() override
  {
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
  }

  // Triangle c as a dataset of p (template units; a NaN point left undigitized).
  TXRay& AddTriangle(TQXPatient& p, size_t c, double dateTaken = 0)
  {
    auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    x.DateTaken = dateTaken;
    for (size_t k = 0; k < 3; ++k)
      if (!std::isnan(configs_[c][2 * k]))
        x.Points.at(k)->SetXYZ(configs_[c][2 * k] * 10, configs_[c][2 * k + 1] * 10, 0);
    return x;
  }
  // A patients file of one patient per group, named as given, holding its triangles taken
  // on the days 2, 4, ... in order (dates are stored as whole days).
  std::string WritePatients(const std::string& name,
                            const std::vector<std::pair<std::string, std::vector<size_t>>>& groups)
  {
    std::string block;
    for (const auto& [patientName, triangles] : groups) {
      TQXPatient p;
      p.SetName(patientName);
      double day = 0;
      for (size_t c : triangles) AddTriangle(p, c, day += 2);
      p.WriteXMLStream(block, TTextEncoding::UTF8());
    }
    const std::string file = work_.File(name);
    EXPECT_EQ(TQXPatient::SaveBlockToXMLFileCreate(file, block, TTextEncoding::UTF8()), 0);
    return file;
  }
  // One patient "Case i" per triangle i (from 1).
  std::string WriteCases()
  {
    std::vector<std::pair<std::string, std::vector<size_t>>> groups;
    for (size_t c = 0; c < configs_.size(); ++c) groups.push_back({"Case " + std::to_string(c + 1), {c}});
    return WritePatients("cases.xml", groups);
  }
  // An old datasets file of the triangles, each named "Triangle c".
  std::string WriteCsv(const std::string& name, const std::vector<size_t>& triangles)
  {
    std::string lines;
    TQXPatient holder;
    for (size_t c : triangles) {
      TXRay& x = AddTriangle(holder, c);
      x.name = "Triangle " + std::to_string(c);
      lines += CsvDatasetLine(x);
    }
    const std::string file = work_.File(name);
    WriteFileAtomically(file, lines);
    return file;
  }
  // Expects the points of x (template units) to be the row of coordinates.
  static void ExpectPoints(TXRay& x, const T1DRealVector& row, double tolerance, const std::string& what)
  {
    for (size_t c = 0; c < 6; ++c) {
      TDigPoint& p = *x.Points.at(c / 2);
      EXPECT_NEAR(c % 2 ? p.GetY() : p.GetX(), row[c], tolerance) << what << " coordinate " << c;
    }
  }

  TempFolder templates_, work_;
  TXRayType* type_ = nullptr;
  T2DRealArray configs_;
  std::map<std::string, T2DRealArray> ref_;

private:
  std::string savedTemplatePath_;
};
