/*
 * Turns a prepared scatter plot into lists of segments, markers, labels and polygons in plot
 * coordinates, and turns a single marker into coloured triangles for drawing or picking.
 * BuildPlotScene and RecordedAxisLabels check the input pointers and hand it to a builder, which
 * takes the frame's corners from the layout, appends primitives to one scene and moves that out at
 * the end. The layout must have been prepared for the same table and settings, because group
 * means, spreads and counts are read from it, not computed here. AppendMarkerTriangles works on
 * finished markers and colours them through PickColor when picking.
 */
#include "stats/plot/plot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "render/opengl_font.h"
#include "render/primitives/solid_shapes.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Tick marks and labels recorded for a 3D PDF are black whatever the screen's labels are.
constexpr v4Byte kRecordedBlack{0, 0, 0, 255};

// The program's colour of 3D labels (red in the top byte, alpha in the lowest).
constexpr v4Byte kLabelText{uint8_t(LabelTextColor >> 24), uint8_t(LabelTextColor >> 16),
                            uint8_t(LabelTextColor >> 8), uint8_t(LabelTextColor)};

// Outline widths are given in drawing units, CanvasUnitScale of them per plot unit.
float OutlineWidth(float size, float factor)
{
  return size * factor / static_cast<float>(CanvasUnitScale);
}

// The factor f weights b alone, so f = -1 gives the difference a - b and f = 0.5 with a difference
// gives a midpoint.
vector3 Add(const vector3& a, const vector3& b, float f = 1)
{
  return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]};
}

float Dot(const vector3& a, const vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

vector3 Cross(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A zero vector comes back unchanged instead of dividing by zero, so callers that need a true
// direction test the length first, as Connection does.
vector3 Normalized(const vector3& v)
{
  const float l = std::sqrt(Dot(v, v));
  return l > 0 ? vector3{v[0] / l, v[1] / l, v[2] / l} : v;
}

// Fixed notation with the axis' decimals: 0.5 with 2 decimals gives "0.50". Text beyond 63
// characters is cut by snprintf, not written past the buffer.
std::string TickText(double u, int32_t decimals)
{
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, u);
  return buf;
}

// Serves one call: Build and RecordedLabels move scene_ out, so a second call on the same builder
// would not start from a defined scene.
class TSceneBuilder {
public:
  explicit TSceneBuilder(const TPlotSceneInput& in)
      : in_(in), s_(*in.source), l_(*in.layout), st_(*in.settings), t_(*in.source->table)
  {
    // The frame's lower and upper corners and the data origin in plot coordinates. Nearly
    // everything below is placed against these three points, so they are computed before any
    // primitive is made.
    for (int32_t a = 0; a < 3; ++a) {
      lo_[a] = static_cast<float>(l_.MapUnits(a, l_.axisMin[a]));
      hi_[a] = static_cast<float>(l_.MapUnits(a, l_.axisMax[a]));
      zero_[a] = static_cast<float>(l_.MapUnits(a, 0));
    }
  }

  TPlotScene RecordedLabels()
  {
    if (!st_.axesLabels && !st_.tickmarks && !st_.axesTitles) return {};
    const v4Byte black = kRecordedBlack;
    static const char* const names[3] = {"X", "Y", "Z"};
    for (int32_t a = 0; a < 3; ++a) {
      // Out from the lower corner along the two other axes.
      vector3 out{-15, -15, -15};
      // No offset along the axis itself, so the tick leaves it at right angles while moving 15
      // units out along the other two.
      out[a] = 0;
      vector3 end{};
      int32_t i = 0;
      for (double u : PlotTicks(l_, a)) {
        vector3 p = lo_;
        p[a] = static_cast<float>(l_.MapUnits(a, u));
        end = Add(p, out);
        Batch(1, "Axes Tick Marks").Add(p, black, end, black);
        scene_.labels.push_back({end, TickText(u, l_.decimals[a]), black,
                                 "Label " + std::string(names[a]) + " " + std::to_string(++i)});
      }
      // Here end still holds the last tick's outer end, so the title keeps that offset on the
      // other two axes and only its position along the axis changes. PlotTicks gives at least one
      // value, so end has been set.
      end[a] = hi_[a] + 100;
      scene_.labels.push_back({end, in_.titles[a], black, "Label " + std::string(names[a]) + " axis"});
    }
    return std::move(scene_);
  }

  // Ticks and WithoutTicks together hold the same primitives as Whole, so a caller can remake the
  // ticks alone when the camera moves.
  TPlotScene Build(TPlotScenePart part)
  {
    if (part == TPlotScenePart::Ticks) {
      TicksAndTitles();
      return std::move(scene_);
    }
    Grids();
    Axes();
    if (part == TPlotScenePart::Whole) TicksAndTitles();
    // Only the parts that read table rows or group results depend on this; the frame, keyframes
    // and back planes are made for an empty table too.
    if (t_.Count() > 0) {
      Averages();
      Connection();
      Variability();
      Pairs();
      Regressions();
      DropLines();
      SizeAxis();
      Specimens();
    }
    Keyframes();
    BackPlanes();
    return std::move(scene_);
  }

private:
  // The reference points into scene_.lines and is valid only until the next call of Batch, which
  // may move the vector's elements. Finish one batch before starting another.
  TPlotLineBatch& Batch(float width, std::string object = {})
  {
    scene_.lines.push_back(TPlotLineBatch{width, {}, {}, std::move(object)});
    return scene_.lines.back();
  }

  // Both tests are needed: groupCount comes from the time of preparation, and a group without
  // counted rows has no meaningful mean or spread to draw.
  bool Counts(int32_t g) const { return st_.groupVisible[g] && l_.groupCount[g] != 0; }
  bool ShowsIndividuals() const { return st_.showGroups == 0 || st_.showGroups == 2; }
  // Gives -1 for a row whose group is out of range or hidden. The range is tested first because
  // the group number indexes groupVisible.
  int32_t GroupOf(size_t r) const
  {
    const int32_t g = t_.GroupsData[r];
    return g >= 0 && g < kGroupCount && st_.groupVisible[g] ? g : -1;
  }
  vector3 RowPoint(size_t r) const { return l_.PlotPoint(t_.PCScoresData[r], s_.axes); }

  void Grids()
  {
    // Each axis' ticks serve two of the three planes, so they are computed once up front.
    const std::array<std::vector<double>, 3> ticks{PlotTicks(l_, 0), PlotTicks(l_, 1),
                                                   PlotTicks(l_, 2)};
    const auto at = [&](int32_t a, double u) { return static_cast<float>(l_.MapUnits(a, u)); };
    // Plane 0 lies at the lowest Y, plane 1 at the lowest Z and plane 2 at the lowest X.
    // BackPlanes uses the same order, so index i means the same plane in the grid and back plane
    // settings.
    for (int32_t plane = 0; plane < 3; ++plane) {
      if (!st_.backGrid[plane]) continue;
      TPlotLineBatch& b = Batch(static_cast<float>(st_.gridLineWidth));
      const v4Byte c = PlotColorBytes(st_.gridColor[plane]);
      const auto seg = [&](const vector3& p, const vector3& q) { b.Add(p, c, q, c); };
      if (plane == 0) {
        for (double u : ticks[0]) seg({at(0, u), lo_[1], lo_[2]}, {at(0, u), lo_[1], hi_[2]});
        for (double u : ticks[2]) seg({lo_[0], lo_[1], at(2, u)}, {hi_[0], lo_[1], at(2, u)});
      } else if (plane == 1) {
        for (double u : ticks[0]) seg({at(0, u), lo_[1], lo_[2]}, {at(0, u), hi_[1], lo_[2]});
        for (double u : ticks[1]) seg({lo_[0], at(1, u), lo_[2]}, {hi_[0], at(1, u), lo_[2]});
      } else {
        for (double u : ticks[2]) seg({lo_[0], lo_[1], at(2, u)}, {lo_[0], hi_[1], at(2, u)});
        for (double u : ticks[1]) seg({lo_[0], at(1, u), lo_[2]}, {lo_[0], at(1, u), hi_[2]});
      }
    }
  }

  void Axes()
  {
    if (st_.axesStyle < 1 || st_.axesStyle > 3) return;
    TPlotLineBatch& b = Batch(static_cast<float>(st_.axesLineWidth), "Axes");
    const v4Byte c = PlotColorBytes(st_.axesColor);
    const auto seg = [&](const vector3& p, const vector3& q) { b.Add(p, c, q, c); };
    if (st_.axesStyle == 1) {
      for (int32_t i = 0; i < 4; ++i) {
        const float y = i & 1 ? hi_[1] : lo_[1], z = i & 2 ? hi_[2] : lo_[2];
        const float x = i & 1 ? hi_[0] : lo_[0];
        seg({lo_[0], y, z}, {hi_[0], y, z});
        seg({x, lo_[1], z}, {x, hi_[1], z});
        seg({x, y, lo_[2]}, {x, y, hi_[2]});
      }
    } else if (st_.axesStyle == 2) {
      const vector3 o{lo_[0], lo_[1], lo_[2]};
      seg(o, {hi_[0], lo_[1], lo_[2]});
      seg(o, {lo_[0], hi_[1], lo_[2]});
      seg(o, {lo_[0], lo_[1], hi_[2]});
    } else {
      // Style 3 draws the lines through the data origin, each running the full extent of its own
      // axis.
      seg({lo_[0], zero_[1], zero_[2]}, {hi_[0], zero_[1], zero_[2]});
      seg({zero_[0], lo_[1], zero_[2]}, {zero_[0], hi_[1], zero_[2]});
      seg({zero_[0], zero_[1], lo_[2]}, {zero_[0], zero_[1], hi_[2]});
    }
  }

  // Where a row of ticks sits on the axis across it: 0 the lower side, 1 the data origin, any
  // other value the upper side.
  float Across(int32_t b) const
  {
    return st_.labelPosition == 0 ? lo_[b] : st_.labelPosition == 1 ? zero_[b] : hi_[b];
  }

  void TicksAndTitles()
  {
    if (!st_.axesLabels && !st_.tickmarks && !st_.axesTitles) return;
    TPlotLineBatch& b = Batch(static_cast<float>(st_.axesLineWidth), "Axes Tick Marks");
    const v4Byte c = PlotColorBytes(st_.axesColor);
    // Per axis: the axis whose minimum fixes the base, the axis of the position across,
    // the default and the turned direction's axis.
    struct TAxisFrame {
      int32_t fixed, across, defaultDir, turnedDir;
    };
    // For X the ticks sit at the lowest Y, Across picks their Z, and they point down Y or, when
    // turned, along Z. Y and Z follow the same pattern with their own axes.
    const std::array<TAxisFrame, 3> frames{TAxisFrame{1, 2, 1, 2}, TAxisFrame{0, 2, 0, 2},
                                           TAxisFrame{1, 0, 1, 0}};
    for (int32_t a = 0; a < 3; ++a) {
      const TAxisFrame& f = frames[a];
      vector3 base{};
      base[f.fixed] = lo_[f.fixed];
      base[f.across] = Across(f.across);
      vector3 dir{};
      dir[f.defaultDir] = -1;
      // A tick pointing mostly towards the viewer would look foreshortened, so it turns to the
      // other direction when the eye lies more along the default one. With the eye at (0, 1, 0)
      // the X ticks leave Y and run along Z.
      if (st_.ticksAutoOrientation &&
          std::fabs(in_.eye[f.defaultDir]) > std::fabs(in_.eye[f.turnedDir])) {
        dir = {};
        // Turned ticks point away from the frame: upwards when they sit on the upper side,
        // downwards otherwise.
        dir[f.turnedDir] = st_.labelPosition == 2 ? 1.0f : -1.0f;
      }
      // Seen exactly end on, the labels of an axis would all fall on one spot, so they and the
      // title are left out. The test expects eye to be a unit vector; its default (0, 0, 1) hides
      // the Z labels.
      const bool alongView = std::fabs(std::fabs(in_.eye[a]) - 1) <= 1e-12;
      const std::vector<double> ticks = PlotTicks(l_, a);
      float h = 0;
      // The largest label sets one distance for the whole axis, so labels line up. A tick takes 25
      // units, then h, then a gap of 15: with a half size of 20 the label's centre is 60 units
      // out.
      for (double u : ticks) h = std::max(h, in_.halfTextSize(TickText(u, l_.decimals[a])));
      for (double u : ticks) {
        vector3 p = base;
        p[a] = static_cast<float>(l_.MapUnits(a, u));
        if (st_.axesLabels && !alongView)
          scene_.labels.push_back({Add(p, dir, 25 + h + 15), TickText(u, l_.decimals[a]), kLabelText, {}});
        if (st_.tickmarks) b.Add(p, c, Add(p, dir, 25), c);
      }
      if (st_.axesTitles && !alongView) {
        vector3 p = base;
        p[a] = hi_[a] + 100;
        const float th = in_.halfTextSize(in_.titles[a]);
        scene_.labels.push_back({Add(p, dir, 25 + th + 15), in_.titles[a], kLabelText, {}});
      }
    }
  }

  // The size factor enlarges the figure only; the outline width comes from the group's own size.
  // With a group size of 10 an average has a half width of 15 and an outline of 18 drawing units.
  TPlotMarker GroupMarker(int32_t g, const vector3& p, float sizeFactor, float widthFactor) const
  {
    TPlotMarker m;
    m.pos = p;
    m.size = static_cast<float>(st_.groupSize[g]) * sizeFactor;
    m.type = st_.groupMarker[g];
    m.fill = PlotColorBytes(st_.groupColor[g]);
    m.outline = PlotColorBytes(st_.groupLineColor[g]);
    m.filled = st_.groupFill[g];
    m.flat = st_.groupFlat[g];
    m.outlineWidth =
        st_.groupOutline[g] ? OutlineWidth(static_cast<float>(st_.groupSize[g]), widthFactor) : 0;
    return m;
  }

  void Averages()
  {
    if (st_.showGroups != 1 && st_.showGroups != 2) return;
    for (int32_t g = 0; g < kGroupCount; ++g) {
      if (!Counts(g)) continue;
      TPlotMarker m = GroupMarker(g, l_.groupMean[g], 1.5f, 1.8f);
      // Follows the specimens' identifiers, which end at Count(): with 10 rows the specimens take
      // 1 to 10 and the average of group 0 takes 12.
      m.pickId = static_cast<int32_t>(t_.Count()) + 2 + g;
      scene_.markers.push_back(m);
    }
  }

  void Connection()
  {
    const int32_t from = st_.connectFrom, to = st_.connectTo;
    if (!st_.connectGroups || from < 0 || from >= kGroupCount || to < 0 || to >= kGroupCount ||
        !Counts(from) || !Counts(to))
      return;
    const v4Byte c = PlotColorBytes(st_.connectColor);
    Batch(static_cast<float>(st_.connectLineWidth))
        .Add(l_.groupMean[from], c, l_.groupMean[to], c);
    if (!st_.connectNormalPlane) return;
    const vector3 d = Add(l_.groupMean[to], l_.groupMean[from], -1);
    // Coinciding means give no direction, hence no normal plane; the disk is left out.
    if (std::sqrt(Dot(d, d)) <= 1e-8f) return;
    const vector3 n = Normalized(d);
    // Two unit vectors across the connection span the disk.
    const vector3 helper = std::fabs(n[2]) < 0.9f ? vector3{0, 0, 1} : vector3{1, 0, 0};
    // v needs no normalizing, since n and u are unit vectors at right angles.
    const vector3 u = Normalized(Cross(n, helper)), v = Cross(n, u);
    const vector3 centre = Add(l_.groupMean[from], d, 0.5f);
    const float r = 3.0f * static_cast<float>(st_.groupSize[from]);
    TPlotPolygon disk{{}, c};
    for (int32_t i = 0; i < 32; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / 32;
      disk.corners.push_back(Add(Add(centre, u, r * std::cos(a)), v, r * std::sin(a)));
    }
    scene_.polygons.push_back(std::move(disk));
  }

  void Variability()
  {
    // Each counted group gets a cross of three segments through its mean, reaching one groupSpread
    // to either side along each axis.
    if (st_.variability <= 0) return;
    for (int32_t g = 0; g < kGroupCount; ++g) {
      if (!Counts(g)) continue;
      TPlotLineBatch& b =
          Batch(static_cast<float>(st_.statLineWidth), "Group SD " + std::to_string(g));
      const v4Byte c = PlotColorBytes(st_.groupColor[g]);
      const vector3& m = l_.groupMean[g];
      for (int32_t a = 0; a < 3; ++a) {
        vector3 p = m, q = m;
        p[a] -= l_.groupSpread[g][a];
        q[a] += l_.groupSpread[g][a];
        b.Add(p, c, q, c);
      }
    }
  }

  void Pairs()
  {
    if (!st_.joinPairs || !ShowsIndividuals()) return;
    TPlotLineBatch& b = Batch(static_cast<float>(st_.statLineWidth));
    // Groups pair up as 0 with 1, 2 with 3 and so on. Reading g + 1 requires kGroupCount to be
    // even.
    for (int32_t g = 0; g < kGroupCount; g += 2) {
      if (!st_.groupVisible[g] || !st_.groupVisible[g + 1]) continue;
      std::vector<size_t> first, second;
      for (size_t r = 0; r < t_.Count(); ++r) {
        if (t_.GroupsData[r] == g) first.push_back(r);
        if (t_.GroupsData[r] == g + 1) second.push_back(r);
      }
      // Rows pair by their order in the table: the first of one group with the first of the other.
      // Surplus rows of the longer group stay unjoined. Each end takes its own group's colour.
      for (size_t k = 0; k < first.size() && k < second.size(); ++k)
        b.Add(RowPoint(first[k]), PlotColorBytes(st_.groupColor[g]), RowPoint(second[k]),
              PlotColorBytes(st_.groupColor[g + 1]));
    }
  }

  void Regressions()
  {
    if (!in_.regressions) return;
    for (int32_t g = 0; g < kGroupCount; ++g) {
      const int32_t kind = st_.groupRegression[g];
      if (!st_.groupVisible[g] || kind == 0) continue;
      // A straight line is an object of its own; curves are not.
      TPlotLineBatch& b = Batch(static_cast<float>(st_.statLineWidth),
                                kind == 1 ? "Regression Line " + std::to_string(g) : std::string());
      // The limits start reversed, so a group without rows keeps tmin > tmax and
      // PlotRegressionSamples returns no points for it.
      double tmin = std::numeric_limits<float>::max(), tmax = -tmin;
      for (size_t r = 0; r < t_.Count(); ++r)
        if (t_.GroupsData[r] == g) {
          tmin = std::min(tmin, static_cast<double>(t_.XData[r]));
          tmax = std::max(tmax, static_cast<double>(t_.XData[r]));
        }
      const std::vector<double> ts = PlotRegressionSamples(kind, tmin, tmax);
      const v4Byte c = PlotColorBytes(st_.groupColor[g]);
      const auto at = [&](double t) {
        vector3 p{};
        for (int32_t a = 0; a < 3; ++a) {
          const TRegressionCoefs& k = (*in_.regressions)[g][a];
          // Nested evaluation of the polynomial; coefficients above the kind's degree are ignored.
          // With kind 2, coefficients 1, 2, 3 and t = 2 it gives 1 + 2 * (2 + 2 * 3) = 17.
          const double v = k[0] + t * (k[1] + t * (kind >= 2 ? k[2] + t * (kind >= 3 ? k[3] : 0) : 0));
          p[a] = static_cast<float>(l_.Map(a, v));
        }
        return p;
      };
      // Joins neighbouring samples, so 51 points give 50 segments and an empty list gives none.
      for (size_t i = 1; i < ts.size(); ++i) b.Add(at(ts[i - 1]), c, at(ts[i]), c);
    }
  }

  // Each segment runs at right angles to the named plane and ends on the frame's lower side, where
  // the grids and back planes lie.
  void DropFrom(const vector3& p, TPlotLineBatch& b, const v4Byte& c) const
  {
    if (st_.dropXZ) b.Add(p, c, {p[0], lo_[1], p[2]}, c);
    if (st_.dropXY) b.Add(p, c, {p[0], p[1], lo_[2]}, c);
    if (st_.dropYZ) b.Add(p, c, {lo_[0], p[1], p[2]}, c);
  }

  bool AnyDrop() const { return st_.dropXZ || st_.dropXY || st_.dropYZ; }

  void DropLines()
  {
    if (!AnyDrop() || !ShowsIndividuals()) return;
    TPlotLineBatch& b = Batch(static_cast<float>(st_.dropLineWidth));
    const v4Byte c = PlotColorBytes(st_.dropLineColor);
    for (size_t r = 0; r < t_.Count(); ++r)
      if (GroupOf(r) >= 0) DropFrom(RowPoint(r), b, c);
  }

  // Component columns start at 2 in the table, so column c stands for component c - 2.
  bool AllComponents() const
  {
    return std::all_of(s_.axes.begin(), s_.axes.end(), [](int32_t c) { return c >= 2; });
  }

  void SizeAxis()
  {
    if (!st_.sizeAxis || !s_.formSpace || !AllComponents()) return;
    const auto& P = s_.sizeLoadings;
    // The cast is sound only because AllComponents has ruled out columns below 2, which would wrap
    // to huge values.
    if (std::any_of(s_.axes.begin(), s_.axes.end(),
                    [&](int32_t c) { return static_cast<size_t>(c - 2) >= P.size(); }))
      return;
    // The point for a given size is that size times each chosen component's loading, mapped like
    // any score. The line joins the points of the smallest and largest size.
    const auto at = [&](double size) {
      vector3 p{};
      for (int32_t a = 0; a < 3; ++a) p[a] = static_cast<float>(l_.Map(a, size * P[s_.axes[a] - 2]));
      return p;
    };
    const v4Byte c = PlotColorBytes(st_.sizeAxisColor);
    Batch(static_cast<float>(st_.sizeAxisLineWidth), "CS Line").Add(at(l_.sizeMin), c, at(l_.sizeMax), c);
  }

  void Specimens()
  {
    if (!ShowsIndividuals()) return;
    const double xRange = t_.XMax - t_.XMin;
    // Rows are scanned once per visible group, so markers come out in group order and not in table
    // order.
    for (int32_t g = 0; g < kGroupCount; ++g) {
      if (!st_.groupVisible[g]) continue;
      for (size_t r = 0; r < t_.Count(); ++r) {
        if (t_.GroupsData[r] != g) continue;
        TPlotMarker m = GroupMarker(g, RowPoint(r), 1.0f, 1.2f);
        // Without a spread of X values the division has no meaning, and the group's colour stays.
        if (st_.colorByX && xRange > 0) {
          // Scales X to the 256 entries of the colour map: with limits 2 and 6 a value of 3 gives
          // 0.25 * 255 = 63.75, entry 64. A value whose index falls outside the map keeps the
          // group's fill.
          const long i = std::lround((t_.XData[r] - t_.XMin) / xRange * 255);
          if (i >= 0 && i <= 255) m.fill = PlotColorBytes(st_.colorMap[i]);
        }
        m.pickId = static_cast<int32_t>(r) + 1;
        scene_.markers.push_back(m);
      }
    }
  }

  // A component-space position of a keyframe, or false when it lacks a chosen component.
  bool FramePoint(const std::vector<float>& values, vector3& p) const
  {
    // On failure p may already hold some new coordinates, so callers use it only after true.
    for (int32_t a = 0; a < 3; ++a) {
      const int32_t c = s_.axes[a] - 2;
      if (c < 0 || static_cast<size_t>(c) >= values.size() ||
          static_cast<size_t>(c) >= s_.variances.size())
        return false;
      // Keyframes are in standard deviations, the axes in scores: a value of 2 with a variance of
      // 9 becomes 6.
      p[a] = static_cast<float>(l_.Map(a, values[c] * std::sqrt(s_.variances[c])));
    }
    return true;
  }

  // Leaves pickId at 0, so keyframe markers and the current frame cannot be picked.
  TPlotMarker FrameMarker(const vector3& p, const TPlotColor& color, uint8_t type) const
  {
    TPlotMarker m;
    m.pos = p;
    m.size = static_cast<float>(st_.frameMarkerSize);
    m.type = type;
    m.fill = m.outline = PlotColorBytes(color);
    m.flat = st_.frameMarkersFlat;
    m.outlineWidth = st_.frameMarkerOutline ? OutlineWidth(m.size, 1.2f) : 0;
    return m;
  }

  void Keyframes()
  {
    vector3 p{};
    if (st_.keyframesVisible)
      for (const auto& k : in_.keyframes)
        if (FramePoint(k, p))
          scene_.markers.push_back(FrameMarker(p, st_.keyframeColor, st_.keyframeMarker));
    // The current position is shown only while there are keyframes, even when the keyframes
    // themselves are hidden.
    if (!st_.currentVisible || in_.keyframes.empty() || !FramePoint(in_.framePosition, p)) return;
    scene_.markers.push_back(FrameMarker(p, st_.currentColor, st_.currentMarker));
    if (AnyDrop()) DropFrom(p, Batch(static_cast<float>(st_.dropLineWidth)), PlotColorBytes(st_.dropLineColor));
  }

  void BackPlanes()
  {
    const float x0 = lo_[0], x1 = hi_[0], y0 = lo_[1], y1 = hi_[1], z0 = lo_[2], z1 = hi_[2];
    const std::array<TV3Array, 3> planes{
        TV3Array{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        TV3Array{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
        TV3Array{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}};
    for (int32_t i = 0; i < 3; ++i)
      if (st_.backPlane[i])
        scene_.polygons.push_back({planes[i], PlotColorBytes(st_.backPlaneColor[i])});
  }

  // The builder holds references, so the input and what it points to must outlive it.
  const TPlotSceneInput& in_;
  const TPlotSource& s_;
  const TPlotLayout& l_;
  const TPlotSettings& st_;
  const TSpecimenTable& t_;
  vector3 lo_{}, hi_{}, zero_{};
  TPlotScene scene_;
};

// Corners of the unit figures, counter-clockwise, in (side, up) coordinates.
std::vector<std::array<float, 2>> FigureCorners(uint8_t type)
{
  switch (type) {
    case 1: return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Reaching the square root of 2 makes the diamond the square turned by 45 degrees, with the
    // same area. The triangles and the 24-sided circle have their corners at distance 1.
    case 3: return {{0, -1.4142f}, {1.4142f, 0}, {0, 1.4142f}, {-1.4142f, 0}};
    case 4: return {{-0.866f, -0.5f}, {0.866f, -0.5f}, {0, 1}};
    case 5: return {{0, -1}, {0.866f, 0.5f}, {-0.866f, 0.5f}};
    default: {
      std::vector<std::array<float, 2>> c(24);
      for (size_t i = 0; i < c.size(); ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(c.size());
        c[i] = {std::cos(a), std::sin(a)};
      }
      return c;
    }
  }
}

}  // namespace

// Vertices and colours grow together, which keeps one colour per vertex and two vertices per
// segment.
void TPlotLineBatch::Add(const vector3& a, const v4Byte& ca, const vector3& b, const v4Byte& cb)
{
  vertices.push_back(a);
  vertices.push_back(b);
  colors.push_back(ca);
  colors.push_back(cb);
}

v4Byte PlotColorBytes(const TPlotColor& c) { return {c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255}; }

// Holds 24 bits; higher bits of id are dropped. An id of 300 becomes (44, 1, 0), and PickIdOf
// gives back 44 + 256 = 300. Black is 0, the value of markers that are not pickable.
v4Byte PickColor(int32_t id)
{
  return {static_cast<uint8_t>(id & 255), static_cast<uint8_t>((id >> 8) & 255),
          static_cast<uint8_t>((id >> 16) & 255), 255};
}

int32_t PickIdOf(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

TPlotScene BuildPlotScene(const TPlotSceneInput& in, TPlotScenePart part)
{
  // Must come before the builder, whose constructor binds references through these pointers.
  if (!in.source || !in.layout || !in.settings || !in.source->table) return {};
  return TSceneBuilder(in).Build(part);
}

TPlotScene RecordedAxisLabels(const TPlotSceneInput& in)
{
  if (!in.source || !in.layout || !in.settings || !in.source->table) return {};
  return TSceneBuilder(in).RecordedLabels();
}

void AppendMarkerTriangles(const TPlotMarker& m, const vector3& side, const vector3& up, bool pick,
                           float pixel, TV3Array& vertices, TV4ByteArray& colors)
{
  if (m.size <= 0) return;
  const v4Byte fill = pick ? PickColor(m.pickId) : m.fill;
  const v4Byte line = pick ? PickColor(m.pickId) : m.outline;
  const auto at = [&](float x, float y) { return Add(Add(m.pos, side, x), up, y); };
  const auto tri = [&](const vector3& a, const vector3& b, const vector3& c, const v4Byte& col) {
    vertices.insert(vertices.end(), {a, b, c});
    colors.insert(colors.end(), {col, col, col});
  };
  // With pixel 0 this is never true, as size is positive here, so full detail is kept.
  if (m.size < pixel) {
    // An outline wide enough to show enlarges the square by its outer half: with pixel 4, size 3
    // and outline 2 the half width is 3 + 1 = 4.
    const float s = m.size + (m.outlineWidth >= pixel / 2 ? m.outlineWidth / 2 : 0);
    // An unfilled figure this small takes its outline colour, since it has no visible inside.
    const v4Byte c = m.filled || pick ? fill : line;
    tri(at(-s, -s), at(s, -s), at(s, s), c);
    tri(at(-s, -s), at(s, s), at(-s, s), c);
    return;
  }
  if (!m.flat && m.type >= 1 && m.type <= 5) {
    TV3Array corners, normals;
    AppendSolidTriangles(m.type, m.pos, m.size, corners, normals);
    const vector3 view = Normalized(Cross(side, up));
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
      v4Byte c = fill;
      if (!pick) {
        // Brightness runs from 0.4 edge on to 1 face on, so a channel of 200 drops to 80 at the
        // least. The absolute value makes the normal's sign irrelevant, and alpha is not shaded.
        const float facing = 0.4f + 0.6f * std::fabs(Dot(Normalized(normals[i]), view));
        for (size_t k = 0; k < 3; ++k) c[k] = static_cast<uint8_t>(std::lround(c[k] * facing));
      }
      tri(corners[i], corners[i + 1], corners[i + 2], c);
    }
    // When no solid triangles were produced, the flat figure below is drawn instead.
    if (!corners.empty()) return;
  }
  if (m.type == 0) {  // cross: two bars as wide as the outline, at least a fifth of the size
    // Here w is half the bar's width: size 10 with outline 1 gives max(1, 2) / 2 = 1, so bars 2
    // wide and 20 long.
    const float w = std::max(m.outlineWidth, m.size * 0.2f) / 2, s = m.size;
    const v4Byte c = pick ? fill : m.fill;
    tri(at(-s, -w), at(s, -w), at(s, w), c);
    tri(at(-s, -w), at(s, w), at(-s, w), c);
    tri(at(-w, -s), at(w, -s), at(w, s), c);
    tri(at(-w, -s), at(w, s), at(-w, s), c);
    return;
  }
  const auto corners = FigureCorners(m.type);
  const size_t n = corners.size();
  // The test against 0 matters when pixel is 0, where the second test would let a missing outline
  // through. Type 6 is always filled and has no outline.
  const bool outlined = m.outlineWidth > 0 && m.outlineWidth >= pixel / 2 && m.type != 6;
  if (m.filled || m.type == 6) {
    const float s = m.size;
    // A fan from the first corner covers the figure because all the shapes from FigureCorners are
    // convex.
    for (size_t i = 1; i + 1 < n; ++i)
      tri(at(corners[0][0] * s, corners[0][1] * s), at(corners[i][0] * s, corners[i][1] * s),
          at(corners[i + 1][0] * s, corners[i + 1][1] * s), fill);
  }
  if (!outlined) return;
  // Half the outline lies on each side of the edge: size 10 with outline 2 gives 9 and 11. The
  // inner scale stops at 0, or a very wide outline would turn the figure inside out.
  const float inner = std::max(0.0f, m.size - m.outlineWidth / 2), outer = m.size + m.outlineWidth / 2;
  for (size_t i = 0; i < n; ++i) {
    const auto& c0 = corners[i];
    // The remainder joins the last corner to the first and closes the band.
    const auto& c1 = corners[(i + 1) % n];
    const vector3 a = at(c0[0] * inner, c0[1] * inner), b = at(c1[0] * inner, c1[1] * inner);
    const vector3 c = at(c1[0] * outer, c1[1] * outer), d = at(c0[0] * outer, c0[1] * outer);
    tri(a, b, c, line);
    tri(a, c, d, line);
  }
}
