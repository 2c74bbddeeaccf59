#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <cstdint>
#include <functional>

class QMenu;

// The row data of a console line: its priority and icon index.
inline constexpr int ConsolePriorityRole = Qt::UserRole;
inline constexpr int ConsoleIconRole = Qt::UserRole + 1;
class TConsoleLines;
class TImageList;

// The console pane's list: one row per console line, drawn on the button face in the
// line's colour (warnings blue, errors red), with the line's icon of the main image
// list; rows never show as selected. Its context menu copies all lines or the last
// one to the clipboard and clears the console. It shows the lines of a TConsoleLines,
// which stays the console's one store.
class TConsoleListBox : public QListWidget {
  Q_OBJECT
public:
  TConsoleListBox(TConsoleLines& lines, QWidget* parent);

  // Brings the rows in line with the lines (the newest in view) and repaints at once, at
  // most every 50 ms, so lines posted during a long loop show without the event loop
  // running and a burst of lines does not repaint the window for each.
  void Refresh();
  // The icons of the lines (imIdx indexes it); may be null.
  TImageList* ImageListMain = nullptr;

  void PopConsoleCopyClick();
  void PopConsoleCopyLastClick();
  void PopConsoleClearClick();

  QMenu* PopupMenuConsole;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TConsoleLines& lines_;
  QElapsedTimer sinceRepaint_;
};

// Text colour of a console line: priority 1 RGB(96, 96, 204), 2 pure red, else the
// button-text colour of the palette.
QColor ConsoleTextColor(uint8_t priority, const QColor& buttonText);
