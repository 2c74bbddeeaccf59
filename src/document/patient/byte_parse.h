#pragma once

#include <functional>
#include <string>

#include "framework/xml/qx_sax.h"

// Parsing a patients file held in memory: the editing operations read a file once and
// locate blocks in those bytes.

// Detects the encoding of the bytes and parses them, calling onTag for every tag. Returns
// the encoding (nullptr, without parsing, when the parser does not accept the bytes).
// Parse errors leave as EqxSAX.
const TTextEncoding* ParseBytes(const std::string& bytes,
                                const std::function<void(TqxSAX&, const TqxSAXTag&)>& onTag);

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
