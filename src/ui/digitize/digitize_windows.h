#pragma once

#include <cstdint>
#include <QPointer>
#include <vector>

#include "document/patient/per_record.h"

class QWidget;
class TDigSnake;
class TDigitizeForm;
class TDigitizeLinks;
class TRadChild;

// The digitize windows of the datasets being digitized, one per dataset: opened by the
// dataset's Digitize, fed its digitized positions, shown and hidden with it and released
// when it ends digitizing or goes away (at the latest at the next call once its patient
// deleted or closed it). The main window forwards its tracing-window
// calls here. The links must outlive the windows: no window outlives this object.
class TDigitizeWindows {
public:
  TDigitizeWindows(QWidget* owner, TDigitizeLinks& links);
  ~TDigitizeWindows();
  TDigitizeWindows(const TDigitizeWindows&) = delete;
  TDigitizeWindows& operator=(const TDigitizeWindows&) = delete;

  // Opens and shows the window of a dataset (flag: 0 new, -1 re-digitizing, -3 with
  // positional adjustment); nothing for a record that is not a dataset with a template.
  void Open(TRadChild& aRecord, int32_t flag);
  // A digitized position: to the current curve (shift inserts it) or landmark.
  void Point(TRadChild& aRecord, double X, double Y, double Z, TRadChild* aChild, bool shift);
  void Show(TRadChild& aRecord, bool visible);
  void Close(TRadChild& aRecord);
  // The current curve while the window digitizes curves; null otherwise.
  TDigSnake* Curve(TRadChild& aRecord);
  // The window of a record; null when it has none.
  TDigitizeForm* FormOf(const TRadChild& aRecord);
  // Releases the windows whose record went.
  void CloseGone();

private:
  // Hides a window and deletes it once the event loop is back.
  void Release(TDigitizeForm* form);

  QWidget* owner_;
  TDigitizeLinks& links_;
  TPerRecord<TDigitizeForm*> forms_;
  // Closed windows whose deletion waits for the event loop.
  std::vector<QPointer<TDigitizeForm>> closing_;
};
