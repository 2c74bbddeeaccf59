#include "app/options/options_host.h"

TOptionsHost& OptionsHost()
{
  static TOptionsHost host;
  return host;
}

void ResetOptionsHost()
{
  OptionsHost() = TOptionsHost{};
}
