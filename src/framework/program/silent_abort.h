#pragma once

#include <stdexcept>

// The silent abort: ends the operation under way without a message of its own. The
// frame that runs a command catches it and reports nothing (the operation that raised
// it has already said what there was to say, or nothing needs saying).
class EAbort : public std::runtime_error {
public:
  EAbort() : std::runtime_error("Operation aborted") {}
};
