/*
 * Checks how a record is written as an XML element and how its child elements are read back.
 * Writing is compared with exact text; reading passes hand-made tags to ReadXMLStream together
 * with the path of the enclosing elements. Most cases read several values into one record, so a
 * rejected value shows up as the earlier one still being there.
 */
#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "math/geometry/matrix_ops.h"
#include "test_records.h"

namespace {

// The text goes in raw, with entities and blanks untouched, so decoding and trimming are left to
// the record under test.
TqxSAXTag Text(const std::string& text)
{
  TqxSAXTag tag;
  tag.TagType = tagText;
  tag.Name = text;
  tag.XML = text;
  return tag;
}

TEST(RecordElement, GenericElementExactLines)
{
  auto r = NewRecord<TGenericRecord>();
  r->fileName = "C:\\My Data\\a&b.ply";
  r->name = "Mesh 1";
  // The added half day must not show in the output, as only the date is written.
  r->DateTaken = EncodeDate(2019, 3, 7) + 0.5;
  r->SetOpacity(0.5);
  std::string out;
  // The depth of 2 sets the indent: two tabs for the element and three for its children.
  r->WriteXMLStream(out, TTextEncoding::UTF8(), 2);
  EXPECT_EQ(out,
            "\t\t<linkedObject type=\"Generic\">\n"
            "\t\t\t<link>C:\\My Data\\a&amp;b.ply</link>\n"
            "\t\t\t<name>Mesh 1</name>\n"
            "\t\t\t<date>2019-03-07</date>\n"
            "\t\t\t<opacity>0.5</opacity>\n"
            "\t\t\t<grouping>0</grouping>\n"
            "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
            "\t\t</linkedObject>\n");
}

TEST(RecordElement, NumbersKeepFifteenDigits)
{
  auto r = NewRecord<TTestMesh>();
  // This number has exactly 15 significant digits, so it must come out whole, while one third is
  // cut to 15 threes.
  r->theMatrix[12] = 123456.789012345;
  r->theMatrix[0] = 1e-6;
  r->SetOpacity(1.0 / 3.0);
  std::string out;
  r->WriteXMLStream(out, TTextEncoding::UTF8(), 0);
  EXPECT_NE(out.find("<transformMatrix>1E-6 0 0 0 0 1 0 0 0 0 1 0 123456.789012345 0 0 1<"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<opacity>0.333333333333333</opacity>"), std::string::npos) << out;
}

TEST(RecordElement, CommonChildrenReadRules)
{
  auto r = NewRecord<TTestMesh>();
  // Outer blanks are trimmed, and both %20 and the XML entity are decoded.
  r->ReadXMLStream("object link", Text("  C:\\My%20Data\\x&amp;y.ply\t"));
  EXPECT_EQ(r->fileName, "C:\\My Data\\x&y.ply");
  r->ReadXMLStream("object name", Text("Upper &lt;jaw&gt; "));
  EXPECT_EQ(r->name, "Upper <jaw>");
  r->ReadXMLStream("object date", Text("2019-03-07"));
  EXPECT_EQ(r->DateTaken, EncodeDate(2019, 3, 7));
  // Text that is not a date leaves the earlier date in place; opacity follows the same rule below.
  r->ReadXMLStream("object date", Text("yesterday"));
  EXPECT_EQ(r->DateTaken, EncodeDate(2019, 3, 7));
  r->ReadXMLStream("object opacity", Text("0.25"));
  EXPECT_EQ(r->opacity(), 0.25);
  r->ReadXMLStream("object opacity", Text("half"));
  EXPECT_EQ(r->opacity(), 0.25);

  // The leading number counts and the rest is ignored, so "3a" gives 3. Both $ and 0x start a
  // hexadecimal number ($1F is 16 + 15 = 31). Text without a number sets 0 instead of keeping the
  // old group.
  const std::vector<std::pair<std::string, int32_t>> groups = {
      {"3a", 3}, {"12", 12}, {"$1F", 31}, {"0x10", 16}, {"-2", -2}, {"abc", 0}};
  for (const auto& [text, group] : groups) {
    r->ReadXMLStream("object grouping", Text(text));
    EXPECT_EQ(r->lockGroup, group) << text;
  }
  // Only the exact text "0" hides a record. The leading blank in " 0" is not trimmed, so it counts
  // as visible.
  for (const char* text : {"1", "true", "false", " 0"}) {
    r->ReadXMLStream("object visible", Text(text));
    EXPECT_TRUE(r->visible()) << text;
  }
  r->ReadXMLStream("object visible", Text("0"));
  EXPECT_FALSE(r->visible());
}

TEST(RecordElement, MatrixNeedsSixteenItemsAndKeepsDoublePrecision)
{
  auto r = NewRecord<TTestMesh>();
  const TMatrix4d identity = MatrixIdentity4x4D();
  // Fifteen items here and seventeen below are both refused as a whole, with no element changed.
  r->ReadXMLStream("object transformMatrix", Text("2 0 0 0 0 2 0 0 0 0 2 0 0 0 0"));
  EXPECT_EQ(r->theMatrix, identity);
  r->ReadXMLStream("object transformMatrix", Text("2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1 7"));
  EXPECT_EQ(r->theMatrix, identity);
  // Every comma ends an item, so a doubled or a final comma makes an empty item too.
  for (const char* text : {"2,,0 0 0 0 2 0 0 0 0 2 0 0 0 0 1", "2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1,",
                           "2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 , ,1"}) {
    r->ReadXMLStream("object transformMatrix", Text(text));
    EXPECT_EQ(r->theMatrix, identity) << text;
  }
  // Fifteen numbers, then a comma with blanks around it and the last number, make exactly 16
  // items, so this one is accepted.
  r->ReadXMLStream("object transformMatrix", Text("2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 , 1"));
  EXPECT_EQ(r->theMatrix[0], 2) << "blanks around a comma belong to it";
  r->theMatrix = identity;
  // Commas, blanks, tabs and line breaks all separate items, and quotes around an item are
  // removed. An unreadable item still counts towards the 16 and skips only its own element.
  r->ReadXMLStream("object transformMatrix",
                   Text("2,0,0,0 abc 2 0 0\n0 0 2 0\t\"123456.789012345\" 0 0 1"));
  EXPECT_EQ(r->theMatrix[0], 2);
  EXPECT_EQ(r->theMatrix[4], 0);  // "abc" left element 4 as it was
  EXPECT_EQ(r->theMatrix[5], 2);
  // The value written with 15 digits comes back exactly, not as 123456.7890625.
  EXPECT_EQ(r->theMatrix[12], 123456.789012345);
}

TEST(RecordElement, PixelSizeScalesImagesOnly)
{
  TAttributes attributes;
  attributes.Add("x", "0.1");
  attributes.Add("y", "0.1");
  TqxSAXTag tag;
  tag.TagType = tagFull;
  tag.Name = "pixelDims";
  tag.Attributes = &attributes;
  auto mesh = NewRecord<TTestMesh>();
  mesh->ReadXMLStream("object", tag);
  EXPECT_EQ(mesh->theMatrix, MatrixIdentity4x4D());
  auto image = NewRecord<TTestImage>();
  // Placing the image first makes the order visible: scaling after the placement would turn the 5
  // into 0.5.
  image->SetPosition(5, 0, 0);
  image->ReadXMLStream("object", tag);
  EXPECT_DOUBLE_EQ(image->theMatrix[0], 0.1);
  EXPECT_DOUBLE_EQ(image->theMatrix[5], 0.1);
  EXPECT_DOUBLE_EQ(image->theMatrix[10], 1.0);
  EXPECT_DOUBLE_EQ(image->theMatrix[12], 5.0);  // the scale applies before the placement
}

}  // namespace
