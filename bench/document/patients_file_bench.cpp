/*
 * Times the patient class's own file operations on 10,000 patients: writing the whole file,
 * reading one patient by position, and replacing the block of one in the middle. A shared fixture
 * keeps all the patients in memory and can write them out at any time. The read and replace
 * benchmarks call that first, so neither depends on which benchmark ran before it.
 */
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "framework/text/date_time.h"

namespace {

constexpr int PatientCount = 10000;
constexpr int RecordsPerPatient = 10;

// The content follows from i alone, so every run measures the same data. Patient 1 has the ID
// "ID1" and ten records, folder_1/object_0.ply to folder_1/object_9.ply.
std::unique_ptr<TQXPatient> MakeBenchPatient(int i)
{
  auto p = std::make_unique<TQXPatient>();
  p->SetID("ID" + std::to_string(i));
  p->SetName("Patient number " + std::to_string(i));
  p->DateOfBirth = EncodeDate(1950 + i % 60, 1 + i % 12, 1 + i % 28);
  p->ObjectsFolder = "folder_" + std::to_string(i);
  for (int r = 0; r < RecordsPerPatient; ++r) {
    TRadChild* child = p->AddChild(&NewRecord<TGenericRecord>);
    child->fileName = "folder_" + std::to_string(i) + "/object_" + std::to_string(r) + ".ply";
    child->theMatrix[12] = 0.123456789012345 * (i + r);
    child->theMatrix[13] = -1.5 * r;
  }
  return p;
}

struct TBenchFile {
  std::filesystem::path folder;
  std::string fileName;
  std::vector<std::unique_ptr<TQXPatient>> patients;

  TBenchFile()
  {
    folder = std::filesystem::temp_directory_path() / "morvane_patients_bench";
    std::filesystem::create_directories(folder);
    fileName = (folder / "patients.xml").string();
    // Patient number i sits at patients[i - 1], while positions in the file count from 1.
    for (int i = 1; i <= PatientCount; ++i) patients.push_back(MakeBenchPatient(i));
  }
  ~TBenchFile() { std::filesystem::remove_all(folder); }

  // Both the conversion to XML and the replacement of the file on disk happen here, so
  // BM_WriteWholeFile times the two together.
  void Write() const
  {
    std::string bytes;
    TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
    for (const auto& p : patients) p->WriteXMLStream(bytes, TTextEncoding::UTF8());
    TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
    ReplaceFileAtomically(fileName, bytes);
  }
};

TBenchFile& Bench()
{
  static TBenchFile bench;
  return bench;
}

void BM_WriteWholeFile(benchmark::State& state)
{
  Bench();  // building the patients in memory is not timed
  for (auto _ : state) Bench().Write();
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(Bench().fileName)) / 1e6;
}

void BM_ReadPatient(benchmark::State& state)
{
  Bench().Write();
  const int index = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new object for each pass keeps records of an earlier read out of the ChildCount() check.
    // Its construction and destruction are timed with the read.
    TQXPatient p;
    if (p.LoadFromXMLFile(Bench().fileName, index) != 0 || p.ChildCount() != RecordsPerPatient)
      state.SkipWithError("read failed");
  }
}

void BM_ReplaceMiddlePatient(benchmark::State& state)
{
  Bench().Write();
  // Index 5000 in the vector is patient number 5001, which is why the check below expects file
  // position PatientCount / 2 + 1.
  TQXPatient& middle = *Bench().patients[PatientCount / 2];
  for (auto _ : state) {
    std::string bytes, error;
    const TTextEncoding* encoding = nullptr;
    int32_t index;
    int64_t patientsPos, start, end;
    // Read afresh in each pass, since the previous pass changed the file. start and end are
    // positions in exactly these bytes, so the search and the replacement must use the same copy.
    TryReadWholeFile(Bench().fileName, bytes);
    if (!middle.IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end, true,
                                       error) ||
        index != PatientCount / 2 + 1) {
      state.SkipWithError("patient not found");
      break;
    }
    // Gives each pass a block with changed content to write. The change stays in the shared
    // in-memory patient, so later calls of Write() include it.
    middle.Child(0)->theMatrix[14] += 1.0;
    middle.SaveToXMLFileReplace(Bench().fileName, bytes, *encoding, start, end);
  }
}

}  // namespace

BENCHMARK(BM_WriteWholeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPatient)->Arg(PatientCount / 2)->Arg(PatientCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceMiddlePatient)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
