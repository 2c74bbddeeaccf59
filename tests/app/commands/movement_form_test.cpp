/*
 * Drives the movement window on a sample tracing and compares where the first point ends up with
 * what the tracing's TotalUndo and TotalRedo hold and what the two lists show. Movements are
 * recorded straight on the tracing, so the window learns of them when GetMovements or one of its
 * own commands refreshes the lists. MoveOriginalAreas and CompileMovements are globals shared by
 * the window and the tests, so the fixture sets them before and after each test. Tests that click,
 * drag or depend on widths show the window first, because they need its real layout; the others
 * trigger actions on the hidden form.
 */
#include "app/commands/movement_form.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QSplitter>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "app/commands/patient_open.h"
#include "command_test_support.h"
#include "document/elements/movement.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "fake_file_questions.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "support/outside_tool.h"

namespace {

// Fixture with one open patient, one current tracing whose first point starts at (1, 0, 0), and
// the form on top of them. A movement made by the helpers does not reach the form by itself, so a
// test calls GetMovements before it reads the lists.
class MovementWindow : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    MoveOriginalAreas = true;
    CompileMovements = true;
    TQXPatient& p = Open("1", "A");
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
    // therefore has to cope with a form that was never made.
    ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
    xray = static_cast<TXRay*>(p.CurrentRad);
    open.SetSelected(&p, xray);
    open.SetCurrent(xray);
    // The point lies off the origin on purpose: a quarter turn about the origin would leave a
    // point at (0, 0) where it is, and undoing the turn could not be seen.
    xray->Points[0]->SetXYZ(1, 0, 0);
    form = std::make_unique<TMovementForm>(open, files);
  }
  void TearDown() override
  {
    // The form goes before the base class tears down its own part, the reverse of the order in
    // SetUp.
    form.reset();
    // Put back here and not at the end of the tests, since several tests leave a switch off and a
    // failed ASSERT leaves a test early.
    MoveOriginalAreas = true;
    CompileMovements = true;
    CommandTest::TearDown();
  }
  // Applies the shift at once and records it as the newest entry of TotalUndo. Without an area it
  // is a movement of the whole tracing (mTransAll), with one it moves just the points of that area
  // (mTrans).
  void Translate(double dx, double dy, const TMoveArea* area = nullptr)
  {
    TMovement::BuildTranslation(area ? mTrans : mTransAll, area, dx, dy, 0)->RedoAndKeep(*xray);
  }
  // A quarter turn about the z axis through the origin.
  void QuarterTurn()
  {
    TRotationSpec spec;
    spec.axis = {0, 0, 1};
    spec.axisIsDirection = true;
    // A positive angle takes (x, y) to (-y, x), so (11, 0) becomes (0, 11); undoing it takes (x,
    // y) to (y, -x).
    spec.theta = std::numbers::pi / 2;
    TMovement::BuildRotation(mRotAll, nullptr, spec)->RedoAndKeep(*xray);
  }
  void ExpectPoint(double x, double y)
  {
    // Compared with a tolerance because the cosine of pi/2 is not exactly zero in floating point,
    // and turning back and forth leaves tiny remainders.
    EXPECT_NEAR(xray->Points[0]->GetX(), x, 1e-9);
    EXPECT_NEAR(xray->Points[0]->GetY(), y, 1e-9);
  }
  // Reads the texts as the items hold them now. They depend on the window's width and on the area
  // switch, so a copy taken earlier can be compared with one taken after a change.
  static std::vector<std::string> Lines(const QListWidget* list)
  {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
  }

  TXRay* xray = nullptr;
  // Answers the form's file questions and keeps what was asked. Tests change it after the form is
  // built, so it must outlive the form; being declared first, it is destroyed later.
  TFakeFileQuestions files;
  std::unique_ptr<TMovementForm> form;
};

// (1, 0) moved by (10, 0), turned a quarter about the origin, moved by (0, 5): (11, 0),
// (0, 11), (0, 16). Undoing in any other order than newest first ends elsewhere.
TEST_F(MovementWindow, UndoRedoAndReverseWorkNewestFirstOnTheDataset)
{
  Translate(10, 0);
  QuarterTurn();
  Translate(0, 5);
  ExpectPoint(0, 16);
  form->GetMovements(xray);
  ASSERT_EQ(form->ListBox->count(), 3);

  form->UndoLast();
  ExpectPoint(0, 11);
  EXPECT_EQ(form->ListBox->count(), 2);
  ASSERT_EQ(form->ListBoxRedo->count(), 1);
  // Undoing moves the entry from one list of the tracing to the other, so the two sizes still add
  // up to the three recorded movements.
  EXPECT_EQ(xray->TotalUndo.size(), 2u);
  EXPECT_EQ(xray->TotalRedo.size(), 1u);
  EXPECT_EQ(form->ListBoxRedo->item(0)->text().left(10), QStringLiteral("Translate:"));
  EXPECT_EQ(form->LastMovementStringRedo().substr(0, 10), "Translate:");
  EXPECT_EQ(form->LastMovementString(), xray->TotalUndo.back()->AsString(80));
  form->RedoLast();
  ExpectPoint(0, 16);
  EXPECT_EQ(form->ListBox->count(), 3);
  EXPECT_EQ(form->ListBoxRedo->count(), 0);

  form->ListBox->selectAll();
  // Reversing has to run from newest to oldest: (0, 16), (0, 11), (11, 0), (1, 0). Oldest first
  // would give (-10, 16), (16, 10), (16, 5). The entries stay in the undo list.
  form->ActionReverseSel->trigger();
  ExpectPoint(1, 0);
  EXPECT_EQ(form->ListBox->count(), 3);
  // Repeating has to run from oldest to newest to get back to (0, 16). Newest first would give (1,
  // 5), (-5, 1), (5, 1).
  form->ActionRepeatSel->trigger();
  ExpectPoint(0, 16);
  EXPECT_EQ(xray->TotalUndo.size(), 3u);

  // The selection has survived both commands, so dropping the middle entry leaves the first and
  // third chosen; deleting those two must keep the turn between them.
  form->ListBox->item(1)->setSelected(false);
  form->ActionDelete->trigger();
  EXPECT_EQ(Lines(form->ListBox).size(), 1u);
  EXPECT_EQ(xray->TotalUndo.size(), 1u);
  EXPECT_EQ(Lines(form->ListBox)[0].substr(0, 7), "Rotate:");
  form->ActionClearUndo->trigger();
  EXPECT_TRUE(xray->TotalUndo.empty());
}

// Undoing the quarter turn alone turns (0, 16) back to (16, 0); the entry stays listed.
TEST_F(MovementWindow, OneEntryIsUndoneOrRedoneInPlace)
{
  Translate(10, 0);
  QuarterTurn();
  Translate(0, 5);
  form->GetMovements(xray);
  form->Undo(1);
  ExpectPoint(16, 0);
  // With three entries the valid positions are 0 to 2, so -1 and 3 lie just outside on either
  // side. The redo list is empty here, so Redo has no valid position at all. Neither call may move
  // the point or change a list.
  for (int outside : {-1, 3}) {
    form->Undo(outside);
    form->Redo(outside);
  }
  ExpectPoint(16, 0);
  EXPECT_EQ(form->ListBox->count(), 3);
  EXPECT_EQ(form->ListBoxRedo->count(), 0);

  // The newest entry is still the shift by (0, 5), whatever was done to the turn in place, so (16,
  // 0) becomes (16, -5).
  form->UndoLast();
  ExpectPoint(16, -5);
  // Position 0 counts within the redo list. The shift is applied again but, unlike with RedoLast,
  // its entry stays there, so the counts remain 2 and 1.
  form->Redo(0);
  ExpectPoint(16, 0);
  EXPECT_EQ(form->ListBox->count(), 2);
  EXPECT_EQ(form->ListBoxRedo->count(), 1);
  EXPECT_EQ(xray->TotalRedo.size(), 1u);
}

// A line ends in ": " and the name of its area. The switch to the current selection changes that
// ending for a movement of an area, but not for one of the whole tracing.
TEST_F(MovementWindow, AreasShowAsRecordedOrAsTheCurrentSelection)
{
  const TMoveArea area{xray->Points[0].get()};
  Translate(1, 0, &area);
  QuarterTurn();
  form->GetMovements(xray);
  const std::vector<std::string> original = Lines(form->ListBox);
  ASSERT_EQ(original.size(), 2u);
  const std::string pointName = xray->Points[0]->name;
  // The extra 2 is the length of ": ", so the comparison covers the separator as well as the name.
  EXPECT_EQ(original[0].substr(original[0].size() - pointName.size() - 2), ": " + pointName);
  EXPECT_EQ(original[1].substr(original[1].size() - 14), ": <All Points>");
  form->ActionMoveCurrent->trigger();
  const std::vector<std::string> current = Lines(form->ListBox);
  EXPECT_EQ(current[0].substr(current[0].size() - 13), ": - Current -");
  EXPECT_EQ(current[1], original[1]);
  EXPECT_EQ(form->PanelMoveOriginal->text(), " Move Current");
  EXPECT_FALSE(MoveOriginalAreas);

  form->ActionMCompile->trigger();
  EXPECT_FALSE(CompileMovements);
  EXPECT_EQ(form->PanelCompile->text(), " Compile Off");

  // Select Area makes the recorded area the dataset's selection.
  xray->currentArea.clear();
  form->ListBox->item(0)->setSelected(true);
  form->UpdateActionsMenus();
  // Qt ignores trigger() on a disabled action, so this check separates a wrongly disabled action
  // from a selection that was not made.
  ASSERT_TRUE(form->ActionSelectArea->isEnabled());
  form->ActionSelectArea->trigger();
  EXPECT_EQ(xray->currentArea, area);
}

// Every menu of the window with its items in order ("-" a separator), each drawn with the
// program's menu style; opening a menu reads the states again.
TEST_F(MovementWindow, MenusListTheirItemsAndRefreshWhenOpened)
{
  const auto rows = [](const QMenu* menu) {
    std::vector<std::string> texts;
    for (const QAction* a : menu->actions())
      texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
  };
  std::vector<std::string> bar;
  for (const QAction* a : form->MainMenu->actions()) bar.push_back(a->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Options"}));
  const struct {
    const char* menu;
    std::vector<std::string> items;
  } menus[] = {
      {"MenuFile", {"&Save...", "&Print...", "-", "&Close"}},
      {"MenuEdit",
       {"&Undo", "&Redo", "-", "Re&verse Selected", "R&epeat Selected", "-", "&Delete",
        "&Clear Undo List", "C&lear Redo List", "-", "Select &Area"}},
      {"MenuOptions", {"Movement: &Compile", "&Move"}},
      {"MenuMove", {"&Original Area", "&Current Area", "-", "Selected Area of Locked Dataset"}},
  };
  for (const auto& m : menus) {
    // Menus are looked up by object name; renaming one in the form gives null here.
    auto* menu = form->findChild<QMenu*>(QString::fromLatin1(m.menu));
    ASSERT_NE(menu, nullptr) << m.menu;
    EXPECT_EQ(rows(menu), m.items) << m.menu;
    // A menu without a style of its own reports the application's style, for which the cast gives
    // null.
    EXPECT_NE(qobject_cast<TMenuStyle*>(menu->style()), nullptr) << m.menu;
  }

  Translate(1, 0);
  form->GetMovements(xray);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // A real click on the viewport, where an item view takes its mouse events, has to enable the
  // actions by itself: UpdateActionsMenus is not called here.
  QTest::mouseClick(form->ListBox->viewport(), Qt::LeftButton, {},
                    form->ListBox->visualItemRect(form->ListBox->item(0)).center());
  ASSERT_TRUE(form->ActionReverseSel->isEnabled());
  // Digitizing starts and compiling is switched off behind the window's back.
  xray->Digitizing = true;
  // Both are plain variables, so setting them notifies nobody, and the actions keep their old
  // states until something reads them again.
  CompileMovements = false;
  auto* edit = form->findChild<QMenu*>(QStringLiteral("MenuEdit"));
  // popup() returns at once, unlike exec(), so the test can go on and inspect the actions while
  // the menu is open.
  edit->popup(form->mapToGlobal(QPoint(0, 0)));
  QApplication::processEvents();
  EXPECT_FALSE(form->ActionReverseSel->isEnabled());
  EXPECT_FALSE(form->ActionRepeatSel->isEnabled());
  EXPECT_FALSE(form->ActionSelectArea->isEnabled());
  EXPECT_TRUE(form->ActionDelete->isEnabled());
  EXPECT_FALSE(form->ActionMCompile->isChecked());
  edit->close();
  xray->Digitizing = false;
}

// The status panels switch their options on a double click; the actions follow.
TEST_F(MovementWindow, DoubleClickedPanelsSwitchCompilingAndTheArea)
{
  form->show();
  QTest::mouseDClick(form->PanelCompile, Qt::LeftButton);
  EXPECT_FALSE(CompileMovements);
  EXPECT_EQ(form->PanelCompile->text(), " Compile Off");
  EXPECT_FALSE(form->ActionMCompile->isChecked());
  // The second double click checks the way back, which a handler that could only switch off would
  // fail.
  QTest::mouseDClick(form->PanelCompile, Qt::LeftButton);
  EXPECT_TRUE(CompileMovements);
  EXPECT_EQ(form->PanelCompile->text(), " Compile On");

  QTest::mouseDClick(form->PanelMoveOriginal, Qt::LeftButton);
  EXPECT_FALSE(MoveOriginalAreas);
  EXPECT_EQ(form->PanelMoveOriginal->text(), " Move Current");
  EXPECT_TRUE(form->ActionMoveCurrent->isChecked());
  QTest::mouseDClick(form->PanelMoveOriginal, Qt::LeftButton);
  EXPECT_TRUE(MoveOriginalAreas);
  EXPECT_EQ(form->PanelMoveOriginal->text(), " Move Original");
}

// "Selected Area of Locked Dataset" of the Options > Move menu switches the option, its
// check mark following.
TEST_F(MovementWindow, LockedDatasetSwitchOfTheMoveMenu)
{
  auto* move = form->findChild<QMenu*>(QStringLiteral("MenuMove"));
  ASSERT_NE(move, nullptr);
  QAction* locked = nullptr;
  // Finding the item by its text within this menu and then comparing it with the form's member
  // ties the text, the place and the action together.
  for (QAction* a : move->actions())
    if (a->text() == QStringLiteral("Selected Area of Locked Dataset")) locked = a;
  ASSERT_EQ(locked, form->ActionDatasetLockMove);
  // SetUp does not set this switch, so the test works from either starting value and triggers
  // twice to leave it as found.
  const bool before = LockedDatasetSelectedArea;
  locked->trigger();
  EXPECT_NE(LockedDatasetSelectedArea, before);
  EXPECT_EQ(locked->isChecked(), LockedDatasetSelectedArea);
  locked->trigger();
  EXPECT_EQ(LockedDatasetSelectedArea, before);
  EXPECT_EQ(locked->isChecked(), before);
}

// Dragging the splitter to either end leaves both lists at their minimum height, and the
// window cannot be made lower than its menu, both lists at that height, the splitter and
// the status panels.
TEST_F(MovementWindow, SplitterAndWindowKeepBothListsOpen)
{
  form->resize(400, 400);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* splitter = form->findChild<QSplitter*>(QStringLiteral("Splitter1"));
  ASSERT_NE(splitter, nullptr);
  const auto drag = [splitter](int dy) {
    // Handle 1 is the one between the first and second widget; QSplitter also has a handle 0,
    // which stays hidden.
    QWidget* handle = splitter->handle(1);
    const QPointF from = QPointF(handle->rect().center());
    const QPointF to = from + QPointF(0, dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    // By Qt's convention a move has no button that caused it, just the ones held down; the release
    // below is the opposite, naming the left button as its cause with none held any more.
    QMouseEvent moveTo(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(handle, &moveTo);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    QApplication::processEvents();
  };
  const int undoMin = form->ListBox->minimumHeight(), redoMin = form->ListBoxRedo->minimumHeight();
  // With a minimum of 0 the later checks would also pass for a list squeezed shut.
  ASSERT_GT(undoMin, 0);
  ASSERT_GT(redoMin, 0);
  // 1000 pixels is far more than the 400 pixel window, so the splitter has to stop at the list's
  // minimum and give the remaining height to the other list.
  drag(-1000);
  EXPECT_EQ(form->ListBox->height(), undoMin);
  EXPECT_GT(form->ListBoxRedo->height(), 200);
  drag(1000);
  EXPECT_EQ(form->ListBoxRedo->height(), redoMin);
  EXPECT_GT(form->ListBox->height(), 200);

  // A height of 1 cannot be granted; Qt raises it to the window's minimum, which is compared with
  // the sum of its parts.
  form->resize(400, 1);
  QApplication::processEvents();
  EXPECT_GE(form->height(), form->MainMenu->sizeHint().height() + undoMin + redoMin +
                                splitter->handleWidth() + form->PanelCompile->sizeHint().height());
  EXPECT_GE(form->ListBox->height(), undoMin);
  EXPECT_GE(form->ListBoxRedo->height(), redoMin);
}

// Reverse, Repeat and Select Area need a selected entry and a tracing that is not being
// digitized; Select Area exactly one entry; Delete any entry; Clear a list that has entries.
TEST_F(MovementWindow, ActionsFollowTheSelectionAndTheDigitizing)
{
  Translate(1, 0);
  QuarterTurn();
  form->GetMovements(xray);
  form->UndoLast();
  // The states are read again first, because Digitizing is a plain field that signals nothing. The
  // order in the vector is Reverse, Select Area, Delete, Clear Undo, Clear Redo.
  const auto states = [this] {
    form->UpdateActionsMenus();
    return std::vector<bool>{form->ActionReverseSel->isEnabled(),
                             form->ActionSelectArea->isEnabled(), form->ActionDelete->isEnabled(),
                             form->ActionClearUndo->isEnabled(),
                             form->ActionClearRedo->isEnabled()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true}));
  form->ListBox->item(0)->setSelected(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true}));
  // Selecting from code does not clear the other list as a mouse click does, so two entries are
  // now chosen, one in each list. That turns off Select Area and nothing else.
  form->ListBoxRedo->item(0)->setSelected(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true, true}));
  xray->Digitizing = true;
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true, true, true}));
  xray->Digitizing = false;
  form->ActionClearRedo->trigger();
  EXPECT_TRUE(xray->TotalRedo.empty());
  // Read without calling states() first: clearing the list has to refresh the actions by itself.
  EXPECT_FALSE(form->ActionClearRedo->isEnabled());
}

// A change of the regional settings rewrites the shown lines (here picking up a switch
// changed behind the window's back); a hidden window waits for its next filling.
TEST_F(MovementWindow, ARegionalSettingsChangeRewritesTheShownLines)
{
  const TMoveArea area{xray->Points[0].get()};
  Translate(1, 0, &area);
  form->GetMovements(xray);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const std::string recorded = Lines(form->ListBox)[0];
  MoveOriginalAreas = false;
  // The switch alone rewrites nothing, so the change seen below comes from the event.
  ASSERT_EQ(Lines(form->ListBox)[0], recorded);
  QEvent change(QEvent::LocaleChange);
  // sendEvent delivers directly and does not take ownership, so the same event on the stack can be
  // sent again to the hidden window.
  QApplication::sendEvent(form.get(), &change);
  const std::string rewritten = Lines(form->ListBox)[0];
  EXPECT_EQ(rewritten.substr(rewritten.size() - 13), ": - Current -");

  form->hide();
  // Were the hidden window to rewrite its lines, they would end in the point's name again and
  // differ from the saved text.
  MoveOriginalAreas = true;
  QApplication::sendEvent(form.get(), &change);
  EXPECT_EQ(Lines(form->ListBox)[0], rewritten) << "hidden: nothing rewritten";
}

// After one undo each list holds one entry. The first is selected from code, the second by a real
// click, and it is the click that has to clear the other list.
TEST_F(MovementWindow, PickingInOneListClearsTheOther)
{
  Translate(1, 0);
  QuarterTurn();
  form->GetMovements(xray);
  form->UndoLast();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->ListBox->item(0)->setSelected(true);
  QListWidget* redo = form->ListBoxRedo;
  QTest::mouseClick(redo->viewport(), Qt::LeftButton, {},
                    redo->visualItemRect(redo->item(0)).center());
  EXPECT_TRUE(redo->item(0)->isSelected());
  EXPECT_FALSE(form->ListBox->item(0)->isSelected());
}

// The item texts themselves are shortened, not just their drawing. The cut is made in the middle,
// so the beginning and end of the line stay readable.
TEST_F(MovementWindow, NarrowWindowShortensLinesAroundAnEllipsis)
{
  Translate(12.345, 6.789);
  form->GetMovements(xray);
  form->resize(600, 300);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const std::string wide = Lines(form->ListBox)[0];
  form->resize(90, 300);
  QApplication::processEvents();
  const std::string narrow = Lines(form->ListBox)[0];
  ASSERT_LT(narrow.size(), wide.size());
  EXPECT_NE(narrow.find("..."), std::string::npos);
  EXPECT_EQ(narrow.substr(0, 3), wide.substr(0, 3));
  EXPECT_EQ(narrow.back(), wide.back());
}

// The log has a heading and the entries of the undo list, then the same for the redo list. With
// one entry in each that makes four lines, the last being the turn that was undone.
TEST_F(MovementWindow, LogIsSavedAndPrintedAsText)
{
  Translate(1, 0);
  QuarterTurn();
  form->GetMovements(xray);
  form->UndoLast();
  const std::vector<std::string> log = form->LogLines();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "Undo Movements:");
  EXPECT_EQ(log[2], "Redo Movements:");
  EXPECT_EQ(log[3].substr(0, 7), "Rotate:");

  files.saveFile = work.File("moves.txt");
  form->ActionSave->trigger();
  // Every line ends in CR LF, the last one included.
  EXPECT_EQ(Read(files.saveFile),
            log[0] + "\r\n" + log[1] + "\r\n" + log[2] + "\r\n" + log[3] + "\r\n");
  EXPECT_EQ(files.asked, std::vector<std::string>{"Save Movement Log"});

  // Placed after the checks of the saved file, which do not need the tool.
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  const std::string pdf = work.File("moves.pdf");
  // Takes the place of the printer choice and directs the output to a PDF file; returning true
  // lets the printing go on. It refers to local variables, while the form lives until TearDown, so
  // nothing may print through it after the test body ends.
  form->ChoosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  form->ActionPrint->trigger();
  // -layout keeps the words of a printed line together on one line, which the search for whole log
  // lines needs; the final "-" sends the text to the pipe.
  const std::string command = "/usr/bin/pdftotext -layout '" + pdf + "' -";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  // fread does not end the buffer with a zero, so exactly the n bytes read are appended; a count
  // of 0 ends the loop.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  for (const std::string& line : log) EXPECT_NE(text.find(line), std::string::npos) << line;

  // A PDF file that cannot be written (a folder of that name) is reported with the system's
  // reason and the folder stays as it was.
  const std::string folder = work.File("folder.pdf");
  std::filesystem::create_directory(folder);
  form->ChoosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder));
    return true;
  };
  // The list still holds the question from saving, and the check below expects the error alone.
  files.asked.clear();
  files.messageTexts.clear();
  form->ActionPrint->trigger();
  ASSERT_EQ(files.asked, std::vector<std::string>{"Could not write file " + folder});
  // Searched for rather than compared, as the message may hold more than the system's reason.
  EXPECT_NE(files.messageTexts.back().find(std::strerror(EISDIR)), std::string::npos)
      << files.messageTexts.back();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace

namespace {

// A movement recorded while the window shows older lists is neither lost nor skipped.
TEST_F(MovementWindow, MovementsRecordedBehindTheWindowsBackAreKept)
{
  Translate(10, 0);
  form->GetMovements(xray);
  QuarterTurn();
  ExpectPoint(0, 11);
  // The list still shows just the shift, yet the newest movement on the tracing is the turn. That
  // is the one to undo: (0, 11) goes back to (11, 0), where undoing the listed shift would give
  // (-10, 11).
  form->UndoLast();
  ExpectPoint(11, 0);
  EXPECT_EQ(xray->TotalUndo.size(), 1u);
  EXPECT_EQ(xray->TotalRedo.size(), 1u);
  EXPECT_EQ(form->ListBox->count(), 1);

  // A selection made on out-of-date lists does nothing but refresh them.
  QuarterTurn();
  form->ListBox->item(0)->setSelected(true);
  // The tracing holds two movements while the list shows one, so a row can no longer be trusted to
  // stand for the same movement. Both movements stay, and the list then shows both.
  form->ActionDelete->trigger();
  EXPECT_EQ(xray->TotalUndo.size(), 2u);
  EXPECT_EQ(form->ListBox->count(), 2);
}

}  // namespace
