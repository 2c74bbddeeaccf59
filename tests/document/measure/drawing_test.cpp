/*
 * Exercises the drawing element on its own and through the two template formats, XML and text.
 * Drawings are built in memory or read from a small template, then their fields, brush, point
 * lists and sampled outlines are compared with worked values. The round trips read into a second
 * container, so links must lead to that container's elements. Drawings refer to points by plain
 * pointer, so the tests keep the points alive until the checks are done.
 */
#include "document/measure/drawing.h"

#include <cmath>

#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/measure/variable.h"
#include "document/support/translated_text.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "render/primitives/draw_settings.h"

namespace {

// Wraps the children in a template holding one drawing with index 9. Elements passed in before
// come ahead of it, so that links and point lists can name them. The drawing returned belongs to r
// and lives no longer than r.
TXRGraphic* ReadOneDrawing(TElementContainer& r, const std::string& children,
                           const std::string& before = "")
{
  ReadTemplateXml("<template>\n" + before + "\t<element type=\"Drawing\" idx=\"9\">\n" + children +
                      "\t</element>\n</template>\n",
                  r);
  return static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get());
}

TEST(Drawing, NewDrawingAndKindChanges)
{
  TXRGraphic g;
  EXPECT_EQ(g.GetGraphicKind(), gk_Line);
  EXPECT_EQ(g.penWidth, 10);
  EXPECT_EQ(g.displayOption, 2);
  const TGraphicInfo info = g.GraphicInfo();
  EXPECT_EQ(info.penColor, 0xFF000000u);
  EXPECT_EQ(info.penUnits, 1);
  EXPECT_FALSE(info.isFilled);

  TDigPoint a, b;
  g.points = {&a, &b};
  g.SetGraphicKind(gk_SnakeCurve);
  EXPECT_TRUE(g.points.empty());
  g.SetGraphicKind(gk_CircleSeg);
  // A circle sector keeps empty slots, because the place in the list tells what a point is for.
  // Changing to a polygon drops the four empty slots and keeps the order, leaving a and b.
  g.points = {&a, nullptr, &b, nullptr, nullptr, nullptr};
  g.SetGraphicKind(gk_Polygon);
  EXPECT_EQ(g.points, (std::vector<TXRayElement*>{&a, &b}));
  g.SetGraphicKind(gk_Markers);
  EXPECT_EQ(g.points.size(), 2u);
  // An index of -1 is ignored, while 32 is out of range and throws; the kind is still markers
  // after both.
  g.SetKind(-1);
  EXPECT_EQ(g.GetGraphicKind(), gk_Markers);
  EXPECT_THROW(g.SetKind(32), std::out_of_range);
  // A kind value naming no row changes nothing, as a negative index does.
  g.SetGraphicKind(static_cast<TGraphicKind>(32));
  EXPECT_EQ(g.GetGraphicKind(), gk_Markers);
  EXPECT_EQ(g.TemplateCount(), 0);
  std::string header;
  std::vector<std::string> options;
  g.OptionsStrings(header, options);
  EXPECT_EQ(header, "Drawing option:");
  EXPECT_EQ(options.size(), 2u);
}

TEST(Drawing, BrushFromFillStyle)
{
  TXRGraphic g;
  g.fillColor = 0x0000FF;  // red as a TColor
  g.fillStyle = bsCross;
  TGraphicInfo info = g.GraphicInfo();
  EXPECT_TRUE(info.isFilled);
  EXPECT_EQ(info.brushType, BrushTypeHatchFill);
  EXPECT_EQ(info.hatchStyle, HatchStyleCross);
  EXPECT_EQ(info.brushColor, 0xFFFF0000u);
  // Just the alpha byte is compared: the background between the hatch lines is fully transparent
  // until fillMode makes it opaque white.
  EXPECT_EQ(info.brushBackColor >> 24, 0u);
  g.fillMode = true;
  EXPECT_EQ(g.GraphicInfo().brushBackColor, 0xFFFFFFFFu);
  // A fill style that names no brush counts as no fill and raises no error, whereas the dash
  // pattern below, too large for 16 bits, makes GraphicInfo throw.
  g.fillStyle = 200;
  EXPECT_FALSE(g.GraphicInfo().isFilled);
  g.penDashPattern = 70000;
  EXPECT_THROW(g.GraphicInfo(), std::out_of_range);
}

TEST(Drawing, PointCollections)
{
  TDigPoint a, invalid;
  a.SetXYZ(1, 2, 0);
  a.MakeClean();
  invalid.MakeClean();
  TXRGraphic g;
  g.points = {&a, &invalid};
  EXPECT_FALSE(g.AllPointsValidEx());
  EXPECT_EQ(g.ValidPointsOnlyEx(), (std::vector<TXRPoint*>{&a}));
  EXPECT_EQ(g.NumberOfPointsDeep(), 2);
  // An empty slot is no point.
  g.points.push_back(nullptr);
  EXPECT_EQ(g.NumberOfPointsDeep(), 2);
  TDigSnake empty;
  TXRGraphic curve;
  curve.SetGraphicKind(gk_SnakeCurve);
  curve.points = {&empty};
  // An empty curve has no invalid point, so this is true although there is nothing to draw. Code
  // that needs points must look at the list itself as well.
  EXPECT_TRUE(curve.AllPointsValidEx());
  EXPECT_TRUE(curve.ValidDigPointsOnly().empty());
}

// A copy takes the kind, the references, the links and the pen and fill of the source;
// the name and the displays it is shown in stay the target's own.
TEST(Drawing, CopyKeepsTheTargetsNameAndDisplays)
{
  TDigPoint a, b;
  TXRVariable pen, fill;
  TXRGraphic src;
  // The kind is set before the points, since changing it can clear or compact the list.
  src.SetGraphicKind(gk_Polygon);
  src.points = {&a, &b};
  src.name = "Source";
  src.displayOption = 0;
  src.drawOption = 1;
  src.color = 0x123456;
  src.fillColor = 0x654321;
  src.style = DashStyleDashDot;
  src.fillStyle = bsVertical;
  src.fillMode = true;
  src.penWidth = 25;
  src.penUnits = 0;
  src.aux1 = 1.5;
  src.aux2 = 30;
  src.auxTxt = "M 0 0 L 1 1";
  src.linkVar = &pen;
  src.fillLinkVar = &fill;
  src.morphing = true;
  src.markerType = 2;
  src.option1 = 1;
  src.penDashFactor = 2.5;
  src.penDashPattern = 0xF0F0;

  TXRGraphic copy;
  copy.name = "Target";
  copy.displayOption = 1;
  copy.CopyFrom(&src);
  EXPECT_EQ(copy.GetGraphicKind(), gk_Polygon);
  EXPECT_EQ(copy.points, src.points);
  EXPECT_EQ(copy.name, "Target");
  EXPECT_EQ(copy.displayOption, 1);
  EXPECT_EQ(copy.drawOption, 1);
  EXPECT_EQ(copy.color, 0x123456);
  EXPECT_EQ(copy.fillColor, 0x654321);
  EXPECT_EQ(copy.style, DashStyleDashDot);
  EXPECT_EQ(copy.fillStyle, bsVertical);
  EXPECT_TRUE(copy.fillMode);
  EXPECT_EQ(copy.penWidth, 25);
  EXPECT_EQ(copy.penUnits, 0);
  EXPECT_EQ(copy.aux1, 1.5);
  EXPECT_EQ(copy.aux2, 30);
  EXPECT_EQ(copy.auxTxt, "M 0 0 L 1 1");
  EXPECT_EQ(copy.linkVar, &pen);
  EXPECT_EQ(copy.fillLinkVar, &fill);
  EXPECT_TRUE(copy.morphing);
  EXPECT_EQ(copy.markerType, 2);
  EXPECT_EQ(copy.option1, 1);
  EXPECT_EQ(copy.penDashFactor, 2.5);
  EXPECT_EQ(copy.penDashPattern, 0xF0F0);

  // Anything but a drawing is ignored.
  TXRGraphic untouched;
  untouched.CopyFrom(&pen);
  EXPECT_EQ(untouched.GetGraphicKind(), gk_Line);
  EXPECT_TRUE(untouched.points.empty());
}

// Every stored field away from its default (the container numbers points, drawings, then
// variables): the XML block holds each under its tag and attribute, and both formats read
// back what they keep.
TEST(DrawingFiles, EveryFieldRoundTrips)
{
  // The elements are added in another order than they are numbered: a and b get 1 and 2, the
  // drawing 3, pen 4 and fill 5. The last two are the link values expected in the XML below.
  TElementContainer c;
  auto* pen = Add<TXRVariable>(c, "pen");
  auto* fill = Add<TXRVariable>(c, "fill");
  auto* a = Add<TDigPoint>(c, "a");
  auto* b = Add<TDigPoint>(c, "b");
  auto* g = Add<TXRGraphic>(c, "Arch & <rim>");
  g->SetGraphicKind(gk_Markers);
  g->points = {a, b};
  g->drawOption = 1;
  g->displayOption = 0;
  g->color = 0x123456;
  g->fillColor = 0x654321;
  g->style = DashStyleDashDot;
  g->penDashPattern = DashStylePatterns[DashStyleDashDot];
  g->penDashFactor = 2.5;
  g->fillStyle = bsBDiagonal;
  g->fillMode = true;
  g->penWidth = 30;
  g->penUnits = 0;
  g->aux1 = 12.5;
  g->aux2 = 45;
  // Markers keep no path text, so auxTxt is empty in the XML and reads back empty from both
  // formats.
  g->auxTxt = "dropped";
  g->linkVar = pen;
  g->fillLinkVar = fill;
  g->morphing = true;
  g->markerType = 2;
  g->option1 = 1;

  const std::string xml = WriteTemplateXml(c);
  const std::string lines[] = {
      "\t\t<name>Arch &amp; &lt;rim&gt;</name>\n",
      "\t\t<type>Markers</type>\n",
      "\t\t<typeParams marker=\"2\" aux1=\"12.5\" aux2=\"45\" auxTxt=\"\" opt1=\"1\" "
      "morph=\"1\"/>\n",
      "\t\t<display show=\"1\" draw=\"0\"/>\n",
      "\t\t<colour link=\"4\" rgb=\"1193046\"/>\n",
      "\t\t<pen rgb=\"1193046\" style=\"3\" width=\"30\" units=\"0\" dashfactor=\"2.5\" "
      "dashpattern=\"" +
          std::to_string(DashStylePatterns[DashStyleDashDot]) + "\" link=\"4\"/>\n",
      "\t\t<fill rgb=\"6636321\" style=\"5\" transparent=\"1\" link=\"5\"/>\n",
  };
  for (const std::string& line : lines) EXPECT_NE(xml.find(line), std::string::npos) << line;

  for (const bool asXml : {true, false}) {
    SCOPED_TRACE(asXml ? "xml" : "text");
    TElementContainer r;
    if (asXml)
      ReadTemplateXml(xml, r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    const auto* rg = static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get());
    const TXRayElement* rpen = r.List(xrVariable)[0].get();
    const TXRayElement* rfill = r.List(xrVariable)[1].get();
    EXPECT_EQ(rg->name, g->name);
    EXPECT_EQ(rg->GetGraphicKind(), gk_Markers);
    EXPECT_EQ(rg->points, (std::vector<TXRayElement*>{r.List(xrDigPoint)[0].get(),
                                                      r.List(xrDigPoint)[1].get()}));
    EXPECT_EQ(rg->drawOption, 1);
    EXPECT_EQ(rg->displayOption, 0);
    EXPECT_EQ(rg->color, 0x123456);
    EXPECT_EQ(rg->style, DashStyleDashDot);
    EXPECT_EQ(rg->fillStyle, bsBDiagonal);
    EXPECT_TRUE(rg->fillMode);
    EXPECT_EQ(rg->penWidth, 30);
    EXPECT_EQ(rg->aux1, 12.5);
    EXPECT_EQ(rg->linkVar, rpen);
    EXPECT_TRUE(rg->morphing);
    EXPECT_EQ(rg->markerType, 2);
    EXPECT_EQ(rg->auxTxt, "");
    if (asXml) {
      EXPECT_EQ(rg->fillColor, 0x654321);
      EXPECT_EQ(rg->fillLinkVar, rfill);
      EXPECT_EQ(rg->penUnits, 0);
      EXPECT_EQ(rg->penDashFactor, 2.5);
      EXPECT_EQ(rg->penDashPattern, DashStylePatterns[DashStyleDashDot]);
      EXPECT_EQ(rg->aux2, 45);
      EXPECT_EQ(rg->option1, 1);
    } else {
      // The text format keeps no fill colour, fill link, units, dash factor or option.
      EXPECT_EQ(rg->fillColor, 0x123456);
      // What the text format leaves out falls back on the pen: the fill takes its colour 0x123456
      // and its link.
      EXPECT_EQ(rg->fillLinkVar, rpen);
      EXPECT_EQ(rg->penUnits, 1);
      EXPECT_EQ(rg->penDashFactor, 1.0);
      EXPECT_EQ(rg->aux2, 0);
      EXPECT_EQ(rg->option1, 0);
    }
  }
}

TEST(DrawingFiles, PenAttributes)
{
  const struct {
    const char* pen;
    DashStyle style;
    // The pattern expected after reading. Custom style 5 keeps the file's 240, while dot replaces
    // it with its own 2. Style 7 is not accepted and becomes solid with pattern 3.
    int pattern;
  } cases[] = {{"style=\"7\" dashpattern=\"240\"", DashStyleSolid, 3},
               {"style=\"5\" dashpattern=\"240\"", DashStyleCustom, 240},
               {"style=\"2\" dashpattern=\"240\"", DashStyleDot, 2}};
  for (const auto& c : cases) {
    TElementContainer r;
    auto* g = ReadOneDrawing(r, std::string("\t\t<pen ") + c.pen + " width=\"0\"/>\n");
    EXPECT_EQ(g->style, c.style) << c.pen;
    EXPECT_EQ(g->penDashPattern, c.pattern) << c.pen;
    EXPECT_EQ(g->penUnits, 1);
    // A width of 0 in the file is raised to 1.
    EXPECT_EQ(g->penWidth, 1);
  }
}

TEST(DrawingFiles, DefaultsDerivedFromThePen)
{
  const std::string var = "\t<element type=\"Variable\" idx=\"3\">\n\t</element>\n";
  TElementContainer r;
  // The spelling color is read like colour. Without a fill element the fill takes over the pen's
  // colour and link.
  auto* g = ReadOneDrawing(r, "\t\t<color link=\"3\" rgb=\"255\"/>\n", var);
  EXPECT_EQ(g->color, 255);
  EXPECT_EQ(g->fillColor, 255);
  EXPECT_EQ(g->linkVar, r.List(xrVariable)[0].get());
  EXPECT_EQ(g->fillLinkVar, g->linkVar);
  TElementContainer r2;
  // An explicit fill link of 0 means no link and stops the fill from taking over the pen's link 3.
  auto* g2 =
      ReadOneDrawing(r2, "\t\t<colour link=\"3\" rgb=\"255\"/>\n\t\t<fill link=\"0\"/>\n", var);
  EXPECT_EQ(g2->fillLinkVar, nullptr);
  TElementContainer r3;
  // No element has index 5000 or 4000. The unknown link becomes null, and the unknown point keeps
  // its place as an empty slot, so the list still has two entries.
  auto* g3 = ReadOneDrawing(r3, "\t\t<colour link=\"5000\"/>\n\t\t<points>0 4000</points>\n", var);
  EXPECT_EQ(g3->linkVar, nullptr);
  EXPECT_EQ(g3->points.size(), 2u);
  EXPECT_EQ(g3->points[1], nullptr);
  TElementContainer r4;
  // Index 3 exists but is the variable. A reference to an element of the wrong type is an error,
  // unlike an index that finds nothing.
  EXPECT_THROW(ReadOneDrawing(r4, "\t\t<points>3</points>\n", var), EElementRead);
}

TEST(DrawingFiles, WidthsAndDashFactorKeepTheirPrecision)
{
  TElementContainer c;
  auto* g = Add<TXRGraphic>(c, "g");
  g->penWidth = 25;
  // With two decimals, a factor rounded to one would show as 1.3. The text format keeps no factor,
  // so it is checked for XML alone.
  g->penDashFactor = 1.27;
  for (const bool xml : {true, false}) {
    TElementContainer r;
    if (xml)
      ReadTemplateXml(WriteTemplateXml(c), r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    auto* rg = static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get());
    EXPECT_EQ(rg->penWidth, 25) << xml;
    if (xml) {
      EXPECT_EQ(rg->penDashFactor, 1.27);
    }
  }
}

TEST(DrawingFiles, TextLines)
{
  TElementContainer c;
  auto* a = Add<TDigPoint>(c, "a");
  auto* b = Add<TDigPoint>(c, "b");
  for (int i = 0; i < 20; ++i) Add<TDigPoint>(c, "p");
  auto* g = Add<TXRGraphic>(c, "Occlusal line");
  g->color = 0x0000FF;
  g->points = {a, b};
  EXPECT_NE(WriteTemplateText(c).find(
                " 23 Drawing \"Occlusal line\" \"Line\" 0 $000000FF 0 1 -1 0 0 0 0 2"
                "\r\n\t 1 2 end\r\n"),
            std::string::npos);
  TElementContainer r;
  // This line is shorter than the one written above, and the display option comes out as 2, as in
  // a new drawing. Square is read as markers of type 1, the width 2.5 as 25, and the x behind 1.5
  // is ignored.
  ReadTemplateText("TEMPLATE\r\n 1 Drawing \"m\" \"Square\" 1 $FF 2 2.5 3 1.5x 0\r\n\t end\r\n", r);
  auto* rg = static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get());
  EXPECT_EQ(rg->GetGraphicKind(), gk_Markers);
  EXPECT_EQ(rg->markerType, 1);
  EXPECT_EQ(rg->displayOption, 2);
  EXPECT_FALSE(rg->morphing);
  EXPECT_EQ(rg->penWidth, 25);
  EXPECT_TRUE(rg->fillMode);
  EXPECT_EQ(rg->fillStyle, bsVertical);
  EXPECT_EQ(rg->aux1, 1.5);
  EXPECT_EQ(rg->fillColor, 255);
}

TEST(DrawingFiles, PathTextNormalised)
{
  TElementContainer c;
  auto* g = Add<TXRGraphic>(c, "g");
  // Text on a kind that is not a path is dropped. In the path below, each run of tabs, line breaks
  // and spaces becomes one space.
  g->auxTxt = "not a path";
  auto* p = Add<TXRGraphic>(c, "p");
  p->SetGraphicKind(gk_svgPath);
  p->auxTxt = "M 1\t2\r\n  L   3 4";
  TElementContainer r;
  ReadTemplateXml(WriteTemplateXml(c), r);
  EXPECT_EQ(static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get())->auxTxt, "");
  EXPECT_EQ(static_cast<TXRGraphic*>(r.List(xrDrawing)[1].get())->auxTxt, "M 1 2 L 3 4");
}

// Offsets (preIdx, postIdx) of the samples.
std::vector<std::pair<int, int>> Offsets(const std::vector<std::unique_ptr<TLinkedPoint>>& pts)
{
  // Both offsets count from the sample's own place in the list. 0 means no neighbour on that side,
  // so an open run starts with preIdx 0 and ends with postIdx 0.
  std::vector<std::pair<int, int>> o;
  for (const auto& p : pts) o.emplace_back(p->preIdx, p->postIdx);
  return o;
}

TEST(DrawingPoints, ActiveShapeSamplesOfLinesAndPolygons)
{
  // b and b2 differ only in height. Samples are flat, so the line without breaks takes them as one
  // point, skips the invalid one and gives three samples. In the polygon the first sample finds
  // its predecessor 2 places ahead, and the last leads back by -2.
  auto a = TXRPoint::Build3D(0, 0, 4), b = TXRPoint::Build(10, 0), b2 = TXRPoint::Build3D(10, 0, 7),
       c = TXRPoint::Build(10, 10);
  TXRPoint invalid;
  const struct {
    TGraphicKind kind;
    std::vector<TXRayElement*> refs;
    std::vector<std::pair<int, int>> offsets;
  } cases[] = {
      {gk_Polygon, {a.get(), b.get(), c.get()}, {{2, 1}, {-1, 1}, {-1, -2}}},
      {gk_Line, {a.get(), b.get(), c.get()}, {{0, 1}, {-1, 1}, {-1, 0}}},
      {gk_LineNoBreaks,
       {a.get(), b.get(), b2.get(), &invalid, c.get()},
       {{0, 1}, {-1, 1}, {-1, 0}}},
      {gk_Spline, {a.get(), &invalid, c.get()}, {{0, 1}, {-1, 0}}},
      {gk_Markers, {a.get(), b.get()}, {}},
  };
  for (const auto& t : cases) {
    TXRGraphic g;
    g.SetGraphicKind(t.kind);
    g.points = t.refs;
    const auto pts = g.GrPointsForActiveShape(-4);
    EXPECT_EQ(Offsets(pts), t.offsets) << t.kind;
    for (const auto& p : pts) {
      EXPECT_EQ(p->GetZ(), 0);
      EXPECT_EQ(p->curveType, ctLine);
    }
  }
}

TEST(DrawingPoints, ActiveShapeSamplesOfSplinesAndCurves)
{
  auto a = TXRPoint::Build(0, 0), b = TXRPoint::Build(8, 6), c = TXRPoint::Build(16, 0);
  TXRGraphic g;
  g.SetGraphicKind(gk_SplineClosed);
  g.points = {a.get(), b.get(), c.get()};
  // The -4 gives four steps per span here: three points make 2 * 4 + 1 = 9 samples, with b at
  // index 4. The way back from c to a gets no samples of its own.
  auto pts = g.GrPointsForActiveShape(-4);
  ASSERT_EQ(pts.size(), 9u);
  EXPECT_EQ(pts[0]->curveType, ctLine);
  EXPECT_EQ(pts[1]->curveType, ctSpline);
  EXPECT_EQ(pts[4]->GetX(), 8);
  // The points are symmetric about x = 8, so the samples two before and two after b have the same
  // height, apart from rounding.
  EXPECT_NEAR(pts[2]->GetY(), pts[6]->GetY(), 1e-12);

  // The same point twice switches to a straight run: a-b spline, b-c straight.
  g.points = {a.get(), b.get(), b.get(), c.get()};
  pts = g.GrPointsForActiveShape(-4);
  // The spline from a to b gives five samples, with b at index 4, and the straight run adds c
  // alone, which makes 6.
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts[4]->curveType, ctLine);
  EXPECT_EQ(pts[4]->GetX(), 8);
  EXPECT_EQ(pts[5]->postIdx, 0);

  TDigSnake one, two;
  one.AddPoint(0, 0, 0, -1);
  one.AddPoint(8, 0, 0, -1);
  two.AddPoint(0, 5, 0, -1);
  two.AddPoint(4, 5, 0, -1);
  two.AddPoint(8, 5, 0, -1);
  TXRGraphic curves;
  curves.SetGraphicKind(gk_SnakeCurve);
  curves.points = {&one, nullptr, &two};
  pts = curves.GrPointsForActiveShape(-2);
  // At two steps per span the curves give 1 * 2 + 1 and 2 * 2 + 1 samples. The empty slot is
  // skipped, and the 0 offsets at indexes 2 and 3 keep the two curves from being joined.
  ASSERT_EQ(pts.size(), 3u + 5u);
  EXPECT_EQ(pts[2]->postIdx, 0);
  EXPECT_EQ(pts[3]->preIdx, 0);
  EXPECT_EQ(pts[7]->GetX(), 8);
  EXPECT_EQ(pts[7]->GetY(), 5);
}

// Coordinates of the morphing points; a break is written as a nan x.
std::vector<double> MorphXs(const TXRGraphic& g)
{
  std::vector<double> xs;
  for (const auto& p : g.PointsForMorph()) xs.push_back(p ? p->GetX() : NAN);
  return xs;
}

// A nan equals nothing, not even itself, so breaks need their own check. The sizes are asserted
// first because the loop indexes both lists. A failed assert returns from this helper only, so the
// caller still reaches the code that restores its globals.
void ExpectXs(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i]))
      EXPECT_TRUE(std::isnan(got[i])) << what << " " << i;
    else
      EXPECT_EQ(got[i], want[i]) << what << " " << i;
  }
}

TEST(DrawingPoints, MorphPointsByKindAndSettings)
{
  const int32_t savedQuality = MorphQuality, savedWarp = WarpFunction;
  auto a = TXRPoint::Build(1, 0), b = TXRPoint::Build(2, 0), c = TXRPoint::Build(3, 3);
  TXRPoint invalid;
  const double gap = NAN;
  const struct {
    const char* what;
    TGraphicKind kind;
    std::vector<TXRayElement*> refs;
    int32_t quality, warp;
    // Neighbouring unusable points give one break, and closed kinds repeat their first point at
    // the end. In the pairs case the pair with an invalid point and the leftover single point are
    // dropped. Sampling from 1 to 3 takes five steps of 0.4; in these cases quality 1 or warp 3
    // gives back the points themselves instead.
    std::vector<double> xs;
  } cases[] = {
      {"line", gk_Line, {a.get(), &invalid, nullptr, c.get()}, 0, 2, {1, gap, 3}},
      {"line no breaks", gk_LineNoBreaks, {a.get(), &invalid, c.get()}, 0, 2, {1, 3}},
      {"polygon", gk_Polygon, {a.get(), b.get(), c.get()}, 0, 2, {1, 2, 3, 1}},
      {"polygon none valid", gk_Polygon, {&invalid}, 0, 2, {}},
      {"pairs", gk_LinePairs, {a.get(), b.get(), c.get(), &invalid, b.get()}, 0, 2, {1, 2, gap}},
      {"open spline with a gap", gk_Spline, {a.get(), &invalid, c.get()}, 2, 2, {1, gap, 3}},
      {"spline medium quality", gk_SplineNoBreaks, {a.get(), c.get()}, 1, 2, {1, 3}},
      {"spline triangles", gk_SplineNoBreaks, {a.get(), c.get()}, 2, 3, {1, 3}},
      {"spline sampled", gk_SplineNoBreaks, {a.get(), c.get()}, 2, 2, {1, 1.4, 1.8, 2.2, 2.6, 3}},
      {"closed spline", gk_SplineClosed, {a.get(), c.get()}, 2, 0, {1, 1.4, 1.8, 2.2, 2.6, 3, 1}},
      {"cannot morph", gk_SnakeCurve, {}, 2, 2, {}},
  };
  for (const auto& t : cases) {
    MorphQuality = t.quality;
    WarpFunction = t.warp;
    TXRGraphic g;
    g.SetGraphicKind(t.kind);
    g.points = t.refs;
    std::vector<double> xs = MorphXs(g);
    // Sampled values such as 1.4 carry rounding errors and ExpectXs compares exactly, so they are
    // rounded to nine decimals first.
    for (double& x : xs)
      if (!std::isnan(x)) x = std::round(x * 1e9) / 1e9;
    ExpectXs(xs, t.xs, t.what);
  }
  MorphQuality = savedQuality;
  WarpFunction = savedWarp;
}

}  // namespace

namespace {

// The captions of the kinds table come from the translation; stored names do not.
TEST(Drawing, KindCaptionsAreTranslated)
{
  // Five captions are replaced here. Those given no translation, such as Arc and Pie, are expected
  // in English and can stand in one list with a translated one.
  const TranslatedText sector("drawing_kinds.SCircleSector", "Kreissektor");
  const TranslatedText radius("drawing_kinds.SRadiusMm", "Radius (mm):");
  const TranslatedText centre("drawing_kinds.SCentre", "Zentrum");
  const TranslatedText mode("drawing_kinds.SDrawingMode", "Zeichenart:");
  const TranslatedText chord("drawing_kinds.SChord", "Sehne");
  TXRGraphic g;
  g.SetGraphicKind(gk_CircleSeg);
  EXPECT_EQ(g.GetUserKindStr(), "Kreissektor");
  EXPECT_EQ(g.AuxLbl(1), "Radius (mm):");
  EXPECT_EQ(g.AuxLbl(2), "Angle (degrees):");
  EXPECT_EQ(g.TemplateStrings().front(), "Zentrum");
  std::string header;
  std::vector<std::string> options;
  g.OptionsStrings(header, options);
  EXPECT_EQ(header, "Zeichenart:");
  EXPECT_EQ(options, (std::vector<std::string>{"Arc", "Pie", "Sehne"}));
  g.SetGraphicKind(gk_SnakeCurve);
  EXPECT_EQ(g.GetUserKindStr(), "Curve");
}

}  // namespace
