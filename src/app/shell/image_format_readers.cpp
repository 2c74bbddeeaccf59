#include "app/shell/image_format_readers.h"

#include <QApplication>
#include <filesystem>

#include "app/state/image_format_readers.h"
#include "image/formats/image_readers.h"
#include "math/text/text_helpers.h"
#include "ui/volume_open/volume_open_dialog.h"

void InstallImageFormatReaders(TImageFormatReaders& readers)
{
  readers.byExtension = [](std::string_view bytes, const std::string& ext, TRawImage& image) {
    return ReadImageByExtension(bytes, ext, image);
  };
  readers.dicom = [](std::string_view bytes, TRawImage& image, TDicomImageInfo& info,
                     int32_t frame) {
    TDicomImageFileInfo found;
    if (!ReadDicomImage(bytes, image, found, nullptr, frame)) return false;
    const TDicomDataHeader& p = found.patient;
    info.patientDataRead = found.patientDataRead;
    info.patient = {.nameFlag = p.PatientNameFlag,
                    .idFlag = p.PatientIDFlag,
                    .sexFlag = p.PatientSexFlag,
                    .dobFlag = p.PatientDOBFlag,
                    .name = p.PatientName,
                    // The blank that pads an odd-length ID to an even length is no part
                    // of the ID a patient takes.
                    .id = Trim(p.PatientID),
                    .female = p.PatientSex,
                    .dob = p.PatientDOB};
    info.hasPixelSpacing = found.hasPixelSpacing;
    info.spacingX = found.spacingX;
    info.spacingY = found.spacingY;
    info.hasWindow = found.hasWindow;
    info.windowCentre = found.windowCentre;
    info.windowWidth = found.windowWidth;
    return true;
  };
  readers.nnt = [](std::string_view bytes, TRawImage& image) {
    return ReadNntImage(bytes, image);
  };
  readers.dicomDir = [](const std::string& dicomDirFile) {
    TVolumeOpenSlicesDlg dialog(QApplication::activeWindow());
    dialog.thePath = std::filesystem::path(dicomDirFile).parent_path().string();
    dialog.theFileName = dicomDirFile;
    dialog.modeSource = vom_dicomdir;
    dialog.modeResult = vom_image;
    if (dialog.exec() != QDialog::Accepted) return TDicomDirPick();
    return TDicomDirPick{dialog.selectedFile, dialog.selectedFrame};
  };
}
