/*
 * Checks the folder copy, the pattern delete, the size query and the control character replacement
 * against real files in temporary folders. Touch lays out the files, and Names and Read look at
 * what is on disk afterwards, so results are judged by the file system as well as by return codes.
 * The copy tests also read the log, which they redirect through the global LogFileName for the
 * length of one call.
 */
#include "framework/files/file_utils.h"

#include <cerrno>
#include <fstream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "framework/translation/log_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p, const std::string& content = "x")
{
  // The temporary stream is flushed and closed at the end of this statement, so the content is on
  // disk when Touch returns. The parent folder must exist: a failed open is not reported here.
  std::ofstream(p) << content;
}

// A set gives a fixed order to compare, since directory iteration has none. Sub-folders and links
// are listed by name but not entered.
std::set<std::string> Names(const fs::path& dir)
{
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

std::string Read(const fs::path& p)
{
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log lines without their date and time.
std::vector<std::string> LogTexts(const fs::path& log)
{
  std::vector<std::string> texts;
  std::ifstream in(log, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Drops the first two space-separated fields: "D T Copied file: x" becomes "Copied file: x".
    // With fewer than two spaces the inner find gives npos, npos + 1 wraps to 0, and the whole
    // line is kept.
    texts.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
  }
  return texts;
}

TEST(CopyFolderTree, CopiesOnlyMissingFilesAndLogsEachFile)
{
  TempFolder src, dst, logDir;
  Touch(src.Path() / "a.qxrx", "template a");
  Touch(src.Path() / "b.qxrx", "template b");
  fs::create_directories(src.Path() / "Icons/Small");
  Touch(src.Path() / "Icons/Small/i.png", "icon");
  Touch(src.Path() / "Icons/j.png", "icon j");
  Touch(dst.Path() / "a.qxrx", "edited by the user");
  fs::create_directory(dst.Path() / "Icons");
  Touch(dst.Path() / "Icons/j.png", "user icon");

  // LogFileName is restored before the first assertion, so a failing check cannot leave later
  // tests writing into a deleted folder.
  const std::string saved = LogFileName;
  LogFileName = (logDir.Path() / "log.txt").string();
  CopyFolderTree(src.Str() + "/", dst.Str() + "/");
  const std::vector<std::string> log = LogTexts(LogFileName);
  LogFileName = saved;

  EXPECT_EQ(Read(dst.Path() / "a.qxrx"), "edited by the user");
  EXPECT_EQ(Read(dst.Path() / "b.qxrx"), "template b");
  EXPECT_EQ(Read(dst.Path() / "Icons/j.png"), "user icon");
  EXPECT_EQ(Read(dst.Path() / "Icons/Small/i.png"), "icon");
  // Compared as a multiset because the order in which the files are visited is unspecified. A
  // skipped file is logged by its bare name, a copied one by its full source path.
  EXPECT_EQ(std::multiset<std::string>(log.begin(), log.end()),
            (std::multiset<std::string>{
                "File already exists: a.qxrx", "Copied file: " + src.Str() + "/b.qxrx",
                "File already exists: j.png", "Copied file: " + src.Str() + "/Icons/Small/i.png"}));
  for (const auto& e : fs::recursive_directory_iterator(dst.Path()))
    EXPECT_EQ(e.path().string().find(".part-"), std::string::npos) << e.path();
}

// A file standing where a sub-folder must go: its files fail with the system error
// (ENOTDIR), the rest is still copied.
TEST(CopyFolderTree, ErrorsAreLoggedAndTheCopyGoesOn)
{
  TempFolder src, dst, logDir;
  fs::create_directory(src.Path() / "Sub");
  Touch(src.Path() / "Sub/x.txt");
  Touch(src.Path() / "y.txt", "y");
  Touch(dst.Path() / "Sub", "a file, not a folder");

  const std::string saved = LogFileName;
  LogFileName = (logDir.Path() / "log.txt").string();
  CopyFolderTree(src.Str() + "/", dst.Str() + "/");
  const std::vector<std::string> log = LogTexts(LogFileName);
  LogFileName = saved;

  EXPECT_EQ(Read(dst.Path() / "y.txt"), "y");
  // Fatal on purpose: the two entries are indexed below. Their order is open, as either source
  // entry may come first.
  ASSERT_EQ(log.size(), 2u);
  const std::string failed =
      "*** Error " + std::to_string(ENOTDIR) + ". Failed to copy file: " + src.Str() + "/Sub/x.txt";
  EXPECT_TRUE(log[0] == failed || log[1] == failed) << log[0] << " | " << log[1];
}

// The folder mixes plain, extensionless and hidden files, a sub-folder with content, and a link to
// a folder outside. A delete that followed the link would remove precious.ply.
class ShellDeleteFilesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Touch(dir_.Path() / "a.ply");
    Touch(dir_.Path() / "b.obj");
    Touch(dir_.Path() / "noext");
    Touch(dir_.Path() / ".hidden");
    fs::create_directory(dir_.Path() / "sub");
    Touch(dir_.Path() / "sub" / "inner.ply");
    fs::create_directory(outside_.Path() / "keep");
    Touch(outside_.Path() / "keep" / "precious.ply");
    fs::create_directory_symlink(outside_.Path() / "keep", dir_.Path() / "link");
  }
  TempFolder dir_, outside_;
};

TEST_F(ShellDeleteFilesTest, AllFilesLeaveFoldersAndNeverFollowLinks)
{
  // "*.*" also takes names without a dot and hidden ones, and the link itself goes as a file does;
  // only the real folder stays.
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "*.*", false), 0);
  EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"sub"}));
  EXPECT_TRUE(fs::exists(dir_.Path() / "sub" / "inner.ply"));
  EXPECT_TRUE(fs::exists(outside_.Path() / "keep" / "precious.ply"));

  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "*", true), 0);
  EXPECT_TRUE(Names(dir_.Path()).empty());
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "*.*", false), 0);  // nothing left to match
}

TEST_F(ShellDeleteFilesTest, PatternAndPlainNames)
{
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "*.ply", false), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "a.ply"));
  EXPECT_TRUE(fs::exists(dir_.Path() / "sub" / "inner.ply"));  // no recursion into folders
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "b.obj", false), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "b.obj"));
  // A plain name that is missing gives ENOENT, while a pattern matching nothing gives 0.
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "b.obj", false), ENOENT);
  // Naming a folder with folder removal off counts as success, yet leaves it in place.
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "sub", false), 0);
  EXPECT_TRUE(fs::exists(dir_.Path() / "sub"));
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "sub", true), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "sub"));
}

TEST_F(ShellDeleteFilesTest, NamesReachingOutsideTheFolderAreRefused)
{
  // Folder removal is on here, so only the refusal keeps "sub" and the parent folder from being
  // deleted.
  for (const char* name : {"", ".", "..", "../keep", "sub/inner.ply", "/etc"})
    EXPECT_EQ(ShellDeleteFiles(dir_.Str(), name, true), EINVAL) << name;
  EXPECT_TRUE(fs::exists(dir_.Path() / "sub" / "inner.ply"));
  EXPECT_EQ(ShellDeleteFiles((dir_.Path() / "missing").string(), "*", false), ENOENT);
}

TEST(FileUtils, FileSizeByName)
{
  TempFolder dir;
  Touch(dir.Path() / "five", "12345");
  EXPECT_EQ(FileSizeByName((dir.Path() / "five").string()), 5);
  // Missing files and folders both give 0, so a caller cannot tell them from an empty file.
  EXPECT_EQ(FileSizeByName((dir.Path() / "missing").string()), 0);
  EXPECT_EQ(FileSizeByName(dir.Str()), 0);
}

TEST(FileUtils, ControlCharsToSpacesKeepsLength)
{
  // Each byte below 0x20 becomes one space, so "\r\n" gives two. 0x7F and the UTF-8 bytes of a
  // non-ASCII letter pass unchanged.
  EXPECT_EQ(ControlCharsToSpaces("a\tb\r\nc\x1F\x7F\xC3\xA9"), "a b  c \x7F\xC3\xA9");
  // The explicit length carries the NUL into the string; from the bare literal it would end after
  // "x".
  EXPECT_EQ(ControlCharsToSpaces(std::string("x\0y", 3)), "x y");
}

}  // namespace
