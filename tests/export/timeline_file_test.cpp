// Timeline files: the written text, the round trip, and files that must be refused
// whole so that the keys in the program stay.

#include <gtest/gtest.h>

#include "export/timeline_file.h"
#include "support/temp_folder.h"

namespace {

// Two keys at the ends of 100 frames, with an interpolated frame between them. The side and origin
// of the poses are not set here and are not among the written attributes, so the values checked
// after reading must come from the reader's own calculation.
std::vector<TMovieFrameCamera> TwoKeys()
{
  std::vector<TMovieFrameCamera> frames(100);
  TGLCameraPos p;
  p.eye = {0, 0, 1};
  p.up = {0, 1, 0};
  p.pos = {0.1f, 2, -3};
  p.dist = 500;
  frames[0] = {movFRec, p, 1};
  p.eye = {1, 0, 0};
  p.dist = 800;
  frames[99] = {movFRec, p, 2.5f};
  frames[50] = {movFInter, p, 2};  // not a key: not stored
  return frames;
}

void Write(const std::string& file, const std::string& text)
{
  SaveTimelineFile(file, text);
}

}  // namespace

TEST(TimelineFile, TextAndRoundTrip)
{
  const std::string text = TimelineFileText(100, TwoKeys(), "4.1.0.0");
  EXPECT_EQ(text.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  // The position 0.1f shows how numbers are written: the single is widened to double and printed
  // with 15 significant digits, which gives 0.100000001490116 and not 0.1.
  EXPECT_NE(text.find("<frames count=\"100\">\n\t<cameraFrames>\n\t\t<frame idx=\"0\" eye=\"0 0 1\" "
                      "up=\"0 1 0\" pos=\"0.100000001490116 2 -3\" dist=\"500\" zoom=\"1\" />\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("idx=\"50\""), std::string::npos);

  TempFolder folder;
  const std::string file = folder.File("path.qxmx");
  Write(file, text);
  const TTimelineData data = ReadTimelineFile(file);
  EXPECT_EQ(data.count, 100);
  ASSERT_EQ(data.keys.size(), 2u);
  EXPECT_EQ(data.keys[1].first, 99);
  const TGLCameraPos& p = data.keys[1].second.cameraPosition;
  EXPECT_FLOAT_EQ(p.pos[0], 0.1f);
  EXPECT_FLOAT_EQ(data.keys[1].second.zoomExtent, 2.5f);
  // side = up x eye, origin = eye * dist
  EXPECT_FLOAT_EQ(p.side[2], -1);
  // The second key has eye (1, 0, 0) and dist 800, so the origin's x is 800. Its up (0, 1, 0)
  // crossed with that eye gives the side (0, 0, -1) checked above.
  EXPECT_FLOAT_EQ(p.origin[0], 800);
}

TEST(TimelineFile, EmptyChannelAndShortVector)
{
  TempFolder folder;
  const std::string file = folder.File("t.qxmx");
  // Default frames are not keys, so the file holds a count and no frame; the count must survive
  // without them.
  Write(file, TimelineFileText(40, std::vector<TMovieFrameCamera>(40), "1"));
  TTimelineData data = ReadTimelineFile(file);
  EXPECT_EQ(data.count, 40);
  EXPECT_TRUE(data.keys.empty());

  // An eye of two numbers does not refuse the file: the whole vector becomes zero. The up vector
  // shows that commas separate numbers as well as spaces do.
  Write(file, "<frames count=\"10\"><cameraFrames><frame idx=\"3\" eye=\"1 2\" up=\"0,1,0\" "
              "pos=\"1 2 3\" dist=\"4\" zoom=\"1\"/></cameraFrames></frames>");
  data = ReadTimelineFile(file);
  ASSERT_EQ(data.keys.size(), 1u);
  EXPECT_EQ(data.keys[0].second.cameraPosition.eye, (vector3{0, 0, 0}));
  EXPECT_EQ(data.keys[0].second.cameraPosition.up, (vector3{0, 1, 0}));

  // A file may hold a longer movie than the Movie Properties dialog makes.
  Write(file, "<frames count=\"5000\"><cameraFrames><frame idx=\"4999\" eye=\"0 0 1\" up=\"0 1 0\" "
              "pos=\"0 0 0\" dist=\"1\" zoom=\"1\"/></cameraFrames></frames>");
  data = ReadTimelineFile(file);
  EXPECT_EQ(data.count, 5000);
  ASSERT_EQ(data.keys.size(), 1u);
  EXPECT_EQ(data.keys[0].first, 4999);
}

TEST(TimelineFile, RefusedFiles)
{
  TempFolder folder;
  const std::string file = folder.File("bad.qxmx");
  // Indices run from 0 to count - 1, so frame 10 of 10 is one past the end, while frame 4999 of
  // 5000 was accepted above.
  const char* texts[] = {
      "<frames count=\"-1\"><cameraFrames/></frames>",
      "<frames count=\"200000\"><cameraFrames/></frames>",  // a damaged count
      "<frames count=\"abc\"></frames>",
      "<frames count=\"10\"><cameraFrames><frame idx=\"10\" eye=\"0 0 1\"/></cameraFrames></frames>",
      "<frames count=\"10\"><cameraFrames><frame idx=\"2\"/></frames>",  // mismatched end tag
      "<other/>",
  };
  for (const char* text : texts) {
    Write(file, text);
    EXPECT_THROW(ReadTimelineFile(file), ETimelineFileError) << text;
  }
  EXPECT_THROW(ReadTimelineFile(folder.File("missing.qxmx")), ETimelineFileError);
}

// A key with NaN, infinite or out-of-range values is refused with its line and what is
// wrong, whatever attribute holds it: interpolation would carry it into every frame.
TEST(TimelineFile, NonFiniteKeysAreRefusedWithTheirLine)
{
  // Gives the error's message, or "read" when the file is accepted, so that a wrongly accepted key
  // shows up as a text mismatch.
  const auto reason = [](const std::string& file) {
    try {
      ReadTimelineFile(file);
    } catch (const ETimelineFileError& e) {
      return std::string(e.what());
    }
    return std::string("read");
  };
  std::string fixture = MORVANE_TEST_DATA;
  fixture += "/export/nan_vectors.qxmx";
  EXPECT_EQ(reason(fixture), "line 1: \"eye\" of frame 2 is not a finite number or is too large");

  TempFolder folder;
  const std::string file = folder.File("t.qxmx");
  // The defaults make a valid key, so a case spoils one attribute and names it in the expected
  // message.
  struct TCase {
    std::string eye = "0 0 1", up = "0 1 0", pos = "0 0 0", dist = "5", zoom = "1";
    const char* why;
  };
  const TCase cases[] = {
      {.up = "inf 0 0", .why = "\"up\" of frame 4"},
      {.pos = "1e39,0,0", .why = "\"pos\" of frame 4"},  // beyond single precision
      {.dist = "nan", .why = "\"dist\" of frame 4"},
      {.zoom = "-inf", .why = "\"zoom\" of frame 4"},
  };
  for (const TCase& c : cases) {
    Write(file,
          "<frames count=\"10\">\n<cameraFrames>\n<frame idx=\"1\"/>\n<frame idx=\"4\" eye=\"" +
              c.eye + "\" up=\"" + c.up + "\" pos=\"" + c.pos + "\" dist=\"" + c.dist +
              "\" zoom=\"" + c.zoom + "\"/>\n</cameraFrames>\n</frames>\n");
    EXPECT_EQ(reason(file),
              "line 4: " + std::string(c.why) + " is not a finite number or is too large");
  }
}
