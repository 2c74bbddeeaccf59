/*
 * Wraps the file routines for the patients file, turning their stream errors into a plain false or
 * into an EFileReplace that carries the stage.
 */
#include "document/patient/file_replace.h"

#include <cstdio>
#include <filesystem>

#include "framework/files/file_io.h"

namespace fs = std::filesystem;

bool TryReadWholeFile(const std::string& aFileName, std::string& bytes)
{
  try {
    // When the read throws, the assignment does not happen and bytes keeps its earlier content.
    bytes = ReadWholeFile(aFileName);
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

std::string TempFileNameInFolder(const std::string& aFileName, const std::string& anExtension)
{
  const fs::path folder = fs::path(aFileName).parent_path();
  for (int k = 1; k <= 256; ++k) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%.4X", k);
    const fs::path candidate = folder / ("~qx" + std::string(digits) + anExtension);
    std::error_code ec;
    // A name whose existence cannot be determined is skipped like a taken one. For k = 26 the name
    // starts "~qx001A".
    if (!fs::exists(candidate, ec) && !ec) return candidate.string();
  }
  return {};
}

void ReplaceFileAtomically(const std::string& aFileName, std::string_view bytes)
{
  try {
    WriteFileAtomically(aFileName, bytes);
  } catch (const EFCreateError& e) {
    // A creation failure gets its own stage; other stream errors count as Write.
    throw EFileReplace(EFileReplace::TempCreate, std::string(e.what()) + " The file is unchanged.");
  } catch (const EStreamError& e) {
    throw EFileReplace(EFileReplace::Write, std::string(e.what()) + " The file is unchanged.");
  }
}
