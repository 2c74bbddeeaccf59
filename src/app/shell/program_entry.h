#pragma once

// The program: waits for a predecessor of a restart, hands its arguments to an
// instance already running (and ends), shows the splash window, creates the windows,
// runs the message loop and shuts down. Answers the process's exit code.
int RunProgram(int argc, char** argv);
