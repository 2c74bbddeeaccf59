/*
 * Compresses a bitmap to a JPEG in memory with libjpeg and turns the library's fatal errors into
 * EImageError. EncodeJPEG checks the arguments and takes over the output buffer, while Compress
 * drives libjpeg. When libjpeg fails, ExitOnError jumps back into Compress, and the message
 * travels to EncodeJPEG in the ErrorManager they share.
 */
#include "image/io/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/bitmap.h"

namespace {

// libjpeg is given only the address of pub. The cast in ExitOnError relies on pub staying the
// first member, where it shares the address of the whole struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitOnError(j_common_ptr info)
{
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Runs the compression; returns false with the message filled when libjpeg fails. Kept
// free of objects with destructors, which the long jump out of libjpeg would skip.
bool Compress(const Bitmap& bitmap, int quality, bool grayscale, unsigned char** data,
              unsigned long* size, ErrorManager& errors)
{
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = ExitOnError;
  errors.pub.output_message = IgnoreMessage;
  // Set before the first libjpeg call that can fail, since ExitOnError needs a valid place to jump
  // to.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, data, size);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  // The bitmap's pixels are blue, green, red, alpha bytes in memory.
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  // The defaults depend on in_color_space, so that comes first; grey and quality then override
  // what was chosen here.
  jpeg_set_defaults(&info);
  if (grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        const_cast<uint32_t*>(bitmap.ScanLine(static_cast<int>(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string EncodeJPEG(const Bitmap& bitmap, int quality, bool grayscale)
{
  if (bitmap.Empty()) throw EImageError("Cannot save an empty picture");
  if (quality < 1 || quality > 100) throw EImageError("JPEG quality must lie in 1..100");
  unsigned char* data = nullptr;
  unsigned long size = 0;
  ErrorManager errors{};
  const bool done = Compress(bitmap, quality, grayscale, &data, &size, errors);
  std::string out;
  // The pointer and size are final only after jpeg_finish_compress, so they are read on success
  // alone.
  if (done) out.assign(reinterpret_cast<const char*>(data), size);
  std::free(data);
  if (!done) throw EImageError(std::string("JPEG compression failed: ") + errors.message);
  return out;
}
