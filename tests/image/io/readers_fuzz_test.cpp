/*
 * Feeds randomly damaged files to the PGM and imaging plate readers. Mutate applies a few small
 * edits to a valid seed, and Fuzz passes the result to the reader and accepts two outcomes:
 * samples that exactly fill the announced size, or an EImageError.
 */
#include <random>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/io/imaging_plate_raw.h"
#include "image/io/io_test_support.h"
#include "image/io/pgm_format.h"
#include "platform/bitmap.h"

namespace {

// One random edit: a changed byte, a digit, a cut, an inserted or removed run.
std::string Mutate(std::string bytes, std::mt19937& random)
{
  const int edits = 1 + static_cast<int>(random() % 4);
  // A cut or removal can empty the string, and a position modulo a size of zero is undefined, so
  // the loop stops there.
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const size_t at = random() % bytes.size();
    switch (random() % 6) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      case 1: bytes[at] = static_cast<char>('0' + random() % 10); break;
      case 2: bytes.resize(at); break;
      case 3: bytes.insert(at, std::string(1 + random() % 8, static_cast<char>(random()))); break;
      case 4: bytes.erase(at, 1 + random() % 8); break;
      default: bytes[at] ^= static_cast<char>(1u << (random() % 8)); break;
    }
  }
  return bytes;
}

// Runs the reader on mutations of each seed: every read must end in samples that fill
// the announced size or in EImageError, and nothing else.
template <typename Reader>
void Fuzz(const std::vector<std::string>& seeds, Reader read, int rounds)
{
  // The fixed seed makes every run try the same inputs, so a round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(20261214);
  for (int i = 0; i < rounds; ++i) {
    const std::string input = Mutate(seeds[i % seeds.size()], random);
    MemoryStream stream(input);
    try {
      const ImageSamples image = read(stream);
      const size_t bytesPerSample = image.bitsPerSample > 8 ? 2 : 1;
      EXPECT_EQ(image.bytes.size(), static_cast<size_t>(image.width) * image.height *
                                        image.samplesPerPixel * bytesPerSample);
    } catch (const EImageError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << i << ": " << e.what();
    }
  }
}

TEST(ReadersFuzz, MutatedPgmFilesReadOrFailCleanly)
{
  Fuzz(
      {ReadWholeFile(IoFixture("ramp8.pgm")), ReadWholeFile(IoFixture("ramp16.pgm")),
       std::string("P5\n# c\n2 2\n255\nabcd")},
      [](Stream& s) { return ReadPGM(s); }, 600);
}

TEST(ReadersFuzz, MutatedRawFilesReadOrFailCleanly)
{
  std::string raw("\x40\0\0\0\x2E\0\0\0", 8);
  raw += "__Columns=3;__Rows=2;__RowAlignmentBoundary=4";
  raw.resize(0x40, ' ');
  // Three 16-bit samples take 6 bytes, which a boundary of 4 pads to 8, so two rows need these 16
  // bytes. Fuzz expects 12 in the result, without the padding.
  raw += std::string(16, '\x11');
  Fuzz(
      {raw}, [](Stream& s) { return ReadImagingPlateRaw(s); }, 600);
}

}  // namespace
