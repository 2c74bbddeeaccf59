/*
 * Reads slice files of several formats into one common form of grey samples and assembles them
 * into a volume of 16-bit voxels. ReadSliceImage gets a file's bytes and picks a reader by
 * extension; every reader ends in TakeSamples, which checks the pixels and sets a default window
 * and offset that the DICOM reader then refines. BuildVolumeFromSlices calls it for one slice
 * after another, lets the first fix size, depth and offset, and places rows by strides worked out
 * from the two edge directions. Rows go to a brick builder, and the target volume is touched only
 * after the slice loop.
 */
#include "ui/volume_open/volume_build.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "framework/files/file_io.h"
#include "framework/files/mapped_file.h"
#include "framework/files/streams.h"
#include "framework/program/services.h"
#include "image/formats/dicom_image.h"
#include "image/formats/image_readers.h"
#include "image/formats/nnt_image.h"
#include "image/io/pgm_format.h"
#include "image/io/png_decoder.h"
#include "image/record/raw_image.h"
#include "ui/volume_open/volume_geometry.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

// Colour pixels give their second sample (green), as a slice of a volume takes them.
bool TakeSamples(const ImageSamples& in, TSliceImage& image, std::string& reason)
{
  const int32_t perPixel = in.samplesPerPixel;
  if ((perPixel != 1 && perPixel != 3 && perPixel != 4) || in.bitsPerSample < 1 ||
      in.bitsPerSample > 16) {
    reason = "not a grey or colour image of 8 to 16 bits";
    return false;
  }
  // Depths between whole bytes take the next size up: 12-bit samples occupy 2 bytes, while
  // bitsPerSample stays 12, so winMax below becomes 4095 and not 65535.
  const int32_t bytes = in.bitsPerSample <= 8 ? 1 : 2;
  const size_t pixels = size_t(in.width) * size_t(in.height);
  // Must come before the copying, because the colour loop indexes in.bytes without a check of its
  // own. Extra bytes after the image are accepted.
  if (in.bytes.size() < pixels * size_t(perPixel * bytes)) {
    reason = "pixel data shorter than the image";
    return false;
  }
  image.width = in.width;
  image.height = in.height;
  image.bytesPerSample = bytes;
  image.bitsPerSample = in.bitsPerSample;
  // Defaults for a file that gives no window. They are set on every call because a build reuses
  // one image object for all slices; ReadDicom overwrites them afterwards.
  image.winMin = 0;
  image.winMax = image.MaxValue();
  image.valueOffset = 0;
  if (perPixel == 1) {
    image.samples = in.bytes;
    return true;
  }
  image.samples.resize(pixels * size_t(bytes));
  const size_t stride = size_t(perPixel * bytes);
  // The extra offset of one sample selects green. In 8-bit RGB, pixel 2 is read at 2 * 3 + 1 = 7;
  // in 16-bit RGB its two bytes are at 2 * 6 + 2 = 14 and 15.
  for (size_t i = 0; i < pixels; ++i)
    for (int32_t b = 0; b < bytes; ++b)
      image.samples[i * size_t(bytes) + size_t(b)] = in.bytes[i * stride + size_t(bytes + b)];
  return true;
}

// Lets Qt decode the file, then brings Qt's many pixel formats down to three that TakeSamples
// accepts: 32-bit colour, 16-bit grey and 8-bit grey.
bool ReadPicture(std::string_view bytes, TSliceImage& image, std::string& reason)
{
  QImage picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) {
    reason = "not an image file";
    return false;
  }
  if (!picture.isGrayscale()) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
    ImageSamples colour{picture.width(), picture.height(), 4, 8, {}};
    colour.bytes.reserve(size_t(picture.width()) * size_t(picture.height()) * 4);
    for (int y = 0; y < picture.height(); ++y)
      colour.bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)),
                          size_t(picture.width()) * 4);
    return TakeSamples(colour, image, reason);
  }
  // Only a picture already held as Grayscale16 keeps two bytes per sample; every other grey one,
  // with a grey palette for instance, becomes 8-bit.
  const bool deep = picture.depth() > 8 && picture.format() == QImage::Format_Grayscale16;
  picture = picture.convertToFormat(deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
  ImageSamples grey{picture.width(), picture.height(), 1, deep ? 16 : 8, {}};
  const size_t rowBytes = size_t(picture.width()) * (deep ? 2 : 1);
  // Qt pads scan lines to a multiple of four bytes, so only rowBytes of each are taken: an 8-bit
  // row of 5 pixels occupies 8 bytes, of which 5 are samples.
  for (int y = 0; y < picture.height(); ++y)
    grey.bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes);
  return TakeSamples(grey, image, reason);
}

bool ReadDicom(std::string_view bytes, int32_t frame, TSliceImage& image, std::string& reason)
{
  TDICOMImage dicom;
  if (!dicom.LoadFromBytes(bytes, frame, true)) {
    reason = dicom.errorText.empty() ? "not a DICOM image" : dicom.errorText;
    return false;
  }
  // Depth is counted in whole bytes here, so two-byte samples start with a window up to 65535 even
  // if fewer bits are used, until the header's window replaces it below.
  const int32_t bits = 8 * std::max(dicom.BytesPerOutputSample(), 1);
  if (!TakeSamples(
          {dicom.width, dicom.height, dicom.SamplesPerPixel, bits, dicom.theStream.Bytes()}, image,
          reason))
    return false;
  // The reader adds 128 (32768) to signed samples; an unscaled rescale intercept (CT
  // numbers) is the rest of the way to the values the samples stand for.
  if (dicom.pixelRepres == 1) image.valueOffset = image.bytesPerSample == 1 ? -128 : -32768;
  // Any other slope scales the samples, which an added offset cannot express, so the intercept is
  // then left out. A slope of 0 counts as 1. Signed 16-bit samples with an intercept of -1024 get
  // -32768 - 1024 = -33792, so sample 33792 stands for 0.
  if (dicom.rescaleSlope == 0 || dicom.rescaleSlope == 1)
    image.valueOffset += int32_t(std::nearbyint(dicom.rescaleIntercept));
  // The reader gives the window in stored samples, as the voxels are.
  if (dicom.winCenterWidthFlag) {
    // A centre of 1064 and a width of 400 give the window 864 to 1264.
    image.winMin = dicom.winCenter - dicom.winWidth / 2;
    image.winMax = dicom.winCenter + dicom.winWidth / 2;
  }
  image.thicknessKnown = true;
  image.orientationKnown = dicom.imageOrientation[0] != 0 && dicom.imageOrientation[1] != 0;
  return true;
}

bool ReadNnt(std::string_view bytes, TSliceImage& image, std::string& reason)
{
  TNNTImage nnt;
  MemoryStream stream{std::string(bytes)};
  if (!nnt.LoadFromStream(stream)) {
    reason = nnt.errorText;
    return false;
  }
  return TakeSamples(
      {nnt.width, nnt.height, nnt.SamplesPerPixel, nnt.BitsPerSample, nnt.theStream.Bytes()}, image,
      reason);
}

// The window of the slices, pulled inside the voxels' range; a window that lies wholly
// outside it leaves the whole range.
void SetWindowOfSlices(TRawVolume& volume, int32_t low, int32_t high)
{
  // A window of 864 to 1264 over voxels from 0 to 1000 becomes 864 to 1000. Over voxels from 0 to
  // 800 the limits would cross (864 and 800), so the volume keeps the window it has.
  const int32_t lo = std::max<int32_t>(low, volume.globalMin);
  const int32_t hi = std::min<int32_t>(high, volume.globalMax);
  if (lo >= hi) return;
  volume.winMin = volume.tempwinMin = volume.origWinMin = uint16_t(lo);
  volume.winMax = volume.tempwinMax = volume.origWinMax = uint16_t(hi);
  volume.CalcWin16LookUp();
}

}  // namespace

bool ReadSliceImage(const TSliceSource& source, TSliceImage& image, std::string& reason,
                    bool& slowStreaming)
{
  // A build passes the same image for each slice, so flags from the previous file must not show
  // through; of the readers only ReadDicom assigns them.
  image.thicknessKnown = image.orientationKnown = false;
  const std::filesystem::path path(source.fileName);
  const std::string ext = AsciiLower(path.extension().string());
  // These two own the bytes. The view below borrows from whichever was filled, so both have to
  // outlive the reader calls.
  std::string whole;
  std::optional<MappedFile> pages;
  bool read = false;
  try {
    std::string_view bytes;
    if (!slowStreaming) {
      try {
        whole = ReadWholeFile(source.fileName);
        bytes = whole;
      } catch (const std::exception&) {
        // The flag belongs to the caller: set here, it sends this file on to the mapping just
        // below and lets a build skip the whole-file attempt for its remaining slices. If the
        // mapping throws as well, the outer catch reports the slice as failed.
        slowStreaming = true;
        MainServices().PostToConsole("Error loading image from file \"" + path.filename().string() +
                                         "\", switching to slow file streaming",
                                     1, -1);
      }
    }
    if (slowStreaming) {
      pages.emplace(source.fileName);
      bytes = pages->Bytes();
    }
    if (ext == ".tif" || ext == ".tiff" || ext == ".viff") {
      TRawImage raw;
      read = ReadImageByExtension(bytes, ext, raw, &reason) &&
             TakeSamples({raw.width, raw.height, raw.SamplesPerPixel, raw.BitsPerSample,
                          raw.theBits.Bytes()},
                         image, reason);
    } else if (ext == ".pgm") {
      MemoryStream stream{std::string(bytes)};
      read = TakeSamples(ReadPGM(stream), image, reason);
    } else if (ext == ".png") {
      // A PNG that the deep decoder declines goes through Qt instead.
      const std::optional<ImageSamples> deep = DecodeDeepPNG(bytes);
      read = deep ? TakeSamples(*deep, image, reason) : ReadPicture(bytes, image, reason);
    } else if (ext == ".bmp" || ext == ".jpg" || ext == ".jpeg") {
      read = ReadPicture(bytes, image, reason);
    } else {
      std::string notNnt;
      // The NNT reader writes its reason elsewhere, so the message keeps what the DICOM reader
      // said. When NNT succeeds, reason still holds that text, so it means something only after a
      // false return.
      read = ReadDicom(bytes, source.frame, image, reason) || ReadNnt(bytes, image, notNnt);
      if (!read) reason = "neither a DICOM image (" + reason + ") nor an NNT image";
    }
    // Tested after decoding, since a mapped file can shrink while its pages are being read, and
    // samples already taken could then be wrong. Throwing sends this case down the same path as
    // other read errors.
    if (read && pages && !pages->Intact())
      throw EReadError("The file was cut short while it was read");
  } catch (const std::exception& e) {
    reason = e.what();
    read = false;
    MainServices().PostToConsole("Error loading image from file \"" + source.fileName + "\"", 2, -1);
  }
  // ReadDicom has set the flag itself by now; PGM, PNG and NNT slices stay at false.
  if (read) image.thicknessKnown = image.thicknessKnown || ext == ".tif" || ext == ".tiff" ||
                                   ext == ".viff" || ext == ".bmp" || ext == ".jpg" || ext == ".jpeg";
  return read;
}

TErrorCode BuildVolumeFromSlices(TRawVolume& volume, const TSliceBuild& build,
                                 const std::function<bool(int32_t, const TSliceImage&)>& progress,
                                 std::string& message, const std::function<bool()>& keepPartial)
{
  // Has to come first: an unknown code has axis 0, which would become index -1 below, and two
  // edges on one axis would leave no axis for the slices.
  if (!OrientationUsable(build.orientTop, build.orientRight)) {
    message = "The top and right edges of the images must face along two different axes.";
    return EC_Unknown;
  }
  // The edges are inclusive and may come in either order: 10 and 19, or 19 and 10, both give 10
  // rows.
  const int32_t rows = std::abs(build.cropBottom - build.cropTop) + 1;
  const int32_t columns = std::abs(build.cropRight - build.cropLeft) + 1;
  const auto count = int32_t(build.slices.size());
  const TVolumeGeometry g = VolumeGeometry(rows, columns, count, build.pixelSizeX,
                                           build.pixelSizeY, build.spacing, build.orientTop,
                                           build.orientRight);
  // An empty slice list is refused here too, as its count along the slice axis is 0. Passing the
  // test makes the uint16_t casts below exact.
  for (int32_t n : g.counts)
    if (n < 1 || n > 32767) {
      message = "Number of voxels along each dimension should be less than 32768";
      return EC_Unknown;
    }
  const int32_t rowDir = RowDirection(build.orientRight);
  const int32_t colDir = ColumnDirection(build.orientTop);
  const int32_t rowAxis = std::abs(rowDir) - 1, colAxis = std::abs(colDir) - 1;
  // The indices 0, 1 and 2 add up to 3, so subtraction finds the axis left over. Top Anterior and
  // right Right give rowDir 1 and colDir -2, thus indices 0 and 1, and the slices lie along 2.
  const int32_t sliceAxis = 3 - rowAxis - colAxis;
  TVoxelBricksBuilder builder;
  if (!builder.Start(uint16_t(g.counts[0]), uint16_t(g.counts[1]), uint16_t(g.counts[2]), 2,
                     nullptr)) {
    message = "Not enough memory to create volume";
    return EC_NoMemory;
  }
  // Slices that arrive along z in order go into the bricks one plane at a time; any
  // other placement gathers the whole grid first.
  const bool planes = sliceAxis == 2 && !build.reversed;
  // Distances in voxels between neighbours along x, y and z, with x running fastest: 512 x 512 x
  // 300 gives 1, 512 and 262144.
  const uint64_t stride[3] = {1, uint64_t(g.counts[0]), uint64_t(g.counts[0]) * g.counts[1]};
  std::vector<uint16_t> voxels;
  try {
    // The single plane is reused without clearing because each slice overwrites all of it. In the
    // gathered grid the zeros matter: they remain wherever a partial build that is kept has no
    // slice.
    voxels.assign(planes ? stride[2] : stride[2] * g.counts[2], 0);
  } catch (const std::bad_alloc&) {
    message = "Not enough memory to create volume";
    return EC_NoMemory;
  }

  // A width of -1 means that no slice has been read yet. The window limits start inverted so that
  // the first slice replaces both.
  int32_t width = -1, height = -1, bytes = 1, valueOffset = 0;
  int32_t winLow = INT32_MAX, winHigh = INT32_MIN;
  TSliceImage image;
  // Once a file could not be read whole, the rest of the build reads from the files.
  bool slowStreaming = false;
  for (int32_t loaded = 0; loaded < count; ++loaded) {
    const TSliceSource& source = build.slices[size_t(loaded)];
    const std::string name = std::filesystem::path(source.fileName).filename().string();
    std::string reason;
    if (!ReadSliceImage(source, image, reason, slowStreaming)) {
      message = "Cannot read the slice \"" + name + "\": " + reason;
      return EC_FileLoadError;
    }
    if (width < 0) {
      width = image.width;
      height = image.height;
      bytes = image.bytesPerSample;
      valueOffset = image.valueOffset;
      if (bytes == 1) builder.MarkByteSamples();
      // Testing the crop on the first slice is enough, because later slices must have the same
      // width and height.
      if (std::max(build.cropLeft, build.cropRight) >= width ||
          std::max(build.cropTop, build.cropBottom) >= height ||
          std::min({build.cropLeft, build.cropRight, build.cropTop, build.cropBottom}) < 0) {
        message = "The crop does not fit the slice \"" + name + "\"";
        return EC_Unknown;
      }
    } else if (image.width != width || image.height != height ||
               image.bytesPerSample != bytes) {
      message = "The slice \"" + name + "\" differs in size or depth from the first slice";
      return EC_Unknown;
    }
    winLow = std::min(winLow, image.winMin);
    winHigh = std::max(winHigh, image.winMax);
    // With 5 slices reversed, the first one loaded goes to position 4.
    const int32_t slicePos = build.reversed ? count - 1 - loaded : loaded;
    const auto* s = reinterpret_cast<const uint8_t*>(image.samples.data());
    const int32_t top = std::min(build.cropTop, build.cropBottom);
    const int32_t left = std::min(build.cropLeft, build.cropRight);
    uint16_t* base = voxels.data() + (planes ? 0 : slicePos * stride[sliceAxis]);
    // Where column c of row r goes: the row start and the step along a row.
    const int64_t step = rowDir > 0 ? int64_t(stride[rowAxis]) : -int64_t(stride[rowAxis]);
    for (int32_t r = 0; r < rows; ++r) {
      // colDir is negative when the top edge faces the positive end of its axis, so the first row
      // then gets the highest index: of 512 rows, row 0 lands at 511.
      const int32_t y = colDir > 0 ? r : rows - 1 - r;
      // A row filled backwards starts at its far end, and step, being negative, brings its last
      // column to offset 0.
      uint16_t* out = base + y * stride[colAxis] + (rowDir > 0 ? 0 : (columns - 1) * stride[rowAxis]);
      const uint8_t* in = s + (size_t(top + r) * width + size_t(left)) * bytes;
      // A block copy works only where neighbouring columns are neighbouring voxels in rising
      // order. It also relies on the machine storing 16-bit numbers low byte first, as the samples
      // do.
      if (bytes == 2 && step == 1) {
        std::memcpy(out, in, 2 * size_t(columns));
      } else if (bytes == 2) {
        for (int32_t c = 0; c < columns; ++c, out += step, in += 2) *out = uint16_t(in[0] | in[1] << 8);
      } else {
        // One-byte samples are widened, not scaled: 200 stays 200.
        for (int32_t c = 0; c < columns; ++c, out += step) *out = in[c];
      }
    }
    if (planes) builder.AddRows(reinterpret_cast<const uint8_t*>(voxels.data()), size_t(g.counts[1]));
    // A stop requested after the last slice is ignored, as everything has been read by then.
    // Earlier, a missing keepPartial counts as a refusal and the build is dropped.
    if (progress && !progress(loaded + 1, image) && loaded + 1 < count) {
      if (!keepPartial || !keepPartial()) {
        message = "The build was cancelled";
        return EC_UserCancelled;
      }
      break;
    }
  }
  if (planes) {
    // Slices not read stay zero.
    std::fill(voxels.begin(), voxels.end(), uint16_t{0});
    while (!builder.Complete())
      builder.AddRows(reinterpret_cast<const uint8_t*>(voxels.data()), size_t(g.counts[1]));
  }
  if (!planes)
    builder.AddRows(reinterpret_cast<const uint8_t*>(voxels.data()),
                    size_t(g.counts[1]) * g.counts[2]);
  voxels = {};
  // The matrix is changed before the voxels are handed over, so the old one is kept to be put back
  // if that step fails.
  const TMatrix4d oldMatrix = volume.theMatrix;
  volume.theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const TErrorCode result = TakeVoxelBricks(volume, builder, g.sizes, true, valueOffset);
  if (result != EC_NoError) {
    volume.theMatrix = oldMatrix;
    message = "Not enough memory to create volume";
    return result;
  }
  // Comes after the new voxels are in, because the window is clamped to the volume's globalMin and
  // globalMax.
  SetWindowOfSlices(volume, winLow, winHigh);
  return result;
}
