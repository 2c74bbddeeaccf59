#pragma once
// How many entry-point variables of the core or the extension list are set.

#include "render/gl_entry_points.h"

inline int ResolvedCoreEntryPoints()
{
  int n = 0;
#define GL_CORE(name, type) n += name != nullptr;
#define GL_CORE_DIRECT(name, type) GL_CORE(name, type)
#define GL_EXTENSION(name, type)
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
  return n;
}

inline int ResolvedExtensionEntryPoints()
{
  int n = 0;
#define GL_CORE(name, type)
#define GL_CORE_DIRECT(name, type)
#define GL_EXTENSION(name, type) n += name != nullptr;
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
  return n;
}
