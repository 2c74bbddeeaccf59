#pragma once
// Text in OpenGL views: glyphs rendered once by the platform's font
// rasteriser, turned into signed distance fields, uploaded as small float
// textures and drawn as screen-facing quads by the distance-field program.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "render/text_types.h"
#include "render/gl_names.h"

class TGlyphFont;

struct _ABC {
  int32_t abcA = 0;
  uint32_t abcB = 0;
  int32_t abcC = 0;
};

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
using TFontStyles = uint8_t;

struct TOpenGLFontPrintPos {
  float x = 0, y = 0, z = 0;  // anchor in world coordinates
  uint8_t align = 0;  // 0 left, 1 centred, 2 right
  float xoff = 0, yoff = 0, zoff = 0;  // offset in world units
  bool vertAlign = false;  // centre vertically on the anchor
  uint32_t textColor = 0x000000FF;  // red in bits 24-31 ... alpha in 0-7
  bool noZoom = false;  // keep noZoomSize pixels high
  int32_t noZoomSize = 0;  // pixels at 96 DPI
  bool lineToPoint = false;  // displace on screen, joined by a line
  int32_t screenXOff = 0, screenYOff = 0;
  bool textRect = false;  // filled, outlined box behind the text
  uint32_t rectColor = 0;
  bool depthAlways = false;  // draw over everything
};

// Colours of the 3D labels of points and measurements: opaque black text on a white
// rectangle of alpha 223.
inline constexpr uint32_t LabelTextColor = 0x000000FF;
inline constexpr uint32_t LabelRectColor = 0xFFFFFFDF;

// Pixels per inch of the main window (set when it is made); scales sizes given at 96 DPI.
extern int32_t MainFormPixelsPerInch;
// Settings "Font Outline" and "Font Outline Color" of the coloured-pieces text.
extern bool FontOutline;
extern int32_t FontOutlineColor;

class TOpenGLFont3D {
public:
  TOpenGLFont3D();
  // Deletes the textures; the owning view's context must be current when textures exist.
  ~TOpenGLFont3D();
  TOpenGLFont3D(const TOpenGLFont3D&) = delete;
  TOpenGLFont3D& operator=(const TOpenGLFont3D&) = delete;

  // Slot of aChar, -1 when absent or code 0.
  int32_t GetGlyphPosition(char32_t aChar) const;
  // Slot of aChar, building its field when new or when update is set; -1 for
  // code 0, when 250 slots are full or when the rasteriser fails.
  int32_t AddGlyph(char32_t aChar, bool update);
  // One GL_R32F texture per slot; needs the view's context.
  void UploadTexture();
  // Deletes the textures and marks them for rebuilding.
  void DeleteTexture();
  // Makes the metric font from name/size/style, rebuilds every slot, then adds
  // "XYZ" (xyz) or "0123456789-.,*".
  void LoadFont(bool xyz);

  // 3D box of a text for the scene recorder.
  void TextRect(const std::string& text, const TOpenGLFontPrintPos& rec, vector3& origin,
                vector3& extents);
  // Draws text (UTF-8) and returns its window rectangle; (0,0,0,0) when no
  // character is available. Leaves CurrentColor as it found it.
  TRect Print(const std::string& text, const TOpenGLFontPrintPos& rec);
  // Draws one line of coloured pieces; leaves CurrentColor at the last piece's colour.
  TRect Print(const TColorStringArray& theCSs, const TOpenGLFontPrintPos& rec);
  // Window layout of a text without drawing it.
  void TextRect2D(const std::string& text, const TOpenGLFontPrintPos& rec, TRect& textRect,
                  vectord2& anchor, double& txtWidth);

  float scl = 72.0f;
  std::vector<std::vector<float>> sdfTexAr;
  std::vector<_ABC> ABCarray;
  std::vector<int32_t> glyphIdxArray;
  std::unique_ptr<TGlyphFont> theHDC;  // the metric font
  bool textureNeedsUpdate = false;
  std::vector<TGLTexture> texIDs;
  std::string name = "Arial";
  uint32_t charSet = 1;
  int32_t size = 72;
  TFontStyles style = 0;

  // Texture width of a slot.
  int32_t TextureWidth(int32_t slot) const;

private:
  struct TLayout;
  bool Measure(const std::u32string& text, TLayout& layout);
  TV4Array GlyphQuads(const TLayout& layout, size_t index, float& pen) const;
};

constexpr int32_t MaxFontGlyphs = 250;
