// The Code Editor window in the real main window: typing with undo, colouring and
// scrolling of the editor, and scripts run, stepped and stopped through the window's
// commands over patients, datasets, meshes and volumes opened from files.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "app/display2d/display_2d.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_window_fixture.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "script/values.h"
#include "script_window_fixture.h"
#include "support/exchange_template.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"
#include "ui/script/syntax_scheme.h"

namespace {

// -- the editor

TEST_F(ScriptWindowTest, TypingKeepsOneUndoStepPerRunAndUndoRestoresTheText)
{
  TypeScript("");
  EXPECT_EQ(Editor().Lines(), std::vector<std::string>{""});
  QTest::keyClicks(&Editor(), QStringLiteral("abc"));
  QTest::keyClick(&Editor(), Qt::Key_Left);
  QTest::keyClicks(&Editor(), QStringLiteral("x"));
  EXPECT_EQ(Editor().Lines()[0], "abxc");
  const std::vector<std::string> captions = Editor().UndoList();
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions[0], "Undo typing \"x\"");
  EXPECT_EQ(captions[1], "Undo movement of text cursor");
  EXPECT_EQ(captions[2], "Undo typing \"abc\"");

  // Enter keeps the indentation; Backspace at column 0 joins the lines again.
  TypeScript("    begin end");
  Editor().SetCaretToXY(10, 0);
  QTest::keyClick(&Editor(), Qt::Key_Return);
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"    begin ", "    end"}));
  EXPECT_EQ(Editor().UndoList()[0], "Undo inserting \"\xC2\xB6    \"");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines(), std::vector<std::string>{"    begin end"});

  // Typing beyond the end of a line pads it with spaces; one undo removes both.
  TypeScript("");
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClicks(&Editor(), QStringLiteral("x"));
  EXPECT_EQ(Editor().Lines()[0], "  x");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines()[0], "");
}

// Backspace runs, Shift+Delete, Delete in virtual space, an undo index beyond the list,
// and the double click's word rules.
TEST_F(ScriptWindowTest, BackspaceDeleteUndoAndDoubleClickFollowTheirRules)
{
  TypeScript("ab");
  QTest::keyClicks(&Editor(), QStringLiteral("cde"));
  for (int k = 0; k < 3; ++k) QTest::keyClick(&Editor(), Qt::Key_Backspace);
  EXPECT_EQ(Editor().Lines()[0], "ab");
  EXPECT_EQ(Editor().UndoList()[0], "Undo backspace, erasing \"cde\"");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines()[0], "abcde");

  Editor().SetCaretToXY(1, 0);
  QApplication::clipboard()->clear();
  QTest::keyClick(&Editor(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Editor().Lines()[0], "acde");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b"));

  // Delete beyond the end of a line joins the next one at the caret's column.
  TypeScript("ab\ncd");
  Editor().SetCaretToXY(2, 0);
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClick(&Editor(), Qt::Key_Delete);
  EXPECT_EQ(Editor().Lines(), std::vector<std::string>{"ab  cd"});

  const std::vector<std::string> before = Editor().Lines();
  const size_t steps = Editor().UndoList().size();
  Editor().UndoText(static_cast<int32_t>(steps));
  EXPECT_EQ(Editor().Lines(), before);
  EXPECT_EQ(Editor().UndoList().size(), steps);

  // A double click in the leading spaces takes the word after them; on a line of spaces
  // only it selects nothing. A click after a double click moves the caret as any click.
  TypeScript("   word\n");
  QTest::keyClicks(&Editor(), QStringLiteral("  "));
  const auto cell = [this](int column, int line) {
    return Editor().CellOrigin(column, line) + QPoint(0, Editor().TextHeight() / 2);
  };
  // As the window system delivers it: a press and a release, then the double click.
  const auto doubleClick = [this](QPoint at) {
    QTest::mouseClick(&Editor(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(&Editor(), Qt::LeftButton, {}, at);
  };
  doubleClick(cell(1, 0));
  EXPECT_EQ(Editor().SelectedText(), "word");
  QTest::mouseClick(&Editor(), Qt::LeftButton, {}, cell(2, 1));
  EXPECT_EQ(Editor().CaretY(), 1);
  EXPECT_EQ(Editor().CaretX(), 2);
  doubleClick(cell(1, 1));
  EXPECT_EQ(Editor().SelectedText(), "");
}

// A character outside ASCII is one column: the caret steps over it whole, typing,
// Backspace, Delete and selections never split it, and End stands after the last one.
TEST_F(ScriptWindowTest, ACharacterBeyondAsciiIsOneColumn)
{
  // As a keyboard delivers a key of its own character: a key event with that text.
  const auto type = [this](const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&Editor(), &press);
  };
  TypeScript("");
  type(QStringLiteral("\u00e4"));
  QTest::keyClicks(&Editor(), QStringLiteral("b"));
  EXPECT_EQ(Editor().Lines()[0],
            "\xC3\xA4"
            "b");
  EXPECT_EQ(Editor().CaretX(), 2);
  QTest::keyClick(&Editor(), Qt::Key_Home);
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClicks(&Editor(), QStringLiteral("x"));
  EXPECT_EQ(Editor().Lines()[0], "\xC3\xA4xb");
  QTest::keyClick(&Editor(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Editor().SelectedText(), "x");
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  EXPECT_EQ(Editor().Lines()[0], "b");
  EXPECT_EQ(Editor().UndoList()[0], "Undo backspace, erasing \"\xC3\xA4x\"");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines()[0], "\xC3\xA4xb");
  QTest::keyClick(&Editor(), Qt::Key_End);
  EXPECT_EQ(Editor().CaretX(), 3);

  // Enter and Delete cut and join after the character, typing past the end pads by columns.
  Editor().SetCaretToXY(1, 0);
  QTest::keyClick(&Editor(), Qt::Key_Return);
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"\xC3\xA4", "xb"}));
  Editor().SetCaretToXY(0, 0);
  QTest::keyClick(&Editor(), Qt::Key_Delete);
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"", "xb"}));
  TypeScript("");
  type(QStringLiteral("\u00f6"));
  for (int k = 0; k < 2; ++k) QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClicks(&Editor(), QStringLiteral("y"));
  EXPECT_EQ(Editor().Lines()[0], "\xC3\xB6  y");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines()[0], "\xC3\xB6");

  // A text holding the character, and the tokens after it, are drawn in the cells of
  // their columns.
  TypeScript("'");
  type(QStringLiteral("\u00e4"));
  QTest::keyClicks(&Editor(), QStringLiteral("' ab"));
  QTest::keyClick(&Editor(), Qt::Key_Return);
  const QImage picture = Editor().grab().toImage();
  // Dark text on a light ground; glyph edges are smoothed, so ink is any dark pixel.
  const auto inked = [&](int column) {
    const int x0 = Editor().CellOrigin(column, 0).x();
    for (int x = x0; x < x0 + Editor().AveCharWidth(); ++x)
      for (int y = 0; y < Editor().TextHeight(); ++y)
        if (qGray(picture.pixel(x, y)) < 100) return true;
    return false;
  };
  EXPECT_TRUE(inked(1)) << "the character";
  EXPECT_TRUE(inked(5)) << "b";
  EXPECT_FALSE(inked(6)) << "nothing after the line's last character";
}

// A character beyond ASCII outside a string is one token of the other class: it is drawn
// as itself in one cell in the text colour (the same glyph as inside a string), and the
// token after it stands in the next cell.
TEST_F(ScriptWindowTest, ACharacterBeyondAsciiOutsideAStringIsDrawnAsItself)
{
  TypeText(QStringLiteral("x := \u00e9;\ny := '\u00e9';\n"));
  Editor().SetCaretToXY(0, 2);
  const QImage picture = Editor().grab().toImage();
  const auto rgb = [](const QColor& c) { return c.rgb() & 0xFFFFFF; };
  // The cell's ink: every pixel unlike the background, and the colours found there.
  const auto mask = [&](int column, int line) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::vector<bool> inked;
    for (int x = origin.x(); x < origin.x() + Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        inked.push_back(rgb(picture.pixelColor(x, y)) != rgb(SyntaxScheme().background));
    return inked;
  };
  const auto colours = [&](int column, int line) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::set<QRgb> found;
    for (int x = origin.x(); x < origin.x() + Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        found.insert(rgb(picture.pixelColor(x, y)));
    return found;
  };
  const auto inked = [&](int column, int line) {
    const std::vector<bool> m = mask(column, line);
    return std::count(m.begin(), m.end(), true) > 0;
  };
  ASSERT_TRUE(inked(6, 1)) << "the character inside the string";
  EXPECT_TRUE(mask(5, 0) == mask(6, 1)) << "the same glyph outside the string";
  EXPECT_TRUE(colours(5, 0).count(rgb(SyntaxScheme().text)));
  EXPECT_FALSE(colours(5, 0).count(rgb(SyntaxScheme().string)));
  EXPECT_TRUE(inked(6, 0)) << ";";
  EXPECT_FALSE(inked(7, 0)) << "nothing after the line's last character";
}

// A loaded file loses its trailing blanks and starts a fresh undo list; an empty file
// gives one empty line.
TEST_F(ScriptWindowTest, LoadingTrimsTheLinesAndEmptiesTheUndoList)
{
  const std::string script = folder_.File("trailing.pas"), empty = folder_.File("empty.pas");
  std::ofstream(script, std::ios::binary) << "begin  \t\r\n  x := 1; \nend.\t\r\n";
  std::ofstream(empty, std::ios::binary) << "";
  TypeScript("x");
  Editor().LoadFromFile(script);
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"begin", "  x := 1;", "end."}));
  EXPECT_TRUE(Editor().UndoList().empty());
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines().size(), 3u);
  EXPECT_FALSE(Editor().IsDirty());
  Editor().LoadFromFile(empty);
  EXPECT_EQ(Editor().Lines(), std::vector<std::string>{""});
}

TEST_F(ScriptWindowTest, AnOpenBraceCommentColoursTheLinesBelowUntilItCloses)
{
  TypeScript("begin\nx := 1;\ny := 2;\nend.");
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 0, 0}));
  Editor().SetCaretToXY(0, 1);
  QTest::keyClicks(&Editor(), QStringLiteral("{"));
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 1, 1}));
  Editor().SetCaretToXY(6, 2);
  QTest::keyClicks(&Editor(), QStringLiteral("}"));
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 1, 0}));

  // Keywords are drawn in the keyword colour, comments in the comment colour, the
  // gutter in its own grey; the caret sits elsewhere so that no band covers line 0.
  TypeScript("begin\n{ note }\nend.");
  Editor().SetCaretToXY(0, 2);
  Editor().resize(400, 200);
  const QImage picture = Editor().grab().toImage();
  auto inkOf = [&](int column, int line, int cells) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::set<QRgb> colours;
    for (int x = origin.x(); x < origin.x() + cells * Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        colours.insert(picture.pixelColor(x, y).rgb() & 0xFFFFFF);
    return colours;
  };
  const TSyntaxScheme& scheme = SyntaxScheme();
  EXPECT_TRUE(inkOf(0, 0, 5).count(scheme.keyword.rgb() & 0xFFFFFF)) << "begin";
  EXPECT_FALSE(inkOf(0, 0, 5).count(scheme.comment.rgb() & 0xFFFFFF));
  EXPECT_TRUE(inkOf(0, 1, 8).count(scheme.comment.rgb() & 0xFFFFFF)) << "{ note }";
  EXPECT_EQ(picture.pixelColor(1, 1).rgb() & 0xFFFFFF, 0xF4F4F4u) << "gutter";
}

// The dark set: a brace comment over three lines with the caret on the middle one shows
// that line on the caret band and the others on the background, all in the comment colour;
// "patient" is plain text; a selection from column 3 of line 3 to column 0 of line 4 bands
// line 3 to the right edge and leaves line 4 (the caret's, on its band); the gutter keeps its light
// grey and is two digits wide for 9 lines, three for 100.
TEST_F(ScriptWindowTest, TheDarkSetColoursCommentsCaretLineSelectionAndKeepsTheGutter)
{
  struct DarkScheme {
    DarkScheme() { TSyntaxCombo::SetDarkMode(true); }
    ~DarkScheme() { TSyntaxCombo::SetDarkMode(false); }
  } dark;
  const TSyntaxScheme& scheme = SyntaxScheme();
  EXPECT_EQ(scheme.background, QColor(45, 47, 50));
  TypeScript("{ one\ntwo\nthree }\npatient\nbegin end;\nx\ny\nz\nw");
  Editor().SetCaretToXY(0, 1);
  Editor().resize(400, 300);
  const auto rgb = [](const QColor& c) { return c.rgb() & 0xFFFFFF; };
  const auto grab = [&] { return Editor().grab().toImage(); };
  QImage picture = grab();
  const auto colours = [&](int column, int line, int cells) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::set<QRgb> found;
    for (int x = origin.x(); x < origin.x() + cells * Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        found.insert(picture.pixelColor(x, y).rgb() & 0xFFFFFF);
    return found;
  };
  // Right of the text every row shows its background alone.
  const auto backOf = [&](int line) {
    const QPoint origin = Editor().CellOrigin(30, line);
    return picture.pixelColor(origin + QPoint(1, Editor().TextHeight() / 2)).rgb() & 0xFFFFFF;
  };
  EXPECT_EQ(backOf(0), rgb(scheme.background));
  EXPECT_EQ(backOf(1), rgb(scheme.currentLine));
  EXPECT_EQ(backOf(2), rgb(scheme.background));
  for (int line = 0; line < 3; ++line) {
    // Column 0 of the caret line holds the caret, drawn in the text colour.
    EXPECT_TRUE(colours(1, line, 2).count(rgb(scheme.comment))) << line;
    EXPECT_FALSE(colours(1, line, 2).count(rgb(scheme.text))) << line;
    // Each part of the comment lies on its own line's background.
    EXPECT_FALSE(colours(1, line, 2).count(rgb(line == 1 ? scheme.background : scheme.currentLine)))
        << line;
  }
  EXPECT_TRUE(colours(0, 3, 7).count(rgb(scheme.text))) << "patient";
  EXPECT_FALSE(colours(0, 3, 7).count(rgb(scheme.keyword))) << "patient";
  EXPECT_TRUE(colours(0, 4, 5).count(rgb(scheme.keyword))) << "begin";
  EXPECT_EQ(picture.pixelColor(1, 1).rgb() & 0xFFFFFF, 0xF4F4F4u) << "gutter";

  Editor().SetCaretToXY(3, 2);
  QTest::keyClick(&Editor(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&Editor(), Qt::Key_Home, Qt::ShiftModifier);
  ASSERT_EQ(Editor().SelectedText(), "ee }\r\n");
  picture = grab();
  EXPECT_EQ(backOf(2), rgb(scheme.selection)) << "the selected line break bands to the edge";
  EXPECT_TRUE(colours(3, 2, 4).count(rgb(scheme.selectedText)));
  EXPECT_FALSE(colours(0, 2, 3).count(rgb(scheme.selection))) << "left of the selection";
  EXPECT_EQ(backOf(3), rgb(scheme.currentLine)) << "nothing selected on the end line";
  EXPECT_FALSE(colours(0, 3, 7).count(rgb(scheme.selection)));
  const QFontMetrics metrics(Editor().font());
  int digit = metrics.horizontalAdvance(QLatin1Char('x'));
  for (char d = '0'; d <= '9'; ++d)
    digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
  EXPECT_EQ(Editor().GutterWidth(), 2 * digit + (digit / 2) * 2);
  std::string hundred;
  for (int i = 0; i < 99; ++i) hundred += "x\n";
  TypeScript(hundred);
  grab();
  EXPECT_EQ(Editor().GutterWidth(), 3 * digit + (digit / 2) * 2);
}

// Each token class in its colour and style: a keyword bold, the same letters as part of
// an identifier plain, inside a comment slanted; the assignment, a number and a string in
// their own colours (the light set tells the assignment from plain text, the dark set the
// number from the string).
TEST_F(ScriptWindowTest, TokenClassesTakeTheirColoursAndStyles)
{
  TypeScript("begin\nbegin1\n{begin}\nx := 12 + 'ab';\n");
  Editor().SetCaretToXY(0, 4);
  Editor().resize(400, 200);
  const auto rgb = [](const QColor& c) { return c.rgb() & 0xFFFFFF; };
  QImage picture = Editor().grab().toImage();
  // The cells' ink: every pixel unlike the row's background, as a mask.
  const auto mask = [&](int column, int line, int cells) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::vector<bool> inked;
    for (int x = origin.x(); x < origin.x() + cells * Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        inked.push_back(rgb(picture.pixelColor(x, y)) != rgb(SyntaxScheme().background));
    return inked;
  };
  const auto inkCount = [](const std::vector<bool>& m) {
    return std::count(m.begin(), m.end(), true);
  };
  const auto colours = [&](int column, int line, int cells) {
    const QPoint origin = Editor().CellOrigin(column, line);
    std::set<QRgb> found;
    for (int x = origin.x(); x < origin.x() + cells * Editor().AveCharWidth(); ++x)
      for (int y = origin.y(); y < origin.y() + Editor().TextHeight(); ++y)
        found.insert(rgb(picture.pixelColor(x, y)));
    return found;
  };
  const std::vector<bool> keyword = mask(0, 0, 5), plain = mask(0, 1, 5), comment = mask(1, 2, 5);
  EXPECT_GT(inkCount(keyword), inkCount(plain)) << "bold keyword";
  EXPECT_TRUE(comment != plain) << "slanted comment";
  EXPECT_TRUE(colours(0, 1, 6).count(rgb(SyntaxScheme().text)));
  EXPECT_FALSE(colours(0, 1, 6).count(rgb(SyntaxScheme().keyword))) << "begin1 is a name";

  struct Case {
    int column, cells;
    QColor TSyntaxScheme::*colour;
    const char* what;
  };
  const Case light[] = {{2, 2, &TSyntaxScheme::assign, ":="}, {8, 1, &TSyntaxScheme::text, "+"}};
  for (const Case& c : light) {
    EXPECT_TRUE(colours(c.column, 3, c.cells).count(rgb(SyntaxScheme().*c.colour))) << c.what;
    EXPECT_FALSE(colours(c.column, 3, c.cells).count(rgb(SyntaxScheme().keyword))) << c.what;
  }
  EXPECT_FALSE(colours(2, 3, 2).count(rgb(SyntaxScheme().text))) << ":= is not plain";

  struct DarkScheme {
    DarkScheme() { TSyntaxCombo::SetDarkMode(true); }
    ~DarkScheme() { TSyntaxCombo::SetDarkMode(false); }
  } dark;
  picture = Editor().grab().toImage();
  const TSyntaxScheme& scheme = SyntaxScheme();
  EXPECT_TRUE(colours(5, 3, 2).count(rgb(scheme.number))) << "12";
  EXPECT_FALSE(colours(5, 3, 2).count(rgb(scheme.string))) << "12";
  EXPECT_TRUE(colours(10, 3, 4).count(rgb(scheme.string))) << "'ab'";
  EXPECT_FALSE(colours(10, 3, 4).count(rgb(scheme.number))) << "'ab'";
}

// The gutter of a 30-line text with the caret on line 7 numbers lines 7, 10, 20 and 30,
// marks 5, 15 and 25 alike with a dash, and every other line alike with a dot: cells with
// the same mark are the same picture, cells with different marks differ.
TEST_F(ScriptWindowTest, TheGutterNumbersTheCaretLineAndEveryTenth)
{
  std::string text;
  for (int i = 1; i < 30; ++i) text += "x;\n";
  TypeScript(text + "x;");
  ASSERT_EQ(Editor().Lines().size(), 30u);
  Editor().SetTopLine(0);
  Editor().SetCaretToXY(0, 6);
  Editor().resize(400, 31 * Editor().TextHeight());
  const QImage picture = Editor().grab().toImage();
  const auto cell = [&](int line) {
    return picture.copy(0, line * Editor().TextHeight(), Editor().GutterWidth(),
                        Editor().TextHeight());
  };
  const auto markOf = [](int n) {
    if (n == 7 || n % 10 == 0) return std::to_string(n);
    return std::string(n % 5 == 0 ? "-" : ".");
  };
  for (int a = 0; a < 30; ++a)
    for (int b = a + 1; b < 30; ++b) {
      const bool same = markOf(a + 1) == markOf(b + 1);
      EXPECT_EQ(cell(a) == cell(b), same) << "lines " << a + 1 << " and " << b + 1;
    }
}

// Scrolled 10 columns to the right, column 10 starts at the text's left edge and columns
// 0 to 9 draw nowhere, not over the gutter either; "Show spaces" draws a space as a dot.
TEST_F(ScriptWindowTest, ScrolledColumnsAreHiddenAndSpacesShowWhenAsked)
{
  TypeScript("xxxxxxxxxxab  c");
  Editor().SetCaretToXY(0, 1);
  Editor().resize(400, 200);
  const QRgb text = SyntaxScheme().text.rgb() & 0xFFFFFF;
  const auto inked = [&](const QImage& picture, int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < Editor().TextHeight(); ++y)
        if ((picture.pixelColor(x, y).rgb() & 0xFFFFFF) == text) return true;
    return false;
  };
  const int ave = Editor().AveCharWidth();
  Editor().SetLeftPosition(10);
  QImage picture = Editor().grab().toImage();
  const int left = Editor().GutterWidth() + ave / 2;
  EXPECT_EQ(Editor().CellOrigin(10, 0).x(), left);
  EXPECT_TRUE(inked(picture, left, left + ave)) << "column 10";
  EXPECT_FALSE(inked(picture, 0, left)) << "a hidden column shows left of the text";

  Editor().SetLeftPosition(0);
  const int space = Editor().CellOrigin(12, 0).x();
  picture = Editor().grab().toImage();
  EXPECT_FALSE(inked(picture, space, space + 2 * ave));
  Editor().SetShowSpaces(true);
  picture = Editor().grab().toImage();
  Editor().SetShowSpaces(false);
  EXPECT_TRUE(inked(picture, space, space + ave));
  EXPECT_TRUE(inked(picture, space + ave, space + 2 * ave));
}

// The Code Editor page of the options reaches every open tab at once.
TEST_F(ScriptWindowTest, TheOptionsFontAndSpaceDisplayReachEveryOpenTab)
{
  const TSettingsFont keptFont = ScriptFont;
  const bool keptSpaces = EditorShowSpaceCharacter;
  Window().ActionFileNew->trigger();
  ASSERT_EQ(Window().PageCount(), 2);
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  auto* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  auto* spaces = options->findChild<QCheckBox*>(QStringLiteral("CodeEdShowSpaces"));
  auto* fontButton = options->findChild<QPushButton*>(QStringLiteral("ScriptFontBut"));
  ASSERT_TRUE(spaces && fontButton);
  ASSERT_FALSE(spaces->isChecked());
  spaces->click();

  TOptionsDialogs& dialogs = OptionsDialogs();
  const auto programPick = dialogs.PickFont;
  bool fixedPitchOnly = false;
  dialogs.PickFont = [&](QWidget*, QFont& chosen, bool monospaced) {
    fixedPitchOnly = monospaced;
    chosen.setFamily(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(15);
    chosen.setBold(true);
    chosen.setItalic(false);
    return true;
  };
  fontButton->click();
  dialogs.PickFont = programPick;
  EXPECT_TRUE(fixedPitchOnly);
  EXPECT_EQ(ScriptFont.name, "DejaVu Sans Mono");
  EXPECT_EQ(ScriptFont.size, 15);
  EXPECT_TRUE(ScriptFont.bold);
  EXPECT_TRUE(EditorShowSpaceCharacter);
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    Window().Tabs().setCurrentIndex(page);
    EXPECT_TRUE(Editor().ShowSpaces());
    EXPECT_EQ(Editor().font().pointSize(), 15);
    EXPECT_TRUE(Editor().font().bold());
  }
  options->CancelBut->click();
  ScriptFont = keptFont;
  EditorShowSpaceCharacter = keptSpaces;
}

TEST_F(ScriptWindowTest, TheScrollBarsFollowTheTextAndMoveIt)
{
  std::string text;
  for (int i = 0; i < 100; ++i) text += "x := " + std::to_string(i) + ";\n";
  TypeScript(text);
  TSyntaxCombo& combo = Window().ActiveCombo();
  combo.resize(400, 20 * Editor().TextHeight() + combo.HScrollBar().height());
  QApplication::processEvents();
  combo.UpdateScrollBars();
  const int rows = Editor().height() / Editor().TextHeight();
  EXPECT_EQ(combo.VScrollBar().maximum(), 101 - 2) << "the last two lines stay in view";
  EXPECT_EQ(combo.VScrollBar().pageStep(), rows + 1);

  Editor().SetTopLine(0);
  combo.VScrollBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Editor().TopLine(), rows);
  combo.VScrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Editor().TopLine(), rows - 1);

  // A standard wheel notch scrolls three lines; the caret stays.
  const int caretLine = Editor().CaretY();
  Editor().SetTopLine(10);
  QWheelEvent wheel(QPointF(50, 50), Editor().mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Editor(), &wheel);
  EXPECT_EQ(Editor().TopLine(), 13);
  EXPECT_EQ(Editor().CaretY(), caretLine);
}

// The wheel turned over the output pane, the help tree or the tab strip scrolls the
// active script, not the widget under the mouse.
TEST_F(ScriptWindowTest, TheWheelAnywhereOverTheWindowScrollsTheScript)
{
  std::string text;
  for (int i = 0; i < 100; ++i) text += "x := " + std::to_string(i) + ";\n";
  TypeScript(text);
  Window().ActionFileNew->trigger();
  Window().Tabs().setCurrentIndex(0);
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QString::number(i);
  Window().Output().setPlainText(lines.join(QLatin1Char('\n')));
  Window().show();
  QApplication::processEvents();
  auto* tree = Window().findChild<QTreeWidget*>(QStringLiteral("HelpTreeView"));
  ASSERT_NE(tree, nullptr);
  tree->expandAll();
  const struct {
    const char* over;
    QWidget* widget;
    QScrollBar* ownBar;
  } cases[] = {
      {"output pane", Window().Output().viewport(), Window().Output().verticalScrollBar()},
      {"help tree", tree->viewport(), tree->verticalScrollBar()},
      {"tab strip", Window().Tabs().tabBar(), nullptr},
  };
  for (const auto& c : cases) {
    Editor().SetTopLine(10);
    if (c.ownBar) c.ownBar->setValue(0);
    const QPointF at(5, 5);
    QWheelEvent wheel(at, c.widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.widget, &wheel);
    EXPECT_EQ(Editor().TopLine(), 13) << c.over;
    if (c.ownBar) EXPECT_EQ(c.ownBar->value(), 0) << c.over;
    EXPECT_EQ(Window().Tabs().currentIndex(), 0) << c.over;
  }
}

// Two lines disable the vertical bar (its page covers its range); 40,000 lines scale it
// to 32767 steps, so the thumb at 16384 shows about the middle: (N + R - 1) x 16384 /
// 32767 rounded. The horizontal position stays within 0..2000.
TEST_F(ScriptWindowTest, ShortAndLongTextsDisableOrScaleTheScrollBars)
{
  TSyntaxCombo& combo = Window().ActiveCombo();
  combo.resize(400, 20 * Editor().TextHeight() + combo.HScrollBar().height());
  QApplication::processEvents();
  const auto replaceText = [&](const std::string& text) {
    Editor().SelectAllText();
    Editor().InsertText(text, false);
    Editor().SetTopLine(0);
    combo.UpdateScrollBars();
  };
  replaceText("x := 1;\ny := 2;");
  EXPECT_FALSE(combo.VScrollBar().isEnabled());

  std::string text;
  for (int i = 0; i < 40000; ++i) text += "x;\n";
  replaceText(text);
  const int lines = static_cast<int>(Editor().Lines().size());
  const int rows = Editor().height() / Editor().TextHeight();
  ASSERT_GT(lines + rows, 32767);
  EXPECT_TRUE(combo.VScrollBar().isEnabled());
  EXPECT_LE(combo.VScrollBar().maximum(), 32767);
  combo.VScrollBar().setSliderPosition(16384);
  EXPECT_EQ(Editor().TopLine(),
            static_cast<int>(std::lround((lines + rows - 1) * 16384.0 / 32767)));

  Editor().SetLeftPosition(0);
  combo.HScrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Editor().LeftPosition(), 0);
  combo.HScrollBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  const int columns = (Editor().width() - Editor().GutterWidth()) / Editor().AveCharWidth();
  EXPECT_EQ(Editor().LeftPosition(), columns);
  EXPECT_EQ(combo.HScrollBar().maximum(), TSyntaxCombo::kColumns - columns + 1)
      << "range 0..2000, page C";
  combo.HScrollBar().setSliderPosition(combo.HScrollBar().maximum());
  EXPECT_EQ(Editor().LeftPosition(), TSyntaxCombo::kColumns - columns + 1);
  Editor().SetLeftPosition(TSyntaxCombo::kColumns);
  combo.HScrollBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Editor().LeftPosition(), TSyntaxCombo::kColumns);
}

// -- running

TEST_F(ScriptWindowTest, RunWritesOutputAndAParseErrorIsShown)
{
  TypeScript("program p;\nbegin\n  for i := 1 to 3 do write(i * i, ' ');\n  writeln\nend.");
  EXPECT_EQ(Trigger(Window().ActionRunMacro).title, QString());
  EXPECT_EQ(Output(), "1 4 9 \n");

  TypeScript("begin\n  x := 1 ?\nend.");
  const TShownMessage shown = Trigger(Window().ActionRunMacro);
  EXPECT_EQ(shown.title, QStringLiteral("Parser error"));
  EXPECT_NE(Output().find("Error at line: 1, column: 9"), std::string::npos) << Output();
}

// The error columns count characters as the editor does: a character beyond ASCII before
// the error is one column in the lexical check's line, the parser's message and a run-time
// error's message.
TEST_F(ScriptWindowTest, ErrorColumnsCountACharacterBeyondAsciiAsOne)
{
  // Columns from 0: s 2, the string 7 to 9, x 12, "?" 19.
  TypeText(QStringLiteral("begin\n  s := '\u00e9'; x := 1 ?\nend."));
  const TShownMessage parse = Trigger(Window().ActionRunMacro);
  EXPECT_EQ(parse.title, QStringLiteral("Parser error"));
  EXPECT_TRUE(parse.text.startsWith(QStringLiteral("Error at line: 2, column: 20, length: 1")))
      << parse.text.toStdString();
  EXPECT_EQ(Output().substr(0, Output().find('\n')), "Error at line: 1, column: 19");

  // "-" at column 19 cannot subtract a number from a text.
  TypeText(QStringLiteral("begin\n  s := '\u00e9'; x := s - 1\nend."));
  const TShownMessage run = Trigger(Window().ActionRunMacro);
  EXPECT_EQ(run.title, QStringLiteral("Run-time Error"));
  EXPECT_TRUE(run.text.startsWith(QStringLiteral("Error at line: 2, column: 20")))
      << run.text.toStdString();
}

// The global objects with no patient open: "app" and "application" both stand for the main
// window, "patients" counts none and "activepatient" is nil.
TEST_F(ScriptWindowTest, TheGlobalObjectsWithoutAnOpenPatient)
{
  TypeScript(
      "begin\n  writeln(patients.count, ' ', activepatient = nil);\n"
      "  writeln(app.caption = application.caption, ' ', app.caption)\nend.");
  EXPECT_EQ(Trigger(Window().ActionRunMacro).title, QString());
  EXPECT_EQ(Output(), "0 TRUE\nTRUE " + Form().windowTitle().toStdString() + "\n");
}

TEST_F(ScriptWindowTest, StepRunsOneStatementPerCommandUntilTheProgramEnds)
{
  TypeScript("begin\n  writeln('a');\n  writeln('b')\nend.");
  EXPECT_EQ(Trigger(Window().ActionRunStep).title, QString());
  EXPECT_EQ(Output(), "a\n");
  // The last statement ends the program, with its message.
  const TShownMessage end = Trigger(Window().ActionRunStep);
  EXPECT_EQ(Output(), "a\nb\n");
  EXPECT_EQ(end.title, QStringLiteral("Run-time Error"));
  EXPECT_EQ(end.text, QStringLiteral("Program ended"));
  // The next Step starts afresh.
  EXPECT_EQ(Trigger(Window().ActionRunStep).title, QString());
  EXPECT_EQ(Output(), "a\n");
}

TEST_F(ScriptWindowTest, RunDuringARunStopsItAndTheMainWindowIsUsableAgain)
{
  TypeScript("begin\n  i := 0;\n  while true do i := i + 1\nend.");
  bool disabledDuringRun = false;
  QTimer::singleShot(300, [&] {
    disabledDuringRun = !Form().isEnabled();
    EXPECT_TRUE(Window().Running());
    EXPECT_EQ(Window().ActionRunMacro->property("ImageIndex").toInt(), 7) << "the stop image";
    Window().ActionRunMacro->trigger();
  });
  const TShownMessage shown = Trigger(Window().ActionRunMacro);
  EXPECT_TRUE(disabledDuringRun);
  EXPECT_FALSE(Window().Running());
  EXPECT_TRUE(Form().isEnabled());
  EXPECT_EQ(Window().ActionRunMacro->property("ImageIndex").toInt(), 54);
  EXPECT_EQ(shown.title, QStringLiteral("Run-time Error"));
  EXPECT_NE(shown.text.indexOf(QStringLiteral("Running interrupted by user")), -1) << shown.text.toStdString();
}

TEST_F(ScriptWindowTest, TheRunScriptShortcutsRunTheScriptOfTheirPage)
{
  TypeScript("begin write('first') end.");
  Window().ActionFileNew->trigger();
  TypeScript("begin write('second') end.");
  Window().Tabs().setCurrentIndex(0);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(Trigger(Form().ActionRunScript[1]).title, QString());
  EXPECT_EQ(Output(), "second");
  EXPECT_EQ(Window().Tabs().currentIndex(), 1);
  Trigger(Form().ActionRunScript[5]);  // no such page
  EXPECT_EQ(Output(), "second");
  EXPECT_EQ(Trigger(Form().ActionRunScript[0]).title, QString());
  EXPECT_EQ(Output(), "first");
}

// Chooses the item of a shown pop-up menu by clicking it.
void ChooseFrom(QMenu* menu, const QString& text)
{
  ASSERT_TRUE(menu->isVisible()) << text.toStdString();
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == text) item = a;
  ASSERT_NE(item, nullptr) << text.toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  QApplication::processEvents();
}

TEST_F(ScriptWindowTest, TheTabAndEditorMenusWorkOnTheTabAndTextUnderTheMouse)
{
  TypeScript("begin\nwriteln(1)\nend.");
  const std::string first = Editor().Lines()[1];
  Trigger(Window().ActionFileNew);
  ASSERT_EQ(Window().Tabs().count(), 2);
  QMenu* tabMenu = Window().PopupMenuTab;
  QMenu* editMenu = Window().PopupMenuSyntax;
  QStringList items;
  for (QAction* a : tabMenu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(items.join(QLatin1Char('|')), QStringLiteral("Close Tab|Save|-|Copy|Paste|Select All|-|Undo"));

  // A right press on the first tab makes it active and opens its menu below it: Select All
  // and Copy take its text.
  QTabBar* bar = Window().Tabs().tabBar();
  QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(Window().Tabs().currentIndex(), 0);
  EXPECT_EQ(tabMenu->pos(), bar->mapToGlobal(bar->tabRect(0).bottomLeft()));
  ChooseFrom(tabMenu, QStringLiteral("Select All"));
  QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
  ChooseFrom(tabMenu, QStringLiteral("Copy"));
  EXPECT_NE(QApplication::clipboard()->text().indexOf(QString::fromStdString(first)), -1);

  // In the second tab the editor's own menu pastes over its selection, and undoes that.
  Window().Tabs().setCurrentIndex(1);
  QApplication::processEvents();
  const std::vector<std::string> skeleton = Editor().Lines();
  QTest::mouseClick(&Editor(), Qt::RightButton, {}, QPoint(40, 10));
  ChooseFrom(editMenu, QStringLiteral("Select All"));
  QTest::mouseClick(&Editor(), Qt::RightButton, {}, QPoint(40, 10));
  ChooseFrom(editMenu, QStringLiteral("Paste"));
  ASSERT_GE(Editor().Lines().size(), 2u);
  EXPECT_EQ(Editor().Lines()[1], first);
  // The paste is two steps, the selection removed and the text put in: two Undo bring
  // the skeleton back.
  for (int k = 0; k < 2; ++k) {
    QTest::mouseClick(&Editor(), Qt::RightButton, {}, QPoint(40, 10));
    ChooseFrom(editMenu, QStringLiteral("Undo"));
  }
  EXPECT_EQ(Editor().Lines(), skeleton);

  // Close Tab of the first tab's menu asks about its changes; No closes it.
  QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
  QString asked;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&asked] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction"))) asked = title->text();
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("No")) button->click();
  });
  poll.start(20);
  ChooseFrom(tabMenu, QStringLiteral("Close Tab"));
  poll.stop();
  EXPECT_EQ(asked, QStringLiteral("Code [<Untitled>] has changed"));
  EXPECT_EQ(Window().Tabs().count(), 1);
  EXPECT_EQ(Editor().Lines(), skeleton);
}

// Lines pasted above a comment over several lines, a Backspace that joins two lines and
// its undo: every line keeps the comment state of its own text, worked by hand from where
// the comment opens and closes.
TEST_F(ScriptWindowTest, EditsAboveACommentKeepEachLinesCommentState)
{
  TypeScript("x := 1;\ny := 2;\n{ open\nstill\nstill\n}\nend.");
  ASSERT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 0}));

  // A click in the gutter puts the caret at the start of the text.
  QApplication::clipboard()->setText(QStringLiteral("a;\nb;\nc;\n"));
  QTest::mouseClick(&Editor(), Qt::LeftButton, {}, QPoint(1, 2));
  QTest::mouseClick(&Editor(), Qt::RightButton, {}, QPoint(1, 2));
  ChooseFrom(Window().PopupMenuSyntax, QStringLiteral("Paste"));
  ASSERT_EQ(Editor().Lines().size(), 10u);
  EXPECT_EQ(Editor().Lines()[3], "x := 1;");
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));

  // Backspace at column 0 of line 3 joins it to line 2; undoing splits them again.
  ASSERT_EQ(Editor().CaretY(), 3);
  ASSERT_EQ(Editor().CaretX(), 0);
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  EXPECT_EQ(Editor().Lines()[2], "c;x := 1;");
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(Editor().UndoList()[0], "Undo backspace, erasing \"\xC2\xB6\"");
  Editor().UndoText(0);
  EXPECT_EQ(Editor().Lines()[2], "c;");
  EXPECT_EQ(Editor().Lines()[3], "x := 1;");
  EXPECT_EQ(Editor().LineFlags(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
}

// Opens a menu of the window's menu bar by clicking its title.
QMenu* OpenBarMenu(TScriptForm& window, const QString& title)
{
  auto* bar = window.findChild<QMenuBar*>();
  QAction* entry = nullptr;
  for (QAction* a : bar ? bar->actions() : QList<QAction*>{})
    if (a->text() == title) entry = a;
  if (!entry) return nullptr;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
  QApplication::processEvents();
  return entry->menu();
}

// The Code Editor opens over the middle of the main window (kept on the screen); shown
// again after the user moved it, it stays where it was put.
TEST_F(ScriptWindowTest, TheWindowOpensOverTheMainWindowAndLaterKeepsItsPlace)
{
  const QRect main = Form().frameGeometry();
  const QRect editor = Window().frameGeometry();
  const QRect screen = Window().screen()->availableGeometry();
  const auto within = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
  EXPECT_NEAR(editor.left(),
              within(main.center().x() - editor.width() / 2, screen.left(),
                     screen.right() + 1 - editor.width()),
              2);
  EXPECT_NEAR(editor.top(),
              within(main.center().y() - editor.height() / 2, screen.top(),
                     screen.bottom() + 1 - editor.height()),
              2);

  // Made small enough to stand wholly on the screen where it is put.
  Window().resize(400, 300);
  Window().move(screen.topLeft() + QPoint(30, 40));
  const QPoint placed = Window().pos();
  Window().close();
  QApplication::processEvents();
  ASSERT_FALSE(Window().isVisible());
  Form().Action(ActionNamed("ActionShowScripter"))->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().pos(), placed);
}

TEST_F(ScriptWindowTest, ShowHelpTogglesTheHelpTreeAndLanguageReferenceOpensItsTopic)
{
  QTreeWidget& tree = *Window().HelpTreeView;
  EXPECT_TRUE(tree.isVisible());
  EXPECT_TRUE(Window().ActionShowHelp->isChecked());
  QMenu* help = OpenBarMenu(Window(), QStringLiteral("Help"));
  ASSERT_NE(help, nullptr);
  QStringList items;
  for (QAction* a : help->actions()) items << a->text();
  EXPECT_EQ(items.join(QLatin1Char('|')), QStringLiteral("Language Reference|Show Help"));
  ChooseFrom(help, QStringLiteral("Show Help"));
  EXPECT_FALSE(Window().ActionShowHelp->isChecked());
  EXPECT_FALSE(tree.isVisible());
  EXPECT_FALSE(Window().Splitter1->handle(1)->isVisible()) << "the splitter goes with the tree";
  ChooseFrom(OpenBarMenu(Window(), QStringLiteral("Help")), QStringLiteral("Show Help"));
  EXPECT_TRUE(tree.isVisible());
  EXPECT_TRUE(Window().Splitter1->handle(1)->isVisible());
  EXPECT_GT(tree.geometry().left(), Window().Tabs().geometry().right()) << "the tree stays right of the tabs";

  std::vector<std::string> opened;
  Form().OpenHelpPage = [&opened](const std::string& path) { opened.push_back(path); };
  ChooseFrom(OpenBarMenu(Window(), QStringLiteral("Help")), QStringLiteral("Language Reference"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with("Language_Reference.html")) << opened[0];
}

TEST_F(ScriptWindowTest, TheHelpTreeListsTheScriptClassesAndADoubleClickInsertsANodesText)
{
  QTreeWidget& tree = *Window().HelpTreeView;
  QStringList classes;
  for (int k = 0; k < tree.topLevelItemCount(); ++k) classes << tree.topLevelItem(k)->text(0);
  EXPECT_EQ(classes.join(QLatin1Char('|')),
            QStringLiteral("System|Application|Patients|Patient|PatientObjects|Patient Object|Dataset|DigPoints|"
                           "DigPoint|DerPoints|DerPoint|Curves|Curve|CurvePoint|Variables|Variable|SlidingGroups|"
                           "SlidingGroup|Orientations|Orientation|Shapes|Shape|Image|Mesh|MeshVertex|MeshEdge|"
                           "Volume|PointCloud|Slice"));
  // Which sorts of members each class has: "Patients" only properties, "Image" only
  // methods, "Shape" an empty "Methods", "PointCloud" nothing.
  const auto sorts = [&tree](int k) {
    QStringList texts;
    QTreeWidgetItem* node = tree.topLevelItem(k);
    for (int j = 0; j < node->childCount(); ++j)
      texts << node->child(j)->text(0) + QString::number(node->child(j)->childCount());
    return texts.join(QLatin1Char(' '));
  };
  EXPECT_EQ(sorts(0), QStringLiteral("Properties3 Methods40"));
  EXPECT_EQ(sorts(2), QStringLiteral("Properties1"));
  EXPECT_EQ(sorts(21), QStringLiteral("Properties3 Methods0"));
  EXPECT_EQ(sorts(22), QStringLiteral("Methods3"));
  EXPECT_EQ(sorts(23), QStringLiteral("Properties13 Methods44"));
  EXPECT_EQ(sorts(27), QString());

  // A double click on the dataset's last method puts its text at the caret, as one step
  // that Undo takes back.
  TypeScript("begin\nd.\nend.");
  const std::vector<std::string> typed = Editor().Lines();
  Editor().SetCaretToXY(2, 1);
  QTreeWidgetItem* methods = tree.topLevelItem(6)->child(1);
  QTreeWidgetItem* slide = methods->child(methods->childCount() - 1);
  tree.expandItem(tree.topLevelItem(6));
  tree.expandItem(methods);
  tree.scrollToItem(slide);
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  const QPoint at = tree.visualItemRect(slide).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  const std::string text = "SlideSemilandmarks(aSlidingGroup: SlidingGroup; aRefDataset: Dataset; aSurface: Mesh; "
                           "minimize, slidingStep: number)";
  ASSERT_EQ(Editor().Lines().size(), 3u);
  EXPECT_EQ(Editor().Lines()[1], "d." + text);
  EXPECT_TRUE(Editor().hasFocus());
  Trigger(Window().ActionUndo);
  EXPECT_EQ(Editor().Lines(), typed);
}

// -- scripts over the program's records

class ScriptRecordsTest : public ScriptWindowTest {
protected:
  void SetUp() override
  {
    savedTemplatePath_ = TemplatePath;
    savedDatasetClass_ = PatientDatasetClass;
    ScriptWindowTest::SetUp();
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    TXRayType* type = InstallExchangeTemplate();
    ASSERT_NE(type, nullptr);
    // One patient with two tracings: S at the origin, N and Ar on 3-4-5 and 5-12-13
    // triangles (millimetres), so that S-N reads 5 and 13 and S-Ar 10 and 26.
    const double points[2][3][2] = {{{0, 0}, {3, 4}, {6, 8}}, {{1, 1}, {6, 13}, {11, 25}}};
    TQXPatient p;
    p.SetID("7");
    p.SetName("Script Case");
    for (const auto& tracing : points) {
      auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
      x.xRType = type;
      x.InitializeType();
      x.Initialize();
      for (size_t k = 0; k < 3; ++k) x.Points.at(k)->SetXYZ(tracing[k][0] * 10, tracing[k][1] * 10, 0);
    }
    std::string block;
    const TTextEncoding& utf8 = *TqxSAX::GetEncoding(encUTF8);
    p.WriteXMLStream(block, utf8);
    patients_ = folder_.File("patients.xml");
    ASSERT_EQ(TQXPatient::SaveBlockToXMLFileCreate(patients_, block, utf8), 0);
  }

  void TearDown() override
  {
    ScriptWindowTest::TearDown();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
    PatientDatasetClass = savedDatasetClass_;
  }

  // The last mesh of the patient in the first slot, which a script loaded; null when none.
  TMeshSurface* LoadedMesh()
  {
    TQXPatient* patient = Form().OpenPatients().Slot(0);
    if (!patient) return nullptr;
    TMeshSurface* mesh = nullptr;
    for (const auto& child : patient->Children)
      if (auto* m = dynamic_cast<TMeshSurface*>(child.get())) mesh = m;
    return mesh;
  }

  std::string patients_;
  std::string savedTemplatePath_;
  TRadChildClass savedDatasetClass_;
};

TEST_F(ScriptRecordsTest, AScriptOpensPatientsMeasuresDatasetsRemeshesSavesAndThresholds)
{
  const std::string mesh = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
  const std::string volume = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  const std::string saved = folder_.File("remeshed.ply");
  TypeScript("program measure;\nbegin\n"
             "p := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "writeln(p.name, ' ', patients.count);\n"
             "objs := p.objects;\n"
             "for i := 0 to objs.count - 1 do\n"
             "if objs[i].class = 1 then\n"
             "writeln(objs[i].variables('S-N').value, ';', objs[i].variables('S-Ar').value);\n"
             "m := p.loadmesh('" + mesh + "');\n"
             "before := m.tricount;\n"
             "m.remesh(false, true, 3, 50, false);\n"
             "writeln(m.class, ' ', before < m.tricount);\n"
             "m.savedefault('" + saved + "');\n"
             "v := p.loadvolume('" + volume + "');\n"
             "writeln(v.class, ' ', v.autothresholdsotsu(2))\n"
             "end.");
  const TShownMessage shown = Trigger(Window().ActionRunMacro);
  EXPECT_EQ(shown.text, QString());
  EXPECT_EQ(Output(), "Script Case 1\n5;10\n13;26\n4 TRUE\n3 TRUE\n");

  // The saved file is the remeshed mesh as it stands.
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  ASSERT_NE(patient, nullptr);
  const TMeshSurface* remeshed = nullptr;
  for (const auto& child : patient->Children)
    if (auto* m = dynamic_cast<const TMeshSurface*>(child.get())) remeshed = m;
  ASSERT_NE(remeshed, nullptr);
  const std::string header = ReadWholeFile(saved).substr(0, 400);
  EXPECT_NE(header.find("element face " + std::to_string(remeshed->edges.size() / 3)), std::string::npos) << header;
}

// A script's patient comes with its linked objects even after the user last opened
// patients without them.
TEST_F(ScriptRecordsTest, AScriptLoadsPatientsWithTheirLinkedObjects)
{
  IncludeLinkedObjects = false;
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\nwriteln(p.name)\nend.");
  Trigger(Window().ActionRunMacro);
  EXPECT_EQ(Output(), "Script Case\n");
  EXPECT_TRUE(IncludeLinkedObjects);
  IncludeLinkedObjects = true;
}

// A script's open is framed as the user's: with "Best Fit on Loading" the view takes the
// zoom box's "Best Fit"; without it the zoom stays.
TEST_F(ScriptRecordsTest, AScriptsLoadedPatientIsFramedByBestFitOnLoading)
{
  const bool savedFit = RadiographSettings.bestFitOnLoading;
  const std::string load = "begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil)\nend.";
  RadiographSettings.bestFitOnLoading = true;
  Form().Display2D->ZoomCenterInDisplay(1000, 0, 0);
  TypeScript(load);
  Trigger(Window().ActionRunMacro);
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_EQ(open.NumberOfPatients(), 1);
  ASSERT_NE(open.CurrentRadiograph, nullptr);
  const int32_t framed = Form().Display2D->Zoom2D();
  EXPECT_NE(framed, 1000);
  // The same frame as the user's own "Best Fit" from the zoom box.
  Form().Display2D->ZoomCenterInDisplay(1000, 0, 0);
  QComboBox& zoom = *Form().ZoomCB;
  zoom.showPopup();
  QAbstractItemView* list = zoom.view();
  const QModelIndex item = list->model()->index(zoom.findText(QStringLiteral("Best Fit")), 0);
  list->scrollTo(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
  EXPECT_EQ(Form().Display2D->Zoom2D(), framed);

  RadiographSettings.bestFitOnLoading = false;
  Form().Display2D->ZoomCenterInDisplay(1000, 0, 0);
  Trigger(Window().ActionRunMacro);
  EXPECT_EQ(open.NumberOfPatients(), 2);
  EXPECT_EQ(Form().Display2D->Zoom2D(), 1000);
  RadiographSettings.bestFitOnLoading = savedFit;
}

TEST_F(ScriptRecordsTest, TheRunButtonRunsMeshBoxSelectionsAndWalks)
{
  // The cube [-10, 10]^3 mm around a cavity of radius under 6 mm; 58 vertices in all. Its
  // top face is two triangles whose diagonal runs through the centre: the section y = 0
  // walked 5 mm from there along x starts on the cube's edge at x = 10 mm, the crossing of
  // the start triangle that lies ahead, and takes one step, to the centre of the side face
  // x = 10 mm, where the plane crosses that face's diagonal.
  const std::string mesh = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
  TypeScript("begin\n"
             "p := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "m := p.loadmesh('" + mesh + "');\n"
             "x := vector3(1, 0, 0); y := vector3(0, 1, 0); z := vector3(0, 0, 1);\n"
             "writeln(m.selectverticesinbox(x, y, z, vector3(9, 9, 9), 2, 2, 2));\n"
             "o := vector3(-11, -11, -11); a := 22; b := 22; c := 22;\n"
             "writeln(m.trimselectinbox(x, y, z, o, a, b, c), ' ', o, ' ', a, ' ', b, ' ', c);\n"
             "e := m.walkonmeshpathend(vector3(0, 0, 10), y, x, 5);\n"
             "writeln(round(e[0] * 1000) / 1000, ' ', round(e[1] * 1000) / 1000, ' ', round(e[2] * 1000) / 1000);\n"
             "w := m.walkonmesh(vector3(0, 0, 10), y, x, 5, false); e := w[w.count - 1];\n"
             "writeln(round(e[0] * 1000) / 1000, ' ', round(e[1] * 1000) / 1000, ' ', round(e[2] * 1000) / 1000)\n"
             "end.");
  const TShownMessage shown = ClickToolButton(Window().ActionRunMacro);
  EXPECT_EQ(shown.text, QString());
  EXPECT_EQ(Output(), "1\n58 (-10, -10, -10) 20 20 20\n10 0 0\n10 0 0\n");
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  ASSERT_NE(patient, nullptr);
  const TMeshSurface* walked = nullptr;
  for (const auto& child : patient->Children)
    if (auto* m = dynamic_cast<const TMeshSurface*>(child.get())) walked = m;
  ASSERT_NE(walked, nullptr);
  EXPECT_TRUE(walked->showIsolines) << "the walk is drawn on the mesh";
}

TEST_F(ScriptRecordsTest, AlignByViewpointsBringsAShiftedCopyBackAsOneUndoableMove)
{
  const std::string blob = std::string(MORVANE_TEST_DATA) + "/mesh/compare/blob.off";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "a := p.loadmesh('" + blob + "'); b := p.loadmesh('" + blob + "')\nend.");
  ASSERT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  ASSERT_NE(patient, nullptr);
  std::vector<TMeshSurface*> meshes;
  for (const auto& child : patient->Children)
    if (auto* m = dynamic_cast<TMeshSurface*>(child.get())) meshes.push_back(m);
  ASSERT_EQ(meshes.size(), 2u);
  // The copy shifted by (5, 10, 15) mm: the match of the unturned views takes it back to
  // the origin within the coarseness of the spin-image match.
  for (int c = 0; c < 3; ++c) meshes[1]->theMatrix[size_t(12 + c)] = 50.0 * (c + 1);
  const size_t undoBefore = meshes[1]->TotalUndo.size();
  TypeScript("begin\nobjs := patients[0].objects; b := objs[objs.count - 1];\n"
             "writeln(b.aligntomeshbyviewpoints(objs[objs.count - 2], vector3(1, 0, 0), vector3(0, 1, 0), "
             "vector3(0, 0, 1)));\n"
             "q := b.position; writeln(abs(q[0]) + abs(q[1]) + abs(q[2]) < 0.2)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  EXPECT_EQ(Output(), "TRUE\nTRUE\n");
  EXPECT_EQ(meshes[1]->TotalUndo.size(), undoBefore + 1);
}

// The meshes of the open patient's first slot, in the order they were made.
std::vector<TMeshSurface*> OpenMeshes(TOpenPatients& open)
{
  std::vector<TMeshSurface*> meshes;
  if (TQXPatient* patient = open.Slot(0))
    for (const auto& child : patient->Children)
      if (auto* m = dynamic_cast<TMeshSurface*>(child.get())) meshes.push_back(m);
  return meshes;
}

TEST_F(ScriptRecordsTest, AlignToMeshBringsATurnedShiftedCopyBackInUndoableSteps)
{
  const std::string blob = std::string(MORVANE_TEST_DATA) + "/mesh/compare/blob.off";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "a := p.loadmesh('" + blob + "'); b := p.loadmesh('" + blob + "')\nend.");
  ASSERT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  const std::vector<TMeshSurface*> meshes = OpenMeshes(Form().OpenPatients());
  ASSERT_EQ(meshes.size(), 2u);
  // The copy turned by 0.05 rad about an oblique axis through its centre and shifted by
  // (1.2, -1, 1.1) mm.
  const TMatrix4d home = meshes[0]->theMatrix;
  const TVector4f c = meshes[0]->ObjectClipCenter(true);
  const TMatrix4d turn = MatrixMultiply4x4D(MatrixTranslate4x4D(home, -c[0], -c[1], -c[2], true),
                                            MatrixRotationAxis4x4D(0.05, 1, 2, 3));
  meshes[1]->theMatrix = MatrixTranslate4x4D(turn, c[0] + 12, c[1] - 10, c[2] + 11, true);
  const size_t undoBefore = meshes[1]->TotalUndo.size();
  // Every vertex sampled, matched on the tangent planes, 50 iterations.
  TypeScript("begin\nobjs := patients[0].objects; b := objs[objs.count - 1];\n"
             "writeln(b.aligntomesh(objs[objs.count - 2], false, false, 100, 0, 2, 5000, 0, 50))\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  EXPECT_EQ(Output(), "TRUE\n");
  // Home within a hundredth of a radian and 0.2 mm.
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(meshes[1]->theMatrix[i], home[i], i >= 12 ? 2.0 : 0.01) << i;
  EXPECT_GT(meshes[1]->TotalUndo.size(), undoBefore);
  bool posted = false;
  for (const std::string& line : ConsoleLines(Form())) posted |= line.rfind("Aligning on 2562 points.", 0) == 0;
  EXPECT_TRUE(posted);
  // The alignment window's Results menu copies the last step's distances, one per point:
  // their root mean square is the one the last console line reports.
  auto* aligner = Form().findChild<TMeshAlignFrm*>();
  ASSERT_NE(aligner, nullptr);
  Q_EMIT aligner->ResultsMenu->aboutToShow();
  auto* copy = aligner->ResultsMenu->findChild<QAction*>(QStringLiteral("ResultsPopCopyDistances"));
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->isEnabled());
  copy->trigger();
  const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(copied.size(), 2562);
  double squares = 0;
  for (const QString& mm : copied) {
    bool number = false;
    squares += std::pow(mm.toDouble(&number), 2);
    ASSERT_TRUE(number) << mm.toStdString();
  }
  std::string last;
  for (const std::string& line : ConsoleLines(Form()))
    if (line.rfind("Aligning on 2562 points.", 0) == 0) last = line;
  double rms = 0, average = 0;
  ASSERT_EQ(std::sscanf(last.c_str(),
                        "Aligning on 2562 points. Root Mean Squared Distance (mm): %lf,  Average "
                        "distance (mm): %lf.",
                        &rms, &average),
            2);
  EXPECT_NEAR(std::sqrt(squares / 2562), rms, 1e-5 * rms) << "the distances of the last step";

  // Refused quietly: no sampling, a matching option out of range, the mesh onto itself.
  const TMatrix4d aligned = meshes[1]->theMatrix;
  TypeScript("begin\nobjs := patients[0].objects; b := objs[objs.count - 1];\n"
             "writeln(b.aligntomesh(objs[objs.count - 2], false, false, 100, 0, 2, 0, 0, 5), "
             "b.aligntomesh(objs[objs.count - 2], false, false, 100, 0, 4, 100, 0, 5), "
             "b.aligntomesh(b, false, false, 100, 0, 2, 100, 0, 5))\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  EXPECT_EQ(Output(), "TRUETRUETRUE\n");
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(meshes[1]->theMatrix[i], aligned[i]) << i;
  // A number where the target mesh goes names none, so the reference object is taken:
  // without one nothing moves.
  ASSERT_EQ(Form().OpenPatients().ReferenceObject, nullptr);
  TypeScript(
      "begin\nobjs := patients[0].objects;\n"
      "writeln(objs[objs.count - 1].aligntomesh(3, false, false, 100, 0, 2, 100, 0, 5))\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  EXPECT_EQ(Output(), "TRUE\n");
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(meshes[1]->theMatrix[i], aligned[i]) << i;
}

TEST_F(ScriptRecordsTest, DistancesToAConcentricSphereAreTheRadiusDifferenceAsAttributes)
{
  // The sphere of radius 20 mm and a copy scaled by 1.5 about the common centre: every
  // vertex of the small one lies 10 mm inside the large one, less the large one's facet
  // sag (under 0.05 mm).
  const std::string sphere = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/sphere.stl";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "a := p.loadmesh('" + sphere + "'); b := p.loadmesh('" + sphere + "')\nend.");
  ASSERT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  const std::vector<TMeshSurface*> meshes = OpenMeshes(Form().OpenPatients());
  ASSERT_EQ(meshes.size(), 2u);
  for (size_t i = 0; i < 12; ++i)
    if (i % 5 == 0) meshes[1]->theMatrix[i] *= 1.5;
  for (size_t i = 12; i < 15; ++i) meshes[1]->theMatrix[i] *= 1.5;
  TypeScript("begin\nobjs := patients[0].objects; a := objs[objs.count - 2];\n"
             "writeln(a.distancetomesh(objs[objs.count - 1]), a.setdistancetovertexattribute)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  EXPECT_EQ(Output(), "TRUETRUE\n");
  ASSERT_FALSE(meshes[0]->vertices.empty());
  for (const TMeshVertex& v : meshes[0]->vertices) ASSERT_NEAR(std::abs(v.attr), 9.975, 0.026);

  // Distances to no mesh stop the run; computed on another mesh they are not applied.
  for (const TMeshVertex& v : meshes[1]->vertices) ASSERT_TRUE(std::isnan(v.attr));
  TypeScript("begin\nobjs := patients[0].objects;\nwriteln(objs[objs.count - 1].setdistancetovertexattribute)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  for (const TMeshVertex& v : meshes[1]->vertices) ASSERT_TRUE(std::isnan(v.attr));
  TypeScript("begin\nobjs := patients[0].objects;\nobjs[objs.count - 1].distancetomesh(nil)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).title, QStringLiteral("Run-time Error"));
}

TEST_F(ScriptRecordsTest, MeshCommandsMakePartsSelectionsOffsetsAndCutsAsNewRecords)
{
  // The cube [-10, 10]^3 mm (8 vertices, 12 triangles) around a cavity of 50 vertices and
  // 96 triangles, and a copy mirrored about x = 0.
  const std::string cube = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "a := p.loadmesh('" + cube + "'); b := p.loadmesh('" + cube + "')\nend.");
  ASSERT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  std::vector<TMeshSurface*> meshes = OpenMeshes(Form().OpenPatients());
  ASSERT_EQ(meshes.size(), 2u);
  meshes[1]->theMatrix[0] = -1;

  // Separate: both parts. From the selection: the box around the top face takes its two
  // triangles and the eight of the sides that touch it. The
  // offset surface 1 mm outside reaches x = 11 mm within its grid's half cell.
  const std::string x = "vector3(1, 0, 0)";
  TypeScript("begin\nobjs := patients[0].objects; a := objs[objs.count - 2]; b := objs[objs.count - 1];\n"
             "writeln(a.separate, ' ', patients[0].objects.count);\n"
             "writeln(a.selectinbox(1, " + x + ", vector3(0, 1, 0), vector3(0, 0, 1), vector3(-11, -11, 9), 22, 22, 2), "
             "' ', a.createfromselection, ' ', patients[0].objects.count);\n"
             "o := a.createoffsetsurface(1, 1, 50); e := o.extremevertex(" + x + ");\n"
             "writeln(o.class, ' ', abs(e[0] - 11) < 0.5);\n"
             "s := a.createsliceatsymmetry(b); writeln(s.class);\n"
             "n := patients[0].objects.count; writeln(a.slicecut(s), ' ', patients[0].objects.count - n);\n"
             "writeln(round(a.extremevertex(" + x + ")[0]), ' ', round(a.extremevertex(vector3(-1, 0, 0))[0]))\nend.");
  const TShownMessage shown = ClickToolButton(Window().ActionRunMacro);
  EXPECT_EQ(shown.text, QString());
  const std::string out = Output();
  // Records: two datasets, a, b; two parts; the face; the offset; the slice. The cut adds
  // nothing: a keeps one side of the plane x = 0.
  const std::string head = "TRUE 6\n10 TRUE 7\n4 TRUE\n6\nTRUE 0\n";
  EXPECT_EQ(out.substr(0, head.size()), head) << out;
  const std::string half = out.substr(std::min(out.size(), head.size()));
  EXPECT_TRUE(half == "0 -10\n" || half == "10 0\n") << half;
  meshes = OpenMeshes(Form().OpenPatients());
  ASSERT_EQ(meshes.size(), 6u);
  EXPECT_EQ(meshes[1]->TriangleCount(), 108) << "only the given mesh is cut";
  EXPECT_EQ(meshes[2]->TriangleCount() + meshes[3]->TriangleCount(), 108);
  EXPECT_EQ(std::min(meshes[2]->TriangleCount(), meshes[3]->TriangleCount()), 12);
  EXPECT_EQ(meshes[4]->TriangleCount(), 10);
  // The cut opens the cube and its cavity: two holes, listed by the cut itself.
  EXPECT_EQ(meshes[0]->meshHoles.size(), 2u);
  EXPECT_EQ(meshes[0]->GetObjectUndoCaption(), "Slice");
}

TEST_F(ScriptRecordsTest, AVertexKeptAcrossADeletionStopsTheRunInsteadOfReadingOutside)
{
  const std::string cube = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "a := p.loadmesh('" + cube + "'); vs := a.vertices; v := vs[vs.count - 1]; writeln(vs.count);\n"
             "a.selectinbox(1, vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1), vector3(-7, -7, -7), 14, 14, 14);\n"
             "a.selectdelete; writeln(vs.count);\nwriteln(v.x)\nend.");
  const TShownMessage shown = ClickToolButton(Window().ActionRunMacro);
  EXPECT_EQ(shown.title, QStringLiteral("Run-time Error"));
  EXPECT_NE(shown.text.indexOf(QStringLiteral("Vertex index out of range")), -1) << shown.text.toStdString();
  EXPECT_EQ(Output(), "58\n8\n");
}

TEST_F(ScriptRecordsTest, CurvatureOfASphereIsItsInverseRadiusWithAnUndoStep)
{
  // The sphere of radius 20 mm: curvedness (mode 6) 1/20 per mm at every vertex, within
  // the tessellation's 6 per cent.
  const std::string sphere = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/sphere.stl";
  TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n"
             "m := p.loadmesh('" + sphere + "');\nm.computecurvature(6, 0, 0)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  TMeshSurface* mesh = LoadedMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->vertices.empty());
  for (const TMeshVertex& v : mesh->vertices) ASSERT_NEAR(v.attr, 1.0 / 20, 0.06 / 20);
  EXPECT_EQ(mesh->undoStack.size(), 1u);
}

// The torus of tube radius 10 mm about a circle of radius 30 mm round the z axis: on its
// outer equator the minimum curvature is 1/40 per mm along the circle. Weighted by the x
// axis and passed through tanh(10 a), it is tanh(0.25) where the circle runs along y, at
// (40, 0, 0), and 0 where it runs along x, at (0, 40, 0).
TEST_F(ScriptRecordsTest, CurvatureAlongADirectionIsWeightedAndTransformed)
{
  const std::string torus = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/torus.off";
  TypeScript("begin\np := app.loadpatient('" + patients_ +
             "', 0, nil, nil);\n"
             "m := p.loadmesh('" +
             torus + "');\nm.computecurvaturedir(2, vector3(1, 0, 0), 1, 10)\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
  TMeshSurface* mesh = LoadedMesh();
  ASSERT_NE(mesh, nullptr);
  // The outermost vertex along x, and along y (whatever the stored unit).
  const TMeshVertex* alongX = &mesh->vertices.front();
  const TMeshVertex* alongY = alongX;
  for (const TMeshVertex& v : mesh->vertices) {
    if (v.x > alongX->x) alongX = &v;
    if (v.y > alongY->y) alongY = &v;
  }
  EXPECT_NEAR(alongX->attr, std::tanh(0.25), 0.1 * std::tanh(0.25));
  EXPECT_NEAR(alongY->attr, 0, 0.01);
}

// An open tube of radius 10 mm about the z axis, 60 columns round, rings at z = -10, 0 and
// 10 mm, each quad split by a diagonal: the plane z = 5 mm cuts it in a circle of radius
// 10 mm (100 stored units), whose curvature is 1/100 per stored unit. Walked round with
// convert2D, every point's third coordinate is tanh(1/100) (not a tenth of it), and the
// flattened circle's diameter is 20 mm.
TEST_F(ScriptRecordsTest, AFlattenedWalkGivesTheSectionsCurvatureUnscaled)
{
  constexpr int kColumns = 60;
  constexpr double kRadius = 10;
  std::string off =
      "OFF\n" + std::to_string(3 * kColumns) + " " + std::to_string(4 * kColumns) + " 0\n";
  for (int ring = 0; ring < 3; ++ring)
    for (int k = 0; k < kColumns; ++k) {
      const double angle = 2 * M_PI * k / kColumns;
      off += std::to_string(kRadius * std::cos(angle)) + " " +
             std::to_string(kRadius * std::sin(angle)) + " " + std::to_string(10 * (ring - 1)) +
             "\n";
    }
  for (int ring = 0; ring < 2; ++ring)
    for (int k = 0; k < kColumns; ++k) {
      const int a = ring * kColumns + k, b = ring * kColumns + (k + 1) % kColumns;
      off += "3 " + std::to_string(a) + " " + std::to_string(b) + " " +
             std::to_string(b + kColumns) + "\n";
      off += "3 " + std::to_string(a) + " " + std::to_string(b + kColumns) + " " +
             std::to_string(a + kColumns) + "\n";
    }
  const std::string tube = folder_.File("tube.off");
  WriteFileAtomically(tube, off);
  // From a point a quarter column round, along y (the tangent there) in the plane z = 5.
  TypeScript(
      "begin\np := app.loadpatient('" + patients_ +
      "', 0, nil, nil);\n"
      "m := p.loadmesh('" +
      tube +
      "');\n"
      "w := m.walkonmesh(vector3(10 * cos(pi / 120), 10 * sin(pi / 120), 5), vector3(0, 0, 1), "
      "vector3(0, 1, 0), 1000, true);\n"
      "for k := 0 to w.count - 1 do writeln(w[k][0], ' ', w[k][1], ' ', w[k][2])\nend.");
  const TShownMessage shown = ClickToolButton(Window().ActionRunMacro);
  ASSERT_EQ(shown.text, QString());
  std::istringstream numbers(Output());
  std::vector<vectord3> points;
  for (vectord3 p{}; numbers >> p[0] >> p[1] >> p[2];) points.push_back(p);
  // Round the circle once: a crossing on every column edge and every diagonal, and the
  // first crossing again at the end.
  ASSERT_EQ(points.size(), size_t(2 * kColumns + 1)) << Output();
  EXPECT_NEAR(points.back()[0], points.front()[0], 1e-9);
  EXPECT_NEAR(points.back()[1], points.front()[1], 1e-9);
  // The crossings alternate between the columns and the diagonals' midpoints, 0.14 per
  // cent further in: each point's curvature wobbles by a few per cent about the circle's,
  // the loop's mean does not. The curvature is the same all round, far from the start as
  // near it.
  const double expected = std::tanh(1.0 / (10 * kRadius));
  double diameter = 0, mean = 0;
  for (const vectord3& p : points) {
    diameter = std::max(diameter, std::hypot(p[0], p[1]));
    mean += std::abs(p[2]) / double(points.size());
    EXPECT_NEAR(std::abs(p[2]), expected, 0.05 * expected) << p[2];
    EXPECT_GT(p[2] * points[0][2], 0) << "one sense of turning all round";
  }
  EXPECT_NEAR(mean, expected, 0.005 * expected);
  EXPECT_NEAR(diameter, 2 * kRadius, 0.01 * 2 * kRadius) << "lengths in millimetres";
}

// A patient's age is today less its date of birth, written in the user's age format.
TEST_F(ScriptRecordsTest, APatientsAgeIsReadInTheUsersAgeFormat)
{
  // Born 400 days ago: 1 year and 1 month (400 / 365.2425 = 1.095 years), 13 months and
  // 4 days (400 / 30.436875 = 13.14 months), 400 days.
  const std::string born = DateToStr(Date() - 400, ScriptFormatSettings());
  const int32_t savedFormat = AgeFormatMode;
  const std::pair<int32_t, const char*> cases[] = {{0, "1:1"}, {2, "13:4"}, {4, "400"}};
  std::string patient = "app.loadpatient('" + patients_ + "', 0, nil, nil)";
  for (const auto& [format, age] : cases) {
    AgeFormatMode = format;
    TypeScript("begin\np := " + patient + ";\np.dateofbirth := '" + born +
               "';\nwriteln(p.age)\nend.");
    EXPECT_EQ(ClickToolButton(Window().ActionRunMacro).text, QString());
    EXPECT_EQ(Output(), std::string(age) + "\n") << format;
    patient = "activepatient";
  }
  AgeFormatMode = savedFormat;
}

TEST_F(ScriptRecordsTest, WrappersOfClosedRecordsAndWrongArgumentsStopTheRunWithoutHarm)
{
  const std::string mesh = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
  struct Case {
    const char* name;
    std::string body;
    const char* error;
  };
  const Case cases[] = {
      {"mesh of a closed patient", "m := p.loadmesh('" + mesh + "');\np.close(false);\nwriteln(m.tricount)",
       "Object no longer exists"},
      {"closed patient", "p.close(false);\nwriteln(p.name)", "Object no longer exists: TQXmPatient"},
      {"closed record", "d := p.objects[0];\nd.close(false);\nwriteln(d.name)", "Object no longer exists"},
      {"number for a file name", "q := app.loadpatient(5, 0, nil, nil)", ""},
      {"three arguments", "q := app.loadpatient('" + patients_ + "', 0, nil)", ""},
      {"text for a number", "d := p.objects['none']", ""},
  };
  for (const Case& c : cases) {
    TypeScript("begin\np := app.loadpatient('" + patients_ + "', 0, nil, nil);\n" + c.body + "\nend.");
    const TShownMessage shown = Trigger(Window().ActionRunMacro);
    EXPECT_EQ(shown.title, QStringLiteral("Run-time Error")) << c.name;
    EXPECT_NE(shown.text.indexOf(QString::fromLatin1(c.error)), -1) << c.name << ": " << shown.text.toStdString();
    // Close what the case left open.
    while (TQXPatient* open = Form().OpenPatients().Slot(0)) Form().OpenPatients().RemovePatient(open);
    Form().UpdateIconArea();
  }
}

}  // namespace

namespace {

// Closing the program with changed scripts in a hidden Code Editor shows the editor before
// asking about them; Cancel keeps the program running.
TEST_F(ScriptWindowTest, ClosingTheProgramShowsTheHiddenCodeEditorBeforeAskingAboutItsChanges)
{
  Form().InstallShellLinks();
  TypeScript("begin end.");
  Window().hide();
  bool editorShown = false;
  QString asked;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    editorShown = Window().isVisible();
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction")))
      asked = title->text();
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Cancel")) button->click();
  });
  poll.start(20);
  Form().close();
  poll.stop();
  EXPECT_EQ(asked, QStringLiteral("Code [<Untitled>] has changed"));
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(Form().isVisible());
}

// Runs act while answering the save questions it asks with the given buttons in turn.
void AnswerInTurn(const QStringList& answers, const std::function<void()>& act)
{
  int next = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || next >= answers.size()) return;
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == answers[next]) {
        ++next;
        button->click();
        return;
      }
  });
  poll.start(20);
  act();
  EXPECT_EQ(next, answers.size());
}

// A file opened into the untouched untitled tab reuses it; once that tab was typed into,
// a file gets a tab of its own; with 20 tabs New and Open do nothing.
TEST_F(ScriptWindowTest, OpeningReusesTheUntouchedTabAndTwentyTabsTakeNoMore)
{
  const std::string script = folder_.File("first.pas");
  std::ofstream(script, std::ios::binary) << "begin end.\r\n";
  Window().FileOpen(script);
  EXPECT_EQ(Window().Tabs().count(), 1);
  EXPECT_EQ(Window().PageCaption(0), "first.pas");
  Window().ActionFileNew->trigger();
  QTest::keyClicks(&Editor(), QStringLiteral("x"));
  Window().FileOpen(script);
  EXPECT_EQ(Window().Tabs().count(), 3);
  while (Window().Tabs().count() < TScriptForm::kMaxTabs) Window().ActionFileNew->trigger();
  Window().ActionFileNew->trigger();
  Window().FileOpen(script);
  EXPECT_EQ(Window().Tabs().count(), TScriptForm::kMaxTabs);
  EXPECT_EQ(Window().PageCaption(TScriptForm::kMaxTabs - 1), "<Untitled>");
}

// New and Close All Tabs bring the main window's Run menu up to date with the tabs; Close
// All Tabs over three changed tabs, answered No and then Cancel, closes the first only.
TEST_F(ScriptWindowTest, TabCommandsRefreshTheRunMenuAndCloseAllTabsKeepsWhatWasNotAnswered)
{
  TypeScript("begin write(1) end.");
  for (int k = 0; k < 2; ++k) {
    Window().ActionFileNew->trigger();
    TypeScript("begin write(2) end.");
  }
  ASSERT_EQ(Window().Tabs().count(), 3);
  EXPECT_EQ(Form().MenuScriptsRun->actions().size(), 3);
  auto* closeAll = Window().findChild<QAction*>(QStringLiteral("ActionCloseAllTabs"));
  ASSERT_NE(closeAll, nullptr);
  AnswerInTurn({QStringLiteral("No"), QStringLiteral("Cancel")}, [closeAll] { closeAll->trigger(); });
  EXPECT_EQ(Window().Tabs().count(), 2);
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_EQ(Form().MenuScriptsRun->actions().size(), 2);
}

// A first Step over a script that does not parse shows the parser's message and writes
// only the lexical check's line; Run writes the message's lines too.
TEST_F(ScriptWindowTest, AStepThatCannotParseWritesOnlyTheLexicalError)
{
  TypeScript("begin\n  x := 1 ?\nend.");
  EXPECT_EQ(Trigger(Window().ActionRunStep).title, QStringLiteral("Parser error"));
  EXPECT_EQ(Output(), "Error at line: 1, column: 9");
  EXPECT_EQ(Trigger(Window().ActionRunMacro).title, QStringLiteral("Parser error"));
  EXPECT_NE(Output().find("\nParser error\n"), std::string::npos) << Output();
}

// With the output pane focused, Paste and Cut work on it and leave the script alone; F1
// opens the Code Editor's help page.
TEST_F(ScriptWindowTest, EditCommandsWorkOnTheFocusedOutputPaneAndF1OpensTheHelp)
{
  const std::vector<std::string> script = Editor().Lines();
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  QPlainTextEdit& output = Window().Output();
  output.setFocus();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  Window().findChild<QAction*>(QStringLiteral("ActionPaste"))->trigger();
  EXPECT_EQ(output.toPlainText(), QStringLiteral("pasted"));
  output.selectAll();
  QApplication::clipboard()->clear();
  Window().findChild<QAction*>(QStringLiteral("ActionCut"))->trigger();
  EXPECT_EQ(output.toPlainText(), QString());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));
  EXPECT_EQ(Editor().Lines(), script);

  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  Editor().setFocus();
  QTest::keyClick(&Editor(), Qt::Key_F1);
  EXPECT_NE(helpPage.find("341"), std::string::npos) << helpPage;
}

// The undo drop-down of the tool bar lists the 20 newest of 25 steps, newest first;
// choosing its third entry undoes the three newest steps.
TEST_F(ScriptWindowTest, TheUndoDropDownListsTwentyStepsAndAnEntryUndoesThroughIt)
{
  TypeScript("");
  QApplication::clipboard()->setText(QStringLiteral("a"));
  QAction* paste = Window().findChild<QAction*>(QStringLiteral("ActionPaste"));
  for (int k = 0; k < 25; ++k) paste->trigger();
  ASSERT_EQ(Editor().Lines()[0], std::string(25, 'a'));
  const std::vector<std::string> captions = Editor().UndoList();
  ASSERT_GE(captions.size(), 25u);
  auto* button = qobject_cast<QToolButton*>(ToolButton(Window().ActionUndo));
  ASSERT_NE(button, nullptr);
  QMenu* dropDown = button->menu();
  ASSERT_NE(dropDown, nullptr);
  EXPECT_EQ(dropDown->objectName(), QStringLiteral("PopupMenuUndo"));
  QStringList listed;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!dropDown->isVisible() || !listed.isEmpty()) return;
    for (QAction* a : dropDown->actions()) listed << a->text();
    QTest::mouseClick(dropDown, Qt::LeftButton, {},
                      dropDown->actionGeometry(dropDown->actions()[2]).center());
  });
  poll.start(20);
  // The arrow at the button's right edge opens the drop-down.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
  poll.stop();
  ASSERT_EQ(listed.size(), 20);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(listed[k].toStdString(), captions[size_t(k)]);
  EXPECT_EQ(Editor().Lines()[0], std::string(22, 'a'));
}

// Closing the window over three changed tabs, answered "No to All" at the first
// question, hides it with its tabs kept and none of them changed.
TEST_F(ScriptWindowTest, NoToAllAtTheFirstQuestionHidesTheWindowWithNothingChanged)
{
  TypeScript("begin write(1) end.");
  for (int k = 0; k < 2; ++k) {
    Window().ActionFileNew->trigger();
    TypeScript("begin write(2) end.");
  }
  ASSERT_EQ(Window().Tabs().count(), 3);
  AnswerInTurn({QStringLiteral("No to All")}, [this] { Window().close(); });
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(Window().IsDirty());
  EXPECT_EQ(Window().Tabs().count(), 3);
}

// "Yes to All" at the first of three changed tabs saves all three; the one whose file
// cannot be written is asked about again when the visit reaches it, and the window stays.
TEST_F(ScriptWindowTest, YesToAllSavesEveryTabAndAsksAgainWhereASaveFailed)
{
  std::vector<std::string> files;
  for (const char* name : {"a.pas", "b.pas", "c.pas"}) {
    files.push_back(folder_.File(name));
    std::ofstream(files.back(), std::ios::binary) << "begin end.\r\n";
    Window().FileOpen(files.back());
    TypeScript("begin write(7) end.");
  }
  ASSERT_EQ(Window().Tabs().count(), 3);
  // A folder in the place of the second file makes its save fail.
  std::filesystem::remove(files[1]);
  std::filesystem::create_directory(files[1]);
  AnswerInTurn({QStringLiteral("Yes to All"), QStringLiteral("Close"), QStringLiteral("No")},
               [this] { Window().close(); });
  EXPECT_TRUE(Window().isVisible());
  EXPECT_FALSE(Window().IsDirty());
  for (const size_t k : {size_t(0), size_t(2)}) {
    std::ifstream saved(files[k], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(text.find("write(7)"), std::string::npos) << files[k] << ": " << text;
  }
}

// Dragging the first of three tabs onto the third makes it the third; Save then still
// writes its own file.
TEST_F(ScriptWindowTest, ADraggedTabKeepsItsFile)
{
  std::vector<std::string> files;
  for (const char* name : {"a.pas", "b.pas", "c.pas"}) {
    files.push_back(folder_.File(name));
    std::ofstream(files.back(), std::ios::binary) << "begin end.\r\n";
    Window().FileOpen(files.back());
  }
  ASSERT_EQ(Window().Tabs().count(), 3);
  QTabBar* bar = Window().Tabs().tabBar();
  const QPoint from = bar->tabRect(0).center(), to = bar->tabRect(2).center();
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 10; ++step) {
    const QPoint at = from + (to - from) * step / 10;
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }
  QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
  QTRY_COMPARE(Window().PageCaption(2), std::string("a.pas"));
  EXPECT_EQ(Window().PageCaption(0), "b.pas");
  Window().Tabs().setCurrentIndex(2);
  QApplication::processEvents();
  TypeScript("begin write(3) end.");
  Window().findChild<QAction*>(QStringLiteral("ActionFileSave"))->trigger();
  std::ifstream saved(files[0], std::ios::binary), other(files[2], std::ios::binary);
  const std::string a((std::istreambuf_iterator<char>(saved)), {}),
      c((std::istreambuf_iterator<char>(other)), {});
  EXPECT_NE(a.find("write(3)"), std::string::npos) << a;
  EXPECT_EQ(c, "begin end.\r\n");
  EXPECT_FALSE(Window().IsDirty());
}

// Through the keys and the menus: Cut puts the editor's selection on the clipboard and
// takes it out, Paste puts it back; Dark Mode darkens the editor and lightens it again.
// Closing the only tab, answered No, leaves a fresh untitled tab in its place.
TEST_F(ScriptWindowTest, CutPasteDarkModeAndClosingTheOnlyTab)
{
  TypeScript("begin\nwriteln(42)\nend.");
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  Editor().setFocus();
  Editor().SetCaretToXY(0, 1);
  QTest::keyClick(&Editor(), Qt::Key_End, Qt::ShiftModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(&Editor(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("writeln(42)"));
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"begin", "", "end."}));
  QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Editor().Lines(), (std::vector<std::string>{"begin", "writeln(42)", "end."}));

  const auto menuNamed = [this](const QString& title) -> QMenu* {
    for (QAction* a : Window().findChild<QMenuBar*>()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  };
  QMenu* edit = menuNamed(QStringLiteral("Edit"));
  ASSERT_NE(edit, nullptr);
  // A cell right of the text on the first line, away from the caret line's band.
  const auto ground = [this] {
    const QPoint cell = Editor().CellOrigin(30, 0) + QPoint(2, 2);
    return Editor().grab().toImage().pixelColor(cell);
  };
  EXPECT_EQ(ground(), QColor(255, 255, 255));
  for (const bool dark : {true, false}) {
    edit->popup(Window().mapToGlobal(QPoint(0, 0)));
    ChooseFrom(edit, QStringLiteral("Dark Mode"));
    EXPECT_EQ(Window().ActionSetDarkMode->isChecked(), dark);
    EXPECT_EQ(ground(), dark ? QColor(45, 47, 50) : QColor(255, 255, 255));
  }

  ASSERT_EQ(Window().Tabs().count(), 1);
  QMenu* file = menuNamed(QStringLiteral("File"));
  ASSERT_NE(file, nullptr);
  AnswerInTurn({QStringLiteral("No")}, [&] {
    file->popup(Window().mapToGlobal(QPoint(0, 0)));
    ChooseFrom(file, QStringLiteral("Close Tab"));
  });
  ASSERT_EQ(Window().Tabs().count(), 1);
  EXPECT_EQ(Window().PageCaption(0), "<Untitled>");
  EXPECT_EQ(Editor().Lines(),
            (std::vector<std::string>{"program Untitled;", "begin", " ", "end."}));
  EXPECT_EQ(Editor().CaretX(), 1);
  EXPECT_EQ(Editor().CaretY(), 2);
  EXPECT_FALSE(Window().IsDirty());
}

}  // namespace
