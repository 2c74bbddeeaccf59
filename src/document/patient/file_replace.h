#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe rewrites of the patients file.

class EFileReplace : public std::runtime_error {
public:
  // The step that failed: making the temporary file, writing it, or renaming it.
  enum TStage { TempCreate, Write, Rename };
  EFileReplace(TStage stage, const std::string& message) : std::runtime_error(message), stage(stage) {}
  TStage stage;
};

// The whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& aFileName, std::string& bytes);

// Makes a new empty file "qxt" + unique characters + ".tmp" in folder and returns its
// name; empty when none can be made.
std::string CreateTempFileInFolder(const std::string& folder);

// The first name "~qx" + k as four upper-case hexadecimal digits + anExtension in the
// folder of aFileName, for k = 1 .. 256, that does not exist yet; empty when all exist.
std::string TempFileNameInFolder(const std::string& aFileName, const std::string& anExtension);

// Writes bytes to a new temporary file in the folder of aFileName, flushes it to disk
// and renames it over aFileName (which gets the old file's permissions; a symbolic link
// is followed and the file it points to is replaced). On any failure
// the temporary file is removed, aFileName is left as it was, and EFileReplace is raised
// with a message naming the file.
void ReplaceFileAtomically(const std::string& aFileName, std::string_view bytes);
