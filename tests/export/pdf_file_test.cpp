// The 3D PDF: page layout worked by hand, the document checked by qpdf, its 3D stream
// taken out by qpdf and read back as U3D, its poster drawn by poppler, and the writer's
// errors.

#include <gtest/gtest.h>

#include <fstream>

#include "export/export_fixtures.h"
#include "export/pdf_file.h"
#include "export/pdf_views.h"
#include "export/u3d_file.h"
#include "export/u3d_reader.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap.h"
#include "render/recorder/vdraw_canvas.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

class PDFFileTest : public ::testing::Test {
protected:
  void SetUp() override { ResetPDFSettings(); }
  void TearDown() override { ResetPDFSettings(); }

  // Views 0 (current) and 1 (Front) included, showing every object of the scene.
  void IncludeTwoViews(size_t objects)
  {
    PDFObjectNames.clear();
    for (size_t i = 0; i < objects; ++i) PDFObjectNames.push_back("Object " + std::to_string(i));
    FillPDFViewCameras(MatrixIdentity4x4D(), 1, {});
    for (int v : {0, 1}) {
      PDFViews[v].include = true;
      PDFViews[v].name = v == 0 ? "Current" : "Front";
      PDFViews[v].lightScheme = v == 0 ? 0 : 3;
      PDFViews[v].objectVisibility.assign(objects, true);
    }
  }

  static bool HasLine(const TPDFFile& pdf, const std::string& line)
  {
    for (const auto& l : pdf.Lines())
      if (l == line) return true;
    return false;
  }
};

TEST_F(PDFFileTest, PageLayoutsWorkedByHand)
{
  struct Case {
    double width, height, margin, aspect;
    bool landscape;
    int mediaW, mediaH;
    double x1, y1, x2, y2;
  };
  // A4 portrait, 20 mm, 3:2: W = 595.276, H = 841.890, p = 56.693; the width limits, so
  // h = 481.890 / 1.5 = 321.260 and y1 = H - h - p. Letter keeps its rounded points. A
  // margin of 110 mm on A4 becomes 21 mm (59.528 pt); aspect 0.5 lets the height limit
  // (w = 722.835 / 2, centred). Landscape turns 3:2 into 2:3 and centres vertically.
  const Case cases[] = {
      {210, 297, 20, 1.5, false, 595, 842, 56.693, 463.937, 538.583, 785.197},
      {215.9, 279.4, 20, 1.5, false, 612, 792, 56.693, 402.898, 555.307, 735.307},
      {210, 297, 110, 0.5, false, 595, 842, 116.929, 59.528, 478.346, 782.362},
      {210, 297, 20, 1.5, true, 595, 842, 56.693, 59.528, 538.583, 782.362},
  };
  for (const Case& c : cases) {
    PDFPageWidth = c.width;
    PDFPageHeight = c.height;
    PDFPageMargin = c.margin;
    PDFAspectRatio = c.aspect;
    PDFLandscape = c.landscape;
    const TPDFPageLayout l = PDFPageLayout();
    EXPECT_EQ(l.mediaWidth, c.mediaW);
    EXPECT_EQ(l.mediaHeight, c.mediaH);
    EXPECT_NEAR(l.x1, c.x1, 5e-4);
    EXPECT_NEAR(l.y1, c.y1, 5e-4);
    EXPECT_NEAR(l.x2, c.x2, 5e-4);
    EXPECT_NEAR(l.y2, c.y2, 5e-4);
  }
}

TEST_F(PDFFileTest, ViewLinesAndNames)
{
  const auto canvas = SmallScene();
  TU3DFile u3d;
  ASSERT_TRUE(u3d.CreateStream(*canvas));
  PDFAspectRatio = 1.5;
  IncludeTwoViews(3);
  TPDFFile pdf;
  pdf.SetU3DDataStream(u3d.Bytes());
  pdf.CreateStrings();
  EXPECT_TRUE(HasLine(pdf, "  /MediaBox [0 0 595 842]"));
  EXPECT_TRUE(HasLine(pdf, "  /Rect [56.693 463.937 538.583 785.197]"));
  EXPECT_TRUE(HasLine(pdf, "  /VA [7 0 R 8 0 R ]"));
  EXPECT_TRUE(HasLine(pdf, "  /XN <FEFF00460072006F006E0074>"));
  // Front at distance 5000, moved back by the orbit distance less 5000 along its axis.
  EXPECT_TRUE(HasLine(pdf, "  /C2W [1.000 0.000 0.000  0.000 0.000 1.000  0.000 -1.000 0.000  "
                           "0.000 10000.000 0.000]"));
  EXPECT_TRUE(HasLine(pdf, "  /OS 160.630"));  // (785.197 - 463.937) / 2 at zoom 1
  EXPECT_TRUE(HasLine(pdf, "  /LS << /Subtype /Day >>"));
  EXPECT_TRUE(HasLine(pdf, "  /Size 13"));
}

TEST_F(PDFFileTest, DocumentPassesQpdfAndCarriesTheU3DScene)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  TempFolder folder;
  for (bool compress : {true, false}) {
    PDFCompressU3D = compress;
    const auto canvas = GridScene(20);
    TU3DFile u3d;
    ASSERT_TRUE(u3d.CreateStream(*canvas));
    PDFAspectRatio = 4.0 / 3;
    IncludeTwoViews(1);
    TPDFFile pdf;
    pdf.SetU3DDataStream(u3d.Bytes());
    pdf.CreateStrings();
    pdf.CreateStream();
    EXPECT_EQ(HasLine(pdf, "  /Filter /FlateDecode"), compress);
    if (!compress) {
      EXPECT_TRUE(HasLine(pdf, "  /Length " + std::to_string(u3d.Bytes().size())));
    }
    const std::string file = folder.File(compress ? "deflated.pdf" : "plain.pdf");
    pdf.SaveToFile(file);

    int code = 0;
    const std::string check = RunCommand("/usr/bin/qpdf --check " + Quote(file) + " 2>&1", code);
    EXPECT_EQ(code, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

    const std::string stream = folder.File("stream.u3d");
    RunCommand("/usr/bin/qpdf --show-object=5 --filtered-stream-data " + Quote(file) + " > " +
                   Quote(stream),
               code);
    ASSERT_EQ(code, 0);
    std::ifstream in(stream, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, u3d.Bytes());
    const TU3DMeshInfo mesh = ReadU3D(bytes).meshes.at("Grid_mdl");
    EXPECT_EQ(mesh.positions, 21u * 21u);
    EXPECT_EQ(mesh.faces, 2u * 20u * 20u);
  }
}

// Poppler draws no 3D, so it shows the annotation's appearance: the poster must fill the
// annotation's rectangle the right way up on a portrait page and on a landscape page
// (shown turned a quarter), with its pixels' colours. The poster's quadrants are red,
// green (top left, top right), blue, yellow (bottom left, bottom right).
TEST_F(PDFFileTest, PosterIsWhatAReaderWithout3DShows)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  TempFolder folder;
  const uint32_t quadrant[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
  Bitmap frame(120, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) frame.SetPixel(x, y, quadrant[y / 45][x / 60]);
  const auto canvas = GridScene(4);
  TU3DFile u3d;
  ASSERT_TRUE(u3d.CreateStream(*canvas));
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    PDFLandscape = landscape;
    PDFAspectRatio = 4.0 / 3;
    IncludeTwoViews(1);
    TPDFFile pdf;
    pdf.SetU3DDataStream(u3d.Bytes());
    pdf.SetPoster(frame);
    pdf.CreateStrings();
    pdf.CreateStream();
    EXPECT_TRUE(HasLine(pdf, "  /AP << /N 13 0 R >>"));
    EXPECT_TRUE(HasLine(pdf, "  /Size 15"));
    const std::string file = folder.File("poster.pdf");
    pdf.SaveToFile(file);
    int code = 0;
    const std::string check = RunCommand("/usr/bin/qpdf --check " + Quote(file) + " 2>&1", code);
    EXPECT_EQ(code, 0) << check;

    RunCommand("/usr/bin/pdftoppm -r 50 -png -singlefile " + Quote(file) + " " +
                   Quote(folder.File("page")) + " 2>&1",
               code);
    ASSERT_EQ(code, 0);
    Bitmap page;
    page.LoadFromFile(folder.File("page.png"));
    EXPECT_EQ(page.Width() > page.Height(), landscape);
    // The drawn part of the page: the box of the pixels that are not white.
    int left = page.Width(), top = page.Height(), right = -1, bottom = -1;
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x)
        if ((page.Pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right, left);
    // The annotation's rectangle at 50 dpi, and the poster's 4:3 as on screen.
    const TPDFPageLayout l = PDFPageLayout();
    const double across = (landscape ? l.y2 - l.y1 : l.x2 - l.x1) * 50 / 72;
    EXPECT_NEAR(right - left + 1, across, 2);
    EXPECT_NEAR(double(right - left + 1) / (bottom - top + 1), 4.0 / 3, 0.03);
    for (int qy = 0; qy < 2; ++qy)
      for (int qx = 0; qx < 2; ++qx) {
        const int x = left + (right - left) * (1 + 2 * qx) / 4;
        const int y = top + (bottom - top) * (1 + 2 * qy) / 4;
        EXPECT_EQ(page.Pixel(x, y) & 0xFFFFFFu, quadrant[qy][qx] & 0xFFFFFFu) << qx << qy;
      }
  }
}

TEST_F(PDFFileTest, CameraMatricesOfViewsAndCustomSlots)
{
  // A camera that only moves the world by -100 along z: its inverse moves by +100, and
  // rows 0 and 2 turn round (D = diag(-1, 1, -1, 1)).
  TMatrix4d camera = MatrixIdentity4x4D();
  camera[14] = -100;
  std::array<TPDFCustomCamera, 8> custom{};
  custom[0] = {true, false, {}, 3};  // restored from the settings without its matrix
  custom[1] = {true, true, MatrixIdentity4x4D(), 2};
  FillPDFViewCameras(camera, 1.5, custom);
  const TMatrix4d& v0 = PDFViews[0].matrix;
  EXPECT_DOUBLE_EQ(v0[0], -1);
  EXPECT_DOUBLE_EQ(v0[5], 1);
  EXPECT_DOUBLE_EQ(v0[10], -1);
  EXPECT_DOUBLE_EQ(v0[14], 100);
  EXPECT_EQ(PDFViews[7].matrix, v0);  // the slot without a matrix uses the current view
  EXPECT_DOUBLE_EQ(PDFViews[7].zoom, 1.5);
  EXPECT_DOUBLE_EQ(PDFViews[8].matrix[0], -1);
  EXPECT_DOUBLE_EQ(PDFViews[8].matrix[14], 0);
  EXPECT_DOUBLE_EQ(PDFViews[8].zoom, 2);
  EXPECT_DOUBLE_EQ(PDFViews[3].matrix[14], 5000);  // Top
  EXPECT_DOUBLE_EQ(PDFViews[6].matrix[12], -5000);  // Left
  EXPECT_THROW(SetPDFViewMatrix(15, camera, 1), std::out_of_range);
}

TEST_F(PDFFileTest, BadViewsAndMissingDataAreErrors)
{
  const std::string empty;
  const std::string data = "U3D";
  PDFAspectRatio = 1;
  {
    TPDFFile pdf;
    pdf.SetU3DDataStream(empty);
    EXPECT_THROW(pdf.CreateStrings(), std::logic_error);  // never an empty 3D stream
  }
  IncludeTwoViews(2);
  PDFViews[1].lightScheme = 12;
  {
    TPDFFile pdf;
    pdf.SetU3DDataStream(data);
    EXPECT_THROW(pdf.CreateStrings(), std::out_of_range);
  }
  PDFViews[1].lightScheme = 0;
  PDFViews[1].objectVisibility.resize(1);
  {
    TPDFFile pdf;
    pdf.SetU3DDataStream(data);
    EXPECT_THROW(pdf.CreateStrings(), std::out_of_range);
  }
}

}  // namespace
