#include "framework/program/version.h"

std::string ProgramFileVersion()
{
  return MORVANE_FILE_VERSION;
}
