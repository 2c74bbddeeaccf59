// Image stacks: file names and padding, the pictures of nibabel's test volume against the
// numpy-windowed slices (tests/tools/volume_image_stack_fixtures.py), the outside tools'
// verdict on the files, skipped existing files and a failed write.
#include "ui/volume/image_stack.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "volume/record/raw_volume.h"
#include "volume_fixture.h"

namespace {

// nibabel's 4 x 5 x 7 test volume windowed 40..200.
void LoadWindowed(TRawVolume& v)
{
  // ASSERT_EQ returns from the function it stands in, which is why this helper returns void and
  // fills a volume given by reference.
  ASSERT_EQ(v.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz", nullptr),
            EC_NoError);
  // Both bounds are set before CalcWin16LookUp, because the lookup is calculated from them.
  v.winMin = 40;
  v.winMax = 200;
  v.CalcWin16LookUp();
}

}  // namespace

TEST(ImageStack, NamesArePaddedToTheDigitsOfTheSliceCount)
{
  struct Case {
    int32_t slices, slice;
    TImageStackType type;
    const char *name, *example;
  };
  // The width comes from the number of slices, not from the last index: 100 slices give three
  // digits although the last file is s099, and 9 slices give one. File numbers start at 0. The
  // example name shows number 1 and the extension in capitals.
  const Case cases[] = {
      {100, 0, TImageStackType::Png, "/d/s000.png", "/d/s001.PNG"},
      {100, 99, TImageStackType::Png, "/d/s099.png", "/d/s001.PNG"},
      {9, 8, TImageStackType::Bmp, "/d/s8.bmp", "/d/s1.BMP"},
      {10, 9, TImageStackType::Png, "/d/s09.png", "/d/s01.PNG"},
  };
  for (const Case& c : cases) {
    const int32_t d = StackNumberDigits(c.slices);
    EXPECT_EQ(StackSliceFileName("/d/s", c.slice, d, c.type), c.name);
    EXPECT_EQ(StackExampleName("/d/s", d, c.type), c.example);
  }
  // A separator is added only where the path lacks one, so the call may be repeated on its own
  // result.
  EXPECT_EQ(FolderWithSeparator("/tmp/stack"), "/tmp/stack/");
  EXPECT_EQ(FolderWithSeparator("/tmp/stack/"), "/tmp/stack/");
}

TEST(ImageStack, PicturesEqualTheWindowedSlicesAndExistingFilesAreKept)
{
  TRawVolume v;
  LoadWindowed(v);
  const std::string expected = ReadFixture("image_stack_window_40_200.raw");
  // One grey byte per voxel, 140 in all; checked here because the loops below index the string
  // without a bounds check.
  ASSERT_EQ(expected.size(), 4u * 5u * 7u);
  TempFolder folder;
  const std::string base = FolderWithSeparator(folder.Str()) + "s";
  for (TImageStackType type : {TImageStackType::Png, TImageStackType::Bmp}) {
    std::vector<int32_t> steps;
    const TImageStackReport report = SaveImageStack(v, base, type, [&](int32_t n) { steps.push_back(n); });
    EXPECT_EQ(report.written, 7);
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    for (int z = 0; z < 7; ++z) {
      Bitmap picture;
      // Seven slices need one digit, hence the fixed digit count of 1.
      picture.LoadFromFile(StackSliceFileName(base, z, 1, type));
      ASSERT_EQ(picture.Width(), 4);
      ASSERT_EQ(picture.Height(), 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) {
          // x runs fastest, then y, then z: voxel (1, 3, 2) is byte 2 * 20 + 3 * 4 + 1 = 53.
          // Picture row y is slice row y, without a flip. The cast keeps bytes above 127 from
          // turning negative where char is signed.
          const auto grey = uint8_t(expected[size_t(z) * 20 + size_t(y) * 4 + size_t(x)]);
          // The multiplication repeats the grey in red, green and blue: 0x80 becomes 0x808080, and
          // the alpha byte is opaque.
          EXPECT_EQ(picture.Pixel(x, y), 0xFF000000u | grey * 0x010101u) << z << " " << x << "," << y;
        }
    }
  }

  // Saved again: nothing written, every file reported; one removed file is written again.
  TImageStackReport again = SaveImageStack(v, base, TImageStackType::Png);
  EXPECT_EQ(again.written, 0);
  EXPECT_EQ(again.skipped.size(), 7u);
  // Only slice 3 is missing now, so one file is written and the other six are skipped.
  std::filesystem::remove(base + "3.png");
  again = SaveImageStack(v, base, TImageStackType::Png);
  EXPECT_EQ(again.written, 1);
  EXPECT_EQ(again.skipped.size(), 6u);

  // A directory of a slice's name does not count as an existing file: its write fails,
  // stops the saving, and the files before it remain.
  std::filesystem::create_directory(folder.Path() / "t2.png");
  // The prefix "t" keeps this stack apart from the "s" files above. Slices 0 and 1 are written
  // before slice 2 meets the directory.
  const TImageStackReport failed = SaveImageStack(v, FolderWithSeparator(folder.Str()) + "t", TImageStackType::Png);
  EXPECT_EQ(failed.written, 2);
  EXPECT_EQ(failed.failedFile, FolderWithSeparator(folder.Str()) + "t2.png");
  EXPECT_FALSE(failed.error.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "t3.png"));
}

TEST(ImageStack, OutsideToolsAcceptTheFiles)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pngcheck");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/identify");
  TRawVolume v;
  LoadWindowed(v);
  TempFolder folder;
  const std::string base = FolderWithSeparator(folder.Str()) + "slice";
  ASSERT_EQ(SaveImageStack(v, base, TImageStackType::Png).written, 7);
  // Both stacks share the base name and differ in the extension, so the second one finds no
  // existing file and writes all seven.
  ASSERT_EQ(SaveImageStack(v, base, TImageStackType::Bmp).written, 7);
  for (int z = 0; z < 7; ++z) {
    const std::string png = StackSliceFileName(base, z, 1, TImageStackType::Png);
    const std::string bmp = StackSliceFileName(base, z, 1, TImageStackType::Bmp);
    EXPECT_EQ(std::system(("/usr/bin/pngcheck -q '" + png + "' > /dev/null").c_str()), 0) << png;
    const std::string out = folder.File("identify.txt");
    // One call names both pictures, so the output holds a line for each in argument order: PNG
    // first, then BMP.
    ASSERT_EQ(std::system(("/usr/bin/identify -format '%m %w %h\\n' '" + png + "' '" + bmp + "' > '" + out + "'").c_str()), 0);
    std::ifstream in(out);
    std::string line1, line2;
    std::getline(in, line1);
    std::getline(in, line2);
    EXPECT_EQ(line1, "PNG 4 5");
    EXPECT_EQ(line2, "BMP3 4 5") << "a Windows 3 bitmap";
  }
}
