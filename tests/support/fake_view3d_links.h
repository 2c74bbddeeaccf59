/*
 * Lets one object stand in for all four interfaces through which a 3D view talks to its
 * surroundings. Links() hands that object out in each of the four roles, and the view's calls then
 * end in the empty or constant methods here. A test derives from the class and overrides just the
 * methods whose calls it records or whose answers it needs to change.
 */
#pragma once
// The 3D view's links for tests that make a view without the main window: every call
// does nothing and every question has its plain answer; a test overrides what it watches.

#include "app/display3d/view3d_links.h"

class TFakeView3DLinks : public TView3DFeedback,
                         public TView3DToolState,
                         public TView3DReactions,
                         public TView3DMenus {
public:
  TView3DLinks Links() { return {*this, *this, *this, *this}; }

  void PostToConsole(const std::string&, uint8_t) override {}
  void Log(const std::string&) override {}
  void StatusText(const std::string&) override {}
  void ItemText(const std::string&) override {}
  void ZoomCaption(const std::string&) override {}
  void WheelFrame(TWheelImage, int32_t) override {}
  void RotationLockImage(bool) override {}
  void VolumeRenderProgress(int32_t) override {}
  void ErrorBox(const std::string&) override {}

  int32_t CurrentTool() override { return 0; }
  int32_t TranslateAxisMode() override { return 0; }
  // One rather than zero, so the brush has an extent by default.
  int32_t ImageBrushRadius() override { return 1; }
  TSeedSettings SeedSettings() override { return {}; }

  bool Display3DMode() override { return true; }
  void DrawDisplay() override {}
  void SelectionChanged() override {}
  void PropertiesChanged() override {}
  void RulerChanged() override {}
  void PresetView(int32_t) override {}
  void CutAlongLine() override {}
  // Null tells the caller that no point was digitized.
  TDigPoint* DigitizeWindowPoint(TRadChild&) override { return nullptr; }
  void DigitizeWindowMoved(TRadChild&, const TMatrix4d&) override {}
  void AlignmentPoint(TRadChild&, double, double) override {}
  // Answers true, unlike the alignment questions below, so a test of the refused case has to
  // override it.
  bool MeshUndoStep(TMeshSurface&, const std::string&) override { return true; }
  void HolesChanged() override {}
  void ObjectPoseChanged() override {}
  void MeshSelectionChanged() override {}
  bool AlignmentPairRay(const vectord3&, const vectord3&) override { return false; }
  bool AlignmentWindowShown() override { return false; }
  void DrawAlignmentPairs() override {}

  // No menu opens, so a test does not wait here for a choice; one that needs an entry chosen does
  // it in an override.
  void ChooserMenu(const TChooserItems&, int32_t, int32_t) override {}
  void CutPointMenu(int32_t, int32_t) override {}
  void HoleMenu(int32_t, int32_t, int32_t) override {}
  void RulerMenu(int32_t, int32_t, int32_t) override {}
};
