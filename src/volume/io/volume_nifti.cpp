// The volume's voxels and labels as NIfTI-1 files or Analyze 7.5 pairs.
#include <algorithm>
#include <exception>
#include <filesystem>

#include "framework/program/silent_abort.h"
#include "math/geometry/matrix_ops.h"
#include "math/text/text_helpers.h"
#include "volume/io/analyze_file.h"
#include "volume/io/nifti_file.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

std::string Sizes(int32_t x, int32_t y, int32_t z)
{
  return std::to_string(x) + " x " + std::to_string(y) + " x " + std::to_string(z);
}

bool AnalyzePairName(const std::string& fileName)
{
  const std::string ext = AsciiLower(std::filesystem::path(fileName).extension().string());
  return ext == ".hdr" || ext == ".img";
}

bool NiftiName(const std::string& fileName)
{
  // extension() gives just ".gz" for "a.nii.gz", so the double extension needs its own test.
  return IsGzipNiftiName(fileName) ||
         AsciiLower(std::filesystem::path(fileName).extension().string()) == ".nii";
}

// Sizes, voxel sizes in millimetres and the affine of theMatrix (model units are tenths
// of a millimetre; a point is a row vector).
bool Describe(const TRawVolume& v, TNiftiVolume& out)
{
  // Besides filling out, this is the gate for both save methods: the narrowing casts and voxel
  // loops after it rely on sizes of 1 to 32767 and a non-empty voxel array.
  const int32_t sizes[3] = {v.xnum, v.ynum, v.znum};
  if (!ValidVolumeSizes(sizes) || v.theVoxels16.empty()) return false;
  const vector3 p = v.PixelSize();
  for (int a = 0; a < 3; ++a) {
    out.sizes[a] = sizes[a];
    out.voxelSizes[a] = p[a] / 10;
  }
  // Row-vector matrices keep the translation in elements 12 to 14, while srow has it in its last
  // column, so the matrix is transposed here. An x translation of 250 in element 12 becomes
  // srow[0][3] = 25 mm.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out.srow[r][c] = static_cast<float>(v.theMatrix[4 * c + r] / 10);
  return true;
}

// A volume without voxels or with sizes a file cannot hold.
int32_t Unsavable(TStatus& why)
{
  // Sets the status and returns the code together, so that a caller can leave in one statement.
  why = TStatus::Invalid("The volume has no voxels, or sizes a volume file cannot hold.");
  return EC_ObjectSaveError;
}

// Writes the samples in file order, x fastest, whatever the brick layout in memory. The callback
// receives a voxel address, not a value, so the same walk serves both voxels and labels.
template <class Sample>
std::string Samples(const TRawVolume& v, uint8_t bytes, Sample sample)
{
  std::string s;
  s.reserve(size_t(v.xnum) * v.ynum * v.znum * bytes);
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) {
        const uint16_t w = sample(v.VoxelAddress(x, y, z));
        // Low byte first: 0x1234 is written as 0x34, 0x12. With one byte per sample the high byte
        // is dropped, so the callback must then return at most 255.
        s += static_cast<char>(w & 0xFF);
        if (bytes == 2) s += static_cast<char>(w >> 8);
      }
  return s;
}

// The Analyze header of a volume described as NIfTI: its grid, voxel sizes and sample width.
TAnalyze AnalyzeHeader(const TRawVolume& volume, const TNiftiVolume& described,
                       uint8_t bytesPerSample)
{
  TAnalyze pair;
  // The casts lose nothing because Describe has already accepted the sizes.
  pair.xnum = int16_t(volume.xnum);
  pair.ynum = int16_t(volume.ynum);
  pair.znum = int16_t(volume.znum);
  pair.xsize = described.voxelSizes[0];
  pair.ysize = described.voxelSizes[1];
  pair.zsize = described.voxelSizes[2];
  pair.bytesPerSample = bytesPerSample;
  return pair;
}

}  // namespace

// One byte per sample is used only when there is no value offset and the global range is exactly 0
// to 255; a range of 0 to 200 is written in two bytes. Returns 1 for a blank name; other failures
// caught here also leave a reason in lastWriteStatus.
int32_t TRawVolume::SaveToFileAnalyze(const std::string& aFileName)
{
  // Cleared first so that a message from an earlier save cannot be taken for this one.
  lastWriteStatus = {};
  if (Trim(aFileName).empty()) return 1;
  // A volume with a value offset is written with its real values, in 16 bits.
  const uint8_t bytes = valueOffset == 0 && globalMin == 0 && globalMax == 255 ? 1 : 2;
  if (AnalyzePairName(aFileName)) {
    TNiftiVolume described;
    if (!Describe(*this, described)) return Unsavable(lastWriteStatus);
    TAnalyze pair = AnalyzeHeader(*this, described, bytes);
    // The pair gets stored voxels and the offset separately, unlike the NIfTI path below, which
    // settles the coding itself.
    pair.valueOffset = valueOffset;
    const int32_t written = pair.SaveToFileVoxels(theVoxels16, AddrLUT, aFileName);
    lastWriteStatus = pair.lastWriteStatus;
    return written == 0 ? 0 : EC_ObjectSaveError;
  }
  if (!NiftiName(aFileName)) {
    lastWriteStatus = TStatus::Invalid("A volume is written as \".nii\", \".nii.gz\" or an Analyze pair.");
    return EC_UnrecognizedFormat;
  }
  TNiftiVolume out;
  if (!Describe(*this, out)) return Unsavable(lastWriteStatus);
  out.bytesPerSample = bytes;
  // The limits start reversed so that the first voxel sets both. They are gathered while the
  // samples are copied, which saves a second walk, and are complete only after Samples returns.
  uint16_t lowest = 65535, highest = 0;
  out.samples = Samples(*this, out.bytesPerSample, [&](uint32_t a) {
    lowest = std::min(lowest, theVoxels16[a]);
    highest = std::max(highest, theVoxels16[a]);
    return theVoxels16[a];
  });
  if (bytes == 2) {
    // The range decides how the offset is expressed. signedReal rewrites the samples as real
    // values, so the header must be told they are signed. storedWithIntercept leaves them alone
    // and lets the reader add the offset: stored 1000 with offset -1024 reads as -24.
    switch (CodingFor(lowest, highest, valueOffset)) {
      case TSampleCoding::asStored: break;
      case TSampleCoding::signedReal:
        StoredToSignedReal(out.samples, valueOffset);
        out.signedSamples = true;
        break;
      case TSampleCoding::storedWithIntercept: out.intercept = float(valueOffset); break;
    }
  }
  return WriteNiftiFile(aFileName, out, &lastWriteStatus);
}

int32_t TRawVolume::SaveLabelsToFileAnalyze(const std::string& aFileName)
{
  lastWriteStatus = {};
  if (Trim(aFileName).empty()) return 1;
  const bool pair = AnalyzePairName(aFileName);
  if (!pair && !NiftiName(aFileName)) {
    lastWriteStatus = TStatus::Invalid("A volume is written as \".nii\", \".nii.gz\" or an Analyze pair.");
    return EC_UnrecognizedFormat;
  }
  TNiftiVolume out;
  if (!Describe(*this, out)) return Unsavable(lastWriteStatus);
  // Labels are looked up with voxel addresses, so both arrays must have the same length.
  if (!HasLabels || theLabelVoxels.size() != theVoxels16.size()) {
    lastWriteStatus = TStatus::Invalid("The volume has no segmentation to save.");
    return EC_ObjectSaveError;
  }
  out.bytesPerSample = 1;
  // In single-selection mode the other bits are undo states, not labels, so only the working bit
  // is saved, as 0 or 1. With currentLabel 3 the mask is 8 and a label byte of 10 is written as 1;
  // outside that mode the byte 10 is written whole, with all its label bits.
  const bool single = undoSegMode && currentLabel >= 0;
  const auto mask = static_cast<uint8_t>(single ? 1u << currentLabel : 0u);
  out.samples = Samples(*this, 1, [&](uint32_t a) {
    return uint16_t(single ? (theLabelVoxels[a] & mask) != 0 : theLabelVoxels[a]);
  });
  if (!pair) return WriteNiftiFile(aFileName, out, &lastWriteStatus);
  TAnalyze written = AnalyzeHeader(*this, out, 1);
  // The samples are already in file order, so they go in as the stream and the voxel array is
  // passed empty.
  written.theStream = std::move(out.samples);
  const int32_t result = written.SaveToFileVoxels({}, AddrLUT, aFileName);
  lastWriteStatus = written.lastWriteStatus;
  return result == 0 ? 0 : EC_ObjectSaveError;
}

// Returns -1 when the file is refused, 1 when its labels forced the volume out of single-selection
// mode, and 0 otherwise. The reason is optional and is set only on refusal.
int32_t TRawVolume::LoadLabelsFromFileAnalyze(const std::string& aFileName, std::string* reason)
{
  const auto refuse = [reason](std::string why) {
    if (reason) *reason = std::move(why);
    return -1;
  };
  if (Trim(aFileName).empty() || (!NiftiName(aFileName) && !AnalyzePairName(aFileName)))
    return refuse(
        "Segmentation data are read from \".nii\", \".nii.gz\", \".hdr\" or \".img\" "
        "files.");
  TAnalyze in;
  // Starts as a failure so that an exception from the reader ends in the refusal below.
  TErrorCode read = EC_Unknown;
  try {
    read = in.LoadFromFile(aFileName);
  } catch (const std::exception&) {
    // A file too large for memory, or otherwise unreadable: the labels stay as they are.
  }
  if (read != EC_NoError || in.IsRGB())
    return refuse("The file could not be read as a NIfTI-1 or Analyze 7.5 file.");
  // The copy loop reads the stream without bounds checks, so the grid must match exactly and the
  // stream must cover it before any label is touched.
  if (in.xnum != xnum || in.ynum != ynum || in.znum != znum || in.bytesPerSample != 1 ||
      in.theStream.size() < size_t(xnum) * ynum * znum)
    return refuse("The file holds " + Sizes(in.xnum, in.ynum, in.znum) + " voxels of " +
                  std::to_string(in.bytesPerSample) +
                  (in.bytesPerSample == 1 ? " byte" : " bytes") + "; the volume needs " +
                  Sizes(xnum, ynum, znum) + " voxels of 1 byte.");
  if (!AddLabels()) return refuse("Could not allocate memory for segmentation of volume");
  // Collects every bit used anywhere in the file: voxels of 1 and 4 give 5, meaning labels 0 and 2
  // are in use.
  uint8_t all = 0;
  size_t i = 0;
  for (int32_t z = 0; z < znum; ++z)
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        // i follows the file order while VoxelAddress finds the place in the bricks, so the loops
        // must keep x innermost.
        const auto b = static_cast<uint8_t>(in.theStream[i++]);
        theLabelVoxels[VoxelAddress(x, y, z)] = b;
        all |= b;
      }
  if (!undoSegMode || all == 0) return 0;
  // Only bit 0 is in use, so the file holds one plain selection. It becomes the committed state in
  // bit 0, and PushLabels copies it to bit 1 as the new working bit.
  if (all == 1) {
    currentLabel = 0;
    PushLabels();
    return 0;
  }
  // Higher bits are in use and would be mistaken for undo states, so the mode is switched off and
  // each label gets its own colour back.
  undoSegMode = false;
  for (size_t k = 0; k < theLabelsInfo.size(); ++k) theLabelsInfo[k].color = SelectionColors[k];
  currentLabel = 0;
  return 1;
}

void TRawVolume::SaveDefault(const std::string& aFileName)
{
  // A ".nii.gz" name is kept; otherwise the extension is replaced, so "scan.hdr" becomes
  // "scan.nii". fileName keeps the new name even when the save fails and EAbort is thrown.
  fileName = IsGzipNiftiName(aFileName)
                 ? aFileName
                 : std::filesystem::path(aFileName).replace_extension(".nii").string();
  if (SaveToFileAnalyze(fileName) != 0) throw EAbort();
}
