/*
 * Builds fixture paths; MORVANE_TEST_DATA must expand to a string literal.
 */
#include "test_files.h"

std::string FixturePath(const std::string& name)
{
  return MORVANE_TEST_DATA "/platform/" + name;
}
