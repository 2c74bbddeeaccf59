#pragma once

#include <string>

#include "framework/return_struct.h"

// Reads the latest version from the text of the version file and compares it with the
// program's own "major.minor.release.build": rtTrue (title the latest version,
// subtitle the own one) when the latest is newer, rtFalse when not, and rtFatal with
// EC_GetVersionInfoFail when the text is empty or holds no readable version.
TReturnStruct GetLatestVersionParse(const std::string& idStr, const std::string& ownVersion);
