/*
 * Deletes patients from a patients file and copies patients between two such files, working on the
 * raw bytes so that everything outside the affected blocks stays byte for byte as it was. Both
 * operations read the file whole, let GetPatientExtents locate the numbered blocks, check that the
 * blocks are complete, and build the new content in memory. The file is replaced only as the last
 * writing step, so an earlier failure changes nothing on disk. Copying also re-encodes each block,
 * because source and destination may use different encodings.
 */
#include <algorithm>
#include <filesystem>

#include "document/patient/byte_parse.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "math/text/sorting.h"

namespace fs = std::filesystem;

namespace {

// Where copied patients go in the destination: the start of its first patient, or, when
// it has none, the start of the "patients" end tag; -1 when the file has neither (copies
// placed anywhere else would lie outside "patients", where no reader finds them).
int64_t CopyInsertionPoint(const std::string& bytes, const TTextEncoding*& encoding)
{
  int64_t at = -1;
  encoding = ParseBytes(bytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
    const std::string& path = sax.XMLStack.DelimitedText();
    // At a start tag the stack already includes the element, while at an end tag it has been
    // popped, hence the empty path for the closing root. A root reported as tagFull passes neither
    // test and leaves -1.
    if ((tag.TagType == tagStart && path == "patients patient") ||
        (tag.TagType == tagEnd && path.empty() && tag.Name == "patients")) {
      at = sax.StreamPosition(qxsPrevious);
      sax.StopParsing = true;
    }
  });
  return at;
}

// The bytes hold a "patients" root element (they are a patients file at all).
bool HasPatientsElement(const std::string& bytes)
{
  bool found = false;
  // Parsing stops at the root, so damage further on does not affect the answer; an error before it
  // counts as no root.
  try {
    ParseBytes(bytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
      if ((tag.TagType == tagStart && sax.XMLStack.DelimitedText() == "patients") ||
          (tag.TagType == tagFull && tag.Name == "patients" &&
           sax.XMLStack.DelimitedText().empty())) {
        found = true;
        sax.StopParsing = true;
      }
    });
  } catch (const std::exception&) {
    return false;
  }
  return found;
}

}  // namespace

TErrorCode TQXPatient::DeleteFromXMLFile(const std::string& aFileName,
                                         const std::vector<int32_t>& Indices,
                                         std::string& TempFileName, T1DStringVector& ObjectFolders)
{
  TempFileName.clear();
  // Sized before the first return, so the caller finds one entry per index, all empty, after a
  // failure too.
  ObjectFolders.assign(Indices.size(), std::string());
  if (Indices.empty()) return EC_NoError;
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return EC_PatientDelete_FileOpen;
  std::vector<int32_t> numbers = Indices;
  // Ascending numbers mean ascending positions, which the splicing below needs: from must not pass
  // a later block's start.
  QuickSortIntegers(numbers, 0, static_cast<int32_t>(numbers.size()) - 1);
  std::vector<TPatientExtent> extents;
  for (int32_t n : numbers) extents.emplace_back().number = n;
  try {
    if (!GetPatientExtents(bytes, extents)) return EC_PatientDelete_FileParse;
  } catch (const std::exception&) {
    return EC_PatientDelete_FileParse;
  }
  // Every number must name a distinct, complete block; otherwise nothing is deleted.
  for (const TPatientExtent& e : extents)
    if (e.start < 0 || e.end < e.start)
      return HasPatientsElement(bytes) ? EC_PatientDelete_TempFileCopy : EC_PatientDelete_FileParse;
  std::string out;
  out.reserve(bytes.size());
  // Copies the gaps between the blocks. Removing [100, 200) and [300, 350) from 500 bytes keeps
  // [0, 100), [200, 300) and [350, 500), 350 bytes in all.
  int64_t from = 0;
  for (const TPatientExtent& e : extents) {
    out.append(ByteSlice(bytes, from, e.start));
    from = e.end;
  }
  out.append(ByteSlice(bytes, from, static_cast<int64_t>(bytes.size())));
  try {
    // Folders are named only after this succeeds; otherwise the caller could delete objects of
    // patients still in the file.
    ReplaceFileAtomically(aFileName, out);
  } catch (const EFileReplace& e) {
    switch (e.stage) {
      case EFileReplace::TempCreate: return EC_PatientDelete_TempFileCreate;
      case EFileReplace::Write: return EC_PatientDelete_TempFileCopy;
      default: return EC_PatientDelete_FileRename;
    }
  }
  // The caller deletes these folders: only folders below the file's folder are named, so
  // a text read from the file can never lead the deletion elsewhere.
  const std::string base =
      fs::absolute(fs::path(aFileName)).parent_path().lexically_normal().string();
  // Entries follow the sorted numbers, not Indices: for {5, 2}, entry 0 belongs to patient 2.
  for (size_t i = 0; i < extents.size(); ++i)
    ObjectFolders[i] = ObjectsFolderToDelete(extents[i].objectsFolder, base);
  return EC_NoError;
}

TReturnStruct TQXPatient::CopyFromToXMLFile(const std::string& SourceFileName,
                                            const std::string& DestFileName,
                                            const std::vector<int32_t>& Indices)
{
  TReturnStruct result;
  result.title = "Error during copying.";
  // Fills the shared result and returns a copy, so a check can report and leave in one statement.
  const auto fail = [&result](const std::string& title) {
    result.returnType = rtFatal;
    result.title = title;
    return result;
  };
  std::string source;
  if (!TryReadWholeFile(SourceFileName, source))
    return fail("Error during copying. Could not read \"" + SourceFileName + "\".");
  std::vector<TPatientExtent> extents;
  for (int32_t n : Indices) extents.emplace_back().number = n;
  const TTextEncoding* sourceEncoding = nullptr;
  try {
    sourceEncoding = GetPatientExtents(source, extents);
  } catch (const std::exception& e) {
    return fail("Error during copying. " + std::string(e.what()));
  }
  if (!sourceEncoding)
    return fail("Error during copying. \"" + SourceFileName + "\" is not a patients file.");
  // A repeated number is copied once; any other number must name a complete block, or the
  // copy would report success for a patient it left out.
  for (auto e = extents.begin(); e != extents.end(); ++e) {
    // Looks only at earlier entries. For {3, 3} the first must have a complete block, while the
    // second is excused and skipped when the blocks are built.
    const bool repeated = std::any_of(
        extents.begin(), e, [&](const TPatientExtent& x) { return x.number == e->number; });
    if (!repeated && (e->start < 0 || e->end < e->start))
      return fail("Error during copying. Patient " + std::to_string(e->number) +
                  " is missing or incomplete in \"" + SourceFileName + "\". Nothing was copied.");
  }
  try {
    std::error_code ec;
    const bool destExists = std::filesystem::exists(DestFileName, ec);
    std::string dest;
    // A new file is written in UTF-8; for an existing one, CopyInsertionPoint replaces this with
    // the file's own encoding.
    const TTextEncoding* destEncoding = &TTextEncoding::UTF8();
    int64_t at = 0;
    if (destExists) {
      if (!TryReadWholeFile(DestFileName, dest))
        return fail("Error during copying. Could not read \"" + DestFileName + "\".");
      at = CopyInsertionPoint(dest, destEncoding);
      // A valid position lies behind the "patients" start tag and so cannot be 0.
      if (!destEncoding || at < 1)
        return fail("Error during copying. No place to insert patients in \"" + DestFileName +
                    "\".");
    }
    std::string blocks;
    for (const TPatientExtent& e : extents) {
      if (e.start < 0 || e.end < e.start) continue;
      const std::string text = DecodeText(ByteSlice(source, e.start, e.end), *sourceEncoding);
      // Caught here rather than by the outer handler so that the message can name the patient.
      // Nothing has been written yet, so one unsuitable patient cancels the whole copy.
      try {
        blocks += EncodeText(text, *destEncoding);
      } catch (const EEncodingLoss&) {
        return fail(
            "Patient " + std::to_string(e.number) + " cannot be copied into \"" + DestFileName +
            "\" without losing characters: that file's encoding cannot hold some of its text. "
            "Nothing was copied.");
      }
    }
    std::string out;
    if (destExists) {
      // With 900 bytes, an insertion point of 120 and 300 bytes of blocks, the result is 120 + 300
      // + 780 = 1200 bytes.
      out.reserve(dest.size() + blocks.size());
      out.append(ByteSlice(dest, 0, at))
          .append(blocks)
          .append(ByteSlice(dest, at, static_cast<int64_t>(dest.size())));
    } else {
      WriteXMLFileHead(out, *destEncoding);
      out += blocks;
      WriteXMLFileTail(out, *destEncoding);
    }
    ReplaceFileAtomically(DestFileName, out);
  } catch (const std::exception& e) {
    return fail(std::string("Error during copying. ") + e.what());
  }
  return result;
}
