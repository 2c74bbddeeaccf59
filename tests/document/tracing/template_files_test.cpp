/*
 * Writes, reads and looks up template files in the XML form (.qxrx) and the text form (.qxr). Many
 * tests take a fixture, change a few bytes, write the result into a temporary folder and read it
 * with ReadFromFile; the outcome is judged by ExpectSameAsSample, by members of the template and
 * by the messages the console double collected. The test class points the global TemplatePath at
 * that folder and installs the console for the time of one test. Tests that go through
 * GetOrLoadType also share the global list LoadedTypes, so they empty it before and after.
 */
#include "document/tracing/template_files.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "document/elements/area_protocol.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/files/streams.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/xml/xml_escape.h"
#include "tracing_samples.h"

namespace {

// Stands in for the program's console and message boxes. A line is kept as priority, colon, text,
// so an error reads "2:..." and a caution "1:...", and a test compares level and wording in one
// string.
struct ConsoleLog : TMainServices {
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + ":" + text);
  }
  void ShowErrorMessage(const std::string& title) override { boxes.push_back(title); }
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
};

// TemplatePath and the installed services are global, so they are set for one test and put back
// after it; otherwise a later test would search this one's folder and report to a destroyed
// console.
class TemplateFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedPath = TemplatePath;
    TemplatePath = folder.Path().string();
    InstallMainServices(&console);
  }
  void TearDown() override
  {
    TemplatePath = savedPath;
    InstallMainServices(nullptr);
  }
  TempFolder folder;
  ConsoleLog console;
  std::string savedPath;
};

// Checks what a reader must deliver from either fixture. An ASSERT in here ends this function and
// not the calling test, so the caller's next checks still run.
void ExpectSameAsSample(TXRayType& t)
{
  EXPECT_EQ(t.name, "Ceph & <Test>");
  ASSERT_EQ(t.DigPoints.size(), 3u);
  ASSERT_EQ(t.DigSnakes.size(), 1u);
  ASSERT_EQ(t.Areas.size(), 1u);
  EXPECT_DOUBLE_EQ(Landmark(t, 1).GetZ(), 5);
  EXPECT_FALSE(Landmark(t, 2).GetValid());
  auto& area = static_cast<TArea&>(*t.Areas[0]);  // references resolve to this file's elements
  EXPECT_EQ(area.points, (std::vector<TXRayElement*>{&Landmark(t, 0), &Curve(t, 0)}));
  ASSERT_EQ(t.DigSnakesTmpl.size(), 1u);  // working copies rebuilt
  EXPECT_EQ(static_cast<TDigSnake&>(*t.DigSnakesTmpl[0]).activePoints.size(), 3u);
  EXPECT_TRUE(Curve(t, 0).isDirty);
}

TEST_F(TemplateFiles, XmlFixtureReadsAndWritesBackByteForByte)
{
  const std::string fixture = kTracingFixtures + "sample_template.qxrx";
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(fixture));
  ExpectSameAsSample(t);
  EXPECT_GT(t.fileDateModified, 40000);
  EXPECT_EQ(XmlTemplateFile(t), ReadBytes(fixture));
  EXPECT_FALSE(t.Dirty);
}

TEST_F(TemplateFiles, TextFixtureReadsAndWritesBackByteForByte)
{
  const std::string fixture = kTracingFixtures + "sample_template.qxr";
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(fixture));
  ExpectSameAsSample(t);
  EXPECT_EQ(TextTemplateFile(t), ReadBytes(fixture));
}

TEST_F(TemplateFiles, WrittenTemplatesMatchTheFixtures)
{
  // Here the writers run on a template built in memory, so a reader and a writer that err in the
  // same way are still noticed.
  auto t = MakeSampleTemplate();
  EXPECT_EQ(XmlTemplateFile(*t), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  EXPECT_EQ(TextTemplateFile(*t), ReadBytes(kTracingFixtures + "sample_template.qxr"));
}

TEST_F(TemplateFiles, ImageDataRoundTripsInBothFormats)
{
  auto t = MakeSampleTemplate();
  std::vector<uint8_t> image(100);
  // The cast wraps at 256: byte 36 is 252 and byte 37 is 259 - 256 = 3. The 100 bytes all differ,
  // so a lost or swapped byte shows in the text below.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  t->SetIconData(image, true);
  const std::string xml = XmlTemplateFile(*t);
  // Of the 100 bytes the first 60 fill one line of 80 characters. The other 40 give 13 groups of
  // four and, for the last byte, two characters: 54 in all, with the two padding signs left out.
  EXPECT_NE(xml.find("\t<image type=\"icon\">\n"), std::string::npos);
  // Base64 (Python's base64 module, without its "=" padding) in lines of 80 characters, as
  // deep as the tag.
  EXPECT_NE(xml.find("\t\t\t<imageData>\n"
                     "\t\t\tAAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tng5+71/AMKERgfJi00O0JJUFdeZWxzeoGIj5ad\n"
                     "\t\t\tpKuyucDHztXc4+rx+P8GDRQbIikwNz5FTFNaYWhvdn2Ei5KZoKeutQ\n"
                     "\t\t\t</imageData>\n"),
            std::string::npos)
      << xml.substr(0, 400);
  WriteBytes(folder.File("a.qxrx"), xml);
  WriteBytes(folder.File("a.qxr"), TextTemplateFile(*t));
  for (const char* name : {"a.qxrx", "a.qxr"}) {
    TXRayType back;
    ASSERT_TRUE(back.ReadFromFile(folder.File(name))) << name;
    EXPECT_TRUE(back.ImageType);
    EXPECT_EQ(back.ImageData, image) << name;
  }
}

// Markup characters, a double quote and text that looks like an entity all come back as
// written, in the template read and in the name lookup.
TEST_F(TemplateFiles, TemplateNameWithMarkupSurvivesTheXmlFile)
{
  auto t = MakeSampleTemplate();
  // The last four characters are plain text that looks like an entity. Reading must undo the
  // escaping exactly once; a second pass would turn them into a bare less-than sign.
  t->name = "Ceph \"A&B\" <x> &lt;";
  WriteBytes(folder.File("n.qxrx"), XmlTemplateFile(*t));
  TXRayType back;
  ASSERT_TRUE(back.ReadFromFile(folder.File("n.qxrx")));
  EXPECT_EQ(back.name, t->name);
  EXPECT_EQ(back.DigPoints.size(), 3u);
}

// The first line of a text template holds the name in the Windows code page, as the
// writer puts it and older files have it: the name reads back as it was, and the template
// is found by it. The element lines after it are UTF-8: a curve's name and description
// are written and read as they are.
TEST_F(TemplateFiles, TextTemplateNameIsReadFromTheWindowsCodePage)
{
  auto t = MakeSampleTemplate();
  t->name = "C\xc3\xa9ph";  // UTF-8
  Curve(*t, 0).name = "Profil \xc3\xa9";
  Curve(*t, 0).description = "B\xc3\xa4nder";
  const std::string section = t->TextTemplateSection();
  EXPECT_NE(section.find(" DigSnake \"Profil \xc3\xa9\" \"B\xc3\xa4nder\" "), std::string::npos);
  // Put together by hand to mix the encodings: the accented letter is the single byte E9 in the
  // name line, while the section after it carries the two bytes C3 A9 for the same letter.
  WriteBytes(folder.File("accent.qxr"), "C\xe9ph\r\nVersion 4.0\r\n" + section);
  EXPECT_EQ(ReadName(folder.File("accent.qxr")), t->name);
  EXPECT_EQ(GetTemplateFileName(t->name), folder.File("accent.qxr"));
  TXRayType back;
  ASSERT_TRUE(back.ReadFromFile(folder.File("accent.qxr")));
  EXPECT_EQ(back.name, t->name);
  ASSERT_EQ(back.DigSnakes.size(), 1u);
  EXPECT_EQ(Curve(back, 0).name, "Profil \xc3\xa9");
  EXPECT_EQ(Curve(back, 0).description, "B\xc3\xa4nder");
  EXPECT_EQ(Curve(back, 0).activePoints[0]->name, "Point on Profil \xc3\xa9");
}

TEST_F(TemplateFiles, UnknownXmlElementIsSkippedWithItsContent)
{
  std::string xml = ReadBytes(kTracingFixtures + "sample_template.qxrx");
  const std::string unknown =
      "\t\t<element type=\"Hologram\" "
      "idx=\"9\">\n\t\t\t<name>X</name>\n\t\t\t<points>1</points>\n\t\t</element>\n";
  // Inserted right before the closing tag, so the unknown block follows the known elements. Its
  // name and points children must be skipped with it and not be taken for parts of another
  // element.
  xml.insert(xml.find("\t</template>"), unknown);
  WriteBytes(folder.File("u.qxrx"), xml);
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(folder.File("u.qxrx")));
  ExpectSameAsSample(t);
  EXPECT_EQ(t.skippedElementBlocks, 1);
}

TEST_F(TemplateFiles, TemplateWithKindsThisBuildCannotHoldIsNotWrittenBack)
{
  const std::string text = ReadBytes(kTracingFixtures + "sample_template.qxr");
  // The sample has five elements, so the added header carries the next number, 6, and the unknown
  // keyword is the one thing out of order.
  WriteBytes(folder.File("d.qxr"), text + " 6 Hologram \"X\"\r\n");
  WriteBytes(folder.File("e.qxr"), text + " 6\r\n\tX end\r\n");  // a header without keyword
  std::string xml = ReadBytes(kTracingFixtures + "sample_template.qxrx");
  xml.insert(xml.find("\t</template>"),
             "\t\t<element type=\"Hologram\" idx=\"9\">\n\t\t</element>\n");
  WriteBytes(folder.File("d.qxrx"), xml);
  for (const char* name : {"d.qxr", "e.qxr", "d.qxrx"}) {
    SCOPED_TRACE(name);
    TXRayType t;
    ASSERT_TRUE(t.ReadFromFile(folder.File(name)));
    // Reading succeeds with the block counted. Both writers then throw, because a file written
    // from this template would lack the block it could not hold.
    EXPECT_EQ(t.skippedElementBlocks, 1);
    EXPECT_EQ(t.Areas.size(), 1u);
    EXPECT_THROW(XmlTemplateFile(t), EElementRead);
    EXPECT_THROW(t.TextTemplateSection(), EElementRead);
  }
}

TEST_F(TemplateFiles, ElementsTakeTheirNumberOrderNotTheFileOrder)
{
  std::string xml = ReadBytes(kTracingFixtures + "sample_template.qxrx");
  // Move the first landmark's block behind all others.
  const size_t a = xml.find("\t\t<element type=\"DigPoint\" idx=\"1\">");
  // The search starts at a + 1, or it would find the same block again; a to b is then exactly the
  // first landmark's block.
  const size_t b = xml.find("\t\t<element", a + 1);
  const std::string block = xml.substr(a, b - a);
  xml.erase(a, b - a);
  xml.insert(xml.find("\t</template>"), block);
  WriteBytes(folder.File("o.qxrx"), xml);
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(folder.File("o.qxrx")));
  // The area now stands in the file before landmark 1, to which it refers, so its references must
  // be resolved by number and not by what has been read so far.
  ExpectSameAsSample(t);
  EXPECT_EQ(t.DigPoints[0]->name, "S");
}

TEST_F(TemplateFiles, TextGapInNumbersFailsNamingTheElement)
{
  std::string text = ReadBytes(kTracingFixtures + "sample_template.qxr");
  // Anchored at the line break, so that the 3 is found as an element number and not inside a
  // coordinate. After the change the numbers run 1, 2, 7.
  const size_t p = text.find("\r\n 3 ");
  ASSERT_NE(p, std::string::npos);
  text.replace(p, 5, "\r\n 7 ");
  WriteBytes(folder.File("gap.qxr"), text);
  TXRayType t;
  EXPECT_FALSE(t.ReadFromFile(folder.File("gap.qxr")));
  EXPECT_TRUE(t.DigPoints.empty());  // nothing half-read is kept
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0],
            "2:Could not load dataset template [Ceph & <Test>]\r\n\r\nError reading 7");
}

TEST_F(TemplateFiles, OldTextLayoutWithoutVersionAndWithOverlayLine)
{
  std::string text = ReadBytes(kTracingFixtures + "sample_template.qxr");
  // 13 is the length of the line: 11 characters and the two of the line break.
  text.erase(text.find("Version 4.0\r\n"), 13);
  WriteBytes(folder.File("old.qxr"), text);
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(folder.File("old.qxr")));
  ExpectSameAsSample(t);

  // After the file name come two position values, two scaling values, three fields these checks do
  // not look at, and the rotation. The scaling pair also sets the image scale, so 0.75 turns up
  // again in imScaleY.
  text.insert(text.find("Image\r\n"), "ImageFile \"my scan.jpg\" 1.5 2.5 0.5 0.75 0 0 0 12\r\n");
  WriteBytes(folder.File("overlay.qxr"), text);
  TXRayType o;
  ASSERT_TRUE(o.ReadFromFile(folder.File("overlay.qxr")));
  EXPECT_EQ(o.OV_ImageFileName, "my scan.jpg");
  EXPECT_EQ(o.OV_ImagePos, (std::array<float, 2>{1.5f, 2.5f}));
  EXPECT_EQ(o.OV_ImageScaling, (std::array<float, 2>{0.5f, 0.75f}));
  EXPECT_EQ(o.OV_ImageRotation, 12.0f);
  EXPECT_EQ(o.imScaleY, 0.75);
}

TEST_F(TemplateFiles, ABadOverlayFieldEndsTheLineWhereItStands)
{
  std::string text = ReadBytes(kTracingFixtures + "sample_template.qxr");
  text.erase(text.find("Version 4.0\r\n"), 13);
  // Expected values for one overlay line. A 9 stands for a member the reader must leave alone,
  // since the loop sets them to 9 beforehand.
  struct Case {
    const char* line;
    std::array<float, 2> pos, scaling;
    float rotation;
    double scaleX, scaleY;
  } const cases[] = {
      // Scaling unreadable: nothing after the name is taken.
      {"ImageFile a.jpg 1 2 x 4 0 0 0 30", {9, 9}, {9, 9}, 9, 9, 9},
      // Position unreadable: scaling and rotation are kept, the image scale is not read.
      {"ImageFile a.jpg 1 y 3 4 0 0 0 30", {9, 9}, {3, 4}, 30, 9, 9},
      // Rotation missing or unreadable leaves it; the rest is read.
      {"ImageFile a.jpg 1 2 3 4", {1, 2}, {3, 4}, 9, 3, 4},
      {"ImageFile a.jpg 1 2 3 4 0 0 0 r", {1, 2}, {3, 4}, 9, 3, 4},
      // No image: only the image scale, as far as it reads.
      {"ImageFile \"\" 1 2 3 z", {9, 9}, {9, 9}, 9, 3, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string withLine = text;
    withLine.insert(withLine.find("Image\r\n"), std::string(c.line) + "\r\n");
    WriteBytes(folder.File("overlay.qxr"), withLine);
    TXRayType t;
    // A member that is not assigned keeps its 9. In "1 y 3 4" the readable 1 is not stored either:
    // the position is taken as a pair or not at all, whereas the image scale in the last case
    // takes its 3 and keeps 9 for the unreadable z.
    t.OV_ImagePos = t.OV_ImageScaling = {9, 9};
    t.OV_ImageRotation = 9;
    t.imScaleX = t.imScaleY = 9;
    ASSERT_TRUE(t.ReadFromFile(folder.File("overlay.qxr")));
    // The keyword and its blank take characters 0 to 9, so character 10 is the first of the file
    // name; a quote there means the empty name.
    EXPECT_EQ(t.OV_ImageFileName, c.line[10] == '"' ? "" : "a.jpg");
    EXPECT_EQ(t.OV_ImagePos, c.pos);
    EXPECT_EQ(t.OV_ImageScaling, c.scaling);
    EXPECT_EQ(t.OV_ImageRotation, c.rotation);
    EXPECT_EQ(t.imScaleX, c.scaleX);
    EXPECT_EQ(t.imScaleY, c.scaleY);
  }
}

TEST_F(TemplateFiles, MissingFilesAndDamagedXmlFail)
{
  // One template serves all three failed reads, so a failure must leave no elements behind for the
  // next.
  TXRayType t;
  EXPECT_FALSE(t.ReadFromFile(folder.File("none.qxrx")));
  WriteBytes(folder.File("bad.qxrx"),
             "<patientTemplate name=\"x\"><template name=\"x\"><element type=\"DigPoint\" "
             "idx=\"1\"></templ");
  EXPECT_FALSE(t.ReadFromFile(folder.File("bad.qxrx")));
  WriteBytes(folder.File("noimage.qxr"), "x\r\nVersion 4.0\r\n 1 DigPoint S 1 2\r\n");
  EXPECT_FALSE(t.ReadFromFile(folder.File("noimage.qxr")));
  EXPECT_TRUE(t.DigPoints.empty());
}

TEST_F(TemplateFiles, BadElementNumberFailsTheTemplateWithItsReason)
{
  // A number far too large, one that is no number, and one already in use by the first landmark.
  for (const char* idx : {"99999999", "abc", "1"}) {
    std::string xml = ReadBytes(kTracingFixtures + "sample_template.qxrx");
    const size_t p = xml.find("idx=\"2\"");
    ASSERT_NE(p, std::string::npos);
    xml.replace(p, 7, std::string("idx=\"") + idx + "\"");  // "1" appears twice
    WriteBytes(folder.File("bad_idx.qxrx"), xml);
    console.lines.clear();
    TXRayType t;
    EXPECT_FALSE(t.ReadFromFile(folder.File("bad_idx.qxrx"))) << idx;
    EXPECT_TRUE(t.DigPoints.empty()) << idx;
    // The XML reader reports in two messages, the heading and then the reason; the text reader
    // joined them in one in the test of the number gap.
    ASSERT_EQ(console.lines.size(), 2u) << idx;
    EXPECT_EQ(console.lines[0], "2:Could not load dataset template [Ceph & <Test>]");
    EXPECT_GT(console.lines[1].size(), 2u);  // the reason
  }
}

TEST_F(TemplateFiles, FolderSearchAndNameLookups)
{
  WriteBytes(folder.File("one.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  // The folder search must accept an upper-case extension, but not the .bak file below, whose name
  // merely contains .qxrx.
  WriteBytes(folder.File("TWO.QXR"), ReadBytes(kTracingFixtures + "sample_template.qxr"));
  WriteBytes(folder.File("one.qxrx.bak"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  WriteBytes(folder.File("other.qxr"), "Other\r\n");
  EXPECT_EQ(ReadName(folder.File("one.qxrx")), "Ceph & <Test>");
  EXPECT_EQ(ReadName(folder.File("x.txt")), "(Untitled)");
  EXPECT_EQ(ReadName(folder.File("missing.qxr")), "(Untitled)");
  EXPECT_EQ(ReadName(folder.File("missing.qxrx")), "(Untitled)");
  EXPECT_EQ(GetTemplates().size(), 3u);
  std::vector<std::string> files;
  GetTemplateFileNames("CEPH & <test>", files);
  // The order in which a folder is listed is not fixed, so the result is sorted; capitals sort
  // first, hence TWO.QXR before one.qxrx.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{folder.File("TWO.QXR"), folder.File("one.qxrx")}));
  EXPECT_EQ(GetTemplateFileName("other"), folder.File("other.qxr"));
  EXPECT_EQ(GetTemplateFileName("nobody"), "");
}

TEST_F(TemplateFiles, DatasetFileAttributeStaysInsideTheTemplatesFolder)
{
  const std::string base = std::filesystem::absolute(folder.Path()).lexically_normal().string();
  EXPECT_EQ(ResolveTemplateFile("ceph.qxrx"), base + "/ceph.qxrx");
  // Just the last part of the path counts, with a backslash taken as a separator too, and it is
  // put under the templates folder. A last part without a template extension, such as passwd,
  // gives the empty string, as does an empty attribute.
  EXPECT_EQ(ResolveTemplateFile("..\\..\\secret\\ceph.qxr"), base + "/ceph.qxr");
  EXPECT_EQ(ResolveTemplateFile("../../etc/passwd"), "");
  EXPECT_EQ(ResolveTemplateFile("/etc/ceph.qxrx"), base + "/ceph.qxrx");
  EXPECT_EQ(ResolveTemplateFile(""), "");
}

TEST_F(TemplateFiles, TheTextSectionFollowsTheHeaderOfATextTemplateFile)
{
  auto t = MakeSampleTemplate();
  EXPECT_EQ("Ceph & <Test>\r\nVersion 4.0\r\n" + t->TextTemplateSection(),
            ReadBytes(kTracingFixtures + "sample_template.qxr"));
}

TEST_F(TemplateFiles, LoadedTemplatesAreSharedAndMissingOnesComeBackEmpty)
{
  WriteBytes(folder.File("one.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  LoadedTypes().clear();
  TXRayType* a = GetOrLoadType("Ceph & <Test>", folder.File("one.qxrx"), true);
  TXRayType* b = GetOrLoadType("Ceph & <Test>", folder.File("one.qxrx"), true);
  // The second call hands out the loaded object itself, not a copy, so a change made through a is
  // seen through b.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->DigPoints.size(), 3u);
  TXRayType* found = GetOrLoadType("ceph & <test>", folder.File("moved.qxrx"), true);
  EXPECT_EQ(found->DigPoints.size(), 3u);  // found by name in another file
  // The result is not null even when nothing is found: an empty template under the requested name
  // comes back.
  TXRayType* none = GetOrLoadType("Unknown", folder.File("x.qxrx"), true);
  EXPECT_EQ(none->name, "Unknown");
  EXPECT_TRUE(none->DigPoints.empty());
  LoadedTypes().clear();
}

// A file of another template is told as an error and the template found by its name; with
// no file at all the message box (unless silent) names the templates folder, and any
// loaded template of that name is used again.
TEST_F(TemplateFiles, AMismatchedOrMissingFileIsToldAndTheTemplateSearchedByName)
{
  WriteBytes(folder.File("one.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  LoadedTypes().clear();
  // The file exists but holds a template of another name. The call reports this, searches the
  // folder, finds nothing and ends with an empty template marked fileMissing.
  TXRayType* found = GetOrLoadType("Other", folder.File("one.qxrx"), true);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0],
            "2:File \"one.qxrx\" does not contain template [Other]. Searching all template files.");
  EXPECT_EQ(found->name, "Other");
  EXPECT_TRUE(found->fileMissing);
  EXPECT_TRUE(console.boxes.empty()) << "silent";

  // The empty template of the first call is already loaded, yet that does not keep the message box
  // from being shown.
  GetOrLoadType("Other", "", false);
  ASSERT_EQ(console.boxes.size(), 1u);
  EXPECT_EQ(console.boxes[0], "Could not find file for \"Other\"\r\nin Directory: " +
                                  TemplatesFolderPath() +
                                  "\r\n\r\nMake sure the Default Directory for Template files is "
                                  "correct.");
  EXPECT_EQ(GetOrLoadType("Other", "", true), found) << "the empty one is used again";
  LoadedTypes().clear();
}

// Several files of the templates folder hold the template: the first is loaded, with a
// caution naming it.
TEST_F(TemplateFiles, ATemplateInSeveralFilesIsLoadedWithACaution)
{
  for (const char* name : {"one.qxrx", "two.qxrx"})
    WriteBytes(folder.File(name), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  LoadedTypes().clear();
  TXRayType* found = GetOrLoadType("Ceph & <Test>", folder.File("moved.qxrx"), true);
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[0],
            "1:Template file \"moved.qxrx\" could not be found. Searching all files for template "
            "[Ceph & <Test>].");
  // The expected text is built from the file that was loaded, because either of the two may come
  // first in the folder listing.
  const std::string caution =
      "1:Caution: 2 template files of the template [Ceph & <Test>] were found. Loading file \"" +
      std::filesystem::path(found->FileName).filename().string() + "\".";
  EXPECT_EQ(console.lines[1], caution);
  const std::string loaded = std::filesystem::path(found->FileName).filename().string();
  EXPECT_TRUE(loaded == "one.qxrx" || loaded == "two.qxrx") << found->FileName;
  LoadedTypes().clear();
}

// The text format has no way to hold a line break inside a text: such a template has no
// text section and the message names the element.
TEST_F(TemplateFiles, TextWithALineBreakIsNotSavedAsTextTemplate)
{
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(kTracingFixtures + "variable_text_with_line_break.qxrx"));
  // A try block instead of EXPECT_THROW, because the text of the exception is checked as well: it
  // must give the element's number, 11, and its name. ADD_FAILURE covers the case that nothing is
  // thrown.
  try {
    t.TextTemplateSection();
    ADD_FAILURE() << "wrote a text the text reader cannot read back";
  } catch (const EElementRead& e) {
    EXPECT_NE(std::string(e.what()).find("element 11 \"S-N\""), std::string::npos) << e.what();
  }

  // Line breaks in an element name, alone or followed by what looks like a header or a
  // continuation line; quotes in a name are no line break.
  auto t2 = MakeSampleTemplate();
  Landmark(*t2, 1).name = "N \"x\" \"";
  ASSERT_NO_THROW(t2->TextTemplateSection());
  // A lone CR, a lone LF before what reads as an element header, CR LF before such a header, and
  // CR LF before a tab, which opens a continuation line.
  for (const std::string name : {"N\rx", "N\n2 DigPoint", "N\r\n 2 DigPoint", "N\r\n\tx"}) {
    Landmark(*t2, 1).name = name;
    EXPECT_THROW(t2->TextTemplateSection(), EElementRead) << name;
  }
}

// A drawing's size field of 32 000 characters, and one of a million: the leading number
// is found in one pass, so both files read at once.
TEST_F(TemplateFiles, ALongDrawingFieldReadsWithinASecond)
{
  const std::string fixture = ReadBytes(kTracingFixtures + "qxr_drawing_field_32k_chars.qxr");
  // Offset of the blank before the field; the next blank ends it. The replacement below starts one
  // character later and stops before the next blank, so both separators stay.
  const size_t field = fixture.find(" 0AAAA");
  ASSERT_NE(field, std::string::npos);
  const size_t fieldEnd = fixture.find(' ', field + 1);
  std::string million = fixture;
  million.replace(field + 1, fieldEnd - field - 1, "2.5e1" + std::string(1000000, 'A'));
  WriteBytes(folder.File("million.qxr"), million);
  const struct {
    std::string file;
    double size;
    double seconds;
  } cases[] = {{kTracingFixtures + "qxr_drawing_field_32k_chars.qxr", 0, 0.5},
               {folder.File("million.qxr"), 25, 1}};
  for (const auto& c : cases) {
    // The time covers the whole read. With a million characters, work that grows with the square
    // of the length would need some 10 to the 12th steps and miss the limit by far.
    const auto start = std::chrono::steady_clock::now();
    TXRayType t;
    ASSERT_TRUE(t.ReadFromFile(c.file)) << c.file;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), c.seconds) << c.file;
    ASSERT_FALSE(t.Xgraphics.empty());
    EXPECT_EQ(t.Xgraphics[0]->name, "S-N line");
    EXPECT_EQ(static_cast<TXRGraphic&>(*t.Xgraphics[0]).aux1, c.size) << c.file;
  }
}

}  // namespace

// The template section reads completely, but the file breaks after it: the read fails
// and the template keeps the elements it had before.
TEST_F(TemplateFiles, DamageAfterTheTemplateSectionLeavesTheListsAsTheyWere)
{
  std::string xml = ReadBytes(kTracingFixtures + "sample_template.qxrx");
  const size_t end = xml.find("</patientTemplate>");
  ASSERT_NE(end, std::string::npos);
  // The closing tag nome does not match name. The damage lies behind the template section but
  // still inside patientTemplate.
  xml.insert(end, "\t<patient><name>x</nome></patient>\n");
  WriteBytes(folder.File("cut.qxrx"), xml);
  TXRayType t;
  EXPECT_FALSE(t.ReadFromFile(folder.File("cut.qxrx")));
  // Elements already read must not show up, neither in the lists nor in the working copies of the
  // Tmpl lists; half-filled lists would pass for a loaded template.
  EXPECT_TRUE(t.DigPoints.empty());
  EXPECT_TRUE(t.DigSnakes.empty());
  EXPECT_TRUE(t.DigSnakesTmpl.empty());
  EXPECT_TRUE(t.DigPointsTmpl.empty());
  ASSERT_FALSE(console.lines.empty());
  EXPECT_EQ(console.lines[0], "2:Could not load dataset template [Ceph & <Test>]");
}

// The first line is the template's name, never the image or overlay line, also when the
// name reads like one.
TEST_F(TemplateFiles, ATextTemplateNamedLikeAKeywordLineReadsBack)
{
  // The second name has the form of an overlay line. Taken for one, it would set the file name to
  // scan and imScaleX to 3, which is why they are checked to be empty and 0 below.
  for (const char* name : {"Image", "ImageFile scan 1 2 3 4"}) {
    auto t = MakeSampleTemplate();
    t->name = name;
    t->SetIconData({1, 2, 3}, true);
    std::string text = TextTemplateFile(*t);
    WriteBytes(folder.File("named.qxr"), text);
    TXRayType back;
    ASSERT_TRUE(back.ReadFromFile(folder.File("named.qxr"))) << name;
    EXPECT_EQ(back.name, name);
    EXPECT_TRUE(back.ImageType) << name;
    EXPECT_EQ(back.ImageData, (std::vector<uint8_t>{1, 2, 3})) << name;
    EXPECT_EQ(back.OV_ImageFileName, "") << name;
    EXPECT_EQ(back.imScaleX, 0) << name;
    // The older layout without a version line.
    text.erase(text.find("Version 4.0\r\n"), 13);
    // Without the version line, position alone tells the name from a keyword line: it is the first
    // line.
    WriteBytes(folder.File("old.qxr"), text);
    TXRayType old;
    ASSERT_TRUE(old.ReadFromFile(folder.File("old.qxr"))) << name;
    EXPECT_TRUE(old.ImageType) << name;
    EXPECT_EQ(old.OV_ImageFileName, "") << name;
  }
}

// Empty lines between the element lines, and at the end, are passed over.
TEST_F(TemplateFiles, EmptyLinesBetweenTextElementsArePassedOver)
{
  std::string text = ReadBytes(kTracingFixtures + "sample_template.qxr");
  for (const char* header : {" 2 DigPoint3D", " 4 DigSnake", " 5 Area"}) {
    const size_t p = text.find(header);
    ASSERT_NE(p, std::string::npos) << header;
    // p is the offset of the blank that begins the header line, so the inserted line break forms
    // an empty line of its own.
    text.insert(p, "\r\n");
  }
  WriteBytes(folder.File("blank.qxr"), text + "\r\n\r\n");
  TXRayType t;
  ASSERT_TRUE(t.ReadFromFile(folder.File("blank.qxr")));
  ExpectSameAsSample(t);
}
