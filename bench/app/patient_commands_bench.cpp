/*
 * Times opening one patient of a 10,000-patient file into a slot, and saving an open patient back
 * into that file, through the same command functions the program uses. Each is run for the first,
 * middle and last row, which shows how the cost depends on the position in the file. Both share
 * one file, written on first use; saving rewrites it in place, so later runs work on the saved
 * file. TYes stands in for the user, so no question makes a run wait.
 */
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/commands/patient_open.h"
#include "app/commands/patient_questions.h"
#include "app/commands/patient_save.h"
#include "app/state/open_patients.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "framework/text/date_time.h"

namespace {

constexpr int PatientCount = 10000;
constexpr int RecordsPerPatient = 10;

// Answers every question with yes and keeps no message.
class TYes : public TPatientQuestions {
public:
  bool AskToSave(TQXPatient&, TRadChild*, TSaveDlgMode, TCallMode) override { return true; }
  bool ConfirmOverwritePatient(const std::string&) override { return true; }
  bool ConfirmReplaceObjectFiles(const std::string&) override { return true; }
  bool ConfirmSaveWithoutObjects() override { return true; }
  bool AskYesNo(const std::string&, const std::string&, bool) override { return true; }
  void ShowMessage(const std::string&, const std::string&, bool) override {}
};

struct TBenchFile {
  std::filesystem::path folder;
  std::string fileName;

  TBenchFile()
  {
    folder = std::filesystem::temp_directory_path() / "morvane_patient_commands_bench";
    std::filesystem::create_directories(folder);
    fileName = (folder / "patients.xml").string();
    // The whole file is composed in this string, head, patients and tail in that order, and
    // reaches the disk in one write at the end. Only one patient object exists at a time.
    std::string bytes;
    TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
    for (int i = 1; i <= PatientCount; ++i) {
      TQXPatient p;
      p.SetID("ID" + std::to_string(i));
      p.SetName("Patient number " + std::to_string(i));
      // The remainders keep month in 1 to 12 and day in 1 to 28, so each date is valid in any
      // month. Patient 10000 gets 1950 + 40, month 1 + 4 and day 1 + 4: 5 May 1990.
      p.DateOfBirth = EncodeDate(1950 + i % 60, 1 + i % 12, 1 + i % 28);
      p.ObjectsFolder = "folder_" + std::to_string(i);
      for (int r = 0; r < RecordsPerPatient; ++r) {
        TRadChild* child = p.AddChild(&NewRecord<TGenericRecord>);
        child->fileName = p.ObjectsFolder + "/object_" + std::to_string(r) + ".ply";
        // A factor with many decimals gives the matrices long numbers to write and parse, rather
        // than short ones such as 0 or 1.
        child->theMatrix[12] = 0.123456789012345 * (i + r);
      }
      p.WriteXMLStream(bytes, TTextEncoding::UTF8());
    }
    TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
    ReplaceFileAtomically(fileName, bytes);
  }
  ~TBenchFile() { std::filesystem::remove_all(folder); }
};

TBenchFile& Bench()
{
  static TBenchFile bench;
  return bench;
}

// Opening the patient of a row into a slot, and closing it again (not timed).
void BM_OpenPatient(benchmark::State& state)
{
  Bench();  // writing the file is not timed
  TYes yes;
  TOpenPatients open;
  const int32_t row = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // Rows count from 1, so the argument PatientCount means the last patient. A result of 1 means
    // the one requested row was opened.
    if (MainOpenPatientArray(open, &yes, Bench().fileName, {row}, true) != 1)
      state.SkipWithError("open failed");
    state.PauseTiming();
    // Emptying slot 0 gives the next pass the same starting state, and keeps patients from piling
    // up in open.
    open.RemovePatient(open.Slot(0));
    state.ResumeTiming();
  }
}

// Saving an open patient back over its block: one read and one rewrite of the file.
void BM_SavePatient(benchmark::State& state)
{
  TYes yes;
  TOpenPatients open;
  const int32_t row = static_cast<int32_t>(state.range(0));
  // Opened once, outside the timed loop: each pass saves the same patient again. The early return
  // matters because the loop uses Slot(0), which is filled by this call.
  if (MainOpenPatientArray(open, &yes, Bench().fileName, {row}, true) != 1) {
    state.SkipWithError("open failed");
    return;
  }
  for (auto _ : state)
    if (!SavePatientComplete(yes, open.Slot(0), false, true, true, false))
      state.SkipWithError("save failed");
  // Taken after the loop, so it is the size of the file as last saved, in millions of bytes.
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(Bench().fileName)) / 1e6;
}

BENCHMARK(BM_OpenPatient)
    ->Arg(1)
    ->Arg(PatientCount / 2)
    ->Arg(PatientCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePatient)
    ->Arg(1)
    ->Arg(PatientCount / 2)
    ->Arg(PatientCount)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
