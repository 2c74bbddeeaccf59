#pragma once

// Installs the readers of image/formats (TIFF, VIFF, CR2, DICOM, NNT) behind the image
// commands' reader seam (ImageFormatReaders), once at program start.
void InstallImageFormatReaders();
