/*
 * Keeps the three links in file-private holders that are looked up again at every accessor call,
 * so a newly installed link serves the next call, while a reference taken earlier still names the
 * old one.
 */
#include "app/shell/shell_links.h"

#include "framework/program/installed_link.h"

namespace {
TInstalledLink<TSettingsLink> settingsLink("settings");
TInstalledLink<TDocumentLink> documentLink("documents");
TInstalledLink<TScriptLink> scriptLink("scripts");
}  // namespace

TSettingsLink& SettingsLink()
{
  return *settingsLink;
}

TDocumentLink& DocumentLink()
{
  return *documentLink;
}

TScriptLink& ScriptLink()
{
  return *scriptLink;
}

void InstallSettingsLink(TSettingsLink* link)
{
  settingsLink.Install(link);
}

void InstallDocumentLink(TDocumentLink* link)
{
  documentLink.Install(link);
}

void InstallScriptLink(TScriptLink* link)
{
  scriptLink.Install(link);
}

TDocumentLink* InstalledDocumentLink()
{
  return documentLink.Installed();
}

TScriptLink* InstalledScriptLink()
{
  return scriptLink.Installed();
}
