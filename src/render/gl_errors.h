#pragma once
// Reading OpenGL's error queue for reports.

#include <string>

#include "render/gl_entry_points.h"

// Empties the error queue and returns its first error (GL_NO_ERROR when empty or when
// no context was loaded). A lost context answers an error for ever, so the drain stops
// after a bounded number of reads.
GLenum TakeFirstGLError();
// "GL_INVALID_ENUM" and the like; other codes in hexadecimal.
std::string GLErrorName(GLenum error);
