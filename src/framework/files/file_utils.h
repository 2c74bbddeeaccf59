#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Copies the files and sub-folders of source into target (both folder names ending
// with '/'), never replacing a file target already has; sub-folders are created as
// needed. Each file is written under a temporary name and renamed into place, so a
// failed copy leaves no partial file. Logs one line per file through WriteLog:
// "Copied file: " + source path and name, "File already exists: " + name, or
// "*** Error <code>. Failed to copy file: " + source path and name with the system
// error code. Errors never stop the copy. Links to folders are not followed; entries
// that are neither files nor folders are left out.
void CopyFolderTree(const std::string& source, const std::string& target);

// A copy of text with every character below code 32 (tabs and line breaks
// included) replaced by a blank; the length stays the same.
std::string ControlCharsToSpaces(std::string_view text);
