#pragma once

#include "ui/volume/segment_form_links.h"
#include "ui/volume/transfer_funct_links.h"

class TMainForm;

// The main window as the segmentation window sees it: its views and actions, the
// histogram window, "Multiple Selection", the tool actions and its questions.
class TMainFormSegmentLinks final : public TSegmentFormLinks {
public:
  explicit TMainFormSegmentLinks(TMainForm& form) : form_(form) {}
  void RedrawViews() override;
  void UpdateActions() override;
  void ThresholdsChanged() override;
  void ToggleMultipleSelections() override;
  void ShowMultipleSelectionsOn() override;
  bool AskYesNo(const QString& question) override;
  QAction* ToolAction(const char* name) override;

private:
  TMainForm& form_;
};

// The main window as the histogram window sees it: the selected volume, the 3D view's
// context for the panes, the views, actions and side panel, the threshold dialog, the
// segmentation window and the settings file.
class TMainFormTransferFunctLinks final : public TTransferFunctLinks {
public:
  explicit TMainFormTransferFunctLinks(TMainForm& form) : form_(form) {}
  TRawVolume* SelectedVolume() override;
  bool RenderPane(int w, int h, bool picking, const std::function<void()>& draw,
                  Bitmap& picture) override;
  void DrawDisplay() override;
  void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) override;
  void UpdateActions() override;
  bool RendererReady() override;
  void Closed() override;
  void FunctionFileChanged() override;
  bool EditThreshold(TRawVolume& volume, int32_t index) override;
  bool AddLabels(TRawVolume& volume) override;
  void ShowSegmentation(TRawVolume& volume) override;
  void SetDefault(const std::string& name) override;

private:
  TMainForm& form_;
};
