#include "platform/ini_file.h"

#include <cmath>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "test_files.h"

namespace {

// One "section<TAB>key<TAB>value" line per value, sections and keys in file order: the
// form in which tests/tools/platform_ini_configparser.py saves what Python's
// configparser reads from a file.
std::string Dump(const IniFile& ini)
{
  std::string out;
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section))
      out += section + "\t" + key + "\t" + ini.ReadString(section, key, "") + "\n";
  return out;
}

// The edits of the round trip: a duplicate resolved, empty values, commas, blanks,
// non-ASCII names, a deleted key and a new section.
void ApplyEdits(IniFile& ini)
{
  ini.WriteString("General", "Dup", "third");
  ini.WriteString("General", "Not Available", "");
  ini.WriteString("general", "Update Period", "30");
  ini.WriteBool("General", "Auto VTO", true);
  ini.WriteString("3D View", "New Key", "a, b,, c");
  ini.WriteString("3D View", "Padded", "  inner  blanks  ");
  ini.WriteInteger("Styles", "Position Style 1", -7);
  ini.DeleteKey("Styles", "Position Style 0");
  ini.WriteString("Neue Sektion äö", "Schlüssel mit Leerzeichen", "Wert ✓, 1");
}

TEST(IniFile, RoundTripKeepsTheTextAndAgreesWithConfigparser)
{
  TempFolder folder;
  const std::string name = folder.File("settings.ini");
  WriteFileAtomically(name, ReadWholeFile(FixturePath("ini_input.ini")));
  {
    IniFile ini(name);
    EXPECT_EQ(ini.ReadString("general", "dup", ""), "first");  // the first of two is read
    EXPECT_EQ(ini.ReadString("General", "Script Font Name", ""), "Courier New");
    ApplyEdits(ini);
    ini.UpdateFile();
  }
  // Untouched lines (comments, the line without '=', blanks around '=') stay as they
  // were, CR LF line breaks included; the reviewed output is the fixture.
  const std::string written = ReadWholeFile(name);
  EXPECT_EQ(written, ReadWholeFile(FixturePath("ini_expected.ini")));
  // What configparser reads from the fixture is what we read back.
  EXPECT_EQ(Dump(IniFile(name)), ReadWholeFile(FixturePath("ini_expected_configparser.txt")));
}

TEST(IniFile, TypedReadsFallBackOnMissingOrBadText)
{
  TempFolder folder;
  const std::string name = folder.File("typed.ini");
  WriteFileAtomically(
      name,
      "[S]\nint=42\nhex=$FF\nneg= -3 \nword=True\nbool=2\nzero=0\nreal=2.8346\nbad=1,5\n"
      "[s]\nint=99\n");
  const IniFile ini(name);
  EXPECT_EQ(ini.ReadInteger("s", "INT", 0), 42);  // case ignored, first occurrence wins
  EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 255);
  EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -3);
  EXPECT_EQ(ini.ReadInteger("S", "word", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "missing", 5), 5);
  EXPECT_TRUE(ini.ReadBool("S", "bool", false));
  EXPECT_FALSE(ini.ReadBool("S", "zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));  // not a number: the default
  EXPECT_EQ(ini.ReadString("Nope", "int", "dflt"), "dflt");
  EXPECT_TRUE(ini.SectionExists("s"));
  EXPECT_TRUE(ini.ValueExists("S", "Real"));
  EXPECT_FALSE(ini.ValueExists("S", "none"));
  EXPECT_EQ(ini.ReadSections().Items(), std::vector<std::string>{"S"});
}

TEST(IniFile, EraseSectionRemovesEveryOccurrenceAndItsLines)
{
  TempFolder folder;
  const std::string name = folder.File("erase.ini");
  WriteFileAtomically(
      name, "[Keep]\na=1\n\n[Digitizers]\nx=1\n; note\n[Keep2]\nb=2\n[digitizers]\ny=2\n");
  IniFile ini(name);
  ini.EraseSection("Digitizers");
  ini.WriteString("Digitizers", "Count", "0");
  EXPECT_EQ(ini.Text(), "[Keep]\na=1\n\n[Keep2]\nb=2\n\n[Digitizers]\nCount=0\n");
}

TEST(IniFile, MissingFileIsEmptyAndBadWritesAreRefused)
{
  TempFolder folder;
  IniFile ini(folder.File("new.ini"));
  EXPECT_EQ(ini.ReadSections().Count(), 0);
  EXPECT_EQ(ini.ReadString("General", "Log", "1"), "1");
  EXPECT_THROW(ini.WriteString("General", "Key", "two\nlines"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("General", "a=b", "x"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("General", " ", "x"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("Gen]eral", "k", "x"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("General", ";k", "x"), std::invalid_argument);
  EXPECT_EQ(ini.Text(), "");

  ini.WriteString("General", "Log", "0");
  ini.UpdateFile();
  EXPECT_EQ(ReadWholeFile(ini.FileName()), "[General]\nLog=0\n");

  IniFile elsewhere(folder.File("missing/settings.ini"));
  elsewhere.WriteString("General", "Log", "0");
  EXPECT_THROW(elsewhere.UpdateFile(), EStreamError);
}

TEST(IniFile, ByteOrderMarkIsDroppedAndEntriesBeforeAnySectionAreIgnored)
{
  TempFolder folder;
  const std::string name = folder.File("bom.ini");
  WriteFileAtomically(name,
                      "\xEF\xBB\xBF"
                      "orphan=1\r\n[A]\r\nk=v\r\n");
  IniFile ini(name);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "v");
  EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");
  ini.WriteString("A", "k2", "w");
  EXPECT_EQ(ini.Text(), "orphan=1\r\n[A]\r\nk=v\r\nk2=w\r\n");
}

}  // namespace
