#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/elements/dig_point.h"
#include "document/elements/dig_snake.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"

namespace {

template <class T>
T* Add(TElementContainer& c, const std::string& name)
{
  auto e = std::make_unique<T>();
  e->name = name;
  return static_cast<T*>(c.Add(std::move(e)));
}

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
  g.points = {&a, nullptr, &b, nullptr, nullptr, nullptr};
  g.SetGraphicKind(gk_Polygon);
  EXPECT_EQ(g.points, (std::vector<TXRayElement*>{&a, &b}));
  g.SetGraphicKind(gk_Markers);
  EXPECT_EQ(g.points.size(), 2u);
  g.SetKind(-1);
  EXPECT_EQ(g.GetGraphicKind(), gk_Markers);
  EXPECT_THROW(g.SetKind(32), std::out_of_range);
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
  EXPECT_EQ(info.brushBackColor >> 24, 0u);
  g.fillMode = true;
  EXPECT_EQ(g.GraphicInfo().brushBackColor, 0xFFFFFFFFu);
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
  TDigSnake empty;
  TXRGraphic curve;
  curve.SetGraphicKind(gk_SnakeCurve);
  curve.points = {&empty};
  EXPECT_TRUE(curve.AllPointsValidEx());
  EXPECT_TRUE(curve.ValidDigPointsOnly().empty());
}

TEST(DrawingFiles, PenAttributes)
{
  const struct {
    const char* pen;
    DashStyle style;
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
    EXPECT_EQ(g->penWidth, 1);
  }
}

TEST(DrawingFiles, DefaultsDerivedFromThePen)
{
  const std::string var = "\t<element type=\"Variable\" idx=\"3\">\n\t</element>\n";
  TElementContainer r;
  auto* g = ReadOneDrawing(r, "\t\t<color link=\"3\" rgb=\"255\"/>\n", var);
  EXPECT_EQ(g->color, 255);
  EXPECT_EQ(g->fillColor, 255);
  EXPECT_EQ(g->linkVar, r.List(xrVariable)[0].get());
  EXPECT_EQ(g->fillLinkVar, g->linkVar);
  TElementContainer r2;
  auto* g2 = ReadOneDrawing(r2, "\t\t<colour link=\"3\" rgb=\"255\"/>\n\t\t<fill link=\"0\"/>\n", var);
  EXPECT_EQ(g2->fillLinkVar, nullptr);
  TElementContainer r3;
  auto* g3 = ReadOneDrawing(r3, "\t\t<colour link=\"5000\"/>\n\t\t<points>0 4000</points>\n", var);
  EXPECT_EQ(g3->linkVar, nullptr);
  EXPECT_EQ(g3->points.size(), 2u);
  EXPECT_EQ(g3->points[1], nullptr);
  TElementContainer r4;
  EXPECT_THROW(ReadOneDrawing(r4, "\t\t<points>3</points>\n", var), EElementRead);
}

TEST(DrawingFiles, WidthsAndDashFactorKeepTheirPrecision)
{
  TElementContainer c;
  auto* g = Add<TXRGraphic>(c, "g");
  g->penWidth = 25;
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
  for (int i = 0; i < 20; ++i)
    Add<TDigPoint>(c, "p");
  auto* g = Add<TXRGraphic>(c, "Occlusal line");
  g->color = 0x0000FF;
  g->points = {a, b};
  EXPECT_NE(WriteTemplateText(c).find(" 23 Drawing \"Occlusal line\" \"Line\" 0 $000000FF 0 1 -1 0 0 0 0 2"
                                      "\r\n\t 1 2 end\r\n"),
            std::string::npos);
  TElementContainer r;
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
  g->auxTxt = "not a path";
  auto* p = Add<TXRGraphic>(c, "p");
  p->SetGraphicKind(gk_svgPath);
  p->auxTxt = "M 1\t2\r\n  L   3 4";
  TElementContainer r;
  ReadTemplateXml(WriteTemplateXml(c), r);
  EXPECT_EQ(static_cast<TXRGraphic*>(r.List(xrDrawing)[0].get())->auxTxt, "");
  EXPECT_EQ(static_cast<TXRGraphic*>(r.List(xrDrawing)[1].get())->auxTxt, "M 1 2 L 3 4");
}

}  // namespace
