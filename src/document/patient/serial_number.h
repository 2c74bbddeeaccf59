#pragma once

#include <cstdint>

// A number unique for the program's run and never reused (the first is 1), given to
// every patient and record, so that a link kept outside the document (an automation
// client's object) can tell its target from a new one made at the same address.
uint64_t NewSerialNumber();
