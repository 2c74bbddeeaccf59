/*
 * Splits posted text into lines held in a bounded queue and keeps the last part as a tip until it
 * is taken. PostToConsole hands its parts to Append, which keeps the limit.
 */
#include "app/state/console_lines.h"

void TConsoleLines::Append(uint8_t priority, int32_t imIdx, std::string text)
{
  // Dropping before adding keeps the count within the limit; counting the drop keeps line numbers
  // steady: after 1001 posted lines the oldest held is number 1.
  if (lines.size() >= MaxLines) {
    lines.pop_front();
    ++dropped;
  }
  lines.push_back({priority, imIdx, std::move(text)});
}

void TConsoleLines::PostToConsole(const std::string& aStr, uint8_t priority, int32_t imIdx)
{
  // For "a", CR LF, "b", the loop appends "a" and moves start to 3, leaving "b" as the tail.
  size_t start = 0;
  for (size_t breakAt = aStr.find("\r\n"); breakAt != std::string::npos;
       breakAt = aStr.find("\r\n", start)) {
    Append(priority, imIdx, aStr.substr(start, breakAt - start));
    start = breakAt + 2;
  }
  ConsoleTipText = aStr.substr(start);
  ConsoleTipPriority = priority;
  Append(priority, imIdx, ConsoleTipText);
}

bool TConsoleLines::TakeTip(std::string& text, uint8_t& priority)
{
  if (ConsoleTipText.empty()) return false;
  text = std::move(ConsoleTipText);
  priority = ConsoleTipPriority;
  ConsoleTipText.clear();
  return true;
}

std::string TConsoleLines::AllText() const
{
  std::string all;
  for (const TConsoleLine& line : lines) all += line.text + "\r\n";
  return all;
}

std::string TConsoleLines::LastLineText() const
{
  return lines.empty() ? std::string() : lines.back().text;
}

bool ConsoleTipTitle(uint8_t priority, std::string& title)
{
  static const char* const titles[] = {"", "Warning", "Error", "Note:"};
  if (priority > 3) return false;
  title = titles[priority];
  return true;
}
