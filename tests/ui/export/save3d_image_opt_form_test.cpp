// "Save Image Options": sizes kept in the view's proportions, invalid text replaced, and
// the sizes the caller reads after the dialog closed.

#include "ui/export/save3d_image_opt_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "support/help_and_f1.h"

namespace {

// Types text into an edit of the shown dialog as a user does, replacing what it held.
void TypeInto(QLineEdit* edit, const char* text)
{
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromLatin1(text));
}

bool Activate(QWidget* dialog)
{
  dialog->activateWindow();
  return QTest::qWaitForWindowActive(dialog, 2000);
}

}  // namespace

// Typed into one edit and left with Tab, the other edit follows in the proportions of
// an 800 x 600 view; text that is not a positive number is replaced on leaving.
TEST(Save3DImageOptForm, SizesFollowTheViewsProportion)
{
  TSave3DImageOptForm form;
  form.defX = 800;
  form.defY = 600;
  struct Case {
    bool widthEdit;
    const char* width;
    const char* height;
    const char* wantWidth;
    const char* wantHeight;
  };
  const Case cases[] = {
      {true, "1600", "600", "1600", "1200"},
      {false, "800", "300", "400", "300"},
      {true, "abc", "600", "800", "600"},  // back from the height
      {true, "0", "300", "400", "300"},  // not positive: from the height
      {false, "800", "-300", "800", "600"},  // from the width
      {true, "x", "y", "800", "600"},  // both invalid: the view's size
      {false, "3", "1", "1", "1"},  // 800 / 600 = 1.33 rounds to 1
      {true, "3", "1", "3", "2"},  // 600 * 3 / 800 = 2.25 rounds to 2
      {true, "6", "1", "6", "4"},  // 4.5: halves go to the even number
      {true, "2", "1", "2", "2"},  // 1.5: halves go to the even number
  };
  WhenModalShown([&](QWidget*) {
    ASSERT_TRUE(Activate(&form));
    for (const Case& c : cases) {
      form.SizeXEd->setText(c.width);
      form.SizeYEd->setText(c.height);
      QLineEdit* typed = c.widthEdit ? form.SizeXEd : form.SizeYEd;
      TypeInto(typed, c.widthEdit ? c.width : c.height);
      QTest::keyClick(typed, Qt::Key_Tab);
      EXPECT_FALSE(typed->hasFocus()) << c.width << " x " << c.height;
      EXPECT_EQ(form.SizeXEd->text(), c.wantWidth) << c.width << " x " << c.height;
      EXPECT_EQ(form.SizeYEd->text(), c.wantHeight) << c.width << " x " << c.height;
    }
    form.CancelBut->click();
  });
  form.exec();
}

// Enter while still typing closes with OK after the other size has followed; Cancel fills
// the sizes as well, from the texts as they stand.
TEST(Save3DImageOptForm, EnterWhileTypingAndCancelBothFillTheSizes)
{
  TSave3DImageOptForm form;
  form.defX = 800;
  form.defY = 600;
  WhenModalShown([&](QWidget*) {
    ASSERT_TRUE(Activate(&form));
    TypeInto(form.SizeXEd, "1600");
    QTest::keyClick(form.SizeXEd, Qt::Key_Return);
  });
  ASSERT_EQ(form.exec(), int(QDialog::Accepted));
  EXPECT_EQ(form.userX, 1600);
  EXPECT_EQ(form.userY, 1200);
  WhenModalShown([&](QWidget*) {
    ASSERT_TRUE(Activate(&form));
    TypeInto(form.SizeYEd, "300");
    form.CancelBut->click();
  });
  ASSERT_EQ(form.exec(), int(QDialog::Rejected));
  EXPECT_EQ(form.userX, 400);
  EXPECT_EQ(form.userY, 300);
}

TEST(Save3DImageOptForm, HelpButtonOpensItsTopicAndComesLastInTheTabOrder)
{
  struct HelpRecorder : TMainServices {
    void ShowHelpTopic(int32_t helpContext) override { topic = helpContext; }
    int32_t topic = 0;
  } help;
  TSave3DImageOptForm form;
  InstallMainServices(&help);
  form.HelpBut->click();
  InstallMainServices(nullptr);
  EXPECT_EQ(help.topic, 223);
  EXPECT_EQ(form.HelpBut->text(), "&Help");
  EXPECT_EQ(form.CancelBut->nextInFocusChain(), form.HelpBut);
  // The captions name their edits.
  EXPECT_EQ(form.findChild<QLabel*>("Label1")->buddy(), form.SizeXEd);
  EXPECT_EQ(form.findChild<QLabel*>("Label2")->buddy(), form.SizeYEd);
  EXPECT_EQ(form.findChild<QLabel*>("Label2")->text(), "Height (pixels):");
}

TEST(Save3DImageOptForm, F1OpensTheHelpButtonsTopic)
{
  TSave3DImageOptForm form;
  EXPECT_EQ(TopicsOfHelpAndF1(form, form.HelpBut), (std::vector<int32_t>{223, 223}));
}
