// The main window and the X clipboard, which another program may hold: "Paste from
// Clipboard" of the File menu follows it without the window waiting on that program.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "image/record/raw_image.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "support/tool_output.h"
#include "view3d_window_fixture.h"

namespace {

class MainWindowClipboard : public View3DWindow {
protected:
  bool PasteEnabled() { return Form().Action(ActionId::ActionImagePaste)->isEnabled(); }
  // The File menu opened and closed again, as a user looks at "Paste from Clipboard".
  void LookAtFileMenu()
  {
    Form().MenuFile->popup(Form().mapToGlobal(QPoint(0, 0)));
    Form().MenuFile->hide();
  }
};

// What the window copies itself is known at once, without opening a menu.
TEST_F(MainWindowClipboard, ItsOwnCopyIsKnownAtOnce)
{
  AddBoxMesh();
  QApplication::clipboard()->setText(QStringLiteral("ours"));
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(PasteEnabled());
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(QColor(1, 2, 3));
  QApplication::clipboard()->setImage(picture);
  Form().UpdateActionsAndMenus();
  EXPECT_TRUE(PasteEnabled());
  QApplication::clipboard()->clear();
}

// Another program copies a picture and then stops answering (xclip, stopped): the window
// learns of the change without asking that program, so it does not wait on it; the File
// menu asks when it opens, and "Paste from Clipboard" then takes the picture.
TEST_F(MainWindowClipboard, ABusyProgramsClipboardIsAskedOnlyWhenTheFileMenuOpens)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
  AddBoxMesh();
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  QApplication::clipboard()->setText(QStringLiteral("ours"));
  LookAtFileMenu();
  ASSERT_FALSE(PasteEnabled());

  // The window lets go of the clipboard, so that the questions below are not put to it.
  QApplication::clipboard()->clear();
  TempFolder folder;
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 128, 255));
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.File("copied.png"))));
  QProcess owner;
  owner.start(QStringLiteral("/usr/bin/xclip"),
              {QStringLiteral("-quiet"), QStringLiteral("-selection"),
               QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("image/png"),
               QStringLiteral("-i"), QString::fromStdString(folder.File("copied.png"))});
  ASSERT_TRUE(owner.waitForStarted());
  // Until the owner is stopped nothing here runs the event loop, so the window hears of
  // the change only once the owner no longer answers.
  const std::string offered =
      "timeout 2 /usr/bin/xclip -o -selection clipboard -t TARGETS 2>/dev/null";
  QElapsedTimer taking;
  taking.start();
  while (ToolOutput(offered).find("image/png") == std::string::npos && taking.elapsed() < 5000)
    usleep(20000);
  ASSERT_NE(ToolOutput(offered).find("image/png"), std::string::npos);
  ASSERT_EQ(kill(static_cast<pid_t>(owner.processId()), SIGSTOP), 0);

  QSignalSpy changed(QApplication::clipboard(), &QClipboard::dataChanged);
  QElapsedTimer handling;
  handling.start();
  const bool told = changed.wait(4000);
  Form().UpdateActionsAndMenus();
  const qint64 spent = handling.elapsed();
  kill(static_cast<pid_t>(owner.processId()), SIGCONT);
  EXPECT_TRUE(told);
  EXPECT_LT(spent, 2000) << "the window waited on the stopped program";

  LookAtFileMenu();
  EXPECT_TRUE(PasteEnabled());
  Form().Action(ActionId::ActionImagePaste)->trigger();
  auto* image = dynamic_cast<TRawImage*>(patient->SelectedChild);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->RI_bitmap.Pixel(3, 1) & 0xFFFFFFu, 0x0080FFu);
  owner.kill();
  owner.waitForFinished();
}

}  // namespace
