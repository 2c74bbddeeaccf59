#pragma once
// The main window with its Code Editor shown, driven as a user drives it: typing into the
// active tab, commands triggered or their tool bar buttons clicked, and the message a
// command ends with answered.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <string>

#include "app/shell/main_window_fixture.h"
#include "app/state/action_catalogue.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

struct TShownMessage {
  QString title;
  QString text;
};

class ScriptWindowTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    Form().UpdateActionsAndMenus();
    QAction* show = Form().Action(ActionNamed("ActionShowScripter"));
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Window().isVisible());
  }

  TScriptForm& Window() { return Form().ScriptWindow(); }
  TSyntaxEdit& Editor() { return Window().ActiveCombo().Editor(); }

  // Replaces the active tab's text by typing it into the editor.
  void TypeScript(const std::string& text)
  {
    Editor().setFocus();
    Editor().SelectAllText();
    QTest::keyClick(&Editor(), Qt::Key_Delete);
    for (char c : text) {
      if (c == '\n') QTest::keyClick(&Editor(), Qt::Key_Return);
      else QTest::keyClicks(&Editor(), QString(QChar(c)));
    }
  }

  // Replaces the active tab's text by typing it, a character beyond ASCII as a keyboard
  // delivers a key of its own character: a key event with that text.
  void TypeText(const QString& text)
  {
    TypeScript("");
    for (QChar c : text) {
      if (c == QLatin1Char('\n')) {
        QTest::keyClick(&Editor(), Qt::Key_Return);
      } else if (c.unicode() < 0x80) {
        QTest::keyClicks(&Editor(), QString(c));
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Editor(), &press);
      }
    }
  }

  // Triggers a command of the window and answers the message it shows; empty when none.
  TShownMessage Trigger(QAction* action)
  {
    return Answering([action] { action->trigger(); });
  }

  // The tool bar's button of a command.
  QWidget* ToolButton(QAction* action)
  {
    auto* bar = Window().findChild<QToolBar*>();
    QWidget* button = bar ? bar->widgetForAction(action) : nullptr;
    EXPECT_NE(button, nullptr);
    return button;
  }

  // Clicks the tool bar's button of a command and answers the message it shows.
  TShownMessage ClickToolButton(QAction* action)
  {
    QWidget* button = ToolButton(action);
    if (!button) return {};
    return Answering([button] { QTest::mouseClick(button, Qt::LeftButton); });
  }

  // Runs act while answering the message it shows; empty when none.
  TShownMessage Answering(const std::function<void()>& act)
  {
    TShownMessage shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction"))) shown.title = title->text();
      if (auto* content = dialog->findChild<QLabel*>(QStringLiteral("Content"))) shown.text = content->text();
      if (auto* button = dialog->findChild<QPushButton*>()) button->click();
    });
    poll.start(20);
    act();
    return shown;
  }

  std::string Output() { return Window().Output().toPlainText().toStdString(); }
};
