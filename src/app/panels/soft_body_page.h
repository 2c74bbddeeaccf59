#pragma once

#include "app/panels/property_page.h"
#include "softbody/soft_body_host.h"

#include <functional>

class QLineEdit;
class QSlider;
class QToolButton;
class TSoftBody;

// The "Soft Body" page: the selected body's name, the two sliders of the pull force that
// every running body feels (TrackBar1 pulls down along z, 0 to 100; TrackBar2 along -x,
// 0 to 20) and the buttons of Reset, Run and Stop (the main window gives their
// commands). As the soft bodies' host it answers the force and passes their read-outs on.
class TSoftBodyPage : public TPropertyPage, public TSoftBodyHost {
  Q_OBJECT
public:
  TSoftBodyPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                QWidget* parent);
  ~TSoftBodyPage() override;

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  vectord3 PullForce() const override;
  void ShowReadout(const std::string& text) override;
  // Where read-outs go (the status bar); set by the main window.
  std::function<void(const std::string&)> showStatus;

  QLineEdit* RadAuxSoftBdNameEd;
  QToolButton* RadAuxSoftBdColorP;
  QSlider* TrackBar1;
  QSlider* TrackBar2;
  QToolButton* SoftBdResetBut;
  QToolButton* SoftBdRunBut;
  QToolButton* SoftBdStopBut;
};
