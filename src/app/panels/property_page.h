#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "volume/render/draw_change.h"

class TOpenPatients;
class TRadChild;
class TVolSlice;

// What the property pages call on the main window after an edit.
struct TPropertyPageLinks {
  std::function<void()> drawDisplay;
  std::function<void()> updateIconArea;
  std::function<void()> updateActionsAndMenus;
  // Drops the main window's pop-up menu of that name under a page's button.
  std::function<void(QWidget& button, const std::string& menu)> popupMenu;
  // Recomputes the 3D ruler's crossings when they are shown.
  std::function<void()> rulerCrossingsChanged;
  // Redraws when a volume change shows in the 3D view.
  std::function<void(TDrawChangeParam change, int32_t extra)> drawDisplayConditional;
};

// The property page of one kind of record in the side panel: it shows the selected
// record of the current patient when that is of its kind, fills its controls from the
// record and writes edits back into it. Each record kind is one more page.
class TPropertyPage : public QWidget {
  Q_OBJECT
public:
  // pageUpdating: true while any page is being filled; edits are then not written back.
  TPropertyPage(TOpenPatients& state, const TPropertyPageLinks& links, const bool& pageUpdating,
                QWidget* parent);

  // The page's tab caption.
  virtual QString Caption() const = 0;
  // True when the page shows records of this kind.
  virtual bool Shows(const TRadChild& record) const = 0;
  // Copies the record into the controls.
  virtual void Fill(TRadChild& record) = 0;

protected:
  // The record an edit is written to: the selected record of the current patient when
  // this page shows it and no page is being filled; null otherwise.
  TRadChild* EditedRecord() const;
  // True while a page is being filled: edits are then not written back.
  bool Updating() const { return pageUpdating_; }
  void Call(const std::function<void()>& link) const
  {
    if (link) link();
  }

  TOpenPatients& state;
  const TPropertyPageLinks& links;

private:
  const bool& pageUpdating_;
};
