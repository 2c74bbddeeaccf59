#pragma once

#include <QCursor>
#include <Qt>
#include <cstdint>
#include <optional>
#include <string>

// The program cursors (TToolCursor) as the system's cursor shapes.
Qt::CursorShape ProgramCursorShape(int32_t cursor);

// The cursor the views show for a program cursor: the digitizing cursor as last set by
// LoadDigitizeCursor, every other one its system shape.
QCursor ProgramCursor(int32_t cursor);

// Makes the built-in digitizing cursor current and then, when fileName names a cursor
// file, the cursor of that file. True when the file was loaded; false (built-in cursor)
// for an empty name or a file that is no cursor.
bool LoadDigitizeCursor(const std::string& fileName);

// The cursor of a cursor file: a static cursor (".cur", also an icon file, whose hot spot
// is then its centre) or an animated one (".ani", shown still with its first frame). No
// value for a file that is neither.
std::optional<QCursor> ReadCursorFile(const std::string& fileName);
