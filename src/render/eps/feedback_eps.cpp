/*
 * Turns a flat array of feedback tokens into an EPS file. Step is the one parser of the grammar:
 * counting, depth collection and text output all go through it, and the text helpers read without
 * bounds checks because Step has already accepted the primitive. WriteFeedbackEPS counts the
 * primitives, which also validates the buffer, then sizes and fills the depth array, sorts it and
 * emits the primitives from the far end. The emitted lines call short PostScript procedures from
 * the prolog, so operand order must agree on both sides.
 */
#include "render/eps/feedback_eps.h"

#include <algorithm>
#include <cmath>

#include "framework/files/file_io.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/text/format_settings.h"

std::array<int32_t, 4> EPSViewport{0, 0, 0, 0};
vector3 EPSBackgroundColor{0, 0, 0};
double EPSFontFactor = 0.0;
double EPSDefaultFontSize = 12.0;

namespace {

// Floats per vertex: x, y, z, red, green, blue, alpha.
constexpr int32_t kVertexSize = 7;
constexpr const char* kEol = "\r\n";

int32_t TokenAt(const std::vector<float>& b, size_t i)
{
  return int32_t(std::lround(b[i]));
}

// One walk step: the values the primitive at i takes, whether it is drawn, and
// its depth; size -1 when the grammar is broken there.
struct TStep {
  int32_t size = -1;
  bool drawn = false;
  float depth = 0.0f;
};

// Measures the primitive at i without changing anything. A case that finds too few values breaks
// out with size still -1, which callers take as malformed; accepted sizes are at least 2, so a
// walk over the buffer moves forward.
TStep Step(const std::vector<float>& b, size_t i)
{
  const size_t n = b.size();
  auto fits = [&](size_t count) { return i + count <= n; };
  TStep s;
  switch (TokenAt(b, i)) {
    case FB_Point:
      if (fits(8)) s = {8, true, b[i + 3]};
      break;
    case FB_Line:
    case FB_LineReset:
      // One token and two vertices of seven floats make 15; the z values sit at i + 3 and i + 10,
      // and their mean is the depth.
      if (fits(15)) s = {15, true, (b[i + 3] + b[i + 10]) * 0.5f};
      break;
    case FB_Polygon: {
      if (!fits(2)) break;
      const int32_t count = TokenAt(b, i + 1);
      // Testing count first keeps a negative value from reaching the size_t cast. A triangle needs
      // 2 + 3 * 7 = 23 floats.
      if (count < 3 || !fits(2 + size_t(count) * kVertexSize)) break;
      double sum = 0;
      for (int32_t k = 0; k < count; ++k) sum += b[i + 2 + size_t(k) * kVertexSize + 2];
      s = {2 + count * kVertexSize, true, float(sum / count)};
      break;
    }
    case FB_Bitmap:
    case FB_DrawPixel:
    case FB_CopyPixel:
      if (fits(8)) s = {8, false, 0.0f};
      break;
    case FB_PassThrough: {
      if (!fits(2)) break;
      const int32_t marker = TokenAt(b, i + 1);
      if (marker == FB_LabelMarker) {
        // Marker pair plus six value pairs make 14 floats, so the first character pair starts
        // here. For "Hi" the characters are at i + 15 and i + 17 and the closing 0 at i + 19,
        // giving size 20.
        size_t j = i + 14;  // the six placement values follow as pass-throughs
        if (!fits(14)) break;
        while (j + 1 < n && TokenAt(b, j + 1) != 0) j += 2;
        if (j + 1 >= n) break;
        s = {int32_t(j + 2 - i), true, b[i + 7]};
      } else if (marker == FB_PolylineMarker) {
        size_t j = i + 2;
        double sum = 0;
        int32_t points = 0;
        while (j + 8 <= n && TokenAt(b, j) == FB_Point) {
          sum += b[j + 3];
          ++points;
          j += 8;
        }
        // The pass-through pair that ends the point run is counted as part of the polyline. Three
        // points therefore take 2 + 3 * 8 + 2 = 28 floats.
        if (j + 2 > n || TokenAt(b, j) != FB_PassThrough) break;
        s = {int32_t(j + 2 - i), true, points > 0 ? float(sum / points) : 0.0f};
      } else {
        s = {2, false, 0.0f};
      }
      break;
    }
    default: break;
  }
  return s;
}

std::string Fmt(std::string_view f, std::initializer_list<TFormatArg> args)
{
  return Format(f, args);
}

std::string PointText(const std::vector<float>& b, size_t i)
{
  // The literal 0 360 makes the arc a full circle, and half the point size is its radius.
  return Fmt("%.6f %.6f %.6f 0 360 %.4f %.4f %.4f P",
             {b[i + 1], b[i + 2], CurrentPointSize / 2, b[i + 4], b[i + 5], b[i + 6]}) +
         kEol;
}

std::string LineText(const std::vector<float>& b, size_t i)
{
  const float* v1 = &b[i + 1];
  const float* v2 = &b[i + 8];
  const double dr = v2[3] - v1[3], dg = v2[4] - v1[4], db = v2[5] - v1[5];
  if (dr == 0 || dg == 0 || db == 0)
    return Fmt("%.6f %.6f %.6f %.6f %.4f %.4f %.4f S",
               {v2[0], v2[1], v1[0], v1[1], v1[3], v1[4], v1[5]}) +
           kEol;
  const double dx = v2[0] - v1[0], dy = v2[1] - v1[1];
  const double length = std::sqrt(dx * dx + dy * dy);
  const double biggest = std::max({std::fabs(dr), std::fabs(dg), std::fabs(db)});
  // More steps for longer lines and stronger colour changes: a largest change of 0.5 over 90
  // pixels gives 0.5 * 90 * 0.06 = 2.7, rounded to 3. The minimum of 1 keeps the divisions below
  // valid.
  const int32_t steps = std::max(1, int32_t(std::nearbyint(biggest * length * 0.06)));
  const double sx = dx / steps, sy = dy / steps, sr = dr / steps, sg = dg / steps, sb = db / steps;
  std::string out = Fmt("%.4f %.4f %.4f C", {v1[3], v1[4], v1[5]}) + kEol;
  out += Fmt("%.6f %.6f moveto", {v1[0], v1[1]}) + kEol;
  // Starting half a step before the first vertex puts the cuts at mid-step. With 3 steps over 90
  // pixels they fall at 15, 45 and 75, and the closing lineto after the loop covers the rest up to
  // the second vertex.
  double x = v1[0] - sx / 2, y = v1[1] - sy / 2, r = v1[3] - sr / 2, g = v1[4] - sg / 2,
         bl = v1[5] - sb / 2;
  for (int32_t k = 0; k < steps; ++k) {
    x += sx, y += sy, r += sr, g += sg, bl += sb;
    out += Fmt("%.6f %.6f lineto stroke", {x, y}) + kEol;
    out += Fmt("%.4f %.4f %.4f C", {r, g, bl}) + kEol;
    out += Fmt("%.6f %.6f moveto", {x, y}) + kEol;
  }
  return out + Fmt("%.6f %.6f lineto stroke", {v2[0], v2[1]}) + kEol;
}

std::string PolygonText(const std::vector<float>& b, size_t i)
{
  const int32_t n = TokenAt(b, i + 1);
  auto v = [&](int32_t k) { return &b[i + 2 + size_t(k) * kVertexSize]; };
  bool shaded = false;
  // Compares red, green and blue with the first corner; alpha does not count, as it is never
  // written out.
  for (int32_t k = 1; k < n; ++k)
    for (int c = 3; c < 6; ++c) shaded = shaded || v(k)[c] != v(0)[c];
  std::string out;
  if (shaded) {
    // Splits the polygon into a fan around corner 0, which suits convex shapes: five corners give
    // the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int32_t k = 1; k + 1 < n; ++k) {
      const float *a = v(0), *p = v(k), *q = v(k + 1);
      // The three x values come before the three y values, the order in which grdT unpacks its
      // array.
      out += Fmt("[%.6f %.6f %.6f %.6f %.6f %.6f] ", {a[0], p[0], q[0], a[1], p[1], q[1]});
      out += Fmt("[%.4f %.4f %.4f] [%.4f %.4f %.4f] [%.4f %.4f %.4f] grdT",
                 {a[3], a[4], a[5], p[3], p[4], p[5], q[3], q[4], q[5]}) +
             kEol;
    }
  } else if (n == 3) {
    // Corners go out in reverse because T takes its operands from the top of the stack: the colour
    // first, then corner 0 for moveto.
    out = Fmt("%.6f %.6f %.6f %.6f %.6f %.6f %.4f %.4f %.4f T",
              {v(2)[0], v(2)[1], v(1)[0], v(1)[1], v(0)[0], v(0)[1], v(0)[3], v(0)[4], v(0)[5]}) +
          kEol;
  } else {
    out = "newpath\r" + Fmt("%.4f %.4f %.4f C\r", {v(0)[3], v(0)[4], v(0)[5]}) +
          Fmt("%.6f %.6f moveto\r", {v(0)[0], v(0)[1]});
    for (int32_t k = 1; k < n; ++k) out += Fmt("%.6f %.6f lineto\r", {v(k)[0], v(k)[1]});
    out += std::string("closepath fill") + kEol;
  }
  return out;
}

std::string LabelText(const std::vector<float>& b, size_t i)
{
  std::string text;
  // Steps from pair to pair, reading the value after each pass-through token. Step has already
  // found the closing 0, so the loop ends inside the buffer.
  for (size_t j = i + 14; TokenAt(b, j + 1) != 0; j += 2) text += char(uint8_t(TokenAt(b, j + 1)));
  std::string escaped;
  // Parentheses and backslashes have a meaning inside a PostScript string, so they are written as
  // octal escapes; a bare closing parenthesis could end the string early.
  for (char c : text)
    escaped += c == '\\' ? "\\134" : c == '(' ? "\\050" : c == ')' ? "\\051" : std::string(1, c);
  return "(" + escaped + ") " +
         Fmt("%.6f %.6f %.4f %.4f %.4f TXT", {b[i + 3], b[i + 5], b[i + 9], b[i + 11], b[i + 13]}) +
         kEol;
}

std::string PolylineText(const std::vector<float>& b, size_t i)
{
  std::string out;
  size_t j = i + 2;
  // The whole polyline takes the colour of its first point. The loop relies on the closing
  // pass-through token to stop.
  for (bool first = true; TokenAt(b, j) == FB_Point; j += 8, first = false) {
    if (first)
      out += Fmt("%.4f %.4f %.4f C newpath", {b[j + 4], b[j + 5], b[j + 6]}) + kEol +
             Fmt("%.6f %.6f M", {b[j + 1], b[j + 2]}) + kEol;
    else
      out += Fmt("%.6f %.6f L", {b[j + 1], b[j + 2]}) + kEol;
  }
  return out + "stroke" + kEol;
}

// Procedures used by the text helpers; bd has to come first because later definitions end with it.
// grdT splits a triangle at its edge midpoints into four while a colour channel differs by
// threshold or more between two corners, and otherwise fills it with the mean colour. Corner reds
// of 0.3, 0 and 0 differ by 0.15 after one split and 0.075 after two, giving 16 flat triangles.
// All four operand sets are pushed before the first recursive call, since that call redefines the
// shared names.
const char* const kProlog[] = {
    "/bd { bind def } bind def",
    "",
    "% moveto, lineto",
    "/M { moveto } bd",
    "/L { lineto } bd",
    "",
    "% RGB color command - r g b C",
    "/C { setrgbcolor } bd",
    "",
    "% Text output - text x y r g b TXT",
    "/TXT { C newpath moveto show } bd",
    "",
    "% Point - x_center y_center PointSize/2 0 360 r g b P",
    "/P { C newpath arc fill } bd",
    "",
    "% Segment - x2 y2 x1 y1 r g b S",
    "/S { C moveto lineto stroke } bd",
    "",
    "% Flat-shaded triangle - x3 y3 x2 y2 x1 y1 r g b T",
    "/T { C newpath moveto lineto lineto closepath fill } bd",
    "",
    "% Smooth-shaded triangle - [x1 x2 x3 y1 y2 y3] [r1 g1 b1] [r2 g2 b2] [r3 g3 b3] grdT",
    "/triangle { aload pop setrgbcolor aload pop",
    "  /yc exch def /yb exch def /ya exch def /xc exch def /xb exch def /xa exch def",
    "  newpath xa ya moveto xb yb lineto xc yc lineto closepath fill } bd",
    "/computediff1 { /v3 exch def /v2 exch def /v1 exch def",
    "  v1 v2 sub abs threshold ge v1 v3 sub abs threshold ge or",
    "  v2 v3 sub abs threshold ge or } bd",
    "/computediff3 { /k3 exch def /k2 exch def /k1 exch def false",
    "  0 1 2 { /ch exch def k1 ch get k2 ch get k3 ch get computediff1 or } for } bd",
    "/middlecolor { /m2 exch def /m1 exch def",
    "  [ 0 1 2 { /ch exch def m1 ch get m2 ch get add 2 div } for ] } bd",
    "/grdT { /g3 exch def /g2 exch def /g1 exch def /gxy exch def",
    "  g1 g2 g3 computediff3 {",
    "    gxy aload pop /yc exch def /yb exch def /ya exch def /xc exch def /xb exch def /xa exch "
    "def",
    "    /xab xa xb add 2 div def /yab ya yb add 2 div def",
    "    /xbc xb xc add 2 div def /ybc yb yc add 2 div def",
    "    /xca xc xa add 2 div def /yca yc ya add 2 div def",
    "    /cab g1 g2 middlecolor def /cbc g2 g3 middlecolor def /cca g3 g1 middlecolor def",
    "    [xa xab xca ya yab yca] g1 cab cca",
    "    [xab xb xbc yab yb ybc] cab g2 cbc",
    "    [xca xbc xc yca ybc yc] cca cbc g3",
    "    [xab xbc xca yab ybc yca] cab cbc cca",
    "    grdT grdT grdT grdT",
    "  } {",
    "    gxy [ 0 1 2 { /ch exch def g1 ch get g2 ch get add g3 ch get add 3 div } for ] triangle",
    "  } ifelse } bd",
};

// Bounding box of the drawn vertices, for a view that did not store its size.
std::array<int32_t, 4> PrimitiveExtent(const std::vector<float>& b,
                                       const TFeedbackDepthArray& items)
{
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  auto add = [&](double x, double y) {
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x),
    maxY = std::max(maxY, y);
  };
  for (const FB_Depth_Index& item : items) {
    const size_t i = size_t(item.idx);
    const int32_t token = TokenAt(b, i);
    if (token == FB_Polygon)
      for (int32_t k = 0; k < TokenAt(b, i + 1); ++k)
        add(b[i + 2 + size_t(k) * 7], b[i + 3 + size_t(k) * 7]);
    else if (token == FB_Point)
      add(b[i + 1], b[i + 2]);
    else if (token == FB_Line || token == FB_LineReset)
      add(b[i + 1], b[i + 2]), add(b[i + 8], b[i + 9]);
    else if (TokenAt(b, i + 1) == FB_LabelMarker)
      add(b[i + 3], b[i + 5]);
    else
      for (size_t j = i + 2; TokenAt(b, j) == FB_Point; j += 8) add(b[j + 1], b[j + 2]);
  }
  // No vertex was added, so the starting limits are still crossed; a 1 x 1 box stands in.
  if (minX > maxX) return {0, 0, 1, 1};
  // Rounds outwards to whole pixels: x from 10.2 to 20.5 becomes 10 with width 21 - 10 = 11. The
  // minimum of 1 gives a vertical or horizontal line a usable box.
  const int32_t x = int32_t(std::floor(minX)), y = int32_t(std::floor(minY));
  return {x, y, std::max(1, int32_t(std::ceil(maxX)) - x),
          std::max(1, int32_t(std::ceil(maxY)) - y)};
}

}  // namespace

// Walks the whole buffer, so a result of 0 or more also means that its grammar holds throughout.
// An empty buffer gives 0.
int32_t CountFeedbackPrimitives(const std::vector<float>& buffer)
{
  int32_t count = 0;
  for (size_t i = 0; i < buffer.size();) {
    const TStep s = Step(buffer, i);
    if (s.size < 0) return -1;
    count += s.drawn;
    i += size_t(s.size);
  }
  return count;
}

void BuildFeedbackDepthArray(const std::vector<float>& buffer, TFeedbackDepthArray& items)
{
  size_t next = 0;
  for (size_t i = 0; i < buffer.size();) {
    const TStep s = Step(buffer, i);
    if (s.size < 0)
      throw EFeedbackBuffer("Feedback buffer: malformed token at " + std::to_string(i));
    // at() throws when items has fewer slots than there are drawn primitives, so size it with
    // CountFeedbackPrimitives first.
    if (s.drawn) items.at(next++) = FB_Depth_Index{s.depth, int32_t(i)};
    i += size_t(s.size);
  }
}

void FeedbackPrimitiveToEPS(const std::vector<float>& buffer, int32_t index, std::string& text)
{
  const size_t i = size_t(index);
  const TStep s = Step(buffer, i);
  // Cleared before the checks, so neither an undrawn token nor a malformed one leaves the previous
  // primitive's text behind.
  text.clear();
  if (s.size < 0) throw EFeedbackBuffer("Feedback buffer: malformed token at " + std::to_string(i));
  if (!s.drawn) return;
  switch (TokenAt(buffer, i)) {
    case FB_Point: text = PointText(buffer, i); break;
    case FB_Line:
    case FB_LineReset: text = LineText(buffer, i); break;
    case FB_Polygon: text = PolygonText(buffer, i); break;
    default:
      text =
          TokenAt(buffer, i + 1) == FB_LabelMarker ? LabelText(buffer, i) : PolylineText(buffer, i);
      break;
  }
}

void WriteFeedbackEPS(const std::vector<float>& buffer, const std::string& fileName)
{
  const int32_t count = CountFeedbackPrimitives(buffer);
  if (count < 0) throw EFeedbackBuffer("Feedback buffer: malformed token stream");
  TFeedbackDepthArray items(static_cast<size_t>(count));
  BuildFeedbackDepthArray(buffer, items);
  QuickSortDepthIndex(items, 0, count - 1);

  std::array<int32_t, 4> view = EPSViewport;
  // EPSViewport itself stays unchanged when the extent is used instead.
  if (view[2] <= 0 || view[3] <= 0) view = PrimitiveExtent(buffer, items);
  std::string out;
  auto line = [&](const std::string& text) { out += text + kEol; };
  line("%!PS-Adobe-2.0 EPSF-2.0");
  // The box is given by two opposite corners, whereas rectfill below takes width and height. The
  // doubled percent signs are for Format, which turns each pair into one.
  line(Fmt("%%%%BoundingBox: %d %d %d %d",
           {view[0], view[1], view[0] + view[2], view[1] + view[3]}));
  line("%%EndComments");
  line("");
  line("gsave");
  line("");
  // The colour difference at which grdT still subdivides; a smaller value gives smoother shading
  // but more triangles to paint.
  line(Fmt("/threshold %g def", {0.1}));
  line("");
  for (const char* text : kProlog) line(text);
  line("");
  line(Fmt("%g setlinewidth", {EPSLineWidth}));
  line(Fmt("%g %g %g C", {EPSBackgroundColor[0], EPSBackgroundColor[1], EPSBackgroundColor[2]}));
  line(Fmt("%d %d %d %d rectfill", {view[0], view[1], view[2], view[3]}));
  line("");
  if (!EPSSkipFont) {
    // For a view 800 pixels wide, a factor of 0.05 and a scale of 1 the size is 800 * 0.05 * 0.5 =
    // 20.
    const double size =
        EPSFontFactor == 0.0 ? EPSDefaultFontSize : view[2] * EPSFontFactor * 0.5 * EPSFontScale;
    line("/" + EPSFontName + " findfont");
    line(Fmt("%g scalefont", {size}));
    line("setfont");
    line("");
  }
  std::string text;
  // PostScript has no depth test, so later paint covers earlier paint; walking the sorted array
  // backwards puts the nearest primitives on top.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    FeedbackPrimitiveToEPS(buffer, item->idx, text);
    out += text;
  }
  line("");
  line("grestore");
  line("showpage");
  WriteFileAtomically(fileName, out);
}
