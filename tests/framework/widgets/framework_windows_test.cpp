/*
 * Checks the about box and the JPEG options dialog through their labels, geometry, answers and
 * help topics. Showing either one modally blocks the test, so the code that acts on it is
 * registered with WhenModalShown or ClickWhenShown before the blocking call and runs inside it.
 * The options dialog is one shared object, JPGOptionsDlg, so its settings carry over from one
 * asking to the next.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "framework/program/version.h"
#include "framework/widgets/about_form.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "modal_driver.h"
#include "screen_ppi.h"
#include "support/help_topics.h"

namespace {

TEST(TAboutForm, VersionLineAndLayoutOnThePicture)
{
  std::unique_ptr<TAboutForm> form(CreateForm<TAboutForm>());
  const QString expected =
      QStringLiteral("version %1 64bit ").arg(QString::fromStdString(ProgramFileVersion()));
  EXPECT_EQ(form->Label2->text(), expected);
  EXPECT_EQ(form->Label3->text(), "Morvane, Zelk Software");
  EXPECT_EQ(form->windowTitle(), "About Morvane");

  // Product line at the picture's bottom-left corner, version line right-aligned one line up.
  const int h3 = form->Label3->height();
  EXPECT_EQ(form->Label3->x(), h3 / 2);
  // With a 15-pixel label on the 311-pixel-high picture this gives 311 - 15 - 5 = 291; the version
  // line below then sits at 311 - 2 * 20 = 271.
  EXPECT_EQ(form->Label3->y(), 311 - h3 - h3 / 3);
  const int h2 = form->Label2->height();
  EXPECT_EQ(form->Label2->x() + form->Label2->width(), 600 - h2 / 2);
  EXPECT_EQ(form->Label2->y(), 311 - 2 * (h2 + h2 / 3));

  EXPECT_EQ(form->height(), 463);
  EXPECT_EQ(form->OKBut->x(), (form->Panel1->width() - form->OKBut->width()) / 2);
  const QStringList lines = form->Memo1->toPlainText().split('\n');
  // Both sides are trimmed because the expected version text ends in a space.
  EXPECT_EQ(lines.value(0).trimmed(), ("Morvane " + expected).trimmed());
  EXPECT_TRUE(lines.contains("Display dpi: 96"));

  ClickWhenShown("OKBut");
  EXPECT_EQ(form->exec(), QDialog::Accepted);
}

TEST(TAboutForm, TellsTheDisplayResolution)
{
  // Must exist before the form is created, as the form takes its size and its dpi line from the
  // resolution at that time.
  ScreenPPI ppi(144);
  std::unique_ptr<TAboutForm> form(CreateForm<TAboutForm>());
  EXPECT_TRUE(form->Memo1->toPlainText().split('\n').contains("Display dpi: 144"));
  // The picture and the part below it are scaled separately: 311 * 1.5 = 466.5 is rounded, and 152
  // * 1.5 is exactly 228.
  EXPECT_EQ(form->height(), MulDivRound(311, 144, 96) + MulDivRound(463 - 311, 144, 96));
}

// The program's one dialog, asked by two windows in turn: the second asking (after the
// first window is gone) shows the position and the check box the user left.
TEST(TJPGOptionsDlg, QualityLabelFollowsTheTrackBarAndChoicesPersist)
{
  TJPGOptionsDlg* dialog = JPGOptionsDlg;
  ASSERT_NE(dialog, nullptr);
  // The dialog outlives each asking, so the test sets a known starting state instead of relying on
  // defaults.
  dialog->CompressionTrackBar->setValue(90);
  dialog->GrayscaleCB->setChecked(false);

  QString shown;
  QString afterMove;
  QWidget* shownOver = nullptr;
  auto first = std::make_unique<QWidget>();
  first->setGeometry(100, 100, 600, 400);
  first->show();
  WhenModalShown([&](QWidget* modal) {
    shownOver = modal->parentWidget();
    shown = dialog->Label1->text();
    dialog->CompressionTrackBar->setValue(40);
    afterMove = dialog->Label1->text();
    dialog->GrayscaleCB->setChecked(true);
    dialog->CancelBtn->click();
  });
  EXPECT_FALSE(AskJPEGOptions(first.get()).has_value());
  EXPECT_EQ(shownOver, first.get());
  EXPECT_EQ(shown, "Compression Quality: 90");
  EXPECT_EQ(afterMove, "Compression Quality: 40");
  // The dialog was a child of this window while shown. Qt deletes children with their parent, so
  // the dialog must have been detached by now or the pointer would dangle.
  first.reset();
  ASSERT_EQ(JPGOptionsDlg, dialog);

  QWidget second;
  second.show();
  const HelpTopics help;
  WhenModalShown([&](QWidget*) {
    shown = dialog->Label1->text();
    dialog->HelpBtn->click();
    dialog->OKBtn->click();
  });
  const auto choice = AskJPEGOptions(&second);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->quality, 40);
  EXPECT_TRUE(choice->grayscale);
  EXPECT_EQ(shown, "Compression Quality: 40");  // the position left by the user
  EXPECT_EQ(dialog->parentWidget(), nullptr);
  EXPECT_EQ(help.topics, std::vector<int32_t>{223});
}

// F1 anywhere in either window opens its help topic.
TEST(FrameworkWindows, F1OpensTheHelpTopic)
{
  const HelpTopics help;
  // The key goes to the focused control, or to the dialog itself if none has the focus. A failed
  // ASSERT leaves just this lambda, so the caller still clicks the button that ends the modal
  // loop.
  auto pressF1 = [](QWidget* modal) {
    modal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
  };
  std::unique_ptr<TAboutForm> about(CreateForm<TAboutForm>());
  WhenModalShown([&](QWidget* modal) {
    pressF1(modal);
    about->OKBut->click();
  });
  about->exec();

  QWidget owner;
  owner.show();
  WhenModalShown([&](QWidget* modal) {
    pressF1(modal);
    JPGOptionsDlg->CancelBtn->click();
  });
  EXPECT_FALSE(AskJPEGOptions(&owner).has_value());
  EXPECT_EQ(help.topics, (std::vector<int32_t>{101, 223}));
}

}  // namespace
