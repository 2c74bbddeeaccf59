#include "app/commands/linked_files.h"

#include <filesystem>

#include "app/commands/patient_open.h"
#include "command_test_support.h"
#include "fake_file_questions.h"
#include "framework/program/program_folders.h"

namespace {

class LinkedFiles : public CommandTest {
protected:
  // An empty file at the path below the work folder, its folders made.
  std::string Touch(const std::string& relative)
  {
    const std::filesystem::path p = work.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    Write(p.string(), "x");
    return p.string();
  }
  TTestLinkedObject& Linked(const std::string& fileName)
  {
    TTestLinkedObject& o = AddObject(Open("1", "A"), "");
    o.fileName = fileName;
    return o;
  }
  std::string Img() { return work.Str() + "/Img/"; }
  TFakeFileQuestions files;
};

// A file stored on another machine as C:\Old\Pat\a.png is looked for under the image
// folder with ever shorter tails of its folder, the first that exists winning.
TEST_F(LinkedFiles, MovedFileIsFoundUnderTheImageFolderByTheLongestTailFirst)
{
  struct Case {
    std::vector<std::string> present;
    std::string expected;  // relative to the work folder; empty: not found
  };
  const Case cases[] = {
      {{"Img/Old/Pat/a.png", "Img/Pat/a.png", "Img/a.png"}, "Img/Old/Pat/a.png"},
      {{"Img/Pat/a.png", "Img/a.png"}, "Img/Pat/a.png"},
      {{"Img/a.png"}, "Img/a.png"},
      {{"Img/Other/a.png", "Img/a.png/x"}, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(work.Path() / "Img");
    std::filesystem::create_directories(work.Path() / "Img");
    for (const std::string& f : c.present) Touch(f);
    TTestLinkedObject& o = Linked("C:\\Old\\Pat\\a.png");
    const std::string found = CheckLinkedFileName(o, Img());
    EXPECT_EQ(found, c.expected.empty() ? "" : work.Str() + "/" + c.expected) << c.present[0];
    // The same without the trailing separator of the image folder.
    EXPECT_EQ(CheckLinkedFileName(o, work.Str() + "/Img"),
              c.expected.empty() ? "" : work.Str() + "/" + c.expected);
  }
}

TEST_F(LinkedFiles, StoredPathAndBareNamesAreTriedAsTheyStand)
{
  const std::string here = Touch("Here/b.png");
  Touch("Img/b.png");
  EXPECT_EQ(CheckLinkedFileName(Linked(here), Img()), here);
  EXPECT_EQ(CheckLinkedFileName(Linked("b.png"), Img()), Img() + "b.png");
  EXPECT_EQ(CheckLinkedFileName(Linked("c.png"), Img()), "");
  EXPECT_EQ(CheckLinkedFileName(Linked(""), Img()), "");
  EXPECT_EQ(CheckLinkedFileName(Linked("/some/folder/"), Img()), "");
}

TEST_F(LinkedFiles, GivingUpTheSearchFailsAndKeepsTheStoredName)
{
  ImagePath = Img();
  TTestLinkedObject& o = Linked("/gone/away/m.ply");
  // Cancel at the question, then cancel in the file dialog.
  for (bool searchAnswer : {false, true}) {
    files.yesAnswers = {searchAnswer};
    files.asked.clear();
    std::string dialogFolder;
    EXPECT_FALSE(CheckGetLinkedFileName(o, files, dialogFolder));
    EXPECT_EQ(o.fileName, "/gone/away/m.ply");
    EXPECT_EQ(files.asked.front(),
              "Could not find file. Do you want to search for the file yourself?");
  }
  EXPECT_EQ(files.texts.back(),
            "Tried to load file:\r\nm.ply\r\n\r\nbut could not find it in the specified "
            "folder:\r\n/gone/away/\r\n\r\nor in the default folder:\r\n" +
                Img());
  EXPECT_EQ(files.asked.back(), "Select file");
  EXPECT_EQ(files.dialogProposed, "m.ply");
  EXPECT_EQ(ImagePath, Img());
}

TEST_F(LinkedFiles, PickedFileIsStoredAndItsFolderOfferedAsTheImageFolder)
{
  ImagePath = Img();
  const std::string picked = Touch("Elsewhere/m.png");
  // The file dialog opens in "BMP Path" the first time, then where the user picked.
  std::string dialogFolder;
  for (bool takeFolder : {false, true}) {
    TTestLinkedObject& o = Linked("m.png");
    files.yesAnswers = {true, takeFolder};
    files.openFile = picked;
    const std::string opensIn = dialogFolder.empty() ? Img() : dialogFolder;
    EXPECT_TRUE(CheckGetLinkedFileName(o, files, dialogFolder));
    EXPECT_EQ(files.dialogFolder, opensIn);
    EXPECT_EQ(dialogFolder, work.Str() + "/Elsewhere/");
    EXPECT_EQ(o.fileName, picked);
    EXPECT_EQ(files.asked.back(), "Do you want this folder:\r\n" + work.Str() +
                                      "/Elsewhere/\r\nto be the default image folder?");
    EXPECT_EQ(ImagePath, takeFolder ? work.Str() + "/Elsewhere/" : Img());
  }
  // Found silently: nothing is asked.
  files.asked.clear();
  TTestLinkedObject& o = Linked("/old/place/m.png");
  EXPECT_TRUE(CheckGetLinkedFileName(o, files, dialogFolder));
  EXPECT_EQ(o.fileName, picked);
  EXPECT_TRUE(files.asked.empty());
}

}  // namespace
