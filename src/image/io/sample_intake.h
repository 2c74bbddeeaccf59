#pragma once

#include <cstdint>
#include <span>
#include <string>

class Bitmap;

// Samples of an image record in the record's layout (rows from the top, colour samples
// blue, green, red (alpha), 2 little-endian bytes for samples above 8 bits).

// The samples of a 32-bit bitmap: 3 per pixel (blue, green, red) when every pixel is
// opaque, as a picture without alpha is held, else 4 with alpha. Sets samplesPerPixel.
std::string SamplesFromBitmap(const Bitmap& bitmap, int32_t& samplesPerPixel);

// Appends the rows of one scanner transfer to `samples`. Rows start every
// bytesPerLine + lineGap bytes while the start lies below bufferBytes - 1 (at least one
// row). Grey rows are appended as they are; colour rows (samplesPerPixel 3) pixel by
// pixel with red, green, blue reversed into blue, green, red, each sample of 1 byte at 8
// bits and 2 bytes otherwise keeping its byte order; other sample counts add nothing.
// Raises std::out_of_range when a row reaches past the buffer and
// std::invalid_argument for a row step below 1, leaving `samples` unchanged.
void AppendScanLines(std::string& samples, std::span<const uint8_t> buffer, int32_t bytesPerLine,
                     int32_t lineGap, int32_t bufferBytes, int32_t samplesPerPixel,
                     int32_t bitsPerSample);

enum class ScanCombination : int32_t { Average, Median, Minimum, CentralAverage };

// Combines `numImages` frames of `frameSamples` samples each, stored one after another
// (1 byte per sample at 8 bits, else 2), into one frame, sample by sample: the average,
// the median (of an even count the mean of the middle two), the minimum, or the average
// without the smallest and the largest value (the average for fewer than 3 frames).
// Means are rounded to the nearest integer, halves to even. Raises
// std::invalid_argument for fewer than 1 frame or a frame size that does not fit the
// samples.
std::string CombineScans(const std::string& samples, int32_t numImages, int64_t frameSamples,
                         int32_t bitsPerSample, ScanCombination mode);

// Swaps the first and third sample of every pixel in place: bytes of 3 x 8 and 4 x 8
// bit pixels (alpha stays), 2-byte words of 3-sample pixels of more than 8 bits. Other
// formats are left alone.
void SwapBlueRedSamples(std::span<uint8_t> samples, int32_t samplesPerPixel, int32_t bitsPerSample);
