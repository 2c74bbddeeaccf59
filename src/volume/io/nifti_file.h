#pragma once

#include <cstdint>
#include <string>

#include "framework/status.h"
#include "framework/vector_types.h"

// Single-file NIfTI-1 volumes (".nii", or gzip-compressed ".nii.gz"), little-endian,
// 8-bit unsigned or 16-bit unsigned or signed samples, x fastest; a sample's value is
// the sample plus intercept.
struct TNiftiVolume {
  int32_t sizes[3] = {0, 0, 0};
  float voxelSizes[3] = {1, 1, 1};  // millimetres
  uint8_t bytesPerSample = 1;
  bool signedSamples = false;  // 16-bit samples are signed
  float intercept = 0;
  // Rows of the voxel-to-millimetre affine (the sform).
  float srow[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  // The samples start at samplesOffset of samples.
  std::string samples;
  size_t samplesOffset = 0;
};

// True for names ending in ".nii.gz" (case ignored).
bool IsGzipNiftiName(const std::string& fileName);
// Writes the file whole or not at all (gzip for ".nii.gz"). Returns 0, or EC_ObjectSaveError
// when it cannot be written, with the reason in *why when given.
int32_t WriteNiftiFile(const std::string& fileName, const TNiftiVolume& volume, TStatus* why = nullptr);
