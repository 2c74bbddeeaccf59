// Volume slices in the main window: their windows (drawn with the 3D view's context and
// repainted with the display), the "Sections" menu, and the Create page's picture size
// fields, which follow the 3D view (the commands: objects/slice_commands.cpp and
// objects/image_create_commands.cpp).

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "app/display3d/view3d_globals.h"
#include "app/objects/image_create.h"
#include "app/objects/slice_commands.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/panels/slice_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_object_rendering.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// The cast also accepts classes derived from TVolSlice. One predicate serves both the object tree
// and the reference objects, so the two agree on what a slice is.
bool IsSlice(const TRadChild& record)
{
  return dynamic_cast<const TVolSlice*>(&record) != nullptr;
}

}  // namespace

void TMainForm::RepaintSliceWindows()
{
  // Empty slots and hidden patients are passed over. Of a patient's direct children, those that
  // are slices with a window are repainted.
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = openPatients_->Slot(slot);
    if (!patient || !patient->Visible) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      if (auto* slice = dynamic_cast<TVolSlice*>(patient->Child(i)); slice && slice->imageForm)
        slice->imageForm->Repaint();
  }
}

TVolSlice* TMainForm::SelectedSlice() const
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  // The result is null without a current patient, without a selected child (the cast of null gives
  // null) and when the selected child is no slice.
  return patient ? dynamic_cast<TVolSlice*>(patient->SelectedChild) : nullptr;
}

void TMainForm::InstallSliceCommands()
{
  // The name fields offer the first default names (made before slices get windows).
  TCreatePage& page = *properties_->Pages().TabCreate;
  // A temporary record is made just to ask for its name template, which is then filled with the
  // number 1.
  page.SliceCreateNameEd->setText(QString::fromStdString(Format(TVolSlice().NameTemplate(), {1})));
  page.ImageCreateNameEd->setText(QString::fromStdString(Format(TRawImage().NameTemplate(), {1})));
  IconListBox->RowKinds().Set(TTreeRowKind::VolumeSlice, IsSlice);
  openPatients_->AddReferenceObjectKind(IsSlice);

  properties_->Pages().TabSlice->PlaceEditPathAction(Action(ActionId::ActionEditSlicePath));
  InstallSliceSectionMenu();
  InstallImageSizeFields();
}

void TMainForm::InstallSliceSectionMenu()
{
  // The window is the menu's Qt parent and deletes it. No pointer is kept here, so the object name
  // is what identifies the menu later.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuSliceSections"));
  menu->addSection(QStringLiteral("Slice Sections"));
  menu->addAction(Action(ActionId::ActionSliceCreateSections));
  menu->addAction(Action(ActionId::ActionSliceClearSections));
  menu->addSeparator();
  menu->addAction(Action(ActionId::ActionSliceCopySections));
}

// Keeps the field the user edited and recomputes the other two from it and the view's extent. The
// tag is an index into the edits array: 0 for resolution, 1 for X, 2 for Y.
void TMainForm::ImageCreateResolutionEdChange(int32_t tag)
{
  // The fields can be edited before the 3D view is ready, when there is no extent to follow.
  if (OpenGLSetupPending || !view3D_) return;
  TCreatePage& page = *properties_->Pages().TabCreate;
  QLineEdit* const edits[3] = {page.ImageCreateResolutionEd, page.ImageCreateXEd,
                               page.ImageCreateYEd};
  bool integer = false;
  const int32_t value = edits[tag]->text().toInt(&integer);
  // Text such as "" or "12a" does not parse, so the other fields keep their values while the user
  // is still typing.
  if (!integer) return;
  int32_t W = 0, H = 0;
  double h = 0, r = 0;
  if (!objectRendering_->ViewExtent(W, H, h, r)) return;
  // TImageSizeFields takes x, y, resolution, whereas the edits run resolution, x, y; the values
  // array below restores that order. A field that does not parse enters as 0.
  TImageSizeFields fields{page.ImageCreateXEd->text().toInt(), page.ImageCreateYEd->text().toInt(),
                          page.ImageCreateResolutionEd->text().toInt()};
  fields = ImageSizeFollow(tag, value, fields, W, H, h, r);
  const int32_t values[3] = {fields.resolution, fields.x, fields.y};
  // With tag 1, fields 0 and 2 are rewritten and X is left alone, so the cursor and text under the
  // user's hands are not disturbed.
  for (int32_t other = 0; other < 3; ++other)
    if (other != tag) edits[other]->setText(QString::number(values[other]));
}

void TMainForm::InstallImageSizeFields()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  // Rounded to a whole number because the handler reads the field with toInt: a bmpScaleX of 3
  // gives 84.67, shown as 85.
  page.ImageCreateResolutionEd->setText(
      QString::number(std::nearbyint(254.0 / GeneralSettings.bmpScaleX)));
  QLineEdit* const edits[3] = {page.ImageCreateResolutionEd, page.ImageCreateXEd,
                               page.ImageCreateYEd};
  for (int32_t tag = 0; tag < 3; ++tag) {
    // textEdited fires for the user's typing but not for setText. With textChanged, the handler's
    // own writes to the other fields would call it again.
    connect(edits[tag], &QLineEdit::textEdited, this,
            [this, tag] { ImageCreateResolutionEdChange(tag); });
    // Return applies the same value once more, which brings the other fields up to date if the
    // view's extent has changed since the typing.
    connect(edits[tag], &QLineEdit::returnPressed, this,
            [this, tag] { ImageCreateResolutionEdChange(tag); });
  }
}
