#pragma once

#include "framework/widgets/base_form.h"

class QListWidget;
class TXRay;

// "Select Points to Update": the computed landmarks of a dataset's template, of which
// the checked ones are recomputed on "Update" (also when they were digitized by hand);
// the dialog stays open for more.
class TSelDigUpdateDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TSelDigUpdateDlg(QWidget* owner = nullptr);

  // The dataset whose landmarks are listed; set before showing.
  TXRay* theXRay = nullptr;

  void UpdateClick();

protected:
  // Lists the computed landmarks in template order, none checked.
  void showEvent(QShowEvent* event) override;

private:
  void CheckAll(bool invert);

  QListWidget* DigPtLB = nullptr;
};
