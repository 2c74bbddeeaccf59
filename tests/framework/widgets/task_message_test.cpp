/*
 * Drives modal message boxes from inside and checks what they show and answer. The call under test
 * blocks while its dialog is open, so a test first hands a callback to WhenModalShown, or a button
 * name to ClickWhenShown, and then opens the box. The callback finds widgets by object name,
 * copies what it needs into locals captured by reference and ends with the click or key that
 * closes the dialog. The checks on those locals follow once the call has returned.
 */
#include "framework/widgets/task_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLinkButton>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "framework/widgets/control_helpers.h"
#include "modal_driver.h"

namespace {

TEST(ShowTaskMessage, AnswersTheModalResultOfTheClickedButton)
{
  struct Case {
    const char* button;
    int expected;
  };
  const Case cases[] = {{"OK", mrOk},         {"Yes", mrYes},     {"No", mrNo},
                        {"Cancel", mrCancel}, {"Retry", mrRetry}, {"Close", mrClose}};
  // The box offers the six buttons on each pass, so the answer has to follow the click and not the
  // set of buttons.
  for (const Case& c : cases) {
    ClickWhenShown(QLatin1String(c.button));
    EXPECT_EQ(ShowTaskMessage(nullptr, "Title", "Text", tdiWarning,
                              tcbOk | tcbYes | tcbNo | tcbCancel | tcbRetry | tcbClose),
              c.expected)
        << c.button;
  }
}

TEST(ShowTaskMessage, ShowsCaptionTitleTextAndOnlyTheAskedButtons)
{
  QString caption, instruction, content;
  QStringList buttons;
  bool yesIsDefault = false;
  // The widgets are read before the click on No, which ends the dialog. Yes is the default, so
  // mrNo shows that the click decides.
  WhenModalShown([&](QWidget* dialog) {
    caption = dialog->windowTitle();
    instruction = dialog->findChild<QLabel*>("MainInstruction")->text();
    content = dialog->findChild<QLabel*>("Content")->text();
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) buttons << b->objectName();
    yesIsDefault = dialog->findChild<QPushButton*>("Yes")->isDefault();
    dialog->findChild<QAbstractButton*>("No")->click();
  });
  EXPECT_EQ(ShowTaskMessage(nullptr, "Save changes?", "The patient was modified.", tdiInformation,
                            tcbYes | tcbNo, tcbYes),
            mrNo);
  EXPECT_EQ(caption, "Morvane 4");
  EXPECT_EQ(instruction, "Save changes?");
  EXPECT_EQ(content, "The patient was modified.");
  EXPECT_EQ(buttons, QStringList({"Yes", "No"}));
  EXPECT_TRUE(yesIsDefault);
}

TEST(ShowTaskMessage, ShowsTheAskedMainIconAndReturnAnswersTheDefaultButton)
{
  // Every main icon but "none" shows a picture; each kind a picture of its own.
  const TTaskDialogIcon icons[] = {tdiNone, tdiWarning, tdiError, tdiInformation, tdiShield};
  QList<QImage> pictures;
  for (TTaskDialogIcon icon : icons) {
    QImage picture;
    bool shown = false;
    WhenModalShown([&](QWidget* dialog) {
      if (auto* label = dialog->findChild<QLabel*>("MainIcon")) {
        shown = !label->pixmap().isNull();
        picture = label->pixmap().toImage();
      }
      // Return goes to the dialog and no button is clicked. Retry is not the first button offered,
      // so mrRetry points to the default argument.
      QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(ShowTaskMessage(nullptr, "T", "X", icon, tcbYes | tcbNo | tcbRetry, tcbRetry),
              mrRetry)
        << "Return chooses the default button";
    EXPECT_EQ(shown, icon != tdiNone) << int(icon);
    // tdiNone has no picture to compare. Each later picture is compared with those before it, so a
    // pair is checked once.
    if (icon == tdiNone) continue;
    for (const QImage& other : pictures) EXPECT_NE(picture, other) << int(icon);
    pictures << picture;
  }
}

TEST(ShowTaskMessage, EscapeCancelsOnlyWhenCancelIsOffered)
{
  // With Cancel, Escape answers 2.
  WhenModalShown([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  EXPECT_EQ(ShowTaskMessage(nullptr, "T", "", tdiNone, tcbOk | tcbCancel), mrCancel);

  // Without Cancel, Escape is ignored and the dialog stays until a button is clicked.
  bool stillShown = false;
  WhenModalShown([&](QWidget* dialog) {
    // Visibility is sampled between the key and the click, as OK closes the dialog anyway.
    QTest::keyClick(dialog, Qt::Key_Escape);
    stillShown = dialog->isVisible();
    dialog->findChild<QAbstractButton*>("OK")->click();
  });
  EXPECT_EQ(ShowTaskMessage(nullptr, "T", "", tdiError, tcbOk), mrOk);
  EXPECT_TRUE(stillShown);
}

TEST(ShowTaskMessageButtons, CustomButtonsAnswerTheirOwnResults)
{
  // The third value of an entry is its answer. Buttons are named by index from zero, so Button1 is
  // Discard and answers 101.
  const std::vector<TTaskButton> buttons = {
      {"Save", "Write the patient file", 100},
      {"Discard", "Lose the changes", 101},
      {"Cancel", "", mrCancel},
  };
  QStringList hints;
  QString footer;
  bool defaultIsDiscard = false;
  WhenModalShown([&](QWidget* dialog) {
    for (auto* link : dialog->findChildren<QCommandLinkButton*>()) hints << link->description();
    footer = dialog->findChild<QLabel*>("Footer")->text();
    defaultIsDiscard = dialog->focusWidget() == dialog->findChild<QAbstractButton*>("Button1");
    dialog->findChild<QAbstractButton*>("Button1")->click();
  });
  EXPECT_EQ(ShowTaskMessageButtons(nullptr, "Close patient", "Changed.", tdiWarning, buttons,
                                   "Changes cannot be undone.", tdiInformation, true, 101),
            101);
  EXPECT_EQ(hints, QStringList({"Write the patient file", "Lose the changes", ""}));
  EXPECT_EQ(footer, "Changes cannot be undone.");
  EXPECT_TRUE(defaultIsDiscard);

  // Plain push buttons without command links.
  ClickWhenShown("Button0");
  // The default 0 matches none of the answers; Button0 is Save, so 100 comes back.
  EXPECT_EQ(ShowTaskMessageButtons(nullptr, "T", "", tdiNone, buttons, "", tdiNone, false, 0), 100);
}

TEST(ShowTaskMessage, ShowsTheArrowOverAWaitCursorAndGivesItBackAfter)
{
  // No override cursor has to answer -1, because Qt::ArrowCursor itself is 0.
  auto shape = [] {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
  };
  // -2 is an answer shape() does not give, so a callback that never ran fails the check below.
  int whileShown = -2;
  {
    const TWaitCursor wait;
    WhenModalShown([&](QWidget* dialog) {
      whileShown = shape();
      dialog->findChild<QAbstractButton*>("Close")->click();
    });
    ShowTaskMessage(nullptr, "T", "", tdiError, tcbClose);
    EXPECT_EQ(whileShown, int(Qt::ArrowCursor));
    // The arrow is off Qt's stack of override cursors again, which leaves the wait cursor of this
    // scope on top.
    EXPECT_EQ(shape(), int(Qt::WaitCursor));
  }
  EXPECT_EQ(shape(), -1);
  // Without a wait cursor the box sets none of its own.
  WhenModalShown([&](QWidget* dialog) {
    whileShown = shape();
    dialog->findChild<QAbstractButton*>("OK")->click();
  });
  ShowTaskMessage(nullptr, "T", "", tdiNone, tcbOk);
  EXPECT_EQ(whileShown, -1);
  EXPECT_EQ(shape(), -1);
}

}  // namespace
