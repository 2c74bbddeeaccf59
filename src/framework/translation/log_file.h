#pragma once

#include <string>

// The program's log: one line per start-up, translation, OpenGL set-up and file-copy
// step, in "MorvaneLog.txt" of the settings folder. Empty when logging is off (the
// settings key "Log" of section "General" is 0).
extern std::string LogFileName;

// Appends "yyyy-mm-dd hh:mm:ss.zzz text" (local time, fixed file format) as one
// Windows-1252 line ending in CR LF, creating the folder and the file as needed. The
// text "START LOG" starts a fresh file. Does nothing for an empty file name; a failure
// to write loses the line silently. Safe to call from any thread.
void WriteLog(const std::string& fileName, const std::string& text);

// The integer of key "Log" in section "General" of the settings file; 1 when the key,
// the file or a readable integer is missing.
int ReadLogSetting();
