/*
 * Writes derived points in the XML and text template formats, reads them back and shows which
 * malformed input raises. BuildDerivedTemplate supplies a point of every kind for the round trips,
 * which compare a second writing with the first byte for byte. The other tests feed hand-written
 * blocks to the readers and so pin down field order, rounding and the treatment of odd values.
 * References are pointers in memory but numbers in a file, so both directions depend on the order
 * of the elements.
 */
#include <string>

#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/derived/der_point.h"
#include "document/derived/der_point_kinds.h"
#include "document/elements/element_io.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"

namespace {

// Landmarks, a curve, a drawing and one derived point of every kind, each slot the kind
// uses filled (one left empty, one holding another derived point), with parameters that
// need rounding and a name that needs escaping and quoting.
void BuildDerivedTemplate(TElementContainer& c)
{
  auto* s = Add<TDigPoint>(c, "S");
  s->SetXYZ(1, 2, 3);
  auto* n = Add<TDigPoint>(c, "N");
  n->SetXYZ(40, 5, 0);
  auto* curve = Add<TDigSnake>(c, "Profile");
  curve->AddPoint(0, 0, 0, -1);
  curve->AddPoint(10, 5, 0, -1);
  auto* drawing = Add<TXRGraphic>(c, "Outline");
  drawing->points = {s, n};
  TDerPoint* previous = nullptr;
  for (int row = 0; row < kDerPointKindCount; ++row) {
    const TDerPointKindRow& k = DerivedPointKinds[row];
    auto* d = Add<TDerPoint>(c, std::string("D \"") + k.storedName + "\" <&>");
    d->SetKind(k.kind);
    // Row 1 gets aux1 12.5004 and aux2 -0.00001, which the three decimals of the text format
    // reduce to 12.5 and zero. Comparing two writings still works there, where comparing the
    // numbers in memory would fail.
    d->aux1 = row * 12.5 + 0.0004;
    d->aux2 = -row * 1e-5;
    d->aux3 = row == 0 ? 123456789.125 : row;
    for (size_t i = 0; i < 5; ++i) {
      // An outline slot takes either element type, so odd rows refer to the curve and even rows to
      // the drawing.
      if (k.slots[i] == xrDrawingSnake)
        d->SetRef(static_cast<int>(i), row % 2 ? static_cast<TXRayElement*>(curve) : drawing);
      else if (k.slots[i] != xrNone)
        d->SetRef(static_cast<int>(i), i % 2 ? s : n);
    }
    // The reference goes to a point added earlier, so the chain only runs backwards and never
    // closes into a cycle, which the readers refuse.
    if (previous && k.slots[1] == xrAllPoints) d->SetRef(1, previous);
    if (row == 9) d->SetRefNil(0);
    previous = d;
  }
}

TEST(DerPointFiles, EveryKindWritesReadsAndWritesIdenticalBytes)
{
  TElementContainer original;
  BuildDerivedTemplate(original);
  {
    const std::string first = WriteTemplateXml(original);
    TElementContainer read;
    ReadTemplateXml(first, read);
    EXPECT_EQ(WriteTemplateXml(read), first);
    ASSERT_EQ(read.List(xrDerPoint).size(), static_cast<size_t>(kDerPointKindCount));
  }
  {
    const std::string first = WriteTemplateText(original);
    TElementContainer read;
    ReadTemplateText(first, read);
    EXPECT_EQ(WriteTemplateText(read), first);
    ASSERT_EQ(read.List(xrDerPoint).size(), static_cast<size_t>(kDerPointKindCount));
    // Names, kinds and references come back as they were.
    const TElementList all = read.AllElements(), before = original.AllElements();
    // One index walks both lists, so the static_cast of before[i] relies on reading having kept
    // the element order. The two containers hold different objects, which is why references are
    // compared by element number and not by pointer.
    for (size_t i = 0; i < all.size(); ++i) {
      auto* d = dynamic_cast<TDerPoint*>(all[i]);
      if (!d) continue;
      auto* o = static_cast<TDerPoint*>(before[i]);
      EXPECT_EQ(d->name, o->name);
      EXPECT_EQ(d->GetKind(), o->GetKind()) << d->name;
      for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(ElementNumber(all, d->points[k]), ElementNumber(before, o->points[k])) << d->name;
    }
  }
}

// A midpoint of landmarks 1 and 3 with slot 2 empty, written by hand in both formats: the
// empty slot is 0 in the text format and left out in XML; the parameters keep three
// decimals in the text format and 15 digits in XML ("%g" writes exponents as 1E-7).
TEST(DerPointFiles, MidpointBlockInBothFormats)
{
  TElementContainer c;
  auto* a = Add<TDigPoint>(c, "A");
  Add<TDigPoint>(c, "B");
  auto* d = Add<TDerPoint>(c, "Mid \"x\" & y");
  d->SetKind(ek_Midpoint);
  d->SetRef(0, a);
  d->aux1 = 2.00049;
  d->aux2 = -0.5;
  d->aux3 = 1e-7;

  const TElementList all = c.AllElements();
  std::string text;
  d->WriteToFile(text, all);
  // After the kind come aux1, aux2, the two references and last aux3. So 2.00049 gives 2, slot 1
  // gives element number 1, the empty slot gives 0, and 1e-7 rounds to the final 0. Quotes inside
  // the name are doubled.
  EXPECT_EQ(text, " DerPoint \"Mid \"\"x\"\" & y\" \"Midpoint\" 2 -0.5 1 0 0\r\n");

  MemoryStream stream;
  d->WriteToStream(stream, all, 1);
  // The idx 3 is the point's place in the list passed in, counted from 1, and ref1 counts the same
  // way.
  EXPECT_EQ(stream.Bytes(),
            "\t<element type=\"DerPoint\" idx=\"3\">\n"
            "\t\t<name>Mid &quot;x&quot; &amp; y</name>\n"
            "\t\t<type>Midpoint</type>\n"
            "\t\t<typeParams aux1=\"2.00049\" aux2=\"-0.5\" aux3=\"1E-7\" ref1=\"1\"/>\n"
            "\t</element>\n");

  TElementContainer fromText;
  // WriteToFile leaves out the element number, so the 3 is put in front of its line here.
  ReadTemplateText(
      "TEMPLATE\r\n 1 DigPoint3D \"A\" 0 0 0\r\n 2 DigPoint3D \"B\" 0 0 0\r\n 3" + text, fromText);
  auto* t = static_cast<TDerPoint*>(fromText.List(xrDerPoint).at(0).get());
  EXPECT_EQ(t->name, "Mid \"x\" & y");
  EXPECT_EQ(t->GetKind(), ek_Midpoint);
  EXPECT_EQ(t->points[0], fromText.List(xrDigPoint)[0].get());
  EXPECT_EQ(t->points[1], nullptr);
  // The digits lost in writing do not come back: 2.00049 is now exactly 2 and 1e-7 is 0.
  EXPECT_EQ(t->aux1, 2);
  EXPECT_EQ(t->aux3, 0);
}

// Older files: a line without aux3 keeps it at 0; an unknown kind stays fixed (and then
// reads no references); a malformed parameter is passed over.
TEST(DerPointFiles, TextLinesOfOlderAndOddShapesRead)
{
  TElementContainer c;
  ReadTemplateText(
      "TEMPLATE\r\n 1 DigPoint3D \"A\" 0 0 0\r\n"
      " 2 DerPoint \"P\" \"Sweep Angle\" 450 x 1 1\r\n"
      " 3 DerPoint \"Q\" \"No such kind\" 7 8 1 9\r\n",
      c);
  auto* p = static_cast<TDerPoint*>(c.List(xrDerPoint).at(0).get());
  EXPECT_EQ(p->GetKind(), ek_SweepAngle);
  EXPECT_EQ(p->aux1, 450);
  // The unreadable x leaves aux2 at its default but still takes up its field, so the two
  // references after it are read from the right places.
  EXPECT_EQ(p->aux2, 0);
  EXPECT_EQ(p->aux3, 0);
  EXPECT_EQ(p->points[0], c.List(xrDigPoint)[0].get());
  EXPECT_EQ(p->points[1], p->points[0]);
  auto* q = static_cast<TDerPoint*>(c.List(xrDerPoint).at(1).get());
  EXPECT_EQ(q->GetKind(), ek_Fixed);
  // A fixed point has no reference fields, so the 1 right after aux2 is taken as aux3 and the 9 is
  // left over.
  EXPECT_EQ(q->aux3, 1);
  EXPECT_EQ(q->ChildElements().size(), 0u);
}

TEST(DerPointFiles, MalformedReferencesFailTheRead)
{
  // Element 1 is a landmark and element 2 a curve; the lines of the cases continue from number 3.
  const std::string head =
      "TEMPLATE\r\n 1 DigPoint3D \"A\" 0 0 0\r\n 2 DigSnake \"C\" \"\" 50 0 0 0 0 0\r\n"
      "\t end\r\n";
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"reference beyond the list", " 3 DerPoint \"P\" \"Midpoint\" 0 0 1 9 0\r\n"},
      {"reference that is not a number", " 3 DerPoint \"P\" \"Midpoint\" 0 0 1 x 0\r\n"},
      {"curve in a point slot", " 3 DerPoint \"P\" \"Midpoint\" 0 0 1 2 0\r\n"},
      {"landmark in the outline slot", " 3 DerPoint \"P\" \"Average\" 0 0 1 0\r\n"},
      {"references cut off", " 3 DerPoint \"P\" \"Intersection\" 0 0 1 1\r\n"},
      {"no parameters", " 3 DerPoint \"P\" \"Fixed\"\r\n"},
      {"cycle",
       " 3 DerPoint \"P\" \"Midpoint\" 0 0 4 1 0\r\n 4 DerPoint \"Q\" \"Sum\" 0 0 1 3 0\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh container for each case keeps elements left by a failed read out of the next one.
    TElementContainer t;
    EXPECT_ANY_THROW(ReadTemplateText(head + c.line, t)) << c.what;
  }
  // The same head with a curve in the outline slot reads well, so the failures above come from the
  // derived point lines and not from the head.
  TElementContainer ok;
  ReadTemplateText(head + " 3 DerPoint \"P\" \"Average\" 0 0 2 0\r\n", ok);
  EXPECT_EQ(static_cast<TDerPoint*>(ok.List(xrDerPoint).at(0).get())->points[0],
            ok.List(xrDigSnake).at(0).get());
}

// The template element is left open here; each caller appends its points and then the closing tag.
const char* kDerPointTemplateHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n"
    "\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<name>A</name>\n\t</element>\n";

// The params text goes into the tag unchanged, so a case can leave out attributes or give them bad
// values.
std::string XmlDerPoint(int idx, const std::string& type, const std::string& params)
{
  return "\t<element type=\"DerPoint\" idx=\"" + std::to_string(idx) + "\">\n\t\t<name>P</name>\n" +
         "\t\t<type>" + type + "</type>\n\t\t<typeParams " + params + "/>\n\t</element>\n";
}

TEST(DerPointFiles, XmlReferencesResolveAfterTheWholeTemplate)
{
  // Slot 1 refers forward to a derived point read later, slot 2 to an idx nobody bears;
  // a bad aux is passed over.
  TElementContainer t;
  ReadTemplateXml(std::string(kDerPointTemplateHead) +
                      XmlDerPoint(2, "Midpoint", "aux1=\"x\" aux2=\"2.5\" ref1=\"3\" ref2=\"50\"") +
                      XmlDerPoint(3, "Fixed", "aux1=\"1\" aux2=\"2\" aux3=\"3\"") + "</template>\n",
                  t);
  ASSERT_EQ(t.List(xrDerPoint).size(), 2u);
  auto* mid = static_cast<TDerPoint*>(t.List(xrDerPoint)[0].get());
  auto* fixed = static_cast<TDerPoint*>(t.List(xrDerPoint)[1].get());
  EXPECT_EQ(mid->points[0], fixed);
  EXPECT_EQ(mid->points[1], nullptr);
  EXPECT_EQ(mid->aux1, 0);
  EXPECT_EQ(mid->aux2, 2.5);
  // Slot 2 stayed empty because no element has idx 50, and a midpoint needs both of its points.
  EXPECT_FALSE(mid->GetValid());
  EXPECT_EQ(fixed->GetZ(), 3);

  struct Case {
    const char* what;
    std::string body;
  };
  // An unused idx is not always forgiven: 50 above only left its slot empty, while 500 raises. The
  // cycle case closes through a forward reference, so it can be seen only once both points are
  // known.
  const Case cases[] = {
      {"reference beyond the read array", XmlDerPoint(2, "Midpoint", "ref1=\"500\"")},
      {"derived point in an outline slot",
       XmlDerPoint(2, "Average", "ref1=\"3\"") + XmlDerPoint(3, "Fixed", "aux1=\"1\"")},
      {"reference in a slot the kind does not use", XmlDerPoint(2, "Midpoint", "ref3=\"1\"")},
      {"cycle", XmlDerPoint(2, "Midpoint", "ref1=\"3\"") + XmlDerPoint(3, "Sum", "ref2=\"2\"")},
  };
  for (const Case& c : cases) {
    TElementContainer bad;
    EXPECT_THROW(ReadTemplateXml(kDerPointTemplateHead + c.body + "</template>\n", bad),
                 EElementRead)
        << c.what;
  }
}

}  // namespace
