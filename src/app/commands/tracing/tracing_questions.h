#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TRadChild;
class TRadiograph;
class TXRayElement;
class TXRayType;
struct TNewPatientFields;

// The icon of a tracing command's message box.
enum class TMessageIcon { None, Warning, Error };

// What the Thin-Plate-Spline dialog returns: its three radio choices.
struct TTpsChoice {
  bool fromReference = false;  // "Get coordinates from:" "Reference" (else "Template")
  int32_t baseOn = 3;  // "Base TPS on available:" 1 points, 2 curves, 3 all
  int32_t compute = 12;  // "Compute coordinates for missing:" 4 points, 8 curves, 12 all
};

// The dialogs and message boxes of the dataset, template, digitizing and placement
// commands. The main window answers them with its windows; tests answer them directly.
class TTracingQuestions {
public:
  virtual ~TTracingQuestions() = default;

  // A box with a title, an optional text and one Close button.
  virtual void ShowMessage(const std::string& title, const std::string& text,
                           TMessageIcon icon) = 0;
  // A question answered with Yes (true) or No.
  virtual bool AskYesNo(const std::string& title, const std::string& text, TMessageIcon icon) = 0;
  // The dataset dialog for a new dataset: the template (name and file), date taken,
  // magnification and comments; false when cancelled.
  virtual bool AskNewDataset(TNewPatientFields& fields) = 0;
  // The file dialogs of the template commands; filter in the "Caption|*.ext" form.
  virtual std::optional<std::string> AskSaveFile(const std::string& filter,
                                                 const std::string& folder,
                                                 const std::string& defaultExt) = 0;
  virtual std::optional<std::string> AskOpenFile(const std::string& filter,
                                                 const std::string& folder,
                                                 const std::string& defaultExt) = 0;
  // The one-choice list with its label; the index chosen, nullopt when cancelled.
  virtual std::optional<int32_t> ChooseOne(const std::string& label,
                                           const std::vector<std::string>& items) = 0;
  // "Select Digitizing Input": the source code (1..7) and whether to use it next time;
  // nullopt when closed without a choice.
  virtual std::optional<int32_t> AskInputSource(bool& sameNextTime) = 0;
  // Starts an input source of a dataset: 3 an image file, 4 the scanner, 5 a mesh, 6 a
  // point cloud, 7 a volume file (the main window's open commands).
  virtual void StartInputSource(int32_t code) = 0;
  // "Get Coordinates via Thin Plate Spline warping", opening with the choices of its
  // previous use; referenceOffered enables the "Reference" choice. False when cancelled,
  // else the choices made.
  virtual bool AskTpsWarping(bool referenceOffered, TTpsChoice& choice) = 0;
  // "Select Area": the template's areas and its points then curves by name, with the
  // current selection chosen; false when cancelled, else the chosen names in list order.
  virtual bool AskSelectArea(const std::vector<std::string>& areas,
                             const std::vector<std::string>& points,
                             std::vector<std::string>& chosenAreas,
                             std::vector<std::string>& chosenPoints) = 0;
  // The coordinates window of the tracing's points, editing them in place (mesh: a mesh
  // to distribute points on, or null); false when cancelled.
  virtual bool EditPointCoordinates(TRadiograph& aRad, TRadChild* mesh) = 0;
  // The template browser with these templates, modal.
  virtual void ShowTemplateBrowser(const std::vector<TXRayType*>& types) = 0;
  // "Template Paste": the elements to paste from `from` with the elements of `to` that
  // stand for them (null: a new copy), which the user may change; false when cancelled.
  // Without a window the proposals are taken.
  virtual bool ChoosePasteTargets(const std::vector<TXRayElement*>& /*sources*/,
                                  std::vector<TXRayElement*>& /*targets*/, TXRayType& /*from*/,
                                  TXRayType& /*to*/)
  {
    return true;
  }
  // The selected-area text of the status bar.
  virtual void SetSelectionStatus(const std::string& text) = 0;
};
