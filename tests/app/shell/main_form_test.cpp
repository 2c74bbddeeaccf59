/*
 * Drives the main window through creation, first show, commands and closing, while hooks behind it
 * count calls and give chosen answers in place of the settings, save and patient functions. The
 * fixture resets globals and moves the program's folders into a temporary one; Show then makes the
 * window and lets pending events run. Whatever creation or the first show reads must be set before
 * that. Tests act through actions, command-line texts or real input and read the result from the
 * console, the log, globals or the recorder. A derived fixture installs the real patient commands,
 * and a helper runs the program itself as a later start.
 */
#include "app/shell/main_form.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands/patient_browser.h"
#include "app/commands/patient_open.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/panels/object_tree.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/console_list_box.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "frame_counter.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/program/single_instance.h"
#include "framework/text/date_time.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/screen_ppi.h"
#include "platform/input/multiaxis_input.h"
#include "support/command_defaults.h"
#include "support/read_all.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

// A main window whose OpenGL set-up finds the context the test chooses.
class TestMainForm : public TMainForm {
public:
  // Both values are only stored here and reported later by SetupOpenGL. The version is written as
  // three digits: 330 stands for 3.3, and 300 shows in the console as 3.0.
  TestMainForm(bool ready, int32_t numVersion, std::vector<std::string> args = {})
      : TMainForm(std::move(args)), ready_(ready), numVersion_(numVersion)
  {}
  using TMainForm::OpenGLNumVersion;

protected:
  // The set-up is still pending when the constructor has finished. It could not run earlier with
  // this override, since a virtual call inside the base constructor does not reach a derived
  // class.
  void SetupOpenGL() override
  {
    OpenGLSetupPending = false;
    OpenGLReady = ready_;
    OpenGLNumVersion = numVersion_;
  }

private:
  bool ready_;
  int32_t numVersion_;
};

// Takes the https addresses the desktop is asked to open.
class BrowserStandIn : public QObject {
  Q_OBJECT
public:
  // Qt calls the slot by the name given here as text, so renaming Open breaks the link without a
  // compile error. The class also needs Q_OBJECT and the moc file included further down.
  BrowserStandIn() { QDesktopServices::setUrlHandler("https", this, "Open"); }
  // From here on https addresses go to the desktop again, so the object has to live for as long as
  // the test opens links.
  ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler("https"); }
  QList<QUrl> opened;

public Q_SLOTS:
  void Open(const QUrl& url) { opened << url; }
};

// Keeps what the hooks saw. settingsWrites holds the silent flag of each write in order, so its
// size is also the number of writes. userSaves is the answer given to the save question, with
// false standing for Cancel, and calls lists commands in the order they ran.
struct Recorder {
  int settingsReads = 0;
  std::vector<bool> settingsWrites;
  int asked = 0;
  bool userSaves = true;
  std::vector<std::string> calls;
};

// Shell globals, settings values and patient defaults are reset both before and after a test, so
// that the order of tests does not matter. The hooks capture the fixture itself, which is why
// TearDown installs the test links anew.
class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
    // TearDown reads these back by position: settings file, log file, user folder, common
    // documents, input devices. A path inserted in the middle shifts the ones after it.
    saved_ = {SettingsFileName, LogFileName, UserDataFolder, CommonDocumentsFolder,
              InputDeviceFolder};
    // This folder is never created, so no input device is found in it, whatever is plugged into
    // the machine.
    InputDeviceFolder = folder_.Str() + "/no-input-devices/";
    UserDataFolder = folder_.Str() + "/user/";
    CommonDocumentsFolder = folder_.Str() + "/shipped/";
    // Neither this file nor its folder exists yet, so a test starts as a new user would. A test
    // that needs settings on disk creates the folder and writes the file first.
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
    TestShellLinks().onReadIniSettings = [this] { ++rec_.settingsReads; };
    TestShellLinks().onWriteIniSettings = [this](bool silent) {
      rec_.settingsWrites.push_back(silent);
    };
    // userSaves is read at the moment of the question, so a test can cancel one closing and allow
    // the next.
    TestShellLinks().onAskAndSave = [this] {
      ++rec_.asked;
      return rec_.userSaves;
    };
  }
  void TearDown() override
  {
    // The window is destroyed first, while the paths and hooks still belong to this test, so
    // anything it writes or calls on the way out stays inside it.
    form_.reset();
    SettingsFileName = saved_[0];
    LogFileName = saved_[1];
    UserDataFolder = saved_[2];
    CommonDocumentsFolder = saved_[3];
    InputDeviceFolder = saved_[4];
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }
  // Returns a reference that holds until form_ is reset or replaced. When a window already exists,
  // the new one is constructed before the assignment destroys the old one, so a test that must not
  // have two at once resets form_ first.
  TestMainForm& Show(bool ready = true, int32_t numVersion = 450,
                     std::vector<std::string> args = {})
  {
    form_ = std::make_unique<TestMainForm>(ready, numVersion, std::move(args));
    form_->show();
    QApplication::processEvents();
    return *form_;
  }

  TempFolder folder_;
  std::array<std::string, 5> saved_;
  Recorder rec_;
  // Declared last and therefore destroyed first, before the folder and the recorder that the paths
  // and hooks refer to.
  std::unique_ptr<TestMainForm> form_;
};

TEST_F(MainFormTest, CreationReadsTheSettingsAndInstallsTheServicesForItsLifetime)
{
  // The window is constructed but not shown, which separates the work of creation from that of the
  // first show: the settings are read, while the OpenGL set-up is still waiting.
  form_ = std::make_unique<TestMainForm>(true, 450);
  EXPECT_EQ(rec_.settingsReads, 1);
  EXPECT_FALSE(MainFormShown);
  EXPECT_TRUE(OpenGLSetupPending);
  EXPECT_FALSE(form_->isVisible());
  // These are object names, which findChild searches at any depth. Other tests reach widgets by
  // the same names, so a rename has to be made here too.
  for (const char* name : {"MenuFile", "MenuView", "MenuTools", "MenuHelp", "DisplayPageCtrl",
                           "TabSheet2D", "TabSheet3D", "ToolsPg", "ConsoleListBox", "TheStatusBar",
                           "ActionExit", "ActionRunScript9", "ActionHelpAbout"})
    EXPECT_NE(form_->findChild<QObject*>(QLatin1String(name)), nullptr) << name;

  MainServices().PostToConsole("from logic code", 1, -1);
  EXPECT_EQ(ConsoleLines(*form_), std::vector<std::string>{"from logic code"});
  // Code outside the window asks for the tool through TracingContext. The 8 must come back through
  // the window's own context, and after the window is gone the default answers 0.
  Current2DTool = 8;
  EXPECT_EQ(TracingContext().Current2DTool(), 8);

  form_.reset();
  MainServices().PostToConsole("after the window", 0, -1);  // the no-op default again
  EXPECT_EQ(TracingContext().Current2DTool(), 0);
}

// What a new user reads first: the 3D zoom field shows the zoom of the new view (1000 / 1000),
// and Object > Create offers each command once, under a caption that says what it makes.
TEST_F(MainFormTest, TheFirstViewShowsItsOwnZoomAndTheCreateMenuNoTwins)
{
  TestMainForm& form = Show();
  auto* zoom = form.findChild<QLabel*>(QStringLiteral("Zoom3DPanel"));
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->text(), QStringLiteral("1.00×"));

  auto* create = form.findChild<QMenu*>(QStringLiteral("MenuCreate"));
  ASSERT_NE(create, nullptr);
  std::set<QString> seen;
  for (QAction* action : create->actions()) {
    // Separators usually carry no text, so two of them would count as twins.
    if (action->isSeparator()) continue;
    EXPECT_TRUE(seen.insert(action->text()).second)
        << "\"" << action->text().toStdString() << "\" shows twice";
    EXPECT_NE(action->text(), QStringLiteral("Create")) << "a bare \"Create\" says not what";
  }
  EXPECT_TRUE(seen.count(QStringLiteral("Create Mesh")));
  EXPECT_TRUE(seen.count(QStringLiteral("Create Slice")));
}

// The 3D zoom field holds its widest text plus 8 design pixels, scaled to the screen each
// time the field is resized.
TEST_F(MainFormTest, TheThreeDZoomFieldFollowsTheScreensResolution)
{
  TestMainForm& form = Show();
  // The 3D page is brought to the front so that its field has a real layout to measure.
  form.DisplayPageCtrl->setCurrentWidget(form.TabSheet3D);
  QApplication::processEvents();
  auto* field = form.findChild<QWidget*>(QStringLiteral("Panel3DNavigate"));
  auto* zoom = form.findChild<QLabel*>(QStringLiteral("Zoom3DPanel"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(zoom, nullptr);
  // The text is measured in the field's own font, so the expected width holds for whatever font
  // the machine uses.
  const int text = field->fontMetrics().horizontalAdvance(QStringLiteral("88888.888"));
  // Resizing to the same size would send no resize event, and the width would not be worked out
  // again. Each call therefore changes the width by ten pixels, and the second call takes back the
  // change of the first.
  const auto widthAt = [&](int ppi, int widthChange) {
    const ScreenPPI screen(ppi);
    field->resize(field->width() + widthChange, field->height());
    field->layout()->activate();
    return zoom->width();
  };
  // The 8 design pixels are meant for 96 pixels per inch, so at 192 they become 8 * 192 / 96 = 16.
  EXPECT_EQ(widthAt(192, -10), text + 16);
  EXPECT_EQ(widthAt(96, 10), text + 8);
}

TEST_F(MainFormTest, TheSettingsLayoutPlacesTheWindowAndIsTakenBackBeforeWriting)
{
  // The layout is filled in before the window is made, because the constructor applies it; the
  // checks come without any show.
  MainWindowLayout.displayPage = 1;
  MainWindowLayout.placement = TMainWindowLayout::TPlacement::Rect;
  MainWindowLayout.rect = {30, 40, 800, 600};
  MainWindowLayout.rectParts = 4;
  form_ = std::make_unique<TestMainForm>(true, 450);
  EXPECT_EQ(form_->DisplayPageCtrl->currentIndex(), 1);
  EXPECT_EQ(form_->size(), QSize(800, 600));
  EXPECT_EQ(form_->pos(), QPoint(30, 40));

  form_->DisplayPageCtrl->setCurrentIndex(0);
  form_->resize(900, 700);
  // Moves and resizes do not have to reach MainWindowLayout by themselves; this call copies the
  // window's state back. The position stays 30, 40, and only the size and the page differ from the
  // start.
  form_->StoreMainWindowLayout();
  EXPECT_EQ(MainWindowLayout.displayPage, 0);
  EXPECT_EQ(MainWindowLayout.placement, TMainWindowLayout::TPlacement::Rect);
  EXPECT_EQ(MainWindowLayout.rect, (std::array<int32_t, 4>{30, 40, 900, 700}));
}

// "Morvane Rect" is applied left, top, width, height in that order; the first part that is
// no number ends it, and what the window had before stays for the rest.
TEST_F(MainFormTest, TheStoredWindowRectIsAppliedInOrderUpToTheFirstBadPart)
{
  std::filesystem::create_directories(UserDataFolder + "Settings");
  // A window made before any settings file exists gives the designed size, which the cases below
  // expect for the parts that are not applied.
  const QSize designed = TestMainForm(true, 450).size();
  struct RectCase {
    const char* text;
    QPoint pos;
    QSize size;
  };
  // In "30 40 x 600" the x ends the reading, so the 600 is lost and the whole designed size stays.
  // In "30 40 0 600" the 0 is a number, so the reading goes on and the height becomes 600, but a
  // width of 0 is not taken.
  const RectCase cases[] = {
      {"30 40 800 600", {30, 40}, {800, 600}},
      {"30 40 800 x", {30, 40}, {800, designed.height()}},
      {"30 40 x 600", {30, 40}, designed},
      {"30 40 0 600", {30, 40}, {designed.width(), 600}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk when it is read.
    std::ofstream(SettingsFileName) << "[General]\nMorvane Rect=" << c.text << "\n";
    // The real reader is called directly, because the fixture's hook for reading the settings only
    // counts.
    ReadIniSettings(SettingsFileName);
    form_ = std::make_unique<TestMainForm>(true, 450);
    EXPECT_EQ(form_->pos(), c.pos);
    EXPECT_EQ(form_->size(), c.size);
    form_.reset();
  }
}

TEST_F(MainFormTest, FirstShowFallsBackToTheTwoDDisplayWithoutUsableOpenGL)
{
  // A case gives the context found, the exact console lines expected and whether the 3D page stays
  // in use.
  struct GLCase {
    bool ready;
    int32_t version;
    std::vector<std::string> lines;
    bool threeD;
  };
  const GLCase cases[] = {
      {false,
       0,
       {"This software requires OpenGL", "Could not load OpenGL library \"libGL.so.1\".",
        "Morvane will run with limited functionality."},
       false},
      {true,
       300,
       {"This software requires OpenGL version 3.3 or higher",
        "Current version is 3.0. Morvane will run with limited functionality."},
       false},
      {true, 330, {}, true},
  };
  for (const GLCase& c : cases) {
    // The previous case leaves the window marked as shown. Without the reset, the next Show would
    // not count as a first show.
    ResetShellGlobals();
    TestMainForm& form = Show(c.ready, c.version);
    std::vector<std::string> lines = ConsoleLines(form);
    EXPECT_EQ(lines, c.lines) << c.version;
    // The second case reports a working context that is too old, so OpenGLReady must have been
    // turned off by the first show.
    EXPECT_EQ(OpenGLReady, c.threeD) << c.version;
    EXPECT_EQ(form.DisplayPageCtrl->isTabVisible(form.DisplayPageCtrl->indexOf(form.TabSheet3D)),
              c.threeD);
    if (!c.threeD) {
      EXPECT_EQ(form.DisplayPageCtrl->currentWidget(), form.TabSheet2D);
    }
    if (!c.lines.empty()) {
      EXPECT_EQ(form.ConsoleListBox->item(0)->data(ConsolePriorityRole), 2) << "an error line";
    }
    EXPECT_TRUE(MainFormShown);
  }
}

// A change of the system's regional formats after the first show redraws the display.
TEST_F(MainFormTest, RegionalFormatChangeRedrawsTheShownWindow)
{
  TestMainForm& form = Show(false, 0);
  TFrameCounter counter(*form.Display2D);
  // The first wait lets late redraws of the show settle. After the count is cleared, the second
  // wait proves that nothing redraws on its own; otherwise the last check could pass without the
  // format change.
  QTest::qWait(300);
  counter.frames = 0;
  QTest::qWait(300);
  ASSERT_EQ(counter.frames, 0) << "the window is at rest before the change";
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(&form, &change);
  // The redraw may come later through the event loop, so the test polls and stops at the first
  // frame, giving up after five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.frames > 0; }, 5000));
}

TEST_F(MainFormTest, FirstShowWritesAMissingSettingsFileOnlyOnce)
{
  Show();
  // No settings file exists, so the first show writes one without asking. The hook creates nothing
  // on disk, so the file is still missing at the second show, and only the memory of the first
  // show prevents another write.
  EXPECT_EQ(rec_.settingsWrites, std::vector<bool>{true});
  form_->hide();
  form_->show();
  QApplication::processEvents();
  EXPECT_EQ(rec_.settingsWrites, std::vector<bool>{true});

  form_.reset();
  ResetShellGlobals();
  rec_.settingsWrites.clear();
  std::filesystem::create_directories(UserDataFolder + "Settings");
  // A file with nothing but a section header is enough: what counts is that the file exists, not
  // what it holds.
  std::ofstream(SettingsFileName) << "[General]\n";
  Show();
  EXPECT_TRUE(rec_.settingsWrites.empty());
}

TEST_F(MainFormTest, FirstShowReadsTheToolWindowPlacesSoThatSavingKeepsThem)
{
  // The fixture does not reset the window positions, so this test does it on both sides to keep
  // its place out of other tests.
  ResetWindowPositions();
  std::filesystem::create_directories(UserDataFolder + "Settings");
  std::ofstream(SettingsFileName) << "[General]\nWindow Movement=10 10 100 100\n";
  Show();
  // The first two numbers come back as stored, while the last two are raised from 100 to 300.
  EXPECT_EQ(ToolWindowPositions.movement, (TWindowRect{10, 10, 300, 300}));
  ResetWindowPositions();
}

TEST_F(MainFormTest, CommandLineRunsAtFirstShowWithTheUpdateCheckHeldOff)
{
  GeneralSettings.updatePeriod = 7;
  int32_t periodDuringCommands = 0;
  // The hook notes the update period as it stands in the middle of a command, then returns 0,
  // meaning that no patient was found. That answer sends "/loadcreate" on to creating one.
  TestShellLinks().onOpenPatientByData = [&](const std::string& file, const std::string& name,
                                             const std::string& id, bool children, bool partial) {
    periodDuringCommands = GeneralSettings.updatePeriod;
    rec_.calls.push_back("open " + file + "|" + name + "|" + id + "|" + std::to_string(children) +
                         std::to_string(partial));
    return 0;
  };
  TestShellLinks().onNewPatientByCommandExt = [&](const std::string& id, const std::string& name,
                                                  const std::string& dob, bool female) {
    rec_.calls.push_back("new " + id + "|" + name + "|" + dob + "|" + std::to_string(female));
    return 3;
  };
  TestShellLinks().onShowPatientProperties = [&] { rec_.calls.push_back("properties"); };
  // Traced: "n:Smith" and "id:7" go first to the open call, with an empty file name, the children
  // flag on and the partial flag off. As nothing is found, the same id and name go to the
  // new-patient call with an empty birth date, and "e:1" then shows the properties.
  Show(true, 450, {"/loadcreate", "n:Smith", "id:7", "e:1"});
  EXPECT_EQ(rec_.calls,
            (std::vector<std::string>{"open |Smith|7|10", "new 7|Smith||1", "properties"}));
  // During the commands the period reads -1, the value for never checking. Afterwards the user's 7
  // must be back.
  EXPECT_EQ(periodDuringCommands, -1);
  EXPECT_EQ(GeneralSettings.updatePeriod, 7);
}

TEST_F(MainFormTest, LoadCreateOpensAMatchingPatientWithoutCreatingOne)
{
  // A return of 1 means that a patient was found, so neither the creation nor the properties asked
  // for by "e:1" may follow.
  TestShellLinks().onOpenPatientByData = [](auto&&...) { return 1; };
  TestShellLinks().onNewPatientByCommandExt = [&](auto&&...) {
    rec_.calls.push_back("new");
    return 0;
  };
  TestShellLinks().onShowPatientProperties = [&] { rec_.calls.push_back("properties"); };
  // The command line is passed as one text, with each argument in quotes and followed by a space.
  // The second argument is false for the program's own command line and true for one handed over
  // by a later start.
  Show().ProcessParameters("\"/loadcreate\" \"n:Smith\" \"e:1\" ", false);
  EXPECT_TRUE(rec_.calls.empty());
}

TEST_F(MainFormTest, ExitOfTheOwnCommandLineEndsWithoutPromptsAndWritesTheSettings)
{
  std::filesystem::create_directories(UserDataFolder + "Settings");
  // With a settings file present the first show writes nothing, so the one write recorded at the
  // end belongs to the closing.
  std::ofstream(SettingsFileName) << "[General]\n";
  // If the save question were asked, it would be cancelled and the window would stay open. The
  // closing itself thus shows that the question was skipped.
  rec_.userSaves = false;
  TestMainForm& form = Show(true, 450, {"/exit"});
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(rec_.asked, 0);
  EXPECT_EQ(rec_.settingsWrites, std::vector<bool>{true});
}

// "/exit" closes once the event loop runs; when that happens while a later command still
// works (a progress window lets events through), the settings keep the user's update period.
TEST_F(MainFormTest, AClosingWhileTheCommandLineRunsWritesTheUsersUpdatePeriod)
{
  std::filesystem::create_directories(UserDataFolder + "Settings");
  std::ofstream(SettingsFileName) << "[General]\n";
  GeneralSettings.updatePeriod = 7;
  std::vector<int32_t> periodsWritten;
  // This takes the place of the fixture's hook, so the writes of this test go to periodsWritten
  // and not to the recorder.
  TestShellLinks().onWriteIniSettings = [&](bool) {
    periodsWritten.push_back(GeneralSettings.updatePeriod);
  };
  int32_t periodDuringLoad = 0;
  TestShellLinks().onOpenPatientByData = [&](auto&&...) {
    periodDuringLoad = GeneralSettings.updatePeriod;
    // Lets the close requested by "/exit" run now, while "/load" is still at work and the period
    // is held at -1. The settings written in that moment must nevertheless contain 7.
    QApplication::processEvents();
    return 1;
  };
  TestMainForm& form = Show(true, 450, {"/exit", "/load", "n:Smith"});
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(periodDuringLoad, -1);
  EXPECT_EQ(periodsWritten, std::vector<int32_t>{7});
  EXPECT_EQ(GeneralSettings.updatePeriod, 7);
}

TEST_F(MainFormTest, ExitAndForceCloseAllFromASecondStartStillAskAboutUnsavedWork)
{
  std::vector<bool> closeAllForced;
  TestShellLinks().onCloseAll = [&](bool forced) {
    closeAllForced.push_back(forced);
    // During the call the global must agree with the argument, since code further down may look at
    // either one.
    EXPECT_EQ(ForceCloseAll, forced);
  };
  TestMainForm& form = Show();
  form.ActionSave->trigger();
  form.ProcessParameters("\"/forcecloseall\" ", false);
  // The same command from a later start arrives unforced, so unsaved work is still asked about.
  // The capitals show that commands are matched without regard to case.
  form.ProcessParameters("\"/FORCECLOSEALL\" ", true);
  EXPECT_EQ(closeAllForced, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ForceCloseAll);

  // The user cancels the save question: the program keeps running.
  rec_.userSaves = false;
  // Coming from a later start, "/exit" takes the ordinary way of closing. The answer is Cancel, so
  // the window must stay, CloseWithoutPrompts must be clear and no settings may be written.
  form.ProcessParameters("\"/exit\" ", true);
  QApplication::processEvents();
  EXPECT_EQ(rec_.asked, 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(CloseWithoutPrompts);
  EXPECT_TRUE(rec_.settingsWrites.size() == 1);  // only the first show's

  rec_.userSaves = true;
  form.ProcessParameters("\"/exit\" ", true);
  QApplication::processEvents();
  EXPECT_EQ(rec_.asked, 2);
  EXPECT_FALSE(form.isVisible());
}

// An error inside a command ends the commands after it and goes on to the caller;
// "/forcecloseall" leaves ForceCloseAll cleared all the same.
TEST_F(MainFormTest, AnErrorInACommandEndsTheRestAndClearsForceCloseAll)
{
  TestShellLinks().onCloseAll = [](bool) { throw std::runtime_error("patient file gone"); };
  int opened = 0;
  TestShellLinks().onOpenPatientByData = [&](auto&&...) {
    ++opened;
    return 1;
  };
  TestMainForm& form = Show();
  // The hook throws inside the first command. The error has to come out of ProcessParameters, and
  // the "/load" behind it must not have run, so opened is still 0.
  EXPECT_THROW(form.ProcessParameters("\"/forcecloseall\" \"/load\" \"id:7\" ", false),
               std::runtime_error);
  EXPECT_FALSE(ForceCloseAll);
  EXPECT_EQ(opened, 0);
  // The same load in a text of its own still works, so the error has not blocked later command
  // lines.
  form.ProcessParameters("\"/load\" \"id:7\" ", false);
  EXPECT_EQ(opened, 1);
}

// "Exit" of the File menu closes the main window through its close query: a cancelled save
// question keeps the program running; once saved it ends, writing the settings.
TEST_F(MainFormTest, ExitClosesTheWindowUnlessTheSaveQuestionIsCancelled)
{
  TestMainForm& form = Show();
  QAction* exit = form.Action(ActionId::ActionExit);
  ASSERT_TRUE(form.MenuFile->actions().contains(exit));
  // The first show has already written the settings once because no file existed, so the checks
  // below compare with this count and not with zero.
  const size_t writesBefore = rec_.settingsWrites.size();
  rec_.userSaves = false;
  exit->trigger();
  QApplication::processEvents();
  EXPECT_EQ(rec_.asked, 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(rec_.settingsWrites.size(), writesBefore);

  rec_.userSaves = true;
  exit->trigger();
  QApplication::processEvents();
  EXPECT_EQ(rec_.asked, 2);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(rec_.settingsWrites.size(), writesBefore + 1);
}

// Closing while a check for updates waits on a server that never answers: one warning
// line without icon says so, and the window closes as soon as the check has stopped.
TEST_F(MainFormTest, ClosingWhileAnUpdateCheckRunsStopsItWithOneWarningLine)
{
  // The server listens but the test never answers a request, so the check keeps waiting. Port 0
  // lets the system choose a free port, which is then put into the update host.
  QTcpServer silentServer;
  ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost, 0));
  GeneralSettings.updateHost = "127.0.0.1:" + std::to_string(silentServer.serverPort());
  TestMainForm& form = Show();
  form.Action(ActionId::ActionGetLatestVersion)->trigger();
  QElapsedTimer elapsed;
  elapsed.start();
  // close returns only when the check has been stopped, so the elapsed time covers the whole wait.
  EXPECT_TRUE(form.close());
  EXPECT_LT(elapsed.elapsed(), 10000);  // the transfer itself would wait 30 s
  EXPECT_FALSE(form.isVisible());
  const QString waiting =
      QStringLiteral("Checking for updates, please wait while we close all connections...");
  const TConsoleListBox& pane = *form.ConsoleListBox;
  // The console may hold other lines too, so the row is found by its exact text, and a second copy
  // of the warning would count as a failure.
  std::vector<int> rows;
  for (int row = 0; row < pane.count(); ++row)
    if (pane.item(row)->text() == waiting) rows.push_back(row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(pane.item(rows[0])->data(ConsolePriorityRole).toInt(), 1);
  EXPECT_EQ(pane.item(rows[0])->data(ConsoleIconRole).toInt(), -1);
  EXPECT_EQ(rec_.settingsWrites.back(), true);
}

// Only the window's first activation of a run may start the automatic check, and only when
// the period has passed; a check that started shows as the waiting line when closing.
TEST_F(MainFormTest, OnlyTheFirstActivationStartsTheAutomaticUpdateCheck)
{
  QTcpServer silentServer;
  ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost, 0));
  // Periods are in days: 0 checks at every start and a negative one never does. periodAtSecond is
  // put in place between the two activations, to see whether the later one still has a say.
  struct TCase {
    const char* name;
    int32_t periodAtFirst;
    double daysSinceCheck;
    int32_t periodAtSecond;  // set before the window is activated again
    bool checks;
  };
  // With a period of 30, a check 30 days ago is due and one 29 days ago is not. The first case
  // checked 0.001 days ago, about a minute and a half, and still checks again. The last case turns
  // never into every start too late, so no check runs.
  for (const TCase& c :
       {TCase{"every start", 0, 0.001, 0, true}, TCase{"period passed", 30, 30, 30, true},
        TCase{"period not over", 30, 29, 30, false},
        TCase{"never, then every start", -1, 1000, 0, false}}) {
    ResetSettingsValues();
    GeneralSettings.updateHost = "127.0.0.1:" + std::to_string(silentServer.serverPort());
    GeneralSettings.updatePeriod = c.periodAtFirst;
    // Now() counts in days, so a number of days can be subtracted directly.
    GeneralSettings.updateCheckDate = Now() - c.daysSinceCheck;
    TestMainForm& form = Show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.name;

    GeneralSettings.updatePeriod = c.periodAtSecond;
    // A second window takes the activation away. Without it the main window would stay active and
    // never be activated a second time.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << c.name;
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.name;

    EXPECT_TRUE(form.close()) << c.name;
    // Closing leaves the window object alive in form_, so its console can still be read.
    const std::vector<std::string> lines = ConsoleLines(form);
    const auto waiting = std::count(
        lines.begin(), lines.end(),
        std::string("Checking for updates, please wait while we close all connections..."));
    EXPECT_EQ(waiting, c.checks ? 1 : 0) << c.name;
    form_.reset();
  }
}

// Reads the whole log afresh at each call, so a test can look again after another step. A log that
// does not exist gives an empty text.
std::string LogText()
{
  std::ifstream log(LogFileName);
  return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

// The log follows creation and the first show step by step; the first show chooses the
// orbit tool and shows the life-size state in the status bar.
TEST_F(MainFormTest, CreationAndFirstShowLogTheirSteps)
{
  TestMainForm& form = Show();
  EXPECT_TRUE(form.Action(ActionId::Action3DOrbit)->isChecked());
  EXPECT_EQ(form.TheStatusBar->Panels[2]->text(),
            ShowLifeSize ? QStringLiteral("LIFE") : QStringLiteral("XRAY"));
  const std::string log = LogText();
  // Each search starts where the last line was found, so the lines must appear in this order,
  // while other lines may stand between them.
  size_t at = 0;
  for (const char* line : {"START LOG", "MainForm - Creating", "OpenGL Font - Created",
                           "Ini Settings - Loaded", "Updating Printer Data",
                           "Updated Printer Data", "MainForm - Showing First Time"}) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after position " << at << "\n" << log;
    at = found;
  }
}

TEST_F(MainFormTest, TheThreeDMouseIsRegisteredAtCreationAndItsReportsReachTheThreeDView)
{
  // No device: the log says so and creation goes on.
  form_ = std::make_unique<TestMainForm>(true, 450);
  const std::string log = LogText();
  const size_t failed = log.find("FAIL: Raw Input Device not registered");
  ASSERT_NE(failed, std::string::npos);
  EXPECT_LT(log.find("MainForm - Creating"), failed);
  EXPECT_LT(failed, log.find("Ini Settings - Loaded"));
  EXPECT_EQ(rec_.settingsReads, 1);

  // A controller that reports through a pipe, as its device file would.
  int fds[2];
  // The read end goes to the device and the write end stays with the test, which closes only that
  // one at the end.
  ASSERT_EQ(pipe(fds), 0);
  // Reading an empty pipe would otherwise block and freeze the window; now it returns at once.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  form_->RegisterRawInputDevice(std::make_unique<TMultiaxisDevice>(fds[0], "pipe", "3D mouse"));
  EXPECT_NE(LogText().find("Raw Input Device - Registered"), std::string::npos);
  // Writes whole input_event records in a single call, so the reader does not meet half a record.
  // A SYN_REPORT event ends each report.
  auto play = [&](std::initializer_list<input_event> events) {
    const std::vector<input_event> list(events);
    ASSERT_EQ(write(fds[1], list.data(), list.size() * sizeof(input_event)),
              ssize_t(list.size() * sizeof(input_event)));
  };
  play({{{}, EV_REL, REL_X, 40}, {{}, EV_SYN, SYN_REPORT, 0}});
  // Called by hand to empty the pipe while MultiaxisReport is not set. The movement of 40 must not
  // turn up in the reports received later.
  form_->WMInput();  // dropped: no 3D view takes reports yet

  std::vector<TMultiaxisReport> received;
  form_->MultiaxisReport = [&](const TMultiaxisReport& report) { received.push_back(report); };
  // Two reports read together make one sample, the later one.
  play({{{}, EV_REL, REL_X, 7}, {{}, EV_SYN, SYN_REPORT, 0}, {{}, EV_REL, REL_RZ, -12},
        {{}, EV_KEY, BTN_0, 1}, {{}, EV_SYN, SYN_REPORT, 0}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  // The first report holds an x movement of 7, the second a rotation of -12 and a pressed button.
  // Only the second arrives, with x at 0, so the earlier report is replaced and not added to it.
  EXPECT_EQ(received, (std::vector<TMultiaxisReport>{{{0, 0, 0}, {0, 0, -12}, 1}}));
  close(fds[1]);
}

TEST_F(MainFormTest, AutomationStartKeepsTheWindowHiddenAndClosingOnlyHidesIt)
{
  // Set before the window is made, because the constructor already logs the start mode and acts on
  // it.
  StartMode = smAutomation;
  form_ = std::make_unique<TestMainForm>(true, 450);
  std::ifstream log(LogFileName);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("OLE Start Mode: smAutomation"), std::string::npos);
  // The printable area is known without a first show.
  EXPECT_LT(text.find("Updated Printer Data"), text.find("OLE Start Mode: smAutomation"));
  form_->show();
  QApplication::processEvents();
  // The show above may have written a missing settings file; the list is emptied so that it tells
  // only about the closing.
  rec_.settingsWrites.clear();
  // close returns false because the window refuses to be closed and hides instead. It still exists
  // afterwards and can be shown again.
  EXPECT_FALSE(form_->close());
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(rec_.settingsWrites.empty());
  form_->show();
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(MainFormTest, ShellCommandsToggleTheirStateAndRedrawTheirChecks)
{
  TestMainForm& form = Show();
  // The command turns over the middle entry of viewPage only, and the check mark of the action has
  // to follow each time.
  form.Action(ActionId::ActionShowPageText)->trigger();
  EXPECT_EQ(ViewSettings.viewPage, (std::array<bool, 3>{false, true, false}));
  EXPECT_TRUE(form.Action(ActionId::ActionShowPageText)->isChecked());
  form.Action(ActionId::ActionShowPageText)->trigger();
  EXPECT_FALSE(ViewSettings.viewPage[1]);
  EXPECT_FALSE(form.Action(ActionId::ActionShowPageText)->isChecked());

  RotationCentre3D = {1, 2, 3};
  RotationAxisPt3D = {1, 2, 13};
  // The axis point lies 10 above the centre along z. Aligning keeps that length but lays it along
  // y, so y becomes 2 + 10 = 12 and z goes back to the centre's 3.
  form.Action(ActionId::ActionRot3DAlignY)->trigger();
  EXPECT_EQ(RotationAxisPt3D, (vector3{1, 12, 3}));
}

// A new window's 3D ruler lies across the origin along x, so that "View Ruler" shows a ruler
// before one is drawn; one left at a point by an earlier window is not kept.
TEST_F(MainFormTest, TheRulerOfANewWindowLiesAlongXThroughTheOrigin)
{
  // These are the two ends, three coordinates each, with both ends in one point. They are set
  // before the window is made, to show that creation overwrites them.
  Ruler3DPoints = {5, 5, 5, 5, 5, 5};
  TestMainForm& form = Show();
  EXPECT_EQ(Ruler3DPoints, (std::array<float, 6>{1000, 0, 0, -1000, 0, 0}));
  form.Action(ActionId::ActionRulerView)->trigger();
  EXPECT_TRUE(Ruler3DVisible);
  EXPECT_EQ(Ruler3DEnd(0), (vectord3{1000, 0, 0}));
  EXPECT_EQ(Ruler3DEnd(1), (vectord3{-1000, 0, 0}));
}

// A tool button of a property page that carries a menu shows a triangle in its lower right
// corner: navy while enabled, grey while disabled; a button without a menu shows none.
TEST_F(MainFormTest, PageButtonsWithAMenuShowATriangleInTheirCorner)
{
  TestMainForm& form = Show();
  // Works out one pixel inside the triangle from the size of the button. For 24 by 24, side is 24
  // and s is 4, so the square begins at x = 18, y = 17 and its lower right pixel is (21, 20).
  const auto cornerColour = [](QToolButton& button) {
    const QImage picture = button.grab().toImage();
    const int w = button.width(), h = button.height(), side = std::min(w, h), s = side / 6;
    const int x = w - side / 4, y = h - side / 4 - 1;
    return picture.pixelColor(x + s - 1, y + s - 1);
  };
  auto* withMenu = form.findChild<QToolButton*>(QStringLiteral("MeshRenderBut"));
  auto* plain = form.findChild<QToolButton*>(QStringLiteral("MeshRenderNormalsBut"));
  ASSERT_TRUE(withMenu && withMenu->menu() && plain && !plain->menu());
  // Climbs from the button to the ancestor that is itself a page of ToolsPg, or ends with null if
  // there is none. Only a page can be made visible and current below.
  QWidget* meshPage = withMenu->parentWidget();
  while (meshPage && form.ToolsPg->indexOf(meshPage) < 0) meshPage = meshPage->parentWidget();
  ASSERT_TRUE(meshPage);
  form.ToolsPg->setTabVisible(form.ToolsPg->indexOf(meshPage), true);
  form.ToolsPg->setCurrentWidget(meshPage);
  QApplication::processEvents();
  ASSERT_GT(withMenu->height(), 0);
  withMenu->setEnabled(true);
  EXPECT_EQ(cornerColour(*withMenu), QColor(0, 0, 128));
  withMenu->setEnabled(false);
  EXPECT_EQ(cornerColour(*withMenu), QColor(128, 128, 128));
  // With the same size as the other button, the same pixel is looked at, so the two results can be
  // compared.
  plain->resize(withMenu->size());
  EXPECT_NE(cornerColour(*plain), QColor(0, 0, 128));
}

TEST_F(MainFormTest, HelpOpensThePageOfTheActivePropertyPageOrTheContents)
{
  TestMainForm& form = Show();
  std::vector<std::string> opened;
  // Replaces the opening of a help page, so the test records the path and no viewer starts.
  form.OpenHelpPage = [&](const std::string& path) { opened.push_back(path); };
  HelpFileName = "/help/";
  form.Action(ActionId::ActionHelpContents)->trigger();
  // The tab widget takes the page over when it is added, so it needs no delete. Its HelpContext
  // number becomes the name of the help page, while the page active before it led to the index.
  auto* page = new QWidget;
  page->setProperty("HelpContext", 1203);
  form.ToolsPg->addTab(page, QStringLiteral("Mesh"));
  form.ToolsPg->setCurrentWidget(page);
  form.Action(ActionId::ActionHelpContents)->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{"/help/index.html", "/help/1203.html"}));

  // F1 in the window asks for the same page.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // A real key press goes to the widget with the focus and rises to the window from there. The
  // window itself is used only when no child has the focus.
  QWidget* focus = form.focusWidget();
  QTest::keyClick(focus ? focus : &form, Qt::Key_F1);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened.back(), "/help/1203.html");
}

// The Help menu's web-site entry opens the maker's site in the browser; without the site's
// host set the console says so.
TEST_F(MainFormTest, TheWebSiteCommandOpensTheMakersSiteThroughTheDesktop)
{
  TestMainForm& form = Show();
  QAction* website = form.Action(ActionId::ActionConnectToWebsite);
  ASSERT_TRUE(form.MenuHelp->actions().contains(website));
  BrowserStandIn browser;
  GeneralSettings.updateHost = "www.example.org";
  website->trigger();
  EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/"))}));

  GeneralSettings.updateHost.clear();
  website->trigger();
  // With an empty host no address is built at all, so the count stays at the one opened before.
  EXPECT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(ConsoleLines(form).back(),
            "No web site is set: the \"Update Host\" setting is empty.");
}

TEST_F(MainFormTest, ScriptShortcutsRunOnlyExistingPages)
{
  TestMainForm& form = Show();
  std::vector<int> ran;
  // Two pages exist, so only 0 and 1 are valid. Shortcut 3 must be ignored and not run some other
  // page.
  TestShellLinks().onPageCount = [] { return 2; };
  TestShellLinks().onRunPage = [&](int page) { ran.push_back(page); };
  InstallScriptLink(&TestShellLinks());
  form.ActionRunScript[3]->trigger();
  form.ActionRunScript[1]->trigger();
  form.ActionRunScript[0]->trigger();
  EXPECT_EQ(ran, (std::vector<int>{1, 0}));
  // Qt tells the digits of the number pad from those of the main keyboard, so each script needs a
  // second shortcut with the keypad modifier.
  EXPECT_EQ(form.ActionRunScript[3]->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_3)),
                                 QKeySequence(QKeyCombination(
                                     Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_3))}));
}

TEST_F(MainFormTest, ConsoleKeepsTheLastThousandLines)
{
  TestMainForm& form = Show();
  // Of 1005 lines the first five, 0 to 4, have to go, together with anything the start has
  // written. The priority runs through 0 to 3, so the limit is seen to count lines of each kind.
  for (int i = 0; i < 1005; ++i) form.PostToConsole("line " + std::to_string(i), i % 4);
  const auto lines = ConsoleLines(form);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "line 5");
  EXPECT_EQ(lines.back(), "line 1004");
}

// Uses the real patient commands in place of the recording hooks, with the default patients file
// moved into the temporary folder. Saving, the file browser and the command line therefore all
// work on the same file.
class MainFormPatientsTest : public MainFormTest {
protected:
  void SetUp() override
  {
    MainFormTest::SetUp();
    savedDefaults_ = PatientDefaultsKept();
    RadiographSettings.defaultFile = folder_.Str() + "/Patients.xml";
  }
  void TearDown() override
  {
    // The base class resets the patient defaults in its own TearDown, so the saved ones are
    // restored after it; the other way round they would be lost.
    MainFormTest::TearDown();
    savedDefaults_.Restore();
  }
  TestMainForm& ShowWithPatientCommands()
  {
    TestMainForm& form = Show();
    // Called after Show, so creation and the first show still run against the hooks, and only what
    // follows reaches the real commands.
    form.InstallShellLinks();
    // Answers in place of the new-patient dialog. Returning true stands for OK and uses the fields
    // filled in here.
    form.AskNewPatient = [](TNewPatientFields& fields, bool) {
      fields.id = "7";
      fields.name = "Smith";
      fields.fileName = RadiographSettings.defaultFile;
      return true;
    };
    return form;
  }
  PatientDefaultsKept savedDefaults_;
};

TEST_F(MainFormPatientsTest, FileMenuCommandsCreateSaveCloseAndTheCommandLineLoadsBack)
{
  TestMainForm& form = ShowWithPatientCommands();
  const QList<QAction*> fileMenu = form.MenuFile->actions();
  for (QAction* action :
       {form.ActionNewPatient, form.ActionSave, form.ActionClose, form.ActionCloseAll})
    EXPECT_TRUE(fileMenu.contains(action)) << action->objectName().toStdString();
  EXPECT_EQ(form.ActionNewPatient->text(), QStringLiteral("New Patient..."));
  EXPECT_EQ(form.ActionSave->text(), QStringLiteral("Pack and Save"));

  TOpenPatients& open = form.OpenPatients();
  form.ActionNewPatient->trigger();
  ASSERT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(open.CurrentPatient->GetID(), "7");
  EXPECT_EQ(ConsoleLines(form).back(), "Current patient: 7 - Smith (1 open)");
  ASSERT_EQ(form.IconListBox->Rows().size(), 1u) << "the object tree shows the new patient";
  EXPECT_EQ(form.IconListBox->Rows()[0].patient, open.CurrentPatient);

  form.ActionSave->trigger();
  EXPECT_NE(ReadAll(RadiographSettings.defaultFile).find("Smith"), std::string::npos);
  EXPECT_FALSE(open.CurrentPatient->GetDeepDirty());

  // Nothing unsaved: closing asks nothing.
  form.ActionCloseAll->trigger();
  EXPECT_EQ(open.NumberOfPatients(), 0);
  EXPECT_EQ(ConsoleLines(form).back(), "No patient is open.");

  // "Open Patient..." reopens it from the patient-file browser.
  EXPECT_TRUE(fileMenu.contains(form.ActionOpenPatient));
  // The timer is set before the command because the browser is modal: it fires inside the
  // browser's own event loop, picks the first patient and loads it, which lets the trigger below
  // return.
  QTimer::singleShot(0, [&form] {
    auto* browser = form.findChild<TOpenXRayDlg*>();
    ASSERT_NE(browser, nullptr);
    browser->ListViewXML->topLevelItem(0)->setSelected(true);
    browser->ActionLoad->trigger();
  });
  form.ActionOpenPatient->trigger();
  ASSERT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(open.CurrentPatient->GetName(), "Smith");
  form.ActionCloseAll->trigger();

  form.ProcessParameters("\"/load\" \"id:7\" ", false);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(open.CurrentPatient->GetName(), "Smith");
  // "/loadcreate" creates only what the file does not hold.
  form.ProcessParameters("\"/loadcreate\" \"id:8\" \"n:Jones\" ", false);
  ASSERT_EQ(open.NumberOfPatients(), 2);
  EXPECT_EQ(open.CurrentPatient->GetName(), "Jones");
  EXPECT_EQ(ConsoleLines(form).back(), "Current patient: 8 - Jones (2 open)");

  form.ActionSave->trigger();
  form.ProcessParameters("\"/forcecloseall\" ", false);
  EXPECT_EQ(open.NumberOfPatients(), 0);
  // With no patient open there is nothing to save, so the real save question answers true without
  // showing a dialog.
  EXPECT_TRUE(DocumentLink().AskAndSave());
}

TEST_F(MainFormPatientsTest, CancelledNewPatientMakesNothingAndTheReferencesAreTheWindowsOwn)
{
  TestMainForm& form = ShowWithPatientCommands();
  form.AskNewPatient = [](TNewPatientFields&, bool) { return false; };
  form.ActionNewPatient->trigger();
  EXPECT_EQ(form.OpenPatients().NumberOfPatients(), 0);

  // The command line creates the patient without the dialog, so the refusing AskNewPatient does
  // not stop it.
  form.ProcessParameters("\"/loadcreate\" \"id:9\" ", false);
  TOpenPatients& open = form.OpenPatients();
  auto* dataset = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
  ASSERT_TRUE(open.ObjectSetRef(dataset, true));
  // Logic code sees the reference through the context, so both must give the very object that the
  // window's patient list holds.
  EXPECT_EQ(TracingContext().theReference(), dataset);
  EXPECT_EQ(TracingContext().ReferenceObject(), open.ReferenceObject);
}

TEST_F(MainFormTest, ExchangeCommandsShowTheirDialogs)
{
  TestMainForm& form = Show();
  struct Case {
    const char* action;
    const char* title;
  };
  for (const Case c : {Case{"ActionExport", "Export"}, Case{"ActionImport", "Import Datasets"},
                       Case{"ActionConvert", "Convert Template"},
                       Case{"ActionBatchProcess", "Batch Processing"}}) {
    SCOPED_TRACE(c.action);
    ASSERT_TRUE(form.HasCommand(ActionNamed(c.action)));
    ASSERT_TRUE(form.Action(ActionNamed(c.action))->isEnabled());
    QString shown;
    // The timer fires once the dialog runs its event loop, takes the title and closes the dialog,
    // so that the trigger can return. shown is new and empty in each pass, so a title from the
    // pass before cannot be taken for this one.
    QTimer::singleShot(0, [&shown] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        shown = dialog->windowTitle();
        dialog->close();
      }
    });
    form.Action(ActionNamed(c.action))->trigger();
    EXPECT_EQ(shown, c.title);
  }
}

// This test process plays the running instance in a runtime folder of its own; Start
// runs the program binary as a later start, which hands its arguments over and ends.
class LaterStarts {
public:
  LaterStarts()
  {
    // The text is copied at once, because the pointer from getenv need not stay valid after
    // setenv. hadRuntime_ is kept apart from it to tell a variable that was not set from one that
    // was empty.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    if (saved) oldRuntime_ = saved;
    hadRuntime_ = saved != nullptr;
    setenv("XDG_RUNTIME_DIR", runtime_.Str().c_str(), 1);
    // False means that no earlier instance was found, which makes this process the running one. It
    // has to come after the change of folder, or a program running in the user's own session could
    // be found.
    EXPECT_FALSE(CheckPreviousInstance({}));
  }
  ~LaterStarts()
  {
    // The hand-over is closed first and then emptied, so that no text left unread reaches the next
    // test.
    CloseInstanceHandOver();
    while (!ReadPreviousInstanceArgs().empty()) {}
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  // Runs the program with the given arguments and returns only after it has ended. An exit code
  // other than 0 or an end by a signal fails the test.
  static void Start(std::vector<std::string> command)
  {
    command.insert(command.begin(), MORVANE_BINARY);
    std::vector<char*> argv;
    // argv points into the strings of command, so command must not change after this loop. The
    // list has to end with a null pointer.
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t second = 0;
    ASSERT_EQ(posix_spawn(&second, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = -1;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

private:
  TempFolder runtime_;
  std::string oldRuntime_;
  bool hadRuntime_ = false;
};

// Keeps the event loop running while it polls every 20 ms, for ten seconds at most. It gives no
// sign when the time runs out, so the caller has to check the result itself.
void WaitFor(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QTest::qWait(20);
}

// The patients files the window is asked to open, in order.
void RecordOpenedFiles(std::vector<std::string>& opened)
{
  // The hook keeps a reference to the caller's list, so that list must live for as long as a file
  // can still be opened.
  TestShellLinks().onOpenPatientByData = [&opened](const std::string& file, const std::string&,
                                                   const std::string&, bool, bool) {
    opened.push_back(file);
    return 0;
  };
}

// A later start of the program hands its commands to this window, which comes back from
// being minimised in the state it had before (maximised here) and runs them.
TEST_F(MainFormTest, ALaterStartRestoresTheMinimisedWindowAsItWasAndRunsItsCommands)
{
  LaterStarts starts;
  std::vector<std::string> opened;
  RecordOpenedFiles(opened);
  TestMainForm& form = Show();
  form.ReceiveLaterStarts();
  form.showMaximized();
  QApplication::processEvents();
  // The minimised flag is added to the state, which keeps the maximised flag for the window to
  // come back to.
  form.setWindowState(form.windowState() | Qt::WindowMinimized);
  QApplication::processEvents();
  ASSERT_TRUE(form.isMinimized());

  LaterStarts::Start({"/load", "f:/data/Patients.xml"});
  // Start has returned when the second process ends, but its commands reach the window only
  // through the event loop, so the test has to wait for them.
  WaitFor([&] { return !opened.empty(); });

  EXPECT_EQ(opened, std::vector<std::string>{"/data/Patients.xml"});
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isMaximized());
  // The window is destroyed here, before the locals starts and opened go out of scope; TearDown
  // would come too late for that.
  form_.reset();
}

// Later starts made while the window was still being made wait for it: a start without
// arguments (an empty text) does not keep the commands of the next start from running.
TEST_F(MainFormTest, LaterStartsWaitingBehindOneWithoutArgumentsAllRun)
{
  LaterStarts starts;
  std::vector<std::string> opened;
  RecordOpenedFiles(opened);
  TestMainForm& form = Show();
  // Both starts are made before the window begins to receive, so they wait one behind the other.
  // The first opens nothing, which leaves a single file to expect.
  LaterStarts::Start({});
  LaterStarts::Start({"/load", "f:/data/Patients.xml"});
  form.ReceiveLaterStarts();
  WaitFor([&] { return !opened.empty(); });

  EXPECT_EQ(opened, std::vector<std::string>{"/data/Patients.xml"});
  form_.reset();
}

// "Convert Template..." is an item of the Tools menu itself, and clicking it there shows
// the conversion dialog.
TEST_F(MainFormTest, ConvertTemplateIsClickedInTheToolsMenu)
{
  TestMainForm& form = Show();
  QMenu* tools = form.MenuTools;
  QAction* convert = form.Action(ActionId::ActionConvert);
  ASSERT_TRUE(tools->actions().contains(convert));
  // popup returns at once, unlike exec, so the test can go on and click in the open menu.
  tools->popup(form.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tools));
  ASSERT_TRUE(convert->isEnabled());
  QString shown;
  // Set after the menu is up and just before the click, because the click returns only when the
  // dialog has closed.
  QTimer::singleShot(0, [&shown] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      shown = dialog->windowTitle();
      dialog->close();
    }
  });
  QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(convert).center());
  EXPECT_EQ(shown, "Convert Template");
  EXPECT_FALSE(tools->isVisible());
}

// "Batch Processing..." stands in the Tools menu and opens its dialog modally; "Auto VTO"
// stands in the Options menu, and each click turns the option over with its check mark.
TEST_F(MainFormTest, BatchProcessingAndAutoVtoAreClickedInTheirMenus)
{
  TestMainForm& form = Show();
  // Clicks the action's item in the shown menu; beforeClick runs once the menu is up.
  const auto click = [&form](const char* menuName, ActionId id,
                             const std::function<void()>& beforeClick) {
    auto* menu = form.findChild<QMenu*>(QLatin1String(menuName));
    QAction* action = form.Action(id);
    ASSERT_NE(menu, nullptr) << menuName;
    ASSERT_TRUE(menu->actions().contains(action)) << menuName;
    menu->popup(form.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(action->isEnabled());
    // An empty function is allowed and skipped, which the Auto VTO clicks rely on.
    if (beforeClick) beforeClick();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible());
  };

  QString shown;
  bool modal = false;
  click("MenuTools", ActionId::ActionBatchProcess, [&shown, &modal] {
    // The timer is started from beforeClick because waiting for the menu runs the event loop.
    // Started earlier, it would fire before the dialog exists and leave the dialog open.
    QTimer::singleShot(0, [&shown, &modal] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        shown = dialog->windowTitle();
        modal = dialog->isModal();
        dialog->close();
      }
    });
  });
  EXPECT_EQ(shown, "Batch Processing");
  EXPECT_TRUE(modal);

  // The expected values are taken from the state found, so the test does not depend on the
  // default. The second click also puts the global back as it was.
  const bool before = AutoVTO;
  click("MenuOptions", ActionId::ActionAutoVTO, {});
  EXPECT_EQ(AutoVTO, !before);
  EXPECT_EQ(form.Action(ActionId::ActionAutoVTO)->isChecked(), !before);
  click("MenuOptions", ActionId::ActionAutoVTO, {});
  EXPECT_EQ(AutoVTO, before);
  EXPECT_EQ(form.Action(ActionId::ActionAutoVTO)->isChecked(), before);
}

}  // namespace

#include "main_form_test.moc"

// The menus are drawn in the system colours of the moment: a change of the system palette
// while the program runs shows in the next menu opened.
TEST_F(MainFormTest, MenusTakeTheNewColoursWhenTheSystemPaletteChanges)
{
  TestMainForm& form = Show();
  auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuTools"));
  ASSERT_NE(menu, nullptr);
  QAction* item = nullptr;
  // Picks the first visible entry that is not a separator, because its row is needed as a place to
  // sample the background.
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible()) {
      item = a;
      break;
    }
  ASSERT_NE(item, nullptr);
  const QPalette before = QApplication::palette();
  const QColor base(20, 160, 60);
  QPalette changed = before;
  changed.setColor(QPalette::Base, base);
  QApplication::setPalette(changed);
  // Lets the window handle the palette change before the menu opens, as it would in a running
  // program.
  QCoreApplication::processEvents();
  menu->popup(form.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const QRect row = menu->actionGeometry(item);
  // The pixel lies three from the right end of the row at half height, a place meant to show the
  // background and not the caption.
  const QColor shown = menu->grab().toImage().pixelColor(row.right() - 3, row.center().y());
  menu->hide();
  // The palette belongs to the whole application, so it is put back for the tests that follow.
  QApplication::setPalette(before);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, base);
}
