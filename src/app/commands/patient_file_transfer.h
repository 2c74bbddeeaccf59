#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TFileQuestions;
class TTextEncoding;

// "Copy to..." of the patient-file browser once the destination is chosen: the rows of the
// listed file (patients of a patients XML file, lines of an old datasets file) into a file
// of the same format. Refuses the same file and a file of the other format before
// touching anything; reports every failure through ask. True when the destination was
// written.
bool CopyRowsToFile(const std::string& listed, const std::string& dest,
                    const std::vector<int32_t>& rows, TFileQuestions& ask);

// The old datasets-file copy: selected source lines whose first 112 characters match a
// destination line replace it (asked per line, or "Yes to All" / "No to All"), the others
// are appended. The result is written to a temporary "~qxNNNN.bak" beside the destination
// and renamed over it, so the destination is rewritten whole or not at all; a destination
// that does not exist is created first.
bool CopyDatasetLines(const std::string& source, const std::string& dest,
                      const std::vector<int32_t>& lines, TFileQuestions& ask);

// The text of a patients file decoded from `encoding`, with CR LF line ends and the XML
// declaration for UTF-8 in place of the one it had (or in front of the first line when
// it had none); whatever followed the old declaration on its line stays.
std::string ConvertedToUTF8(const std::string& bytes, const TTextEncoding& encoding);

// "Convert to UTF-8": the listed patients file rewritten in UTF-8 into a temporary "qx..."
// file of its folder, the old file renamed to "<name>.~n" (the smallest free n from 1) and
// the temporary file to the listed name. False, with a message and the file unchanged
// (the temporary file removed), on failure.
bool ConvertToUTF8(const std::string& listed, const TTextEncoding& encoding, TFileQuestions& ask);

// "<name>.~n" for the smallest n from 1 that does not exist.
std::string ConversionBackupName(const std::string& listed);
