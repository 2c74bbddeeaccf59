#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TXRay;
class TXRayType;
struct TRunFeedback;

// The text of a correspondence that takes nothing.
inline constexpr const char* NoCorrespondence = "<none>";

// Which source point feeds each digitized point of the target template, and which source
// curve each target curve, by name (NoCorrespondence: none), in the target's order.
struct TCorrespondences {
  std::vector<std::string> points;
  std::vector<std::string> curves;
};

// Every target point and curve fed by the first source point or curve of the same name.
TCorrespondences AutoMatch(TXRayType& source, TXRayType& target);

// A dataset of the target template made from aXRay (a dataset of source): its name,
// dates, magnification, comments, image placement, scale and matrix, and the points and
// curves the correspondences name; every other point stays not digitized, every other
// curve empty.
std::unique_ptr<TXRay> ConvertDataset(TXRay& aXRay, TXRayType& source, TXRayType& target,
                                      const TCorrespondences& map);

struct TConversionCounts {
  int32_t read = 0;  // patients (patients file) or datasets (old datasets file) read
  int32_t converted = 0;
  std::string error;  // why the output file was not written; empty on success
};

// Converts the datasets of source found in the records of inFile into a new file outFile
// of the same kind, written at the end in one piece (completely or not at all). From a
// patients file every selected patient is written (read once each, in file order) with
// its other records unchanged; from an old datasets file only the converted datasets.
TConversionCounts ConvertTemplateFile(const std::string& inFile,
                                      const std::vector<int32_t>& records, TXRayType& source,
                                      TXRayType& target, const TCorrespondences& map,
                                      const std::string& outFile, const TRunFeedback& feedback);
