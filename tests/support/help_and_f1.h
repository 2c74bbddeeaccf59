#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "support/help_topics.h"

// Shows the window, clicks its Help button when it has one, then presses F1 in the control
// that has the focus (the window itself when none has): the help topics opened, in order.
inline std::vector<int32_t> TopicsOfHelpAndF1(QWidget& window, QAbstractButton* help = nullptr)
{
  const HelpTopics topics;
  window.show();
  if (help) help->click();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return {-1};
  QWidget* focus = window.focusWidget();
  QTest::keyClick(focus ? focus : &window, Qt::Key_F1);
  window.hide();
  return topics.topics;
}
