/*
 * Turns UTF-8 text into textured quads placed in a 3D view. LoadFont must run first, since new
 * characters are measured with theHDC. Measure finds or builds a slot for each available character
 * and sums the advances, Billboard turns the model-view towards the screen, and GlyphQuads lays
 * the characters out in em units. A slot number indexes glyphIdxArray, ABCarray, sdfTexAr and,
 * after UploadTexture, texIDs, so these must stay in step. AddGlyph only marks the textures as
 * outdated; the Print methods upload them before drawing.
 */
#include "render/opengl_font.h"

#include <cmath>

#include "platform/gl/glyph_font.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/glyph_distance_field.h"
#include "render/matrix_stack.h"
#include "render/primitives/vertex_primitives.h"

int32_t MainFormPixelsPerInch = 96;
bool FontOutline = true;
int32_t FontOutlineColor = 0xFFFFFF;

struct TOpenGLFont3D::TLayout {
  std::vector<int32_t> slots;  // the characters that have a slot, in order
  double sumABC = 0.0;  // their advances in metric pixels
  double WidthEm() const { return sumABC / SDFGlyphSize; }
};

namespace {

std::u32string DecodeUtf8(const std::string& text)
{
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Number of continuation bytes, read from the top bits of the lead byte; -1 marks a byte that
    // cannot start a character.
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    // Such a byte, or a sequence cut off by the end of the text, gives U+FFFD and skips one byte,
    // so a trailing E2 82 yields two of them.
    if (extra < 0 || i + extra >= text.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask drops the length bits of the lead byte. For C3 A9 it leaves 3, and (3 << 6) | 0x29
    // gives U+00E9.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += c;
    i += extra + 1;
  }
  return out;
}

TGLViewport Viewport()
{
  TGLViewport v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

// Window y counts up from the bottom. The result depends on the stack tops at the moment of the
// call: world coordinates before Billboard, text coordinates after it.
vectord3 Project(const vectord3& p, const TGLViewport& viewport)
{
  vectord3 w;
  GLProject(p[0], p[1], p[2], ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix(), viewport,
            w[0], w[1], w[2]);
  return w;
}

vectord3 UnProject(const vectord3& w, const TGLViewport& viewport)
{
  vectord3 p;
  GLUnProject(w[0], w[1], w[2], ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix(), viewport,
              p[0], p[1], p[2]);
  return p;
}

// Height of one em in world units.
double EmHeight(float scl, const TOpenGLFontPrintPos& rec, const TGLViewport& viewport)
{
  if (!rec.noZoom) return scl;
  // 12 pixels at 144 DPI become 18.
  const double n = std::round(double(rec.noZoomSize) * MainFormPixelsPerInch / 96.0);
  // Takes two window points n pixels apart back to world space; their distance is the em. This
  // needs the model-view as it is before Billboard.
  const vectord3 a = UnProject({0, 1, 0}, viewport), b = UnProject({n, 1, 0}, viewport);
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Pushes the model-view, moves to pos + offsets, makes the text face the
// screen unscaled and applies the alignment.
void Billboard(const vectord3& pos, const TOpenGLFontPrintPos& rec, double widthEm, double h)
{
  // The caller must pop this matrix when it has finished with the text.
  ModelViewStack->PushMatrix();
  ModelViewStack->Translate(pos[0] + rec.xoff, pos[1] + rec.yoff, pos[2] + rec.zoff);
  TMatrix4d m = ModelViewStack->GetMatrix();
  // The translation row stays, so the text keeps its place while its x and y now run along the
  // screen, free of rotation and scale.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[4 * r + c] = r == c ? 1.0 : 0.0;
  ModelViewStack->LoadMatrix(m);
  const double dy = rec.vertAlign ? -h / 2 : 0.0;
  // A text 3 em wide at h = 10 moves by -15 when centred and by -30 when right-aligned.
  const double dx = rec.align == 1 ? -widthEm * h / 2 : rec.align == 2 ? -widthEm * h : 0.0;
  ModelViewStack->Translate(dx, dy, 0);
}

TRect ProjectedRect(const vectord3& lowLeft, const vectord3& upRight, const TGLViewport& viewport)
{
  const vectord3 a = Project(lowLeft, viewport), b = Project(upRight, viewport);
  TRect rect;
  // Halves round to even.
  rect.Left = int32_t(std::nearbyint(a[0]));
  // Flips y to count down from the top: in a viewport 600 high, window y 100 becomes 500.
  rect.Bottom = int32_t(std::nearbyint(viewport[3] - a[1]));
  rect.Right = int32_t(std::nearbyint(b[0]));
  rect.Top = int32_t(std::nearbyint(viewport[3] - b[1]));
  return rect;
}

// Runs f with the depth function GL_ALWAYS when always is set, restoring it.
template <typename F>
void WithDepth(bool always, F&& f)
{
  GLint previous = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &previous);
  if (always) glDepthFunc(GL_ALWAYS);
  f();
  glDepthFunc(GLenum(previous));
}

}  // namespace

TOpenGLFont3D::TOpenGLFont3D() = default;

TOpenGLFont3D::~TOpenGLFont3D()
{
  DeleteTexture();
}

int32_t TOpenGLFont3D::GetGlyphPosition(char32_t aChar) const
{
  if (aChar == 0) return -1;
  for (size_t i = 0; i < glyphIdxArray.size(); ++i)
    if (glyphIdxArray[i] == int32_t(aChar)) return int32_t(i);
  return -1;
}

// The width is not stored; it follows from the field having SDFGlyphSize rows.
int32_t TOpenGLFont3D::TextureWidth(int32_t slot) const
{
  return int32_t(sdfTexAr[slot].size() / size_t(SDFGlyphSize));
}

int32_t TOpenGLFont3D::AddGlyph(char32_t aChar, bool update)
{
  if (aChar == 0) return -1;
  int32_t slot = GetGlyphPosition(aChar);
  // Only new characters are refused when the slots are full; an existing one can still be rebuilt.
  if (slot < 0 && glyphIdxArray.size() >= size_t(MaxFontGlyphs)) return -1;
  if (slot >= 0 && !update) return slot;
  if (!theHDC) return -1;
  TGlyphABC abc;
  if (!theHDC->CharABCWidths(aChar, abc)) return -1;
  const TGlyphFont render(name, SDFRenderSize - 2 * SDFSpread, style & fsBold, style & fsItalic,
                          style & fsUnderline);
  TGlyphBitmap bitmap;
  if (!render.Valid() || !render.GlyphBitmap(aChar, bitmap)) return -1;
  int32_t textureWidth = 0;
  std::vector<float> field = GlyphDistanceField(bitmap, render.Ascent(), textureWidth);
  // The arrays grow only after the checks that can return -1, so a failed character leaves them in
  // step and an old slot unchanged.
  if (slot < 0) {
    slot = int32_t(glyphIdxArray.size());
    sdfTexAr.emplace_back();
    ABCarray.emplace_back();
    glyphIdxArray.push_back(0);
  }
  ABCarray[slot] = {abc.abcA, abc.abcB, abc.abcC};
  glyphIdxArray[slot] = int32_t(aChar);
  sdfTexAr[slot] = std::move(field);
  textureNeedsUpdate = true;
  return slot;
}

void TOpenGLFont3D::UploadTexture()
{
  // All slots are uploaded again, even after a single new character. This call also sets
  // textureNeedsUpdate, so the flag can be cleared only at the end.
  DeleteTexture();
  glActiveTexture(GL_TEXTURE0);
  for (size_t i = 0; i < sdfTexAr.size(); ++i) {
    texIDs.push_back(TGLTexture::Generate());
    glBindTexture(GL_TEXTURE_2D, texIDs.back().Name());
    const int32_t tw = TextureWidth(int32_t(i));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, tw, SDFGlyphSize, 0, GL_RED, GL_FLOAT,
                 sdfTexAr[i].data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Samples beyond the edge repeat the corner texel of the field.
    const float border[4] = {sdfTexAr[i].empty() ? 0.0f : sdfTexAr[i][0], 0, 0, 0};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  }
  textureNeedsUpdate = false;
}

void TOpenGLFont3D::DeleteTexture()
{
  // sdfTexAr is kept, so the textures can be rebuilt without rasterising again.
  texIDs.clear();
  textureNeedsUpdate = true;
}

void TOpenGLFont3D::LoadFont(bool xyz)
{
  theHDC = std::make_unique<TGlyphFont>(name, SDFGlyphSize, style & fsBold, style & fsItalic,
                                        style & fsUnderline);
  // A size of -72 gives the same scale as 72.
  scl = float(std::abs(size));
  const std::vector<int32_t> present = glyphIdxArray;
  for (int32_t c : present) AddGlyph(char32_t(c), true);
  for (char c : std::string(xyz ? "XYZ" : "0123456789-.,*")) AddGlyph(char32_t(c), false);
}

// Appends to layout, which lets several pieces form one line. Characters without a slot are
// dropped and take no width. The result tells whether layout holds any slot, including those of
// earlier calls.
bool TOpenGLFont3D::Measure(const std::u32string& text, TLayout& layout)
{
  for (char32_t c : text) {
    const int32_t slot = AddGlyph(c, false);
    if (slot < 0) continue;
    layout.slots.push_back(slot);
    layout.sumABC += double(ABCarray[slot].abcA) + ABCarray[slot].abcB + ABCarray[slot].abcC;
  }
  return !layout.slots.empty();
}

// pen is in metric pixels and carries the position from one character to the next, so the indices
// must be taken in order with the same pen, starting at 0. Each vertex holds x and y in em, then
// the texture coordinates; v is 0 at the top, where the first row of the field goes.
TV4Array TOpenGLFont3D::GlyphQuads(const TLayout& layout, size_t index, float& pen) const
{
  const int32_t slot = layout.slots[index];
  const float shift = float(SDFSpread) / float(SDFGlyphSize);
  const float u = pen + float(ABCarray[slot].abcA) - shift;
  const float x0 = u / SDFGlyphSize, x1 = (u + TextureWidth(slot)) / SDFGlyphSize;
  pen = u + float(ABCarray[slot].abcB) + float(ABCarray[slot].abcC) - shift;
  return {{x0, 0, 0, 1}, {x1, 0, 1, 1}, {x1, 1, 1, 0}, {x0, 0, 0, 1}, {x1, 1, 1, 0}, {x0, 1, 0, 0}};
}

void TOpenGLFont3D::TextRect(const std::string& text, const TOpenGLFontPrintPos& rec,
                             vector3& origin, vector3& extents)
{
  origin = {0, 0, 0};
  extents = {0, 0, 0};
  TLayout layout;
  if (!Measure(DecodeUtf8(text), layout)) return;
  const float width = float(layout.WidthEm()) * scl;
  origin = {rec.x + rec.xoff, rec.y + rec.yoff, rec.z + rec.zoff};
  // At 3 em and scl = 72 the width is 216, so centring moves x by -108.
  if (rec.align == 1) origin[0] -= width / 2;
  if (rec.align == 2) origin[0] -= width;
  extents = {width, scl, 0};
}

TRect TOpenGLFont3D::Print(const std::string& text, const TOpenGLFontPrintPos& rec)
{
  TLayout layout;
  if (!Measure(DecodeUtf8(text), layout)) return {};
  TDrawPassScope pass;
  const TGLViewport viewport = Viewport();
  vectord3 anchor{rec.x, rec.y, rec.z};
  if (rec.depthAlways) {
    const vectord3 w = Project(anchor, viewport);
    // Keeps the window position but moves the anchor to depth 0.01, near the front of the depth
    // range.
    anchor = UnProject({w[0], w[1], 0.01}, viewport);
  }
  const double h = EmHeight(scl, rec, viewport);
  vectord3 textPos = anchor;
  if (rec.lineToPoint) {
    const vectord3 w = Project(anchor, viewport);
    // Offsets are window pixels at the anchor's depth, positive y upwards: (300, 200) with offsets
    // 40 and 25 gives (340, 225). The joining line is drawn before Billboard because its ends are
    // world coordinates.
    textPos = UnProject({w[0] + rec.screenXOff, w[1] + rec.screenYOff, w[2]}, viewport);
    glLineWidth(1.0f);
    SetCurrentColor4f(0, 0, 0, 1);
    const TV3Array line{{float(anchor[0]), float(anchor[1]), float(anchor[2])},
                        {float(textPos[0]), float(textPos[1]), float(textPos[2])}};
    WithDepth(rec.depthAlways, [&] { GLDrawVertices(GL_LINES, line); });
    glLineWidth(1.0f);
  }
  const double widthEm = layout.WidthEm();
  Billboard(textPos, rec, widthEm, h);
  if (rec.textRect) {
    // Margin of 0.15 em around the text: h = 20 and 4 em give a box from (-3, -3) to (83, 23).
    const float m = float(0.15 * h), w = float(widthEm * h), hh = float(h);
    const TV3Array box{{-m, -m, 0}, {w + m, -m, 0}, {w + m, hh + m, 0}, {-m, hh + m, 0}};
    glEnable(GL_BLEND);
    // The entry point can be null, in which case colour and alpha share one blend function. The
    // separate form adds the alphas, so blending never lowers the alpha of the target.
    if (glBlendFuncSeparate)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetCurrentColorRGBA32(rec.rectColor);
    WithDepth(rec.depthAlways, [&] { GLDrawVertices(GL_TRIANGLE_FAN, box); });
    glDisable(GL_BLEND);
    SetCurrentColor4f(0, 0, 0, 1);
    WithDepth(rec.depthAlways, [&] { GLDrawVertices(GL_LINE_LOOP, box); });
  }
  // Comes after the box, whose corners already include h; the glyph quads are in em and need the
  // scale.
  ModelViewStack->Scale(h, h, h);
  const TRect rect = ProjectedRect({0, 0, 0}, {widthEm, 1, 0}, viewport);
  // Must follow Measure, which may have added slots that have no texture yet.
  if (textureNeedsUpdate || texIDs.empty()) UploadTexture();
  SetCurrentColorRGBA32(rec.textColor);
  WithDepth(rec.depthAlways, [&] {
    glActiveTexture(GL_TEXTURE0);
    float pen = 0.0f;
    for (size_t i = 0; i < layout.slots.size(); ++i) {
      glBindTexture(GL_TEXTURE_2D, texIDs[layout.slots[i]].Name());
      GLDrawTextQuads(GL_TRIANGLES, GlyphQuads(layout, i, pen), DrawPass.CurrentColor,
                      DrawPass.CurrentColor, 0.5f);
    }
  });
  ModelViewStack->PopMatrix();
  return rect;
}

TRect TOpenGLFont3D::Print(const TColorStringArray& theCSs, const TOpenGLFontPrintPos& rec)
{
  TLayout all;
  std::vector<size_t> pieceEnds;
  for (const TColorString& piece : theCSs) {
    // Ends are running totals: pieces of 3 and 2 characters give 3 and 5, and a piece without
    // available characters repeats the previous end and draws nothing.
    Measure(DecodeUtf8(piece.str), all);
    pieceEnds.push_back(all.slots.size());
  }
  if (all.slots.empty()) return {};
  const TGLViewport viewport = Viewport();
  const double h = scl;
  // Aligned by the width of all pieces together.
  Billboard({rec.x, rec.y, rec.z}, rec, all.WidthEm(), h);
  ModelViewStack->Scale(h, h, h);
  const TRect rect = ProjectedRect({0, 0, 0}, {all.WidthEm(), 1, 0}, viewport);
  if (textureNeedsUpdate || texIDs.empty()) UploadTexture();
  const uint32_t outline = uint32_t(FontOutlineColor);
  // Red is the lowest byte here and in the piece colours, unlike rec.textColor, where it is the
  // highest: 0x0000FF is pure red.
  const TVector4f border{float((outline & 0xFF) / 255.0), float(((outline >> 8) & 0xFF) / 255.0),
                         float(((outline >> 16) & 0xFF) / 255.0), 1.0f};
  WithDepth(rec.depthAlways, [&] {
    glActiveTexture(GL_TEXTURE0);
    float pen = 0.0f;
    size_t i = 0;
    for (size_t p = 0; p < theCSs.size(); ++p) {
      const uint32_t c = uint32_t(theCSs[p].color);
      SetCurrentColor4ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255);
      // i and pen run on across the pieces, so each starts where the last one stopped.
      for (; i < pieceEnds[p]; ++i) {
        glBindTexture(GL_TEXTURE_2D, texIDs[all.slots[i]].Name());
        GLDrawTextQuads(GL_TRIANGLES, GlyphQuads(all, i, pen), DrawPass.CurrentColor, border,
                        FontOutline ? 2.0f : 0.0f);
      }
    }
  });
  ModelViewStack->PopMatrix();
  return rect;
}

void TOpenGLFont3D::TextRect2D(const std::string& text, const TOpenGLFontPrintPos& rec,
                               TRect& textRect, vectord2& anchor, double& txtWidth)
{
  TLayout layout;
  // The three outputs keep their old values when no character is available.
  if (!Measure(DecodeUtf8(text), layout)) return;
  const TGLViewport viewport = Viewport();
  const double h = EmHeight(scl, rec, viewport);
  const vectord3 a{rec.x, rec.y, rec.z};
  const vectord3 wa = Project(a, viewport);
  anchor = {wa[0], viewport[3] - wa[1]};
  vectord3 textPos = a;
  if (rec.lineToPoint)
    textPos = UnProject({wa[0] + rec.screenXOff, wa[1] + rec.screenYOff, wa[2]}, viewport);
  const double widthEm = layout.WidthEm();
  Billboard(textPos, rec, widthEm, h);
  const double m = 0.15 * h;
  // Includes the 0.15 em margin whether or not rec.textRect is set, while Print returns the text
  // without it. No Scale was applied, so the corners are multiplied by h.
  textRect = ProjectedRect({-m, -m, 0}, {widthEm * h + m, h + m, 0}, viewport);
  // Width in window pixels, unrounded and without the margin; it needs the text matrix, hence
  // before PopMatrix.
  txtWidth = Project({widthEm * h, 0, 0}, viewport)[0] - Project({0, 0, 0}, viewport)[0];
  ModelViewStack->PopMatrix();
}
