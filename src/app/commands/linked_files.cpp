/*
 * Resolves the stored file name of a linked record to a file that exists on this machine, first
 * silently and then with the user's help. The silent search splits the stored name at its last
 * separator and tries the remaining folder tails under a default folder. The interactive one runs
 * that search first, and asks, opens a dialog and may change the shared ImagePath when nothing is
 * found. The record's fileName is written just before a true result, so false leaves it as it was.
 */
#include "app/commands/linked_files.h"

#include <filesystem>

#include "app/commands/file_questions.h"
#include "app/commands/patient_open.h"
#include "document/patient/rad_child.h"
#include "framework/program/program_folders.h"

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c)
{
  return c == '/' || c == '\\';
}

// Folder part (with its trailing separator) and name part of a stored file name.
void SplitStored(const std::string& f, std::string& folder, std::string& name)
{
  const size_t last = f.find_last_of("/\\");
  folder = last == std::string::npos ? std::string() : f.substr(0, last + 1);
  name = last == std::string::npos ? f : f.substr(last + 1);
}

bool FileExists(const std::string& path)
{
  // With the error_code overload a file system error, such as an unreachable drive, reads as "not
  // found" instead of throwing.
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// defaultPath and a stored tail joined as one path of this system.
std::string Join(const std::string& defaultPath, std::string tail)
{
  // On systems where a backslash is an ordinary character, a stored tail such as A\a.png would
  // otherwise be taken as one file name.
  for (char& c : tail)
    if (c == '\\') c = '/';
  if (defaultPath.empty() || IsSeparator(defaultPath.back())) return defaultPath + tail;
  return defaultPath + "/" + tail;
}

std::string FolderOf(const std::string& file)
{
  std::string folder, name;
  SplitStored(file, folder, name);
  return folder;
}

const char* const ImageFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.viff;*.pgm;*.cr2;*.raw;*.dcm)|*.jpg;*.jpeg;*."
    "bmp;*.png;*.tif;*.tiff;*.viff;*.pgm;*.cr2;*.raw;*.dcm|JPEG Image files (*.jpg;*.jpeg)|*.jpg;*."
    "jpeg|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png|TIFF files (*.tif, *.tiff)|*.tif;*."
    "tiff|Khoros VIFF files (*.viff)|*.viff|PGM files (*.pgm)|*.pgm|Canon Raw files (*.CR2)|*."
    "cr2|DICOM files (*.dcm)|*.dcm|All files (*.*)|*.*";
const char* const VolumeFilter =
    "Volumes and slices|*.hdr;*.img;*.nii;*.nii.gz;*.dat;*.raw;*.gipl;*.nrrd;DICOMDIR;*.dcm;*.dic;"
    "*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.viff|Analyze 7.5 files (*.hdr;*.img)|*.hdr;*.img|"
    "Nifti-1 files (*.nii)|*.nii|Nifti-1 gzip files (*.nii.gz)|*.nii.gz|DAT/RAW files "
    "(*.dat;*.raw)|*.dat;*.raw|GIPL files (*.gipl)|*.gipl|Nearly Raw Raster Data files "
    "(*.nrrd)|*.nrrd|DICOM slices (DICOMDIR;*.dcm;*.dic)|DICOMDIR;*.dcm;*.dic|Image slices "
    "(*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.viff)|*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.viff|"
    "All files (*.*)|*.*";
const char* const MeshFilter =
    "All (*.ply;*.obj;*.stl;*.viff;*.xv;*.sur;*.opm;*.off;*.tsb;*.tr0;*.dcm)|*.ply;*.obj;*.stl;*."
    "viff;*.xv;*.sur;*.opm;*.off;*.tsb;*.tr0|PLY files (*.ply)|*.ply|OBJ files (*.obj)|*.obj|STL "
    "files (*.stl)|*.stl|VIFF files (*.viff)|*.viff|XV files (*.xv)|*.xv|Edgewarp SUR files "
    "(*.sur)|*.sur|OPM files (*.opm)|*.opm|GEOMVIEW OFF files (*.off)|*.off|TSB files (*.tsb)|*."
    "tsb|TR0 files (*.tr0)|*.tr0|All files (*.*)|*.*";
const char* const CloudFilter =
    "All (*.obj; *.ply; *.opm; *.asc)|*.obj;*.ply;*.opm;*.asc|OBJ files (*.obj)|*.obj|PLY files "
    "(*.ply)|*.ply|OPM files (*.opm)|*.opm|ASCII files (*.asc)|*.asc|All files (*.*)|*.*";

}  // namespace

std::string CheckLinkedFileName(const TRadChild& aChild, const std::string& defaultPath)
{
  const std::string& f = aChild.fileName;
  std::string folder, name;
  SplitStored(f, folder, name);
  if (f.empty() || name.empty()) return {};
  if (FileExists(f)) return f;
  // A bare name has just one candidate. The loop below would return empty at once for it, since it
  // needs a separator to cut at.
  if (folder.empty()) return FileExists(Join(defaultPath, name)) ? Join(defaultPath, name) : "";
  std::string rest = folder;
  for (;;) {
    const size_t sep = rest.find_first_of("/\\");
    if (sep == std::string::npos) return {};
    rest.erase(0, sep + 1);
    const std::string candidate = Join(defaultPath, rest + name);
    if (FileExists(candidate)) return candidate;
  }
}

std::string LinkedFileFilter(const TRadChild& aChild)
{
  // Image records are recognised by their own test and the other kinds by type name, so an unknown
  // type name falls through to the filter for all files.
  if (aChild.IsImageRecord()) return ImageFilter;
  const std::string kind = aChild.XMLTypeName();
  if (kind == "Volume") return VolumeFilter;
  if (kind == "Mesh") return MeshFilter;
  if (kind == "PointCloud") return CloudFilter;
  return "All files (*.*)|*.*";
}

bool CheckGetLinkedFileName(TRadChild& aChild, TFileQuestions& ask, std::string& dialogFolder)
{
  std::string folder, name;
  SplitStored(aChild.fileName, folder, name);
  if (aChild.fileName.empty() || name.empty()) return false;
  // A reference, not a copy: assigning bmpPath further down changes ImagePath itself, and with it
  // later searches.
  std::string& bmpPath = ImagePath;
  const std::string found = CheckLinkedFileName(aChild, bmpPath);
  if (!found.empty()) {
    aChild.fileName = found;
    return true;
  }
  const std::string text =
      folder.empty() ? "Tried to load file:\r\n" + name +
                           "\r\n\r\nbut could not find it in the default folder:\r\n" + bmpPath
                     : "Tried to load file:\r\n" + name +
                           "\r\n\r\nbut could not find it in the specified folder:\r\n" + folder +
                           "\r\n\r\nor in the default folder:\r\n" + bmpPath;
  if (!ask.AskYes("Could not find file. Do you want to search for the file yourself?", text, true))
    return false;
  const std::string title = aChild.XMLTypeName() == "Volume"
                                ? "Select volume file or any of the slice files"
                                : "Select file";
  if (dialogFolder.empty()) dialogFolder = bmpPath;
  const std::string picked = ask.OpenFile(title, dialogFolder, name, LinkedFileFilter(aChild));
  if (picked.empty()) return false;
  const std::string pickedFolder = FolderOf(picked);
  // Remembered before the question below, so the next dialog opens here even when the user
  // declines the new default folder.
  dialogFolder = pickedFolder;
  if (pickedFolder != bmpPath && ask.AskYes("Do you want this folder:\r\n" + pickedFolder +
                                                "\r\nto be the default image folder?",
                                            "", false))
    bmpPath = pickedFolder;
  aChild.fileName = picked;
  return true;
}
