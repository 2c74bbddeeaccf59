#pragma once

#include <QWidget>

#include "app/panels/property_page_links.h"

class TOpenPatients;
class TRadChild;
class TVolSlice;

// The property page of one kind of record in the side panel: it shows the selected
// record of the current patient when that is of its kind, fills its controls from the
// record and writes edits back into it. Each record kind is one more page.
class TPropertyPage : public QWidget {
  Q_OBJECT
public:
  // pageUpdating: true while any page is being filled; edits are then not written back.
  TPropertyPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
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

  TOpenPatients& state;
  TPropertyPageLinks& links;

private:
  const bool& pageUpdating_;
};
