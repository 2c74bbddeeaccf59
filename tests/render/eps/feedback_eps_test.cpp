// The EPS writer: PostScript of each primitive kind, depth order, header
// options, malformed buffers and write errors.

#include "render/eps/feedback_eps.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/files/file_io.h"
#include "framework/graphics/drawing_defaults.h"

namespace {

using Buffer = std::vector<float>;

void AddVertex(Buffer& b, float x, float y, float z, float r, float g, float bl)
{
  b.insert(b.end(), {x, y, z, r, g, bl, 1.0f});
}

Buffer Line(float x1, float y1, vector3 c1, float x2, float y2, vector3 c2)
{
  Buffer b{float(FB_Line)};
  AddVertex(b, x1, y1, 0.5f, c1[0], c1[1], c1[2]);
  AddVertex(b, x2, y2, 0.5f, c2[0], c2[1], c2[2]);
  return b;
}

Buffer Polygon(const std::vector<std::array<float, 6>>& corners, float z = 0.5f)
{
  Buffer b{float(FB_Polygon), float(corners.size())};
  for (const auto& c : corners) AddVertex(b, c[0], c[1], z, c[3], c[4], c[5]);
  return b;
}

Buffer Label(const std::string& text, float z)
{
  Buffer b{float(FB_PassThrough), float(FB_LabelMarker)};
  for (float v : {5.0f, 6.0f, z, 1.0f, 0.0f, 0.0f}) b.insert(b.end(), {float(FB_PassThrough), v});
  for (char c : text) b.insert(b.end(), {float(FB_PassThrough), float(c)});
  b.insert(b.end(), {float(FB_PassThrough), 0.0f});
  return b;
}

std::string Text(const Buffer& b)
{
  std::string text;
  FeedbackPrimitiveToEPS(b, 0, text);
  return text;
}

TEST(FeedbackEPS, PrimitiveTexts)
{
  CurrentPointSize = 3.0f;
  Buffer point{float(FB_Point)};
  AddVertex(point, 1, 2, 0, 0.25f, 0.5f, 1);
  EXPECT_EQ(Text(point), "1.000000 2.000000 1.500000 0 360 0.2500 0.5000 1.0000 P\r\n");
  CurrentPointSize = 1.0f;

  // Blue does not change: a plain segment in the first colour.
  EXPECT_EQ(Text(Line(10, 10, {1, 0, 0}, 20, 10, {0, 1, 0})),
            "20.000000 10.000000 10.000000 10.000000 1.0000 0.0000 0.0000 S\r\n");
  // All three channels change: 1 * 10 * 0.06 = 0.6 rounds to one step.
  EXPECT_EQ(Text(Line(10, 10, {1, 0, 0.5f}, 20, 10, {0, 1, 0})),
            "1.0000 0.0000 0.5000 C\r\n10.000000 10.000000 moveto\r\n"
            "15.000000 10.000000 lineto stroke\r\n0.5000 0.5000 0.2500 C\r\n15.000000 10.000000 "
            "moveto\r\n"
            "20.000000 10.000000 lineto stroke\r\n");

  EXPECT_EQ(Text(Polygon({{0, 0, 0, 1, 0, 0}, {4, 0, 0, 1, 0, 0}, {0, 3, 0, 1, 0, 0}})),
            "0.000000 3.000000 4.000000 0.000000 0.000000 0.000000 1.0000 0.0000 0.0000 T\r\n");
  EXPECT_EQ(Text(Polygon({{0, 0, 0, 1, 0, 0}, {4, 0, 0, 1, 0.5f, 0}, {0, 3, 0, 1, 0, 0}})),
            "[0.000000 4.000000 0.000000 0.000000 0.000000 3.000000] "
            "[1.0000 0.0000 0.0000] [1.0000 0.5000 0.0000] [1.0000 0.0000 0.0000] grdT\r\n");
  EXPECT_EQ(Text(Polygon(
                {{0, 0, 0, 0, 1, 0}, {4, 0, 0, 0, 1, 0}, {4, 3, 0, 0, 1, 0}, {0, 3, 0, 0, 1, 0}})),
            "newpath\r0.0000 1.0000 0.0000 C\r0.000000 0.000000 moveto\r4.000000 0.000000 lineto\r"
            "4.000000 3.000000 lineto\r0.000000 3.000000 lineto\rclosepath fill\r\n");
  // A smooth quadrilateral becomes a fan of two smooth triangles from its first corner.
  const std::string fan = Text(
      Polygon({{0, 0, 0, 0, 1, 0}, {4, 0, 0, 0, 1, 0}, {4, 3, 0, 0, 0, 1}, {0, 3, 0, 0, 1, 0}}));
  const size_t second = fan.find("grdT\r\n") + 6;
  EXPECT_EQ(fan.rfind("[0.000000 4.000000 4.000000 0.000000 0.000000 3.000000] ", 0), 0u);
  EXPECT_EQ(fan.find("[0.000000 4.000000 0.000000 0.000000 3.000000 3.000000] ", second), second);
  EXPECT_EQ(fan.size() - 6, fan.rfind("grdT\r\n"));

  EXPECT_EQ(Text(Label("a(b)\\", 0.1f)),
            "(a\\050b\\051\\134) 5.000000 6.000000 1.0000 0.0000 0.0000 TXT\r\n");

  Buffer polyline{float(FB_PassThrough), float(FB_PolylineMarker), float(FB_Point)};
  AddVertex(polyline, 1, 1, 0, 0, 0, 1);
  polyline.push_back(float(FB_Point));
  AddVertex(polyline, 2, 3, 0, 0, 0, 1);
  polyline.insert(polyline.end(), {float(FB_PassThrough), 0.0f});
  EXPECT_EQ(
      Text(polyline),
      "0.0000 0.0000 1.0000 C newpath\r\n1.000000 1.000000 M\r\n2.000000 3.000000 L\r\nstroke\r\n");
  EXPECT_EQ(Text({float(FB_PassThrough), float(FB_PolylineMarker), float(FB_PassThrough), 0}),
            "stroke\r\n");

  EXPECT_EQ(Text({float(FB_PassThrough), 1.0f}), "");
}

TEST(FeedbackEPS, CountsAndDepthsFollowTheGrammar)
{
  Buffer b = Polygon({{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0}}, 0.2f);
  const Buffer label = Label("xy", 0.8f);
  b.insert(b.end(), label.begin(), label.end());
  b.insert(b.end(), {float(FB_PassThrough), 2.0f, float(FB_Bitmap), 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(CountFeedbackPrimitives(b), 2);
  TFeedbackDepthArray items(2);
  BuildFeedbackDepthArray(b, items);
  EXPECT_FLOAT_EQ(items[0].depth, 0.2f);
  EXPECT_EQ(items[1].idx, 23);
  EXPECT_FLOAT_EQ(items[1].depth, 0.8f);

  EXPECT_EQ(CountFeedbackPrimitives({1800.0f}), -1);
  EXPECT_EQ(CountFeedbackPrimitives({float(FB_Line), 1, 2, 3}), -1);  // cut short
  Buffer unterminated = Label("open", 0);
  unterminated.resize(unterminated.size() - 2);
  EXPECT_EQ(CountFeedbackPrimitives(unterminated), -1);
}

class FeedbackEPSFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("eps_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EPSViewport = {0, 0, 100, 80};
    EPSSkipFont = false;
    EPSFontFactor = 0.0;
  }
  void TearDown() override
  {
    std::filesystem::remove_all(dir);
    EPSViewport = {0, 0, 0, 0};
    EPSSkipFont = false;
  }
  std::filesystem::path dir;
};

TEST_F(FeedbackEPSFile, FarPrimitivesAreWrittenFirstAfterTheHeader)
{
  Buffer b = Polygon({{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0}}, 0.2f);
  const Buffer far = Polygon({{0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 1, 0}}, 0.8f);
  b.insert(b.end(), far.begin(), far.end());
  const std::string file = (dir / "order.eps").string();
  WriteFeedbackEPS(b, file);
  const std::string eps = ReadWholeFile(file);
  EXPECT_EQ(
      eps.rfind("%!PS-Adobe-2.0 EPSF-2.0\r\n%%BoundingBox: 0 0 100 80\r\n%%EndComments\r\n", 0),
      0u);
  EXPECT_NE(eps.find("\r\n/threshold 0.1 def\r\n"), std::string::npos);
  EXPECT_NE(eps.find("\r\n1 setlinewidth\r\n0 0 0 C\r\n0 0 100 80 rectfill\r\n"),
            std::string::npos);
  // No font factor stored: the default 12-point font instead of a zero size.
  EXPECT_NE(eps.find("/Helvetica findfont\r\n12 scalefont\r\nsetfont\r\n"), std::string::npos);
  EXPECT_LT(eps.find("0.0000 1.0000 0.0000 T"), eps.find("1.0000 0.0000 0.0000 T"));
  const std::string tail = "T\r\n\r\ngrestore\r\nshowpage\r\n";
  EXPECT_EQ(eps.substr(eps.size() - tail.size()), tail);
}

TEST_F(FeedbackEPSFile, FontFactorAndSkippedFont)
{
  EPSFontFactor = 0.005;
  WriteFeedbackEPS(Label("x", 0), (dir / "a.eps").string());
  EXPECT_NE(ReadWholeFile((dir / "a.eps").string()).find("\r\n10 scalefont\r\n"),
            std::string::npos);
  EPSSkipFont = true;
  WriteFeedbackEPS(Label("x", 0), (dir / "b.eps").string());
  const std::string eps = ReadWholeFile((dir / "b.eps").string());
  for (const char* word : {"findfont", "scalefont", "setfont"})
    EXPECT_EQ(eps.find(word), std::string::npos);
}

TEST_F(FeedbackEPSFile, UnsetViewportTakesThePrimitiveExtent)
{
  EPSViewport = {0, 0, 0, 0};
  WriteFeedbackEPS(
      Polygon({{10.5f, 20, 0, 1, 0, 0}, {30, 20, 0, 1, 0, 0}, {10.5f, 45.2f, 0, 1, 0, 0}}),
      (dir / "extent.eps").string());
  EXPECT_NE(ReadWholeFile((dir / "extent.eps").string()).find("%%BoundingBox: 10 20 30 46\r\n"),
            std::string::npos);
}

TEST_F(FeedbackEPSFile, FailuresLeaveNoPartialFile)
{
  const std::string file = (dir / "bad.eps").string();
  EXPECT_THROW(WriteFeedbackEPS({1800.0f, 0, 0}, file), EFeedbackBuffer);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_THROW(WriteFeedbackEPS(Label("x", 0), (dir / "missing" / "x.eps").string()), EStreamError);
}

}  // namespace
