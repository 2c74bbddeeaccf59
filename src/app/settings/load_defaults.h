#pragma once

#include "document/patient/movie_frames.h"

// Values set once when the program loads, before any window exists, that the settings
// file does not store. The start-up sequence calls SetLoadDefaults first, then
// ResetSettingsValues and the lower folders' own resets, then reads the settings file.
// The colours of new objects and of selection groups are the mesh folder's constant
// tables (DefaultObjectColors, SelectionColors); the options of the Dynamics page start at
// their built-in values in the mesh folder too.

// The main window's movie channels: six channels over MovieLength (100) frames.
extern TMovieAttributeArray DefaultMovieChannels;

// Sets the movie channels and length, the first colour of new meshes, the pen-width scale
// of presentations, the curve marker icons, and copies the built-in lights into the live
// ones. Floating-point exceptions
// stay masked (the platform's default, never unmasked by the program).
void SetLoadDefaults();
