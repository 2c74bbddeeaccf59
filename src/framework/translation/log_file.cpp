#include "framework/translation/log_file.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "framework/program/program_folders.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/text_lines.h"

std::string LogFileName;

namespace {

std::mutex g_logLock;

}  // namespace

void WriteLog(const std::string& fileName, const std::string& text)
{
  if (fileName.empty()) return;
  const TDateTime now = Now();
  const std::string line = FormatDateTime("yyyy-mm-dd", now, FileFormatSettings) + " " +
                           FormatDateTime("hh:mm:ss.zzz", now, FileFormatSettings) + " " + text;
  const std::lock_guard lock(g_logLock);
  std::error_code ec;
  const std::filesystem::path path(fileName);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const bool fresh = text == "START LOG" || !std::filesystem::exists(path, ec);
  std::ofstream out(path, std::ios::binary | (fresh ? std::ios::trunc : std::ios::app));
  out << Utf8ToAnsi(line) << "\r\n";
}

int ReadLogSetting()
{
  std::vector<std::string> lines;
  if (!ReadTextFileLines(SettingsFileName, lines)) return 1;
  int32_t value = 1;
  return TryStrToInt(IniReadString(lines, "General", "Log", "1"), value) ? value : 1;
}
