#include "document/patient/file_encoding.h"

std::string EncodeText(std::string_view utf8, const TTextEncoding& encoding)
{
  bool lossless = true;
  std::string bytes = encoding.GetBytes(utf8, &lossless);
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
