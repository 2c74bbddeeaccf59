#include "framework/program/program_folders.h"

#include <fstream>

#include <gtest/gtest.h>

#include "scoped_env.h"
#include "support/temp_folder.h"

namespace {

TEST(ProgramFolders, NamesFollowFromDocumentsCommonDataAndProgram)
{
  InitProgramFolders("/home/ann/Documents", "/usr/share", "/opt/morvane/bin/morvane");
  EXPECT_EQ(UserDataFolder, "/home/ann/Documents/Zelk Morvane 4/");
  EXPECT_EQ(SettingsFileName, "/home/ann/Documents/Zelk Morvane 4/Settings/MorvaneSettings.ini");
  EXPECT_EQ(TemplatesFolder, UserDataFolder + "Templates/");
  EXPECT_EQ(TemplateIconsFolder, UserDataFolder + "Templates/Icons/");
  EXPECT_EQ(RenderingFolder, UserDataFolder + "Rendering/");
  EXPECT_EQ(CommonDataFolder, "/usr/share/Zelk Software/Morvane/4.1/");
  EXPECT_EQ(CommonDocumentsFolder, "/usr/share/Zelk Software/Morvane/4.1/Documents/");
  EXPECT_EQ(ExeFileName, "morvane");
  EXPECT_EQ(ExeFolder, "/opt/morvane/bin/");
  EXPECT_EQ(TranslationMapFile, "/opt/morvane/bin/map_morvane.txt");

  EXPECT_EQ(TemplatePath, TemplatesFolder);
  EXPECT_EQ(DataFilePath, UserDataFolder);
  EXPECT_EQ(ImagePath, UserDataFolder);
  EXPECT_EQ(RenderingPath, RenderingFolder);
  EXPECT_EQ(IconPath, TemplateIconsFolder);
  EXPECT_EQ(SegLibraryPath, UserDataFolder);

  const auto keys = SettingsBackedFolders();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_STREQ(keys[0].key, "QXR Path");
  EXPECT_EQ(keys[0].path, &TemplatePath);
  EXPECT_STREQ(keys[1].key, "CSV Path");
  EXPECT_EQ(keys[1].path, &DataFilePath);
  EXPECT_STREQ(keys[2].key, "BMP Path");
  EXPECT_EQ(keys[2].path, &ImagePath);
  EXPECT_STREQ(keys[3].key, "Rendering Path");
  EXPECT_EQ(keys[3].path, &RenderingPath);

  InitProgramFolders("", "", "/apps/Morvane.bin");
  EXPECT_EQ(UserDataFolder, "/Zelk Morvane 4/");
  EXPECT_EQ(TranslationMapFile, "/apps/map_Morvane.txt");
}

TEST(ProgramFolders, DocumentsFolderFollowsUserDirs)
{
  TempFolder home;
  ScopedEnv h("HOME", home.Str().c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(GetSpecialFolderPath(TSpecialFolder::Documents, false), home.Str() + "/Documents");

  std::filesystem::create_directory(home.Path() / ".config");
  const struct {
    const char* line;
    std::string expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home.Str() + "/Dokumente"},
      {"  XDG_DOCUMENTS_DIR=\"/srv/docs/\"", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", home.Str() + "/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"", home.Str() + "/Documents"},
      {"# XDG_DOCUMENTS_DIR=\"/commented\"", home.Str() + "/Documents"},
  };
  for (const auto& c : cases) {
    std::ofstream(home.Path() / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          << c.line << "\n";
    EXPECT_EQ(GetSpecialFolderPath(TSpecialFolder::Documents, false), c.expected) << c.line;
  }

  TempFolder config2;
  std::ofstream(config2.Path() / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  ScopedEnv xdg("XDG_CONFIG_HOME", config2.Str().c_str());
  const std::string papers = GetSpecialFolderPath(TSpecialFolder::Documents, true);
  EXPECT_EQ(papers, home.Str() + "/Papers");
  EXPECT_TRUE(std::filesystem::is_directory(papers));
}

TEST(ProgramFolders, CommonDataIsTheDataFolderHoldingTheProgram)
{
  TempFolder a, b;
  const std::string dirs = "relative:" + a.Str() + "/:" + b.Str();
  ScopedEnv env("XDG_DATA_DIRS", dirs.c_str());
  EXPECT_EQ(GetSpecialFolderPath(TSpecialFolder::CommonAppData, false), a.Str());
  std::filesystem::create_directories(b.Path() / "Zelk Software/Morvane/4.1");
  EXPECT_EQ(GetSpecialFolderPath(TSpecialFolder::CommonAppData, false), b.Str());
}

// An installed program (prefix/bin/morvane) and the build tree (build/src/app/morvane) keep
// the shipped data in the "share" folder beside the program's folder.
TEST(ProgramFolders, CommonDataBesideTheProgramComesFirst)
{
  TempFolder prefix, system;
  ScopedEnv env("XDG_DATA_DIRS", system.Str().c_str());
  std::filesystem::create_directories(system.Path() / "Zelk Software/Morvane/4.1");
  const std::string program = prefix.Str() + "/bin/morvane";
  EXPECT_EQ(CommonAppDataFolderFor(program), system.Str());
  EXPECT_EQ(CommonAppDataFolderFor(""), system.Str());

  std::filesystem::create_directories(prefix.Path() / "share/Zelk Software/Morvane/4.1");
  EXPECT_EQ(CommonAppDataFolderFor(program), prefix.Str() + "/share");
  InitProgramFolders("/home/ann/Documents", CommonAppDataFolderFor(program), program);
  EXPECT_EQ(CommonDocumentsFolder, prefix.Str() + "/share/Zelk Software/Morvane/4.1/Documents/");
}

}  // namespace
