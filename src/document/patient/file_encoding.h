#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/xml/text_encoding.h"

// Raised when text cannot be written in a file's encoding without losing characters
// (a name in a script a single-byte file cannot hold): nothing is replaced silently.
class EEncodingLoss : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// UTF-8 text as bytes of the encoding, without byte-order mark; raises EEncodingLoss.
std::string EncodeText(std::string_view utf8, const TTextEncoding& encoding);
// Bytes of the encoding as UTF-8 text.
std::string DecodeText(std::string_view bytes, const TTextEncoding& encoding);
