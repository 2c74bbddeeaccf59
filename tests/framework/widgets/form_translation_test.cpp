/*
 * Checks that creating a form fills in texts from the active language file. The fixture writes a
 * small file, points the LanguageFile and LogFileName globals at its folder, and each test then
 * creates a form and compares its texts and the log. Both globals must be set before CreateForm,
 * since translation runs during creation. The .moc include at the end is needed because a class
 * with Q_OBJECT is defined in a .cpp file.
 */
#include "framework/widgets/form_translation.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/translation/log_file.h"
#include "framework/translation/translation.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/kz_expand_panel.h"

namespace {

// The object names set here are the elements of the dotted paths in the language file, so a name
// and its path must change together. The section is found by the class name, TTranslatedForm,
// while the paths start with the object name, TranslatedForm.
class TTranslatedForm : public TBaseForm {
  Q_OBJECT
public:
  TTranslatedForm()
  {
    setObjectName(QStringLiteral("TranslatedForm"));
    setWindowTitle(QStringLiteral("Options"));
    auto* group = new QGroupBox(QStringLiteral("View"), this);
    group->setObjectName(QStringLiteral("ViewGroup"));
    // The label's parent is the group box, yet its path is TranslatedForm.SizeLabel without
    // ViewGroup: nested components are addressed directly from the form.
    label = new QLabel(QStringLiteral("Size"), group);
    label->setObjectName(QStringLiteral("SizeLabel"));
    button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("OKBtn"));
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("UnitCombo"));
    combo->addItems({QStringLiteral("mm"), QStringLiteral("pixels")});
    action = new QAction(QStringLiteral("Open"), this);
    action->setObjectName(QStringLiteral("ActionOpen"));
    panel = new TkzExpandPanel(this);
    panel->setObjectName(QStringLiteral("LightPanel"));
    menu = new QMenu(QStringLiteral("View"), this);
    menu->setObjectName(QStringLiteral("MenuView"));
  }
  QLabel* label;
  QPushButton* button;
  QComboBox* combo;
  QAction* action;
  TkzExpandPanel* panel;
  QMenu* menu;
};

// A language file in a temporary folder, made the active one for the test's duration.
class LanguageFileFixture : public ::testing::Test {
protected:
  // Call this before CreateForm. Binary mode keeps the CRLF line ends and UTF-8 bytes exactly as
  // given, and the process id in the folder name keeps test processes running side by side apart.
  void Write(const std::string& text)
  {
    folder_ =
        std::filesystem::temp_directory_path() / ("widgets_lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const auto path = folder_ / "res_Morvane_de.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a form reads it.
    std::ofstream(path, std::ios::binary) << text;
    LanguageFile = path.string();
    LogFileName = (folder_ / "MorvaneLog.txt").string();
  }
  // Returns an empty string when no log was written, so searches in it simply find nothing.
  std::string Log() const
  {
    std::ifstream in(folder_ / "MorvaneLog.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The two names are globals shared by the whole test process; left set, they would point later
  // tests at a deleted folder.
  void TearDown() override
  {
    LanguageFile.clear();
    LogFileName.clear();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(LanguageFileFixture, DottedPathsReachComponentsAndProperties)
{
  // Some literals are split after a \x escape because the escape takes in every hex digit that
  // follows: without the split, the "e" after \x9F would become part of the number.
  Write(
      "[STRINGS]\r\n"
      "SOther=Anderes\r\n"
      "[TTranslatedForm]\r\n"
      "TranslatedForm.Caption=Optionen\r\n"
      "TranslatedForm.SizeLabel.Caption=Gr\xC3\xB6\xC3\x9F"
      "e\r\n"
      "TranslatedForm.OKBtn.Hint=\xC3\x9C"
      "bernehmen\r\n"
      "TranslatedForm.ViewGroup.Caption=Ansicht\r\n"
      "TranslatedForm.UnitCombo.Items.Strings[1]=Pixel\r\n"
      "TranslatedForm.ActionOpen.Caption=\xC3\x96"
      "ffnen\r\n"
      "TranslatedForm.LightPanel.ButtonCaption=Licht\r\n"
      "TranslatedForm.MenuView.Caption=&Ansicht\r\n"
      "TranslatedForm.Missing.Caption=ignored\r\n"
      "TranslatedForm.UnitCombo.Items.Strings[7]=out of range\r\n"
      "TranslatedForm.UnitCombo.Items=no index\r\n"
      "TranslatedForm.OKBtn.Font.Caption=Ja\\n\r\n"
      "[TOtherForm]\r\n"
      "TranslatedForm.Caption=wrong section\r\n");
  std::unique_ptr<TTranslatedForm> form(CreateForm<TTranslatedForm>());
  form->AfterConstruction();  // a second call changes nothing

  EXPECT_EQ(form->windowTitle(), QStringLiteral("Optionen"));
  EXPECT_EQ(form->label->text(), QStringLiteral("Größe"));
  EXPECT_EQ(form->button->toolTip(), QStringLiteral("Übernehmen"));
  EXPECT_EQ(form->findChild<QGroupBox*>(QStringLiteral("ViewGroup"))->title(),
            QStringLiteral("Ansicht"));
  EXPECT_EQ(form->combo->itemText(0), QStringLiteral("mm"));
  EXPECT_EQ(form->combo->itemText(1), QStringLiteral("Pixel"));
  EXPECT_EQ(form->action->text(), QStringLiteral("Öffnen"));
  EXPECT_EQ(form->panel->ButtonCaption(), QStringLiteral("Licht"));
  EXPECT_EQ(form->panel->HeaderButton()->text(), QStringLiteral("Licht"));
  // A menu's caption is the title its item shows, not the caption of its popup window.
  EXPECT_EQ(form->menu->title(), QStringLiteral("&Ansicht"));
  // A non-string property is stepped over: the next element applies to the same object;
  // values are used unchanged (no escapes).
  EXPECT_EQ(form->button->text(), QStringLiteral("Ja\\n"));

  const std::string log = Log();
  EXPECT_NE(log.find("TranslatedForm - Translation: start ["), std::string::npos);
  EXPECT_NE(log.find("TranslatedForm - Translation: end"), std::string::npos);
  // Searches again from one past the first "start". Had the first search found nothing, npos + 1
  // would wrap to 0 and this would pass, so the check for the start line above is needed too.
  EXPECT_EQ(log.find("start", log.find("start") + 1), std::string::npos);  // translated once
}

TEST_F(LanguageFileFixture, WithoutALanguageFileTheDesignTextsStay)
{
  Write("");
  // Cleared after Write, which is still needed for the folder and the log name: the log must be
  // writable to receive the "nil" line.
  LanguageFile.clear();
  std::unique_ptr<TTranslatedForm> form(CreateForm<TTranslatedForm>());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Options"));
  EXPECT_NE(Log().find("TranslatedForm - Translation: language resource file: nil"),
            std::string::npos);
}

}  // namespace

#include "form_translation_test.moc"
