/*
 * Locates fixture files, parses netpbm's text images and runs shell commands for the image tests.
 */
#include "image/io/io_test_support.h"

#include <cstdio>
#include <sstream>

#include <sys/wait.h>

std::string IoFixture(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/image/io/" + name;
}

PlainPnm ParsePlainPnm(const std::string& text)
{
  std::istringstream in(text);
  std::string magic;
  PlainPnm pnm;
  in >> magic >> pnm.width >> pnm.height >> pnm.maxValue;
  for (int v; in >> v;) pnm.samples.push_back(v);
  return pnm;
}

CommandResult RunCommand(const std::string& command)
{
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // A pipeline reports the status of its last command; a shell ended by a signal counts as -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
