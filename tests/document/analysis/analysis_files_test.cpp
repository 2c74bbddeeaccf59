/*
 * Writes and reads templates holding analyses, views, superimpositions and orientations in two
 * file forms, XML and text. One group of tests writes the shared sample template, reads it back
 * and compares bytes and references; another compares a small hand-built container with output
 * spelled out in full; the last feeds short inputs to the readers, including ones they must
 * refuse. In both forms a reference is the 1-based number of an element, so adding an element to a
 * fixture can shift the numbers in the expected output.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "../elements/element_container.h"
#include "../elements/template_fixture.h"
#include "../patient/file_test_support.h"
#include "../tracing/tracing_samples.h"
#include "analysis_samples.h"
#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/area_protocol.h"
#include "document/elements/element_io.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/xml/xml_escape.h"
#include "support/outside_tool.h"

namespace {

// One line per element of the four kinds: its number, type and name, then the numbers
// of the elements it refers to in ChildElements order.
std::string Listing(const TXRayType& t)
{
  // The position in this list plus one is the element number, so listings of two templates can be
  // compared although their pointers differ.
  const TElementList all = t.AllElements();
  std::string s;
  for (size_t i = 0; i < all.size(); ++i) {
    const TElementType k = all[i]->ElementType();
    if (k != xrAnalysis && k != xrView && k != xrSupImp && k != xrOrient) continue;
    s += std::to_string(i + 1) + " " + all[i]->xmlName() + " " + all[i]->name + ":";
    // Empty slots have no child, so a gap does not show here: slots {A, none, C} and {A, C} list
    // alike. The tests check the gap of "Sup open" separately.
    for (TXRayElement* child : all[i]->ChildElements())
      s += " " + std::to_string(ElementNumber(all, child));
    s += "\n";
  }
  return s;
}

class AnalysisTemplateFiles : public ::testing::Test {
protected:
  // Writes the bytes to a template file and reads them into a new template.
  std::unique_ptr<TXRayType> ReadBack(const std::string& bytes, const std::string& fileName)
  {
    WriteBytes(folder.File(fileName), bytes);
    auto t = std::make_unique<TXRayType>();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failed read the test goes on with whatever was read.
    EXPECT_TRUE(t->ReadFromFile(folder.File(fileName))) << fileName;
    return t;
  }
  TempFolder folder;
};

TEST_F(AnalysisTemplateFiles, XmlWriteReadWriteGivesIdenticalBytesAndReferences)
{
  auto t = MakeAnalysisTemplate();
  // Equal bytes alone would not reveal a value that the writer leaves out, since both texts would
  // lack it; the field checks below look at such values directly.
  const std::string first = XmlTemplateFile(*t);
  auto back = ReadBack(first, "a.qxrx");
  EXPECT_EQ(back->skippedElementBlocks, 0);
  EXPECT_EQ(XmlTemplateFile(*back), first);
  EXPECT_EQ(Listing(*back), Listing(*t));
  EXPECT_EQ(OrientNamed(*back, "Ori 5").aux2, 3.25);
  EXPECT_EQ(OrientNamed(*back, "Ori 5").GetKind(), 5);
  EXPECT_EQ(OrientNamed(*back, "Ori 2").aux1, 12.5);
  EXPECT_EQ(OrientNamed(*back, "Ori 2").affectFl, 1);
  EXPECT_EQ(OrientNamed(*back, "Ori 5").affectArea, &AreaNamed(*back, "Jaw"));
  EXPECT_EQ(SupimpNamed(*back, "Sup open").points[1], nullptr);
  EXPECT_EQ(SupimpNamed(*back, "Sup 4").GetKind(), 4);
  // The first analysis read becomes the template's current one.
  EXPECT_EQ(back->currentAnalysis, &AnalysisNamed(*back, "Main & <co>"));
}

TEST_F(AnalysisTemplateFiles, TextWriteReadWriteGivesIdenticalBytesAndReferences)
{
  auto t = MakeAnalysisTemplate();
  const std::string first = TextTemplateFile(*t);
  auto back = ReadBack(first, "a.qxr");
  EXPECT_EQ(back->skippedElementBlocks, 0);
  EXPECT_EQ(TextTemplateFile(*back), first);
  EXPECT_EQ(Listing(*back), Listing(*t));
  EXPECT_EQ(OrientNamed(*back, "Ori 5").affectArea, &AreaNamed(*back, "Jaw"));
  EXPECT_EQ(SupimpNamed(*back, "Sup open").points[1], nullptr);
  EXPECT_EQ(AnalysisNamed(*back, "Main & <co>").anGraphics.size(), 2u);
}

TEST_F(AnalysisTemplateFiles, WrittenXmlIsWellFormedForXmllint)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  auto t = MakeAnalysisTemplate();
  WriteBytes(folder.File("lint.qxrx"), XmlTemplateFile(*t));
  // The quotes keep a folder path with spaces as one argument, and --noout suppresses the document
  // so that only the exit status counts, which is 0 for well-formed input.
  const std::string cmd = "/usr/bin/xmllint --noout '" + folder.File("lint.qxrx") + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A small template whose blocks of the four kinds are written out by hand from the file
// format: A 1, B 2, Jaw 3, Line 4, Dist 5, Main 6, S-N 7, FH 8, View 9.
class HandWrittenBlocks : public ::testing::Test {
protected:
  void SetUp() override
  {
    a = Add<TDigPoint>(c, "A");
    b = Add<TDigPoint>(c, "B");
    Add<TArea>(c, "Jaw")->points = {a};
    line = Add<TXRGraphic>(c, "Line");
    line->points = {a, b};
    dist = Add<TXRVariable>(c, "Dist");
    auto* main = Add<TXRAnalysis>(c, "Main & <co>");
    main->points = {dist};
    main->anGraphics = {line};
    auto* sn = Add<TXRSupimp>(c, "S-N");
    sn->points = {a, b, nullptr, nullptr};
    auto* fh = Add<TXROrient>(c, "FH");
    // SetKind comes before the slots are filled, because it empties those that do not fit the new
    // kind.
    fh->SetKind(2);
    fh->points = {a, b, nullptr, nullptr};
    fh->aux1 = 7.5;
    fh->affectFl = 2;
    fh->affectArea = static_cast<TArea*>(c.List(xrArea)[0].get());
    // The variables are left empty: XML then omits the list, while the text form writes an empty
    // one.
    Add<TXRView>(c, "View")->points = {line};
  }
  // Returns the rest of the text from the first match on. Without a match it returns an empty
  // string, as substr(npos) would throw, and the comparison then fails with both texts printed.
  static std::string From(const std::string& s, const std::string& start)
  {
    const size_t at = s.find(start);
    return at == std::string::npos ? std::string() : s.substr(at);
  }
  TElementContainer c;
  TDigPoint *a = nullptr, *b = nullptr;
  TXRGraphic* line = nullptr;
  TXRVariable* dist = nullptr;
};

TEST_F(HandWrittenBlocks, XmlBlocks)
{
  const std::string xml = WriteTemplateXml(c);
  // Slots are named by position as ref1 and ref2, and empty ones get no attribute. Lists hold bare
  // element numbers: 5 is Dist and 4 is Line. The name is escaped here but written as it is in the
  // text form.
  EXPECT_EQ(From(xml, "\t<element type=\"Analysis\""),
            "\t<element type=\"Analysis\" idx=\"6\">\n"
            "\t\t<name>Main &amp; &lt;co&gt;</name>\n"
            "\t\t<variables>5</variables>\n"
            "\t\t<graphics>4</graphics>\n"
            "\t</element>\n"
            "\t<element type=\"Superimposition\" idx=\"7\">\n"
            "\t\t<name>S-N</name>\n"
            "\t\t<type>Point to point</type>\n"
            "\t\t<typeParams ref1=\"1\" ref2=\"2\"/>\n"
            "\t</element>\n"
            "\t<element type=\"Orientation\" idx=\"8\">\n"
            "\t\t<name>FH</name>\n"
            "\t\t<type>Set to Angle</type>\n"
            "\t\t<typeParams aux1=\"7.5\" aux2=\"0\" ref1=\"1\" ref2=\"2\"/>\n"
            "\t\t<affect option=\"2\" area=\"3\"/>\n"
            "\t</element>\n"
            "\t<element type=\"View\" idx=\"9\">\n"
            "\t\t<name>View</name>\n"
            "\t\t<graphics>4</graphics>\n"
            "\t</element>\n"
            "</template>\n");
}

TEST_F(HandWrittenBlocks, TextLines)
{
  const std::string text = WriteTemplateText(c);
  // An orientation line is positional. After the kind name, 7.5 0 1 2 2 3 stands for aux1, aux2,
  // the references to A and B, affectFl 2 and the area, element 3. Only the two slots that kind 2
  // uses are written.
  EXPECT_EQ(From(text, " 6 Analysis"),
            " 6 Analysis \"Main & <co>\"\r\n"
            "\tvariables\r\n\t 5 end\r\n"
            "\tgraphics\r\n\t 4 end\r\n"
            " 7 Superimposition \"S-N\" \"Point to point\" 1 2\r\n"
            " 8 Orientation \"FH\" \"Set to Angle\" 7.5 0 1 2 2 3\r\n"
            " 9 View \"View\"\r\n"
            "\tgraphics\r\n\t 4 end\r\n"
            "\tvariables\r\n\t end\r\n");
}

TEST_F(HandWrittenBlocks, EmptyListsAndSlotsWriteNothingAndReadBackEmpty)
{
  auto* main = static_cast<TXRAnalysis*>(c.List(xrAnalysis)[0].get());
  main->points.clear();
  main->anGraphics.clear();
  auto* sn = static_cast<TXRSupimp*>(c.List(xrSupImp)[0].get());
  // With slot 0 empty, XML drops ref1 and keeps the name ref2, so the second slot is still known;
  // the positional text line needs a 0 as placeholder.
  sn->points[0] = nullptr;
  const std::string xml = WriteTemplateXml(c);
  EXPECT_NE(xml.find("\t\t<name>Main &amp; &lt;co&gt;</name>\n\t</element>\n"), std::string::npos);
  EXPECT_NE(xml.find("\t\t<typeParams ref2=\"2\"/>\n"), std::string::npos);
  const std::string text = WriteTemplateText(c);
  EXPECT_NE(text.find(" 7 Superimposition \"S-N\" \"Point to point\" 0 2\r\n"), std::string::npos);
  for (int pass = 0; pass < 2; ++pass) {
    TElementContainer back;
    if (pass == 0)
      ReadTemplateXml(xml, back);
    else
      ReadTemplateText(text, back);
    auto* a = static_cast<TXRAnalysis*>(back.List(xrAnalysis)[0].get());
    EXPECT_TRUE(a->points.empty() && a->anGraphics.empty()) << pass;
    auto* s = static_cast<TXRSupimp*>(back.List(xrSupImp)[0].get());
    EXPECT_EQ(s->points[0], nullptr) << pass;
    EXPECT_EQ(s->points[1], back.List(xrDigPoint)[1].get()) << pass;
  }
}

// The start of a template with landmarks 1 and 2. A test appends its blocks, numbered from 3, and
// the closing tag.
const char* kAnalysisTemplateHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n"
    "\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<name>P</name>\n\t</element>\n"
    "\t<element type=\"DigPoint\" idx=\"2\">\n\t\t<name>Q</name>\n\t</element>\n";

TEST(AnalysisXmlRead, KeepsAngleBracketKindAndOrientationDefaults)
{
  TElementContainer c;
  // One input gathers what the XML reader tolerates. The escaped kind name must come back with its
  // angle brackets to match kind 5, aux1 keeps its default, and the unreadable ref2 leaves slot 1
  // empty instead of raising.
  ReadTemplateXml(
      std::string(kAnalysisTemplateHead) +
          "\t<element type=\"Orientation\" idx=\"3\">\n\t\t<name>O</name>\n"
          "\t\t<type>&lt;Align to Image&gt;</type>\n"
          "\t\t<typeParams aux1=\"bad\" aux2=\"1.5\" ref1=\"1\" ref2=\"x\"/>\n\t</element>\n"
          "\t<element type=\"View\" idx=\"4\">\n\t\t<name>V</name>\n"
          "\t\t<variables>not a list</variables>\n\t</element>\n"
          "</template>\n",
      c);
  auto* o = static_cast<TXROrient*>(c.List(xrOrient)[0].get());
  EXPECT_EQ(o->GetKind(), 5);
  EXPECT_EQ(o->aux1, 0);  // unreadable: unchanged
  EXPECT_EQ(o->aux2, 1.5);
  EXPECT_EQ(o->points[0], c.List(xrDigPoint)[0].get());
  EXPECT_EQ(o->points[1], nullptr);
  EXPECT_EQ(o->affectFl, 0);  // no affect tag
  EXPECT_EQ(o->affectArea, nullptr);
  EXPECT_TRUE(static_cast<TXRView*>(c.List(xrView)[0].get())->viewVars.empty());
}

// Unlike an unreadable reference, which leaves its slot empty, a readable number that names no
// element or one of the wrong class must raise.
TEST(AnalysisXmlRead, RefusesReferencesToMissingOrWrongElements)
{
  struct Case {
    const char* what;
    const char* body;
  };
  // A superimposition reference is checked against the kind: landmark 1 would fit "Point to
  // point", but "Best fit" takes a drawing.
  const Case cases[] = {
      {"area that names no element",
       "\t<element type=\"Orientation\" idx=\"3\">\n\t\t<affect option=\"2\" "
       "area=\"9\"/>\n\t</element>\n"},
      {"area with a negative number",
       "\t<element type=\"Orientation\" idx=\"3\">\n\t\t<affect option=\"2\" "
       "area=\"-1\"/>\n\t</element>\n"},
      {"area that is a landmark",
       "\t<element type=\"Orientation\" idx=\"3\">\n\t\t<affect option=\"2\" "
       "area=\"1\"/>\n\t</element>\n"},
      {"superimposition reference beyond the elements",
       "\t<element type=\"Superimposition\" idx=\"3\">\n\t\t<typeParams "
       "ref1=\"500\"/>\n\t</element>\n"},
      {"best fit on a landmark",
       "\t<element type=\"Superimposition\" idx=\"3\">\n\t\t<type>Best fit</type>\n"
       "\t\t<typeParams ref1=\"1\"/>\n\t</element>\n"},
      {"analysis listing a landmark as variable",
       "\t<element type=\"Analysis\" idx=\"3\">\n\t\t<variables>1</variables>\n\t</element>\n"},
      {"view listing a landmark as drawing",
       "\t<element type=\"View\" idx=\"3\">\n\t\t<graphics>2</graphics>\n\t</element>\n"},
  };
  for (const Case& k : cases) {
    // A new container for each case, so that elements left by a refused read cannot affect the
    // next.
    TElementContainer c;
    EXPECT_THROW(ReadTemplateXml(std::string(kAnalysisTemplateHead) + k.body + "</template>\n", c),
                 EElementRead)
        << k.what;
  }
}

TEST(AnalysisTextRead, OldLinesAndMalformedLines)
{
  const std::string points =
      "TEMPLATE\r\n 1 DigPoint3D \"P\" 0 0 0\r\n 2 DigPoint3D \"Q\" 0 0 0\r\n";
  {
    TElementContainer c;
    // This line stops after the references, without affectFl and area, which then stay 0 and null.
    // Reference 2 comes first, so slot 0 holds Q.
    ReadTemplateText(points + " 3 Orientation \"O\" \"Set Vertical\" 1.25 0 2 1\r\n", c);
    auto* o = static_cast<TXROrient*>(c.List(xrOrient)[0].get());
    EXPECT_EQ(o->GetKind(), 1);
    EXPECT_EQ(o->aux1, 1.25);
    EXPECT_EQ(o->points[0], c.List(xrDigPoint)[1].get());
    EXPECT_EQ(o->affectFl, 0);
    EXPECT_EQ(o->affectArea, nullptr);
  }
  {
    TElementContainer c;
    ReadTemplateText(points + " 3 Superimposition \"S\" \"No such kind\" 1 2\r\n", c);
    auto* s = static_cast<TXRSupimp*>(c.List(xrSupImp)[0].get());
    EXPECT_EQ(s->GetKind(), 0);  // unknown kind name: kind as it was
    EXPECT_EQ(s->points[1], c.List(xrDigPoint)[1].get());
  }
  // The text reader is stricter than the XML one: x for a reference raises here, as do a missing
  // reference, an affectFl that is not a number, and a view without its variables list, which must
  // be present even when empty.
  const char* bad[] = {
      " 3 Superimposition \"S\" \"Point to point\" 1 x\r\n",
      " 3 Superimposition \"S\" \"Point to point\" 1\r\n",
      " 3 Orientation \"O\" \"Set Vertical\" 0 0 1 2 one 0\r\n",
      " 3 Orientation \"O\" \"Set Vertical\" 0 0 1 2 2 1\r\n",  // area 1 is a landmark
      " 3 Analysis \"A\"\r\n\tvariables\r\n\t 1 end\r\n\tgraphics\r\n\t end\r\n",
      " 3 View \"V\"\r\n\tgraphics\r\n\t end\r\n",
  };
  for (const char* line : bad) {
    TElementContainer c;
    EXPECT_ANY_THROW(ReadTemplateText(points + line, c)) << line;
  }
}

}  // namespace
