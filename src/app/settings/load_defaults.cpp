#include "app/settings/load_defaults.h"

#include "document/elements/element_view_settings.h"
#include "framework/translation/resource_string.h"
#include "render/primitives/draw_settings.h"

TMovieAttributeArray DefaultMovieChannels;
const std::array<TColor, 6> NewMeshColors{0xCCFFFF, 0xA6D9FE, 0xE4CBDE,
                                          0xC5EBCC, 0xE3CDB3, 0xAEB4FB};
int32_t NewMeshColorIndex = 0;
const std::array<TColor, 20> LabelColors{0xE3CEA6, 0xB4781F, 0x8ADFB2, 0x2CA033, 0x999AFB,
                                         0x1C1AE3, 0x6FBFFD, 0x007FFF, 0xD6B2CA, 0x9A3D6A,
                                         0xC7D38D, 0xB3FFFF, 0xDABABE, 0x7280FB, 0xD3B180,
                                         0x62B4FD, 0x69DEB3, 0xE5CDFC, 0xD9D9D9, 0xBD80BC};
TDynamicsOptions DynamicsOptions;
TMeshBooleanOptions MeshBooleanOptions;
TMeshMergeOptions MeshMergeOptions;
TTracingDisplaySwitches TracingDisplaySwitches;

namespace {

const ResourceString SMovieGeneral{"load_defaults.SMovieGeneral", "General"};
const ResourceString SMovieCamera{"load_defaults.SMovieCamera", "Camera"};
const ResourceString SMovieLightIntensity{"load_defaults.SMovieLightIntensity", "Light Intensity"};
const ResourceString SMovieFillIntensity{"load_defaults.SMovieFillIntensity", "Fill-in Intensity"};
const ResourceString SMovieBackground{"load_defaults.SMovieBackground", "Background Colour"};
const ResourceString SMovieTPSWarping{"load_defaults.SMovieTPSWarping", "TPS Warping"};

TMovieAttrRec Channel(const ResourceString& title, int32_t level, TMovieFrameKind kind)
{
  TMovieAttrRec channel;
  channel.title = title.str();
  channel.level = level;
  channel.kind = kind;
  return channel;
}

}  // namespace

tagRGBTRIPLE TakeNewMeshColor()
{
  const tagRGBTRIPLE color =
      ColorToRGBTriple(NewMeshColors[static_cast<size_t>(NewMeshColorIndex)]);
  NewMeshColorIndex = (NewMeshColorIndex + 1) % static_cast<int32_t>(NewMeshColors.size());
  return color;
}

void SetLoadDefaults()
{
  DefaultMovieChannels = {
      Channel(SMovieGeneral, 0, mfLabel),          Channel(SMovieCamera, 1, mfCamera),
      Channel(SMovieLightIntensity, 1, mfInteger), Channel(SMovieFillIntensity, 1, mfInteger),
      Channel(SMovieBackground, 1, mfRGB),         Channel(SMovieTPSWarping, 1, mfSingle)};
  MovieLength = 100;
  NewMeshColorIndex = 0;
  DynamicsOptions = TDynamicsOptions{};
  MeshBooleanOptions = TMeshBooleanOptions{};
  MeshMergeOptions = TMeshMergeOptions{};
  TracingDisplaySwitches = TTracingDisplaySwitches{};
  CurveIconsIn2D = true;
  DefaultLightSettings = TLightSettings{};
  LightSettings = DefaultLightSettings;
}
