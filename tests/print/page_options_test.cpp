// The Print dialog and the page layout dialogs of the printouts: F1 opens each dialog's
// own help topic; a drag in a preview does not outlive the showing it started in.

#include "print/widgets/page_options.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "print/widgets/print_dialog.h"
#include "print/widgets/report/gr_detail_options_form.h"
#include "support/help_topics.h"

namespace {

TEST(PrintDialogs, F1OpensTheTopicOfEachDialog)
{
  HelpTopics help;
  TQXPrintDialog print;
  TTracPageOptDlg tracing;
  TPageSetupDlg text;
  TPrint3DOptForm view3D;
  TGrDetailOptionsForm report;
  for (QWidget* dialog : std::initializer_list<QWidget*>{&print, &tracing, &text, &view3D, &report}) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_F1);
    dialog->hide();
  }
  EXPECT_EQ(help.topics, (std::vector<int32_t>{211, 252, 249, 100, 144}));
}

// A drag cut short by closing the dialog with the button still held does not carry over:
// on the next showing a move with another button held leaves the tracing where it is.
TEST(PrintDialogs, ADragLeftOpenEndsWhenTheDialogShowsAgain)
{
  TTracPageOptDlg dialog;
  TPageLayoutValues values;
  values.pageOffset = {30, 40};
  const auto whileShown = [&dialog](const std::function<void(QWidget*, QPoint)>& step) {
    QTimer::singleShot(0, &dialog, [&dialog, step] {
      QWidget* preview = dialog.PreviewPB;
      step(preview, preview->rect().center());
      dialog.reject();
    });
  };
  whileShown(
      [](QWidget* preview, QPoint at) { QTest::mousePress(preview, Qt::LeftButton, {}, at); });
  EXPECT_FALSE(dialog.Execute(values));
  std::array<int32_t, 2> afterMove{};
  whileShown([&dialog, &afterMove](QWidget* preview, QPoint at) {
    QTest::mousePress(preview, Qt::RightButton, {}, at);
    const QPoint to = at + QPoint(40, 25);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), preview->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(preview, &move);
    afterMove = dialog.Working().pageOffset;
  });
  EXPECT_FALSE(dialog.Execute(values));
  EXPECT_EQ(afterMove, (std::array<int32_t, 2>{30, 40}));
}

}  // namespace
