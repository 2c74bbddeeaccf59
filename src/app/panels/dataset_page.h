#pragma once

#include "app/panels/property_page.h"

class QLabel;
class QLineEdit;

// The "Dataset" page: a dataset's or template's template name, date taken and
// magnification. A typed date or magnification is taken on Enter or when the field is
// left; a text that is no date, or no magnification within the dialogs' limits, is
// dropped and the field shows the record's value again.
class TDatasetPage : public TPropertyPage {
  Q_OBJECT
public:
  TDatasetPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
               QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  void RAuxDatasetDateEdExit();
  void RAuxDatasetMagnEdExit();

  QLabel* RAuxDatasetTemplateLbl;
  QLineEdit* RAuxDatasetDateEd;
  QLineEdit* RAuxDatasetMagnEd;

private:
  // The page shows the record again; after an accepted edit the record is marked
  // modified and the tree and display follow.
  void Finish(TRadChild& record, bool accepted);
};
