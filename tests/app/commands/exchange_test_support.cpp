/*
 * Builds what the exchange tests share: a template file copied into the test's own folder,
 * patients with datasets of that template, matching export options and a way to run Python
 * scripts. SetUp must have copied the file before Template is called, and AddDataset relies on
 * Template for the type of each new x-ray.
 */
#include "exchange_test_support.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"

void ExchangeTest::SetUp()
{
  CommandTest::SetUp();
  Write(templates.File("exchange.qxrx"),
        Read(std::string(MORVANE_TEST_DATA) + "/app/exchange/exchange_template.qxrx"));
}

TXRayType& ExchangeTest::Template()
{
  return *GetOrLoadType("Ceph Exchange", templates.File("exchange.qxrx"), true);
}

TXRay& ExchangeTest::AddDataset(TQXPatient& p, const std::vector<std::array<double, 2>>& mm)
{
  auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
  x.xRType = &Template();
  x.InitializeType();
  x.Initialize();
  // Coordinates are stored at ten times the millimetre value, so 10.25 becomes 102.5. Only the x
  // value is tested for NaN; points beyond the end of the list are left as initialized.
  for (size_t i = 0; i < mm.size(); ++i)
    if (!std::isnan(mm[i][0])) x.Points.at(i)->SetXYZ(mm[i][0] * 10, mm[i][1] * 10, 0);
  return x;
}

TQXPatient& ExchangeTest::OpenWorkedExample()
{
  TQXPatient& p = Open("P01", "Case 1");
  p.Sex = true;
  p.DateOfBirth = EncodeDate(2000, 1, 1);
  TXRay& x = AddDataset(p, {{10.25, -3.5}, {NAN, NAN}, {1.23456, 7}});
  x.DateTaken = EncodeDate(2012, 7, 1);
  return p;
}

TExportOptions ExchangeTest::ExampleOptions()
{
  TExportOptions o;
  o.templateName = "Ceph Exchange";
  o.id = o.name = o.age = o.sex = true;
  o.numbers = FileFormatSettings;
  o.dates = FileFormatSettings;
  return o;
}

std::string ExchangeTest::RunPython(const std::string& script)
{
  const std::string file = work.File("exchange_check.py");
  Write(file, script);
  // The deleter closes the pipe on return and the exit status is dropped, so a failed script shows
  // only through missing output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 " + file).c_str(), "r"),
                                             pclose);
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}
