#include "test_files.h"

std::string FixturePath(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/platform/" + name;
}
