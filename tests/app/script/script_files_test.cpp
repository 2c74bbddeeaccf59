// Script files opened and saved through the Code Editor's commands: what the file holds
// comes back character for character, and no character is lost on saving.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QTabWidget>

#include "app/settings/settings_values.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "script_window_fixture.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class ScriptFilesTest : public ScriptWindowTest {
protected:
  QAction* Command(const char* name) { return Window().findChild<QAction*>(QLatin1String(name)); }

  // Opens the file through "Open..." and its file dialog.
  void Open(const std::string& file)
  {
    WhenModalShown([this, file](QWidget* dialog) {
      if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
        folders_.push_back(chooser->directory().absolutePath());
        ChooseFile(*chooser, QString::fromStdString(file));
      }
    });
    Command("ActionFileOpen")->trigger();
  }

  // Saves the active tab under the file through "Save As..." and its file dialog.
  void SaveAs(const std::string& file)
  {
    WhenModalShown([this, file](QWidget* dialog) {
      if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
        folders_.push_back(chooser->directory().absolutePath());
        ChooseFile(*chooser, QString::fromStdString(file));
      }
    });
    Command("ActionFileSaveAs")->trigger();
  }

  // Replaces the active tab's text by pasting it (UTF-8) through "Paste".
  void PasteOver(const std::string& text)
  {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    Editor().SelectAllText();
    Command("ActionPaste")->trigger();
  }

  std::vector<QString> folders_;  // where the file dialogs opened
};

// A UTF-8 file without byte-order mark reads as UTF-8 (not "cafÃ©") and is written back
// as it came; a Windows-1252 file (é is the byte E9, no UTF-8) reads as Windows-1252 and
// stays so while it can, and becomes UTF-8 with its mark once it holds "π", which
// Windows-1252 lacks, instead of writing "?".
TEST_F(ScriptFilesTest, FilesReadAsWhatTheyHoldAndSavingLosesNoCharacter)
{
  const std::string cafe = "writeln('caf\xC3\xA9')";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"utf8.pas", "begin\r\n" + cafe + "\r\nend.\r\n"},
      {"ansi.pas", "begin\r\nwriteln('caf\xE9')\r\nend.\r\n"},
  };
  for (const Case& c : cases) {
    const std::string file = folder_.File(c.name);
    WriteFileAtomically(file, c.bytes);
    Open(file);
    ASSERT_EQ(Window().PageCaption(Window().Tabs().currentIndex()), c.name);
    EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"begin", cafe, "end."})) << c.name;
    EXPECT_EQ(Trigger(Command("ActionFileSave")).title, QString()) << c.name;
    EXPECT_EQ(ReadWholeFile(file), c.bytes) << c.name;
  }

  const std::string pi = "begin\r\nwriteln('caf\xC3\xA9 \xCF\x80')\r\nend.";
  PasteOver(pi);
  EXPECT_EQ(Trigger(Command("ActionFileSave")).title, QString());
  EXPECT_EQ(ReadWholeFile(folder_.File("ansi.pas")), kBom + pi + "\r\n");
}

// A new script is written as UTF-8 with its byte-order mark, and reads back the same.
TEST_F(ScriptFilesTest, ANewScriptIsSavedInUtf8)
{
  // The file dialogs open in the data folder.
  const std::string savedData = DataFilePath;
  DataFilePath = folder_.Str();
  const std::string text = "begin\r\nwriteln('\xCF\x80 \xE2\x89\x88 3.14159, caf\xC3\xA9')\r\nend.";
  Window().ActionFileNew->trigger();
  PasteOver(text);
  const std::string file = folder_.File("new.pas");
  SaveAs(file);
  EXPECT_EQ(ReadWholeFile(file), kBom + text + "\r\n");
  const std::vector<std::string> lines = Editor().Lines();
  Open(file);
  EXPECT_EQ(Window().Tabs().count(), 3);
  EXPECT_EQ(Editor().Lines(), lines);
  DataFilePath = savedData;
  const QString data = QDir(QString::fromStdString(folder_.Str())).absolutePath();
  EXPECT_EQ(folders_, (std::vector<QString>{data, data}));
}

// The scripts remembered in the settings open at the main window's first show; one that
// cannot be read is skipped and leaves no tab claiming it, whether it comes first (into
// the untitled tab) or after a script that opened.
class StartupScriptsTest : public MainWindowTest {
protected:
  void SetUp() override {}
  void TearDown() override
  {
    MainWindowTest::TearDown();
    StartupScripts = saved_;
  }

  TScriptForm& Window() { return form_->ScriptWindow(); }

  const std::vector<std::string> saved_ = StartupScripts;
};

TEST_F(StartupScriptsTest, AScriptThatCannotBeReadIsSkippedWithoutATab)
{
  const std::string present = folder_.File("present.pas");
  const std::string missing = folder_.File("missing.pas");
  WriteFileAtomically(present, "begin\r\nwriteln(1)\r\nend.\r\n");
  for (const std::vector<std::string>& scripts :
       {std::vector<std::string>{missing, present}, std::vector<std::string>{present, missing}}) {
    form_ = std::make_unique<FixtureMainForm>();
    StartupScripts = scripts;
    form_->show();
    QApplication::processEvents();
    ASSERT_EQ(Window().Tabs().count(), 1) << scripts[0];
    EXPECT_EQ(Window().PageCaption(0), "present.pas") << scripts[0];
    EXPECT_EQ(Window().ActiveCombo().Editor().Lines(),
              (std::vector<std::string>{"begin", "writeln(1)", "end."}));
    form_.reset();
  }
}

}  // namespace
