// The volume's element in the patients file: its exact text, reading of damaged values,
// and a round trip through a real patients file that xmllint accepts.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "platform/bitmap.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "volume/record/raw_volume.h"

namespace {

TEST(VolumeEntry, ExactText)
{
  TRawVolume v;
  v.name = "CT <1>";
  v.fileName = "ct&scan.nii";
  v.DateTaken = EncodeDate(2024, 2, 29);
  v.lockGroup = 3;
  v.volThresholds = {500, 1300};
  v.volThresholdsTransparency = {0.1f, 0};
  // Clearing the colour first leaves green at 0, so the written number is 1 + 2 * 65536 = 131073:
  // red is the lowest byte and blue the third.
  v.isoLinesColors[0] = {};
  v.isoLinesColors[0].rgbtRed = 1;
  v.isoLinesColors[0].rgbtBlue = 2;
  v.isoLinesTexture[1] = "bone & <skin>.png";
  // The second point is all zeros and is still written, because an entry's id is its place in the
  // list.
  v.localThresholds = {{1.5, 2, 3, 450}, {0, 0, 0, 0}};
  std::string text;
  v.WriteXMLStream(text, TTextEncoding::UTF8(), 1);
  // Numbers have up to 15 significant digits, so the float 0.1 shows its widened value. Texture
  // names have blanks turned into %20 before the XML escaping. No valueOffset element appears, as
  // this volume's offset is 0.
  EXPECT_EQ(text,
            "\t<linkedObject type=\"Volume\">\n"
            "\t\t<link>ct&amp;scan.nii</link>\n"
            "\t\t<name>CT &lt;1&gt;</name>\n"
            "\t\t<visible>1</visible>\n"
            "\t\t<date>2024-02-29</date>\n"
            "\t\t<opacity>1</opacity>\n"
            "\t\t<grouping>3</grouping>\n"
            "\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
            "\t\t<clip>0 0 0 0 0 0</clip>\n"
            "\t\t<isovalues>\n"
            "\t\t\t<isovalue id=\"0\" threshold=\"500\" transparency=\"0.100000001490116\" "
            "color=\"131073\" texture=\"\"/>\n"
            "\t\t\t<isovalue id=\"1\" threshold=\"1300\" transparency=\"0\" color=\"16777215\" "
            "texture=\"bone%20&amp;%20&lt;skin&gt;.png\"/>\n"
            "\t\t</isovalues>\n"
            "\t\t<localIsovalues>\n"
            "\t\t\t<localIso id=\"0\" x=\"1.5\" y=\"2\" z=\"3\" value=\"450\"/>\n"
            "\t\t\t<localIso id=\"1\" x=\"0\" y=\"0\" z=\"0\" value=\"0\"/>\n"
            "\t\t</localIsovalues>\n"
            "\t</linkedObject>\n");
  // An empty list leaves out the whole element instead of writing an empty pair of tags.
  v.localThresholds.clear();
  text.clear();
  v.WriteXMLStream(text, TTextEncoding::UTF8(), 0);
  EXPECT_EQ(text.find("localIsovalues"), std::string::npos);
}

// Feeds one tag to the reader as the patients-file reader would.
void Feed(TRawVolume& v, const std::string& path, TqxSAXTagType type, const std::string& name,
          TAttributes* attributes = nullptr)
{
  TqxSAXTag tag;
  tag.TagType = type;
  tag.Name = name;
  tag.Attributes = attributes;
  v.ReadXMLStream(path, tag);
}

TEST(VolumeEntry, ReadingKeepsOrResetsBadValues)
{
  TRawVolume v;
  v.clip = {{{1, 2, 3}, {4, 5, 6}}};
  // A clip needs exactly six numbers; with five or seven the whole text is ignored and the old box
  // stays.
  Feed(v, "object clip", tagText, "9 9 9 9 9");
  Feed(v, "object clip", tagText, "9 9 9 9 9 9 9");
  EXPECT_EQ(v.clip, (TClipAr{{{1, 2, 3}, {4, 5, 6}}}));
  // A comma separates like a blank, which makes six parts. The unreadable third one keeps its old
  // value, 3, while the others are replaced.
  Feed(v, "object clip", tagText, " 7,8 x 10 11 12 ");
  EXPECT_EQ(v.clip, (TClipAr{{{7, 8, 3}, {10, 11, 12}}}));

  v.volThresholds = {1, 2};
  v.isoLinesTexture[1] = "old.png";
  // An isovalue with nothing but an id resets the missing attributes to their defaults and does
  // not keep the old ones: the threshold goes from 2 to 1200 and the texture name is cleared.
  TAttributes only;
  only.Add("id", "1");
  Feed(v, "object isovalues", tagFull, "isovalue", &only);
  EXPECT_EQ(v.volThresholds[1], 1200);
  EXPECT_EQ(v.isoLinesTexture[1], "");
  EXPECT_EQ(v.isoLinesColors[1].rgbtRed, 255);
  TAttributes two;
  two.Add("id", "2");
  two.Add("threshold", "77");
  // A start tag's path includes the element itself, while a full tag's path above ends at its
  // parent. Only ids 0 and 1 exist, so id 2 changes neither threshold.
  Feed(v, "object isovalues isovalue", tagStart, "isovalue", &two);
  EXPECT_EQ(v.volThresholds, (std::array<int32_t, 2>{1, 1200}));

  TAttributes five;
  five.Add("id", "5");
  five.Add("x", "2.5");
  five.Add("value", "abc");
  // The list grows to reach the id, from the one default entry to six, and the entries in between
  // are zero. A value that is not a number reads as 0.
  Feed(v, "object localIsovalues", tagFull, "localIso", &five);
  ASSERT_EQ(v.localThresholds.size(), 6u);
  EXPECT_EQ(v.localThresholds[5].x, 2.5);
  EXPECT_EQ(v.localThresholds[5].value, 0);
  EXPECT_EQ(v.localThresholds[3].x, 0);
}

// An isosurface texture whose picture cannot be read loses its name; one of another kind
// of file keeps it with black texels.
TEST(VolumeEntry, ATextureWhosePictureIsMissingIsCleared)
{
  TempFolder folder;
  const std::string rendering = RenderingFolder;
  // RenderingFolder is shared by the whole program, so it is put back at the end; until then
  // texture names are looked up in the temporary folder.
  RenderingFolder = folder.File("");
  std::ofstream(folder.File("notes.txt")) << "text";
  TRawVolume v;
  // Nonzero texels first, so that the black expected at the end must have been written by the
  // reading.
  v.isoLinesTextureData[1].fill({1, 2, 3});
  for (const auto& [name, kept] : {std::pair{"gone.png", ""}, std::pair{"notes.txt", "notes.txt"}}) {
    TAttributes attributes;
    attributes.Add("id", "1");
    attributes.Add("texture", name);
    Feed(v, "object isovalues", tagFull, "isovalue", &attributes);
    EXPECT_EQ(v.isoLinesTexture[1], kept) << name;
  }
  EXPECT_EQ(v.isoLinesTextureData[1][0].rgbtBlue, 0) << "stretched from an empty picture";
  RenderingFolder = rendering;
}

TEST(VolumeEntry, RoundTripThroughAPatientsFile)
{
  // Registered before the file is read, so that the reader can make a TRawVolume for an entry of
  // type Volume; the dynamic_cast below checks that it did.
  RegisterVolumeRecordType();
  TempFolder folder;
  TQXPatient patient;
  patient.SetID("40");
  patient.SetName("Volume Patient");
  auto* v = static_cast<TRawVolume*>(patient.AddChild(&NewRecord<TRawVolume>));
  v->fileName = folder.File("ct scan.nii");
  v->DateTaken = EncodeDate(2023, 11, 5);
  v->xnum = 30;
  v->ynum = 20;
  v->znum = 10;
  v->CalculateBoundingCoords();
  v->clip[0][1] = 2.25;
  // 3.3 has no exact binary form, so the matrix is compared with a tolerance after its trip
  // through text.
  v->theMatrix[0] = 3.3;
  v->volThresholds = {321, 2345};
  v->volThresholdsTransparency = {0.1f, 0.75f};
  // Between them these names hold a blank and all five characters that XML escapes.
  v->isoLinesTexture = {"a b.png", "q\"&'<>.bmp"};
  // The pictures in the rendering folder: reading the entry loads them.
  const std::string rendering = RenderingFolder;
  RenderingFolder = folder.File("");
  // Pictures of one colour keep it under any scaling, so texels can be compared exactly. The
  // colour is given as alpha, red, green, blue.
  Bitmap(2, 2, 0xFF102030u).SaveToFile(folder.File("a b.png"), ImageFileFormat::PNG);
  Bitmap(1, 3, 0xFFC08040u).SaveToFile(folder.File("q\"&'<>.bmp"), ImageFileFormat::BMP);
  v->localThresholds = {{1, 2, 3, 4}, {5.125, 6, 7, 8.5}};
  v->SetVisible(false);
  const std::string file = folder.File("patients.xml");
  ASSERT_TRUE(patient.SaveToXMLFileAppend(file));

  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  ASSERT_EQ(back.ChildCount(), 1);
  auto* read = dynamic_cast<TRawVolume*>(back.Child(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->fileName, v->fileName);
  EXPECT_EQ(read->clip, v->clip);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(read->theMatrix[i], v->theMatrix[i], 1e-9) << i;
  EXPECT_EQ(read->volThresholds, v->volThresholds);
  // Exact equality is right here: 15 significant digits are more than enough to restore any float,
  // including 0.1.
  EXPECT_EQ(read->volThresholdsTransparency, v->volThresholdsTransparency);
  EXPECT_EQ(read->isoLinesTexture, v->isoLinesTexture);
  // The first and the last texel of the 256 x 256 texture, so a picture that was copied into a
  // corner without stretching would be noticed.
  for (const size_t texel : {size_t(0), size_t(256 * 255 + 255)}) {
    const tagRGBTRIPLE& a = read->isoLinesTextureData[0][texel];
    EXPECT_EQ((std::array<int, 3>{a.rgbtRed, a.rgbtGreen, a.rgbtBlue}), (std::array<int, 3>{0x10, 0x20, 0x30}));
    const tagRGBTRIPLE& b = read->isoLinesTextureData[1][texel];
    EXPECT_EQ((std::array<int, 3>{b.rgbtRed, b.rgbtGreen, b.rgbtBlue}), (std::array<int, 3>{0xC0, 0x80, 0x40}));
  }
  RenderingFolder = rendering;
  ASSERT_EQ(read->localThresholds.size(), 2u);
  EXPECT_EQ(read->localThresholds[1].x, 5.125);
  EXPECT_EQ(read->localThresholds[1].value, 8.5f);
  EXPECT_FALSE(read->visible());

  const std::string again = folder.File("again.xml");
  ASSERT_TRUE(back.SaveToXMLFileAppend(again));
  // Writing what was read must give the same bytes, so an entry does not drift when a file is
  // loaded and saved repeatedly.
  EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(file));

  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  // With --noout xmllint prints nothing but errors, and its exit code 0 means the file is
  // well-formed. The quotes keep the shell from splitting the path.
  EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + file + "'").c_str()), 0);
}

// A signed volume's thresholds are stored Words counted from its value offset, which the
// entry keeps; reopened, the volume means the same values, whatever offset its file gives
// then. An entry written before volumes had an offset counts from 0.
TEST(VolumeEntry, ReopenedVolumesMeanTheSameValues)
{
  RegisterVolumeRecordType();
  TempFolder folder;
  TQXPatient patient;
  patient.SetID("41");
  patient.SetName("Signed Volume");
  auto* v = static_cast<TRawVolume*>(patient.AddChild(&NewRecord<TRawVolume>));
  // The linked file beside the patients file, where the reader looks for it.
  const std::string ct = folder.File("ct_phantom_i16.nii");
  std::filesystem::copy_file(std::string(MORVANE_TEST_DATA) + "/volume/analyze/ct_phantom_i16.nii", ct);
  ASSERT_EQ(v->LoadFromFile(ct, nullptr), EC_NoError);
  v->fileName = ct;
  ASSERT_EQ(v->valueOffset, -32768);
  // A stored value is the real one minus the offset: -500 becomes -500 + 32768 = 32268, and 200
  // becomes 32968.
  v->volThresholds = {v->StoredValue(-500), v->StoredValue(200)};
  v->localThresholds = {{1, 2, 3, float(v->StoredValue(-300))}};
  std::string entry;
  v->WriteXMLStream(entry, TTextEncoding::UTF8(), 0);
  // The offset stands between the clip and the isovalues, so a reader going through the entry in
  // order knows it before the first threshold.
  EXPECT_NE(entry.find("\t<clip>0 0 0 0 0 0</clip>\n\t<valueOffset>-32768</valueOffset>\n\t<isovalues>"),
            std::string::npos)
      << entry;
  const std::string file = folder.File("patients.xml");
  ASSERT_TRUE(patient.SaveToXMLFileAppend(file));

  // Returns the patient and not the volume, because the volume is its child and must not outlive
  // it. The entry holds only a link to the voxels, so ReloadFromFile has to follow the reading.
  auto reopen = [](const std::string& patients) {
    auto back = std::make_unique<TQXPatient>();
    EXPECT_EQ(back->LoadFromXMLFile(patients, 1), 0) << back->LastReadError;
    auto* read = back->ChildCount() == 1 ? dynamic_cast<TRawVolume*>(back->Child(0)) : nullptr;
    EXPECT_TRUE(read && read->ReloadFromFile());
    return back;
  };
  const auto back = reopen(file);
  const auto* read = static_cast<const TRawVolume*>(back->Child(0));
  EXPECT_EQ(read->valueOffset, -32768);
  EXPECT_EQ(read->RealValue(read->volThresholds[0]), -500);
  EXPECT_EQ(read->RealValue(read->volThresholds[1]), 200);
  EXPECT_EQ(read->localThresholds.at(0).value, float(read->StoredValue(-300)));
  // The reload must leave the matrix equal to the original's, not apply the file's placement a
  // second time.
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(read->theMatrix[i], v->theMatrix[i], 1e-9) << i;

  // The same entry as written before: no offset, and thresholds that were the values.
  std::string old = ReadWholeFile(file);
  const size_t tag = old.find("<valueOffset>");
  ASSERT_NE(tag, std::string::npos);
  // The erased range runs from just after the previous line break through the element's own, so no
  // blank line is left behind.
  const size_t line = old.rfind('\n', tag) + 1;
  old.erase(line, old.find('\n', tag) + 1 - line);
  const std::string threshold = "threshold=\"" + std::to_string(v->volThresholds[0]) + "\"";
  // Only the first threshold is changed; the second keeps its stored number and is not looked at
  // again.
  old.replace(old.find(threshold), threshold.size(), "threshold=\"150\"");
  // The file stays in the same folder, where the linked volume is also found.
  const std::string oldFile = folder.File("old.xml");
  WriteFileAtomically(oldFile, old);
  const auto earlier = reopen(oldFile);
  const auto* readOld = static_cast<const TRawVolume*>(earlier->Child(0));
  // Without an offset 150 is a real value. After the reload the volume's offset is -32768, so the
  // threshold must have been moved to 150 + 32768 = 32918 for it still to mean 150.
  EXPECT_EQ(readOld->RealValue(readOld->volThresholds[0]), 150);
}

}  // namespace
