/*
 * Deletes selected patients or datasets from a patient file and, in a separate step, the object
 * folders that belonged to them. ActionDeleteExecute asks for confirmation and chooses by
 * extension: a .csv file is rewritten here without the chosen lines, any other file is left to
 * TQXPatient. Folders come up only on the XML path, which returns their names; DeleteObjectsFolder
 * then takes one name at a time and needs the same base folder that the names are relative to.
 */
#include "app/commands/patient_file_delete.h"

#include <algorithm>
#include <filesystem>

#include "app/commands/patient_questions.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "framework/files/file_io.h"
#include "framework/files/replacing_file.h"

namespace fs = std::filesystem;

namespace {

const char* const NoPatientDeleted = "No patient was deleted.";

// Parse and temporary-file failures tell the user that no patient was deleted. Delete and rename
// failures name the temporary file instead, because the result should be there and the user may
// need it. A code without a case shows nothing.
void ReportDeleteError(TPatientQuestions& ask, TErrorCode code, const std::string& aFileName,
                       const std::string& tempFileName)
{
  const std::string resultIn = "The data after deletion should be in file:\r\n" + tempFileName;
  switch (code) {
    case EC_Unknown: ask.ShowMessage("Error deleting patient or dataset.", "", true); break;
    case EC_PatientDelete_FileOpen:
      ask.ShowMessage("Could not access file:\r\n" + aFileName,
                      "Possible reasons for this error:\r\n- File was renamed or deleted\r\n- You "
                      "do not have access permission to this file\r\n- Another programme is "
                      "using the file\r\n- File name is invalid",
                      true);
      break;
    case EC_PatientDelete_FileParse:
      ask.ShowMessage("Could not read from file:\r\n" + aFileName, NoPatientDeleted, true);
      break;
    case EC_PatientDelete_TempFileCreate:
      ask.ShowMessage("Could not create temporary file", NoPatientDeleted, true);
      break;
    case EC_PatientDelete_TempFileCopy: {
      // The temporary file goes first; when it cannot, its name is told.
      std::error_code ec;
      // An empty name or a file that does not exist counts as removed, so remove runs only on an
      // existing file and the longer message appears only when that deletion failed.
      const bool removed = tempFileName.empty() || !fs::exists(tempFileName, ec) ||
                           fs::remove(tempFileName, ec);
      ask.ShowMessage("Could not copy to temporary file",
                      removed ? std::string(NoPatientDeleted)
                              : std::string(NoPatientDeleted) +
                                    "\r\nA temporary file was created in the process, but could "
                                    "not be removed:\r\n" +
                                    tempFileName,
                      true);
      break;
    }
    case EC_PatientDelete_FileDelete:
      ask.ShowMessage("Unable to delete original file:\r\n" + aFileName, resultIn, true);
      break;
    case EC_PatientDelete_FileRename:
      ask.ShowMessage("Error renaming the result file", resultIn, true);
      break;
    default: break;
  }
}

}  // namespace

bool ActionDeleteExecute(TPatientQuestions& ask, const std::string& aFileName,
                         const std::vector<int32_t>& rows, std::vector<std::string>& foldersToOffer)
{
  // Cleared before the early return, so a cancelled call does not leave folders of an earlier one
  // in the list.
  foldersToOffer.clear();
  if (rows.empty() ||
      !ask.AskYesNo("This will permanently delete all selected radiographs", "Are you sure?",
                    true))
    return false;
  // Compared in lower case, so DATA.CSV also takes the line-based path. The unsigned char
  // parameter matters because tolower is undefined for most negative values, which a plain char
  // can hold in a non-ASCII name.
  std::string ext = fs::path(aFileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".csv")
    DeleteFromFile(ask, aFileName, rows);
  else
    foldersToOffer = DeleteFromXMLFile(ask, aFileName, rows);
  // The result says only that the user confirmed. A failed deletion has been reported by now and
  // returns true as well.
  return true;
}

std::vector<std::string> DeleteFromXMLFile(TPatientQuestions& ask, const std::string& aFileName,
                                           const std::vector<int32_t>& rows)
{
  if (aFileName.empty()) {
    ask.ShowMessage("No file name", "", false);
    return {};
  }
  std::string tempFileName;
  T1DStringVector folders;
  const TErrorCode code = TQXPatient::DeleteFromXMLFile(aFileName, rows, tempFileName, folders);
  if (code != EC_NoError) {
    ReportDeleteError(ask, code, aFileName, tempFileName);
    return {};
  }
  // lexically_relative works on the path text without looking at the disk, so the base is made
  // absolute and normalized first. For /data/p/list.xml the base is /data/p, and the folder
  // /data/p/obj is returned as obj.
  const fs::path base = fs::absolute(aFileName).parent_path().lexically_normal();
  std::vector<std::string> kept;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // Folders that are already gone are passed over, so the question below is not asked when
    // nothing is left to delete.
    if (folder.empty() || !fs::is_directory(folder, ec)) continue;
    kept.push_back(fs::path(folder).lexically_relative(base).string());
  }
  if (kept.empty() ||
      !ask.AskYesNo("Patients deleted.\r\nDo you want to delete their associated folders and "
                    "objects as well?",
                    "Folders containing object files (e.g. images, meshes) were associated with "
                    "the deleted patients.\r\nTo select and delete these folders and their "
                    "contents, click Yes."))
    return {};
  return kept;
}

bool DeleteFromFile(TPatientQuestions& ask, const std::string& aFileName,
                    const std::vector<int32_t>& lineNumbers)
{
  if (aFileName.empty()) {
    ask.ShowMessage("No file name", "", true);
    return false;
  }
  // The file is rewritten through the first free "~qx" name beside it.
  const std::string temporary = TempFileNameInFolder(aFileName, ".tmp");
  if (temporary.empty()) {
    ask.ShowMessage("Unable to create temporary file", "", true);
    return false;
  }
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) {
    ask.ShowMessage("Error deleting patient or dataset.", "", true);
    return false;
  }
  std::string out;
  out.reserve(bytes.size());
  // Lines count from 1 and are copied with their line feed, so kept bytes stay exactly as they
  // were. For the lines a, b, c with no line feed after c, and number 2 to delete, from takes the
  // values 0, 2 and 4, and a and c are copied. Repeated numbers, or numbers past the end, have no
  // further effect.
  int32_t line = 1;
  for (size_t from = 0; from < bytes.size(); ++line) {
    const size_t lf = bytes.find('\n', from);
    const size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
    if (std::find(lineNumbers.begin(), lineNumbers.end(), line) == lineNumbers.end())
      out.append(bytes, from, next - from);
    from = next;
  }
  try {
    // The new content goes to the temporary name and takes the place of the original only at
    // Commit. An EStreamError from any of the three steps ends in the same message and false.
    TReplacingFile file(aFileName, temporary);
    file.Write(out);
    file.Commit();
  } catch (const EStreamError&) {
    ask.ShowMessage("Error deleting patient or dataset.", "", true);
    return false;
  }
  return true;
}

bool DeleteObjectsFolder(const std::string& baseFolder, const std::string& name)
{
  // An empty result means the name was refused. Both tests come before remove_all because that
  // call deletes recursively and cannot be undone. With ec it reports a failure instead of
  // throwing, and part of the content may already be gone when false is returned.
  const std::string folder = ObjectsFolderToDelete(name, baseFolder);
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  fs::remove_all(folder, ec);
  return !ec;
}
