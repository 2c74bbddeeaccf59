#pragma once

// The program: waits for a predecessor of a restart, hands its arguments to an
// instance already running (and ends), shows the splash window, creates the windows,
// runs the message loop and shuts down. Answers the process's exit code.
int RunProgram(int argc, char** argv);

// Writes the settings file with the main window's layout and the image folder in use;
// 0 on success, -1 on failure (reported unless silent).
int WriteProgramSettings(bool silent);
