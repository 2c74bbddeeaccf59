/*
 * Checks the log writer by reading back the bytes it leaves on disk: a 24-character time stamp,
 * the text in Windows-1252 and CR LF for each line, with the text START LOG emptying the file
 * first.
 */
#include "framework/translation/log_file.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/text/format_settings.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, LinesAreDatedAnsiTextAndStartLogStartsAFreshFile)
{
  const auto dir =
      std::filesystem::temp_directory_path() / ("morvane_log_test_" + std::to_string(getpid()));
  // With the folder gone, WriteLog has to create both it and Settings.
  std::filesystem::remove_all(dir);
  const std::string file = (dir / "Settings" / "MorvaneLog.txt").string();

  WriteLog(file, "first");
  WriteLog(file, "M\xC3\xBCller \xE2\x82\xAC");
  std::string log = ReadBytes(file);
  const std::string sep(1, FileFormatSettings.TimeSeparator);
  const std::regex line("\\d{4}-\\d{2}-\\d{2} \\d{2}" + sep + "\\d{2}" + sep + "\\d{2}\\.\\d{3} ");
  // Two stamps (48), "first" (5), the second text (8 in Windows-1252, 11 in UTF-8) and two CR LF
  // pairs (4) make 65 bytes.
  ASSERT_EQ(log.size(), 2 * 24 + 5 + 8 + 4);
  EXPECT_TRUE(std::regex_match(log.substr(0, 24), line)) << log;
  EXPECT_EQ(log.substr(24, 7), "first\r\n");
  // Windows-1252: u diaeresis FC, euro 80.
  EXPECT_EQ(log.substr(31 + 24), "M\xFCller \x80\r\n");

  WriteLog(file, "START LOG");
  log = ReadBytes(file);
  EXPECT_EQ(log.substr(24), "START LOG\r\n");

  WriteLog("", "nowhere");
  std::filesystem::remove_all(dir);
}

}  // namespace
