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
    text += variable->Text(&dataset, -1) + Delimiter(delimiter);
  }
  return text;
}
