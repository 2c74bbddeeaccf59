#pragma once

class TCommandContext;
class TCommandRegistry;
class TView3D;

// "Export as 3D-PDF...": the 3D view recorded as a scene, the "PDF 3D Options" dialog,
// the scene encoded as U3D inside a one-page PDF with its views, saved where the user
// chooses (with the U3D file beside it when asked) and opened with the desktop's program.
void RegisterPdfExportCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
