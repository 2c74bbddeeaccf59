/*
 * Fills a volume through the slice window and then gives it a place, size and clip box in the
 * scene. The two loaders differ only in how they set up the dialog; both hand it to
 * RunSlicesWindow, which runs it and does the placing. A volume that loads is marked as not dirty,
 * since it matches its source.
 */
#include "app/objects/volume_slices.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "math/geometry/matrix_ops.h"
#include "math/text/text_helpers.h"
#include "ui/volume_open/volume_open_dialog.h"
#include "volume/record/raw_volume.h"
#include "volume/render/local_thresholds.h"

namespace fs = std::filesystem;

namespace {

// Only the last extension counts, so "Scan.NII.GZ" gives ".gz", and a name without one gives an
// empty string.
std::string LowerExtension(const std::string& fileName)
{
  std::string ext = fs::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// Runs the window over the volume; on a built volume places it about its centre, scaled by
// the voxel sizes (times 10; zeroOneSizes: a size of exactly 0 becomes 1).
TErrorCode RunSlicesWindow(TVolumeOpenSlicesDlg& dialog, TRawVolume& volume, bool zeroOneSizes)
{
  // The dialog borrows the volume for the length of exec only; the pointer is cleared straight
  // after.
  dialog.theVolume = &volume;
  const int result = dialog.exec();
  dialog.theVolume = nullptr;
  // An accepted dialog that left no valid data is treated like a cancel, so nothing below works on
  // an empty grid.
  if (result != QDialog::Accepted || !volume.HasValidData()) return EC_UserCancelled;
  TMatrix4d m = MatrixIdentity4x4D();
  // Elements 12 to 14 hold the translation. With 256 voxels along x the shift is -128, which puts
  // the middle of the grid at the origin.
  m[12] = -volume.xnum / 2.0;
  m[13] = -volume.ynum / 2.0;
  m[14] = -volume.znum / 2.0;
  volume.theMatrix = m;
  float sizes[3] = {dialog.xsize * 10, dialog.ysize * 10, dialog.zsize * 10};
  // A zero size would flatten the volume along that axis.
  if (zeroOneSizes)
    for (float& s : sizes)
      if (s == 0) s = 1;
  volume.Resize(sizes[0], sizes[1], sizes[2]);
  // The clip box stays one voxel inside the grid: 256 voxels have indices 0 to 255, and the box
  // runs from 1 to 254.
  volume.clip = {{{1, 1, 1}, {volume.xnum - 2.0, volume.ynum - 2.0, volume.znum - 2.0}}};
  // Last, because the bounds depend on the placement and size set above.
  volume.CalculateBoundingCoords();
  return EC_NoError;
}

}  // namespace

bool IsWholeVolumeFile(const std::string& fileName)
{
  static const char* const whole[] = {".hdr", ".img", ".dat", ".raw", ".gipl", ".nrrd", ".vol", ".nii", ".gz"};
  const std::string ext = LowerExtension(fileName);
  return std::any_of(std::begin(whole), std::end(whole), [&](const char* w) { return ext == w; });
}

TErrorCode LoadFromSlices(TRawVolume& volume, const std::string& aFileName, bool userMode)
{
  // A blank name is refused before any window is created.
  if (Trim(aFileName).empty()) return EC_Unknown;
  TWaitCursor wait;
  TVolumeOpenSlicesDlg dialog(QApplication::activeWindow());
  const fs::path file(aFileName);
  dialog.thePath = file.parent_path().string();
  int32_t first = 0, last = 0;
  // The two numbers are outputs the call requires; only the returned pattern is used here.
  dialog.theFilePat = NumberedNamePattern(file.filename().string(), first, last);
  dialog.theFileName = aFileName;
  dialog.modeResult = vom_volume;
  std::string name = file.filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  // Compared in upper case, so "dicomdir" is recognised too.
  dialog.modeSource = name == "DICOMDIR" ? vom_dicomdir : vom_file;
  dialog.modeCommand = userMode ? vom_user : vom_command;
  if (!userMode) {
    // A command asks nobody: what the window would say goes to the console, and its
    // questions are answered No.
    dialog.taskMessage = [](const QString& title, const QString& text, TTaskDialogIcon,
                            TTaskDialogCommonButtons buttons) {
      // A box offering Yes is a question and gets No without a console line; any other box is
      // posted and answered as closed.
      if (buttons & tcbYes) return int(mrNo);
      const QString line = text.isEmpty() ? title : title + " " + text;
      MainServices().PostToConsole(line.toStdString(), 1, -1);
      return int(mrClose);
    };
  }
  // Asked before the window fills the volume, which moves the one zero point with the
  // thresholds.
  const bool unsetLocalThresholds = LocalThresholdsUnset(volume);
  const TErrorCode code = RunSlicesWindow(dialog, volume, true);
  if (code != EC_NoError) return code;
  // Thresholds that were already set before the load are kept.
  if (unsetLocalThresholds) volume.ResetLocalThresholds(true);
  volume.SetDirty(false, d_ObjectLoaded, "");
  return EC_NoError;
}

TErrorCode LoadFromDICOMFolder(TRawVolume& volume, const std::string& aFolderName)
{
  TWaitCursor wait;
  TVolumeOpenSlicesDlg dialog(QApplication::activeWindow());
  dialog.thePath = aFolderName;
  dialog.modeResult = vom_volume;
  dialog.modeSource = vom_dicomFolder;
  // Passes false, so here a voxel size of zero reaches Resize unchanged.
  const TErrorCode code = RunSlicesWindow(dialog, volume, false);
  if (code == EC_NoError) volume.SetDirty(false, d_ObjectLoaded, "");
  return code;
}
