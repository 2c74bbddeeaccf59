// The Code Editor's caret keys and the captions of its undo steps, through the window:
// keys pressed on the editor, commands taken from the window's menus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "script_window_fixture.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

namespace {

QAction* Command(TScriptForm& window, const char* name)
{
  auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
  // Reports the missing name and goes on, because the ASSERT macros cannot be used in a function
  // that returns a value.
  EXPECT_NE(action, nullptr) << name;
  return action;
}

// Line 0 "ab  " keeps its typed trailing blanks; line 1 is "abcdef".
TEST_F(ScriptWindowTest, CaretKeysStopAtTheEdgesKeepTheColumnAndUndoToWhereTheyStarted)
{
  struct Case {
    int x, y;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;
    int caretX, caretY;
    std::string selected;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
  // Columns and lines count from 0. Shift+Up from (3, 1) to (3, 0) selects the last blank of "ab
  // ", the line break and "abc". The 2001 presses of Right reach column 2000 with one to spare,
  // which must do nothing. Ctrl+Right moves one column here, from 2 to 3.
  const Case cases[] = {
      {0, 1, Qt::Key_Left, none, 1, 0, 1, ""},  // no wrap to the line above
      {4, 0, Qt::Key_Right, none, 1, 5, 0, ""},  // into virtual space, no wrap
      {0, 1, Qt::Key_Right, none, 2001, 2000, 1, ""},  // stops at column 2000
      {6, 1, Qt::Key_Up, none, 1, 6, 0, ""},  // the column stays beyond the end
      {2, 0, Qt::Key_Up, none, 1, 2, 0, ""},  // first line
      {3, 0, Qt::Key_Down, none, 1, 3, 1, ""},
      {1, 1, Qt::Key_Down, none, 1, 1, 1, ""},  // last line
      {3, 1, Qt::Key_Home, none, 1, 0, 1, ""},
      {4, 0, Qt::Key_End, none, 1, 2, 0, ""},  // before the trailing blanks
      {2, 1, Qt::Key_Right, Qt::ControlModifier, 1, 3, 1, ""},
      {2, 1, Qt::Key_Right, shift, 2, 4, 1, "cd"},
      {3, 1, Qt::Key_Up, shift, 1, 3, 0, " \r\nabc"},
      {5, 1, Qt::Key_Home, shift, 1, 0, 1, "abcde"},
      {3, 1, Qt::Key_PageUp, none, 1, 3, 1, ""},
      {3, 0, Qt::Key_PageDown, none, 1, 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.key)) + " from " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    TypeScript("ab  \nabcdef");
    Editor().SetCaretToXY(c.x, c.y);
    // Counted after the caret is placed, so a step left by typing the text or by SetCaretToXY is
    // not taken for one of the key's.
    const size_t steps = Editor().UndoList().size();
    for (int k = 0; k < c.presses; ++k) QTest::keyClick(&Editor(), c.key, c.modifiers);
    EXPECT_EQ(Editor().CaretX(), c.caretX);
    EXPECT_EQ(Editor().CaretY(), c.caretY);
    EXPECT_EQ(Editor().SelectedText(), c.selected);
    // Going past the end of a line must not pad it with blanks.
    EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"ab  ", "abcdef"}));
    // Only the page keys leave no step. A key stopped at an edge, such as Up on the first line,
    // still counts as a move and must leave one.
    const bool moves = c.key != Qt::Key_PageUp && c.key != Qt::Key_PageDown;
    EXPECT_EQ(Editor().UndoList().size(), steps + (moves ? 1 : 0)) << "one step for a run of moves";
    if (!moves) continue;
    EXPECT_EQ(Editor().UndoList()[0], "Undo movement of text cursor");
    // One Undo takes back the whole run: after 2001 presses the caret returns to column 0, and a
    // selection made with Shift is gone.
    Command(Window(), "ActionUndo")->trigger();
    EXPECT_EQ(Editor().CaretX(), c.x);
    EXPECT_EQ(Editor().CaretY(), c.y);
    EXPECT_EQ(Editor().SelectedText(), "");
  }
}

// Each kind of step under its caption, and the window's Undo taking it back.
TEST_F(ScriptWindowTest, UndoCaptionsNameEveryKindOfStep)
{
  const std::string longLine = "begin writeln('abcdefghijklmnopqrstuvwxyz0123456789') end.";  // 58
  struct Case {
    std::string text;
    void (*act)(ScriptWindowTest&, TScriptForm&, TSyntaxEdit&);
    std::string caption;
    std::string selectedAfterUndo;
  };
  // Captions show a line break as a pilcrow, the bytes C2 B6, and "\r\n" as a single one. The
  // literal is split before "cd" because c and d are hex digits that the escape would swallow. The
  // 58 characters of longLine are cut to the first 45 plus three dots, 48 in all.
  const Case cases[] = {
      {"ab",
       [](ScriptWindowTest&, TScriptForm&, TSyntaxEdit& e) { QTest::keyClick(&e, Qt::Key_Return); },
       "Undo inserting a line break", ""},
      {"ab\ncd",
       [](ScriptWindowTest&, TScriptForm& w, TSyntaxEdit& e) {
         Command(w, "ActionSelectAll")->trigger();
         // Right without Shift drops the selection, and undoing that step must bring it back.
         QTest::keyClick(&e, Qt::Key_Right);
       },
       "Undo selecting text", "ab\r\ncd"},
      {"ab\ncd",
       [](ScriptWindowTest&, TScriptForm& w, TSyntaxEdit& e) {
         Command(w, "ActionSelectAll")->trigger();
         // Undo restores the deleted text but not the selection it had, hence the empty string
         // expected below.
         QTest::keyClick(&e, Qt::Key_Delete);
       },
       "Undo deleting text \"ab\xC2\xB6"
       "cd\"",
       ""},
      {longLine,
       [](ScriptWindowTest&, TScriptForm& w, TSyntaxEdit& e) {
         Command(w, "ActionSelectAll")->trigger();
         QTest::keyClick(&e, Qt::Key_Delete);
       },
       "Undo deleting text \"begin writeln('abcdefghijklmnopqrstuvwxyz0123...\"", ""},
      {"ab",
       [](ScriptWindowTest&, TScriptForm& w, TSyntaxEdit&) {
         QApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
         Command(w, "ActionPaste")->trigger();
       },
       "Undo inserting \"x\xC2\xB6y\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TypeScript(c.text);
    const std::vector<std::string> before = Editor().Lines();
    c.act(*this, Window(), Editor());
    // Stops the test here if no step was recorded, since element 0 of an empty list must not be
    // read.
    ASSERT_FALSE(Editor().UndoList().empty());
    EXPECT_EQ(Editor().UndoList()[0], c.caption);
    Command(Window(), "ActionUndo")->trigger();
    EXPECT_EQ(Editor().Lines(), before);
    EXPECT_EQ(Editor().SelectedText(), c.selectedAfterUndo);
  }
}

}  // namespace
