/*
 * Defines the process-wide atomic stop flag, which starts out false.
 */
#include "framework/long_process.h"

std::atomic<bool> LongProcessStop{false};
