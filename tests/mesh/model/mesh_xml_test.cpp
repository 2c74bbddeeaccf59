// The mesh's element of the patients file: exact text, a byte-for-byte round trip
// through a real patients file checked by xmllint, unreadable values, movie channels.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/text/date_time.h"
#include "framework/translation/resource_string.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// Stands in for the parser: a text node is a tagText tag whose characters sit in Name. The tag
// itself does not say which element it belongs to, so each call pairs it with a path such as
// "object clip".
TqxSAXTag Text(const std::string& text)
{
  TqxSAXTag tag;
  tag.TagType = tagText;
  tag.Name = text;
  return tag;
}

TEST(MeshEntry, ExactText)
{
  TMeshSurface m;
  m.name = "Face <1>";
  m.fileName = "scan&1.ply";
  m.DateTaken = EncodeDate(2024, 2, 29);
  m.SetOpacity(0.5);
  // The colour's members run blue, green, red, and the file stores them as one decimal number with
  // blue in the top byte: 0x30 * 65536 + 0x20 * 256 + 0x10 = 3153936.
  m.SetColor({0x30, 0x20, 0x10});
  m.FShininessFactor = 0.7f;
  m.SetShadingMode(2);
  m.SetFillMode(0);
  m.SetShowVertexColors(true);
  // The two links are written differently: the space here becomes %20, while the & in the mesh's
  // own file name is only escaped as XML.
  m.texFileName = "my skin.png";
  m.texTileX = 2;
  m.texMapStyle = tmapSphere;
  m.lockGroup = 4;
  m.clip = {{{0, 0, 0}, {1.5, 1, 1}}};
  // The bounds reach x = 2 and the clip box stops at 1.5, so the clip is written out with its real
  // corners.
  m.boundingCoords = {{{0, 0, 0}, {2, 1, 1}}};
  std::string text;
  m.WriteXMLStream(text, TTextEncoding::UTF8(), 1);
  EXPECT_EQ(text,
            "\t<linkedObject type=\"Mesh\">\n"
            "\t\t<link>scan&amp;1.ply</link>\n"
            "\t\t<name>Face &lt;1&gt;</name>\n"
            "\t\t<visible>1</visible>\n"
            "\t\t<date>2024-02-29</date>\n"
            "\t\t<opacity>0.5</opacity>\n"
            "\t\t<color>3153936</color>\n"
            "\t\t<gloss>0.70</gloss>\n"
            "\t\t<shading>2</shading>\n"
            "\t\t<fill>0</fill>\n"
            "\t\t<vertexColors>1</vertexColors>\n"
            "\t\t<textureOn>0</textureOn>\n"
            "\t\t<texture>\n"
            "\t\t\t<link>my%20skin.png</link>\n"
            "\t\t\t<tile x=\"2\" y=\"1\"/>\n"
            "\t\t\t<mapping>sphere</mapping>\n"
            "\t\t</texture>\n"
            "\t\t<grouping>4</grouping>\n"
            "\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
            "\t\t<clip>0 0 0 1.5 1 1</clip>\n"
            "\t</linkedObject>\n");
  m.texFileName.clear();
  // A clip box equal to the bounds cuts nothing away and is written as six zeros. A change that
  // wrote the corners here would alter the text of every unclipped mesh.
  m.clip = m.boundingCoords;
  // Emptied so that the two searches below look at the second writing alone; the first one does
  // contain a texture block.
  text.clear();
  m.WriteXMLStream(text, TTextEncoding::UTF8(), 0);
  EXPECT_EQ(text.find("<texture>"), std::string::npos);
  EXPECT_NE(text.find("<clip>0 0 0 0 0 0</clip>"), std::string::npos);
}

TEST(MeshEntry, RoundTripThroughAPatientsFileByteForByte)
{
  // Has to come before the load, which must turn the file's element back into a TMeshSurface for
  // the cast below to succeed.
  RegisterMeshRecordType();
  TempFolder folder;
  TQXPatient patient;
  patient.SetID("7");
  patient.SetName("Mesh Patient");
  auto* m = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  m->fileName = folder.File("face scan.ply");
  m->DateTaken = EncodeDate(2023, 11, 5);
  m->SetOpacity(0.75);
  m->SetColor({1, 2, 3});
  m->SetShadingMode(1);
  m->SetFillMode(2);
  m->texFileName = "tex ture.png";
  m->texTileY = 0.125;
  m->texMapStyle = tmapCube;
  // Fourteen significant digits, and the matrices are later compared with ==, so a writer that
  // rounded to fewer digits would fail here.
  m->theMatrix[12] = 1234.5678901234;
  m->clip = {{{0, 0, 0}, {5, 6, 7}}};
  const std::string file = folder.File("patients.xml");
  ASSERT_TRUE(patient.SaveToXMLFileAppend(file));

  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  ASSERT_EQ(back.ChildCount(), 1);
  auto* read = dynamic_cast<TMeshSurface*>(back.Child(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->fileName, m->fileName);
  EXPECT_EQ(read->shadingMode(), 1);
  EXPECT_EQ(read->fillMode(), 2);
  EXPECT_EQ(read->color().rgbtRed, 3);
  EXPECT_EQ(read->texFileName, "tex ture.png");
  EXPECT_EQ(read->texTileY, 0.125);
  EXPECT_EQ(read->texMapStyle, tmapCube);
  EXPECT_EQ(read->clip, m->clip);
  EXPECT_EQ(read->theMatrix, m->theMatrix);

  const std::string again = folder.File("again.xml");
  ASSERT_TRUE(back.SaveToXMLFileAppend(again));
  // Saving what was loaded and comparing the bytes also covers written values that have no check
  // of their own above, such as the date, the opacity and the visible flag.
  EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(file));

  // Kept last, so the comparisons above have already run whether or not the machine has the tool.
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + file + "'").c_str()), 0);
}

// The user's regional number format (a decimal comma here) never reaches the file: the
// element is written and read with a decimal point.
TEST(MeshEntry, NumbersKeepTheDecimalPointUnderACommaRegion)
{
  // The setting is shared by the whole program. It stays a comma for the writing and both
  // readings, and is put back before the checks so that other tests do not inherit it.
  const char separator = ValueFormatSettings.DecimalSeparator;
  ValueFormatSettings.DecimalSeparator = ',';
  TMeshSurface m;
  m.SetOpacity(0.25);
  m.FShininessFactor = 0.5f;
  m.texFileName = "t.png";
  m.texTileX = 2.5;
  m.theMatrix[12] = 1.75;
  m.boundingCoords = {{{0, 0, 0}, {2, 2, 2}}};
  m.clip = {{{0.5, 0, 0}, {2, 2, 2}}};
  std::string text;
  m.WriteXMLStream(text, TTextEncoding::UTF8(), 0);
  TMeshSurface read;
  read.ReadXMLStream("object clip", Text("0.5 0 0 1.5 2 2"));
  read.ReadXMLStream("object gloss", Text("0.75"));
  ValueFormatSettings.DecimalSeparator = separator;
  EXPECT_EQ(text.find(','), std::string::npos) << text;
  // Entry 12 opens the last group of four in the matrix, hence the tail 1 0 1.75 0 0 1. The clip
  // keeps its numbers because it differs from the bounds.
  for (const char* part : {"<opacity>0.25</opacity>", "<gloss>0.50</gloss>", "x=\"2.5\"",
                           "1 0 1.75 0 0 1</transformMatrix>", "<clip>0.5 0 0 2 2 2</clip>"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_EQ(read.clip[0][0], 0.5);
  EXPECT_EQ(read.clip[1][0], 1.5);
  EXPECT_FLOAT_EQ(read.FShininessFactor, 0.75f);
}

TEST(MeshEntry, ShadingIsLimitedToItsRange)
{
  // A readable number outside 0 to 2 moves to the nearest end, and blanks around it are ignored.
  // Text that is no whole number, such as 1.5, takes the other path, tested next.
  for (auto [text, expected] : {std::pair{"7", 2}, {"-1", 0}, {" 1 ", 1}}) {
    TMeshSurface m;
    m.ReadXMLStream("object shading", Text(text));
    EXPECT_EQ(m.shadingMode(), expected) << text;
  }
}

// Fixed fault: an unreadable fill or shading number raised out of the reader and
// lost the patient; now it is reported and the mesh keeps its default.
TEST(MeshEntry, UnreadableModeIsReportedAndDefaulted)
{
  RecordingServices console;
  TMeshSurface m;
  m.ReadXMLStream("object fill", Text("wire"));
  m.ReadXMLStream("object shading", Text("1.5"));
  m.ReadXMLStream("object color", Text("red"));
  EXPECT_EQ(m.fillMode(), 1);
  EXPECT_EQ(m.shadingMode(), 0);
  // Three unreadable values but two lines: the colour is passed over without a report.
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_NE(console.lines[0].find("\"wire\""), std::string::npos);
  EXPECT_EQ(console.priorities[0], 1);

  RegisterMeshRecordType();
  TempFolder folder;
  const std::string file = folder.File("patients.xml");
  {
    TQXPatient patient;
    patient.SetID("1");
    for (const char* meshName : {"A", "B"})
      static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>))->name = meshName;
    ASSERT_TRUE(patient.SaveToXMLFileAppend(file));
  }
  std::string text = ReadWholeFile(file);
  // 14 is the length of <fill>1</fill>. The search stops at the first match, so only mesh A is
  // damaged and B shows that reading goes on after it.
  text.replace(text.find("<fill>1</fill>"), 14, "<fill>x</fill>");
  std::ofstream(file, std::ios::binary) << text;
  // Drops the two earlier reports, so the count at the end belongs to the load alone.
  console.lines.clear();
  TQXPatient patient;
  ASSERT_EQ(patient.LoadFromXMLFile(file, 1), 0) << patient.LastReadError;
  ASSERT_EQ(patient.ChildCount(), 2);
  EXPECT_EQ(static_cast<TMeshSurface*>(patient.Child(0))->fillMode(), 1);
  EXPECT_EQ(console.lines.size(), 1u);
}

TEST(MeshEntry, TileAndMappingAreReadFromTheTextureBlock)
{
  TMeshSurface m;
  TAttributes attributes;
  attributes.Add("x", "3");
  attributes.Add("y", "bad");
  TqxSAXTag tile;
  tile.TagType = tagFull;
  tile.Name = "tile";
  tile.Attributes = &attributes;
  m.ReadXMLStream("object texture", tile);
  EXPECT_EQ(m.texTileX, 3);
  // The attributes are read one by one: the bad y keeps its 1 although x was taken.
  EXPECT_EQ(m.texTileY, 1);
  m.ReadXMLStream("object texture mapping", Text("reflection"));
  EXPECT_EQ(m.texMapStyle, tmapReflect);
  m.ReadXMLStream("object texture mapping", Text("planar"));
  // An unknown word leaves the mapping at the value read before it, not at the default.
  EXPECT_EQ(m.texMapStyle, tmapReflect);
  // tmapDefault writes no mapping line, so a mesh read back has the new mesh's tmapUV.
  m.texMapStyle = tmapDefault;
  // Without a texture file no texture block is written at all, and the missing mapping line would
  // prove nothing.
  m.texFileName = "t.png";
  std::string text;
  m.WriteXMLStream(text, TTextEncoding::UTF8(), 0);
  EXPECT_EQ(text.find("<mapping>"), std::string::npos);
  EXPECT_EQ(TMeshSurface().texMapStyle, tmapUV);
}

TEST(MeshMovie, ChannelsRecordAndReplay)
{
  auto record = NewRecord<TMeshSurface>();
  auto& m = static_cast<TMeshSurface&>(*record);
  ASSERT_EQ(m.theMovieStructure.size(), 5u);
  EXPECT_EQ(m.theMovieStructure[2].title, "Fill Mode");
  EXPECT_EQ(m.theMovieStructure[4].kind, mfMatrix);
  m.SetFillMode(2);
  m.showNormals = true;
  // The arguments are the channel's index in theMovieStructure, the frame, and whether the key
  // holds a value. All three calls record frame 3: fill mode, normals, then the matrix with an
  // empty key.
  m.RecordFrame(2, 3, true);
  m.RecordFrame(3, 3, true);
  m.theMatrix[12] = 9;
  m.RecordFrame(4, 3, false);
  // The live values now differ from the recorded ones. Replay must bring back fill mode 2 and the
  // normals, but leave the matrix at 1 instead of 9.
  m.SetFillMode(0);
  m.showNormals = false;
  m.theMatrix[12] = 1;
  m.SetToFrame(3);
  EXPECT_EQ(m.fillMode(), 2);
  EXPECT_TRUE(m.showNormals);
  EXPECT_EQ(m.theMatrix[12], 1);  // recorded with an empty key
  // Frames count from 0, so MovieLength is the first one past the end.
  EXPECT_THROW(m.RecordFrame(1, MovieLength, true), std::out_of_range);
  // The channel titles are user texts: a translation replaces them.
  const std::string translated[3] = {"Füllmodus", "Normalen sichtbar", "Lage"};
  const char* const names[3] = {"mesh_xml.SFillModeChannel", "mesh_xml.SNormalsVisibleChannel",
                                "mesh_xml.SPositionChannel"};
  std::vector<const ResourceString*> texts;
  for (int k = 0; k < 3; ++k)
    for (const ResourceString* s : ResourceString::All())
      if (s->Name() == names[k]) {
        s->SetTranslated(&translated[k]);
        texts.push_back(s);
      }
  // Asked for anew while the translations are in place, because the titles checked at the top were
  // made before them.
  const TMovieAttributeArray s = m.GetMovieStructure();
  for (const ResourceString* t : texts) t->SetTranslated(nullptr);
  // Checked only after the translations are taken back: a failing ASSERT leaves the test at once
  // and would otherwise leave them set for later tests.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(s[2].title, "Füllmodus");
  EXPECT_EQ(s[3].title, "Normalen sichtbar");
  EXPECT_EQ(s[4].title, "Lage");
}

}  // namespace
