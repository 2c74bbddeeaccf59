/*
 * Builds a valid file of three patients in memory, damages a copy of it in each round and feeds
 * the result to two readers. LoadFromXMLFile reads the bytes from disk, while
 * IndexPositionInXMLFile searches the same bytes in memory. Both may fail, but only in the ways
 * checked here.
 */
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "file_test_support.h"
#include "test_records.h"

namespace {

// Damaged copies of a real patients file: the reader and the block locator must end
// with a result or a clear error, never a crash. MORVANE_FUZZ_ITERATIONS and MORVANE_FUZZ_SEED run
// longer or other mutations.
TEST(ReaderFuzz, DamagedFilesNeverCrash)
{
  RegisterTestRecordTypes();
  TempFolder folder;
  std::vector<std::unique_ptr<TQXPatient>> patients;
  for (int i = 1; i <= 3; ++i) {
    patients.push_back(MakePatient(std::to_string(i), "P&" + std::to_string(i)));
    patients.back()->AddChild(&NewRecord<TTestMesh>)->fileName = "objs/m.ply";
    patients.back()->AddChild(&NewRecord<TTestImage>);
    patients.back()->AddChild(&NewRecord<TTestSoftBody>);
  }
  std::string seed = PatientsFileBytes({patients[0].get(), patients[1].get(), patients[2].get()},
                                       TTextEncoding::UTF8());
  // The first closing tag belongs to the first patient, so that one gets the extra element. The
  // tag must be present with its leading tab, since insert throws when find returns npos.
  seed.insert(seed.find("\t</patient>"),
              "\t\t<dataset file=\"a.qxrx\"><point>1 2</point></dataset>\n");

  const char* env = std::getenv("MORVANE_FUZZ_ITERATIONS");
  const int iterations = env ? std::atoi(env) : 400;
  const char* seedEnv = std::getenv("MORVANE_FUZZ_SEED");
  // The fixed default seed makes an ordinary run repeat the same sequence of damage.
  std::mt19937 rng(seedEnv ? static_cast<unsigned>(std::atol(seedEnv)) : 20261213u);
  const std::string file = folder.File("fuzz.xml");
  const std::string specials = "<>/&\"'=! \n\t?-";
  for (int it = 0; it < iterations; ++it) {
    std::string bytes = seed;
    const int edits = 1 + static_cast<int>(rng() % 4);
    // Cutting at position 0 empties the text, and a further edit would then take a remainder by
    // zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = rng() % bytes.size();
      switch (rng() % 5) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes.resize(at); break;
        // Up to 39 bytes go; erase stops at the end of the text, so a count that reaches too far
        // is harmless.
        case 2: bytes.erase(at, rng() % 40); break;
        case 3: bytes.insert(at, bytes.substr(rng() % bytes.size(), rng() % 60)); break;
        default: bytes.insert(at, 1, specials[rng() % specials.size()]); break;
      }
    }
    WriteBytes(file, bytes);
    for (int index = 1; index <= 3; ++index) {
      // A new patient for each load keeps one damaged read from affecting the next.
      TQXPatient p;
      const int32_t result = p.LoadFromXMLFile(file, index);
      ASSERT_TRUE(result == 0 || result == -1);
      if (result == -1) {
        EXPECT_NE(p.LastReadError.find(file), std::string::npos) << p.LastReadError;
      }
    }
    const TTextEncoding* encoding = nullptr;
    int32_t index;
    int64_t patientsPos, start, end;
    std::string error;
    // The positions are checked only when the search succeeds with an index above 0. They must
    // then form an ordered range inside the text.
    if (patients[1]->IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end, true,
                                            error) &&
        index > 0) {
      ASSERT_LE(start, end);
      ASSERT_LE(end, static_cast<int64_t>(bytes.size()));
    }
  }
}

}  // namespace
