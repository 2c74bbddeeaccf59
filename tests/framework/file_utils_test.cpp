#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>

#include "framework/file_utils.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p, const std::string& content = "x") { std::ofstream(p) << content; }

std::set<std::string> Names(const fs::path& dir)
{
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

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
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "b.obj", false), ENOENT);
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "sub", false), 0);
  EXPECT_TRUE(fs::exists(dir_.Path() / "sub"));
  EXPECT_EQ(ShellDeleteFiles(dir_.Str(), "sub", true), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "sub"));
}

TEST_F(ShellDeleteFilesTest, NamesReachingOutsideTheFolderAreRefused)
{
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
  EXPECT_EQ(FileSizeByName((dir.Path() / "missing").string()), 0);
  EXPECT_EQ(FileSizeByName(dir.Str()), 0);
}

TEST(FileUtils, ControlCharsToSpacesKeepsLength)
{
  EXPECT_EQ(ControlCharsToSpaces("a\tb\r\nc\x1F\x7F\xC3\xA9"), "a b  c \x7F\xC3\xA9");
  EXPECT_EQ(ControlCharsToSpaces(std::string("x\0y", 3)), "x y");
}

}  // namespace
