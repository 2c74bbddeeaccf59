/*
 * Picks the datasets of one template out of a patient, or turns one line of an old datasets file
 * into a dataset record. Both paths return bare pointers into the patient's own children, so the
 * patient must outlive them.
 */
#include "stats/derived/patient_datasets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

bool IsPatientsFileName(const std::string& fileName)
{
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xml";
}

bool OfTemplate(const TXRay& x, const std::string& templateName)
{
  // A dataset without a template matches no name, not even an empty one.
  return x.xRType && x.xRType->name == templateName;
}

std::vector<TXRay*> ChosenDatasets(TQXPatient& patient, const std::string& templateName,
                                   TDatasetChoice choice, const std::string& comments)
{
  std::vector<TXRay*> candidates;
  for (auto& child : patient.Children)
    if (auto* x = dynamic_cast<TXRay*>(child.get()); x && OfTemplate(*x, templateName))
      candidates.push_back(x);
  if (candidates.empty() || choice == TDatasetChoice::All) return candidates;
  // Safe to dereference, because an empty candidate list has already returned. Only the two dates
  // are used below, so datasets sharing the extreme date are all kept.
  const auto [earliest, latest] = std::minmax_element(
      candidates.begin(), candidates.end(),
      [](const TXRay* a, const TXRay* b) { return a->DateTaken < b->DateTaken; });
  const double first = (*earliest)->DateTaken, last = (*latest)->DateTaken;
  std::vector<TXRay*> chosen;
  for (TXRay* x : candidates)
    if ((choice == TDatasetChoice::Earliest && x->DateTaken == first) ||
        (choice == TDatasetChoice::Latest && x->DateTaken == last) ||
        (choice == TDatasetChoice::WithComments && x->Comments == comments))
      chosen.push_back(x);
  return chosen;
}

TXRay* ReadCsvEntry(TQXPatient& holder, const std::string& fileName,
                    const std::vector<std::string>& lines, int32_t entry)
{
  // Entries 0 and 1 both give index 0, and entry 3 gives index 2.
  const size_t line = entry < 2 ? 0 : static_cast<size_t>(entry - 1);
  if (line >= lines.size()) return nullptr;
  // The record joins holder before the line is parsed, so holder keeps it even when the load fails
  // and null is returned.
  auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
  return LoadDatasetFromCsvLine(x, lines[line], fileName, false) == 0 ? &x : nullptr;
}
