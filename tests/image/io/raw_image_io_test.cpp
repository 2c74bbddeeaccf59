/*
 * Exercises TRawImage from end to end: stream readers that fill its samples, file writers that
 * save its display bitmap, and the intake of samples from bitmaps, streams and scan passes. The
 * writer tests start from the small picture painted by ShowPicture, save it into a temporary
 * folder and read it back, either with Bitmap and TRawImage or with outside command line tools.
 * Failures are checked by return code, by the state left in the record and by what remains in the
 * folder.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "framework/program/services.h"
#include "image/io/io_test_support.h"
#include "image/record/raw_image.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// A record whose display bitmap has distinct colours and, in one pixel, transparency.
void ShowPicture(TRawImage& image, int samplesPerPixel)
{
  image.SamplesPerPixel = samplesPerPixel;
  image.BitsPerSample = 8;
  image.RI_bitmap = Bitmap(5, 3);
  // The formula peaks at pixel (4, 2) with red 203, green 201 and blue 7 + 31 * 8 = 255. A larger
  // picture would push a channel past one byte and into its neighbour.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      image.RI_bitmap.SetPixel(x, y,
                               0xFF000000u | uint32_t(50 * x + 3) << 16 |
                                   uint32_t(100 * y + 1) << 8 | uint32_t(7 + 31 * x * y));
  image.RI_bitmap.SetPixel(4, 2, 0x40FFEEDDu);
}

std::vector<std::string> FilesIn(const TempFolder& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  // The directory iterator gives names in no fixed order, so they are sorted to make the
  // comparison repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Red, green, blue of every pixel as decimal samples, as a plain PPM lists them.
std::vector<int> RgbSamples(const Bitmap& bitmap)
{
  std::vector<int> samples;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      for (int shift : {16, 8, 0}) samples.push_back(bitmap.Pixel(x, y) >> shift & 0xFF);
  return samples;
}

// The same record is used for good and bad input in turn, so a failed read must also remove the
// samples of the read before it.
TEST(RawImageIo, ReadersFillTheSamplesOrLeaveAClearedRecord)
{
  TRawImage image;
  FileStream pgm(IoFixture("ramp16.pgm"), FileMode::OpenRead);
  ASSERT_EQ(image.LoadFromStreamPGM(pgm), 0);
  EXPECT_EQ(image.width, 7);
  EXPECT_EQ(image.height, 5);
  EXPECT_EQ(image.SamplesPerPixel, 1);
  EXPECT_EQ(image.BitsPerSample, 16);
  // 7 x 5 samples of two bytes each.
  ASSERT_EQ(image.ImageSize(), 70);
  // The low byte comes first: 38936 is 0x9818, held as 0x18 and then 0x98.
  EXPECT_EQ(image.theBits.Memory()[0] | image.theBits.Memory()[1] << 8, 38936);

  MemoryStream colour(std::string("P6 1 1 255\nabc"));
  EXPECT_EQ(image.LoadFromStreamPGM(colour), -1);
  // After a failed PGM read the record is empty with a depth of 8 bits, whereas the failed plate
  // read further down leaves it at 16.
  EXPECT_EQ(image.SamplesPerPixel, 1);
  EXPECT_EQ(image.BitsPerSample, 8);
  EXPECT_EQ(image.width, 0);
  EXPECT_FALSE(image.HasData());

  // The first number, 0x30, equals the header size the string is padded to, and the second, 0x14,
  // equals the 20 characters of text. The explicit length 28 keeps the zero bytes, which would
  // otherwise end the string.
  std::string raw("\x30\0\0\0\x14\0\0\0__Columns=2;__Rows=1", 28);
  raw.resize(0x30, '\0');
  MemoryStream plate(raw + "\x01\x02\x03\x04");
  ASSERT_EQ(image.LoadFromStreamAgfaRAW(plate), 0);
  EXPECT_EQ(image.BitsPerSample, 16);
  EXPECT_EQ(image.theBits.Bytes(), "\x01\x02\x03\x04");
  // A 2 x 1 plate of 16-bit samples needs 4 bytes after the header; one byte must fail and not
  // give a partly filled image.
  MemoryStream shortPlate(raw + "\x01");
  EXPECT_EQ(image.LoadFromStreamAgfaRAW(shortPlate), -1);
  EXPECT_EQ(image.BitsPerSample, 16);
  EXPECT_FALSE(image.HasData());
}

TEST(RawImageIo, WrittenFilesReadBackAsTheDisplayBitmap)
{
  TempFolder folder;
  TRawImage image;
  ShowPicture(image, 4);
  ASSERT_EQ(image.SaveToFilePNG(folder.File("a.png")), 0);
  ASSERT_EQ(image.SaveToFileBMP(folder.File("a.bmp")), 0);
  // Both formats are lossless and the record has four samples per pixel here, so the translucent
  // pixel must come back as well.
  for (const char* name : {"a.png", "a.bmp"}) {
    Bitmap back;
    back.LoadFromFile(folder.File(name));
    EXPECT_EQ(back, image.RI_bitmap) << name;
  }

  // Images without alpha are written as 24-bit BMP: the transparent pixel comes back opaque.
  image.SamplesPerPixel = 3;
  ASSERT_EQ(image.SaveToFileBMP(folder.File("b.bmp")), 0);
  Bitmap opaque;
  opaque.LoadFromFile(folder.File("b.bmp"));
  EXPECT_EQ(opaque.Pixel(4, 2), 0xFFFFEEDDu);
  EXPECT_EQ(opaque.Pixel(1, 1), image.RI_bitmap.Pixel(1, 1));

  ASSERT_EQ(image.SaveToFilePGM(folder.File("a.pgm")), 0);
  TRawImage grey;
  FileStream pgm(folder.File("a.pgm"), FileMode::OpenRead);
  ASSERT_EQ(grey.LoadFromStreamPGM(pgm), 0);
  ASSERT_EQ(grey.ImageSize(), 15);
  // Pixel (1, 0): red 53, green 1, blue 7: (1590 + 59 + 77) div 100.
  EXPECT_EQ(grey.theBits.Memory()[1], 17);

  ASSERT_EQ(image.SaveToFileJPEG(folder.File("a.jpg"), 90, false), 0);
  Bitmap jpeg;
  jpeg.LoadFromFile(folder.File("a.jpg"));
  // JPEG is lossy, so just the size is compared, not the colours.
  EXPECT_EQ(jpeg.Width(), 5);
  EXPECT_EQ(jpeg.Height(), 3);
}

TEST(RawImageIo, WritersReportFailureAndLeaveNothingBehind)
{
  TempFolder folder;
  TRawImage image;
  ShowPicture(image, 3);
  const std::string taken = folder.File("taken");
  std::filesystem::create_directory(taken);  // a folder cannot be replaced by a file
  const std::string missingFolder = folder.File("missing/a.img");
  // The bad names are an empty one, one of white space alone, an existing folder and a file in a
  // folder that does not exist. The PGM writer reports failure as 1, the other writers as -1.
  for (const std::string& name : {std::string(), std::string(" \t\r\n"), taken, missingFolder}) {
    EXPECT_EQ(image.SaveToFilePGM(name), 1) << name;
    EXPECT_EQ(image.SaveToFilePNG(name), -1) << name;
    EXPECT_EQ(image.SaveToFileBMP(name), -1) << name;
    EXPECT_EQ(image.SaveToFileJPEG(name, 75, false), -1) << name;
  }
  // Quality values just outside 1 to 100 are refused, for colour and for grey.
  EXPECT_EQ(image.SaveToFileJPEG(folder.File("q0.jpg"), 0, false), -1);
  EXPECT_EQ(image.SaveToFileJPEG(folder.File("q101.jpg"), 101, true), -1);

  // No display bitmap: nothing to write.
  TRawImage empty;
  EXPECT_EQ(empty.SaveToFilePGM(folder.File("e.pgm")), 1);
  EXPECT_EQ(empty.SaveToFilePNG(folder.File("e.png")), -1);
  EXPECT_EQ(empty.SaveToFileBMP(folder.File("e.bmp")), -1);
  EXPECT_EQ(empty.SaveToFileJPEG(folder.File("e.jpg"), 75, false), -1);
  // The folder made above is the sole entry left, so the failed calls left neither a partial nor a
  // temporary file.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"taken"});

  // A failed write keeps the file that was there.
  WriteFileAtomically(folder.File("old.png"), "old");
  EXPECT_EQ(empty.SaveToFilePNG(folder.File("old.png")), -1);
  EXPECT_EQ(ReadWholeFile(folder.File("old.png")), "old");
}

// The PGM writer shows the wait cursor while it runs and takes it away again, also when
// it writes nothing.
TEST(RawImageIo, PgmWriterShowsTheWaitCursor)
{
  // Stands in for the program's main services and records the cursor calls in order, so that a
  // missing or doubled call shows up in the list.
  class CursorServices : public TMainServices {
  public:
    void SetWaitCursor(bool shown) override { shows.push_back(shown); }
    std::vector<bool> shows;
  } services;
  InstallMainServices(&services);
  TempFolder folder;
  TRawImage image;
  ShowPicture(image, 3);
  EXPECT_EQ(image.SaveToFilePGM(folder.File("a.pgm")), 0);
  EXPECT_EQ(image.SaveToFilePGM(""), 1);
  // The services object is local to this test and must be uninstalled before it goes out of scope.
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
  InstallMainServices(nullptr);
  // One true, false pair per call: the successful save and the one refused for its empty name.
  EXPECT_EQ(services.shows, (std::vector<bool>{true, false, true, false}));
}

TEST(RawImageIo, OutsideToolsAcceptTheWrittenFiles)
{
  for (const char* tool :
       {"/usr/bin/pngcheck", "/usr/bin/pngtopnm", "/usr/bin/bmptopnm", "/usr/bin/pnmtoplainpnm",
        "/usr/bin/pamfile", "/usr/bin/djpeg", "/usr/bin/identify"})
    REQUIRE_OUTSIDE_TOOL(tool);
  TempFolder folder;
  TRawImage image;
  ShowPicture(image, 4);
  ASSERT_EQ(image.SaveToFilePNG(folder.File("a.png")), 0);
  ASSERT_EQ(image.SaveToFileBMP(folder.File("a.bmp")), 0);
  ASSERT_EQ(image.SaveToFilePGM(folder.File("a.pgm")), 0);
  ASSERT_EQ(image.SaveToFileJPEG(folder.File("c.jpg"), 80, false), 0);
  ASSERT_EQ(image.SaveToFileJPEG(folder.File("g.jpg"), 80, true), 0);
  // The commands run inside the folder so that they can use bare file names. In a pipeline the
  // added 2>&1 applies to the last command, whose error text then lands in the output.
  const auto run = [&](const std::string& command) {
    return RunCommand("cd '" + folder.Str() + "' && " + command + " 2>&1");
  };

  const CommandResult check = run("pngcheck a.png");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("5x3, 32-bit RGB+alpha"), std::string::npos) << check.output;

  // netpbm decodes the lossless files to exactly the bitmap's colours and alpha.
  const std::vector<int> rgb = RgbSamples(image.RI_bitmap);
  for (const char* command :
       {"pngtopnm a.png | pnmtoplainpnm", "bmptopnm -quiet a.bmp | pnmtoplainpnm"}) {
    const CommandResult decoded = run(command);
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    // Text printed before the picture is skipped by starting at its "P3" mark. If there is none,
    // find returns npos and substr throws, which fails the test.
    const PlainPnm ppm = ParsePlainPnm(decoded.output.substr(decoded.output.find("P3")));
    EXPECT_EQ(ppm.width, 5);
    EXPECT_EQ(ppm.height, 3);
    EXPECT_EQ(ppm.samples, rgb) << command;
  }
  const PlainPnm alpha = ParsePlainPnm(run("pngtopnm -alpha a.png | pnmtoplainpnm").output);
  // Stops the test before the indexing below if the alpha picture has another size.
  ASSERT_EQ(alpha.samples.size(), 15u);
  EXPECT_EQ(alpha.samples[0], 255);
  // Samples run row by row, so the translucent pixel (4, 2) has index 2 * 5 + 4 = 14.
  EXPECT_EQ(alpha.samples[14], 0x40);

  const CommandResult pam = run("pamfile a.pgm");
  EXPECT_NE(pam.output.find("PGM raw, 5 by 3  maxval 255"), std::string::npos) << pam.output;

  // djpeg decodes colour files to PPM ("P6") and grey files to PGM ("P5").
  EXPECT_EQ(run("djpeg -pnm c.jpg | head -c 2").output, "P6");
  EXPECT_EQ(run("djpeg -pnm g.jpg | head -c 2").output, "P5");
  const CommandResult identify =
      run("identify -format '%m %w %h %[channels]\\n' a.png a.bmp c.jpg g.jpg");
  EXPECT_EQ(identify.output, "PNG 5 3 srgba\nBMP 5 3 srgba\nJPEG 5 3 srgb\nJPEG 5 3 gray\n");
}

TEST(RawImageIo, PicturesReadThroughABitmapRenderAsTheyWereWritten)
{
  TempFolder folder;
  TRawImage source;
  ShowPicture(source, 4);
  ASSERT_EQ(source.SaveToFilePNG(folder.File("alpha.png")), 0);
  // The one translucent pixel is made opaque, while SamplesPerPixel stays 4. The intake must
  // therefore choose 3 samples from the pixels' alpha.
  source.RI_bitmap.SetPixel(4, 2, 0xFF123456u);
  ASSERT_EQ(source.SaveToFileBMP(folder.File("opaque.bmp")), 0);

  for (const char* name : {"alpha.png", "opaque.bmp"}) {
    Bitmap picture;
    picture.LoadFromFile(folder.File(name));
    TRawImage image;
    image.GetBitsFromBitmap(&picture);
    EXPECT_EQ(image.SamplesPerPixel, std::string(name) == "alpha.png" ? 4 : 3) << name;
    // Draws the display bitmap anew from the samples, so the comparison covers both the intake and
    // the drawing.
    image.DrawToBitmap(&image.RI_bitmap);
    EXPECT_EQ(image.RI_bitmap, picture) << name;
  }
}

TEST(RawImageIo, SampleIntakeOnTheRecord)
{
  TRawImage image;
  Bitmap bitmap(3, 2, 0xFF102030u);
  image.GetBitsFromBitmap(&bitmap);
  EXPECT_EQ(image.SamplesPerPixel, 3);
  EXPECT_EQ(image.BitsPerSample, 8);
  EXPECT_EQ(image.ImageSize(), 18);
  // A null bitmap leaves the samples taken before it, 3 x 2 pixels of 3 bytes.
  image.GetBitsFromBitmap(nullptr);
  EXPECT_EQ(image.ImageSize(), 18);
  image.SwapBlueRed();
  // The intake stores blue, green, red, here 30 20 10 in hexadecimal; the swap puts red first.
  EXPECT_EQ(image.theBits.Bytes().substr(0, 3), "\x10\x20\x30");

  // A scanner's three passes over one 2 x 1 colour line, combined by their median.
  image.Clear();
  image.width = 2;
  image.height = 1;
  image.SamplesPerPixel = 3;
  image.BitsPerSample = 8;
  const std::vector<std::vector<uint8_t>> passes = {{10, 20, 30, 40, 50, 60, 0, 0},
                                                    {12, 22, 32, 42, 52, 62, 0, 0},
                                                    {200, 0, 31, 41, 51, 61, 0, 0}};
  // Each pass is one row of 6 bytes followed by a gap of 2, and is appended behind the previous
  // one. The record thus holds 18 bytes, three times its announced size, until the passes are
  // combined.
  for (const auto& pass : passes) image.AddRGBScanLines(pass, 6, 2, 8);
  ASSERT_EQ(image.ImageSize(), 18);
  MultiScanCombination = 1;
  image.CompressMultiImage(3);
  // The mode is shared by the whole program, so it is set to 0 right after use and does not leak
  // into later tests.
  MultiScanCombination = 0;
  // The first pixel has red 10, 12, 200, green 20, 22, 0 and blue 30, 32, 31. The medians 12, 20
  // and 31 are stored blue first as 1F 14 0C, so the outliers 200 and 0 vanish.
  EXPECT_EQ(image.theBits.Bytes(), std::string("\x1F\x14\x0C\x3D\x33\x29", 6));

  // Opaque alpha in the samples and in the display bitmap drawn from them.
  image.SamplesPerPixel = 4;
  image.width = 1;
  image.height = 1;
  image.GetBitsFromStream(MemoryStream(std::string("\x01\x02\x03\x00", 4)));
  // An empty stream must leave the four bytes just read, as the check after MakeOpaque shows.
  image.GetBitsFromStream(MemoryStream());
  image.MakeOpaque();
  EXPECT_EQ(image.theBits.Bytes(), "\x01\x02\x03\xFF");
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF030201u);
}

}  // namespace
