#pragma once
// Creates the process's GUI application object when none exists, so that
// tools and tests without a main window can use fonts and OpenGL surfaces.
// Does nothing when the program made its own.
void EnsureGuiApplication();
