/*
 * Makes image records from a ready picture, from a patient's visible images or from a volume
 * slice, and works out picture sizes for the page. The three creators add the record to the
 * patient, fill its pixels and end in Show, which draws its bitmap, prepares the texture and
 * selects it. The size functions are pure arithmetic and touch no record.
 */
#include "app/objects/image_create.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr double UnitsPerInch = 254;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double v)
{
  return int32_t(std::nearbyint(v));
}

std::optional<int32_t> PositiveInteger(const std::string& text)
{
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Text left after the number is refused, so "12px" gives nothing. The upper limit also catches
  // values that strtol clamps on overflow and keeps the cast within 32 bits.
  if (*end != '\0' || v <= 0 || v > 1000000) return std::nullopt;
  return int32_t(v);
}

TRawImage* AddImage(TQXPatient& patient, const Bitmap& picture, const std::string& name)
{
  auto* image = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
  image->GetBitsFromBitmap(&picture);
  image->name = name;
  return image;
}

// Call this last, after the pixels and size are set, because the bitmap is drawn from them.
void Show(TOpenPatients& open, TQXPatient& patient, TRawImage& image)
{
  image.DrawToBitmap(&image.RI_bitmap);
  image.PrepareTexture();
  open.SetSelected(&patient, &image);
}

}  // namespace

// For a view of 800 x 400 pixels showing 2540 x 1270 units (10 x 5 inches), resolution 100 gives
// 1000 x 500. Typing width 1000 gives height 500 and resolution 100, and typing height 500 leads
// to the same set.
TImageSizeFields ImageSizeFollow(int32_t tag, int32_t value, TImageSizeFields fields, int32_t W,
                                 int32_t H, double h, double r)
{
  const double v = std::abs(value);
  const double e = double(W) / double(H);
  switch (tag) {
    case 0:
      fields.resolution = value;
      if (v != 0) {
        fields.x = RoundEven(h / UnitsPerInch * v);
        fields.y = RoundEven(r / UnitsPerInch * v);
      } else {
        // Resolution 0 has no size of its own and falls back to the view's pixels.
        fields.x = W;
        fields.y = H;
      }
      break;
    case 1:
      fields.x = value;
      fields.y = RoundEven(v / e);
      fields.resolution = RoundEven(v / h * UnitsPerInch);
      break;
    case 2:
      fields.y = value;
      fields.x = RoundEven(v * e);
      fields.resolution = RoundEven(v / r * UnitsPerInch);
      break;
    default: break;
  }
  return fields;
}

std::pair<int32_t, int32_t> ImageSizeFrom3D(const std::string& xText, const std::string& yText,
                                            int32_t W, int32_t H)
{
  const double e = double(W) / double(H);
  // The width wins when both are typed: "300" and "999" for an 800 x 400 view give 300 x 150.
  if (const auto x = PositiveInteger(xText)) return {*x, RoundEven(*x / e)};
  if (const auto y = PositiveInteger(yText)) return {RoundEven(*y * e), *y};
  return {W, H};
}

TRawImage* ImageCreateFromPicture(TOpenPatients& open, TQXPatient& patient, const Bitmap& picture,
                                  double pixelSize, const std::string& name)
{
  TRawImage* image = AddImage(patient, picture, name);
  image->Resize(float(pixelSize), float(pixelSize), 1.0f);
  Show(open, patient, *image);
  return image;
}

TRawImage* ImageCreateComposite(TOpenPatients& open, TQXPatient& patient, bool minimum,
                                const std::string& name)
{
  std::vector<TRawImage*> sources;
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (auto* image = dynamic_cast<TRawImage*>(patient.Child(i)); image && image->visible())
      sources.push_back(image);
  if (sources.empty()) return nullptr;
  // The first visible child in the patient's order sets the size and place of the result.
  const TRawImage& base = *sources.front();
  // Added after the sources are collected, so the composite is never one of its own sources.
  auto* composite = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
  composite->CopyData(base);
  composite->name = name;
  const int32_t w = composite->RI_bitmap.Width(), h = composite->RI_bitmap.Height();
  const size_t n = size_t(w) * size_t(h);
  // Each mode starts from its neutral value: 255 cannot lower a minimum, and 0 adds nothing to a
  // sum.
  std::vector<float> values(n * 3, minimum ? 255.0f : 0.0f);
  std::vector<int32_t> counts(n, 0);
  uint32_t lastAlpha = 0xFF000000u;
  for (const TRawImage* source : sources) {
    const Bitmap& b = source->RI_bitmap;
    // Pixels are matched by row and column, not by position in the world. A smaller source covers
    // only part of the grid, and a larger one is cut off.
    for (int32_t row = 0; row < std::min(h, b.Height()); ++row) {
      const uint32_t* line = b.ScanLine(row);
      for (int32_t col = 0; col < std::min(w, b.Width()); ++col) {
        const uint32_t p = line[col];
        const size_t at = size_t(row) * size_t(w) + size_t(col);
        const float channels[3] = {float(p >> 16 & 0xFF), float(p >> 8 & 0xFF), float(p & 0xFF)};
        for (int k = 0; k < 3; ++k) {
          float& v = values[at * 3 + size_t(k)];
          v = minimum ? std::min(v, channels[k]) : v + channels[k];
        }
        // The average divides by the sources that reach this pixel: 10 and 20 give 15, even if a
        // third, smaller image ends before it. In minimum mode the count stays 1, so the division
        // changes nothing.
        counts[at] = minimum ? 1 : counts[at] + 1;
        lastAlpha = p & 0xFF000000u;
      }
    }
  }
  Bitmap pixels(w, h);
  for (int32_t row = 0; row < h; ++row) {
    uint32_t* line = pixels.ScanLine(row);
    for (int32_t col = 0; col < w; ++col) {
      const size_t at = size_t(row) * size_t(w) + size_t(col);
      // At least 1, so a pixel without any source does not divide by zero.
      const float c = float(std::max(counts[at], 1));
      uint32_t rgb = 0;
      // Red is shifted in first and blue last, matching the order in which the channels were taken
      // apart.
      for (int k = 0; k < 3; ++k)
        rgb = rgb << 8 | uint32_t(std::clamp(RoundEven(values[at * 3 + size_t(k)] / c), 0, 255));
      line[col] = lastAlpha | rgb;
    }
  }
  composite->GetBitsFromBitmap(&pixels);
  Show(open, patient, *composite);
  return composite;
}

TRawImage* ImageCreateVolSlice(TOpenPatients& open, TQXPatient& patient, const TRawVolume& volume,
                               int32_t sliceIndex, int32_t plane, const std::string& name)
{
  TRawImage* image = AddImage(patient, volume.BitmapFromSlice(sliceIndex, plane), name);
  Show(open, patient, *image);
  return image;
}
