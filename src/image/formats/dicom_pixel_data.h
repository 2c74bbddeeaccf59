#pragma once
// The pixel data step of the DICOM image reader: locating one frame (plain or
// encapsulated lossless JPEG) and converting its samples into the image's theStream.

#include <cstdint>
#include <stdexcept>
#include <string_view>

class TDICOMImage;

// A fault of the file met while reading it; the reader turns it into its result.
class EDicomError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The name of a transfer syntax whose pixel data this reader cannot decode, or empty
// when it can (the three plain ones, the two lossless-JPEG ones, and a bare data set).
std::string_view UndecodableTransferSyntaxName(std::string_view uid);

// Converts frame frameNum of the pixel data whose value starts at pixelStart of data
// (after its length) into image.theStream, adjusting the window centre. Raises
// EDicomError naming the fault.
void ConvertDicomFrame(TDICOMImage& image, std::string_view data, uint64_t pixelStart,
                       uint32_t pixelLength, int32_t frameNum);
