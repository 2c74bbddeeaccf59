/*
 * Reads image files into TRawImage records, either as new images of the current patient or as a
 * reload of an existing record. For opening, LoadDigBitmap asks for the files and turns a DICOMDIR
 * into one picked file, LoadDigBitmapFileName maps a file and adds the result to the patient, and
 * CreateRawImageFromStream decodes, draws and scales it. LoadRawImageFromFile shares the decoding
 * in ReadPixels but replaces just the pixel data. In both paths a width or height of 0 after
 * decoding means the format was not recognized.
 */
#include "app/commands/image_open.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

#include "app/commands/file_questions.h"
#include "app/commands/patient_open.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/files/mapped_file.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s)
{
  // toupper is defined for unsigned char values; a negative char from a non-ASCII name must not
  // reach it directly.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A PNG, BMP or JPEG picture; raises when the bytes are none.
void ReadPicture(std::string_view bytes, TRawImage& image)
{
  Bitmap picture;
  picture.LoadFromMemory(bytes.data(), bytes.size());
  image.GetBitsFromBitmap(&picture);
}

// The file's bytes for one read; null when it cannot be opened or read.
std::unique_ptr<MappedFile> OpenImageFile(const std::string& fileName)
{
  // EStreamError alone becomes null; another exception passes on to the caller.
  try {
    return std::make_unique<MappedFile>(fileName);
  } catch (const EStreamError&) {
    return nullptr;
  }
}

// Takes a DICOM file's window levels when the setting asks for them.
void TakeWindow(TRawImage& image, const TDicomImageInfo& info)
{
  if (!info.hasWindow || !GeneralSettings.dicomWindowAdjust) return;
  // A centre of 40 and a width of 400 give the window -160 to 240. The working pair starts equal
  // to the file's own.
  image.origWinMin = info.windowCentre - info.windowWidth / 2;
  image.origWinMax = info.windowCentre + info.windowWidth / 2;
  image.winMin = image.origWinMin;
  image.winMax = image.origWinMax;
}

// The pixels of a file by its extension (ext in capitals); the reload reads RAW and CR2
// files with their own readers as the opening does.
// fullOpen: opening a new image (NNT as the last fallback), else reloading one.
void ReadPixels(const TImageFormatReaders& readers, std::string_view bytes, const std::string& ext,
                TRawImage& image, bool fullOpen, TDicomImageInfo& info, bool& dicomRead,
                int32_t frame = 0)
{
  // Set again just in the DICOM branch; callers use info only when this comes back true.
  dicomRead = false;
  if (ext == ".BMP" || ext == ".PNG" || ext == ".JPG" || ext == ".JPEG") {
    // PNG files of 16-bit grey or colour keep their depth; the rest are pictures.
    if (ext != ".PNG" || !image.LoadDeepPNG(bytes)) ReadPicture(bytes, image);
    return;
  }
  if (ext == ".PGM" || ext == ".RAW") {
    // The stream needs its own string, so the file's bytes are held a second time while these two
    // formats are read.
    MemoryStream stream{std::string(bytes)};
    if (ext == ".PGM")
      image.LoadFromStreamPGM(stream);
    else
      image.LoadFromStreamAgfaRAW(stream);
    return;
  }
  if (ext == ".TIF" || ext == ".TIFF" || ext == ".VIFF" || ext == ".CR2") {
    // Without a reader the image stays untouched, and the callers find its size still 0.
    if (readers.byExtension) readers.byExtension(bytes, ext, image);
    return;
  }
  // Any extension not handled above, or none at all, is tried as DICOM first; NNT follows when
  // that fails and a new image is being opened.
  if (readers.dicom && readers.dicom(bytes, image, info, frame)) {
    dicomRead = true;
    TakeWindow(image, info);
    return;
  }
  if (fullOpen && readers.nnt) readers.nnt(bytes, image);
}

}  // namespace

void UpdateAllData(TQXPatient& thePat, const TDicomPatientData& data)
{
  // A field is overwritten when the file supplied it; otherwise the patient keeps the present
  // value.
  if (data.nameFlag) thePat.SetName(data.name);
  if (data.idFlag) thePat.SetID(data.id);
  if (data.sexFlag) thePat.Sex = data.female;
  if (data.dobFlag) thePat.DateOfBirth = data.dob;
}

// Returns the image with EC_NoError, or null with the reason in errorCode; exceptions derived from
// std::exception do not leave it. patient may be null, and then the file's patient data is passed
// over.
std::unique_ptr<TRawImage> CreateRawImageFromStream(
    const TImageFormatReaders& readers, std::string_view bytes, const std::string& fileType,
    TErrorCode& errorCode, TQXPatient* patient, const TDicomUpdateQuestion& askDicom, int32_t frame)
{
  try {
    auto image = std::make_unique<TRawImage>();
    TDicomImageInfo info;
    bool dicomRead = false;
    ReadPixels(readers, bytes, Upper(fileType), *image, true, info, dicomRead, frame);
    if (image->width == 0 || image->height == 0) {
      errorCode = EC_UnrecognizedFormat;
      return nullptr;
    }
    // Patient data is taken only from a file whose image could be read.
    if (dicomRead && info.patientDataRead && patient) {
      // Mode 2 takes the data without asking, mode 1 after a yes, other values not at all. With
      // mode 1 and an empty askDicom nothing is taken.
      const int32_t mode = GeneralSettings.dicomPatientData;
      TDicomPatientData data = info.patient;
      if (mode == 2 || (mode == 1 && askDicom && askDicom(*patient, data))) {
        UpdateAllData(*patient, data);
        patient->SetDirty(true, d_ChangedProperties, "");
        MainServices().UpdateIconArea();
      }
    }
    image->DrawToBitmap(&image->RI_bitmap);
    image->PrepareTexture();
    if (dicomRead && info.hasPixelSpacing)
      image->Resize(static_cast<float>(info.spacingX), static_cast<float>(info.spacingY), 1.0f);
    else
      image->Resize(static_cast<float>(GeneralSettings.bmpScaleX),
                    static_cast<float>(GeneralSettings.bmpScaleY), 1.0f);
    errorCode = EC_NoError;
    return image;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it must be caught first to be reported as lack of
    // memory.
    errorCode = EC_NoMemory;
  } catch (const std::exception&) {
    errorCode = EC_Unknown;
  }
  return nullptr;
}

TErrorCode LoadDigBitmapFileName(TOpenPatients& open, const std::string& aFileName,
                                 const TDicomUpdateQuestion& askDicom, int32_t frame)
{
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return EC_Unknown;
  // A path that ends in a separator, such as "scans/", has no file name and is refused before any
  // opening is tried.
  if (aFileName.empty() || fs::path(aFileName).filename().empty()) return EC_FileNameNotValid;
  const std::unique_ptr<MappedFile> file = OpenImageFile(aFileName);
  if (!file) return EC_FileLoadError;
  TErrorCode code = EC_NoError;
  std::unique_ptr<TRawImage> image = CreateRawImageFromStream(
      open.ImageReaders, file->Bytes(), fs::path(aFileName).extension().string(), code, patient,
      askDicom, frame);
  // Checked after decoding, since the mapped bytes are used until then, and before the decoder's
  // code, so a file that changed underneath is reported as a load error even if an image came out.
  if (!file->Intact()) return EC_FileLoadError;
  if (!image) return code;
  TRawImage* record = image.get();
  record->fileName = aFileName;
  record->isExternal = true;
  patient->InsertChildLastPos(std::move(image));
  open.SetSelected(patient, record);
  // A freshly loaded image equals its file, so it starts as unchanged.
  record->SetDirty(false, d_ObjectLoaded, "");
  return EC_NoError;
}

std::string ImageLoadLine(TErrorCode code, const std::string& aFileName, const TQXPatient* patient,
                          uint8_t& priority)
{
  // Failures share priority 2; success lowers it to 0.
  priority = 2;
  switch (code) {
    case EC_NoError: {
      priority = 0;
      // The size is taken from the selected image, which is the loaded one because
      // LoadDigBitmapFileName selects it. Call this before the selection changes.
      const auto* image =
          patient ? dynamic_cast<const TRawImage*>(patient->GetSelectedImage()) : nullptr;
      if (!image) return {};
      return "Loaded image from file \"" + aFileName +
             "\". Size:  " + std::to_string(image->width) + " x " + std::to_string(image->height) +
             " pixels.";
    }
    case EC_NoMemory: return "Not enough memory to load image from file " + aFileName;
    case EC_UnrecognizedFormat: return "Unrecognized image format in file " + aFileName;
    case EC_FileNameNotValid: return "File name error. Could not find file \"" + aFileName + "\"";
    default: return "Error loading file " + aFileName;
  }
}

bool LoadDigBitmap(TOpenPatients& open, TFileQuestions& ask,
                   const std::function<bool()>& newPatient, const TDicomUpdateQuestion& askDicom)
{
  // A reference into the open patients' state: assigning the chosen folder below makes the next
  // dialog start there, even when no patient is opened afterwards.
  std::string& initialFolder = open.OpenFolders.images;
  if (initialFolder.empty()) initialFolder = ImagePath;
  const std::vector<std::string> files = ask.OpenFiles(
      "Select file", initialFolder,
      "All (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.viff;*.pgm;*.cr2;*.raw;*.dcm;DICOMDIR)|*.jpg;*."
      "jpeg;*.bmp;*.png;*.tif;*.tiff;*.viff;*.pgm;*.cr2;*.raw;*.dcm;DICOMDIR|JPEG Image files "
      "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png|TIFF files "
      "(*.tif, *.tiff)|*.tif;*.tiff|Khoros VIFF files (*.viff)|*.viff|PGM files "
      "(*.pgm)|*.pgm|Canon "
      "Raw files (*.CR2)|*.cr2|Agfa Raw files (*.raw)|*.raw|DICOM files (*.dcm;DICOMDIR)|*.dcm;"
      "DICOMDIR|All files (*.*)|*.*");
  if (files.empty()) return false;
  initialFolder = fs::path(files.front()).parent_path().string();
  if (!open.CurrentPatient && newPatient) newPatient();
  // CurrentPatient decides, not the answer of newPatient, so a refused or absent question ends
  // here.
  if (!open.CurrentPatient) return false;
  // file is a copy because a DICOMDIR entry is replaced by the path picked in it, which the
  // messages then name.
  for (std::string file : files) {
    bool picked = false;
    int32_t frame = 0;
    if (Upper(fs::path(file).filename().string()) == "DICOMDIR") {
      const auto& dicomDir = open.ImageReaders.dicomDir;
      if (!dicomDir) {
        MainServices().PostToConsole("Unrecognized image format in file " + file, 2, -1);
        continue;
      }
      // The image picked in the directory (the frame picked of a multi-frame file) is read
      // as any image file, without asking about the patient data it carries.
      const TDicomDirPick pick = dicomDir(file);
      // An empty pick skips this entry; the other chosen files are still loaded.
      if (pick.file.empty()) continue;
      file = pick.file;
      frame = pick.frame;
      picked = true;
    }
    TErrorCode code = EC_NoError;
    {
      const TWaitCursor wait;
      // For a picked file the empty question suppresses the asking of mode 1, while mode 2 still
      // takes the patient data.
      code = LoadDigBitmapFileName(open, file, picked ? TDicomUpdateQuestion() : askDicom, frame);
    }
    uint8_t priority = 0;
    const std::string line = ImageLoadLine(code, file, open.CurrentPatient, priority);
    if (!line.empty()) MainServices().PostToConsole(line, priority, -1);
  }
  // True tells that files were chosen and a patient was there; files that failed are reported in
  // the console only.
  return true;
}

bool LoadRawImageFromFile(const TImageFormatReaders& readers, TRawImage& aRawImage,
                          TFileQuestions* ask)
{
  const std::string& file = aRawImage.fileName;
  const TWaitCursor wait;
  try {
    const std::unique_ptr<MappedFile> bytes = OpenImageFile(file);
    // The thrown texts are not shown: they lead to the common handler below, which gives one
    // general message.
    if (!bytes) throw std::runtime_error("read");
    // Decoding goes into a separate record, so a failed read leaves the old pixels in place.
    TRawImage fresh;
    TDicomImageInfo info;
    bool dicomRead = false;
    ReadPixels(readers, bytes->Bytes(), Upper(fs::path(file).extension().string()), fresh, false,
               info, dicomRead);
    if (!bytes->Intact()) throw std::runtime_error("cut short while read");
    if (fresh.width == 0 || fresh.height == 0) throw std::runtime_error("empty");
    // Size, sample count, depth and float flag describe the buffer and must change together with
    // it. The matrix is not assigned, so the image keeps its place and scale in the scene.
    aRawImage.theBits = std::move(fresh.theBits);
    aRawImage.width = fresh.width;
    aRawImage.height = fresh.height;
    aRawImage.SamplesPerPixel = fresh.SamplesPerPixel;
    aRawImage.BitsPerSample = fresh.BitsPerSample;
    aRawImage.dataFormatFloat = fresh.dataFormatFloat;
    // Without a window from the file, or with the setting off, the record keeps the window it has.
    if (dicomRead && info.hasWindow && GeneralSettings.dicomWindowAdjust) {
      aRawImage.winMin = aRawImage.origWinMin = fresh.origWinMin;
      aRawImage.winMax = aRawImage.origWinMax = fresh.origWinMax;
    }
    aRawImage.DrawToBitmap(&aRawImage.RI_bitmap);
    aRawImage.PrepareTexture();
    aRawImage.SetDirty(false, d_ObjectLoaded, "");
    return true;
  } catch (const std::bad_alloc&) {
    // ask may be null; the failure then shows only in the false returned.
    if (ask) ask->Message("Not enough memory to load image from file " + file, "", true);
  } catch (const std::exception&) {
    if (ask) ask->Message("Error loading image.", "", true);
  }
  return false;
}
