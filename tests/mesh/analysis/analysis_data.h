#pragma once

#include <string>

// The mesh-analysis fixtures of tests/data/mesh/analysis.
inline const std::string kAnalysisData = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/";
