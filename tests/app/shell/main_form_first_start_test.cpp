// A new user's first steps through the main window: the user's folders and the shipped
// template after the first start, and the commands that have nothing to work with yet
// saying so.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands/patient_browser.h"
#include "app/commands/patient_open.h"
#include "app/commands/template_names_combo.h"
#include "app/panels/xray_prop_dlg.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/scoped_env.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "support/command_defaults.h"
#include "support/read_all.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

// The title and text of the next message box, which is then closed.
struct TShownMessage {
  // Both stay empty when no box appears or a label isn't found, so a later comparison with the
  // expected text fails instead of reading a null label.
  QString title, text;
};
// Call this before triggering the command: a modal box holds up the trigger until it is closed, so
// a handler set afterwards would come too late. The callback keeps a reference to shown, which
// must therefore outlive the box.
void CloseNextMessage(TShownMessage& shown)
{
  WhenModalShown([&shown](QWidget* dialog) {
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction")))
      shown.title = title->text();
    if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("Content")))
      shown.text = text->text();
    // Ending the dialog here is what lets the trigger that opened it return to the test.
    if (auto* box = qobject_cast<QDialog*>(dialog)) box->done(8);
  });
}

// Every folder name the start sets, kept and given back.
class TProgramFoldersKept {
public:
  // Copies the current values in the order of All(), so construct it before anything assigns the
  // folder names.
  TProgramFoldersKept()
  {
    for (const std::string* name : All()) values_.push_back(*name);
  }
  ~TProgramFoldersKept()
  {
    const std::vector<std::string*> all = All();
    // Values are matched to variables by position alone, which works because All() lists the same
    // variables in the same order on both calls.
    for (size_t i = 0; i < all.size(); ++i) *all[i] = values_[i];
  }

private:
  // Pointers to the globals, so one list serves both saving and restoring. A folder name the start
  // sets but this list lacks would carry over into later tests.
  static std::vector<std::string*> All()
  {
    return {&UserDataFolder,
            &SettingsFileName,
            &TemplatesFolder,
            &TemplateIconsFolder,
            &RenderingFolder,
            &CommonDataFolder,
            &CommonDocumentsFolder,
            &ExeFileName,
            &ExeFolder,
            &TranslationMapFile,
            &TemplatePath,
            &DataFilePath,
            &ImagePath,
            &RenderingPath,
            &IconPath,
            &SegLibraryPath,
            &LogFileName};
  }
  std::vector<std::string> values_;
};

// The program's start in a fresh home: its folders as the program sets them, the shipped
// data where the program binary of this build finds it.
TEST(FirstStart, AFreshHomeGetsItsFoldersAndTheLateralCephTemplateThatNewDatasetOffers)
{
  // Locals are destroyed in reverse order: the folder names are put back first, then the
  // environment variables, and the temporary home goes last.
  TempFolder home;
  ScopedEnv homeVariable("HOME", home.Str().c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  TProgramFoldersKept keep;
  const PatientDefaultsKept defaults;
  ResetShellGlobals();
  InstallTestShellLinks();
  ResetSettingsValues();
  ResetPatientDefaults();
  // The documents folder is looked up under HOME, so the variable has to be set by now; the
  // assertion on UserDataFolder below confirms it took effect.
  InitProgramFolders(GetSpecialFolderPath(TSpecialFolder::Documents, false),
                     CommonAppDataFolderFor(MORVANE_BINARY), MORVANE_BINARY);
  // Built from UserDataFolder, so it must follow InitProgramFolders. It puts the log inside the
  // temporary home, where the copy message is looked for later.
  LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
  ASSERT_EQ(UserDataFolder, home.Str() + "/Documents/Zelk Morvane 4/");
  // With nothing there yet, the folders found after the window is shown must have been made by the
  // start itself.
  ASSERT_FALSE(std::filesystem::exists(UserDataFolder));

  {
    // The inner scope destroys the window before the defaults are restored and the shell globals
    // reset below.
    auto form = std::make_unique<FixtureMainForm>();
    form->show();
    QApplication::processEvents();
    for (const std::string& folder : {UserDataFolder, UserDataFolder + "Settings/", TemplatesFolder,
                                      TemplateIconsFolder, RenderingFolder})
      EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    const std::string shipped = TemplatesFolder + "Lateral ceph.qxrx";
    ASSERT_TRUE(std::filesystem::is_regular_file(shipped));
    EXPECT_EQ(ReadAll(shipped), ReadAll(CommonDocumentsFolder + "Templates/Lateral ceph.qxrx"));
    EXPECT_NE(ReadAll(LogFileName).find("Copied files from: " + CommonDocumentsFolder),
              std::string::npos)
        << ReadAll(LogFileName);

    // A patient, then "New Dataset...": the dialog proposes the shipped template.
    RegisterDatasetRecordKind();
    form->InstallShellLinks();
    // Points the patients file into the temporary home before the load command runs.
    RadiographSettings.defaultFile = home.Str() + "/Patients.xml";
    form->ProcessParameters("\"/loadcreate\" \"id:7\" \"n:Smith\" ", false);
    TOpenPatients& open = form->OpenPatients();
    ASSERT_NE(open.CurrentPatient, nullptr);
    QString proposed;
    // Set before the trigger because the dialog runs inside it. The handler for the second dialog
    // is in turn set before OK is clicked, since that click opens it. Rejecting the second dialog
    // leaves a dataset without a radiograph.
    WhenModalShown([&proposed](QWidget* dialog) {
      auto* properties = qobject_cast<TXRayPropDlg*>(dialog);
      if (!properties) return;
      proposed = properties->TypeNamesCB->currentText();
      // Then the question where the radiograph comes from: none yet.
      WhenModalShown([](QWidget* next) {
        if (auto* box = qobject_cast<QDialog*>(next)) box->reject();
      });
      properties->OKBtn->click();
    });
    form->Action(ActionId::ActionNew)->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Lateral ceph"));
    auto* dataset = dynamic_cast<TXRay*>(open.CurrentRadiograph);
    ASSERT_NE(dataset, nullptr);
    ASSERT_NE(dataset->xRType, nullptr);
    EXPECT_EQ(dataset->xRType->name, "Lateral ceph");
    // The point count shows that the template's contents were loaded, not just its name.
    EXPECT_EQ(dataset->Points.size(), 18u);
    // "/forcecloseall" still asks about saving; Cancel closes all the same.
    AnswerModals([&form] { form->ProcessParameters("\"/forcecloseall\" ", false); },
                 [](QWidget* dialog) {
                   // Queued, so the rejection runs from the event loop after this handler has
                   // returned, not in the middle of it.
                   if (auto* box = qobject_cast<QDialog*>(dialog))
                     QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
                 });
    EXPECT_EQ(open.CurrentPatient, nullptr);
  }
  defaults.Restore();
  ResetShellGlobals();
  InstallTestShellLinks();
  ResetSettingsValues();
  ResetPatientDefaults();
}

class MainFormNothingYet : public MainWindowTest {};

TEST_F(MainFormNothingYet, HelpAndTheUpdateCheckSayWhatIsMissing)
{
  // The trailing slash matters: "index.html" is appended directly to form the path that the
  // message must name.
  HelpFileName = folder_.Str() + "/help/";
  TShownMessage help;
  CloseNextMessage(help);
  Form().Action(ActionId::ActionHelpContents)->trigger();
  EXPECT_EQ(help.title, QStringLiteral("The help pages are not installed."));
  EXPECT_TRUE(help.text.contains(QString::fromStdString(HelpFileName + "index.html")))
      << help.text.toStdString();

  struct THostCase {
    const char* host;
    const char* title;
    const char* names;
  };
  // An empty host must name the setting to fill in, while "no host/" must be quoted back to the
  // user. Each pass sets its own handler, as one handler deals with one box.
  for (const THostCase& c :
       {THostCase{"", "No update host is set.", "\"Update Host\" in section \"General\""},
        THostCase{"no host/", "The update host is not usable.", "\"no host/\""}}) {
    GeneralSettings.updateHost = c.host;
    TShownMessage update;
    CloseNextMessage(update);
    Form().Action(ActionId::ActionGetLatestVersion)->trigger();
    EXPECT_EQ(update.title, QString::fromUtf8(c.title)) << c.host;
    EXPECT_TRUE(update.text.contains(QString::fromUtf8(c.names))) << update.text.toStdString();
  }
}

TEST_F(MainFormNothingYet, OpenPatientWithoutThePatientsFileShowsTheEmptyBrowserWithoutAnError)
{
  const PatientDefaultsKept defaults;
  Form().InstallShellLinks();
  // The folder name is only a prefix here; what the test needs is a default file that does not
  // exist.
  RadiographSettings.defaultFile = UserDataFolder + "Sample.xml";  // never made
  std::vector<std::string> shown;
  WhenModalShown([&shown](QWidget* dialog) {
    shown.push_back(dialog->objectName().toStdString());
    if (auto* browser = qobject_cast<TOpenXRayDlg*>(dialog)) {
      shown.push_back("listing \"" + browser->FFileName + "\"");
      browser->reject();
    } else if (auto* box = qobject_cast<QDialog*>(dialog)) {
      // Reached only if something other than the browser opens first, such as an error box. It is
      // closed and the next dialog rejected, so the test fails on the recorded names instead of
      // hanging.
      box->done(8);
      WhenModalShown([](QWidget* next) { qobject_cast<QDialog*>(next)->reject(); });
    }
  });
  Form().Action(ActionId::ActionOpenPatient)->trigger();
  // Exactly these two entries mean that the browser was the first dialog and that its file name
  // was empty, not the name of the absent file.
  EXPECT_EQ(shown, (std::vector<std::string>{"OpenXRayDlg", "listing \"\""}));
  defaults.Restore();
}

}  // namespace
