#pragma once
// The code editor of scripts: the text as lines, a caret and a selection anchor that may
// stand beyond a line's end (virtual space: editing there pads the line with spaces), a
// typed undo list shown as captions, script files with their encoding, and painting with
// the script lexer's colouring. Lines hold UTF-8; a column is a character of its line,
// and every column is one character cell wide. It lies in a TSyntaxCombo, which it tells to
// bring its scroll bars up to date after every change of text or scroll position.

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class TSyntaxCombo;

enum TSynUndoTypes : uint8_t { uuDelete, uuInsert, uuCaret, uuChar, uuBack };

struct TSynUndo {
  TSynUndoTypes action = uuCaret;
  std::string str;
  int32_t startX = 0, stopX = 0, startY = 0, stopY = 0;
};

// The encoding a script file was read in, kept to write it back the same way: UTF-8 with
// or without its byte-order mark, UTF-16 in either order, or the 8-bit code page.
enum class TScriptEncoding : uint8_t { ansi, utf8, utf8NoMark, utf16le, utf16be };

class TSyntaxEdit : public QWidget {
  Q_OBJECT
public:
  explicit TSyntaxEdit(TSyntaxCombo* frame);

  const std::vector<std::string>& Lines() const { return fLines; }
  bool IsDirty() const { return fDirty; }
  void SetDirty(bool flag) { fDirty = flag; }
  bool ShowSpaces() const { return fShowSpaces; }
  void SetShowSpaces(bool flag) { fShowSpaces = flag; }
  void SetTheFont(const QFont& font);

  // Reads a script file: a byte-order mark selects UTF-8 or UTF-16; without one, bytes
  // that are valid UTF-8 are read as UTF-8 and any others in the 8-bit code page
  // (Windows-1252). Trailing white space of each line is dropped and the undo list
  // emptied. Raises EStreamError when the file cannot be read, the text unchanged.
  void LoadFromFile(const std::string& fileName);
  // Writes the lines, each ended by CR LF, in the encoding they were read in; a text never
  // read from a file, or one holding a character the 8-bit code page lacks, is written as
  // UTF-8 with its byte-order mark, so that no character is lost. The file is complete or
  // not written. Raises EStreamError when it cannot be written.
  void SaveToFile(const std::string& fileName);

  void SelectAllText();
  void InsertText(const std::string& text, bool nowUndoing);
  void DeleteSelectedText(bool nowUndoing);
  std::string SelectedText() const;
  // Undoes the idx + 1 newest steps; nothing for an index outside the list.
  void UndoText(int32_t idx);
  // One caption per undo step, newest first.
  std::vector<std::string> UndoList() const;
  void SetCaretToXY(int32_t x, int32_t y);
  // Scrolls by -delta/40 lines; the caret stays.
  void MouseWheel(int32_t delta);

  int32_t CaretX() const { return fCaretX; }
  int32_t CaretY() const { return fCaretY; }
  int32_t TopLine() const { return fTopLine; }
  int32_t LeftPosition() const { return fLeftPosition; }
  void SetTopLine(int32_t line);
  void SetLeftPosition(int32_t column);
  int32_t TextHeight() const { return fTextHeight; }
  int32_t AveCharWidth() const { return fAveCharWidth; }
  int32_t GutterWidth() const { return fGutterWidth; }
  const std::vector<uint8_t>& LineFlags() const { return fLineFlags; }
  // The pixel rectangle of a text cell in the editor (for the painting checks).
  QPoint CellOrigin(int32_t column, int32_t line) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  struct TOrdered {
    int32_t startX, startY, endX, endY;
  };
  bool HasSelection() const { return fSelectionX != fCaretX || fSelectionY != fCaretY; }
  TOrdered OrderedSelection() const;
  void AddUndo(TSynUndoTypes action, const std::string& str, int32_t startX, int32_t stopX,
               int32_t startY, int32_t stopY);
  void UpdateLineFlags(int32_t startLine);
  void PixelToTextPos(int32_t x, int32_t y, int32_t& column, int32_t& line) const;
  void ScrollToCaret();
  int32_t LineIndent(int32_t line) const;
  void Changed();  // scroll bars and repaint
  void MoveCaret(int key, bool shift);
  void DeleteKey(bool shift);
  void TypeCharacters(const std::string& text);
  void Enter();
  void Backspace();
  void MeasureFont();
  void DrawGutter(QPainter& painter);
  void DrawTextArea(QPainter& painter);

  TSyntaxCombo* frame_;
  QColor fGutterColor{0xF4, 0xF4, 0xF4};
  QColor fGutterTextColor{0x99, 0x99, 0xCC};
  int32_t fGutterWidth = 0;
  std::vector<std::string> fLines{std::string()};
  int32_t fTextHeight = 16;
  int32_t fAveCharWidth = 8;
  int32_t f8Width = 8;
  int32_t fExtraLineSpacing = 2;
  int32_t fTopLine = 0;
  int32_t fLeftPosition = 0;
  int32_t fCaretX = 0, fCaretY = 0;
  int32_t fSelectionX = 0, fSelectionY = 0;
  std::vector<uint8_t> fLineFlags;
  bool fShowSpaces = false;
  bool fDoubleClicked = false;
  bool fDirty = false;
  bool mouseSelecting_ = false;
  std::vector<TSynUndo> fUndoArray;
  TScriptEncoding encoding_ = TScriptEncoding::utf8;
};
