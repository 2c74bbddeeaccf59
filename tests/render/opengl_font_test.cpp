#include "render/opengl_font.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/glyph_distance_field.h"
#include "render/matrix_stack.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"

namespace {

std::string SlotText(const TOpenGLFont3D& font)
{
  std::string text;
  for (int32_t c : font.glyphIdxArray) text += char(c);
  return text;
}

TEST(OpenGLFont, LoadFontFillsTheBaseSetInOrder)
{
  TOpenGLFont3D digits;
  digits.LoadFont(false);
  EXPECT_EQ(SlotText(digits), "0123456789-.,*");
  EXPECT_EQ(digits.ABCarray.size(), 14u);
  EXPECT_TRUE(digits.textureNeedsUpdate);
  TOpenGLFont3D axes;
  axes.size = -30;
  axes.LoadFont(true);
  EXPECT_EQ(SlotText(axes), "XYZ");
  EXPECT_FLOAT_EQ(axes.scl, 30.0f);
  // A character the face lacks, and code 0, yield no slot.
  EXPECT_EQ(axes.AddGlyph(U'\uE000', false), -1);
  EXPECT_EQ(axes.AddGlyph(0, false), -1);
  EXPECT_EQ(axes.GetGlyphPosition(0), -1);
}

TEST(OpenGLFont, AddGlyphReusesOrRebuildsItsSlot)
{
  TOpenGLFont3D font;
  font.LoadFont(true);
  const int32_t slot = font.AddGlyph(U'Y', false);
  EXPECT_EQ(slot, 1);
  font.sdfTexAr[slot][0] = 42.0f;
  font.textureNeedsUpdate = false;
  EXPECT_EQ(font.AddGlyph(U'Y', false), 1);
  EXPECT_EQ(font.sdfTexAr[slot][0], 42.0f);
  EXPECT_FALSE(font.textureNeedsUpdate);
  EXPECT_EQ(font.AddGlyph(U'Y', true), 1);
  EXPECT_NE(font.sdfTexAr[slot][0], 42.0f);
  EXPECT_TRUE(font.textureNeedsUpdate);
  EXPECT_EQ(font.glyphIdxArray.size(), 3u);
}

TEST(OpenGLFont, SlotsStopAtTwoHundredFifty)
{
  TOpenGLFont3D font;
  font.LoadFont(true);
  int32_t last = 0;
  for (char32_t c = 0x100; font.glyphIdxArray.size() < size_t(MaxFontGlyphs); ++c)
    last = font.AddGlyph(c, false);
  EXPECT_EQ(last, MaxFontGlyphs - 1);
  EXPECT_EQ(font.AddGlyph(U'q', false), -1);
  EXPECT_EQ(font.glyphIdxArray.size(), size_t(MaxFontGlyphs));
}

TEST(OpenGLFont, GlyphFieldsOfSolidAndBlankCharacters)
{
  TOpenGLFont3D font;
  font.LoadFont(true);
  const int32_t space = font.AddGlyph(U' ', false);
  ASSERT_GE(space, 0);
  for (float v : font.sdfTexAr[space]) EXPECT_EQ(v, -1000.0f);
  const int32_t block = font.AddGlyph(U'\u25A0', false);  // black square
  ASSERT_GE(block, 0);
  const std::vector<float>& f = font.sdfTexAr[block];
  const int32_t tw = font.TextureWidth(block);
  const float middle = f[size_t(SDFGlyphSize / 2) * tw + tw / 2];
  EXPECT_GT(middle, 1.0f);
  // Along the middle row: far value at the border column, then rising
  // through the margin (at most 41/8 texels below the edge) into the glyph.
  const float* row = &f[size_t(SDFGlyphSize / 2) * tw];
  EXPECT_EQ(row[0], -125.0f);
  EXPECT_LT(row[1], 0.0f);
  EXPECT_GT(row[1], -41.0f / 8 - 0.5f);
  EXPECT_LE(row[1], row[2]);
}

class FontPrint : public GLTest {
protected:
  void SetUp() override
  {
    GLTest::SetUp();
    RequireShaderPrograms();
    font.size = 40;
    font.LoadFont(false);
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(0, kWidth, 0, kHeight, -1, 1);
    ModelViewStack->LoadIdentity();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override
  {
    font.DeleteTexture();
    DeleteShaderPrograms();
    GLTest::TearDown();
  }
  // Bounding box of the pixels that are not white, in the rectangle's
  // convention (y down from the top); Right and Bottom are exclusive.
  TRect DrawnBox() const
  {
    const std::vector<uint8_t> px = ReadPixels();
    TRect box{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (px[4 * (size_t(y) * kWidth + x)] < 128 || px[4 * (size_t(y) * kWidth + x) + 1] < 128) {
          const int top = kHeight - 1 - y;
          box.Left = std::min(box.Left, x);
          box.Right = std::max(box.Right, x + 1);
          box.Top = std::min(box.Top, top);
          box.Bottom = std::max(box.Bottom, top + 1);
        }
    return box;
  }
  TOpenGLFont3D font;
};

TEST_F(FontPrint, ReturnedRectangleMatchesTheDrawnPixels)
{
  TOpenGLFontPrintPos rec;
  rec.x = 20;
  rec.y = 30;
  rec.textColor = 0x000000FF;  // black, opaque
  SetCurrentColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  const TRect rect = font.Print("0.5-42", rec);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0.25f, 0.5f, 0.75f, 1.0f}));
  const TRect drawn = DrawnBox();
  ASSERT_GE(drawn.Right, 0) << "nothing was drawn";
  // The rectangle is the em box of the advances: 40 pixels high, from the anchor.
  EXPECT_EQ(rect.Left, 20);
  EXPECT_EQ(rect.Bottom, kHeight - 30);
  EXPECT_EQ(rect.Top, kHeight - 70);
  // The glyphs lie inside it and fill most of it.
  EXPECT_GE(drawn.Left, rect.Left);
  EXPECT_LE(drawn.Right, rect.Right + 1);
  EXPECT_GE(drawn.Top, rect.Top);
  EXPECT_LE(drawn.Bottom, rect.Bottom);
  EXPECT_GT(drawn.Right - drawn.Left, 0.85 * (rect.Right - rect.Left));
  EXPECT_GT(drawn.Bottom - drawn.Top, 0.5 * (rect.Bottom - rect.Top));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FontPrint, RectangleCornersOnHalfPixelsRoundToEven)
{
  TOpenGLFontPrintPos rec;
  rec.x = 20.5f;  // window x 20.5: 20, not 21
  rec.y = 21.5f;  // 128 - 21.5 = 106.5 from the top: 106, not 107
  const TRect rect = font.Print("1", rec);
  EXPECT_EQ(rect.Left, 20);
  EXPECT_EQ(rect.Bottom, 106);
  rec.x = 21.5f;  // 22
  rec.y = 22.5f;  // 105.5: 106
  const TRect next = font.Print("1", rec);
  EXPECT_EQ(next.Left, 22);
  EXPECT_EQ(next.Bottom, 106);
}

// A text moved on the screen is joined to its anchor by a black line; a text box is
// filled in its colour and reaches 0.15 em beyond the text on every side.
TEST_F(FontPrint, DisplacedTextDrawsItsLineAndTheBoxSurroundsTheText)
{
  const std::vector<uint8_t> blank = ReadPixels();
  auto pixel = [this](int x, int top) {
    const std::vector<uint8_t> px = ReadPixels();
    const size_t i = 4 * (size_t(kHeight - 1 - top) * kWidth + size_t(x));
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  TOpenGLFontPrintPos rec;
  rec.x = 20;
  rec.y = 20;
  rec.lineToPoint = true;
  rec.screenXOff = 100;
  rec.screenYOff = 40;
  const TRect moved = font.Print("1", rec);
  EXPECT_EQ(moved.Left, 120);
  EXPECT_EQ(moved.Bottom, kHeight - 60);
  // Half way along the line from (20, 20) to (120, 60), counted from the bottom.
  EXPECT_EQ(pixel(70, kHeight - 1 - 40), (std::array<int, 3>{0, 0, 0}));

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  TOpenGLFontPrintPos boxed;
  boxed.x = 40;
  boxed.y = 40;
  boxed.textRect = true;
  boxed.rectColor = 0xFF0000FFu;  // opaque red
  const TRect text = font.Print("11", boxed);
  const int margin = int(0.15 * 40);
  // Inside the margin below and left of the text: the box colour.
  EXPECT_EQ(pixel(text.Left - margin / 2, text.Bottom + margin / 2),
            (std::array<int, 3>{255, 0, 0}));
  // Beyond the margin: untouched.
  EXPECT_EQ(pixel(text.Left - margin - 3, text.Bottom), (std::array<int, 3>{255, 255, 255}));
  EXPECT_NE(ReadPixels(), blank);
}

TEST_F(FontPrint, CentredTextIsSymmetricAboutTheAnchor)
{
  TOpenGLFontPrintPos rec;
  rec.x = 128;
  rec.y = 40;
  rec.align = 1;
  const TRect rect = font.Print("123", rec);
  EXPECT_NEAR(rect.Left + rect.Right, 2 * 128, 1);
  const TRect drawn = DrawnBox();
  EXPECT_NEAR(drawn.Left + drawn.Right, 2 * 128, 4);
}

// Left, centred and right alignment put the anchor at the left edge, the middle and the
// right edge; vertical centring moves the 40-pixel em box down by half its height.
TEST_F(FontPrint, AlignmentPlacesTheTextAboutTheAnchor)
{
  struct TCase {
    uint8_t align;
    bool vertAlign;
  };
  for (const TCase c : {TCase{0, false}, TCase{1, false}, TCase{2, false}, TCase{0, true},
                        TCase{1, true}, TCase{2, true}}) {
    SCOPED_TRACE(testing::Message() << "align " << int(c.align) << " vertAlign " << c.vertAlign);
    TOpenGLFontPrintPos rec;
    rec.x = 128;
    rec.y = 64;
    rec.align = c.align;
    rec.vertAlign = c.vertAlign;
    const TRect rect = font.Print("357", rec);
    ASSERT_GT(rect.Right - rect.Left, 40);
    if (c.align == 0) EXPECT_EQ(rect.Left, 128);
    if (c.align == 1) EXPECT_NEAR(rect.Left + rect.Right, 2 * 128, 1);
    if (c.align == 2) EXPECT_NEAR(rect.Right, 128, 1);
    EXPECT_EQ(rect.Bottom - rect.Top, 40);
    EXPECT_EQ(rect.Bottom, c.vertAlign ? kHeight - 64 + 20 : kHeight - 64);
  }
}

// A text behind a nearer surface is hidden unless it is drawn over everything.
TEST_F(FontPrint, DepthAlwaysDrawsTheTextOverANearerSurface)
{
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (const bool always : {false, true}) {
    SCOPED_TRACE(always);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A light surface at z = 0.5, in front of the text's anchor plane z = 0.
    SetCurrentColor4f(0.9f, 0.9f, 0.9f, 1);
    GLDrawVertices(GL_TRIANGLE_FAN,
                   {{0, 0, 0.5f}, {256, 0, 0.5f}, {256, 128, 0.5f}, {0, 128, 0.5f}});
    TOpenGLFontPrintPos rec;
    rec.x = 20;
    rec.y = 30;
    rec.depthAlways = always;
    font.Print("0.5-42", rec);
    const TRect drawn = DrawnBox();
    if (always)
      EXPECT_GT(drawn.Right - drawn.Left, 60);
    else
      EXPECT_LT(drawn.Right, 0) << "the text showed through the surface";
  }
  GLint depthFunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  EXPECT_EQ(depthFunc, GL_LEQUAL);
  glDisable(GL_DEPTH_TEST);
}

TEST_F(FontPrint, NoZoomKeepsThePixelHeightAtEveryZoom)
{
  TOpenGLFontPrintPos rec;
  rec.noZoom = true;
  rec.noZoomSize = 24;
  const TRect near = font.Print("42", rec);
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, 4 * kWidth, 0, 4 * kHeight, -1, 1);
  const TRect far = font.Print("42", rec);
  EXPECT_EQ(near.Bottom - near.Top, 24);
  EXPECT_EQ(far.Bottom - far.Top, 24);
  EXPECT_EQ(font.scl, 40.0f);
}

// The recorder's 3D box and the window layout agree with what Print returns.
TEST_F(FontPrint, TextRectAndTextRect2DAgreeWithPrint)
{
  TOpenGLFontPrintPos rec;
  rec.x = 200;
  rec.y = 50;
  rec.xoff = 5;
  rec.align = 2;
  const TRect printed = font.Print("8.25", rec);
  vector3 origin, extents;
  font.TextRect("8.25", rec, origin, extents);
  EXPECT_NEAR(extents[0], printed.Right - printed.Left, 1.0);
  EXPECT_EQ(extents[1], 40.0f);
  EXPECT_FLOAT_EQ(origin[0], 205 - extents[0]);
  EXPECT_FLOAT_EQ(origin[1], 50);
  TRect box;
  vectord2 anchor{};
  double width = 0;
  font.TextRect2D("8.25", rec, box, anchor, width);
  EXPECT_NEAR(anchor[0], 200, 1e-9);
  EXPECT_NEAR(anchor[1], kHeight - 50, 1e-9);
  EXPECT_NEAR(width, extents[0], 1e-3);
  EXPECT_EQ(box.Left, printed.Left - 6);  // margin 0.15 em of 40 pixels
  EXPECT_EQ(box.Right, printed.Right + 6);
  EXPECT_EQ(box.Top, printed.Top - 6);
  EXPECT_EQ(box.Bottom, printed.Bottom + 6);
  EXPECT_EQ(ModelViewStack->StackPointer(), 0);
}

TEST_F(FontPrint, ColouredPiecesKeepTheirColoursAndTheLastOne)
{
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  FontOutline = false;
  TOpenGLFontPrintPos rec;
  rec.x = 10;
  rec.y = 40;
  const TRect rect = font.Print(TColorStringArray{{"11", 0x0000FF}, {"22", 0xFF0000}}, rec);
  FontOutline = true;
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0, 0, 1, 1}));
  const std::vector<uint8_t> px = ReadPixels();
  int red = 0, blue = 0, redRight = 0, blueLeft = 0;
  const int middle = (rect.Left + rect.Right) / 2;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &px[4 * (size_t(y) * kWidth + x)];
      if (p[0] > 200 && p[2] < 50) {
        ++red;
        redRight += x > middle;
      }
      if (p[2] > 200 && p[0] < 50) {
        ++blue;
        blueLeft += x < middle;
      }
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(redRight, 0);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(blueLeft, 0);
}

TEST_F(FontPrint, UnavailableCharactersDrawNothing)
{
  TOpenGLFontPrintPos rec;
  const TRect rect = font.Print(std::string("\xEE\x80\x80", 3), rec);  // U+E000
  EXPECT_EQ(rect, TRect{});
  EXPECT_LT(DrawnBox().Right, 0);
}

}  // namespace
