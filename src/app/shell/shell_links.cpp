#include "app/shell/shell_links.h"

namespace {
TSettingsLink settingsLink;
TDocumentLink documentLink;
TScriptLink scriptLink;
}  // namespace

TSettingsLink& SettingsLink()
{
  return settingsLink;
}

TDocumentLink& DocumentLink()
{
  return documentLink;
}

TScriptLink& ScriptLink()
{
  return scriptLink;
}

void ResetShellLinks()
{
  scriptLink = {};
  settingsLink = {};
  documentLink = {};
}
