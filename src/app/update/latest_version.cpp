/*
 * Cuts the version out of the downloaded text, splits it and the program's own version into four
 * numbers, and compares them from left to right. Each outcome travels in the returned structure,
 * so showing it is left to the caller.
 */
#include "app/update/latest_version.h"

#include <vector>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/text/text_helpers.h"

namespace {

const ResourceString SNoVersionInfo{
    "update.SNoVersionInfo", "Could not get latest version information from Morvane website"};
const ResourceString SCheckConnection{"update.SCheckConnection", "Check your internet connection"};
const ResourceString SUnreadableVersion{
    "update.SUnreadableVersion",
    "Information received from website, but could not read the latest version number"};
const ResourceString SRunningLatest{"update.SRunningLatest",
                                    "You are running the latest version of Morvane."};

constexpr std::string_view kOpenTag = "<latestversion>";
constexpr std::string_view kCloseTag = "</latestversion>";

TReturnStruct Fatal(const std::string& title, const std::string& subtitle)
{
  return {rtFatal, EC_GetVersionInfoFail, title, subtitle};
}

// The four whole numbers of a version, or false.
bool VersionNumbers(const std::string& version, std::vector<int64_t>& numbers)
{
  // Cleared first because the caller's vector is filled part by part; after a false return it may
  // hold only the leading numbers.
  numbers.clear();
  for (const std::string& part : SplitQuoted(version, '.')) {
    int64_t number = 0;
    if (!TryStrToInt64(part, number)) return false;
    numbers.push_back(number);
  }
  // "1.2.3" parses but gives three numbers, so it is refused; the comparison relies on exactly
  // four.
  return numbers.size() == 4;
}

}  // namespace

TReturnStruct GetLatestVersionParse(const std::string& idStr, const std::string& ownVersion)
{
  if (idStr.empty()) return Fatal(SNoVersionInfo, SCheckConnection);
  const size_t open = idStr.find(kOpenTag);
  // Searching from the opening tag ignores an earlier stray closing tag and keeps the length
  // computed below from going negative.
  const size_t close = open == std::string::npos ? open : idStr.find(kCloseTag, open);
  if (close == std::string::npos) return Fatal(SUnreadableVersion, "");
  const std::string latest =
      Trim(idStr.substr(open + kOpenTag.size(), close - open - kOpenTag.size()));
  // A part that is not a whole number makes the version unreadable like a wrong count.
  std::vector<int64_t> latestParts, ownParts;
  if (!VersionNumbers(latest, latestParts) || !VersionNumbers(ownVersion, ownParts))
    return Fatal(SUnreadableVersion, "");
  for (size_t i = 0; i < 4; ++i)
    if (latestParts[i] != ownParts[i])
      return latestParts[i] > ownParts[i] ? TReturnStruct{rtTrue, EC_NoError, latest, ownVersion}
                                          : TReturnStruct{rtFalse, EC_NoError, SRunningLatest, ""};
  return {rtFalse, EC_NoError, SRunningLatest, ""};
}
