/*
 * Times the two directions of dataset exchange: delimited lines imported into a new patients file,
 * and such a file exported to delimited text, each with 1,000 and 10,000 rows. Both draw on one
 * shared fixture, built on first use, that holds a ten-point template, generates the input lines
 * and owns the temporary folder. The export benchmark makes its own input by running the import
 * before its timed loop, so it doesn't need the import benchmark to have run. Each timed pass
 * compares the number of datasets handled with the number asked for, and a mismatch is reported as
 * an error instead of a time.
 */
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/commands/exchange/dataset_import.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/exchange/export_writer.h"
#include "document/patient/file_replace.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"

namespace {

constexpr int PointCount = 10;

// A template of ten 2D points in a templates folder of its own, and the import lines of
// up to 10,000 datasets.
struct TBenchFolder {
  std::filesystem::path folder;
  std::string templateFile;
  TXRayType type;

  // The order matters: the template file has to be on disk before ReadFromFile parses it into
  // type, which both benchmarks then share.
  TBenchFolder()
  {
    folder = std::filesystem::temp_directory_path() / "morvane_exchange_bench";
    std::filesystem::create_directories(folder);
    templateFile = (folder / "bench.qxrx").string();
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patientTemplate name=\"Bench\">\n"
        "<template name=\"Bench\">\n<image type=\"bitmap\"><imageData></imageData></image>\n";
    for (int i = 1; i <= PointCount; ++i)
      xml += "<element type=\"DigPoint\" idx=\"" + std::to_string(i) + "\"><name>P" +
             std::to_string(i) +
             "</name><coords x=\"nil\" y=\"nil\"/><type>Normal</type>"
             "<typeParams d3=\"0\" aux1=\"0\" aux2=\"0\"/></element>\n";
    xml += "</template>\n</patientTemplate>\n";
    ReplaceFileAtomically(templateFile, xml);
    // TemplatePath is state of the whole process, so from here on the templates folder is the
    // bench folder for both benchmarks.
    TemplatePath = folder.string();
    RegisterDatasetRecordKind();
    type.FileName = templateFile;
    type.ReadFromFile(templateFile);
  }
  ~TBenchFolder() { std::filesystem::remove_all(folder); }

  // Each line has seven leading fields and then an x and a y for each of the ten points, 27
  // tab-separated fields in all. The result depends only on n, and the IDs are unique within it.
  std::vector<std::string> Lines(int n) const
  {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
      std::string line = "ID" + std::to_string(i) + "\tName " + std::to_string(i) +
                         "\tF\t2000-01-01\t2010-06-01\tnone\t0";
      // Row 100, point index 3: x is 100 % 97 + 3 * 0.25 = 3.75 and y is -3 - 0.5 = -3.5, written
      // by std::to_string as 3.750000 and -3.500000. The x values repeat every 97 rows; the y
      // values are the same in every row.
      for (int p = 0; p < PointCount; ++p)
        line += "\t" + std::to_string(i % 97 + p * 0.25) + "\t" + std::to_string(-p - 0.5);
      lines.push_back(line);
    }
    return lines;
  }
};

TBenchFolder& Bench()
{
  // Built at the first call and destroyed at program exit, when its destructor deletes the folder
  // with all the files in it.
  static TBenchFolder bench;
  return bench;
}

TImportOptions Options()
{
  TImportOptions o;
  o.numbers = FileFormatSettings;
  o.dates = FileFormatSettings;
  return o;
}

// Lines of delimited text into a new patients file.
void BM_ImportDatasets(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = Bench().Lines(n);
  const std::string file = (Bench().folder / "import.xml").string();
  for (auto _ : state) {
    state.PauseTiming();
    // The file left by the previous pass is deleted off the clock, so each pass starts without an
    // output file.
    std::filesystem::remove(file);
    state.ResumeTiming();
    if (ImportDatasets(lines, Bench().type, Options(), file, {}).processed != n)
      state.SkipWithError("import failed");
  }
}

// Every patient of a patients file to a delimited text file.
void BM_ExportDatasets(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  // The row count is part of the name, so the runs of 1,000 and 10,000 rows have separate inputs.
  // The library may call this function several times while it settles on an iteration count, hence
  // the removal before the import below.
  const std::string in = (Bench().folder / ("export_in_" + std::to_string(n) + ".xml")).string();
  const std::string out = (Bench().folder / "export.txt").string();
  std::filesystem::remove(in);
  ImportDatasets(Bench().Lines(n), Bench().type, Options(), in, {});
  std::vector<int32_t> records(static_cast<size_t>(n));
  // Records are numbered from 1: for n = 1000 the list is 1 to 1000, which selects every patient
  // of the input.
  std::iota(records.begin(), records.end(), 1);
  TExportOptions o;
  o.templateName = "Bench";
  o.id = o.name = o.age = true;
  o.numbers = o.dates = FileFormatSettings;
  for (auto _ : state) {
    // A new writer for each pass makes Count() cover that pass alone. Its construction, the
    // headers and the final write to disk are all part of the measured time.
    TTextExportWriter writer(o);
    writer.WriteHeaders(&Bench().type);
    std::string error;
    ExportFromPatientFile(in, records, o, writer, {}, error);
    writer.Finish(out);
    if (writer.Count() != n) state.SkipWithError("export failed");
  }
}

}  // namespace

BENCHMARK(BM_ImportDatasets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDatasets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
