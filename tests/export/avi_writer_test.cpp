// AVI movies read back by ffprobe and decoded by ffmpeg: frame count, size and rate of
// both codecs, exact pixels of uncompressed frames, movies split into extended parts
// with their OpenDML indexes, and failures that leave no file.

#include "export/avi_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "export/export_fixtures.h"
#include "platform/bitmap.h"
#include "support/full_disk.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// Frame i: a horizontal colour ramp shifted by i, so every frame differs.
Bitmap Frame(int width, int height, int i)
{
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, 0xFF000000u | uint32_t((x * 4 + i * 8) & 0xFF) << 16 |
                           uint32_t((y * 4) & 0xFF) << 8 | uint32_t(i * 20 & 0xFF));
  return b;
}

void WriteMovie(const std::string& file, int width, int height, int frames, TAviOptions options)
{
  TAviWriter writer(file, width, height, options);
  for (int i = 0; i < frames; ++i) writer.AddFrame(Frame(width, height, i));
  writer.Finish();
}

std::string Probe(const std::string& file)
{
  int code = 0;
  const std::string out = RunCommand(
      "/usr/bin/ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 " +
          Quote(file) + " 2>&1",
      code);
  EXPECT_EQ(code, 0) << out;
  return out;
}

// Every frame decoded by ffmpeg as RGB bytes.
std::string Decode(const std::string& file, int& code)
{
  return RunCommand("/usr/bin/ffmpeg -v error -i " + Quote(file) +
                        " -f rawvideo -pix_fmt rgb24 - 2>/dev/null",
                    code);
}

}  // namespace

TEST(AviWriter, BothCodecsReadBackWithCountSizeAndRate)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/ffprobe");
  TempFolder folder;
  for (TAviCodec codec : {TAviCodec::MJPEG, TAviCodec::Uncompressed}) {
    const std::string file = folder.File("movie.avi");
    TAviOptions options;
    options.codec = codec;
    WriteMovie(file, 641, 48, 12, options);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    const std::string probe = Probe(file);
    EXPECT_NE(probe.find("width=641"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=48"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=25/1"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=12"), std::string::npos) << probe;
    int code = 0;
    const std::string rgb = Decode(file, code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(rgb.size(), size_t(641) * 48 * 3 * 12);
    // Pixel (10, 5) of frame 3: red 10*4 + 24, green 20, blue 60.
    const size_t at = (size_t(3) * 641 * 48 + 5 * 641 + 10) * 3;
    const int tolerance = codec == TAviCodec::MJPEG ? 12 : 0;
    EXPECT_NEAR(uint8_t(rgb[at]), 64, tolerance);
    EXPECT_NEAR(uint8_t(rgb[at + 1]), 20, tolerance);
    EXPECT_NEAR(uint8_t(rgb[at + 2]), 60, tolerance);
  }
  EXPECT_EQ(TAviWriter::FrameBytes(641, 1), 1924);
  EXPECT_EQ(TAviWriter::FrameBytes(643, 1), 1932);
}

TEST(AviWriter, LongMovieGoesOnInExtendedPartsEachWithinTheLimit)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/ffprobe");
  TempFolder folder;
  const std::string file = folder.File("long.avi");
  TAviOptions options;
  options.codec = TAviCodec::Uncompressed;
  options.riffLimit = 40000;  // about ten 32 x 32 frames a part
  WriteMovie(file, 32, 32, 45, options);

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&bytes](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  int parts = 0;
  for (size_t at = 0; at + 12 <= bytes.size(); ++parts) {
    ASSERT_EQ(bytes.substr(at, 4), "RIFF");
    const uint32_t size = u32(at + 4);
    EXPECT_LE(size + 8, options.riffLimit);
    EXPECT_EQ(bytes.substr(at + 8, 4), parts == 0 ? "AVI " : "AVIX");
    at += 8 + size;
  }
  EXPECT_GE(parts, 4);
  const std::string probe = Probe(file);
  EXPECT_NE(probe.find("nb_read_frames=45"), std::string::npos) << probe;
  int code = 0;
  const std::string rgb = Decode(file, code);
  ASSERT_EQ(rgb.size(), size_t(32) * 32 * 3 * 45);
  // The last frame is the last one written: blue 44 * 20 & 255 at every pixel.
  EXPECT_EQ(uint8_t(rgb[size_t(44) * 32 * 32 * 3 + 2]), (44 * 20) & 0xFF);
}

TEST(AviWriter, EveryRiffStaysWithinItsLimitWhereverTheLimitFalls)
{
  // Limits 67 bytes apart meet every offset within a frame's chunk (3080 bytes
  // uncompressed); Motion-JPEG frames (under a kilobyte, more of them to fill two parts)
  // come in odd and even sizes with their padding.
  TempFolder folder;
  const std::string file = folder.File("limits.avi");
  for (TAviCodec codec : {TAviCodec::Uncompressed, TAviCodec::MJPEG}) {
    const int count = codec == TAviCodec::MJPEG ? 64 : 16;
    for (int64_t limit = 20000; limit < 20000 + 3200; limit += 67) {
      TAviOptions options;
      options.codec = codec;
      options.riffLimit = limit;
      WriteMovie(file, 32, 32, count, options);
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
      };
      // The chunks of every RIFF, walked by their sizes: frames in the movi lists, the
      // classic index after the first one.
      int parts = 0, frames = 0, classic = -1;
      for (size_t at = 0; at < bytes.size(); ++parts) {
        ASSERT_LE(at + 12, bytes.size());
        ASSERT_EQ(bytes.substr(at, 4), "RIFF");
        const size_t end = at + 8 + u32(at + 4);
        ASSERT_LE(int64_t(end - at), limit) << "part " << parts << " of limit " << limit;
        ASSERT_LE(end, bytes.size());
        for (size_t c = at + 12; c + 8 <= end; c += 8 + ((u32(c + 4) + 1) & ~1u)) {
          const std::string id = bytes.substr(c, 4);
          if (id == "idx1") classic = int(u32(c + 4) / 16);
          if (id != "LIST" || bytes.substr(c + 8, 4) != "movi") continue;
          const size_t listEnd = c + 8 + u32(c + 4);
          for (size_t k = c + 12; k + 8 <= listEnd; k += 8 + ((u32(k + 4) + 1) & ~1u))
            if (bytes.substr(k + 2, 2) == "dc" || bytes.substr(k + 2, 2) == "db") ++frames;
        }
        at = end;
      }
      EXPECT_GE(parts, 2) << limit;
      EXPECT_EQ(frames, count) << limit;
      EXPECT_GT(classic, 0) << limit;
    }
  }
}

TEST(AviWriter, FailuresLeaveNoFile)
{
  TempFolder folder;
  const std::string file = folder.File("broken.avi");
  {
    TAviWriter writer(file, 16, 16);
    writer.AddFrame(Frame(16, 16, 0));
    EXPECT_THROW(writer.AddFrame(Frame(17, 16, 1)), EAviError);
    EXPECT_THROW(writer.Finish(), EAviError);
  }
  {
    TAviWriter abandoned(file, 16, 16);
    abandoned.AddFrame(Frame(16, 16, 0));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_THROW(TAviWriter(folder.File("no/such/folder.avi"), 16, 16), EAviError);
  EXPECT_THROW(TAviWriter(file, 0, 16), EAviError);
}

// An existing movie that is read-only is refused before any frame, with the reason, and
// keeps its bytes; nothing else is left beside it.
TEST(AviWriter, AReadOnlyMovieIsRefusedAndKept)
{
  TempFolder folder;
  const std::string file = folder.File("kept.avi");
  {
    std::ofstream(file, std::ios::binary) << "the older movie";
  }
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  try {
    TAviWriter writer(file, 16, 16);
    ADD_FAILURE() << "a read-only movie was opened for writing";
  } catch (const EAviError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    EXPECT_EQ(e.Status().SystemCause(), std::errc::permission_denied);
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the older movie");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A movie that fills the disk fails with the system's reason and errno, at the frame that
// did not fit; the calls after it raise that same failure, and nothing is left behind.
TEST(AviWriter, AFullDiskGivesTheSystemsReasonAndLeavesNoFile)
{
  TempFolder folder;
  const std::string file = folder.File("full.avi");
  const int code = ExitCodeOnFullDisk(256 * 1024, [&file] {
    TAviOptions options;
    options.codec = TAviCodec::Uncompressed;
    TAviWriter writer(file, 64, 64, options);
    std::string first;
    try {
      for (int i = 0; i < 100; ++i) writer.AddFrame(Frame(64, 64, i));
      writer.Finish();
      return 1;
    } catch (const EAviError& e) {
      if (e.Status().SystemCause() != std::errc::file_too_large) return 2;
      if (std::string(e.what()).find(std::strerror(EFBIG)) == std::string::npos) return 3;
      first = e.what();
    }
    try {
      writer.Finish();
    } catch (const EAviError& e) {
      return first == e.what() ? 0 : 4;
    }
    return 5;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
