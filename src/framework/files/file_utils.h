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

// Deletes the entries of folder whose names match name, which may be a wildcard
// pattern ("*", "?", "[...]"; "*.*" matches every name). Matching folders are deleted
// with their content only when allowFolders is set, else left alone; links are
// deleted, never followed. Nothing goes to a trash folder. Answers 0 on success (also
// when a pattern matches nothing), else the system error code of the first failure
// (the others are still deleted): ENOENT for a plain name not found, EINVAL for a
// name holding '/' or being "." or "..".
int ShellDeleteFiles(std::string_view folder, std::string_view name, bool allowFolders);

// The size in bytes of the file of that name; 0 when there is no such file (or it
// is a folder).
int64_t FileSizeByName(std::string_view fileName);

// A copy of text with every character below code 32 (tabs and line breaks
// included) replaced by a blank; the length stays the same.
std::string ControlCharsToSpaces(std::string_view text);
