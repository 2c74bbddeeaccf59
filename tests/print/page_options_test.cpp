// The Print dialog and the page layout dialogs of the printouts: F1 opens each dialog's
// own help topic.

#include <QTest>

#include <gtest/gtest.h>

#include "print/widgets/page_options.h"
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

}  // namespace
