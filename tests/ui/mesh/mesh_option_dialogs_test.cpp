// The option dialogs of the mesh operations: each window's Help button opens its own help
// topic, and the ball radius balloon goes when the window is left.

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "support/help_topics.h"
#include "ui/mesh/ball_pivot_opt_form.h"
#include "ui/mesh/flatten_mesh_opt_form.h"
#include "ui/mesh/mesh_cut_opt_frm.h"
#include "ui/mesh/mesh_decimate_opt_frm.h"
#include "ui/mesh/mesh_expand_opt_frm.h"
#include "ui/mesh/mesh_fair_opt_frm.h"
#include "ui/mesh/mesh_hollow_opt_frm.h"
#include "ui/mesh/mesh_intersect_opt_frm.h"
#include "ui/mesh/mesh_remesh_opt_frm.h"
#include "ui/mesh/mesh_select_visibility_frm.h"
#include "ui/mesh/mesh_smooth_opt_frm.h"
#include "ui/mesh/mesh_similarity_form.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"
#include "ui/mesh/viff_mesh_load_options.h"

namespace {

// The window is held as a factory, not as a built widget, so each one is created only when its
// turn in the loop comes and is gone before the next is made.
struct THelpCase {
  const char* form;
  int topic;
  std::function<std::unique_ptr<QWidget>()> make;
};

template <class Form>
THelpCase Case(const char* name, int topic)
{
  // Form needs a default constructor here, and its unique_ptr converts to the QWidget one that
  // make returns. A window whose constructor takes an argument, such as TMeshCutOptFrm with its
  // callback, is written out as a plain THelpCase in the table.
  return {name, topic, [] { return std::make_unique<Form>(); }};
}

TEST(MeshOptionDialogs, TheHelpButtonAndF1OpenTheWindowsOwnTopic)
{
  const std::vector<THelpCase> cases = {
      Case<TMeshSmoothOptFrm>("Mesh Smooth", 176),
      Case<TMeshDecimateOptFrm>("Mesh Decimate", 171),
      Case<TMeshSelectVisibilityFrm>("Mesh Select by Visibility", 231),
      Case<TMeshSubdivideOptFrm>("Mesh Subdivision", 203),
      {"Mesh Cut Options", 315, [] { return std::make_unique<TMeshCutOptFrm>([] {}); }},
      Case<TMeshIntersectOptFrm>("Mesh Intersection and Boolean Settings", 203),
      Case<TMeshRemeshOptFrm>("Mesh Remeshing", 203),
      Case<TMeshHollowOptFrm>("Inset / Offset", 203),
      Case<TBallPivotOptForm>("Ball Pivoting Options", 319),
      Case<TFlattenMeshToZOptForm>("Flatten Mesh", 321),
      Case<TMeshExpandOptFrm>("Mesh Expand/Contract Selection", 0),
      Case<TMeshFairOptFrm>("Mesh Fairing", 203),
  };
  for (const THelpCase& c : cases) {
    // A new recorder for each window, since the checks below compare the whole list of topics: one
    // left over from the window before would fail them. Declared before the form, it also outlives
    // it.
    const HelpTopics help;
    const std::unique_ptr<QWidget> form = c.make();
    EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.form));
    form->show();
    auto* button = form->findChild<QPushButton*>(QStringLiteral("HelpBut"));
    // A missing button ends the whole test here, because the click below would go through a null
    // pointer; the windows later in the table are then not tried.
    ASSERT_NE(button, nullptr) << c.form;
    EXPECT_EQ(button->text(), QStringLiteral("Help"));
    button->click();
    // Comparing the full list also catches a click that opens the topic twice.
    EXPECT_EQ(help.topics, std::vector<int32_t>{c.topic}) << c.form;
    EXPECT_TRUE(form->isVisible()) << c.form << ": Help leaves the window open";
    form->activateWindow();
    // Activation arrives through the event loop, so the key is sent only after the window has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << c.form;
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The first entry is still the one from the button, the second comes from F1. For topic 176
    // the list goes from {176} to {176, 176}.
    EXPECT_EQ(help.topics, (std::vector<int32_t>{c.topic, c.topic})) << c.form << ": F1";
  }
}

// The VIFF load options have no Help button: F1 opens their page.
TEST(MeshOptionDialogs, TheViffLoadOptionsOpenTheirHelpOnF1)
{
  const HelpTopics help;
  TVIFFMeshLoadOptions form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{167});
}

// The mesh similarity window opens its page by its Help button and on F1 alike.
TEST(MeshOptionDialogs, TheSimilarityWindowOpensItsHelpByItsButtonAndOnF1)
{
  const HelpTopics help;
  // The links are value-initialised, as opening the help page needs nothing set in them.
  TMeshSimilarityForm form{TMeshSimilarityLinks{}};
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.HelpBut->click();
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(help.topics, (std::vector<int32_t>{286, 286}));
}

TEST(MeshOptionDialogs, TheRadiusBalloonClosesWhenTheApplicationIsSwitched)
{
  // The balloon is a shared global that this test uses but does not create, so it has to exist
  // before the form is shown.
  ASSERT_NE(BalloonTip, nullptr);
  TBallPivotOptForm form;
  form.show();
  // A radius that is not a number makes OK refuse: the window stays open and the balloon appears,
  // which is the state the rest of the test starts from.
  form.RadiusEd->setText(QStringLiteral("abc"));
  form.OKBut->click();
  ASSERT_FALSE(BalloonTip->hWndTip.isNull()) << "the refusal shows its balloon";
  EXPECT_TRUE(form.isVisible());
  // The event is sent by hand, so the test needs no second application to switch to. sendEvent
  // returns after the form has handled it, and the balloon can be checked at once.
  QEvent switched(QEvent::ActivationChange);
  QApplication::sendEvent(&form, &switched);
  EXPECT_TRUE(BalloonTip->hWndTip.isNull());
}

}  // namespace
