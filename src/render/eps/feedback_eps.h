#pragma once
// Encapsulated PostScript from a buffer of OpenGL feedback tokens (3D-colour
// vertices: x, y window pixels, z depth 0 near..1 far, red, green, blue, alpha).
// Primitives are painted far to near; smooth-shaded triangles are subdivided in
// PostScript until their corner colours differ by less than a threshold.
//
// Pass-through markers from the drawing code: 3 opens a text label (x, y, z,
// red, green, blue, the character codes, 0); 4 opens a polyline whose point
// tokens run up to the next pass-through.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "math/text/sorting.h"

// Token values of the feedback grammar.
enum TFeedbackToken : int32_t {
  FB_PassThrough = 1792,
  FB_Point = 1793,
  FB_Line = 1794,
  FB_Polygon = 1795,
  FB_Bitmap = 1796,
  FB_DrawPixel = 1797,
  FB_CopyPixel = 1798,
  FB_LineReset = 1799,
};
constexpr int32_t FB_LabelMarker = 3;
constexpr int32_t FB_PolylineMarker = 4;

// Bounding box, background rectangle and font size base of the export (window
// pixels x, y, width, height); a zero width or height takes the extent of the
// primitives instead.
extern std::array<int32_t, 4> EPSViewport;
extern vector3 EPSBackgroundColor;
// Font size = width * EPSFontFactor * 0.5 * EPSFontScale; 0 gives EPSDefaultFontSize.
extern double EPSFontFactor;
extern double EPSDefaultFontSize;

// A buffer that breaks the token grammar (unknown token, primitive cut short).
class EFeedbackBuffer : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Number of primitives to draw (points, lines, polygons, labels, polylines);
// -1 for an unknown token or a primitive running past the end.
int32_t CountFeedbackPrimitives(const std::vector<float>& buffer);
// Fills idx and depth of each primitive in buffer order; items holds the count.
void BuildFeedbackDepthArray(const std::vector<float>& buffer, TFeedbackDepthArray& items);
// The PostScript text of the primitive whose token is at index (empty for
// bitmaps, pixel tokens and other markers).
void FeedbackPrimitiveToEPS(const std::vector<float>& buffer, int32_t index, std::string& text);
// Writes the EPS file, complete or not at all. Raises EFeedbackBuffer for a
// malformed buffer (before touching the file) and EStreamError when the file
// cannot be written.
void WriteFeedbackEPS(const std::vector<float>& buffer, const std::string& fileName);
