#include "app/commands/results_text.h"

#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/tracing/radiograph.h"

namespace {

const char* Delimiter(int32_t choice)
{
  switch (choice) {
    case 1: return ",";
    case 2: return " ";
    case 3: return "\r\n";
    default: return "\t";
  }
}

// With the comma delimiter, a value holding a comma (a decimal comma) or a quote is
// quoted as in CSV, so that the values stay separable.
std::string Field(const std::string& value, int32_t delimiter)
{
  if (delimiter != 1 || value.find_first_of(",\"") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

}  // namespace

std::string ResultsText(TRadiograph& dataset, int32_t delimiter)
{
  std::string text;
  auto* analysis = dynamic_cast<TXRAnalysis*>(dataset.currentAnalysis);
  if (!analysis) return text;
  for (TXRayElement* element : analysis->points) {
    auto* variable = dynamic_cast<TXRVariable*>(element);
    if (!variable || (variable->displayMode & 4) == 0) continue;
    dataset.TransferTo();
    text += Field(variable->Text(&dataset, -1), delimiter) + Delimiter(delimiter);
  }
  return text;
}
