/*
 * Brings the global settings state to a known start and moves whole files between disk and
 * strings, so tests can compare written settings text exactly. WithoutVersionLine then removes the
 * one part that changes between program versions.
 */
#include "settings_test_support.h"

#include <fstream>
#include <sstream>

#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/settings/window_positions.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "volume/render/volume_render_settings.h"

void RestoreBuiltInSettings()
{
  InitProgramFolders("/home/user/Documents", "/usr/share", "/usr/bin/morvane");
  InitDrawSettings();
  // The main 3D camera, which "Default3DView" reads and writes, as the view makes it.
  static TOpenGlCamera camera;
  // The static is constructed once per process, so this assignment is what clears an earlier
  // test's camera; static storage keeps MainCamera valid after the return.
  camera = TOpenGlCamera();
  MainCamera = &camera;
  ResetVolumeRenderSettings();
  ResetSettingsValues();
  GeneralSettings.languageSetting.clear();
  GeneralSettings.updateCheckDate = EncodeDate(2026, 11, 14);
  RadiographSettings.defaultDOB = "2000-01-01";
  RadiographSettings.defaultDateTaken = "2026-12-14";
  ResetTextStyles();
  ResetWindowPositions();
}

std::string ReadText(const std::string& fileName)
{
  // A file that cannot be opened yields an empty string, just as an empty file does.
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& fileName, const std::string& text)
{
  // The temporary stream closes at the end of this statement, so callers can read the file
  // straight away.
  std::ofstream(fileName, std::ios::binary) << text;
}

std::string WithoutVersionLine(const std::string& text)
{
  std::istringstream in(text);
  std::string line, kept;
  // Lines get their newline back, so a last line without one gains it: "a\nVersion=4\nb" becomes
  // "a\nb\n".
  while (std::getline(in, line))
    if (!line.starts_with("Version=")) kept += line + "\n";
  return kept;
}
