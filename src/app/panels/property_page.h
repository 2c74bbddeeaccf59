#pragma once

#include <QWidget>

#include "app/panels/property_page_links.h"

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class TOpenPatients;
class TRadChild;
class TVolSlice;
struct tagRGBTRIPLE;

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
  // The page's name edit: on Enter or when left, a changed name renames the selected
  // record, marks its linked file modified and rebuilds the object tree.
  QLineEdit* NameEdit(const char* objectName);
  // The page's colour panel: a click chooses the selected record's colour in the shared
  // colour dialog (RadAuxChildColorPClick).
  QToolButton* ColourPanel(const char* objectName);
  // The row of a record's name edit, widening with the page, and its colour panel.
  QHBoxLayout* NameAndColourRow(QLineEdit* nameEdit, QToolButton* colourPanel);
  // Shows a colour on a colour panel (also the background colour panel of a slice).
  static void ShowPanelColour(QToolButton* panel, const tagRGBTRIPLE& colour);
  static tagRGBTRIPLE PanelColour(const QToolButton* panel);
  // "mm: x x y x z": the record's bounds scaled by its placement, in millimetres.
  static QString SizeText(const TRadChild& record);

  TOpenPatients& state;
  TPropertyPageLinks& links;

private:
  void RadAuxChildNameEdExit(QLineEdit* edit);
  void RadAuxChildColorPClick(QToolButton* panel);

  const bool& pageUpdating_;
};
