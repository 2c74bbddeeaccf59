/*
 * Saves patients into a patients XML file by building the complete new contents in memory and
 * handing them to ReplaceFileAtomically. For an existing file, a parse of its bytes yields
 * offsets, and the new block is spliced in at those offsets, so the bytes around it are copied
 * unchanged. The offsets must therefore come from the same byte string that is spliced. New text
 * is written in the encoding found in the file, while a new file gets UTF-8. A patient's changed
 * flags are cleared after the replacement has returned, so a failed save leaves them set.
 */
#include <algorithm>
#include <filesystem>

#include "document/patient/byte_parse.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "math/text/text_helpers.h"

namespace {

std::string Quoted(const std::string& s)
{
  return "\"" + s + "\"";
}

// Must run after the file was replaced, since it drops the record of what still needs saving.
// Children lose their link flag, but their own flag is cleared just for tracing records; for the
// others a change to the object itself stays marked.
void MarkSaved(TQXPatient& patient)
{
  patient.SetDirty(false, d_PatientSaved, "");
  for (auto& child : patient.Children) {
    child->SetLinkDirty(false, d_PatientSaved, "");
    if (child->IsTracingRecord()) child->SetDirty(false, d_ObjectSaved, "");
  }
}

// The offset just after the ">" of the first "patients" start tag; -1 when none.
int64_t PatientsTagEnd(const std::string& bytes, const TTextEncoding*& encoding)
{
  int64_t position = -1;
  // The parse stops at the first match, so the cost does not grow with the file. Without a match
  // position stays -1, which the check below turns into the failure value.
  encoding = ParseBytes(bytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
    if (tag.TagType == tagStart && sax.XMLStack.DelimitedText() == "patients") {
      position = sax.StreamPosition(qxsCurrent);
      sax.StopParsing = true;
    }
  });
  if (position < 0 || !encoding) return -1;
  // StreamPosition skips the line break after the tag; the block goes before it.
  const std::string cr = EncodeText("\r", *encoding), lf = EncodeText("\n", *encoding);
  // Repeats until neither break precedes the position, so blank lines are stepped over too. With
  // "<patients>\r\n" at the start of a UTF-8 file the position goes from 12 to 11 (line feed),
  // then to 10 (carriage return), just after the ">". The breaks are compared in encoded form,
  // because one may take more than one byte.
  for (bool moved = true; moved;) {
    moved = false;
    for (const std::string* brk : {&lf, &cr}) {
      const int64_t n = static_cast<int64_t>(brk->size());
      if (position >= n && ByteSlice(bytes, position - n, position) == *brk) {
        position -= n;
        moved = true;
      }
    }
  }
  return position;
}

}  // namespace

// Finds in one parse both the place for a new patient and the block of this patient. True means
// the file was readable, not that the patient was found: without a match Index is 0 and both block
// positions are -1. With search off the parse ends at the root tag, so a match is not looked for.
// The positions may be used after a true result only.
bool TQXPatient::IndexPositionInXMLFile(const std::string& fileBytes,
                                        const TTextEncoding*& theEncoding, int32_t& Index,
                                        int64_t& PatientsPos, int64_t& StartBytePos,
                                        int64_t& EndBytePos, bool search,
                                        std::string& errorText) const
{
  Index = 0;
  PatientsPos = -1;
  StartBytePos = EndBytePos = -1;
  errorText.clear();
  // The birth date and sex are turned into the file's own text once, so that blocks can be
  // compared as strings without parsing their dates.
  const std::string birthDate = FormatDateTime(FileFormatSettings.ShortDateFormat, DateOfBirth);
  const std::string sexText = Sex ? "female" : "male";
  int32_t counter = 0, matches = 0;
  int64_t blockStart = -1;
  std::string id, nm, dob, sex;
  try {
    theEncoding = ParseBytes(fileBytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
      const std::string& path = sax.XMLStack.DelimitedText();
      if (tag.TagType == tagStart && path == "patients") {
        PatientsPos = sax.StreamPosition(qxsCurrent);
        if (!search) sax.StopParsing = true;
      } else if (BeginsPatient(path, tag)) {
        // A patient may lack one of these elements; without the reset it would be compared using
        // the value of the patient before it.
        id.clear();
        nm.clear();
        dob.clear();
        sex.clear();
        ++counter;
        // qxsPrevious is the offset before the tag just read, so the block includes its own start
        // tag. The matching end is taken with qxsCurrent, after the end tag.
        blockStart = sax.StreamPosition(qxsPrevious);
      } else if (tag.TagType == tagText) {
        if (path == "patients patient ID")
          id = Trim(XMLUnescape(tag.Name));
        else if (path == "patients patient name")
          nm = Trim(XMLUnescape(tag.Name));
        else if (path == "patients patient birthDate")
          dob = Trim(tag.Name);
        else if (path == "patients patient sex")
          sex = tag.Name;
      }
      if (EndsPatient(path, tag)) {
        // All four values must agree. Two patients who share a name and birth date but differ in
        // ID are different patients here.
        if (id == FID && nm == FName && dob == birthDate && sex == sexText) {
          // Every block is checked, so that a duplicate identity is never replaced blindly.
          if (++matches == 1) {
            Index = counter;
            StartBytePos = blockStart;
            EndBytePos = sax.StreamPosition(qxsCurrent);
          }
        }
      }
    });
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
  if (!theEncoding) {
    errorText = "The file is not a patients file in a supported encoding.";
    return false;
  }
  if (PatientsPos < 0) {
    errorText = "The file holds no \"patients\" element.";
    return false;
  }
  if (matches > 1) {
    errorText = "Patient " + Quoted(Title()) + " appears " + std::to_string(matches) +
                " times in the file (first as patient " + std::to_string(Index) +
                "); none of them was replaced. Delete the extra copies first.";
    // Index goes back to 0, but the block positions still hold the first match, so the false
    // result must be heeded.
    Index = 0;
    return false;
  }
  return true;
}

// Writes a file that holds this patient alone. The cause of a failure is not passed on: an
// exception from encoding or writing becomes EC_Unknown.
TErrorCode TQXPatient::SaveToXMLEmptyFile(const std::string& aFileName)
{
  try {
    const TTextEncoding& encoding = TTextEncoding::UTF8();
    std::string bytes;
    WriteXMLFileHead(bytes, encoding);
    WriteXMLStream(bytes, encoding);
    WriteXMLFileTail(bytes, encoding);
    ReplaceFileAtomically(aFileName, bytes);
  } catch (const std::exception&) {
    return EC_Unknown;
  }
  MarkSaved(*this);
  return EC_NoError;
}

// Replaces the bytes from StartBytePos up to EndBytePos with this patient. In a file of 1000
// bytes, a 350-byte block put over 200 to 500 gives 1050 bytes; with both positions at 200 nothing
// is removed and the result has 1350.
void TQXPatient::SaveToXMLFileReplace(const std::string& aFileName, const std::string& fileBytes,
                                      const TTextEncoding& theEncoding, int64_t StartBytePos,
                                      int64_t EndBytePos)
{
  const int64_t size = static_cast<int64_t>(fileBytes.size());
  if (StartBytePos < 0 || EndBytePos < StartBytePos || EndBytePos > size)
    throw EFileReplace(EFileReplace::Write,
                       "Invalid block position in file " + Quoted(aFileName) + ".");
  std::string block;
  // The block is encoded before the file is touched, so an exception here leaves the file as it
  // was.
  WriteXMLStream(block, theEncoding);
  std::string bytes;
  bytes.reserve(fileBytes.size() + block.size());
  bytes.append(ByteSlice(fileBytes, 0, StartBytePos));
  bytes.append(block);
  bytes.append(ByteSlice(fileBytes, EndBytePos, size));
  ReplaceFileAtomically(aFileName, bytes);
  MarkSaved(*this);
}

// Inserts the patient right after the "patients" start tag, so it becomes the first one and the
// numbers of those already there rise by one. Failures are posted to the console and reported as
// false.
bool TQXPatient::SaveToXMLFileAppend(const std::string& aFileName)
{
  std::string message;
  std::error_code ec;
  if (!std::filesystem::exists(aFileName, ec)) {
    if (SaveToXMLEmptyFile(aFileName) == EC_NoError) return true;
    message = "Could not create file " + Quoted(aFileName) + ".";
  } else {
    std::string bytes, error;
    const TTextEncoding* encoding = nullptr;
    int32_t index;
    int64_t patientsPos, start, end;
    if (!TryReadWholeFile(aFileName, bytes)) {
      message = "Could not get access to write to file " + Quoted(aFileName) +
                ".\r\nFile may be in use by another programme.";
    } else if (!IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end, false,
                                       error)) {
      message = "Could not locate position to save patient " + Quoted(Title()) + " in file " +
                Quoted(aFileName) + ". " + error;
    } else {
      try {
        // Equal start and end positions make the replacement a pure insertion.
        SaveToXMLFileReplace(aFileName, bytes, *encoding, patientsPos, patientsPos);
        return true;
      } catch (const std::exception& e) {
        message = e.what();
      }
    }
  }
  MainServices().PostToConsole("Saving failed. " + message, 2, -1);
  return false;
}

TReturnStruct TQXPatient::SaveBlockToXMLFileAppend(const std::string& aFileName,
                                                   const std::string& aStream)
{
  TReturnStruct result;
  // The title names the stage under way and stays filled in on success, so returnType tells
  // whether the call failed.
  result.title = "File error writing to " + aFileName;
  try {
    std::error_code ec;
    if (std::filesystem::exists(aFileName, ec)) {
      result.title = "File error reading " + aFileName;
      std::string bytes;
      if (!TryReadWholeFile(aFileName, bytes))
        throw EFileReplace(EFileReplace::Write, result.title);
      const TTextEncoding* encoding = nullptr;
      const int64_t at = PatientsTagEnd(bytes, encoding);
      // The exception repeats the title, which lets the handler below leave the subtitle empty
      // instead of showing the same sentence twice.
      if (at < 0) throw EFileReplace(EFileReplace::Write, result.title);
      result.title = "File error writing to " + aFileName;
      std::string block;
      try {
        block = EncodeText(aStream, *encoding);
      } catch (const EEncodingLoss&) {
        result.title = "The new patients cannot be written to " + aFileName +
                       " without losing characters: the file's encoding cannot hold some of their "
                       "text. The file was not changed.";
        throw;
      }
      std::string out;
      out.reserve(bytes.size() + block.size());
      out.append(ByteSlice(bytes, 0, at))
          .append(block)
          .append(ByteSlice(bytes, at, static_cast<int64_t>(bytes.size())));
      ReplaceFileAtomically(aFileName, out);
    } else {
      result.title = "File error creating " + aFileName;
      SaveBlockToXMLFileCreate(aFileName, aStream, TTextEncoding::UTF8());
    }
  } catch (const std::exception& e) {
    result.returnType = rtFatal;
    // The stage's title, then what the file layer said (the file and the system's cause).
    if (result.title != e.what()) result.subtitle = e.what();
  }
  return result;
}

// aStream is added as it stands, while head and tail are encoded here, so it must already be in
// theEncoding. The result is 0 whenever the call returns; failures arrive as exceptions.
int32_t TQXPatient::SaveBlockToXMLFileCreate(const std::string& aFileName,
                                             const std::string& aStream,
                                             const TTextEncoding& theEncoding)
{
  std::string bytes;
  WriteXMLFileHead(bytes, theEncoding);
  bytes += aStream;
  WriteXMLFileTail(bytes, theEncoding);
  ReplaceFileAtomically(aFileName, bytes);
  return 0;
}
