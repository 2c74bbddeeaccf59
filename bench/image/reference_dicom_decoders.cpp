// The reference side of readers_vs_references.sh: dcmtk and GDCM decoding the same DICOM
// files in one process, as the image reader bench does (every file read from disk and
// its pixels turned into samples, lossless JPEG decoded). Built by the script against
// the Debian packages libdcmtk-dev and libgdcm-dev; not part of the project's build.
//
//   reference_dicom_decoders dcmtk|gdcm REPEATS FILE...
// prints the median milliseconds of one pass over all files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <gdcmImageReader.h>

namespace {

size_t DecodeWithDcmtk(const char* file)
{
  DcmFileFormat format;
  if (format.loadFile(file).bad()) return 0;
  DcmDataset* data = format.getDataset();
  if (data->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad()) return 0;
  const Uint16* words = nullptr;
  unsigned long count = 0;
  if (data->findAndGetUint16Array(DCM_PixelData, words, &count).bad()) {
    const Uint8* bytes = nullptr;
    if (data->findAndGetUint8Array(DCM_PixelData, bytes, &count).bad()) return 0;
    return count;
  }
  return count * 2;
}

size_t DecodeWithGdcm(const char* file, std::vector<char>& buffer)
{
  gdcm::ImageReader reader;
  reader.SetFileName(file);
  if (!reader.Read()) return 0;
  const gdcm::Image& image = reader.GetImage();
  buffer.resize(image.GetBufferLength());
  return image.GetBuffer(buffer.data()) ? buffer.size() : 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s dcmtk|gdcm REPEATS FILE...\n", argv[0]);
    return 2;
  }
  const bool dcmtk = std::strcmp(argv[1], "dcmtk") == 0;
  const int repeats = std::atoi(argv[2]);
  DJDecoderRegistration::registerCodecs();
  std::vector<char> buffer;
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 3; i < argc; ++i) {
      const size_t bytes = dcmtk ? DecodeWithDcmtk(argv[i]) : DecodeWithGdcm(argv[i], buffer);
      if (bytes == 0) {
        std::fprintf(stderr, "%s cannot decode %s\n", argv[1], argv[i]);
        return 1;
      }
    }
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%.3f\n", times[times.size() / 2]);
  DJDecoderRegistration::cleanup();
  return 0;
}
