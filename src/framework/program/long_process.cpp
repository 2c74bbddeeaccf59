#include "framework/program/long_process.h"

std::atomic<bool> LongProcessStop{false};
