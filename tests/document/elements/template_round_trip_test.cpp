/*
 * Sends the template of BuildEveryKindTemplate through both formats and requires the second write
 * to match the first byte for byte, with the same reference listing. Stored files and xmllint
 * check the XML output from outside. Hand-written bad templates and randomly damaged ones cover
 * refusal, where the container has to stay empty. One test needs no file format: it copies
 * elements into a second container and moves their references over through the child lists.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "element_container.h"
#include "document/elements/xray_element.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/traced/dig_point.h"
#include "document/tracing/element_factory.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "support/outside_tool.h"
#include "template_fixture.h"

namespace {

std::string DataFile(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/document/elements/" + name;
}

std::string ReadFile(const std::string& path)
{
  // Binary mode keeps the line ends as stored, so texts can be compared byte for byte. A file that
  // cannot be opened yields an empty string and shows up as a mismatch.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TemplateRoundTrip, XmlWriteReadWriteGivesIdenticalBytes)
{
  TElementContainer original;
  BuildEveryKindTemplate(original);
  const std::string first = WriteTemplateXml(original);
  TElementContainer read;
  ReadTemplateXml(first, read);
  EXPECT_EQ(WriteTemplateXml(read), first);
  // Equal bytes alone would not reveal something the writer leaves out, so the references are also
  // compared on the elements themselves.
  EXPECT_EQ(ReferenceListing(read.AllElements()), ReferenceListing(original.AllElements()));
}

TEST(TemplateRoundTrip, TextWriteReadWriteGivesIdenticalBytes)
{
  TElementContainer original;
  BuildEveryKindTemplate(original);
  const std::string first = WriteTemplateText(original);
  TElementContainer read;
  ReadTemplateText(first, read);
  const std::string second = WriteTemplateText(read);
  EXPECT_EQ(second, first);
  EXPECT_EQ(ReferenceListing(read.AllElements()), ReferenceListing(original.AllElements()));
  // The double quotes inside names and texts survive the text format.
  EXPECT_EQ(read.List(xrDigPoint)[0]->name, "S \"Sella\" & <co>");
  EXPECT_EQ(static_cast<TXRVariable*>(read.List(xrVariable)[0].get())->textBefore,
            "a \"quoted\" <text>");
}

// The stored fixture is what the writer produces; the Python script walked its idx
// attributes and references independently and saved the listing.
TEST(TemplateRoundTrip, StoredTemplateMatchesWriterAndIndependentReferenceCheck)
{
  TElementContainer c;
  BuildEveryKindTemplate(c);
  // A change to the writer's output or to BuildEveryKindTemplate breaks this comparison until the
  // stored template and its listing are renewed together.
  EXPECT_EQ(WriteTemplateXml(c), ReadFile(DataFile("every_kind.qxrx")));
  TElementContainer read;
  ReadTemplateXml(ReadFile(DataFile("every_kind.qxrx")), read);
  EXPECT_EQ(ReferenceListing(read.AllElements()), ReadFile(DataFile("every_kind_references.txt")));
}

TEST(TemplateRoundTrip, WrittenXmlIsWellFormedForXmllint)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  TElementContainer c;
  BuildEveryKindTemplate(c);
  const auto path = std::filesystem::temp_directory_path() / "morvane_every_kind.qxrx";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // xmllint opens it.
  std::ofstream(path, std::ios::binary) << WriteTemplateXml(c);
  const std::string cmd = "/usr/bin/xmllint --noout '" + path.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::filesystem::remove(path);
}

const char* kTemplateXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n";

TEST(TemplateRoundTrip, XmlReadRefusesBadIndicesReferencesAndCycles)
{
  struct Case {
    const char* what;
    std::string body;
  };
  // 0 stands for no reference, so it cannot number an element, and a huge idx is refused rather
  // than made room for. The two landmark cases before the cycles point at an element that exists
  // but has the wrong kind. In the last two cases each reference is valid by itself, and only the
  // cycle check can refuse the pair.
  const Case cases[] = {
      {"huge idx",
       "\t<element type=\"Area\" idx=\"2000000000\">\n\t\t<name>A</name>\n\t</element>\n"},
      {"idx zero", "\t<element type=\"Area\" idx=\"0\">\n\t</element>\n"},
      {"reference beyond the read array",
       "\t<element type=\"Area\" idx=\"1\">\n\t\t<points>500</points>\n\t</element>\n"},
      {"curve pair that is a landmark",
       "\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<name>P</name>\n\t</element>\n"
       "\t<element type=\"DigSnake\" "
       "idx=\"2\">\n\t\t<symmetryPair>1</symmetryPair>\n\t</element>\n"},
      {"variable slot holding a landmark",
       "\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<name>P</name>\n\t</element>\n"
       "\t<element type=\"Variable\" idx=\"2\">\n\t\t<type>Sum</type>\n"
       "\t\t<typeParams aux1=\"0\" ref1=\"1\"/>\n\t</element>\n"},
      {"variables summing each other",
       "\t<element type=\"Variable\" idx=\"1\">\n\t\t<name>A</name>\n\t\t<type>Sum</type>\n"
       "\t\t<typeParams aux1=\"0\" ref1=\"2\"/>\n\t</element>\n"
       "\t<element type=\"Variable\" idx=\"2\">\n\t\t<name>B</name>\n\t\t<type>Sum</type>\n"
       "\t\t<typeParams aux1=\"0\" ref1=\"1\"/>\n\t</element>\n"},
      {"landmark copying itself through another",
       "\t<element type=\"DigPoint\" idx=\"1\">\n\t\t<type>Duplicate</type>\n"
       "\t\t<typeParams d3=\"1\" aux1=\"0\" aux2=\"0\" aux3=\"0\" ref1=\"2\"/>\n\t</element>\n"
       "\t<element type=\"DigPoint\" idx=\"2\">\n\t\t<type>Duplicate</type>\n"
       "\t\t<typeParams d3=\"1\" aux1=\"0\" aux2=\"0\" aux3=\"0\" ref1=\"1\"/>\n\t</element>\n"},
  };
  for (const Case& c : cases) {
    TElementContainer t;
    EXPECT_THROW(ReadTemplateXml(kTemplateXmlHead + c.body + "</template>\n", t), EElementRead)
        << c.what;
    // The error comes before ownership passes to the container, so nothing may be left in it.
    EXPECT_TRUE(t.AllElements().empty()) << c.what;
  }
}

TEST(TemplateRoundTrip, XmlReferenceToAnUnknownElementResolvesToNothing)
{
  TElementContainer t;
  // Number 1 belongs to an element that is never created, but it lies within the range opened by
  // the Area at 2. The reference therefore becomes null, whereas the 500 in the refused cases lies
  // beyond that range.
  ReadTemplateXml(
      std::string(kTemplateXmlHead) +
          "\t<element type=\"Hologram\" idx=\"1\">\n\t\t<name>X</name>\n\t</element>\n"
          "\t<element type=\"Area\" idx=\"2\">\n\t\t<points>1 0</points>\n\t</element>\n"
          "</template>\n",
      t);
  ASSERT_EQ(t.List(xrArea).size(), 1u);
  const auto& members = static_cast<TXRPointElement*>(t.List(xrArea)[0].get())->points;
  // Both entries keep their slots, the unknown 1 as well as the 0, so positions in the list do not
  // shift.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0], nullptr);
}

TEST(TemplateRoundTrip, TextReadRefusesCyclesWrongKindsAndTruncatedBlocks)
{
  struct Case {
    const char* what;
    std::string text;
  };
  // The area member 7 has no element in a list of one. The last three cases stop before the word
  // end that closes a block, so the reader meets the end of the text instead.
  const Case cases[] = {
      {"copy cycle",
       " 1 DigPoint3D \"A\" 0 0 0 \"\" 0 0 1 0 0 \"Duplicate\" 0 0 0 2 0 0 0 0\r\n"
       " 2 DigPoint3D \"B\" 0 0 0 \"\" 0 0 1 0 0 \"Duplicate\" 0 0 0 1 0 0 0 0\r\n"},
      {"area member beyond the list", " 1 Area \"A\"\r\n\t 7 end\r\n"},
      {"sliding curve that is a landmark",
       " 1 DigPoint3D \"A\" 0 0 0\r\n 2 SlidingGroup \"G\"\r\n\tpoints\r\n\t 1 end\r\n\tmodes\r\n"
       "\t 1 end\r\n\tcurves\r\n\t 1 end\r\n"},
      {"reference block cut off", " 1 Area \"A\"\r\n\t 0 0"},
      {"norms without their end",
       " 1 Variable \"V\" \"Label\" 0 10 -10 0 2 0 \"\" \"0.#\" \"\"\r\n"
       "\tfemale normals\r\n\t 1 2 3 4\r\n"},
      {"curve coordinates without end", " 1 DigSnake \"C\" \"\" 50 0 0 0 0 0\r\n\t 1 2 3 4\r\n"},
  };
  for (const Case& c : cases) {
    TElementContainer t;
    EXPECT_ANY_THROW(ReadTemplateText("TEMPLATE\r\n" + c.text, t)) << c.what;
  }
}

// Pasting elements into another template: each element copied with CopyFrom still refers
// to the source template; its children, mapped onto the copies and put back with
// ToChildElements, read back in the same places, for every kind.
TEST(TemplateRoundTrip, ChildElementsRewireCopiesOntoTheirNewTemplate)
{
  TElementContainer source, pasted;
  BuildEveryKindTemplate(source);
  const TElementList from = source.AllElements();
  for (TXRayElement* e : from) {
    auto copy = CreateElement(e->ElementType());
    copy->CopyFrom(e);
    copy->name = e->name;
    pasted.Add(std::move(copy));
  }
  const TElementList to = pasted.AllElements();
  // Elements were added in source order, so the copy of number n in from is to[n - 1]; the index
  // step below relies on this.
  for (size_t i = 0; i < to.size(); ++i) {
    TXRayElemArray children = to[i]->ChildElements();
    // Without this check a copy that lost its references would compare two empty lists and pass.
    ASSERT_FALSE(children.empty() && !from[i]->ChildElements().empty()) << to[i]->name;
    // Null children stay null: they hold a place, and ToChildElements puts references back by
    // position.
    for (TXRayElement*& child : children)
      if (child) child = to[static_cast<size_t>(ElementNumber(from, child)) - 1];
    to[i]->ToChildElements(children);
    EXPECT_EQ(to[i]->ChildElements(), children) << to[i]->name;
  }
  // Nothing in the pasted template refers to the source any more.
  for (TXRayElement* e : to)
    for (TXRayElement* child : e->ChildElements())
      EXPECT_TRUE(!child || ElementNumber(to, child) > 0) << e->name;
}

// Damaged files either fail with an error or read into a template that writes and reads
// again; nothing crashes or reads out of bounds.
// Randomly damaged files: each is either refused with a read error, or read into a
// template that is written and read back to the same bytes.
TEST(TemplateRoundTrip, DamagedFilesFailCleanly)
{
  TElementContainer c;
  BuildEveryKindTemplate(c);
  const std::string files[] = {WriteTemplateXml(c), WriteTemplateText(c)};
  const char* pieces[] = {"0",  "-1",  "99999", "\n", "\t", " ",
                          "\"", "end", "x",     "<",  "/>", "1e308"};
  // A fixed seed makes each run produce the same damage, so a reported iteration can be repeated.
  std::mt19937 rng(7);
  int refused[2] = {0, 0}, accepted[2] = {0, 0};
  for (int iter = 0; iter < 300; ++iter) {
    for (int which = 0; which < 2; ++which) {
      std::string s = files[which];
      for (int e = 0; e < 2; ++e) {
        // The position is below the size, so neither erase nor insert can go out of range; an
        // erase count past the end is cut short by std::string.
        const size_t pos = rng() % s.size();
        if (rng() % 2)
          s.erase(pos, 1 + rng() % 5);
        else
          s.insert(pos, pieces[rng() % std::size(pieces)]);
      }
      const auto write = [which](TElementContainer& t) {
        return which == 0 ? WriteTemplateXml(t) : WriteTemplateText(t);
      };
      const auto read = [which](const std::string& text, TElementContainer& t) {
        which == 0 ? ReadTemplateXml(text, t) : ReadTemplateText(text, t);
      };
      // A refused file raises one of the declared read errors, with a message, and
      // leaves the container empty; any other exception fails the test.
      TElementContainer r;
      // Stays unset when the read succeeds, which keeps success apart from an error with an empty
      // message.
      std::optional<std::string> error;
      try {
        read(s, r);
      } catch (const EElementRead& e) {
        error = e.what();
      } catch (const EConvertError& e) {
        error = e.what();
      } catch (const EqxSAX& e) {
        error = e.what();
      }
      if (error) {
        ++refused[which];
        EXPECT_FALSE(error->empty()) << "iteration " << iter << ", format " << which;
        EXPECT_TRUE(r.AllElements().empty())
            << "iteration " << iter << ", format " << which << ": " << *error;
        continue;
      }
      ++accepted[which];
      // The comparison starts from the rewritten text, not from s, because a reader may accept
      // damage that the writer does not reproduce. An accepted template must then be stable under
      // another read and write.
      const std::string written = write(r);
      TElementContainer again;
      ASSERT_NO_THROW(read(written, again)) << "iteration " << iter << ", format " << which;
      EXPECT_EQ(write(again), written) << "iteration " << iter << ", format " << which;
    }
  }
  // The damage is varied enough to show both outcomes in both formats.
  for (int which = 0; which < 2; ++which) {
    // If every file of a format were refused, the round trip above would never run for it and
    // still pass.
    EXPECT_GT(refused[which], 0) << "format " << which;
    EXPECT_GT(accepted[which], 0) << "format " << which;
  }
}

}  // namespace
