#pragma once
// The test template "Ceph Exchange": points S, N, Ar; the drawing "S-N line"; the analysis
// "Basic" of the distances S-N (shown in the text analysis) and S-Ar (not shown); the shape
// "Triangle" with a hand-made model of three landmarks.

#include <filesystem>
#include <fstream>
#include <string>

#include "document/tracing/template_files.h"
#include "framework/files/file_io.h"

// Copies the template into the current templates folder, forgets every loaded template and
// loads this one; nullptr when it cannot be loaded.
inline TXRayType* InstallExchangeTemplate()
{
  const std::string file = TemplatesFolderPath() + "exchange.qxrx";
  std::filesystem::create_directories(TemplatesFolderPath());
  std::ofstream(file, std::ios::binary)
      << ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/app/exchange/exchange_template.qxrx");
  LoadedTypes().clear();
  return GetOrLoadType("Ceph Exchange", file, true);
}
