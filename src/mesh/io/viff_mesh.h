#pragma once
// The choices of the "VIFF Load Options" dialog for depth images opened as meshes.

#include <functional>

struct TVIFFLoadChoices {
  double depthUnitsPerMm = 1000;  // 0 or not finite: 1000
  bool skipZero = true;  // no triangle touches a pixel of depth zero
  bool thresholdOn = true;  // no triangle has an edge longer than the grid step times t
  int t = 4;
};

// Shows the dialog with the options (kept from the last use) and answers false when it is
// cancelled. The window layer installs it; without it the options are taken as they stand.
extern std::function<bool(TVIFFLoadChoices&)> AskVIFFMeshLoadOptions;
// The options the dialog starts from and keeps between uses.
extern TVIFFLoadChoices VIFFLoadChoices;
