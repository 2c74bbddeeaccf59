#pragma once

#include <cstdint>
#include <string>

class TProgressGauge;

// How a search segment is drawn: a fit of landmarks to image edges solid red, the edge
// search across a curve at one of its vertices dotted green.
enum class TSearchSegmentStyle : uint8_t { FitSolidRed, CurveDottedGreen };

// Program-wide upward calls from logic code to the main window: console, redraw, menus,
// help and display-wide settings. The main window installs its implementation at start;
// until then (and in tests that install nothing) every call is a no-op. Tests install a
// recording fake. Services of one field's windows belong to an interface of that
// field (the tracing windows have their own in the tracing code).
class TMainServices {
public:
  virtual ~TMainServices() = default;

  // Appends a console line; priority 0 message, 1 warning, 2 error, 3 note; imIdx -1: no icon.
  virtual void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx);
  // Redraws the main display.
  virtual void DrawDisplay();
  // Recomputes enabled and checked states of every action.
  virtual void UpdateActionsAndMenus();
  // Refreshes the icon area of the object tree.
  virtual void UpdateIconArea();
  // Shows the status bar's progress gauge with a caption and `max` steps until
  // CloseGauge, and answers its bar for ProgressBarStep; null when there is no window.
  // Callers hold it through TGaugeScope, which closes it on every path.
  virtual TProgressGauge* InitializeGauge(const std::string& caption, int32_t max);
  virtual void CloseGauge();
  // A message box with the error icon, the title as its message and one Close button.
  virtual void ShowErrorMessage(const std::string& title);
  // Opens the help topic of a window's help context.
  virtual void ShowHelpTopic(int32_t helpContext);
  // Opens the help topic of that key ("Language_Reference").
  virtual void ShowHelpKeyword(const std::string& keyword);
  // A grey level 0..1 contrasting with the 3D view's background; 0.67 suits the
  // default white background.
  virtual float GetBackgroundContrastGrey() { return 0.67f; }
  // The search segments of a fit to image edges, drawn over the 2D display (data units)
  // in their style. BeginSearchSegments drops the last fit's; each segment shown appears
  // at once and stays through every redraw until EndSearchSegments, then until the next
  // redraw.
  virtual void BeginSearchSegments();
  virtual void ShowSearchSegment(double x0, double y0, double x1, double y1,
                                 TSearchSegmentStyle style);
  virtual void EndSearchSegments();
  // Shows the wait cursor over the program's windows, or takes it away again; callers
  // hold it through TServicesWaitCursor.
  virtual void SetWaitCursor(bool shown);
};

// The main window's progress gauge while the object lives: shown with a caption and
// `max` steps by the constructor, closed by the destructor on every exit, also when the
// work raises. Inside a long run (RunLongProcess) it is the run's own bar instead, and the
// caption becomes the run's message.
class TGaugeScope {
public:
  TGaugeScope(const std::string& caption, int32_t max);
  ~TGaugeScope();
  TGaugeScope(const TGaugeScope&) = delete;
  TGaugeScope& operator=(const TGaugeScope&) = delete;
  // The gauge's bar for ProgressBarStep; null when there is no window.
  TProgressGauge* Bar() const { return bar_; }

private:
  TProgressGauge* bar_ = nullptr;
  bool inRun_ = false;
};

// While a search against image edges runs, and its closing redraw is asked for, the
// search segments it shows stay on the 2D display; the next redraw after the scope wipes
// them. Opening it drops the last search's segments; scopes do not nest.
class TSearchSegmentsShown {
public:
  TSearchSegmentsShown();
  ~TSearchSegmentsShown();
  TSearchSegmentsShown(const TSearchSegmentsShown&) = delete;
  TSearchSegmentsShown& operator=(const TSearchSegmentsShown&) = delete;
};

// The services of the calling thread when it has its own, else the installed ones; never
// null.
TMainServices& MainServices();
// Installs services (nullptr restores the no-op default). The caller keeps ownership.
void InstallMainServices(TMainServices* services);
// Gives the calling thread services of its own (a long operation's worker, which must not
// reach the windows); nullptr returns it to the installed ones.
void InstallThreadServices(TMainServices* services);

// The wait cursor while the object lives (long work on the user-interface thread).
class TServicesWaitCursor {
public:
  TServicesWaitCursor() : services_(MainServices()) { services_.SetWaitCursor(true); }
  ~TServicesWaitCursor() { services_.SetWaitCursor(false); }
  TServicesWaitCursor(const TServicesWaitCursor&) = delete;
  TServicesWaitCursor& operator=(const TServicesWaitCursor&) = delete;

private:
  TMainServices& services_;
};
