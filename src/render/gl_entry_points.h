#pragma once
// OpenGL entry points as process-wide function variables, resolved at run time
// through the current context's own lookup (never linked). A variable stays
// null when the context does not offer the call (compatibility-only calls on a
// core profile, missing extensions, the window-system calls of other platforms);
// code that needs such a call checks the variable or the OpenGL version first.

#include <string>

#include <GL/glcorearb.h>

#include "platform/gl/gl_platform.h"

// Compatibility-profile calls the core header does not declare.
using PFNGLACCUMPROC = void(APIENTRYP)(GLenum op, GLfloat value);
using PFNGLBEGINPROC = void(APIENTRYP)(GLenum mode);
using PFNGLBITMAPPROC = void(APIENTRYP)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat,
                                        const GLubyte*);
using PFNGLCLIPPLANEPROC = void(APIENTRYP)(GLenum plane, const GLdouble* equation);
using PFNGLCOLORPOINTERPROC = void(APIENTRYP)(GLint, GLenum, GLsizei, const void*);
using PFNGLDISABLECLIENTSTATEPROC = void(APIENTRYP)(GLenum array);
using PFNGLDRAWPIXELSPROC = void(APIENTRYP)(GLsizei, GLsizei, GLenum, GLenum, const void*);
using PFNGLENABLECLIENTSTATEPROC = void(APIENTRYP)(GLenum array);
using PFNGLENDPROC = void(APIENTRYP)();
using PFNGLFEEDBACKBUFFERPROC = void(APIENTRYP)(GLsizei size, GLenum type, GLfloat* buffer);
using PFNGLLINESTIPPLEPROC = void(APIENTRYP)(GLint factor, GLushort pattern);
using PFNGLNORMALPOINTERPROC = void(APIENTRYP)(GLenum, GLsizei, const void*);
using PFNGLPASSTHROUGHPROC = void(APIENTRYP)(GLfloat token);
using PFNGLPIXELZOOMPROC = void(APIENTRYP)(GLfloat xfactor, GLfloat yfactor);
using PFNGLPOPMATRIXPROC = void(APIENTRYP)();
using PFNGLPUSHMATRIXPROC = void(APIENTRYP)();
using PFNGLRENDERMODEPROC = GLint(APIENTRYP)(GLenum mode);
using PFNGLTEXCOORD2FPROC = void(APIENTRYP)(GLfloat s, GLfloat t);
using PFNGLTEXCOORD3DPROC = void(APIENTRYP)(GLdouble s, GLdouble t, GLdouble r);
using PFNGLTEXCOORDPOINTERPROC = void(APIENTRYP)(GLint, GLenum, GLsizei, const void*);
using PFNGLVERTEX3FPROC = void(APIENTRYP)(GLfloat x, GLfloat y, GLfloat z);
using PFNGLVERTEXPOINTERPROC = void(APIENTRYP)(GLint, GLenum, GLsizei, const void*);
using PFNGLWINDOWPOS2FPROC = void(APIENTRYP)(GLfloat x, GLfloat y);

// The variables are hidden from the dynamic symbol table: shared libraries
// that call the OpenGL library directly must never bind to them.
#define GL_CORE(name, type) extern __attribute__((visibility("hidden"))) type name;
#define GL_CORE_DIRECT(name, type) GL_CORE(name, type)
#define GL_EXTENSION(name, type) GL_CORE(name, type)
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION

// The context lookup, bound by GLLoadLibrary (the first entry point resolved).
using PFNWGLGETPROCADDRESSPROC = TGLProc (*)(const char* name);
extern __attribute__((visibility("hidden"))) PFNWGLGETPROCADDRESSPROC wglGetProcAddress;

// Number of variables in the core and extension lists.
constexpr int GLCoreEntryPointCount = 130;
constexpr int GLExtensionEntryPointCount = 16;

// Name of the OpenGL library file last loaded (taken from a user text).
extern std::string GLLibraryName;
// True while the library is loaded.
extern bool GLLibraryLoaded;
// Pixel-format index at the last activation that (re)loaded the entry points;
// 0 after an unload, so the next activation loads them again.
extern int32_t LastPixelFormat;

// Loads the library unless loaded and binds only wglGetProcAddress; true when loaded.
bool GLLoadLibrary();
// Clears every entry-point variable, LastPixelFormat and the library; frees it only when asked.
void GLUnloadLibrary(bool freeLibrary);
// Resolves one name through wglGetProcAddress; answers of 0, 1, 2, 3 or -1 fall
// back to the library's own export.
TGLProc GLGetProcAddress(const char* name);
// Resolve the core list (nothing when the library is not loaded) / the extension list.
void GLLoadEntryPoints();
void GLLoadExtensionEntryPoints();
// Set the core list (with wglGetProcAddress) / the extension list to null.
void GLClearEntryPoints();
void GLClearExtensionEntryPoints();
