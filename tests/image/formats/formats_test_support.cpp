#include "image/formats/formats_test_support.h"

#include "framework/files/file_io.h"

std::string FormatsFixture(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/image/formats/" + name;
}

std::string FormatsFixtureBytes(const std::string& name)
{
  return ReadWholeFile(FormatsFixture(name));
}
