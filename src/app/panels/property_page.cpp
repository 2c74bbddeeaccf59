#include "app/panels/property_page.h"

#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TPropertyPage::TPropertyPage(TOpenPatients& state, TPropertyPageLinks& links,
                             const bool& pageUpdating, QWidget* parent)
    : QWidget(parent), state(state), links(links), pageUpdating_(pageUpdating)
{}

TRadChild* TPropertyPage::EditedRecord() const
{
  if (pageUpdating_ || !state.CurrentPatient) return nullptr;
  TRadChild* record = state.CurrentPatient->SelectedChild;
  return record && Shows(*record) ? record : nullptr;
}
