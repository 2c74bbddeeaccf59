#pragma once

#include <cstdint>
#include <string>

#include "app/commands/exchange/export_options.h"

class TQXPatient;
class TXRay;
class TXRayType;

// The destination of an export run: the header once, then one block per dataset.
class TExportWriter {
public:
  explicit TExportWriter(const TExportOptions& options) : options_(options) {}
  virtual ~TExportWriter() = default;
  TExportWriter(const TExportWriter&) = delete;
  TExportWriter& operator=(const TExportWriter&) = delete;

  // The header names taken from exportTemplate (nullptr: only the fixed fields).
  virtual void WriteHeaders(TXRayType* exportTemplate) = 0;
  // One dataset of aPatient (nullptr: none); flip reflects its points. A dataset passed
  // over by the skip rule writes nothing and is not counted.
  virtual void WriteDataset(TXRay& aXRay, TQXPatient* aPatient, bool flip) = 0;
  // Datasets written.
  int32_t Count() const { return count_; }

protected:
  const TExportOptions& options_;
  int32_t count_ = 0;
};

// Delimited text, kept in memory and written by Finish: every line ends with CR LF, and
// a field holding the delimiter, a double quote or a line break is put in double quotes
// (inner quotes doubled), so that columns never shift.
class TTextExportWriter : public TExportWriter {
public:
  using TExportWriter::TExportWriter;
  void WriteHeaders(TXRayType* exportTemplate) override;
  void WriteDataset(TXRay& aXRay, TQXPatient* aPatient, bool flip) override;
  // The text as UTF-8 (without byte-order mark).
  const std::string& Text() const { return text_; }
  // Writes the file in the chosen encoding, completely or not at all; raises
  // EFileReplace (the old file then stays as it was).
  void Finish(const std::string& aFileName) const;

private:
  std::string Field(const std::string& value) const;
  std::string text_;
};

// A field of delimited text: quoted when it holds the delimiter, a double quote, CR or LF.
std::string DelimitedField(const std::string& value, const std::string& delimiter);
