// The "PDF 3D Options" dialog: page edits turned into portrait values and clamped, the
// views reset from the recording, renamed objects and hidden ones, and the label axes.

#include "ui/export/pdf3d_opt_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "export/pdf_views.h"
#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "render/recorder/vdraw_canvas.h"
#include "support/help_topics.h"

namespace {

class PDF3DOptFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetPDFSettings();
    InitSceneRecorder();
    for (const char* name : {"Skull", "Mandible"}) {
      canvas_.AddObject(name, MatrixIdentity4x4D());
      canvas_.BeginPoints();
      canvas_.Vertex(0, 0, 0);
      canvas_.EndDraw();
    }
    canvas_.CloseAll();
  }
  void TearDown() override
  {
    ResetPDFSettings();
    InitSceneRecorder();
  }
  static void Type(QLineEdit* edit, const QString& text)
  {
    edit->setText(text);
    Q_EMIT edit->editingFinished();
  }
  VDrawCanvas canvas_;
  TPDF3DOptForm form_;
};

TEST_F(PDF3DOptFormTest, PageEditsBecomePortraitValuesWithinLimits)
{
  std::array<bool, 8> custom{};
  custom[2] = true;
  form_.Load(canvas_, custom);
  EXPECT_TRUE(PDFViews[9].include);  // the third custom view, captured
  EXPECT_FALSE(PDFViews[10].include);
  EXPECT_EQ(PDFViews[1].name, "Front");
  EXPECT_EQ(form_.ViewsCB->count(), 15);

  Type(form_.WidthEd, "297");
  Type(form_.HeightEd, "210");
  EXPECT_TRUE(form_.PageOrientationL->isChecked());
  Type(form_.MarginEd, "150");
  EXPECT_EQ(form_.MarginEd->text(), "100");
  Type(form_.WidthEd, "abc");
  EXPECT_EQ(form_.WidthEd->text(), "100");  // 100 x 210 is portrait again
  EXPECT_TRUE(form_.PageOrientationP->isChecked());
  Type(form_.WidthEd, "5");
  EXPECT_EQ(form_.WidthEd->text(), "10");
  Type(form_.WidthEd, "297");
  form_.OKBut->click();
  EXPECT_TRUE(PDFLandscape);
  EXPECT_DOUBLE_EQ(PDFPageWidth, 210);
  EXPECT_DOUBLE_EQ(PDFPageHeight, 297);
  EXPECT_DOUBLE_EQ(PDFPageMargin, 100);
}

TEST_F(PDF3DOptFormTest, RenamedAndHiddenObjectsReachTheViewsAndNames)
{
  form_.Load(canvas_, {});
  form_.ViewsCB->setCurrentIndex(3);  // Top
  QTreeWidgetItem* mandible = form_.ObjectsTreeV->topLevelItem(1);
  mandible->setCheckState(0, Qt::Unchecked);
  form_.ObjectsTreeV->topLevelItem(0)->setText(0, "Cranium");
  form_.CompressionTrackBar->setValue(80);
  EXPECT_EQ(form_.JPEGCompressionLbl->text(), "Compression Quality: 80");
  form_.GrayscaleCB->click();
  form_.OKBut->click();
  EXPECT_EQ(vdJPEGQuality, 80);
  EXPECT_TRUE(vdJPEGGrayscale);
  EXPECT_EQ(PDFObjectNames, (std::vector<std::string>{"Cranium", "Mandible"}));
  EXPECT_EQ(PDFViews[3].objectVisibility, (std::vector<bool>{true, false}));
  EXPECT_EQ(PDFViews[1].objectVisibility, (std::vector<bool>{true, true}));
}

TEST_F(PDF3DOptFormTest, LabelDirectionsOnOneAxisAreRefused)
{
  form_.Load(canvas_, {});
  form_.LabelsXDirCB->setCurrentIndex(3);  // Negative X axis
  form_.LabelsYDirCB->setCurrentIndex(0);  // X axis
  bool refused = false;
  WhenModalShown([&refused](QWidget* box) {
    refused = true;
    box->findChildren<QAbstractButton*>().front()->click();
  });
  form_.OKBut->click();
  EXPECT_TRUE(refused);
  EXPECT_EQ(form_.result(), 0);
  form_.LabelsXDirCB->setCurrentIndex(2);  // Z axis
  form_.LabelsYDirCB->setCurrentIndex(1);  // Y axis
  form_.OKBut->click();
  EXPECT_EQ(vdLabelXDir, (vector3{0, 0, 1}));
  EXPECT_EQ(form_.result(), int(QDialog::Accepted));
}

// A Letter page selects "Letter" in either orientation; Cancel keeps the page values but
// not the view edits, which went into the views at once.
TEST_F(PDF3DOptFormTest, LetterInEitherOrientationAndCancelKeepsThePage)
{
  for (const auto& [w, h] : {std::pair{215.9, 279.4}, std::pair{279.4, 215.9}}) {
    PDFPageWidth = w;
    PDFPageHeight = h;
    form_.Load(canvas_, {});
    EXPECT_EQ(form_.PageSizeCB->currentText(), "Letter (8.5 x 11 in)") << w << " x " << h;
  }
  form_.WidthEd->setText("100");
  Q_EMIT form_.WidthEd->editingFinished();
  form_.ViewsCB->setCurrentIndex(2);
  form_.ViewInPdfCB->click();
  form_.CancelBut->click();
  EXPECT_DOUBLE_EQ(PDFPageWidth, 279.4);
  EXPECT_FALSE(PDFViews[2].include);
}

// The page lengths are shown and read in the user's number format: with a decimal comma
// a Letter page shows "215,9", which leaving the edit reads back as it stands.
TEST_F(PDF3DOptFormTest, PageLengthsUseTheUsersDecimalSeparator)
{
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  PDFPageWidth = 215.9;
  PDFPageHeight = 279.4;
  PDFPageMargin = 12.5;
  form_.Load(canvas_, {});
  EXPECT_EQ(form_.WidthEd->text(), "215,9");
  EXPECT_EQ(form_.MarginEd->text(), "12,5");
  Q_EMIT form_.WidthEd->editingFinished();
  EXPECT_EQ(form_.WidthEd->text(), "215,9");
  EXPECT_EQ(form_.PageSizeCB->currentIndex(), 0);  // an edit returns to "Custom Size"
  Type(form_.HeightEd, "300,5");
  Q_EMIT form_.MarginEd->editingFinished();
  form_.OKBut->click();
  QLocale::setDefault(before);
  EXPECT_DOUBLE_EQ(PDFPageWidth, 215.9);
  EXPECT_DOUBLE_EQ(PDFPageHeight, 300.5);
  EXPECT_DOUBLE_EQ(PDFPageMargin, 12.5);
}

TEST_F(PDF3DOptFormTest, OrientationPictureFollowsThePageAndHelpButtonAndF1OpenItsTopic)
{
  PDFLandscape = true;
  form_.Load(canvas_, {});
  EXPECT_EQ(form_.PageOrientImage->property("pageImage").toInt(), 1);
  form_.PageOrientationP->click();
  EXPECT_EQ(form_.PageOrientImage->property("pageImage").toInt(), 0);
  EXPECT_FALSE(form_.PageOrientImage->pixmap().isNull());
  Type(form_.WidthEd, "300");  // 300 x 210: landscape
  EXPECT_EQ(form_.PageOrientImage->property("pageImage").toInt(), 1);

  HelpTopics help;
  form_.HelpBut->click();
  form_.show();
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  QTest::keyClick(&form_, Qt::Key_F1);
  EXPECT_EQ(help.topics, (std::vector<int32_t>{285, 285}));
  EXPECT_EQ(form_.HelpBut->text(), "&Help");
}

}  // namespace
