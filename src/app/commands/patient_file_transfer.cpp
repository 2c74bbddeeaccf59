/*
 * Copies selected datasets between two patient files of one format and converts a file to UTF-8.
 * CopyRowsToFile checks the two names, then passes XML files to TQXPatient and others to
 * CopyDatasetLines, which settles clashes with the destination before it writes its lines.
 * ConvertToUTF8 writes the converted text to a temporary file, keeps the original under a backup
 * name and moves the new file into its place. Problems are told to the user through
 * TFileQuestions.
 */
#include "app/commands/patient_file_transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/commands/file_questions.h"
#include "document/patient/file_encoding.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/files/replacing_file.h"
#include "framework/widgets/control_helpers.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "math/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// Two lines count as the same dataset when their first 112 bytes agree, whatever follows. A
// shorter line is compared whole.
constexpr size_t HeaderLength = 112;
// Both are negative so that they cannot be mistaken for a destination line number, which starts at
// 1.
constexpr int32_t Append = -1, LeaveOut = -2;

// Drops one carriage return at the end of a line, so both line-ending styles give equal lines.
// Empty lines are kept because the row numbers count them, while a final line feed adds no extra
// line: a, an empty line and b, each ended, give three entries.
std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

std::string Header(const std::string& line)
{
  return line.substr(0, std::min(line.size(), HeaderLength));
}

std::string LowerExtension(const std::string& file)
{
  std::string ext = fs::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The mask can only be read by setting it, so it is replaced for a moment and put back at once.
mode_t TransferUmask()
{
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Writes data to the new file fd, gives it `permissions`, flushes it to disk and closes it.
bool WriteTransferFile(int fd, const std::string& data, mode_t permissions)
{
  // write may take only part of the data, so the loop continues from done. A call interrupted by a
  // signal is repeated, and a result of 0 counts as a failure so that the loop cannot run forever.
  size_t done = 0;
  bool ok = true;
  while (ok && done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // fchmod is needed because mkostemp makes its file accessible to the owner only. fsync comes
  // before the caller's rename, so the content is on disk before the final name points to it.
  ok = ok && ::fchmod(fd, permissions) == 0 && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released after an earlier failure too. Its own
  // error also counts, since some file systems report a failed write only then.
  return ::close(fd) == 0 && ok;
}

const char* const kReadOnly = "Error copying. Destination file may be Read-only.";

// The file has write permission, or does not exist.
bool Writable(const std::string& file)
{
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return true;
  // The mode bits are tested as well because access grants root writing even to a file without any
  // write bit; such a file counts as read-only here.
  return (info.st_mode & 0222) != 0 && ::access(file.c_str(), W_OK) == 0;
}

// The file can be deleted: it has write permission and its folder can be changed.
bool Deletable(const std::string& file)
{
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  if (!Writable(file)) return false;
  // Removing or replacing a name changes the folder, not the file, so the folder needs write and
  // search permission. A name without a folder part means the current directory.
  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Makes a rename in the file's folder durable.
void SyncFolderOf(const std::string& file)
{
  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  // A rename is recorded in the folder, so the folder itself has to be synced. If it cannot be
  // opened the step is passed over, as the rename has already been done.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

void CopyFailed(TFileQuestions& ask, const std::string& title)
{
  ask.Message(title, "", true);
  ask.Message("Error during copying. Original files have not been changed.", "", true);
}

}  // namespace

bool CopyRowsToFile(const std::string& listed, const std::string& dest,
                    const std::vector<int32_t>& rows, TFileQuestions& ask)
{
  if (dest == listed) {
    ask.Message("Cannot copy: Source and destination files are the same.", "", true);
    return false;
  }
  const std::string ext = LowerExtension(dest);
  if (ext != LowerExtension(listed)) {
    ask.Message(
        "Cannot copy: Source and destination files need to be of the same format:\r\nboth "
        "CSV, or both XML.",
        "", true);
    return false;
  }
  // Any extension other than .xml takes the line-based path, including none at all, as long as
  // both files share it.
  if (ext != ".xml") return CopyDatasetLines(listed, dest, rows, ask);
  const TReturnStruct result = TQXPatient::CopyFromToXMLFile(listed, dest, rows);
  if (result.returnType != rtOK) {
    ask.Message(result.title, "", true);
    return false;
  }
  return true;
}

bool CopyDatasetLines(const std::string& source, const std::string& dest,
                      const std::vector<int32_t>& lines, TFileQuestions& ask)
{
  // The temporary file lies beside the destination because a rename works only within one file
  // system.
  const std::string temp = TempFileNameInFolder(dest, ".bak");
  if (temp.empty()) {
    ask.Message("Cannot copy: Cannot create temporary file name.", "", true);
    return false;
  }
  // The wait cursor while the files are worked on; boxes are shown with the usual one.
  std::optional<TWaitCursor> wait;
  wait.emplace();
  // Both helpers drop the wait cursor before a box opens. message sets it again afterwards; failed
  // does not, because its callers return at once.
  const auto message = [&](const std::string& title, bool isError) {
    wait.reset();
    ask.Message(title, "", isError);
    wait.emplace();
  };
  const auto failed = [&](const std::string& title) {
    wait.reset();
    CopyFailed(ask, title);
    return false;
  };
  try {
    std::string sourceText, destText;
    if (!TryReadWholeFile(source, sourceText)) return failed("File error reading " + source);
    std::error_code ec;
    const bool destExists = fs::exists(dest, ec);
    if (destExists && !TryReadWholeFile(dest, destText))
      return failed("File error reading " + dest);
    const std::vector<std::string> sourceLines = SplitLines(sourceText);
    const std::vector<std::string> destLines = SplitLines(destText);
    // decisions[i] belongs to lines[i] and holds Append, LeaveOut or the number, from 1, of the
    // destination line to replace. Rows without a clash keep Append.
    std::vector<int32_t> decisions(lines.size(), Append);
    // After a Yes to All or No to All, mode holds that answer, and later clashes take it without a
    // question.
    int mode = 1;  // ask
    for (size_t i = 0; i < lines.size(); ++i) {
      const int32_t n = lines[i];
      // The row numbers are checked against the file as just read, which may be shorter than when
      // the rows were picked.
      if (n < 1 || static_cast<size_t>(n) > sourceLines.size())
        return failed("File error reading " + source);
      const std::string head = Header(sourceLines[n - 1]);
      // The search stops at the first match, so of several destination lines with the same header
      // only the first is replaced.
      const auto found = std::find_if(destLines.begin(), destLines.end(),
                                      [&](const std::string& l) { return Header(l) == head; });
      if (found == destLines.end()) continue;
      int answer = mode;
      if (mode == 1) {
        wait.reset();
        answer = ask.AskReplace(Trim(sourceLines[n - 1].substr(0, 30)) +
                                ": Radiograph is already present in the destination "
                                "file.\r\n\r\nDo you want to replace it?");
        wait.emplace();
      }
      if (answer == rqYes || answer == rqYesToAll) {
        decisions[i] = static_cast<int32_t>(found - destLines.begin()) + 1;
        if (answer == rqYesToAll) mode = rqYesToAll;
      } else if (answer == rqNo || answer == rqNoToAll) {
        decisions[i] = LeaveOut;
        if (answer == rqNoToAll) mode = rqNoToAll;
      } else {
        // Any other answer cancels the whole copy, including rows already answered, which is
        // possible because the answers have only been collected so far.
        message("Copying cancelled. Original files have not been changed.", false);
        return false;
      }
    }
    // A new destination is first made empty with the usual permissions under the umask, which the
    // replacement below then keeps.
    if (!destExists) {
      const int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) return failed("File error creating " + dest);
      ::close(fd);
    }
    // Destination lines that are not replaced come first and the copied lines follow, so a
    // replaced dataset moves to the end: A, B, C with B replaced becomes A, C, B. Each line is
    // written with CRLF, whatever ending it had.
    std::string out;
    for (size_t d = 0; d < destLines.size(); ++d)
      if (std::find(decisions.begin(), decisions.end(), static_cast<int32_t>(d + 1)) ==
          decisions.end())
        out += destLines[d] + "\r\n";
    // The outer loop follows the source file, so rows picked as 5, 2 are written as 2, 5. The
    // break writes a line once even when its number occurs twice.
    for (size_t s = 0; s < sourceLines.size(); ++s)
      for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == static_cast<int32_t>(s + 1) && decisions[i] != LeaveOut) {
          out += sourceLines[s] + "\r\n";
          break;
        }
    const std::string writeFailed = "File error writing to " + temp;
    try {
      // Written to the temporary name and renamed over the destination, which keeps its
      // permissions and is never missing; a failed write or rename leaves it whole and the
      // temporary file removed.
      TReplacingFile file(dest, temp);
      file.Write(out);
      // A destination that could not be deleted (read-only, or in a folder that cannot be
      // changed) is refused.
      if (!Deletable(dest)) return failed(kReadOnly);
      // This is the point where the destination's content changes; the returns before it leave its
      // lines as they were.
      file.Commit();
    } catch (const EFCreateError&) {
      // A read-only destination is refused before the temporary file is made.
      return failed(Writable(dest) ? writeFailed : kReadOnly);
    } catch (const EWriteError&) {
      return failed(writeFailed);
    }
    return true;
  } catch (const std::exception&) {
    wait.reset();
    ask.Message("Error during copying. Original files have not been changed.", "", true);
    return false;
  }
}

std::string ConvertedToUTF8(const std::string& bytes, const TTextEncoding& encoding)
{
  std::string text = DecodeText(bytes, encoding);
  // With a byte order mark in front, the first line would not be recognized as a declaration
  // below, and the old one would stay in the text.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  const std::vector<std::string> lines = SplitLines(text);
  const std::string declaration = TqxSAX::XMLDeclaration(TTextEncoding::UTF8());
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i == 0) {
      // An old declaration is cut out and replaced; a first line without one gets the new
      // declaration put before it. An element that follows the declaration on the same line moves
      // to a line of its own, and when only blanks follow, continue avoids writing an empty line.
      const size_t end = line.rfind("<?xml ", 0) == 0 ? line.find("?>") : std::string::npos;
      if (end != std::string::npos) {
        std::string rest = line.substr(end + 2);
        out += declaration + "\r\n";
        if (Trim(rest).empty()) continue;
        line = rest.substr(rest.find_first_not_of(" \t"));
      } else {
        out += declaration + "\r\n";
      }
    }
    out += line + "\r\n";
  }
  // Empty input never enters the loop, so its declaration is written here.
  if (lines.empty()) out = declaration + "\r\n";
  return out;
}

std::string ConversionBackupName(const std::string& listed)
{
  std::error_code ec;
  for (int n = 1;; ++n) {
    // The number replaces the old extension: list.xml gives list.~1, or list.~2 when that name is
    // taken, so earlier backups are kept.
    const std::string name = fs::path(listed).replace_extension(".~" + std::to_string(n)).string();
    if (!fs::exists(name, ec)) return name;
  }
}

bool ConvertToUTF8(const std::string& listed, const TTextEncoding& encoding, TFileQuestions& ask)
{
  fs::path folder = fs::path(listed).parent_path();
  if (folder.empty()) folder = ".";
  // The file is made in the listed file's folder so that the later rename stays within one file
  // system. mkostemp writes the real name over the X characters, which is why temp must be a
  // changeable string.
  std::string temp = (folder / "qxXXXXXX").string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    ask.Message("Unable to create temporary file", "", true);
    return false;
  }
  // A conversion that fails leaves no temporary file behind.
  const auto failed = [&](const char* title) {
    ::unlink(temp.c_str());
    ask.Message(title, "", true);
    return false;
  };
  std::string bytes, converted;
  // Reading and decoding both finish before anything is written, and an exception while decoding
  // counts as a failed read. The inner block ends the wait cursor before a box can open.
  bool read = false;
  {
    const TWaitCursor wait;
    read = TryReadWholeFile(listed, bytes);
    if (read) {
      try {
        converted = ConvertedToUTF8(bytes, encoding);
      } catch (const std::exception&) {
        read = false;
      }
    }
  }
  // The descriptor is closed here because WriteTransferFile, which closes it otherwise, is not
  // reached on this path.
  if (!read) {
    ::close(fd);
    return failed("Could not open file for reading");
  }
  struct stat info {};
  // The new file takes over the mode of the listed one. If that cannot be read, it gets the mode
  // of a freshly made file: 0666 under a umask of 022 gives 0644.
  const mode_t permissions =
      ::stat(listed.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666 & ~TransferUmask();
  bool written = false;
  {
    const TWaitCursor wait;
    written = WriteTransferFile(fd, converted, permissions);
  }
  RefreshMouseCursor();
  if (!written) return failed("Could not open temporary file for writing");
  // The original is renamed, not copied, so its bytes stay untouched: list.xml ends up as list.~1
  // beside the converted list.xml.
  const std::string backup = ConversionBackupName(listed);
  if (::rename(listed.c_str(), backup.c_str()) != 0)
    return failed("Unable to rename converted file");
  if (::rename(temp.c_str(), listed.c_str()) != 0) {
    // The listed file is put back under its own name.
    ::rename(backup.c_str(), listed.c_str());
    return failed("Unable to rename converted file");
  }
  // One sync after both renames covers them together, since the backup lies in the same folder.
  SyncFolderOf(listed);
  return true;
}
