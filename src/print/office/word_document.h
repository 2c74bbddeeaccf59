#pragma once

#include <string>
#include <vector>

struct TMeasurementLine;

// What of a results line the word-processor export types.
struct TWordLayout {
  bool varNames = true;  // the name with its colon
  bool normals = true;  // the norm's mean, standard deviation and deviation marks
};

// The paragraph typed for one measurement: its results line, without the name or the norm
// fields when the layout leaves them out (the fields kept stay tab-separated). A label's
// line is its text and is typed whole.
std::string WordParagraph(const TMeasurementLine& measurement, const TWordLayout& layout);

// The paragraphs of a .docx document, tabs kept as tabs and line breaks (OfficeTextLines)
// as manual line breaks, in a package that word processors open (one body, no styles of its
// own).
std::string WordDocumentPackage(const std::vector<std::string>& paragraphs);
