#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class TProgressBarGauge;

// The four panels of the main window's status bar: 0 hints and tool texts (the rest of
// the bar), 1 the dataset's selected area, 2 life size ("LIFE" or "XRAY"), 3 cursor
// coordinates. Widths follow the window's font (TheStatusBarResize); a double-click on
// panel 2 asks to toggle life size.
class TStatusPanels : public QWidget {
  Q_OBJECT
public:
  explicit TStatusPanels(QWidget* parent);

  void SetPanelText(int panel, const QString& text);
  // Panel 2: life size ("LIFE") or image scaling ("XRAY"), translated.
  void ShowLifeSize(bool lifeSize);
  // Lays out the panels for the current font and width; returns the bar's height.
  int TheStatusBarResize();

  // Asked by a double-click on panel 2.
  std::function<void()> ToggleLifeSize;

  std::array<QLabel*, 4> Panels{};

protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool layingOut_ = false;
};

// The strip under the main window: the progress gauge (caption and bar) lies under the
// status panels and shows while a long operation runs, from InitializeGauge to
// CloseGauge. Calls do not nest: a second InitializeGauge restarts the bar.
class TPanelDown : public QWidget {
  Q_OBJECT
public:
  explicit TPanelDown(QWidget* parent);
  ~TPanelDown() override;

  // showCancel has no effect: the strip holds no cancel control.
  void InitializeGauge(const QString& aStr, int32_t aMax, bool showCancel);
  void SetGauge(int32_t aPos);
  void UpGauge(int32_t aInc);
  void CloseGauge();
  // The bar as long operations step it.
  TProgressBarGauge& Gauge() { return *gauge_; }
  // Makes the strip exactly as high as the status panels.
  void FitToStatusBar();

  QWidget* PanelGauge;
  QLabel* GaugeLbl;
  QProgressBar* GaugeMain;
  TStatusPanels* TheStatusBar;

private:
  std::unique_ptr<TProgressBarGauge> gauge_;
};
