#pragma once

#include "app/display3d/view3d_links.h"

class TMainForm;
class TZoom3DField;

// The main window's side of the 3D view's links: its console, log, status bar and the 3D
// page's zoom field; the 2D tools' state and the segmentation window's seed settings;
// the selection, pages, ruler window, preset views, digitize and alignment windows; the
// view's pop-up menus.
class TMainFormView3DLinks final : public TView3DFeedback,
                                   public TView3DToolState,
                                   public TView3DReactions,
                                   public TView3DMenus {
public:
  TMainFormView3DLinks(TMainForm& form, TZoom3DField& zoomField)
      : form_(form), zoomField_(zoomField)
  {}
  // The four interfaces, for the view.
  TView3DLinks Links() { return {*this, *this, *this, *this}; }

  void PostToConsole(const std::string& text, uint8_t priority) override;
  void Log(const std::string& text) override;
  void StatusText(const std::string& text) override;
  void ItemText(const std::string& text) override;
  void ZoomCaption(const std::string& text) override;
  void WheelFrame(TWheelImage wheel, int32_t frame) override;
  void RotationLockImage(bool locked) override;
  void VolumeRenderProgress(int32_t picture) override;
  void ErrorBox(const std::string& text) override;

  int32_t CurrentTool() override;
  int32_t TranslateAxisMode() override;
  int32_t ImageBrushRadius() override;
  TSeedSettings SeedSettings() override;

  bool Display3DMode() override;
  void DrawDisplay() override;
  void SelectionChanged() override;
  void PropertiesChanged() override;
  void RulerChanged() override;
  void PresetView(int32_t tag) override;
  void CutAlongLine() override;
  TDigPoint* DigitizeWindowPoint(TRadChild& dataset) override;
  void DigitizeWindowMoved(TRadChild& dataset, const TMatrix4d& matrix) override;
  void AlignmentPoint(TRadChild& dataset, double x, double y) override;
  bool MeshUndoStep(TMeshSurface& mesh, const std::string& caption) override;
  void HolesChanged() override;
  void ObjectPoseChanged() override;
  void MeshSelectionChanged() override;
  bool AlignmentPairRay(const vectord3& origin, const vectord3& direction) override;
  bool AlignmentWindowShown() override;
  void DrawAlignmentPairs() override;

  void ChooserMenu(const TChooserItems& items, int32_t x, int32_t y) override;
  void CutPointMenu(int32_t x, int32_t y) override;
  void HoleMenu(int32_t hole, int32_t x, int32_t y) override;
  void RulerMenu(int32_t end, int32_t x, int32_t y) override;

private:
  TMainForm& form_;
  TZoom3DField& zoomField_;
};
