// The main window and the windows it makes take their captions from the language file's
// sections of their classes, and a moving main window closes the shared tip.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/translation/translation.h"
#include "framework/widgets/balloon_tip.h"
#include "main_window_fixture.h"
#include "ui/volume/transfer_funct_dlg.h"

namespace {

TEST(MainFormTranslation, MenusAndActionsTakeTheTextsOfTheMainFormSection)
{
  FreshHome home;
  const std::string languageFile = home.Folder().File("res_Morvane_de.txt");
  std::ofstream(languageFile, std::ios::binary) << "[STRINGS]\r\n"
                                                   "[TMainForm]\r\n"
                                                   "MainForm.MenuView.Caption=&Ansicht\r\n"
                                                   "MainForm.ActionExit.Caption=&Beenden\r\n"
                                                   "[TTransferFunctDlg]\r\n"
                                                   "TransferFunctDlg.Caption=Transferfunktion\r\n"
                                                   "[TOtherForm]\r\n"
                                                   "MainForm.MenuFile.Caption=wrong section\r\n";
  LanguageFile = languageFile;
  FixtureMainForm form;
  LanguageFile.clear();

  EXPECT_EQ(form.MenuView->title(), QStringLiteral("&Ansicht"));
  EXPECT_EQ(form.ActionExit->text(), QStringLiteral("&Beenden"));
  EXPECT_NE(form.MenuFile->title(), QStringLiteral("wrong section"));
  // The windows the main window makes for itself are translated from their own sections.
  ASSERT_NE(form.TransferFunctDlg, nullptr);
  EXPECT_EQ(form.TransferFunctDlg->windowTitle(), QStringLiteral("Transferfunktion"));
  std::ifstream in(LogFileName, std::ios::binary);
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("MainForm - Translation: start [" + languageFile + "]"), std::string::npos);
  EXPECT_NE(log.find("MainForm - Translation: end"), std::string::npos);
}

class MainFormMoveTest : public MainWindowTest {};

TEST_F(MainFormMoveTest, MovingTheWindowClosesTheConsoleTip)
{
  Form().PostToConsole("an error", 2);
  QApplication::processEvents();
  ASSERT_FALSE(BalloonTip->hWndTip.isNull());

  Form().move(Form().pos() + QPoint(40, 30));
  QApplication::processEvents();
  EXPECT_TRUE(BalloonTip->hWndTip.isNull());
}

}  // namespace
