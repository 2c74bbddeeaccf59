#pragma once

#include "ui/digitize/digitize_links.h"

class TMainForm;
class TOpenPatients;

// Makes a record of the classes (1 image, 2 mesh, 3 mesh, volume, image or slice) the
// reference object and returns it; null when none qualifies.
TRadChild* MakeReferenceOfClass(TOpenPatients& open, int32_t classes);

// The main window as the digitize windows see it: its 2D display for centring, the
// settings, the reference object, the questions and the remembered window position.
class TMainFormDigitizeLinks final : public TDigitizeLinks {
public:
  explicit TMainFormDigitizeLinks(TMainForm& form) : form_(form) {}
  void CentreDisplay(double x, double y) override;
  bool AutoCentre() override;
  bool Display3D() override;
  void Beep() override;
  TRadChild* ReferenceOfClass(int32_t classes) override;
  bool AskEndDigitizing(QWidget* parent, const TDigStatistics& stats) override;
  bool AskTpsWarping(bool referenceOffered, bool& fromReference, uint8_t& mode) override;
  bool AskYesNo(QWidget* parent, const char* text) override;
  std::optional<std::pair<int, int>> RememberedPosition() override;
  void RememberPosition(int left, int top) override;
  std::optional<std::pair<int, int>> DefaultPosition() override;
  void DigitizingEnded() override;

private:
  TMainForm& form_;
};
