#pragma once
// Registry of active rendering contexts. Every piece of OpenGL work runs
// between GLActivateContext and GLDeactivateContext (the latter on every exit
// path); activations nest. The nesting count is one process-wide counter, so
// while any activation is open an activation from another thread fails the
// pair check.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/gl/gl_platform.h"

// A failure of the window-system side (user text).
class EOpenGLException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A programming error in the use of the registry; the message names the source
// file and line after the fixed text.
class EOpenGLAssertion : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// Nesting depth of open activations (0: none).
extern int32_t ActivationCount;

// Chooses and sets an RGBA double-buffered format with 32 colour, 8 alpha,
// 24 depth and 8 stencil bits; false when none fits.
bool GLSetPixelFormat(HDC dc);
// Makes the pair current for the calling thread, with nesting; (re)loads the
// entry points when the surface's pixel format differs from LastPixelFormat.
// Asserts "DC must not be 0", "RC must not be 0", "Incoherent DC/RC pair.";
// raises "Rendering context already active in another thread." and
// "wglMakeCurrent failed".
void GLActivateContext(HDC dc, HGLRC rc);
// Closes one level; releases the context at level 0. Asserts
// "Unbalanced deactivation."; raises "wglMakeCurrent failed".
void GLDeactivateContext();
// Deletes a context that is not active; the names its handles hold die with it. Asserts "Active contexts cannot be
// deleted."; raises "Cannot delete rendering context. It is still in use by
// another thread." and "wglDeleteContext failed".
void GLDestroyContext(HGLRC rc);
