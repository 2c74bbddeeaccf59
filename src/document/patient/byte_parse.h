#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/xml/qx_sax.h"

// Parsing a patients file held in memory: the editing operations read a file once and
// locate blocks in those bytes.

// The bytes [from, to) of a file held in memory.
inline std::string_view ByteSlice(const std::string& bytes, int64_t from, int64_t to)
{
  return std::string_view(bytes).substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// Detects the encoding of the bytes and parses them, calling onTag for every tag. Returns
// the encoding (nullptr, without parsing, when the parser does not accept the bytes).
// Parse errors leave as EqxSAX.
const TTextEncoding* ParseBytes(const std::string& bytes,
                                const std::function<void(TqxSAX&, const TqxSAXTag&)>& onTag);

// The start of a patient element directly inside "patients": its start tag or an
// empty-element tag "<patient/>". Every counter of patients uses these two, so that row N
// names the same patient in the reader, the editing operations and the lists of rows.
bool BeginsPatient(const std::string& path, const TqxSAXTag& tag);
// Its end: the end tag, or the same empty-element tag.
bool EndsPatient(const std::string& path, const TqxSAXTag& tag);

// Refuses a root element other than "patients" (std::runtime_error saying the file is
// damaged): a file that lost its first lines would otherwise read as holding no patient.
// Call for every tag.
void RefuseForeignRoot(const TqxSAX& sax, const TqxSAXTag& tag);

// One patient of a file as its list row shows it: ID and name unescaped and trimmed, the
// birth date trimmed as stored, the template names of its datasets (unescaped) and the
// kinds of its linked and internal objects, both in file order.
struct TPatientRow {
  std::string id;
  std::string name;
  bool female = true;  // only a sex text of exactly "male" gives false
  std::string birthDate;
  std::vector<std::string> datasets;
  std::vector<std::string> objects;
};
// Every patient of the file in row order; nullptr encoding as ParseBytes. A file without
// a "patients" root element raises std::runtime_error saying it is damaged.
const TTextEncoding* ListPatientRows(const std::string& bytes, std::vector<TPatientRow>& rows);

// One requested patient of a file: its number, block [start, end) and objects folder.
struct TPatientExtent {
  int32_t number = 0;
  int64_t start = -1;
  int64_t end = -1;
  std::string objectsFolder;
};

// Fills the extents of the requested numbers (the first entry of each number) by parsing
// the whole file; returns the encoding (nullptr when the bytes were not parsed).
const TTextEncoding* GetPatientExtents(const std::string& bytes,
                                       std::vector<TPatientExtent>& extents);
