/*
 * Pastes elements from one template into another and drives the modal dialog that asks, for each
 * element brought along, which target element to use or whether to create a new one. Each test
 * registers a callback with WhenModalShown() before it starts the paste, because
 * PasteElementFromTemplate() calls the chooser, which opens the dialog and does not return until
 * it closes. The callback therefore has to end with accept() or reject(). What the dialog decided
 * is then checked on the target template.
 */
#include "ui/editors/browser/template_paste_form.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "ui/editors/browser/template_browser_icons.h"
#include "ui/editors/support/template_fixture.h"

namespace {

// Chooses `text` in the in-place combo of the row.
void ChooseInRow(TTemplatePasteForm& form, int row, const QString& text)
{
  // Making the cell in column 2 current is what brings up the combo for that row; the same combo
  // serves all rows.
  form.MainGrid->setCurrentCell(row, 2);
  ASSERT_TRUE(form.MainCB->isVisible());
  const int index = form.MainCB->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  form.MainCB->setCurrentIndex(index);
  // QComboBox emits activated() for a user's choice only, not for setCurrentIndex(), so the signal
  // is sent by hand to let the form take over the choice.
  Q_EMIT form.MainCB->activated(index);
}

TEST(TemplatePasteForm, RowsStartMappedByNameAndChoicesRedirectThePastedReferences)
{
  auto from = FixtureTemplate("every_kind_template.qxrx");
  TXRayType to;
  to.name = "Target";
  // N is added before S on purpose: the combo is expected to offer them in this order, while the
  // rows of the dialog list S first.
  to.AddElement("N", xrDigPoint);
  to.AddElement("S", xrDigPoint);

  QStringList shown;
  WhenModalShown([&](QWidget* dialog) {
    auto& form = *static_cast<TTemplatePasteForm*>(dialog);
    // The mapping is recorded before anything is changed, and compared after the paste has
    // returned. Points whose names exist in the target start mapped to them; "Mid S-N" has no
    // counterpart and starts as a new element.
    for (int row = 0; row < form.MainGrid->rowCount(); ++row)
      shown << form.MainGrid->item(row, 1)->text() + " -> " + form.MainGrid->item(row, 2)->text();
    // Each row shows its kind's icon of the program's element images (those the
    // template browser shows), centred in the first column; the grid shows whole rows only.
    const auto picture = [&form](int row) {
      auto* label = qobject_cast<QLabel*>(form.MainGrid->cellWidget(row, 0));
      EXPECT_NE(label, nullptr);
      // EXPECT_NE does not stop the function, so a missing label yields a null image here instead
      // of a null dereference.
      return label ? label->pixmap().toImage() : QImage();
    };
    EXPECT_EQ(picture(0), BrowserIcon(CategoryIconIndex(xrDerPoint)).toImage());
    EXPECT_EQ(picture(1), BrowserIcon(CategoryIconIndex(xrDigPoint)).toImage());
    EXPECT_NE(picture(0), picture(1)) << "a derived point and a landmark";
    EXPECT_EQ(picture(1), picture(2));
    EXPECT_EQ(qobject_cast<QLabel*>(form.MainGrid->cellWidget(0, 0))->alignment(), Qt::AlignCenter);
    EXPECT_EQ(qobject_cast<QLabel*>(form.MainGrid->cellWidget(1, 0))->toolTip(), "Point");
    EXPECT_EQ(form.MainGrid->columnWidth(0), BrowserIconSide * 3 / 2);
    // What is left of the grid's height after the frame and the header must be a whole multiple of
    // the row height, or the last row would be cut.
    const int rows = form.MainGrid->height() - 2 * form.MainGrid->frameWidth() -
                     form.MainGrid->horizontalHeader()->height();
    EXPECT_EQ(rows % form.MainGrid->rowHeight(0), 0) << rows;
    // The combo offers the target's points of the row's kind; a second copy of S is made.
    form.MainGrid->setCurrentCell(1, 2);
    QStringList offered;
    for (int i = 0; i < form.MainCB->count(); ++i) offered << form.MainCB->itemText(i);
    EXPECT_EQ(offered, (QStringList{"<- create new ->", "N", "S"}));
    ChooseInRow(form, 1, QStringLiteral("<- create new ->"));
    EXPECT_FALSE(form.MainCB->isVisible());
    EXPECT_EQ(form.MainGrid->item(1, 2)->text(), QStringLiteral("<- create new ->"));
    form.accept();
  });
  // Adapts ChoosePasteTargets() to the callback that the paste expects, with no parent window for
  // the dialog.
  auto chooser = [](const std::vector<TXRayElement*>& sources, std::vector<TXRayElement*>& targets,
                    TXRayType& a,
                    TXRayType& b) { return ChoosePasteTargets(nullptr, sources, targets, a, b); };
  EXPECT_TRUE(
      to.PasteElementFromTemplate(from->FindElement("Mid S-N", xrDerPoint), from.get(), chooser)
          .empty());
  EXPECT_EQ(shown, (QStringList{"Mid S-N -> <- create new ->", "S -> S", "N -> N"}));

  // The pasted point refers to the new "S - 1" and the target's own N, also once saved.
  TempFolder folder;
  // Checking the reloaded copy shows that the redirected references survive the file, not just
  // that the pointers in memory are right.
  auto saved = SavedAndReloaded(to, folder);
  auto* mid = dynamic_cast<TDerPoint*>(saved->FindElement("Mid S-N", xrDerPoint));
  ASSERT_NE(mid, nullptr);
  // The name S is taken in the target, so the new copy becomes "S - 1". Together with the target's
  // own N and S that makes three points.
  EXPECT_EQ(mid->points[0], saved->FindElement("S - 1", xrDigPoint));
  EXPECT_EQ(mid->points[1], saved->FindElement("N", xrDigPoint));
  EXPECT_EQ(saved->DigPoints.size(), 3u);
}

TEST(TemplatePasteForm, CancelPastesNothingAndScrollingHidesTheCombo)
{
  auto from = FixtureTemplate("every_kind_template.qxrx");
  TXRayType to;
  WhenModalShown([](QWidget* dialog) {
    auto& form = *static_cast<TTemplatePasteForm*>(dialog);
    // The low height leaves room for few rows, so that scrolling to the last one pushes row 0 out
    // of view.
    form.resize(form.width(), 120);
    const int last = form.MainGrid->rowCount() - 1;
    form.MainGrid->setCurrentCell(0, 2);
    EXPECT_TRUE(form.MainCB->isVisible());
    form.MainGrid->scrollToItem(form.MainGrid->item(last, 0));
    EXPECT_FALSE(form.MainCB->isVisible()) << "selected row scrolled out of view";
    // The selection has not changed, so the combo must come back once its row is visible again.
    form.MainGrid->scrollToItem(form.MainGrid->item(0, 0));
    EXPECT_TRUE(form.MainCB->isVisible());
    form.reject();
  });
  auto chooser = [](const std::vector<TXRayElement*>& sources, std::vector<TXRayElement*>& targets,
                    TXRayType& a,
                    TXRayType& b) { return ChoosePasteTargets(nullptr, sources, targets, a, b); };
  // An analysis brings its variables, their points and a derived point: many rows.
  to.PasteElementFromTemplate(from->FindElement("Basic", xrAnalysis), from.get(), chooser);
  // The target began empty, so after the cancel not even the elements listed in the dialog may be
  // left in it.
  EXPECT_TRUE(to.AllElements().empty());
}

TEST(TemplatePasteForm, HelpButtonAndF1OpenTheDialogsTopic)
{
  auto from = FixtureTemplate("every_kind_template.qxrx");
  TXRayType to;
  // Must exist before the dialog opens, since it records the topics asked for from inside the
  // callback.
  const HelpTopics help;
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QPushButton*>("HelpBut")->click();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    // A key event needs a receiver, and focusWidget() is null when no child has the focus; the
    // dialog itself then takes the key.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
    static_cast<QDialog*>(dialog)->reject();
  });
  auto chooser = [](const std::vector<TXRayElement*>& sources, std::vector<TXRayElement*>& targets,
                    TXRayType& a,
                    TXRayType& b) { return ChoosePasteTargets(nullptr, sources, targets, a, b); };
  to.PasteElementFromTemplate(from->FindElement("Basic", xrAnalysis), from.get(), chooser);
  // One entry from the button and one from F1, both for the same topic.
  EXPECT_EQ(help.topics, (std::vector<int32_t>{126, 126}));
}

}  // namespace
