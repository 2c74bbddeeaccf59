/*
 * Checks how resource strings get their translated texts. LoadTranslation joins a map file and a
 * language file into TranslationTable, which TranslatedLoadResString searches by identifier.
 * InitTranslation goes further: it picks the language file from the settings, sets the log file
 * and makes ResourceString::str() return the loaded texts until DoneTranslation. Since all of this
 * works on globals, the fixture saves them, gives each test its own folder and puts them back. The
 * last tests cover the placeholder comparison and the identifier hash by themselves.
 */
#include "framework/translation/translation.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/program/program_folders.h"
#include "framework/program/version.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SOpen{"translation_test.SOpen", "Open %s"};
const ResourceString SFiles{"translation_test.SFiles", "%d files in %s"};
const ResourceString SSaved{"translation_test.SSaved", "Saved %s"};
const ResourceString SEscapes{"translation_test.SEscapes", "Line"};
const ResourceString SReorder{"translation_test.SReorder", "%s of %d"};
const ResourceString SWidth{"translation_test.SWidth", "%*d items"};
const ResourceString SDupA{"translation_test.SDupA", "Twice A"};
const ResourceString SDupB{"translation_test.SDupB", "Twice B"};
const ResourceString SKeep{"translation_test.SKeep", "Keep me"};

const std::string kTranslationData = std::string(MORVANE_TEST_DATA) + "/translation/";

// Sets the globals the translation reads and restores them afterwards.
class TranslationFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The order matters: TearDown restores these by position, from 0 to 5, so a new entry must be
    // added in both places.
    saved_ = {TranslationMapFile, LanguageFile, SettingsFileName,
              ExeFolder,          ExeFileName,  UserDataFolder};
    // Process number and test name together keep tests that run in parallel out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("morvane_translation_" + std::to_string(getpid()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override
  {
    // Undoes the routing of str() while the test's globals are still set, before they get their
    // earlier values back. GoogleTest calls TearDown after a failed ASSERT as well.
    DoneTranslation();
    TranslationMapFile = saved_[0], LanguageFile = saved_[1], SettingsFileName = saved_[2];
    ExeFolder = saved_[3], ExeFileName = saved_[4], UserDataFolder = saved_[5];
    LanguageCode.clear(), ActiveLanguageCode.clear(), LogFileName.clear();
    std::filesystem::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text)
  {
    const auto path = dir_ / name;
    // Binary mode keeps the \r\n of the given text as it is. The temporary stream is closed at the
    // end of the statement, so the file is complete when its path is returned, and an existing
    // file is overwritten.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
  std::vector<std::string> saved_;
};

// The loaded table's text for the string, its own text when the table has none.
std::string Text(const ResourceString& s)
{
  return TranslatedLoadResString(s.Identifier());
}

TEST_F(TranslationFiles, LoadsTextsAndKeepsOwnWhereTheTranslationCannotBeUsed)
{
  TranslationMapFile = kTranslationData + "map_plain.txt";
  LanguageFile = kTranslationData + "res_de.txt";
  ASSERT_TRUE(LoadTranslation());
  EXPECT_EQ(Text(SOpen),
            "\xC3\x96"
            "ffnen %s");
  EXPECT_EQ(Text(SEscapes), "Zeile \"eins\"\nzwei\tdrei\n");
  // Argument 0 is still the string and argument 1 the number; the explicit indexes change only the
  // order in which they are printed.
  EXPECT_EQ(Text(SReorder), "%1:d von %0:s") << "same arguments, same kinds: used";
  EXPECT_EQ(Text(SSaved), "Saved %s") << "placeholder count differs";
  EXPECT_EQ(Text(SFiles), "%d files in %s") << "kinds swapped: a number would be read as a string";
  EXPECT_EQ(Text(SWidth), "%*d items") << "the width argument would be read as the number";
  EXPECT_EQ(Text(SKeep), "Keep me") << "no translation given";
  // Both share the key "dup"; only the smaller identifier (SDupB, see
  // tests/data/translation/dup_expected.txt) takes it.
  ASSERT_LT(SDupB.Identifier(), SDupA.Identifier());
  EXPECT_EQ(Text(SDupB), "Doppelt");
  EXPECT_EQ(Text(SDupA), "Twice A");
  // An identifier that the table does not hold comes back as its decimal digits, not as an empty
  // text or an error.
  EXPECT_EQ(TranslatedLoadResString(12345), "12345");
  for (const auto& e : TranslationTable) EXPECT_FALSE(e.pending);
}

TEST_F(TranslationFiles, WholeTranslationRejected)
{
  struct Case {
    const char* what;
    std::string map, language;
  };
  const Case cases[] = {
      {"map of another version", kTranslationData + "map_other_version.txt",
       kTranslationData + "res_de.txt"},
      {"non-numeric identifier", kTranslationData + "map_bad_identifier.txt",
       kTranslationData + "res_de.txt"},
      {"[STRINGS] on the last line", kTranslationData + "map_plain.txt",
       kTranslationData + "res_strings_last.txt"},
      {"missing language file", kTranslationData + "map_plain.txt",
       kTranslationData + "res_none.txt"},
      {"missing map file", kTranslationData + "map_none.txt", kTranslationData + "res_de.txt"},
      {"no language", kTranslationData + "map_plain.txt", ""},
  };
  // The cases run one after another on the same globals, so each must leave the table empty: a
  // rejected translation may not keep a part of its entries.
  for (const auto& c : cases) {
    TranslationMapFile = c.map;
    LanguageFile = c.language;
    EXPECT_FALSE(LoadTranslation()) << c.what;
    EXPECT_TRUE(TranslationTable.empty()) << c.what;
  }
  std::ifstream plain(kTranslationData + "map_plain.txt", std::ios::binary);
  std::stringstream text;
  text << plain.rdbuf();
  // The version line is built from ProgramFileVersion() at run time, so this map still matches
  // after the program's version changes.
  TranslationMapFile = Write("map.txt", "version=" + ProgramFileVersion() + "\r\n" + text.str());
  LanguageFile = kTranslationData + "res_de.txt";
  EXPECT_TRUE(LoadTranslation()) << "map of this version";
}

TEST_F(TranslationFiles, StartUpRoutesEveryResourceStringAndSetsTheLog)
{
  // The name is composed of res_, the ExeFileName, the language code and .txt; with "morvane" and
  // "de" that is the file InitTranslation must find in ExeFolder.
  std::filesystem::copy_file(kTranslationData + "res_de.txt", dir_ / "res_morvane_de.txt");
  SettingsFileName = Write("settings.ini", "[General]\r\nLanguage=de\r\nLog=1\r\n");
  ExeFolder = dir_.string() + "/";
  ExeFileName = "morvane";
  UserDataFolder = dir_.string() + "/";
  TranslationMapFile = kTranslationData + "map_plain.txt";
  InitTranslation();
  EXPECT_EQ(ActiveLanguageCode, "de");
  EXPECT_EQ(LanguageFile, ExeFolder + "res_morvane_de.txt");
  // Asks str() instead of the table, as the program does. This works only between InitTranslation
  // and DoneTranslation; afterwards the string's own text is back.
  EXPECT_EQ(SOpen.str(),
            "\xC3\x96"
            "ffnen %s");
  EXPECT_EQ(SKeep.str(), "Keep me");
  EXPECT_EQ(LogFileName, UserDataFolder + "Settings/MorvaneLog.txt");
  DoneTranslation();
  EXPECT_EQ(SOpen.str(), "Open %s");

  // The same settings file is rewritten, so the second InitTranslation must read it afresh and
  // replace both the language file and the log name of the first run.
  SettingsFileName = Write("settings.ini", "[General]\r\nLanguage=../de\r\nLog=0\r\n");
  InitTranslation();
  EXPECT_EQ(LanguageFile, "") << "a language code is a plain name, never a path";
  EXPECT_EQ(SOpen.str(), "Open %s");
  EXPECT_EQ(LogFileName, "") << "logging off";
}

TEST(BareNumberStrings, ReadTheFixedText)
{
  // Zero, a small number and even the identifier of a declared string give the same fixed text,
  // and the arguments passed for formatting leave no trace in it.
  for (const int64_t identifier : {int64_t{0}, int64_t{65501}, SKeep.Identifier()}) {
    EXPECT_EQ(TranslatedLoadStr(identifier), "SysUtilsLoadStr");
    EXPECT_EQ(TranslatedFmtLoadStr(identifier, {42, "x"}), "SysUtilsLoadStr");
  }
}

TEST(FormatPlaceholders, KindAndArgumentMustMatch)
{
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Compared are the arguments read and their kinds, not the spelling: %x and %d both read an
  // integer, %.2f and %8.3g both a floating-point number. Two uses of argument 0 as a string equal
  // one use, while "%0:s %0:d" fails even against itself because argument 0 would be of two kinds.
  // The percent sign in "50% done" is plain text, but a lone % does not match %s.
  const Case cases[] = {
      {"%d of %s", "%d von %s", true},
      {"%d of %s", "%s von %d", false},
      {"%s of %d", "%1:d von %0:s", true},
      {"%.2f mm", "%8.3g mm", true},
      {"%x", "%d", true},
      {"%d", "%f", false},
      {"%d", "%s", false},
      {"%*d", "%d", false},
      {"%-10s|", "%s|", true},
      {"100%% %s", "%s 100%%", true},
      {"%s", "%s %s", false},
      {"%0:s %0:s", "%s", true},
      {"%0:s %0:d", "%0:s %0:d", false},
      {"50% done", "50% fertig", true},
      {"50% done", "50 %s fertig", false},
      {"%s", "%", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameFormatPlaceholders(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Clearing the top bit turns the leading AF (1010 1111) into 2F (0010 1111), so the identifier is
// not negative as an int64_t.
TEST(ResourceStrings, IdentifierIsTheNameHash)
{
  // FNV-1a 64 of "a" is AF63DC4C8601EC8C; the sign bit cleared.
  EXPECT_EQ(ResourceString::IdentifierOfName("a"), 0x2F63DC4C8601EC8Cll);
  bool found = false;
  // Compared by address: All() must list the declared object itself, and a copy with the same text
  // would not do.
  for (const ResourceString* s : ResourceString::All()) found |= s == &SKeep;
  EXPECT_TRUE(found);
}

}  // namespace
