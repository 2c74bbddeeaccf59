#pragma once

#include "app/commands/tracing/tracing_questions.h"

class TMainForm;
class TGetCoordsTPSForm;
class TPointCoordsFrm;
class TSelectArea;

// The tracing commands' dialogs and message boxes over the main window. The dataset dialog
// is the main window's; the input-source and select-area dialogs and the coordinates and
// thin-plate-spline windows are made once, at their first use; the template browser and
// paste dialog are the editors' windows.
class TMainFormTracingQuestions : public TTracingQuestions {
public:
  explicit TMainFormTracingQuestions(TMainForm& form) : form_(form) {}
  void ShowMessage(const std::string& title, const std::string& text, TMessageIcon icon) override;
  bool AskYesNo(const std::string& title, const std::string& text, TMessageIcon icon) override;
  bool AskNewDataset(TNewPatientFields& fields) override;
  std::optional<std::string> AskSaveFile(const std::string& filter, const std::string& folder,
                                         const std::string& defaultExt) override;
  std::optional<std::string> AskOpenFile(const std::string& filter, const std::string& folder,
                                         const std::string& defaultExt) override;
  std::optional<int32_t> ChooseOne(const std::string& label,
                                   const std::vector<std::string>& items) override;
  std::optional<int32_t> AskInputSource(bool& sameNextTime) override;
  void StartInputSource(int32_t code) override;
  bool AskTpsWarping(bool referenceOffered, TTpsChoice& choice) override;
  bool AskSelectArea(const std::vector<std::string>& areas, const std::vector<std::string>& points,
                     std::vector<std::string>& chosenAreas,
                     std::vector<std::string>& chosenPoints) override;
  bool EditPointCoordinates(TRadiograph& aRad, TRadChild* mesh) override;
  void ShowTemplateBrowser(const std::vector<TXRayType*>& types) override;
  bool ChoosePasteTargets(const std::vector<TXRayElement*>& sources,
                          std::vector<TXRayElement*>& targets, TXRayType& from,
                          TXRayType& to) override;
  void SetSelectionStatus(const std::string& text) override;

private:
  TMainForm& form_;
  // Owned by the main window.
  TPointCoordsFrm* pointCoords_ = nullptr;
  TGetCoordsTPSForm* tpsForm_ = nullptr;
  TSelectArea* selectArea_ = nullptr;
};
