#pragma once

#include <string>

#include "framework/files/replacing_file.h"

// A file of its own in the temporary folder, for writers that can only write a named file
// (libxlsxwriter, a printer); removed when the object goes. ReplaceWith then puts what was
// written over the real target through the replacing writer, so the target is complete or
// as it was.
class TScratchFile {
public:
  // Raises EWriteError with the system's reason when no file can be made.
  explicit TScratchFile(const std::string& prefix);
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string& Name() const { return name_; }
  // Copies the scratch file into target and commits it. Raises as TReplacingFile does.
  void ReplaceWith(TReplacingFile& target) const;

private:
  std::string name_;
};
