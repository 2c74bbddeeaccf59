/*
 * Answers the form from a queued callback while Ask waits for the user, then checks the returned
 * mode and source. One form serves all three questions, so later answers depend on the choices
 * made earlier.
 */
#include "ui/digitize/get_coords_tps_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks the radio buttons of those captions in order, then OK or Cancel.
void AnswerWhenShown(TGetCoordsTPSForm* form,
                     std::vector<std::pair<const char*, const char*>> picks, bool ok,
                     bool* referenceEnabled = nullptr)
{
  // Must be queued before Ask, whose event loop then runs it. The captures are copies because this
  // function has returned by then; `form` and `referenceEnabled` must still be alive.
  QTimer::singleShot(0, [=] {
    if (referenceEnabled) *referenceEnabled = form->findChild<QGroupBox*>("SourceRG")->isEnabled();
    for (auto [group, caption] : picks)
      for (QRadioButton* b : form->findChild<QGroupBox*>(group)->findChildren<QRadioButton*>())
        if (b->text() == caption) b->click();
    auto* buttons = form->findChild<QDialogButtonBox*>();
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
  });
}

TEST(GetCoordsTPSForm, AnswersTheModeAndKeepsTheChoicesBetweenUses)
{
  auto* form = CreateForm<TGetCoordsTPSForm>(nullptr);
  // Starts as true so that the false expected after the first Ask has to be written by it.
  bool fromReference = true, referenceEnabled = true;
  uint8_t mode = 0;
  AnswerWhenShown(form, {{"FixedRG", "Points"}, {"AffectRG", "Curves"}}, true, &referenceEnabled);
  ASSERT_TRUE(form->Ask(false, fromReference, mode));
  EXPECT_FALSE(referenceEnabled) << "no reference dataset to offer";
  EXPECT_FALSE(fromReference);
  EXPECT_EQ(mode, 1 + 8);

  AnswerWhenShown(form, {{"SourceRG", "Reference"}}, true);
  ASSERT_TRUE(form->Ask(true, fromReference, mode));
  EXPECT_TRUE(fromReference);
  EXPECT_EQ(mode, 1 + 8) << "the previous choices stay";

  AnswerWhenShown(form, {}, false);
  EXPECT_FALSE(form->Ask(true, fromReference, mode));
  delete form;
}

}  // namespace
