#pragma once

#include <cstdint>
#include <deque>
#include <string>

// One line of the main window's console.
struct TConsoleLine {
  uint8_t priority = 0;  // 0 message, 1 warning, 2 error, 3 note
  int32_t imIdx = -1;  // icon of the main image list; -1: none
  std::string text;
};

// The console's lines and its pending tip, without a display: the console pane only
// shows them. Holds at most 1000 lines; the oldest goes first.
class TConsoleLines {
public:
  static constexpr size_t MaxLines = 1000;

  // Appends one line per CR LF-separated part of aStr (a bare CR or LF does not split;
  // a trailing CR LF adds an empty last line) and makes the last part the pending tip.
  void PostToConsole(const std::string& aStr, uint8_t priority, int32_t imIdx);
  // Takes the pending tip; false when none is pending or its text is empty.
  bool TakeTip(std::string& text, uint8_t& priority);

  // Every line's text followed by CR LF; empty when the console is.
  std::string AllText() const;
  // The last line's text; empty when there is none.
  std::string LastLineText() const;
  void Clear()
  {
    dropped += lines.size();
    lines.clear();
  }
  // The number of the oldest line held, counting every line ever posted from 0: a
  // view keeps its rows in step by these numbers.
  uint64_t FirstLineNumber() const { return dropped; }

  const std::deque<TConsoleLine>& Lines() const { return lines; }

  std::string ConsoleTipText;
  uint8_t ConsoleTipPriority = 0;

private:
  void Append(uint8_t priority, int32_t imIdx, std::string text);

  std::deque<TConsoleLine> lines;
  uint64_t dropped = 0;
};

// Title of the console tip for a priority: none for messages, "Warning", "Error",
// "Note:"; false for a priority that shows no tip.
bool ConsoleTipTitle(uint8_t priority, std::string& title);
