#pragma once
// Decoder of lossless JPEG (ITU-T T.81 process 14, frame marker SOF3) as DICOM files
// carry it: one component, Huffman coding, predictors 1 to 7, point transform, restart
// intervals of whole lines. Several tables may be defined in one DHT segment; the scan
// names the one it uses.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MemoryStream;
class Stream;

struct TLosslessJpegResult {
  int32_t width = 0;
  int32_t height = 0;
  int32_t precision = 0;  // sample precision P of the frame, in bits
  std::vector<uint16_t> samples;  // width x height, row after row, point transform undone
};

// Decodes the JPEG stream; false with the reason in *reason when the stream is not
// lossless JPEG of the kind above, is damaged, or ends before the last sample.
bool DecodeLosslessJPEG(std::string_view jpeg, TLosslessJpegResult& result,
                        std::string* reason = nullptr);

// The stream form: decodes from source's start into dest, one byte per sample for a
// precision of 8 bits and two (low byte first) otherwise. 0 when decoded; -1, leaving
// dest untouched, when not.
int32_t DecodeLosslessJPEG(Stream& source, MemoryStream& dest);
