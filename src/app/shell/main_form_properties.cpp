/*
 * Connects the main form to its property dialogs and copies what the user accepts into the
 * caller's variables. InstallPropertyDialogs builds one TMainFormProperties, which the tracing
 * windows and the AskNewPatient callback then share. The dialogs are created on first request and
 * reused, so callers set the dialog's inputs before exec() and read its widgets only after
 * acceptance. UpdateRadAuxPages goes the other way, bringing pages and volume windows in line with
 * the current selection.
 */
#include "app/shell/main_form_properties.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/commands/patient_open.h"
#include "app/panels/mesh_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/patient_prop_dlg.h"
#include "app/panels/property_pages.h"
#include "app/panels/xr_properties.h"
#include "app/panels/xray_prop_dlg.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_page_links.h"
#include "app/shell/main_form_services.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/base_form.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"

namespace {

std::string Std(const QLineEdit* edit)
{
  return edit->text().toStdString();
}

}  // namespace

// The tools panel is dereferenced here to build the pages, so form.ToolsPg must already exist. The
// references are kept, so form and window have to outlive this object.
TMainFormProperties::TMainFormProperties(TMainForm& form, TCommandContext& window,
                                         TPropertyPageLinks& pageLinks)
    : form_(form),
      window_(window),
      pages_(std::make_unique<TPropertyPages>(*form.ToolsPg, form.OpenPatients(), pageLinks))
{}

// Defined here because the header only forward-declares TPropertyPages, and unique_ptr needs the
// complete type to delete it.
TMainFormProperties::~TMainFormProperties() = default;

TPatientPropDlg& TMainFormProperties::PatientPropDlg()
{
  // Later calls return the same instance, and this class never deletes the dialog itself.
  if (!patientPropDlg_) {
    patientPropDlg_ = CreateForm<TPatientPropDlg>(&form_);
    // The setting is read whenever the callback runs, so a later change to it is picked up without
    // recreating the dialog.
    patientPropDlg_->defaultFile = [] { return RadiographSettings.defaultFile; };
  }
  return *patientPropDlg_;
}

void TMainFormProperties::ShowObjectProperties(TRadChild& record)
{
  form_.ShowObjectProperties(record);
}

// The leading :: selects the free function; without it the name would resolve to this member,
// which takes no arguments.
void TMainFormProperties::EditCurrentPatient()
{
  ::EditCurrentPatient(window_, *this);
}

TXRayPropDlg& TMainFormProperties::XRayPropDlg()
{
  if (!xRayPropDlg_) xRayPropDlg_ = CreateForm<TXRayPropDlg>(&form_);
  return *xRayPropDlg_;
}

TXRProperties& TMainFormProperties::XRProperties()
{
  if (!xRProperties_) xRProperties_ = CreateForm<TXRProperties>(&form_);
  return *xRProperties_;
}

bool TMainFormTracingWindows::EditDatasetProperties(TRadChild& aRecord, std::string& dateTaken,
                                                    std::string& magnification,
                                                    std::string& comments)
{
  // The pointer form of dynamic_cast gives null for another record type, so a wrong record returns
  // false just as a missing properties object does.
  auto* dataset = dynamic_cast<TXRay*>(&aRecord);
  if (!properties || !dataset) return false;
  TXRayPropDlg& dialog = properties->XRayPropDlg();
  // AskNewDataset uses this same dialog with a null theXRay, so both fields must be set again
  // before every exec().
  dialog.theXRay = dataset;
  dialog.thePat = dataset->parent;
  // Cancelling returns before the first assignment, leaving the caller's three strings as they
  // were.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Only the date loses its surrounding whitespace; magnification and comments are passed on as
  // typed.
  dateTaken = dialog.DateTakenEd->text().trimmed().toStdString();
  magnification = Std(dialog.MagnEd);
  comments = Std(dialog.CommentsEd);
  return true;
}

bool TMainFormTracingWindows::EditTemplateProperties(TRadChild& aRecord, std::string& name,
                                                     std::vector<uint8_t>& picture, bool& isIcon)
{
  auto* type = dynamic_cast<TXRayType*>(&aRecord);
  if (!properties || !type) return false;
  TXRProperties& dialog = properties->XRProperties();
  dialog.theXRType = type;
  if (dialog.exec() != QDialog::Accepted) return false;
  name = Std(dialog.NameEd);
  picture = dialog.ImageData;
  isIcon = dialog.ImageType;
  return true;
}

void TMainForm::InstallPropertyDialogs()
{
  // commandHost_, pageLinks_ and tracingWindows_ are dereferenced here, so they must be set up
  // before this call.
  properties_ = std::make_unique<TMainFormProperties>(*this, *commandHost_, *pageLinks_);
  // This pointer does not own the object: replacing or resetting properties_ means updating it
  // too, or it dangles.
  tracingWindows_->properties = properties_.get();
  AskNewPatient = [this](TNewPatientFields& fields, bool withDataset) {
    TPatientPropDlg& dialog = properties_->PatientPropDlg();
    // Set on each call because the dialog is shared and would otherwise keep the choice from the
    // previous one.
    dialog.Options =
        withDataset ? TPatientPropDlg::ppOfferDataset : TPatientPropDlg::ppObjectNotice;
    if (dialog.exec() != QDialog::Accepted) return false;
    fields.id = Std(dialog.IDEd);
    fields.name = Std(dialog.NameEd);
    fields.dateOfBirth = Std(dialog.DOBEd);
    fields.female = dialog.RBFemale->isChecked();
    fields.fileName = Std(dialog.FileNameEd);
    // The box counts only when a dataset was offered: with withDataset false the result is false
    // even if the box is still ticked.
    fields.withDataset = withDataset && dialog.CreateDatasetCB->isChecked();
    fields.templateName = dialog.theType.templateName;
    fields.templateFile = dialog.theType.fileName;
    fields.dateTaken = Std(dialog.DateTakenEd);
    fields.magnification = Std(dialog.MagnEd);
    fields.comments = Std(dialog.CommentsEd);
    return true;
  };
}

void TMainForm::UpdateRadAuxPages()
{
  // Null until InstallPropertyDialogs has run; the volume part below does not depend on it.
  if (properties_) {
    TPropertyPages& pages = properties_->Pages();
    pages.UpdateRadAuxPages();
    // The tree shows the mesh's non-manifold mark that its page has just shown.
    if (ToolsPg->currentWidget() == pages.TabMesh) IconListBox->update();
  }
  // The segmentation window follows the selected volume (the action rules hide it while
  // no volume with segmentation data is selected).
  TQXPatient* patient = openPatients_->CurrentPatient;
  // No patient, no selected child and a child of another kind all end as null here, so one test
  // covers the three cases.
  auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
  if (volume) {
    // The page's "Multiple" box mirrors this check: several labels unless the volume keeps
    // the undo step of its segmentation.
    Action(ActionId::ActionVolMultiSelToggle)->setChecked(!volume->undoSegMode);
    if (SegmentForm) {
      SegmentForm->theVol = volume;
      SegmentForm->UpdateContents();
    }
  }
  if (TransferFunctDlg) TransferFunctDlg->UpdateData();
}

bool TMainForm::AskNewDataset(TNewPatientFields& fields)
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  if (!patient) return false;
  // properties_ is used without a check, so InstallPropertyDialogs must have run first.
  TXRayPropDlg& dialog = properties_->XRayPropDlg();
  // Clears the record that an earlier EditDatasetProperties may have left in the shared dialog.
  dialog.theXRay = nullptr;
  dialog.thePat = patient;
  if (dialog.exec() != QDialog::Accepted) return false;
  // Only the dataset fields are filled; id, name, birth date, sex and file name stay as the caller
  // passed them.
  fields.withDataset = true;
  fields.templateName = dialog.theType.templateName;
  fields.templateFile = dialog.theType.fileName;
  fields.dateTaken = Std(dialog.DateTakenEd);
  fields.magnification = Std(dialog.MagnEd);
  fields.comments = Std(dialog.CommentsEd);
  return true;
}
