#pragma once

#include <memory>
#include <string>

#include "app/display2d/display_links.h"

class QComboBox;
class QString;
class TDisplay2D;

// The 2D tool bar's zoom box: its list of zooms, typed zooms applied on Enter (digits and
// "/" only), and the display's zoom shown in it. Choosing, Enter and closing the list all
// take the focus from the box.
class TMainFormZoomBox final : public TDisplayZoomBox {
public:
  TMainFormZoomBox(QComboBox& box, TDisplay2D& display);

  // An entry of the list ("Fit All", "Best Fit" or a percentage) applied to the display.
  void Choose(const QString& entry);

  void ShowZoom(const std::string& text) override;
  void ShowInvalidZoom(const std::string& message) override;
  void LeaveBox() override;

private:
  void Enter();

  QComboBox& box_;
  TDisplay2D& display_;
};
