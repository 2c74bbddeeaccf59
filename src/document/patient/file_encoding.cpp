#include "document/patient/file_encoding.h"

std::string EncodeText(std::string_view utf8, const TTextEncoding& encoding)
{
  bool lossless = true;
  std::string bytes = encoding.GetBytes(utf8, &lossless);
  // UTF-16 puts U+FFFD for bytes that are not UTF-8 (text from a damaged "UTF-8" file)
  // without saying so: a text that does not come back unchanged lost characters.
  if (lossless && encoding.Kind() != TTextEncoding::TKind::UTF8 &&
      DecodeText(bytes, encoding) != utf8)
    lossless = false;
  if (!lossless)
    throw EEncodingLoss("The text cannot be written in the file's encoding (code page " +
                        std::to_string(encoding.CodePage()) +
                        ") without losing characters. Save the patient to a new file instead.");
  return bytes;
}

std::string DecodeText(std::string_view bytes, const TTextEncoding& encoding)
{
  std::string utf8;
  encoding.AppendString(bytes.data(), bytes.size(), utf8);
  return utf8;
}
