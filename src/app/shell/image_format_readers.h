#pragma once

struct TImageFormatReaders;

// Installs the readers of image/formats (TIFF, VIFF, CR2, DICOM, NNT) into the image
// commands' readers (the open patients' ImageReaders).
void InstallImageFormatReaders(TImageFormatReaders& readers);
