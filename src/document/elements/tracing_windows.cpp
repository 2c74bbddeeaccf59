#include "document/elements/tracing_windows.h"

#include "document/elements/template_editor.h"

std::unique_ptr<TTemplateEditor> TTracingWindows::NewTemplateEditor(TXRayType&, TElementType)
{
  return nullptr;
}

namespace {
TTracingWindows defaultWindows;
TTracingWindows* installedWindows = &defaultWindows;
}  // namespace

TTracingWindows& TracingWindows()
{
  return *installedWindows;
}

void InstallTracingWindows(TTracingWindows* windows)
{
  installedWindows = windows ? windows : &defaultWindows;
}
