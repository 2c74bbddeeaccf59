/*
 * Brings volumes into a patient from a single file, from slices or from a DICOM folder, reloads a
 * volume in place, tells why a load failed and picks starting thresholds. New volumes all go
 * through AddLoadedVolume, which reads, computes the histogram, inserts, selects and reports, in
 * that order. Until insertion the volume belongs to a local unique_ptr, so an earlier failure or
 * stop frees it and leaves the patient's records alone. Callers get null and an error code, which
 * the two dialog functions pass to ReportVolumeLoad.
 */
#include "app/objects/volume_open.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>

#include "app/commands/file_questions.h"
#include "app/commands/patient_open.h"
#include "app/objects/volume_slices.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/processing/auto_thresholds.h"
#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace fs = std::filesystem;

const char* const VolumeOpenFilter =
    "Volumes and slices|*.hdr;*.img;*.nii;*.nii.gz;*.dat;*.raw;*.gipl;*.nrrd;DICOMDIR;*.dcm;*.dic;*.jpg;*.jpeg;*.bmp;"
    "*.tif;*.tiff;*.png;*.viff|"
    "Analyze 7.5 files (*.hdr;*.img)|*.hdr;*.img|Nifti-1 files (*.nii)|*.nii|Nifti-1 gzip files "
    "(*.nii.gz)|*.nii.gz|DAT/RAW files (*.dat;*.raw)|*.dat;*.raw|GIPL files (*.gipl)|*.gipl|Nearly Raw "
    "Raster Data files (*.nrrd)|*.nrrd|"
    "DICOM slices (DICOMDIR;*.dcm;*.dic)|DICOMDIR;*.dcm;*.dic|"
    "Image slices (*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.viff)|*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.viff|"
    "All files (*.*)|*.*";

namespace {

// Spaces and control characters count as blank, and so does empty text, because all_of is true for
// an empty range. The unsigned char matters: as a signed char the byte 0xC3 would be -61 and pass
// for blank.
bool IsBlankLine(const std::string& text)
{
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

void Post(const std::string& line, uint8_t priority)
{
  MainServices().PostToConsole(line, priority, -1);
}

// The volume's transfer lookup from the transfer function, under the gauge; without a
// transfer function only the console's warning.
void ApplyTransferFunction(TRawVolume& volume)
{
  if (TransferWidgets.empty()) {
    ApplyTransferFunctionAfterLoad(volume);
    return;
  }
  const TGaugeScope gauge(" Applying transfer function... ", 0);
  ApplyTransferFunctionAfterLoad(volume);
}

}  // namespace

namespace {

// Creates a volume, fills it by load (which answers the code) and adds it to the patient:
// histograms (over its own window when resetWindow), selection, the console report and the
// transfer function. Null, with code saying why, when it did not load (EC_UserCancelled
// when the user stopped it). A load from a file alone runs off the user-interface thread
// (offThread); one that asks the user runs on it, before the run of the histograms.
TRawVolume* AddLoadedVolume(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                            bool resetWindow, bool offThread, TErrorCode& code,
                            const std::function<TErrorCode(TRawVolume&, TProgressGauge*)>& load)
{
  std::unique_ptr<TRawVolume> volume;
  try {
    volume = std::make_unique<TRawVolume>();
  } catch (const std::bad_alloc&) {
    Post("Could not create volume object.", 2);
    code = EC_NoMemory;
    return nullptr;
  }
  // A folder load passes an empty name, so neither the name nor the file name is set here.
  if (!fileName.empty()) {
    volume->name = fs::path(fileName).filename().string();
    volume->fileName = fileName;
  }
  // Turns exceptions into error codes, so that none leaves the load, whichever thread it runs on.
  // It is called exactly once: directly below, or inside the long run when offThread is set.
  const auto read = [&](TProgressGauge* gauge) {
    try {
      code = load(*volume, gauge);
    } catch (const std::bad_alloc&) {
      code = EC_NoMemory;
    } catch (const std::exception&) {
      code = EC_Unknown;
    }
    // A file of no known format reads nothing without saying so.
    if (code == EC_NoError && !volume->HasValidData()) code = EC_UnrecognizedFormat;
  };
  // A load that asks the user does so without the wait cursor; the rest runs under it.
  if (!offThread) {
    const TGaugeScope gauge(" Loading volume... ", 0);
    read(gauge.Bar());
  }
  const TWaitCursor wait;
  bool histogramFailed = false;
  bool stopped = false;
  // Nothing is taken unless the run says so.
  if (offThread) code = EC_Unknown;
  // A load that already failed on this thread skips the run and returns null below with its own
  // code.
  if (offThread || code == EC_NoError)
    RunLongProcess(
        [&](TLongProcessStruct& s) {
          if (offThread) read(s.gauge);
          if (code != EC_NoError) {
            // A stop by the user can also surface as a failed read. Asking here lets it be
            // reported as a cancellation instead of an error.
            stopped = !LongProcessGoOn();
            return;
          }
          // The window must be set before the histogram, which is computed over it.
          if (resetWindow) {
            volume->winMin = volume->origWinMin;
            volume->winMax = volume->origWinMax;
          }
          try {
            const TGaugeScope gauge(" Calculating histogram... ", 0);
            volume->CalculateHistogramForTransferFunct(gauge.Bar());
          } catch (const std::exception&) {
            histogramFailed = true;
          }
          // Asked again, because the user may have stopped during the histogram; a fully read
          // volume is then dropped too.
          stopped = !LongProcessGoOn();
        },
        {}, {.message = " Loading volume... ", .offThread = true});
  // Stopped, the volume is dropped: the patient is as it was.
  if (stopped) code = EC_UserCancelled;
  if (code != EC_NoError) return nullptr;
  if (histogramFailed) {
    Post("Could not create histogram of the volume. Loading aborted.", 2);
    code = EC_Unknown;
    return nullptr;
  }
  // Taken before the move, after which the unique_ptr is empty and the patient owns the record.
  TRawVolume* record = volume.get();
  // Kept aside so that the name can be put back once the record is among its siblings.
  const std::string name = record->name;
  try {
    patient.InsertChildLastPos(std::move(volume));
  } catch (const std::bad_alloc&) {
    // Memory ran out on the way: the half-added volume goes, the patient is as it was.
    patient.RemoveChildbyRef(record);
    Post("Could not add volume object to the patient.", 2);
    code = EC_Unknown;
    return nullptr;
  }
  // The file's name, unless another record of the patient has it.
  bool taken = false;
  // The record itself is skipped, or it could block its own name. When "head.nii" is loaded twice,
  // the first keeps that name, and the second finds it taken and stays with the name it has after
  // insertion.
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    taken = taken || (patient.Child(i) != record && patient.Child(i)->name == name);
  if (!taken) record->name = name;
  open.SetSelected(&patient, record);
  // Pixel sizes are in tenths of a millimetre, hence the division by 10 below: 256 voxels of 9.4
  // give 2406.4, printed as 240.6 mm.
  const vector3 pixel = record->PixelSize();
  Post(
      Format("Loaded Volume from file \"%s\". Voxels: %d x %d x %d. Size (mm): %.1f x %.1f x %.1f.",
             {record->fileName, int32_t(record->xnum), int32_t(record->ynum), int32_t(record->znum),
              record->xnum * double(pixel[0]) / 10, record->ynum * double(pixel[1]) / 10,
              record->znum * double(pixel[2]) / 10}),
      0);
  // A limit of 0 or less turns the check off. The longest axis decides: with a limit of 2048, a
  // volume of 512 x 512 x 3000 gets the warning but is kept.
  if (Max3DTextureSize > 0 &&
      std::max({record->xnum, record->ynum, record->znum}) > Max3DTextureSize)
    Post(Format("The volume is larger than the largest 3D texture of the graphics adapter (%d "
                "voxels along an axis): GPU rendering cannot hold it whole.",
                {Max3DTextureSize}),
         1);
  ApplyTransferFunction(*record);
  return record;
}

}  // namespace

TRawVolume* AddVolumeFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              bool interactive, TErrorCode& code)
{
  Post(Format("Loading file: %s ...", {fileName}), 0);
  // A file that holds a whole volume needs no questions and can be read off the user-interface
  // thread; slices may need the user, so they are read on the calling thread. interactive also
  // decides whether the window is reset before the histogram.
  const bool whole = IsWholeVolumeFile(fileName);
  return AddLoadedVolume(open, patient, fileName, interactive, whole, code,
                         [&](TRawVolume& volume, TProgressGauge* bar) {
                           return whole ? volume.LoadFromFile(fileName, bar)
                                        : LoadFromSlices(volume, fileName, interactive);
                         });
}

bool VolumeOpenDICOMFolder(TOpenPatients& open, TFileQuestions& ask, const std::function<bool()>& newPatient)
{
  std::string& start = open.OpenFolders.volumes;
  if (start.empty()) start = ImagePath;
  const std::string folder = ask.PickFolder("Select folder containing DICOM files", start);
  if (folder.empty()) return false;
  // Called only after a folder was chosen, so cancelling the dialog creates no patient. Its answer
  // is not used; what counts is whether there is a current patient afterwards.
  if (!open.CurrentPatient && newPatient) newPatient();
  if (!open.CurrentPatient) return false;
  Post(Format("Loading from folder: %s ...", {folder}), 0);
  TErrorCode code = EC_NoError;
  // The window is not reset here, so the histogram uses the one the folder load leaves.
  const TRawVolume* volume = AddLoadedVolume(
      open, *open.CurrentPatient, "", false, false, code,
      [&](TRawVolume& v, TProgressGauge*) { return LoadFromDICOMFolder(v, folder); });
  if (!volume) {
    ReportVolumeLoad(code, folder, ask);
    return false;
  }
  return true;
}

bool ReloadVolume(TRawVolume& aVol, TFileQuestions& ask)
{
  const TWaitCursor wait;
  try {
    // A placed volume keeps its place: readers that place a new volume must not do it again.
    const TMatrix4d placed = aVol.theMatrix;
    TErrorCode code = EC_NoError;
    {
      const TGaugeScope gauge(" Loading volume... ", 0);
      code = aVol.LoadFromFile(aVol.fileName, gauge.Bar());
    }
    // An identity matrix counts as not placed, so the placement made by the reader stays. This
    // comes before the test of the code, so a placed volume keeps its position even when the
    // reload returns an error.
    if (placed != MatrixIdentity4x4D()) aVol.theMatrix = placed;
    if (code != EC_NoError) {
      ask.Message("Error during volume loading. Loading aborted.", "", true);
      return false;
    }
    {
      const TGaugeScope gauge(" Calculating histogram... ", 0);
      aVol.CalculateHistogramForTransferFunct(gauge.Bar());
    }
    ApplyTransferFunction(aVol);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Success is silent and a cancellation gets a plain console line. Every other code posts the
// general error; unknown formats and files that cannot be read add a message box with likely
// causes, and lack of memory adds a second console line. Codes without a branch, such as
// EC_Unknown, end with the general line.
void ReportVolumeLoad(TErrorCode code, const std::string& fileName, TFileQuestions& ask)
{
  if (code == EC_NoError) return;
  if (code == EC_UserCancelled) {
    Post("Loading cancelled.", 0);
    return;
  }
  // Every failure is told, also a file that could not be read or memory that ran out.
  Post("Error during volume loading. Loading aborted.", 2);
  const std::string title =
      Format("Could not read data from file: %s", {fs::path(fileName).filename().string()});
  if (code == EC_UnrecognizedFormat)
    ask.Message(
        title,
        "Possible reasons for this error:\r\n- File format is not one of the supported types\r\n- "
        "Data are corrupt",
        false);
  else if (code == EC_FileOpenReadError || code == EC_FileLoadError || code == EC_FileNotFound)
    ask.Message(title,
                "Possible reasons for this error:\r\n- File was renamed or deleted and could not "
                "be found\r\n- "
                "You do not have access permission to this file\r\n- Another programme is using "
                "the file and "
                "has blocked access\r\n",
                false);
  else if (code == EC_NoMemory)
    Post(Format("Not enough memory to load volume from file \"%s\".", {fileName}), 2);
}

void AutoVolThreshold(TRawVolume& aVol, int32_t clusters)
{
  // Otsu's method needs at least two classes: a setting of 1 becomes 2, and 9 becomes 4.
  clusters = std::clamp(clusters, 2, 4);
  T1DIntegerArray histogram, thresholds;
  aVol.CalcWideHistoWindow(histogram);
  OtsuThresholds(histogram, clusters, thresholds);
  if (thresholds.empty()) return;
  // Thresholds are bins counted from the lower end of the window, one bin per grey value, so
  // adding winMin turns them into voxel values: bin 1150 with winMin -1000 gives 150.
  aVol.volThresholds[0] = thresholds[0] + aVol.winMin;
  // At most two thresholds are kept. Two classes leave the second one untouched, and four classes
  // yield three thresholds, of which the last is not used.
  if (clusters > 2 && thresholds.size() > 1) aVol.volThresholds[1] = thresholds[1] + aVol.winMin;
}

bool VolumeMainOpen(TOpenPatients& open, TFileQuestions& ask,
                    const std::function<bool()>& newPatient)
{
  std::string& folder = open.OpenFolders.volumes;
  if (folder.empty()) folder = ImagePath;
  const std::string file =
      ask.OpenFile("Select volume file or any of the slice files", folder, "", VolumeOpenFilter);
  if (file.empty()) return false;
  // Stored before loading, so the next dialog opens in this folder even if the file turns out to
  // be unusable.
  folder = fs::path(file).parent_path().string();
  if (!open.CurrentPatient && newPatient) newPatient();
  if (!open.CurrentPatient) return false;
  TErrorCode code = EC_NoError;
  TRawVolume* volume = AddVolumeFromFile(open, *open.CurrentPatient, file, true, code);
  if (!volume) {
    ReportVolumeLoad(code, file, ask);
    return false;
  }
  // Automatic thresholds are set only on this path; volumes from a DICOM folder or from
  // LoadVolumeObject do not get them here.
  if (GeneralSettings.volumeThresholdOnLoadAuto)
    AutoVolThreshold(*volume, GeneralSettings.volumeThresholdOnLoadClasses);
  return true;
}

TRawVolume* LoadVolumeObject(TOpenPatients& open, TQXPatient* thePatient,
                             const std::string& theFileName)
{
  if (!thePatient || IsBlankLine(theFileName)) return nullptr;
  TErrorCode code = EC_NoError;
  // Loads without interaction and without resetting the window. The error code stays local, so the
  // caller learns of a failure only by null and no message box is shown from here.
  return AddVolumeFromFile(open, *thePatient, theFileName, false, code);
}
