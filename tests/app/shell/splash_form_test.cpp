/*
 * Checks the splash window alone and as part of the main window's start. The tests that build it
 * alone read the progress, texts and geometry of its widgets. Those for translation change the
 * language file or a resource string before the window is built, because it takes its texts then,
 * and put the global state back afterwards. The last fixture hands a window to the global
 * SplashForm, lets the main window's set-up use it up, and compares the picture that remains with
 * the one taken beforehand.
 */
#include "app/shell/splash_form.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/version.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
#include "framework/translation/translation.h"
#include "framework/widgets/about_form.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "support/temp_folder.h"

namespace {

TEST(SplashWindow, StepsOncePerCallAndIsFullWhenAllIsLoaded)
{
  TSplashForm splash;
  EXPECT_EQ(splash.ProgressBar1->maximum(), 118);
  splash.DisplayText();
  splash.DisplayText();
  EXPECT_EQ(splash.ProgressBar1->value(), 2);
  EXPECT_FALSE(splash.allLoaded());
  splash.SetallLoaded(true);
  EXPECT_TRUE(splash.allLoaded());
  EXPECT_EQ(splash.ProgressBar1->value(), 118);
  // The window is never shown, so isVisible would be false in any case; isVisibleTo tells whether
  // the button itself is hidden.
  EXPECT_FALSE(splash.OKBut->isVisibleTo(&splash));
}

TEST(SplashWindow, VersionAndProductLinesSitOnThePicturesLowerEdge)
{
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^version \\d+\\.\\d+\\.\\d+\\.\\d+ 64bit $"))
                  .match(TSplashForm::VersionText())
                  .hasMatch())
      << TSplashForm::VersionText().toStdString();
  TSplashForm splash;
  EXPECT_EQ(splash.Label1->text(), TSplashForm::VersionText());
  EXPECT_EQ(splash.Label2->text(), QStringLiteral("Morvane, Zelk Software"));
  const int pictureBottom = splash.Image1->y() + splash.Image1->height();
  EXPECT_EQ(splash.Label1->y() + splash.Label1->height(), pictureBottom - 3);
  EXPECT_EQ(splash.Label2->y(), splash.Label1->y());
  EXPECT_EQ(splash.Label1->x() + splash.Label1->width(),
            splash.Panel1->width() - splash.Panel1->frameWidth() - 4);
  // The notice, the picture and the bar stack without overlap inside the window.
  EXPECT_LE(pictureBottom, splash.Panel2->y());
  EXPECT_LE(splash.Panel2->y() + splash.Panel2->height(), splash.ProgressBar1->y());
  EXPECT_LE(splash.ProgressBar1->y() + splash.ProgressBar1->height(), splash.height());
  // The notice fills its panel and is high enough for its three lines.
  EXPECT_EQ(splash.Memo1->geometry(), splash.Panel2->contentsRect());
  EXPECT_GE(splash.Memo1->height(), 3 * splash.Memo1->fontMetrics().height());
}

// The splash window is translated from its section of the language file, as every other
// window is.
TEST(SplashWindow, IsTranslatedFromTheLanguageFile)
{
  TempFolder folder;
  const std::string saved[2] = {LanguageFile, LogFileName};
  LanguageFile = folder.Str() + "/res_morvane_DEU.txt";
  LogFileName = folder.Str() + "/log.txt";
  std::ofstream(LanguageFile, std::ios::binary) << "[TSplashForm]\r\nSplashForm.OKBut.Caption=Gut\r\n";
  {
    TSplashForm splash;
    EXPECT_EQ(splash.OKBut->text(), QStringLiteral("Gut"));
  }
  LanguageFile = saved[0];
  LogFileName = saved[1];
}

// A translated version pattern is filled with the same two values.
TEST(SplashWindow, TheTranslatedVersionPatternTakesTheSameValues)
{
  const ResourceString* pattern = nullptr;
  for (const ResourceString* text : ResourceString::All())
    if (text->Name() == "splash_form.SVersion") pattern = text;
  ASSERT_NE(pattern, nullptr);
  const std::string translated = "Fassung %s (%s)";
  pattern->SetTranslated(&translated);
  const QString ownVersion = QString::fromStdString(ProgramFileVersion());
  {
    TSplashForm splash;
    // The pattern ends with its bracket, yet the label ends with a blank: the blank is added after
    // the values are filled in and does not depend on the translation.
    EXPECT_EQ(splash.Label1->text(), "Fassung " + ownVersion + " (64bit) ");
  }
  pattern->SetTranslated(nullptr);
}

// The main window's first show fills the splash window's bar, frees the window and keeps
// its picture, which the About window then shows.
class SplashAtFirstShow : public MainWindowTest {
protected:
  void SetUp() override
  {
    // The window, the copy of its picture and both connections must be in place before
    // MainWindowTest::SetUp, which fills the bar and frees the window; afterwards there is nothing
    // left to ask.
    SplashForm = new TSplashForm;
    picture_ = SplashForm->Picture().toImage();
    QObject::connect(SplashForm->ProgressBar1, &QProgressBar::valueChanged,
                     [this](int value) { reached_ = value; });
    QObject::connect(SplashForm, &QObject::destroyed, [this] { freed_ = true; });
    SplashForm->DisplayText();
    MainWindowTest::SetUp();
  }
  void TearDown() override
  {
    MainWindowTest::TearDown();
    // After a normal run the pointer is null and delete does nothing. If the main window left the
    // splash window alive, it is freed here, while the members its signals write to still exist.
    delete SplashForm;
    SplashForm = nullptr;
  }
  QImage picture_;
  int reached_ = 0;
  bool freed_ = false;
};

TEST_F(SplashAtFirstShow, TheBarIsFullTheWindowFreedAndItsPictureShownByAbout)
{
  EXPECT_EQ(reached_, 118);
  EXPECT_TRUE(freed_);
  EXPECT_EQ(SplashForm, nullptr);
  QImage shown;
  // Set before the action is triggered, because a modal dialog holds up the caller until it is
  // closed, which reject does here.
  WhenModalShown([&shown](QWidget* dialog) {
    if (auto* about = qobject_cast<TAboutForm*>(dialog)) {
      shown = about->ProgramIcon->pixmap().toImage();
      about->reject();
    }
  });
  Form().Action(ActionId::ActionHelpAbout)->trigger();
  // Checked by itself because two null images compare equal, so the comparison below could pass
  // without a picture.
  EXPECT_FALSE(shown.isNull());
  EXPECT_EQ(shown, picture_);
}

}  // namespace
