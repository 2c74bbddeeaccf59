#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TXRayType;

// The summary the digitize window shows before it ends digitizing.
struct TDigStatistics {
  int32_t total = 0;
  int32_t digitized = 0;  // positions clicked in this window
  int32_t autoLocated = 0;  // valid without clicks (taken over or computed)
  int32_t missing = 0;
  int32_t coincident = 0;  // valid points sharing their x, y and z with another
  std::vector<std::string> missingNames;
  // Each group of coincident points: "x: .., y: .., z: .." once, then a tab and each name.
  std::vector<std::string> coincidentLines;
};

// The summary of the template's points (holding the dataset's coordinates); clicks[i] is
// the number of positions clicked for point i.
TDigStatistics DigitizingStatistics(TXRayType& type, const std::vector<size_t>& clicks);
