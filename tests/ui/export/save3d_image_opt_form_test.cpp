// "Save Image Options": sizes kept in the view's proportions, invalid text replaced, and
// the sizes the caller reads after the dialog closed.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "support/help_and_f1.h"
#include "ui/export/save3d_image_opt_form.h"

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
  };
  for (const Case& c : cases) {
    form.SizeXEd->setText(c.width);
    form.SizeYEd->setText(c.height);
    if (c.widthEdit)
      form.SizeXEdExit();
    else
      form.SizeYEdExit();
    EXPECT_EQ(form.SizeXEd->text(), c.wantWidth) << c.width << " x " << c.height;
    EXPECT_EQ(form.SizeYEd->text(), c.wantHeight) << c.width << " x " << c.height;
  }
}

TEST(Save3DImageOptForm, ShowingSetsTheViewsSizeAndClosingFillsTheChoice)
{
  TSave3DImageOptForm form;
  form.defX = 640;
  form.defY = 480;
  form.TransparencyCB->setChecked(true);
  WhenModalShown([&form](QWidget*) {
    form.SizeYEd->clear();
    QTest::keyClicks(form.SizeYEd, "960");  // still typing when OK is pressed
    form.OKBut->click();
  });
  ASSERT_EQ(form.exec(), int(QDialog::Accepted));
  EXPECT_EQ(form.userX, 1280);
  EXPECT_EQ(form.userY, 960);
  EXPECT_TRUE(form.TransparencyCB->isChecked());
  WhenModalShown([&form](QWidget*) {
    EXPECT_EQ(form.SizeXEd->text(), "640");  // sizes start from the view again
    form.CancelBut->click();
  });
  form.exec();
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
}

TEST(Save3DImageOptForm, F1OpensTheHelpButtonsTopic)
{
  TSave3DImageOptForm form;
  EXPECT_EQ(TopicsOfHelpAndF1(form, form.HelpBut), (std::vector<int32_t>{223, 223}));
}
