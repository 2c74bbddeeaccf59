#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/formats/cr2_image.h"
#include "image/formats/dicom_dir.h"
#include "image/formats/dicom_image.h"
#include "image/formats/formats_test_support.h"
#include "image/formats/lossless_jpeg.h"
#include "image/formats/nnt_image.h"
#include "image/formats/tiff_image.h"
#include "image/formats/viff_image.h"
#include "reader_dispatch.h"

namespace {

// One to four random edits: a changed, flipped or numeric byte, a cut, an inserted or
// removed run, or a 32-bit field set to an extreme value.
std::string Mutate(std::string bytes, std::mt19937& random)
{
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const size_t at = random() % bytes.size();
    switch (random() % 7) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      case 1: bytes[at] ^= static_cast<char>(1u << (random() % 8)); break;
      case 2: bytes.resize(at); break;
      case 3: bytes.insert(at, std::string(1 + random() % 8, static_cast<char>(random()))); break;
      case 4: bytes.erase(at, 1 + random() % 8); break;
      case 5: bytes[at] = static_cast<char>('0' + random() % 10); break;
      default: {
        static const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFF};
        const uint32_t v = extremes[random() % 6];
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
          bytes[at + i] = static_cast<char>(v >> (8 * i));
        break;
      }
    }
  }
  return bytes;
}

std::vector<std::string> Seeds(std::initializer_list<const char*> names)
{
  std::vector<std::string> seeds;
  for (const char* n : names) seeds.push_back(FormatsFixtureBytes(n));
  return seeds;
}

// Runs `read` on mutations of the seeds; each read must return (true or false) without
// an exception escaping, and `check` holds after a successful read.
template <typename Read>
void Fuzz(const std::vector<std::string>& seeds, int rounds, Read read)
{
  std::mt19937 random(20261214);
  for (int i = 0; i < rounds; ++i) {
    const std::string input = Mutate(seeds[i % seeds.size()], random);
    try {
      read(input);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << i << ": " << e.what();
    }
  }
}

TEST(FormatsFuzz, MutatedDicomFilesReadOrFail)
{
  Fuzz(Seeds({"dicom/ct_explicit.dcm", "dicom/ct_big.dcm", "dicom/ct_implicit.dcm",
              "dicom/frames_jpeg_sv1.dcm", "dicom/frames_jpeg_no_table.dcm",
              "dicom/rgb_planar_explicit.dcm", "dicom/restart_markers.dcm"}),
       4000, [](const std::string& input) {
         MemoryStream stream(input);
         TDICOMImage image;
         if (image.LoadFromStream(stream, 0, true)) {
           const int64_t n = int64_t{image.width} * image.height * image.SamplesPerPixel;
           EXPECT_EQ(image.theStream.Size(), n * image.BytesPerOutputSample());
         } else {
           EXPECT_FALSE(image.errorText.empty());
         }
       });
}

TEST(FormatsFuzz, MutatedDirectoriesAndJpegStreamsReadOrFail)
{
  Fuzz(Seeds({"dicom/DICOMDIR"}), 2000, [](const std::string& input) {
    MemoryStream stream(input);
    TDICOMDir dir;
    if (!dir.LoadFromStream(stream)) return;
    for (size_t i = 0; i < dir.theTree.size(); ++i) {
      EXPECT_LT(dir.theTree[i].parent, static_cast<int32_t>(i));
    }
  });
  const std::string dcm = FormatsFixtureBytes("dicom/restart_markers.dcm");
  const size_t start = dcm.find("\xFF\xD8");
  Fuzz({dcm.substr(start)}, 2000, [](const std::string& input) {
    TLosslessJpegResult r;
    if (!DecodeLosslessJPEG(input, r)) return;
    EXPECT_EQ(r.samples.size(), size_t(r.width) * r.height);
  });
}

TEST(FormatsFuzz, MutatedTiffViffAndNntFilesReadOrFail)
{
  Fuzz(Seeds({"tiff/rgb8_planar.tif", "tiff/rgb8_big_strips.tif", "tiff/palette_low_bytes.tif",
              "tiff/grey16.tif", "tiff/rgba8.tif", "tiff/rgb8_orientation6.tif"}),
       3000, [](const std::string& input) {
         MemoryStream stream(input);
         TTiffImage tiff;
         if (!tiff.LoadFromStream(stream)) return;
         EXPECT_EQ(tiff.theStream.Size(), int64_t{tiff.width} * tiff.height * tiff.SamplesPerPixel *
                                              (tiff.BitPerSample[0] / 8));
       });
  Fuzz(Seeds({"viff/rgb8.viff"}), 1000, [](const std::string& input) {
    MemoryStream stream(input);
    TViffImage viff;
    if (!viff.LoadFromStream(stream)) return;
    EXPECT_EQ(viff.theStream.Size(),
              int64_t{viff.width} * viff.height * viff.SamplesPerPixel * (viff.BitsPerSample / 8));
  });
  Fuzz(Seeds({"cr2/flat.cr2"}), 60, [](const std::string& input) {
    MemoryStream stream(input);
    TCR2Image cr2;
    if (!cr2.LoadFromStream(stream)) return;
    EXPECT_EQ(cr2.theStream.Size(), int64_t{cr2.width} * cr2.height * 6);
  });
  std::string nnt(21, '\0');
  nnt[2] = 13, nnt[17] = 8;
  nnt += std::string(8, '\x22') + std::string(4, '\0') + std::string("\x02\0\0\0\x02\0\0\0", 8);
  Fuzz({nnt}, 1000, [](const std::string& input) {
    MemoryStream stream(input);
    TNNTImage image;
    if (!image.LoadFromStream(stream)) return;
    EXPECT_EQ(image.theStream.Size(), int64_t{image.width} * image.height * image.SamplesPerPixel *
                                          (image.BitsPerSample / 8));
  });
}

}  // namespace

namespace {

// Inputs the libFuzzer harness found faults with, replayed through the same dispatch.
TEST(FormatsFuzz, FindingsOfTheLibFuzzerHarnessReadOrFail)
{
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FormatsFixture("fuzz"))) {
    const std::string bytes = ReadWholeFile(entry.path().string());
    ReadWithSelectedReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
