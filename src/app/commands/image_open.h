#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/image_format_readers.h"
#include "framework/return_struct.h"
#include "framework/vector_types.h"

class TFileQuestions;
class TOpenPatients;
class TQXPatient;
class TRawImage;

// The image commands read the settings "BMP Scale X", "BMP Scale Y", "DICOM Window
// Adjust" and "DICOM Patient Data" (0 never, 1 ask, 2 always) from `GeneralSettings`.

// Copies every value the file holds into the patient (name and ID through their setters).
void UpdateAllData(TQXPatient& thePat, const TDicomPatientData& data);

// Asks whether to take a DICOM file's patient data; the answer may clear flags of values
// the user does not want. Null: the data is never taken in mode 1.
using TDicomUpdateQuestion = std::function<bool(const TQXPatient&, TDicomPatientData&)>;

// A new image record from a whole file's bytes, the reader chosen by the extension (with
// its dot, any case): BMP, PGM, RAW (imaging plate), PNG (16-bit grey and colour at their
// depth), JPG/JPEG through our readers, TIF/TIFF/CR2/VIFF through the given readers;
// every other extension tries their DICOM, then NNT reader. Pixel size from DICOM spacing,
// else "BMP Scale X/Y". DICOM patient data goes into `patient` (by "DICOM Patient Data")
// only once the image has been read. Null with errorCode set when nothing was read.
// frame: the frame (0-based) of a multi-frame DICOM file.
std::unique_ptr<TRawImage> CreateRawImageFromStream(const TImageFormatReaders& readers,
                                                    std::string_view bytes,
                                                    const std::string& fileType,
                                                    TErrorCode& errorCode, TQXPatient* patient,
                                                    const TDicomUpdateQuestion& askDicom,
                                                    int32_t frame = 0);

// Reads one file into a new image appended to the current patient and selects it, with
// the open patients' readers.
TErrorCode LoadDigBitmapFileName(TOpenPatients& open, const std::string& aFileName,
                                 const TDicomUpdateQuestion& askDicom, int32_t frame = 0);

// The console line of one file's result ("" for success without a selected image), and
// its priority.
std::string ImageLoadLine(TErrorCode code, const std::string& aFileName, const TQXPatient* patient,
                          uint8_t& priority);

// "Open Image...": picks files, makes a patient when none is current (newPatient, which
// returns false when it made none), reads each file and reports each on the console. A
// file named DICOMDIR goes to the open patients' DICOMDIR reader instead.
// False when cancelled or no patient.
bool LoadDigBitmap(TOpenPatients& open, TFileQuestions& ask,
                   const std::function<bool()>& newPatient, const TDicomUpdateQuestion& askDicom);

// Replaces the pixels of an image from the file its fileName names (no pixel size, no
// patient data, no NNT fallback). Failures are shown through ask (when given); the image
// then keeps its pixels and the result is false.
bool LoadRawImageFromFile(const TImageFormatReaders& readers, TRawImage& aRawImage,
                          TFileQuestions* ask);
