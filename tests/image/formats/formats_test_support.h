#pragma once

#include <string>

// Path of a fixture under tests/data/image/formats.
std::string FormatsFixture(const std::string& name);
// The bytes of that fixture.
std::string FormatsFixtureBytes(const std::string& name);
