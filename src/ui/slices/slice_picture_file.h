#pragma once
// Writing the slice window's picture to a file, the format chosen by the extension.

#include <functional>
#include <optional>
#include <string>

#include "framework/widgets/jpg_options_dlg.h"
#include "platform/bitmap.h"

enum class TSlicePictureSave { Saved, UnknownExtension, WriteFailed };

// ".bmp", ".png", ".jpg" or ".jpeg" in any case. For JPEG askJpeg gives the quality and
// grey-scale choice; without one (the options cancelled) the writer's defaults are used.
// The file is written whole or not at all.
TSlicePictureSave SaveSlicePicture(
    const Bitmap& picture, const std::string& fileName,
    const std::function<std::optional<TJPGOptionsDlg::TJPEGChoice>()>& askJpeg);
