#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe rewrites of the patients file.

class EFileReplace : public std::runtime_error {
public:
  // The step that failed: making the temporary file, writing it, or renaming it.
  enum TStage { TempCreate, Write, Rename };
  EFileReplace(TStage stage, const std::string& message) : std::runtime_error(message), stage(stage)
  {}
  TStage stage;
};

// The whole file as bytes; false when it cannot be opened or read.
bool TryReadWholeFile(const std::string& aFileName, std::string& bytes);

// The first name "~qx" + k as four upper-case hexadecimal digits + anExtension in the
// folder of aFileName, for k = 1 .. 256, that does not exist yet; empty when all exist.
std::string TempFileNameInFolder(const std::string& aFileName, const std::string& anExtension);

// Replaces aFileName completely or not at all (WriteFileAtomically: a temporary file in
// the same folder, flushed and renamed over it; a read-only file is refused). On any
// failure aFileName is left as it was and EFileReplace is raised with a message naming
// the file and the step that failed.
void ReplaceFileAtomically(const std::string& aFileName, std::string_view bytes);
