#include "document/traced/dig_snake.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "document/elements/element_io.h"
#include "document/elements/template_fixture.h"
#include "document/traced/dig_point.h"

namespace {

std::vector<double> Xs(const TDigSnake& c)
{
  std::vector<double> xs;
  for (TXROwnedPoint* p : c.activePoints) xs.push_back(p->GetX());
  return xs;
}

TEST(DigSnake, AddPointInsertsAfterIdxOrAppends)
{
  const struct {
    int idx;
    std::vector<double> expected;
  } cases[] = {{-1, {0, 1, 2, 9}}, {3, {0, 1, 2, 9}}, {7, {0, 1, 2, 9}},
               {0, {0, 9, 1, 2}},  {2, {0, 1, 2, 9}}, {1, {0, 1, 9, 2}}};
  for (const auto& c : cases) {
    TDigSnake s;
    s.name = "C";
    for (double x : {0.0, 1.0, 2.0}) s.AddPoint(x, 0, 0, -1);
    s.AddPoint(9, 0, 0, c.idx);
    EXPECT_EQ(Xs(s), c.expected) << c.idx;
    EXPECT_EQ(s.allPoints.size(), 4u);
    EXPECT_EQ(s.activePoints[3]->name, "Point 4 on C");
    EXPECT_EQ(s.activePoints[0]->Owner, &s);
  }
  TDigSnake single;
  single.AddPoint(1.0 / 3, 0, 0, -1);
  EXPECT_EQ(single.activePoints[0]->GetX(), 0.3333333432674408);
}

TEST(DigSnake, CountChangesReuseTheReserve)
{
  TDigSnake s;
  for (double x : {1.0, 2.0, 3.0}) s.AddPoint(x, x, 0, -1);
  s.SetNumberOfPoints(5);
  EXPECT_EQ(Xs(s), (std::vector<double>{1, 2, 3, 0, 0}));
  EXPECT_TRUE(s.activePoints[4]->GetValid());
  s.SetNumberOfPoints(2);
  EXPECT_EQ(s.allPoints.size(), 5u);
  EXPECT_EQ(s.activePoints.size(), 2u);
  s.isDirty = false;
  s.SetNumberOfPoints(0);
  EXPECT_TRUE(s.activePoints.empty());
  EXPECT_TRUE(s.isDirty);
}

TEST(DigSnake, ReverseCopyAndTransforms)
{
  TDigSnake s;
  s.name = "C";
  for (double x : {1.0, 2.0, 3.0}) s.AddPoint(x, 0, 0, -1);
  TXROwnedPoint* first = s.activePoints[0];
  s.ReverseSnakePoints();
  EXPECT_EQ(Xs(s), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(s.activePoints[0], first);

  TDigSnake copy;
  TDigPoint notACurve;
  copy.CopyFrom(&notACurve);
  EXPECT_TRUE(copy.activePoints.empty());
  s.SetNumberOfPoints(2);
  copy.CopyFrom(&s);
  EXPECT_EQ(copy.name, "C");
  EXPECT_EQ(copy.allPoints.size(), 2u);
  EXPECT_EQ(copy.activePoints[1]->Owner, &copy);

  copy.Translate(10, 5);
  EXPECT_EQ(copy.activePoints[0]->GetY(), 5);
  copy.Scale(10, 0, 2);
  EXPECT_EQ(copy.activePoints[0]->GetX(), 16);
  TMatrix4d shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  copy.MatrixTransform(shift);
  EXPECT_EQ(copy.activePoints[0]->GetZ(), 3);
}

TEST(DigSnake, TurnsAndPerspectiveKeepToValidVertices)
{
  TDigSnake s;
  s.AddPoint(11, 0, 0, -1);
  s.AddPoint(20, 5, 0, -1);
  s.activePoints[1]->SetValid(false);
  s.Rotate(10, 0, std::acos(-1.0) / 2);  // a quarter turn about (10, 0): y runs down
  EXPECT_NEAR(s.activePoints[0]->GetX(), 10, 1e-12);
  EXPECT_NEAR(s.activePoints[0]->GetY(), 1, 1e-12);
  EXPECT_EQ(s.activePoints[1]->GetX(), 20);

  // The product is rounded to Single before the division by w = 3, as for landmarks:
  // 11/7 becomes 1.5714285373687744, whose third in Single is 0.5238094925880432 (the
  // exact 11/21 would round to 0.523809552...).
  TDigSnake p;
  p.AddPoint(0, 0, 0, -1);
  p.activePoints[0]->SetXYZ(11.0 / 7, 0, 0);
  TMatrix4d perspective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3};
  p.MatrixTransform(perspective);
  EXPECT_EQ(p.activePoints[0]->GetX(), 0.5238094925880432);
}

TEST(DigSnakeFiles, XmlBlockDetails)
{
  TElementContainer c;
  auto* s = static_cast<TDigSnake*>(c.Add(std::make_unique<TDigSnake>()));
  s->name = "Empty";
  s->is3D = true;
  const std::string xml = WriteTemplateXml(c);
  EXPECT_EQ(xml.find("<coords>"), std::string::npos);
  EXPECT_NE(xml.find("closed=\"0\" d3=\"0\"/>"), std::string::npos);

  TElementContainer r;
  ReadTemplateXml(
      "<template>\n\t<element type=\"DigSnake\" idx=\"1\">\n"
      "\t\t<relocateType>image gradient</relocateType>\n"
      "\t\t<params hotZone=\"12x\" bias=\"-5\" closed=\"1\"/>\n"
      "\t\t<coords>1 2 3 4 5\n6 7</coords>\n\t</element>\n</template>\n",
      r);
  auto* read = static_cast<TDigSnake*>(r.List(xrDigSnake)[0].get());
  EXPECT_EQ(read->relocateKind, 0);
  EXPECT_EQ(read->hotZone, 12);
  EXPECT_EQ(read->edgeTrans, 0);
  EXPECT_EQ(read->lockBias, -5);
  EXPECT_TRUE(read->isClosed);
  ASSERT_EQ(read->activePoints.size(), 2u);
  EXPECT_EQ(read->allPoints.size(), 2u);
  EXPECT_EQ(read->activePoints[1]->GetY(), 5);
  EXPECT_EQ(read->activePoints[1]->GetZ(), 6);

  // A field that does not convert keeps the complete triples before it; the read goes on.
  TElementContainer bad;
  ReadTemplateXml(
      "<template>\n\t<element type=\"DigSnake\" idx=\"1\">\n"
      "\t\t<name>B</name>\n\t\t<coords>1 2 3 4 5 x 7 8 9</coords>\n"
      "\t</element>\n</template>\n",
      bad);
  auto* kept = static_cast<TDigSnake*>(bad.List(xrDigSnake)[0].get());
  ASSERT_EQ(kept->activePoints.size(), 1u);
  ASSERT_EQ(kept->allPoints.size(), 1u);
  EXPECT_EQ(kept->activePoints[0], kept->allPoints[0].get());
  EXPECT_EQ(kept->activePoints[0]->GetZ(), 3);
  EXPECT_EQ(kept->activePoints[0]->name, "Point on B");
  TPointList pts;
  EXPECT_ANY_THROW(kept->ReadCoordsFromString("1 2 3 4 x 6", pts));
  EXPECT_EQ(pts.size(), 1u);
}

TEST(DigSnakeFiles, TextCoordinateBlock)
{
  TDigSnake s;
  for (int i = 0; i < 21; ++i) s.AddPoint(12.346, 3.0, i == 0 ? 1e-9 : 0, -1);
  std::string file;
  s.WriteToFile(file, {&s});
  EXPECT_TRUE(s.is3D);
  EXPECT_NE(file.find("\t 12.35 3 0 12.35"), std::string::npos);
  EXPECT_NE(file.find("\r\n\t 12.35 3 0 end\r\n"), std::string::npos);

  TTextLineReader lines("\t 10 20.5 15.25\r\nnot a block line\r\n\t 30 x end 99\r\n");
  TDigSnake twoD;
  TPointList pts;
  twoD.ReadCoordsFromFile(lines, pts);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1]->GetX(), 15.25);
  EXPECT_EQ(pts[1]->GetY(), 0);
  EXPECT_EQ(pts[2]->GetX(), 30);
  EXPECT_EQ(pts[2]->GetY(), 0);
}

TEST(DigSnakeFiles, OlderHeadLinesAndPairs)
{
  TElementContainer c;
  ReadTemplateText(
      "TEMPLATE\r\n 1 DigSnake \"A\" \"\" 30 2\r\n\t end\r\n"
      " 2 DigSnake \"B\" \"d\" 30 2 7 true 1 1\r\n\t 1 2 3 end\r\n",
      c);
  auto* a = static_cast<TDigSnake*>(c.List(xrDigSnake)[0].get());
  auto* b = static_cast<TDigSnake*>(c.List(xrDigSnake)[1].get());
  EXPECT_EQ(a->relocateKind, 1);
  EXPECT_EQ(a->lockBias, 0);
  EXPECT_FALSE(a->is3D);
  EXPECT_EQ(a->symmetryPair, nullptr);
  EXPECT_TRUE(b->is3D);
  EXPECT_TRUE(b->isClosed);
  EXPECT_EQ(b->symmetryPair, a);
  ASSERT_EQ(b->activePoints.size(), 1u);
  EXPECT_EQ(b->activePoints[0]->GetZ(), 3);
  EXPECT_EQ(b->activePoints[0]->name, "Point on B");

  TElementContainer bad;
  EXPECT_ANY_THROW(ReadTemplateText("TEMPLATE\r\n 1 DigSnake \"A\" \"\" 30\r\n\t end\r\n", bad));
}

void CurveThrough(TDigSnake& c, std::initializer_list<std::array<double, 3>> pts,
                  bool closed = false)
{
  c.name = "C";
  c.isClosed = closed;
  for (const auto& p : pts) {
    c.allPoints.push_back(std::make_unique<TXROwnedPoint>());
    c.allPoints.back()->SetXYZ(p[0], p[1], p[2]);
    c.activePoints.push_back(c.allPoints.back().get());
  }
}

TEST(DigSnakeSpline, PolysplineCollapsesRepeatsAndClosesCyclic)
{
  TDigSnake open;
  CurveThrough(open, {{1, 2, 0}, {1, 2, 0}, {5, 2, 0}, {1, 2, 0}});
  auto s = open.Polyspline();
  ASSERT_EQ(s->vertices.size(), 3u);
  EXPECT_EQ(s->vertices[0].object, open.activePoints[0]);
  EXPECT_EQ(s->vertices[1].object, open.activePoints[2]);
  EXPECT_EQ(s->vertices[2].object, open.activePoints[3]);
  EXPECT_EQ(s->endConditions, cbec_relax);

  TDigSnake closed;
  CurveThrough(closed, {{0, 0, 0}, {4, 0, 0}}, true);
  s = closed.Polyspline();
  ASSERT_EQ(s->vertices.size(), 3u);
  EXPECT_EQ(s->vertices[2].object, closed.activePoints[0]);
  EXPECT_EQ(s->endConditions, cbec_cyclic);

  TDigSnake point;
  CurveThrough(point, {{3, 3, 3}, {3, 3, 3}}, true);
  s = point.Polyspline();
  EXPECT_EQ(s->vertices.size(), 1u);
  EXPECT_EQ(s->endConditions, cbec_relax);
}

TEST(DigSnakeSpline, SamplesAreValidLinkedPointsWithSegmentStarts)
{
  TDigSnake none;
  T1DIntegerArray seg{5};
  EXPECT_TRUE(none.PointsForActiveShapeAndSegmentInfo(-4, seg).empty());
  EXPECT_EQ(seg, (T1DIntegerArray{5}));

  TDigSnake c;
  CurveThrough(c, {{0, 0, 0}, {8, 6, 0}, {16, 0, 0}});
  const TLinkedPointList pts = c.PointsForActiveShapeAndSegmentInfo(-4, seg);
  ASSERT_EQ(pts.size(), 9u);
  EXPECT_EQ(seg, (T1DIntegerArray{0, 4}));
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_TRUE(pts[i]->GetValid());
    EXPECT_EQ(pts[i]->curveType, ctSpline);
    EXPECT_EQ(pts[i]->preIdx, i == 0 ? 0 : -1);
    EXPECT_EQ(pts[i]->postIdx, i == 8 ? 0 : 1);
  }
  EXPECT_EQ(pts[4]->GetX(), 8);
  EXPECT_EQ(pts[4]->GetY(), 6);
  // Symmetric about x = 8.
  EXPECT_NEAR(pts[2]->GetY(), pts[6]->GetY(), 1e-12);
  EXPECT_NEAR(pts[2]->GetX() + pts[6]->GetX(), 16, 1e-12);
}

// On collinear vertices in increasing order the chord-parameter spline is the line
// itself, so arc length is plain x.
TEST(DigSnakeSpline, DistributeOpenCurveEvenlyAlongLength)
{
  TDigSnake c;
  CurveThrough(c, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 0, 0}});
  TVd3Array d{{7, 7, 7}};
  c.CreateDistributedPoints(d, 4);
  ASSERT_EQ(d.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(d[k][0], 3.0 * k, 1e-9) << k;
    EXPECT_NEAR(d[k][1], 0, 1e-12) << k;
  }
  EXPECT_EQ(Xs(c), (std::vector<double>{0, 1, 2, 9}));
  EXPECT_FALSE(c.isDirty);
  EXPECT_THROW(c.CreateDistributedPoints(d, 1), std::out_of_range);

  c.DistributePoints(0);
  const std::vector<double> xs = Xs(c);
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_NEAR(xs[1], 3, 1e-9);
  EXPECT_NEAR(xs[2], 6, 1e-9);
  EXPECT_EQ(xs[3], 9);
  EXPECT_TRUE(c.isDirty);

  TDigSnake empty;
  empty.CreateDistributedPoints(d, 4);
  EXPECT_TRUE(d.empty());
}

// The cyclic spline through a square is symmetric under its quarter turns and its
// reflection in the diagonal through the first vertex.
TEST(DigSnakeSpline, DistributeClosedCurveReusesReserveAndKeepsSymmetry)
{
  TDigSnake c;
  CurveThrough(c, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 5}}, true);
  c.activePoints.pop_back();
  TXROwnedPoint* reserve = c.allPoints[4].get();
  c.DistributePoints(6);
  ASSERT_EQ(c.activePoints.size(), 6u);
  EXPECT_EQ(c.allPoints.size(), 6u);
  EXPECT_EQ(c.activePoints[4], reserve);
  EXPECT_EQ(c.activePoints[5]->name, "Point 6 on C");
  EXPECT_EQ(c.activePoints[0]->GetX(), 0);
  EXPECT_EQ(c.activePoints[0]->GetY(), 0);
  EXPECT_NEAR(c.activePoints[3]->GetX(), 10, 1e-9);
  EXPECT_NEAR(c.activePoints[3]->GetY(), 10, 1e-9);
  EXPECT_NEAR(c.activePoints[1]->GetX(), c.activePoints[5]->GetY(), 1e-9);
  EXPECT_NEAR(c.activePoints[1]->GetY(), c.activePoints[5]->GetX(), 1e-9);
  EXPECT_NEAR(c.activePoints[2]->GetX(), c.activePoints[4]->GetY(), 1e-9);
  EXPECT_GT(c.activePoints[1]->GetX(), 5);
  for (TXROwnedPoint* p : c.activePoints) EXPECT_EQ(p->GetZ(), 0);
}

}  // namespace
