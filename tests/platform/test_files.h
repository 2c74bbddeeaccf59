#pragma once

#include <string>

#include "support/temp_folder.h"

// Path of a fixture under tests/data/platform.
std::string FixturePath(const std::string& name);
