#pragma once

#include <string>

// The soft-body fixtures of tests/data/softbody.
inline const std::string kSoftbodyData = std::string(MORVANE_TEST_DATA) + "/softbody/";
