#include "image/formats/dicom_file_records.h"

void ClearDICOMFileInfo(TDCMInfoStruct& info)
{
  for (std::string* text :
       {&info.RecordTypeName, &info.FileName, &info.StudyDescription, &info.SeriesDescription,
        &info.PatientName, &info.PatientID, &info.StudyInstanceUID, &info.SeriesInstanceUID,
        &info.ManufacturerModelName, &info.SeriesNumber, &info.StackID})
    text->clear();
}
