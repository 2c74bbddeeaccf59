/*
 * Checks the variable element from three sides: the table of kinds, the reference slots with their
 * copying and loop check, and the two file formats. A kind decides how many slots a variable has
 * and what may sit in them, so changing it can drop references. The file tests build a container,
 * write it as XML and as text, and read it back into a second container. They compare fragments of
 * the written bytes as well as the values read, because the text format keeps less than XML does.
 */
#include "document/measure/variable.h"

#include <set>

#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/measure/drawing.h"
#include "document/measure/variable_kinds.h"
#include "document/support/translated_text.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/text/format_settings.h"

namespace {

// The template written as xml (or as the text format) read into r; its first variable.
TXRVariable* ReadBackVariable(const std::string& written, bool xmlFormat, TElementContainer& r)
{
  if (xmlFormat)
    ReadTemplateXml(written, r);
  else
    ReadTemplateText(written, r);
  // The first entry is taken without a check, so the written template must hold a variable. The
  // pointer belongs to r and lasts only as long as r keeps the element.
  return static_cast<TXRVariable*>(r.List(xrVariable)[0].get());
}

TEST(VariableKinds, TableShape)
{
  std::set<std::string> names;
  for (int i = 0; i < kVarKindCount; ++i) names.insert(VarKindRow(i).storedName);
  // A set drops repeats, so reaching 90 also shows that no two rows share a stored name. Unique
  // names matter because VarKindOfName looks a kind up by its name and the files store that name.
  EXPECT_EQ(names.size(), 90u);
  EXPECT_EQ(VarKindRow(82).storedName, "[R] Patient Sex");
  EXPECT_EQ(VarKindRow(83).storedName, "[R] Patient Sex (text)");
  EXPECT_EQ(VarKindRow(89).storedName, "[R] Comments");
  // Rows run from 0 to 89; the number just past the end throws instead of reading beyond the
  // table.
  EXPECT_THROW(VarKindRow(90), std::out_of_range);
  TXRVariable v;
  v.SetKind(82);
  EXPECT_EQ(v.GetVarKind(), vk_R_Patient_Sex);
  EXPECT_EQ(v.GetUserKindStr(), "[R] Patient Sex");
  EXPECT_EQ(v.NumberOfPoints(), 0);
  v.SetKind(VarKindOfName("3D Angle Signed"));
  EXPECT_EQ(v.NumberOfPoints(), 6);
  v.SetKind(VarKindOfName("Principal Component"));
  EXPECT_EQ(v.GetLabel(), "&PC:");
}

// Kind captions, the parameter caption and the reference mark come from the language
// file; the stored names the template files use stay as they are.
TEST(VariableKinds, CaptionsAreTranslatable)
{
  const TranslatedText sex("variable_kinds.SPatientSex", "Geschlecht");
  const TranslatedText mark("variable.SReferenceMark", "[B]");
  const TranslatedText pc("variable_kinds.SComponentLabel", "&HK:");
  TXRVariable v;
  v.SetKind(VarKindOfName("Patient Sex"));
  EXPECT_EQ(v.GetUserKindStr(), "Geschlecht");
  v.SetKind(82);
  // The caption of a reference kind is put together from the translated mark and the translated
  // caption of the plain kind, so no separate text is needed for row 82.
  EXPECT_EQ(v.GetUserKindStr(), "[B] Geschlecht");
  EXPECT_EQ(v.StoredKindName(), "[R] Patient Sex");
  v.SetKind(VarKindOfName("[R] Principal Component"));
  EXPECT_EQ(v.GetLabel(), "&HK:");
  v.SetKind(VarKindOfName("Angle 180"));
  EXPECT_EQ(v.GetLabel(), "");
}

TEST(Variable, KindChangesKeepFittingSlots)
{
  TDigPoint a, b, c, d;
  TDigSnake curve;
  TXRGraphic drawing;
  TXRVariable v;
  v.SetKind(VarKindOfName("Angle 180"));
  for (int i = 0; i < 4; ++i)
    v.SetRef(i, std::array<TXRayElement*, 4>{&a, &b, &c, &d}[static_cast<size_t>(i)]);
  // Going from four points to Distance2 keeps the third point, c, but empties the fourth slot,
  // where d no longer fits.
  v.SetKind(VarKindOfName("Distance2"));
  EXPECT_EQ(v.points[2], &c);
  EXPECT_EQ(v.points[3], nullptr);
  // Sum takes variables, so the point a in the first slot does not fit and is dropped, although
  // the slot itself still exists.
  v.SetKind(VarKindOfName("Sum"));
  EXPECT_EQ(v.points[0], nullptr);
  v.SetKind(VarKindOfName("Area Semi-plane"));
  v.SetRef(0, &curve);
  v.SetRef(1, &a);
  v.SetKind(VarKindOfName("Length"));
  // A curve fits both Area Semi-plane and Length, so it survives the change. The drawing set next
  // likewise survives the change from Length to Area.
  EXPECT_EQ(v.points[0], &curve);
  v.SetRef(0, &drawing);
  v.SetKind(VarKindOfName("Area"));
  EXPECT_EQ(v.points[0], &drawing);
}

TEST(Variable, ChildrenSelfReferenceAndCopy)
{
  TDigPoint a, b, anchor;
  TXRVariable v;
  v.SetKind(VarKindOfName("Distance3"));
  v.SetRef(0, &a);
  v.SetRef(2, &b);
  v.anchor = &anchor;
  // Empty slots are skipped and the anchor comes last: slots 0 and 2 are filled, so the list is a,
  // b, anchor with no gap for slot 1.
  EXPECT_EQ(v.ChildElements(), (TXRayElemArray{&a, &b, &anchor}));
  TDigPoint a2, b2, anchor2;
  // The new elements must come in the order ChildElements gave. They go back into the filled
  // slots, so b2, second in the list, lands in slot 2 and not in slot 1.
  v.ToChildElements({&a2, &b2, &anchor2});
  EXPECT_EQ(v.points[2], &b2);
  EXPECT_EQ(v.anchor, &anchor2);

  TXRVariable first, second;
  first.SetKind(VarKindOfName("Sum"));
  second.SetKind(VarKindOfName("Sum"));
  first.SetRef(0, &second);
  second.SetRef(0, &first);
  // SetRef stores both halves of the loop without refusing, so the check has to follow the
  // references: first leads to second, and second leads back to first.
  EXPECT_TRUE(first.CheckSelfReference(&first));

  v.femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{1, 2, 3, 4}));
  TXRVariable copy;
  copy.CopyFrom(&v);
  // References are shared with the source, while the norm entries are copied into objects of their
  // own, so changing the norms of one variable leaves the other alone.
  EXPECT_EQ(copy.points[0], &a2);
  ASSERT_EQ(copy.femaleNormals.size(), 1u);
  EXPECT_NE(copy.femaleNormals[0].get(), v.femaleNormals[0].get());
  EXPECT_EQ(copy.femaleNormals[0]->StDev, 4);
  EXPECT_TRUE(copy.IsDirty());
}

TEST(VariableFiles, EveryKindReadsBackAsItselfFromBothFormats)
{
  TElementContainer c;
  // The kind number equals the position in the list, so after reading back entry k must have kind
  // k. A shifted, lost or misnamed kind shows up at its own number.
  for (int k = 0; k < kVarKindCount; ++k) Add<TXRVariable>(c, "v" + std::to_string(k))->SetKind(k);
  for (const bool xml : {true, false}) {
    TElementContainer r;
    if (xml)
      ReadTemplateXml(WriteTemplateXml(c), r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    ASSERT_EQ(r.List(xrVariable).size(), 90u);
    for (int k = 0; k < kVarKindCount; ++k)
      EXPECT_EQ(
          static_cast<TXRVariable*>(r.List(xrVariable)[static_cast<size_t>(k)].get())->GetKind(), k)
          << k << " xml " << xml;
  }
}

TEST(VariableFiles, FlagsNumbersAndNorms)
{
  TElementContainer c;
  // Six points come first so that the target is element 7 and the variable element 8. References
  // are written as these numbers counted from 1.
  for (int i = 0; i < 6; ++i) Add<TDigPoint>(c, "p" + std::to_string(i));
  auto* target = Add<TDigPoint>(c, "seventh");
  auto* v = Add<TXRVariable>(c, "v");
  v->SetKind(VarKindOfName("[R] Distance1"));
  v->SetRef(1, target);
  v->pointFlags[1] = 1;
  v->aux1 = 2.6;
  v->femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{12.25, 14, 81.23456, 2}));
  const std::string xml = WriteTemplateXml(c);
  // A set flag turns the reference negative, giving -7 for element 7. The empty first slot is left
  // out of the XML, so there is no ref1, whereas the text line writes it as 0.
  EXPECT_NE(xml.find("<typeParams aux1=\"2.6\" ref2=\"-7\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<n startAge=\"12.25\" endAge=\"14\" mean=\"81.23456\" sd=\"2\"/>"),
            std::string::npos);
  EXPECT_EQ(xml.find("<maleNormals>"), std::string::npos);
  const std::string text = WriteTemplateText(c);
  EXPECT_NE(text.find(" 8 Variable \"v\" \"[R] Distance1\" 0 -7 "), std::string::npos);
  // The line ends with text style 1, aux1 rounded from 2.6 to 3, and display mode 7.
  EXPECT_NE(text.find(" 1 3 7\r\n"), std::string::npos);
  // The text format shortens the mean 81.23456 to 81.235, while the XML above keeps all its
  // digits.
  EXPECT_NE(text.find("\t 12.25 14 81.235 2\r\n"), std::string::npos);
  for (const bool xmlFormat : {true, false}) {
    TElementContainer r;
    TXRVariable* rv = ReadBackVariable(xmlFormat ? xml : text, xmlFormat, r);
    // Element number 7 is index 6 in the list of points, and the sign has gone back into the flag.
    EXPECT_EQ(rv->points[1], r.List(xrDigPoint)[6].get());
    EXPECT_EQ(rv->points[0], nullptr);
    EXPECT_EQ(rv->pointFlags[1], 1);
    EXPECT_EQ(rv->pointFlags[0], 0);
    EXPECT_TRUE(rv->maleNormals.empty());
  }
}

// The text format keeps aux1 as a whole number, halves going to the even one; XML keeps it.
TEST(VariableFiles, TextFormatRoundsAux1HalvesToEven)
{
  // The text fragments hold style, aux1 and display mode. The value -0.5 must come out as 0
  // without a minus sign, and -1.5 goes to -2.
  const struct {
    double aux1;
    const char* text;
  } cases[] = {{2.0, " 1 2 7\r\n"}, {2.6, " 1 3 7\r\n"},  {2.5, " 1 2 7\r\n"},
               {3.5, " 1 4 7\r\n"}, {-0.5, " 1 0 7\r\n"}, {-1.5, " 1 -2 7\r\n"}};
  for (const auto& k : cases) {
    TElementContainer c;
    Add<TXRVariable>(c, "v")->aux1 = k.aux1;
    EXPECT_NE(WriteTemplateText(c).find(k.text), std::string::npos) << k.aux1;
    EXPECT_NE(WriteTemplateXml(c).find(Format("<typeParams aux1=\"%g\"", {k.aux1})),
              std::string::npos)
        << k.aux1;
  }
}

// The display settings, texts and male norms as the two formats lay them out, and back.
TEST(VariableFiles, DisplaySettingsAndTextsReadBack)
{
  TElementContainer c;
  auto* a = Add<TDigPoint>(c, "a");
  auto* b = Add<TDigPoint>(c, "b");
  // The name and the text before hold characters that XML must escape. The text format writes them
  // as they are.
  auto* v = Add<TXRVariable>(c, "N<&>");
  v->SetKind(VarKindOfName("Distance1"));
  v->SetRef(0, a);
  v->anchor = b;
  v->anchorOffset = {3, -4, 5};
  v->align = 2;
  v->displayMode = 5;
  v->showName = true;
  v->textBefore = "<b&>";
  v->numFormat = "0.00";
  v->textAfter = "mm @m";
  v->textStyle = 3;
  v->maleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{1, 2.5, 3, 4}));
  const std::string xml = WriteTemplateXml(c);
  for (const char* line :
       {"\t\t<name>N&lt;&amp;&gt;</name>\n", "\t\t<typeParams aux1=\"0\" ref1=\"1\"/>\n",
        "\t\t<anchor pt=\"2\" x=\"3\" y=\"-4\" z=\"5\" align=\"2\"/>\n",
        "\t\t<display mode=\"5\" showName=\"1\"/>\n",
        "\t\t<format txtBefore=\"&lt;b&amp;&gt;\" numFormat=\"0.00\" txtAfter=\"mm @m\" "
        "style=\"3\"/>\n",
        "\t\t<maleNormals>\n\t\t\t<n startAge=\"1\" endAge=\"2.5\" mean=\"3\" sd=\"4\"/>\n"
        "\t\t</maleNormals>\n\t</element>\n"})
    EXPECT_NE(xml.find(line), std::string::npos) << line;
  EXPECT_EQ(xml.find("<femaleNormals>"), std::string::npos);
  const std::string text = WriteTemplateText(c);
  // The empty second slot as 0; display code 2 for a mode above 4, the full mode last; z
  // is not kept.
  EXPECT_NE(text.find(" 3 Variable \"N<&>\" \"Distance1\" 1 0 2 3 -4 2 2 1 \"<b&>\" \"0.00\" "
                      "\"mm @m\" 3 0 5\r\n\tfemale normals\r\n\tend\r\n\tmale normals\r\n"
                      "\t 1 2.5 3 4\r\n\tend\r\n"),
            std::string::npos)
      << text;
  for (const bool xmlFormat : {true, false}) {
    TElementContainer r;
    TXRVariable* rv = ReadBackVariable(xmlFormat ? xml : text, xmlFormat, r);
    EXPECT_EQ(rv->name, "N<&>");
    EXPECT_EQ(rv->points[0], r.List(xrDigPoint)[0].get());
    EXPECT_EQ(rv->anchor, r.List(xrDigPoint)[1].get());
    EXPECT_EQ(rv->anchorOffset.x, 3);
    EXPECT_EQ(rv->anchorOffset.y, -4);
    EXPECT_EQ(rv->anchorOffset.z, xmlFormat ? 5 : 0);
    EXPECT_EQ(rv->align, 2);
    // The mode comes back as 5 from the last field of the text line, not as the display code 2
    // written earlier in it.
    EXPECT_EQ(rv->displayMode, 5);
    EXPECT_TRUE(rv->showName);
    EXPECT_EQ(rv->textBefore, "<b&>");
    EXPECT_EQ(rv->numFormat, "0.00");
    EXPECT_EQ(rv->textAfter, "mm @m");
    EXPECT_EQ(rv->textStyle, 3);
    EXPECT_TRUE(rv->femaleNormals.empty());
    ASSERT_EQ(rv->maleNormals.size(), 1u) << xmlFormat;
    EXPECT_EQ(rv->maleNormals[0]->EndAge, 2.5);
    EXPECT_EQ(rv->maleNormals[0]->StDev, 4);
  }
}

TEST(VariableFiles, OlderLinesWithoutTheLastFields)
{
  TElementContainer r;
  // This line stops after the texts. Its numbers are anchor 0, offsets 5 and 6, and three ones,
  // and a Label has no references before them.
  ReadTemplateText(
      "TEMPLATE\r\n 1 Variable \"L\" \"Label\" 0 5 6 1 1 1 \"b\" \"0.0\" \"a\"\r\n"
      "\tfemale normals\r\n\t 1 2 x 4\r\n\t 0 10 5 1\r\n\tend\r\n\tmale normals\r\n\tend\r\n",
      r);
  auto* v = static_cast<TXRVariable*>(r.List(xrVariable)[0].get());
  EXPECT_EQ(v->textStyle, 1);
  EXPECT_EQ(v->aux1, 0);
  // With no full mode at the end, the mode is taken from the display code, here 1.
  EXPECT_EQ(v->displayMode, 1);
  EXPECT_TRUE(v->showName);
  EXPECT_EQ(v->anchorOffset.x, 5);
  // The norm line with an x for a number is dropped alone; reading goes on, so the next line gives
  // the single entry, ending at age 10.
  ASSERT_EQ(v->femaleNormals.size(), 1u);
  EXPECT_EQ(v->femaleNormals[0]->EndAge, 10);
}

}  // namespace
