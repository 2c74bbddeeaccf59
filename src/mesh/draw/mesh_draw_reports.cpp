#include "mesh/draw/mesh_draw_reports.h"

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"

namespace {

constexpr uint8_t kConsoleError = 2;

std::string GLErrorName(GLenum error)
{
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return Format("0x%x", {int32_t(error)});
  }
}

}  // namespace

void ReportMeshGLErrors(TMeshSurface& m)
{
  GLenum first = GL_NO_ERROR;
  // A lost context answers GL_CONTEXT_LOST for ever; the bound keeps this finite.
  for (int i = 0; i < 16; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    if (first == GL_NO_ERROR) first = error;
  }
  if (first == GL_NO_ERROR || m.drawReports.glError) return;
  m.drawReports.glError = true;
  MainServices().PostToConsole(
      Format("OpenGL error %s while drawing mesh \"%s\".", {GLErrorName(first), m.name}), kConsoleError, -1);
}

void ReportMeshNotDrawn(TMeshSurface& m, bool graphics)
{
  if (m.drawReports.noMemory) return;
  m.drawReports.noMemory = true;
  const char* text = graphics ? "Not enough graphics memory to draw mesh \"%s\"; it is not shown."
                              : "Not enough memory to draw mesh \"%s\"; it is not shown.";
  MainServices().PostToConsole(Format(text, {m.name}), kConsoleError, -1);
}

void ClearMeshNotDrawn(TMeshSurface& m)
{
  m.drawReports.noMemory = false;
}
