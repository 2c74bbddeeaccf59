#pragma once
// The image page of the Create panel: new images from a picture of the 3D view, as a
// composite of a patient's visible images, and from a slice of a volume.

#include <cstdint>
#include <optional>
#include <string>

class Bitmap;
class TOpenPatients;
class TQXPatient;
class TRawImage;
class TRawVolume;

// The size and resolution fields of "Create from 3D display" kept consistent. The 3D
// view is W x H pixels and shows a world width h and height r (world units of 0.1 mm,
// 254 to an inch).
struct TImageSizeFields {
  int32_t x = 0, y = 0, resolution = 0;
};
// The changed field (tag 0 resolution, 1 width, 2 height) holds value (its magnitude is
// taken); the others follow it. The changed field keeps what was typed.
TImageSizeFields ImageSizeFollow(int32_t tag, int32_t value, TImageSizeFields fields, int32_t W,
                                 int32_t H, double h, double r);
// The picture's size: the typed width (height at the view's aspect), else the typed
// height, else the view's size. Texts that are not positive integers count as empty.
std::pair<int32_t, int32_t> ImageSizeFrom3D(const std::string& xText, const std::string& yText,
                                            int32_t W, int32_t H);

// A new image of the patient holding picture, pixelSize world units a pixel in x and y,
// named name, rendered and selected.
TRawImage* ImageCreateFromPicture(TOpenPatients& open, TQXPatient& patient, const Bitmap& picture,
                                  double pixelSize, const std::string& name);
// The patient's visible images combined pixel by pixel in their own grids over the first
// one's size, by average or (minimum) the smallest channel; a new image in the first
// one's place, selected. Null, nothing added, without a visible image.
TRawImage* ImageCreateComposite(TOpenPatients& open, TQXPatient& patient, bool minimum,
                                const std::string& name);
// Slice sliceIndex of plane (0 x, 1 y, 2 z) of volume as a new grey image, selected.
TRawImage* ImageCreateVolSlice(TOpenPatients& open, TQXPatient& patient, const TRawVolume& volume,
                               int32_t sliceIndex, int32_t plane, const std::string& name);
