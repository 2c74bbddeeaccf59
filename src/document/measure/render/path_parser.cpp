/*
 * Turns path text into subpaths of line and Bezier runs, and flattens a subpath into a polyline.
 * Parse handles one moveto at a time and lets SubpathCommands consume the drawing commands after
 * it. The readers share one position in the text and report a missing number as NaN, which is how
 * a command learns that its arguments have ended. Commands append through Run, which keeps the
 * point list split by kind.
 */
#include "document/measure/render/path_parser.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "framework/shared_records.h"
#include "framework/text/format_settings.h"
#include "math/geometry/curves.h"

namespace {

bool IsNaN(const vector2& p)
{
  return std::isnan(p[0]) || std::isnan(p[1]);
}

class PathParser {
public:
  // The added zero ends the text for Ch, which does no bounds check: no scanning loop accepts a
  // zero, so none steps past it.
  explicit PathParser(const std::string& text) : text_(text + '\0') {}

  std::vector<PathSubpath> Parse()
  {
    while (Ch() != '\0') {
      SkipPathSpaces();
      if (Ch() != 'M' && Ch() != 'm') break;
      if (!MoveTo()) break;
      SubpathCommands();
    }
    // The result is moved out, so a parser object serves for one call.
    return std::move(result_);
  }

private:
  char Ch() const { return text_[pos_]; }

  void SkipPathSpaces()
  {
    while (Ch() == 9 || Ch() == 10 || Ch() == 12 || Ch() == 13 || Ch() == 32) ++pos_;
  }

  void SkipPathSeparator()
  {
    SkipPathSpaces();
    // At most one comma is taken; after a second one the next number reads as NaN and the command
    // ends.
    if (Ch() == ',') ++pos_;
    SkipPathSpaces();
  }

  void Digits()
  {
    while (std::isdigit(static_cast<unsigned char>(Ch()))) ++pos_;
  }

  double ReadPathNumber()
  {
    const size_t begin = pos_;
    if (Ch() == '+' || Ch() == '-') ++pos_;
    Digits();
    if (Ch() == '.') {
      ++pos_;
      Digits();
      if (Ch() == 'E' || Ch() == 'e') {
        ++pos_;
        if (Ch() == '+' || Ch() == '-') ++pos_;
        Digits();
      }
    }
    double value = 0;
    if (pos_ == begin || !TryStrToFloat(std::string_view(text_).substr(begin, pos_ - begin), value))
      return std::numeric_limits<double>::quiet_NaN();
    return value;
  }

  float ReadPathValue() { return static_cast<float>(ReadPathNumber()); }

  vector2 ReadPathPair()
  {
    // x is read into a local first because the separator has to be skipped between the two
    // numbers.
    const float x = ReadPathValue();
    SkipPathSeparator();
    return {x, ReadPathValue()};
  }

  PathSubpath& Current() { return result_.back(); }

  // The last point appended to the subpath (a new run may still be empty).
  vector2 CurrentPoint()
  {
    const auto& segs = Current().segments;
    for (auto it = segs.rbegin(); it != segs.rend(); ++it)
      if (!it->points.empty()) return it->points.back();
    return Current().start;
  }

  void BeginSubpath(vector2 start)
  {
    PathSubpath& s = result_.emplace_back();
    s.start = start;
    s.segments.push_back({kPathLines, {start}});
  }

  // The run new points of the kind go to; a closed subpath gives way to a new one
  // starting where it started.
  PathSegment& Run(uint8_t kind)
  {
    // Closing is acted on only when more points come: in "M1 1 L9 1 Z l5 5" the last command opens
    // a second subpath at (1, 1) and runs to (6, 6).
    if (Current().closed) BeginSubpath(Current().start);
    if (Current().segments.back().kind != kind) Current().segments.push_back({kind, {}});
    return Current().segments.back();
  }

  bool MoveTo()
  {
    const bool relative = Ch() == 'm';
    ++pos_;
    SkipPathSpaces();
    vector2 p = ReadPathPair();
    if (IsNaN(p)) return false;
    // A relative moveto counts from the previous subpath's start, not its last point.
    if (relative && !result_.empty()) p = FloatPoint2SAdd(p, Current().start);
    BeginSubpath(p);
    for (;;) {
      SkipPathSeparator();
      vector2 q = ReadPathPair();
      if (IsNaN(q)) break;
      PathSegment& first = Current().segments.front();
      // Further pairs are implicit linetos, each relative one counting from the point before it:
      // "m10 10 5 0 0 5" gives (10, 10), (15, 10), (15, 15).
      first.points.push_back(relative ? FloatPoint2SAdd(q, first.points.back()) : q);
    }
    SkipPathSpaces();
    return true;
  }

  void LineTo(bool relative)
  {
    // The reference stays good because the loop adds points to this run only; adding a segment
    // meanwhile could move it.
    PathSegment& run = Run(kPathLines);
    for (;;) {
      vector2 p = ReadPathPair();
      if (IsNaN(p)) return;
      SkipPathSeparator();
      run.points.push_back(relative ? FloatPoint2SAdd(p, CurrentPoint()) : p);
    }
  }

  void AxisLineTo(bool horizontal, bool relative)
  {
    PathSegment& run = Run(kPathLines);
    for (;;) {
      const float v = ReadPathValue();
      if (std::isnan(v)) return;
      SkipPathSeparator();
      // The coordinate not given is copied from the current point, fetched anew for each value
      // since the previous one has moved it.
      const vector2 c = CurrentPoint();
      if (relative)
        run.points.push_back(horizontal ? FloatPoint2SAdd(c, {v, 0}) : FloatPoint2SAdd(c, {0, v}));
      else
        run.points.push_back(horizontal ? vector2{v, c[1]} : vector2{c[0], v});
    }
  }

  void CurveTo(bool relative)
  {
    PathSegment& run = Run(kPathBeziers);
    for (;;) {
      // A triple is appended only when complete, so a Bezier run holds a multiple of three points,
      // as FlattenSubpath expects.
      vector2 triple[3];
      for (vector2& p : triple) {
        p = ReadPathPair();
        if (IsNaN(p)) return;
        SkipPathSeparator();
      }
      // All three points count from where the curve starts: from (10, 10), "c0 5 5 10 10 10" gives
      // (10, 15), (15, 20), (20, 20).
      const vector2 from = CurrentPoint();
      for (vector2& p : triple) run.points.push_back(relative ? FloatPoint2SAdd(p, from) : p);
    }
  }

  void SubpathCommands()
  {
    for (;;) {
      const char c = Ch();
      const bool relative = std::islower(static_cast<unsigned char>(c)) != 0;
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'L':
        case 'H':
        case 'V':
        case 'C':
          ++pos_;
          SkipPathSpaces();
          if (c == 'L' || c == 'l')
            LineTo(relative);
          else if (c == 'C' || c == 'c')
            CurveTo(relative);
          else
            AxisLineTo(c == 'H' || c == 'h', relative);
          break;
        case 'Z':
          ++pos_;
          Current().closed = true;
          break;
        // Other characters go back to Parse, which carries on only if a moveto follows.
        default: return;
      }
      SkipPathSpaces();
    }
  }

  std::string text_;
  size_t pos_ = 0;
  std::vector<PathSubpath> result_;
};

}  // namespace

std::vector<PathSubpath> ParsePath(const std::string& text)
{
  return PathParser(text).Parse();
}

TV2Array FlattenSubpath(const PathSubpath& subpath)
{
  TV2Array out;
  for (const PathSegment& seg : subpath.segments) {
    if (seg.kind == kPathLines) {
      out.insert(out.end(), seg.points.begin(), seg.points.end());
      continue;
    }
    for (size_t i = 0; i + 2 < seg.points.size(); i += 3) {
      TV2Array samples;
      // out.back() is the curve's start, present because the first segment is a line run holding
      // at least the start point.
      CubicBezierPoints(out.back(), seg.points[i], seg.points[i + 1], seg.points[i + 2], 11,
                        samples);
      // The first sample repeats the point already in out, so it is skipped.
      out.insert(out.end(), samples.begin() + 1, samples.end());
    }
  }
  return out;
}
