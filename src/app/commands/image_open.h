#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/return_struct.h"
#include "framework/vector_types.h"

class TFileQuestions;
class TOpenPatients;
class TQXPatient;
class TRawImage;

// Patient data a DICOM file carried; each flag says whether the file held the value.
struct TDicomPatientData {
  bool nameFlag = false, idFlag = false, sexFlag = false, dobFlag = false;
  std::string name, id;
  bool female = false;
  double dob = 0;  // TDateTime
};

// What a DICOM reader found besides the samples.
struct TDicomImageInfo {
  bool patientDataRead = false;
  TDicomPatientData patient;
  bool hasPixelSpacing = false;
  double spacingX = 0, spacingY = 0;  // tenths of a millimetre
  bool hasWindow = false;
  int32_t windowCentre = 0, windowWidth = 0;
};

// Readers that live with the image file formats and are installed by their owner at
// start. Each fills the image's samples, format, width and height from the whole file and
// answers false when the bytes are not its format. Empty readers read nothing.
struct TImageFormatReaders {
  // ".TIF", ".TIFF", ".CR2" and ".VIFF" files; the extension in capitals.
  std::function<bool(std::string_view bytes, const std::string& ext, TRawImage& image)>
      byExtension;
  // Frame 0 of a DICOM file with its pixels (bits per sample rounded up to whole bytes).
  std::function<bool(std::string_view bytes, TRawImage& image, TDicomImageInfo& info)> dicom;
  // The fallback for files no other reader takes.
  std::function<bool(std::string_view bytes, TRawImage& image)> nnt;
  // An image picked out of a DICOMDIR (the open-slices dialog), added to the patient and
  // selected; false when none was.
  std::function<bool(const std::string& fileName, TQXPatient& patient)> dicomDir;
};
TImageFormatReaders& ImageFormatReaders();

// The image commands read the settings "BMP Scale X", "BMP Scale Y", "DICOM Window
// Adjust" and "DICOM Patient Data" (0 never, 1 ask, 2 always) from `GeneralSettings`.

// Copies every value the file holds into the patient (name and ID through their setters).
void UpdateAllData(TQXPatient& thePat, const TDicomPatientData& data);

// Asks whether to take a DICOM file's patient data; the answer may clear flags of values
// the user does not want. Null: the data is never taken in mode 1.
using TDicomUpdateQuestion = std::function<bool(const TQXPatient&, TDicomPatientData&)>;

// A new image record from a whole file's bytes, the reader chosen by the extension (with
// its dot, any case): BMP, PGM, RAW (imaging plate), PNG (16-bit grey and colour at their
// depth), JPG/JPEG through our readers, TIF/TIFF/CR2/VIFF through the installed reader;
// every other extension tries DICOM, then NNT. Pixel size from DICOM spacing, else "BMP Scale X/Y". DICOM patient data goes into
// `patient` (by "DICOM Patient Data") only once the image has been read. Null with
// errorCode set when nothing was read.
std::unique_ptr<TRawImage> CreateRawImageFromStream(std::string_view bytes,
                                                    const std::string& fileType,
                                                    TErrorCode& errorCode, TQXPatient* patient,
                                                    const TDicomUpdateQuestion& askDicom);

// Reads one file into a new image appended to the current patient and selects it.
TErrorCode LoadDigBitmapFileName(TOpenPatients& open, const std::string& aFileName,
                                 const TDicomUpdateQuestion& askDicom);

// The console line of one file's result ("" for success without a selected image), and
// its priority.
std::string ImageLoadLine(TErrorCode code, const std::string& aFileName, const TQXPatient* patient,
                          uint8_t& priority);

// "Open Image...": picks files, makes a patient when none is current (newPatient, which
// returns false when it made none), reads each file and reports each on the console. A
// file named DICOMDIR goes to the installed DICOMDIR reader instead.
// False when cancelled or no patient.
bool LoadDigBitmap(TOpenPatients& open, TFileQuestions& ask,
                   const std::function<bool()>& newPatient, const TDicomUpdateQuestion& askDicom);

// Replaces the pixels of an image from the file its fileName names (no pixel size, no
// patient data, no NNT fallback). Failures are shown through ask (when given); the image
// then keeps its pixels and the result is false.
bool LoadRawImageFromFile(TRawImage& aRawImage, TFileQuestions* ask);
