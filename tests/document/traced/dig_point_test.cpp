#include "document/traced/dig_point.h"

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/elements/element_io.h"
#include "document/elements/template_fixture.h"
#include "document/measure/drawing.h"
#include "document/support/translated_text.h"
#include "document/traced/dig_snake.h"

namespace {

TEST(DigPoint, KindChangesKeepOnlyFittingReferences)
{
  TDigSnake curve;
  TDigPoint a, b, p;
  p.SetKind(dk_Extreme);
  p.points = {&curve, &a, &b, &a, &b};
  p.SetKind(dk_FirstExtreme);
  EXPECT_EQ(p.points[0], &curve);
  EXPECT_EQ(p.points[4], &b);
  p.SetKind(dk_Duplicate);
  for (TXRayElement* e : p.points) EXPECT_EQ(e, nullptr);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_EQ(p.UserKind(), "Copy Coordinates");
  EXPECT_EQ(p.AuxLabels(), "|");
  p.SetKind(dk_None);
  EXPECT_EQ(p.GetKind(), dk_Duplicate);
}

TEST(DigPoint, TwoDimensionalLandmarkKeepsZAtZero)
{
  TDigPoint p;
  p.is3D = false;
  p.SetXYZ(1, 2, 7);
  EXPECT_EQ(p.GetZ(), 0);
  EXPECT_TRUE(p.GetValid());
}

TEST(DigPoint, PresetAndCopiedCoordinates)
{
  TDigPoint preset;
  preset.is3D = false;
  preset.SetKind(dk_Preset);
  preset.aux1 = 4;
  preset.aux2 = 5;
  preset.aux3 = 5;
  EXPECT_EQ(preset.GetX(), 4);
  EXPECT_EQ(preset.GetZ(), 0);
  EXPECT_FALSE(preset.IsDirty());

  TXRPoint source;
  source.SetXYZ(7, 8, 9);
  source.InvalidateY();
  TDigPoint copy;
  copy.SetKind(dk_Duplicate);
  copy.points[0] = &source;
  EXPECT_TRUE(copy.GetValid());
  EXPECT_EQ(copy.GetY(), 8);

  TDigPoint extreme;
  extreme.SetKind(dk_Extreme);
  EXPECT_FALSE(extreme.GetValid());
  EXPECT_FALSE(extreme.IsDirty());
}

TEST(DigPoint, CopyCycleMadeInAnEditorDoesNotRecurse)
{
  TDigPoint a, b;
  a.SetKind(dk_Duplicate);
  b.SetKind(dk_Duplicate);
  a.points[0] = &b;
  b.points[0] = &a;
  EXPECT_TRUE(a.CheckSelfReference(&a));
  // Reading ends: each landmark is clean while it computes.
  EXPECT_TRUE(a.GetValid());
  TDigPoint c;
  c.SetKind(dk_Duplicate);
  c.points[0] = &a;
  EXPECT_FALSE(c.CheckSelfReference(&c));
}

TEST(DigPoint, ReferenceQueries)
{
  TDigPoint p, q, r, s;
  TXRGraphic hint;
  p.SetKind(dk_Duplicate);
  p.points[0] = &q;
  p.hintGraphic = &hint;
  p.surfDir1 = &r;
  p.symmetryPair = &s;
  EXPECT_TRUE(p.ContainsElem(&hint));
  EXPECT_FALSE(p.ContainsElem(&r));
  const TXRayElemArray children = p.ChildElements();
  EXPECT_EQ(children, (TXRayElemArray{&q, &hint, &s}));
  TDigPoint q2, s2;
  TXRGraphic hint2;
  p.ToChildElements({&q2, &hint2, &s2});
  EXPECT_EQ(p.points[0], &q2);
  EXPECT_EQ(p.hintGraphic, &hint2);
  EXPECT_EQ(p.symmetryPair, &s2);
  EXPECT_THROW(p.ToChildElements({&q2}), std::out_of_range);
}

TEST(DigPointFiles, InvalidAnd2DCoordinatesAndEscapedNames)
{
  TElementContainer c;
  auto* invalid = Add<TDigPoint>(c, "a&b<c");
  invalid->MakeClean();
  auto* flat = Add<TDigPoint>(c, "flat");
  flat->is3D = false;
  flat->SetXYZ(1.5, 2, 0);
  const std::string xml = WriteTemplateXml(c);
  EXPECT_NE(xml.find("<name>a&amp;b&lt;c</name>"), std::string::npos);
  EXPECT_NE(xml.find("<coords x=\"nil\" y=\"nil\" z=\"nil\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<coords x=\"1.5\" y=\"2\"/>"), std::string::npos);
  TElementContainer read;
  ReadTemplateXml(xml, read);
  auto* p0 = static_cast<TDigPoint*>(read.List(xrDigPoint)[0].get());
  auto* p1 = static_cast<TDigPoint*>(read.List(xrDigPoint)[1].get());
  EXPECT_EQ(p0->name, "a&b<c");
  EXPECT_FALSE(p0->GetValid());
  EXPECT_FALSE(p1->is3D);
  EXPECT_TRUE(p1->GetValid());
  EXPECT_EQ(p1->GetZ(), 0);
}

TEST(DigPointFiles, TextLinesOfOlderFiles)
{
  TElementContainer c;
  ReadTemplateText(
      "TEMPLATE\r\n"
      " 1 DigPoint3D \"Short\" 1 2 nil \"d\" 0 0 1\r\n"
      " 2 DigPoint \"Two \"\"D\"\"\" 5 6 \"\" 0 0 1 0 0 \"Duplicate\" 0 0 1 0 0 0 0\r\n",
      c);
  auto* shortLine = static_cast<TDigPoint*>(c.List(xrDigPoint)[0].get());
  EXPECT_EQ(shortLine->GetKind(), dk_Normal);
  EXPECT_TRUE(shortLine->StoredValidX());
  EXPECT_FALSE(shortLine->StoredValidZ());
  EXPECT_FALSE(shortLine->GetValid());
  EXPECT_TRUE(shortLine->orientOnly);
  auto* two = static_cast<TDigPoint*>(c.List(xrDigPoint)[1].get());
  EXPECT_EQ(two->name, "Two \"D\"");
  EXPECT_FALSE(two->is3D);
  EXPECT_EQ(two->points[0], shortLine);

  // orientOnly false with a range of 0 comes back true: the sign carries the flag.
  TElementContainer w;
  auto* p = Add<TDigPoint>(w, "p");
  p->orientOnly = false;
  p->SetXYZ(0, 0, 0);
  TElementContainer r;
  ReadTemplateText(WriteTemplateText(w), r);
  EXPECT_TRUE(static_cast<TDigPoint*>(r.List(xrDigPoint)[0].get())->orientOnly);

  TElementContainer missingGroup;
  EXPECT_THROW(
      ReadTemplateText("TEMPLATE\r\n 1 DigPoint \"x\" 1 2 \"\" 0 0 1 0 0 \"Extreme\" 0 0 6\r\n",
                       missingGroup),
      EElementRead);
}

TEST(DigPointFiles, XmlTypeParamsWithoutReferences)
{
  TElementContainer c;
  ReadTemplateXml(
      "<template>\n\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<type>Extreme</type>\n"
      "\t\t<typeParams d3=\"1\" aux1=\"x\" aux2=\"3\" ref3=\"0\"/>\n"
      "\t\t<edgeLock transition=\"q\"/>\n\t</element>\n</template>\n",
      c);
  auto* p = static_cast<TDigPoint*>(c.List(xrDigPoint)[0].get());
  EXPECT_EQ(p->GetKind(), dk_Extreme);
  EXPECT_EQ(p->aux1, 0);
  EXPECT_EQ(p->aux2, 3);
  for (TXRayElement* e : p->points) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(p->edgeTrans, 0);
  EXPECT_FALSE(p->IsDirty());
}

}  // namespace

namespace {

// Kind captions, parameter captions and vertex names come from the translation; the
// stored names written to the files do not.
TEST(DigPointFiles, KindCaptionsAndVertexNamesAreTranslatedButStoredNamesAreNot)
{
  const TranslatedText copy("dig_point_kinds.SDuplicate", "Koordinaten kopieren");
  const TranslatedText walk("der_point_kinds.SAuxDistReverse", "&Strecke:|*&Umgekehrt");
  const TranslatedText vertex("dig_snake.SVertexName", "Punkt %d auf %s");
  TElementContainer c;
  auto* p = Add<TDigPoint>(c, "Go");
  p->SetKind(dk_Duplicate);
  EXPECT_EQ(p->UserKind(), "Koordinaten kopieren");
  EXPECT_EQ(p->AuxLabels(), "|");
  auto* d = Add<TDerPoint>(c, "W");
  d->SetKind(ek_WalkAbsolute);
  EXPECT_EQ(d->UserKind(), "Walk (mm)");
  EXPECT_EQ(d->AuxLabels(), "&Strecke:|*&Umgekehrt");
  auto* curve = Add<TDigSnake>(c, "Profil");
  curve->AddPoint(1, 2, 0, -1);
  EXPECT_EQ(curve->activePoints[0]->name, "Punkt 1 auf Profil");
  const std::string xml = WriteTemplateXml(c);
  EXPECT_NE(xml.find("<type>Duplicate</type>"), std::string::npos);
  EXPECT_NE(xml.find("<type>Walk (mm)</type>"), std::string::npos);
}

}  // namespace

namespace {

// Every stored field set away from its default, read back from both template formats.
TEST(DigPointFiles, EveryStoredFieldReadsBackInBothFormats)
{
  TElementContainer c;
  auto* a = Add<TDigPoint>(c, "A");
  a->SetXYZ(1, 2, 3);
  auto* b = Add<TDigPoint>(c, "B");
  b->SetXYZ(4, 5, 6);
  auto* curve = Add<TDigSnake>(c, "Curve");
  curve->AddPoint(0, 0, 0, -1);
  curve->AddPoint(10, 0, 0, -1);
  auto* hint = Add<TXRGraphic>(c, "Hint");
  auto* p = Add<TDigPoint>(c, "P");
  p->SetKind(dk_Extreme);
  p->points = {curve, a, b, a, b};
  p->aux1 = 12.5;
  p->aux2 = 1;
  p->aux3 = -7.25;
  p->description = "tip";
  p->hintGraphic = hint;
  p->edgeExtent = 12.5;
  p->orientOnly = false;
  p->edgeAngle = 0.5;
  p->edgeTrans = 3;
  p->lockBias = -2;
  p->auxP1 = a;
  p->auxP2 = b;
  p->refineKind = 5;
  p->refineP1 = curve;
  p->refineP2 = b;
  p->symmetryPair = a;
  p->surfDir1 = b;
  p->surfDir2 = a;
  p->SetXYZ(7, 8, 9);
  p->MakeClean();

  for (const bool xml : {true, false}) {
    SCOPED_TRACE(xml ? "xml" : "text");
    TElementContainer r;
    if (xml)
      ReadTemplateXml(WriteTemplateXml(c), r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    auto* q = static_cast<TDigPoint*>(r.List(xrDigPoint)[2].get());
    auto* ra = r.List(xrDigPoint)[0].get();
    auto* rb = r.List(xrDigPoint)[1].get();
    auto* rc = r.List(xrDigSnake)[0].get();
    EXPECT_EQ(q->name, "P");
    EXPECT_FALSE(q->IsDirty());
    EXPECT_EQ(q->GetX(), 7);
    EXPECT_EQ(q->GetZ(), 9);
    EXPECT_EQ(q->GetKind(), dk_Extreme);
    EXPECT_EQ(q->points, (std::array<TXRayElement*, 5>{rc, ra, rb, ra, rb}));
    EXPECT_EQ(q->aux1, 12.5);
    EXPECT_EQ(q->aux2, 1);
    EXPECT_EQ(q->aux3, -7.25);
    EXPECT_EQ(q->description, "tip");
    EXPECT_EQ(q->hintGraphic, r.List(xrDrawing)[0].get());
    EXPECT_EQ(q->edgeExtent, 12.5);
    EXPECT_FALSE(q->orientOnly);
    EXPECT_EQ(q->edgeAngle, 0.5);
    EXPECT_EQ(q->edgeTrans, 3);
    EXPECT_EQ(q->lockBias, -2);
    EXPECT_EQ(q->auxP1, ra);
    EXPECT_EQ(q->auxP2, rb);
    EXPECT_EQ(q->refineKind, 5);
    EXPECT_EQ(q->refineP1, rc);
    EXPECT_EQ(q->refineP2, rb);
    EXPECT_EQ(q->symmetryPair, ra);
    // The older format does not store the surface direction.
    EXPECT_EQ(q->surfDir1, xml ? rb : nullptr);
    EXPECT_EQ(q->surfDir2, xml ? ra : nullptr);
  }

  // A transition or bias that is not an integer, or a reference beyond the list, fails
  // the read.
  for (const char* line : {" 1 DigPoint \"x\" 1 2 \"\" 0 0 1.5\r\n",
                           " 1 DigPoint \"x\" 1 2 \"\" 0 0 1 0 0 \"Normal\" 0 0 0 0 0 0 0 0 q\r\n",
                           " 1 DigPoint \"x\" 1 2 \"\" 0 0 1 0 0 \"Normal\" 0 0 0 0 0 0 0 0 0 "
                           "\"None\" 0 0 9\r\n"}) {
    SCOPED_TRACE(line);
    TElementContainer bad;
    EXPECT_THROW(ReadTemplateText(std::string("TEMPLATE\r\n") + line, bad), std::exception);
  }
}

}  // namespace
