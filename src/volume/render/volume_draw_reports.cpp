/*
 * Posts drawing failures of a volume to the console, at most once per volume and kind of failure.
 * Each function looks at its flag in the volume's drawReports and sets it before posting, so
 * repeated calls stay quiet; nothing here clears the flags.
 */
#include "volume/render/volume_draw_reports.h"

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "render/gl_errors.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr uint8_t kConsoleError = 2;

}  // namespace

bool ReportVolumeGLErrors(TRawVolume& v, const std::string& stage)
{
  const GLenum first = TakeFirstGLError();
  if (first == GL_NO_ERROR) return false;
  if (!v.drawReports.glError) {
    v.drawReports.glError = true;
    MainServices().PostToConsole(
        Format("OpenGL error %s while %s of volume \"%s\".", {GLErrorName(first), stage, v.name}),
        kConsoleError, -1);
  }
  // True for each error found, even when the message was held back, so callers can rely on the
  // result every time.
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
