// Reads a generated patients file of about 200 MB with TqxSAX, and runs
// "xmllint --stream --noout" on the same file as a whole process for comparison.
// Both report bytes per second. The file is written to /tmp once and kept.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include "framework/xml/qx_sax.h"

extern char** environ;

namespace {

const char* const kFile = "/tmp/morvane_bench_patients.xml";
constexpr std::uintmax_t kMinimumSize = 200u << 20;

void WriteDataset(std::ofstream& out, int patient, int dataset)
{
  out << "    <dataset type=\"Lateral ceph &amp; soft tissue\" date=\"2021-03-0" << 1 + dataset % 9
      << "\" magnification=\"1.1\" drawStyle=\"2\">\n      <points>\n";
  for (int p = 0; p < 80; ++p)
    out << "        <point id=\"" << p << "\" x=\"" << 100 + (patient * 7 + p * 13) % 900 << "."
        << p % 100 << "\" y=\"" << 50 + (patient * 3 + p * 29) % 700 << ".25\" z=\"0\"/>\n";
  out << "      </points>\n      <curves>\n";
  for (int c = 0; c < 6; ++c) {
    out << "        <curve id=\"" << c << "\">\n";
    for (int p = 0; p < 25; ++p)
      out << "          <point x=\"" << 200 + c * 10 + p << ".5\" y=\"" << 300 + p * 3
          << ".75\" z=\"0\"/>\n";
    out << "        </curve>\n";
  }
  out << "      </curves>\n      <comments>Class II division 1 &lt;check&gt; "
         "\xC3\xA9valuation</comments>\n"
      << "    </dataset>\n";
}

const std::string& PatientsFile()
{
  static const std::string path = [] {
    std::error_code ec;
    if (std::filesystem::file_size(kFile, ec) < kMinimumSize || ec) {
      std::ofstream out(kFile, std::ios::binary | std::ios::trunc);
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n";
      for (int patient = 0; out.tellp() < static_cast<std::streamoff>(kMinimumSize); ++patient) {
        out << "  <patient ID=\"" << 100000 + patient << "\" name=\"M\xC3\xBCller, Anna " << patient
            << "\" birthDate=\"1980-01-02\" sex=\"F\">\n";
        for (int d = 0; d < 3; ++d) WriteDataset(out, patient, d);
        out << "  </patient>\n";
      }
      out << "</patients>\n";
    }
    return std::string(kFile);
  }();
  return path;
}

void BM_TqxSAX_PatientsFile(benchmark::State& state)
{
  const std::string& path = PatientsFile();
  const auto size = std::filesystem::file_size(path);
  int64_t points = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& tag) {
      if (tag.TagType == tagFull && tag.Name == "point" &&
          s.XMLStack.DelimitedText() == "patients patient dataset points")
        points += !tag.Attributes->Values("x").empty();
    });
    sax.ParseStream(&in);
  }
  benchmark::DoNotOptimize(points);
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void BM_xmllint_stream_PatientsFile(benchmark::State& state)
{
  const std::string& path = PatientsFile();
  const auto size = std::filesystem::file_size(path);
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>("xmllint"), const_cast<char*>("--stream"),
                    const_cast<char*>("--noout"), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("xmllint failed or is not installed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}

}  // namespace

BENCHMARK(BM_TqxSAX_PatientsFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_xmllint_stream_PatientsFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

BENCHMARK_MAIN();
