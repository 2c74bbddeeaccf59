/*
 * Sets the program-wide starting values for movies, drawing and lighting by assigning globals that
 * other modules read. Calling SetLoadDefaults again overwrites any changes made to them since.
 */
#include "app/settings/load_defaults.h"

#include "document/elements/element_view_settings.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"

TMovieAttributeArray DefaultMovieChannels;

namespace {

const ResourceString SMovieGeneral{"load_defaults.SMovieGeneral", "General"};
const ResourceString SMovieCamera{"load_defaults.SMovieCamera", "Camera"};
const ResourceString SMovieLightIntensity{"load_defaults.SMovieLightIntensity", "Light Intensity"};
const ResourceString SMovieFillIntensity{"load_defaults.SMovieFillIntensity", "Fill-in Intensity"};
const ResourceString SMovieBackground{"load_defaults.SMovieBackground", "Background Colour"};
const ResourceString SMovieTPSWarping{"load_defaults.SMovieTPSWarping", "TPS Warping"};

// Builds one channel record; the title is copied as text, so it keeps the wording that str() gave
// at the time of the call.
TMovieAttrRec Channel(const ResourceString& title, int32_t level, TMovieFrameKind kind)
{
  TMovieAttrRec channel;
  channel.title = title.str();
  channel.level = level;
  channel.kind = kind;
  return channel;
}

}  // namespace

void SetLoadDefaults()
{
  // The order matters: General, at level 0, comes first as the heading, and the five channels at
  // level 1 follow beneath it.
  DefaultMovieChannels = {
      Channel(SMovieGeneral, 0, mfLabel),          Channel(SMovieCamera, 1, mfCamera),
      Channel(SMovieLightIntensity, 1, mfInteger), Channel(SMovieFillIntensity, 1, mfInteger),
      Channel(SMovieBackground, 1, mfRGB),         Channel(SMovieTPSWarping, 1, mfSingle)};
  MovieLength = 100;
  DefaultObjectColorIndex = 0;
  // Presentation points (1/72 inch) per drawing unit (a tenth of a millimetre): pen widths
  // and font sizes drawn into a presentation scale by it.
  PenWidthScale = float(72.0 / 254.0 / 10.0);
  CurveIconsIn2D = true;
  // The defaults are reset first and then copied, so the lights in use start equal to them but can
  // change separately.
  DefaultLightSettings = TLightSettings{};
  LightSettings = DefaultLightSettings;
}
