/*
 * Feeds texts and an own version number to GetLatestVersionParse and checks the struct it returns:
 * rtTrue for a newer version, rtFalse for the same or an older one, rtFatal for text it cannot
 * read. No network is involved.
 */
#include "app/update/latest_version.h"

#include <gtest/gtest.h>

namespace {

std::string File(const std::string& version)
{
  return "<qx><latestversion>" + version + "</latestversion></qx>";
}

TEST(LatestVersion, PartsCompareAsNumbersFromTheFirst)
{
  struct TCase {
    const char* latest;
    const char* own;
    TReturnType expected;
  };
  // 4.2 against 4.10 tells the two ways of comparing apart: as text 2 sorts after 10, as numbers
  // it is lower. The last case has blanks and line ends around the number, which must not reach
  // the title.
  for (const TCase& c :
       {TCase{"4.1.0.7", "4.1.0.12", rtFalse}, TCase{"5.0.0.0", "4.9.9.9", rtTrue},
        TCase{"4.2.0.0", "4.10.0.0", rtFalse}, TCase{"4.1.0.12", "4.1.0.12", rtFalse},
        TCase{"4.1.1.0", "4.1.0.99", rtTrue}, TCase{" \r\n 4.1.0.13\t", "4.1.0.12", rtTrue}}) {
    const TReturnStruct result = GetLatestVersionParse(File(c.latest), c.own);
    EXPECT_EQ(result.returnType, c.expected) << c.latest << " against " << c.own;
    if (c.expected == rtTrue) {
      EXPECT_EQ(result.subtitle, c.own);
      EXPECT_EQ(result.title.find_first_of(" \r\n\t"), std::string::npos);
    } else {
      EXPECT_EQ(result.title, "You are running the latest version of Morvane.");
    }
  }
}

TEST(LatestVersion, UnreadableTextsFailWithTheirMessages)
{
  const TReturnStruct empty = GetLatestVersionParse("", "4.1.0.0");
  EXPECT_EQ(empty.returnType, rtFatal);
  EXPECT_EQ(empty.errorCode, EC_GetVersionInfoFail);
  EXPECT_EQ(empty.title, "Could not get latest version information from Morvane website");
  EXPECT_EQ(empty.subtitle, "Check your internet connection");
  // A version needs exactly four numeric parts between an opening and a closing tag, in that
  // order.
  for (const std::string& text :
       {File("4.1.0"), File("4.1.0.0.1"), File("4.x.0.1"), File("4.1.0.-"),
        std::string("<latestversion>4.1.0.1"), std::string("</latestversion>4.1.0.1"),
        std::string("<html>Not here</html>")}) {
    const TReturnStruct result = GetLatestVersionParse(text, "4.1.0.0");
    EXPECT_EQ(result.returnType, rtFatal) << text;
    EXPECT_EQ(result.title,
              "Information received from website, but could not read the latest version number");
    EXPECT_EQ(result.subtitle, "");
  }
}

}  // namespace
