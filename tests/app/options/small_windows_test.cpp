/*
 * Tests three small parts of the options code: the language dialog and its locale table, the light
 * adjustment window, and the export of shaders to a folder. The language tests point the program's
 * folder and name at a temporary folder, while the light tests change global settings and count
 * the notifications that reach a test options host. Both fixtures work on globals, so they put
 * them back in TearDown. The shader tests write to temporary folders of their own and pass the
 * results to an external validator.
 */
#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_host.h"
#include "app/options/shader_export.h"
#include "app/settings/settings_values.h"
#include "fake_options_host.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"
#include "support/help_topics.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// Language selection.

class LanguageTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Saved before the two assignments below overwrite the globals; TearDown relies on the order,
    // folder first and file name second.
    saved_ = {ExeFolder, ExeFileName};
    ExeFolder = folder_.Str() + "/";
    ExeFileName = "morvane";
  }
  void TearDown() override
  {
    ExeFolder = saved_.first;
    ExeFileName = saved_.second;
  }
  void AddTranslation(const std::string& code)
  {
    // The stream is a temporary, so the file is closed by the end of the statement and exists in
    // full when FillList looks for it.
    std::ofstream(TranslationFileName(code)) << "[STRINGS]\n";
  }
  TempFolder folder_;
  std::pair<std::string, std::string> saved_;
};

TEST_F(LanguageTest, OnlyLocalesWithATranslationFileAreOffered)
{
  TSelectLangDlg dialog;
  dialog.FillList();
  // Without translation files the built-in English entry remains, and its code is the empty
  // string.
  ASSERT_EQ(dialog.ListBox1->count(), 1);
  EXPECT_EQ(dialog.ListBox1->item(0)->text(), QStringLiteral("English (United Kingdom) (default)"));
  EXPECT_EQ(dialog.SelectedLocaleExt(), "");

  AddTranslation("DEU");
  AddTranslation("QQQ");  // names no locale
  AddTranslation("DED");  // language and territory letters: no locale is named so
  // A link counts if it leads to a file: FRA points at the DEU file and is listed, while ITA below
  // points at nothing and is left out.
  std::filesystem::create_symlink(TranslationFileName("DEU"), TranslationFileName("FRA"));
  std::filesystem::create_symlink(folder_.Str() + "/missing", TranslationFileName("ITA"));
  dialog.FillList();
  // The default entry, DEU and FRA. The first call had already added the default entry, so a
  // refill that appended instead of starting over would give four.
  ASSERT_EQ(dialog.ListBox1->count(), 3);
  EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
  EXPECT_EQ(TranslationFileName("DEU"), folder_.Str() + "/res_morvane_DEU.txt");
  // In the order of the system's locales: German (0x0407) before French (0x040C).
  const std::pair<QString, std::string> expected[] = {{"German (Germany)", "DEU"},
                                                      {"French (France)", "FRA"}};
  // Row 0 is the default entry, so row 1 matches expected[0].
  for (int row = 1; row <= 2; ++row) {
    dialog.ListBox1->setCurrentRow(row);
    EXPECT_EQ(dialog.ListBox1->item(row)->text(), expected[row - 1].first);
    EXPECT_EQ(dialog.SelectedLocaleExt(), expected[row - 1].second);
  }
}

// The abbreviated language names the translation files are named after.
TEST(SystemLocaleTable, NamesTheTranslationFilesByAbbreviatedLanguageName)
{
  const std::pair<uint32_t, std::string> known[] = {
      {0x0407, "DEU"}, {0x0807, "DES"}, {0x0C07, "DEA"}, {0x040C, "FRA"}, {0x0C0C, "FRC"},
      {0x0C0A, "ESN"}, {0x080A, "ESM"}, {0x0410, "ITA"}, {0x0413, "NLD"}, {0x0409, "ENU"},
      {0x0809, "ENG"}, {0x0416, "PTB"}, {0x0816, "PTG"}, {0x0411, "JPN"}, {0x0804, "CHS"}};
  const std::vector<TSystemLocale>& locales = SystemLocales();
  for (const auto& [identifier, abbreviation] : known) {
    const auto locale = std::find_if(locales.begin(), locales.end(), [&](const TSystemLocale& l) {
      return l.identifier == identifier;
    });
    // Must be fatal, since the next line would otherwise dereference the end iterator.
    ASSERT_NE(locale, locales.end()) << identifier;
    EXPECT_EQ(locale->abbreviation, abbreviation);
  }
  std::set<std::string> names;
  for (size_t i = 0; i < locales.size(); ++i) {
    // insert reports false for a repeated name; two locales with one abbreviation would lead to
    // the same translation file.
    EXPECT_TRUE(names.insert(locales[i].abbreviation).second) << locales[i].abbreviation;
    if (i > 0) {
      // Strictly ascending, so identifiers are unique too, and the dialog's German before French
      // follows from this order.
      EXPECT_LT(locales[i - 1].identifier, locales[i].identifier);
    }
  }
}

// Light adjustment.

class LightTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    LightSettings = DefaultLightSettings;
    InstallTestOptionsHost();
    // Set after the install above, so that the callback lands on the host the window will notify.
    TestOptionsHost().onChildrenNotifyAmbientOcclusion = [this] { ++notified_; };
  }
  void TearDown() override
  {
    // The callback captures this fixture, which is destroyed after TearDown, so the host is
    // installed anew first.
    InstallTestOptionsHost();
    LightSettings = DefaultLightSettings;
    ResetSettingsValues();
    SpecularLight = true;
  }
  int notified_ = 0;
};

TEST_F(LightTest, ShowingChangesNothingAndTracksApplyAtOnce)
{
  LightSettings.fillLightIntensity = 40;
  AmbientOcclusionGamma = 20;
  SpecularLight = false;
  TLightAdjustFrm window;
  window.FormShow();
  EXPECT_EQ(window.DiffuseFillTB->value(), 40);
  EXPECT_EQ(window.AmbientOcclGammTB->value(), 20);
  EXPECT_FALSE(window.HighlightsCB->isChecked());
  // Filling a slider normally emits valueChanged; loading the window must not pass that on as a
  // change by the user.
  EXPECT_EQ(notified_, 0);
  EXPECT_EQ(LightSettings.fillLightIntensity, 40);

  window.GroundSkyTB->setValue(70);
  EXPECT_EQ(LightSettings.groundlightIntensity, 70);
  // Both values differ from the one before, as setValue emits nothing for an unchanged value.
  // Reading them back also shows that the track spans at least -50 to 50, since a slider clamps.
  for (int gamma : {-50, 50}) {
    window.AmbientOcclGammTB->setValue(gamma);
    EXPECT_EQ(AmbientOcclusionGamma, gamma);
  }
  // One for each gamma step; the ground light change adds none.
  EXPECT_EQ(notified_, 2);
  window.ShadowsCB->click();
  EXPECT_FALSE(ShadowSettings.showShadows);
}

TEST_F(LightTest, DefaultsRestoreTheDirectionsToo)
{
  LightSettings.lightHorizontalAngle = 10;
  LightSettings.fillLightVerticalAngle = 80;
  LightSettings.lightIntensity = 3;
  AmbientOcclusionGamma = -30;
  ShadowSettings.showShadows = false;
  TLightAdjustFrm window;
  window.DefBut->click();
  EXPECT_EQ(LightSettings, (TLightSettings{90, 15, 25, 25, 190, 15, 135, -20}));
  EXPECT_EQ(AmbientOcclusionGamma, 0);
  EXPECT_TRUE(ShadowSettings.showShadows);
  EXPECT_EQ(window.DiffuseTB->value(), 90);
  // The reset changes several values but notifies once.
  EXPECT_EQ(notified_, 1);
}

TEST_F(LightTest, F1OpensTheLightWindowsHelpTopic)
{
  const HelpTopics help;
  TLightAdjustFrm window;
  window.show();
  // Focus and key events need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.SkylightTB->setFocus();
  QTest::keyClick(window.SkylightTB, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{263});
}

// Shader export.

TEST(ShaderExport, ExportedShadersCompile)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/glslangValidator");
  TempFolder folder;
  // An older file of the same name, to show below that the export overwrites it.
  std::ofstream(folder.Path() / "Shader3.frag") << "stale";
  ASSERT_EQ(ExportShaders(folder.Str()), "");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    ++files;
    QProcess validator;
    // The validator picks the shader stage from the file extension.
    validator.start(QStringLiteral("/usr/bin/glslangValidator"),
                    {QString::fromStdString(entry.path().string())});
    ASSERT_TRUE(validator.waitForFinished(60000));
    EXPECT_EQ(validator.exitCode(), 0) << entry.path() << "\n"
                                       << validator.readAllStandardOutput().toStdString();
  }
  EXPECT_EQ(files, 50);
  // Binary mode keeps the line ends as written, which the check for a final carriage return and
  // line feed needs.
  std::ifstream replaced(folder.Path() / "Shader3.frag", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(replaced), {}};
  EXPECT_NE(text, "stale");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(ShaderExport, UnwritableFolderIsReported)
{
  TempFolder folder;
  // The export does not create the folder; a non-empty result is the error report.
  EXPECT_NE(ExportShaders(folder.Str() + "/missing"), "");
}

}  // namespace
