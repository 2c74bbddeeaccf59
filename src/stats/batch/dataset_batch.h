#pragma once
// Reading the chosen datasets of a patients file (or an old datasets file) into the
// rows of a dataset table: each dataset of the chosen template gives the coordinates
// of the chosen shape, a label and a sex code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/status.h"
#include "stats/batch/dataset_table.h"

class TQXPatient;
class TXRay;

// What the label of a row is made of, in this order.
struct TLabelOptions {
  bool id = false;
  bool name = false;
  bool age = false;
  bool birthDate = false;
  bool sexLetter = false;  // "F" / "M"
  bool sexNumber = false;  // "1" / "0"
  bool comments = false;
  bool magnification = false;
  bool dateTaken = false;

  bool Any() const
  {
    return id || name || age || birthDate || sexLetter || sexNumber || comments || magnification ||
           dateTaken;
  }
};

struct TBatchInput {
  std::string fileName;  // a patients file (".xml", any case) or an old datasets file
  std::vector<int32_t> entries;  // patient numbers (from 1) or dataset line numbers
  std::string templateName;
  std::string shapeName;
  bool flipY = false;
  bool lifeSize = true;  // coordinates at life size, else as on the radiograph
  TLabelOptions label;
};

// How a read talks to its caller. unusable is asked for each dataset that cannot be
// used (shape missing or a shape point invalid), with the patient's (or dataset's)
// name; false stops the read. status receives progress lines, goOn false stops.
// progress gets the position and maximum of a bar: 0 of the entries + 1 at the start,
// one step after each chosen patient of a patients file.
struct TBatchFeedback {
  std::function<bool(const std::string& name)> unusable;
  std::function<void(const std::string& text)> status;
  std::function<bool()> goOn;
  std::function<void(int32_t position, int32_t max)> progress;
};

// The coordinates (millimetres, point by point) of the shape named shapeName in x's
// template after transferring x into it, Y negated with flipY; dims is 2 or 3. False
// when the template has no such shape or a point of it is not valid.
bool ShapeCoordinates(TXRay& x, const std::string& shapeName, bool flipY,
                      std::vector<double>& coords, int32_t& dims);

// The label of x (of patient, or of no patient for an old datasets file); dates and the
// magnification in the user's format (ValueFormatSettings).
std::string DatasetLabel(const TXRay& x, const TQXPatient* patient, const TLabelOptions& options);

// Fills table with the usable datasets of the chosen entries, in reading order (a
// patients file in file order). Fails with the reason when the file cannot be opened or
// read to its end, or an entry of an old datasets file cannot be read: a batch with
// datasets silently missing is never passed on as complete. Rows read before a stop
// stay in the table.
TStatus ReadDatasetBatch(const TBatchInput& input, TDatasetTable& table,
                         const TBatchFeedback& feedback);
