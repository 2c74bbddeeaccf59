#include "framework/program/version.h"

std::string ProgramFileVersion()
{
  return std::to_string(ProgramVersionMajor) + "." + std::to_string(ProgramVersionMinor) + "." +
         std::to_string(ProgramVersionRelease) + "." + std::to_string(ProgramVersionBuild);
}
