/*
 * Maps the upper-cased file extension to an image format, asks for JPEG options only when that
 * format needs them, and turns an exception from the writer into a result code.
 */
#include "ui/slices/slice_picture_file.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

TSlicePictureSave SaveSlicePicture(
    const Bitmap& picture, const std::string& fileName,
    const std::function<std::optional<TJPGOptionsDlg::TJPEGChoice>()>& askJpeg)
{
  std::string ext = std::filesystem::path(fileName).extension().string();
  // The unsigned char parameter matters: std::toupper is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  ImageSaveOptions options;
  options.keepAlpha = false;
  ImageFileFormat format;
  if (ext == ".BMP") {
    format = ImageFileFormat::BMP;
  } else if (ext == ".PNG") {
    format = ImageFileFormat::PNG;
  } else if (ext == ".JPG" || ext == ".JPEG") {
    format = ImageFileFormat::JPEG;
    if (const auto choice = askJpeg()) {
      options.jpegQuality = choice->quality;
      options.jpegGrayscale = choice->grayscale;
    }
  } else {
    // Returns before the write, so an unknown extension leaves an existing file untouched.
    return TSlicePictureSave::UnknownExtension;
  }
  try {
    picture.SaveToFile(fileName, format, options);
  } catch (const std::exception&) {
    return TSlicePictureSave::WriteFailed;
  }
  return TSlicePictureSave::Saved;
}
