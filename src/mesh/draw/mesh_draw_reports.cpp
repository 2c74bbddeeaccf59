/*
 * Posts OpenGL errors and failed allocations met while drawing a mesh to the console, holding
 * repeats back with two flags in the mesh's drawReports. Nothing here lowers glError once it is
 * set, while ClearMeshNotDrawn lowers noMemory.
 */
#include "mesh/draw/mesh_draw_reports.h"

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_errors.h"

namespace {

constexpr uint8_t kConsoleError = 2;

}  // namespace

void ReportMeshGLErrors(TMeshSurface& m)
{
  // Taken before the flag is tested, so pending errors are consumed even when the mesh has already
  // reported one.
  const GLenum first = TakeFirstGLError();
  if (first == GL_NO_ERROR || m.drawReports.glError) return;
  m.drawReports.glError = true;
  MainServices().PostToConsole(
      Format("OpenGL error %s while drawing mesh \"%s\".", {GLErrorName(first), m.name}),
      kConsoleError, -1);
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
