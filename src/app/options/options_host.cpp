/*
 * Keeps the one link through which every function here reaches the host, so installing must
 * precede OptionsHost().
 */
#include "app/options/options_host.h"

#include "framework/program/installed_link.h"

namespace {
TInstalledLink<TOptionsHost> host("options host");
}  // namespace

TOptionsHost& OptionsHost()
{
  return *host;
}

void InstallOptionsHost(TOptionsHost* installed)
{
  host.Install(installed);
}

TOptionsHost* InstalledOptionsHost()
{
  return host.Installed();
}
