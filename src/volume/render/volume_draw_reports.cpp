#include "volume/render/volume_draw_reports.h"

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "render/gl_entry_points.h"
#include "volume/record/raw_volume.h"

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

// The first error of the queue; a lost context answers for ever, so the drain is bounded.
GLenum DrainErrors()
{
  GLenum first = GL_NO_ERROR;
  if (!glGetError) return first;
  for (int i = 0; i < 16; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    if (first == GL_NO_ERROR) first = error;
  }
  return first;
}

}  // namespace

void ClearGLErrors()
{
  DrainErrors();
}

bool ReportVolumeGLErrors(TRawVolume& v, const std::string& stage)
{
  const GLenum first = DrainErrors();
  if (first == GL_NO_ERROR) return false;
  if (!v.drawReports.glError) {
    v.drawReports.glError = true;
    MainServices().PostToConsole(
        Format("OpenGL error %s while %s of volume \"%s\".", {GLErrorName(first), stage, v.name}),
        kConsoleError, -1);
  }
  return true;
}

void ReportVolumeTextureFailure(TRawVolume& v, const std::string& reason)
{
  if (v.drawReports.texture) return;
  v.drawReports.texture = true;
  MainServices().PostToConsole(
      Format("The 3D texture of volume \"%s\" could not be loaded: %s; it is not rendered.",
             {v.name, reason}),
      kConsoleError, -1);
}

void ReportVolumeProgramMissing(TRawVolume& v, const std::string& program)
{
  if (v.drawReports.program) return;
  v.drawReports.program = true;
  MainServices().PostToConsole(
      Format("The volume program %s is not available; volume \"%s\" is not rendered.",
             {program, v.name}),
      kConsoleError, -1);
}
