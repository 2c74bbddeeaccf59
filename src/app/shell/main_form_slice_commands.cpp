// Volume slices from the main window: creating them and their mesh sections, their
// windows (drawn with the 3D view's context and repainted with the display), and the
// images the Create page makes of the 3D view, of the patient's images and of a volume.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "app/commands/file_questions.h"
#include "app/commands/image_open.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/objects/image_create.h"
#include "app/objects/slice_commands.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/panels/slice_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"
#include "render/render_foundation.h"
#include "ui/slices/slice_sections_opt_dlg.h"
#include "ui/slices/vol_slice_frm.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

bool IsSlice(const TRadChild& record)
{
  return dynamic_cast<const TVolSlice*>(&record) != nullptr;
}

}  // namespace

void TMainForm::RepaintSliceWindows()
{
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
  return patient ? dynamic_cast<TVolSlice*>(patient->SelectedChild) : nullptr;
}

void TMainForm::InstallSliceCommands()
{
  // The name fields offer the first default names (made before slices get windows).
  TCreatePage& page = *properties_->Pages().TabCreate;
  page.SliceCreateNameEd->setText(QString::fromStdString(Format(TVolSlice().NameTemplate(), {1})));
  page.ImageCreateNameEd->setText(QString::fromStdString(Format(TRawImage().NameTemplate(), {1})));
  TVolSlice::MakeWindow = [this](TVolSlice& slice) { return MakeSliceWindow(slice, this); };
  TVolSliceFrm::Renderer = [this](TVolSlice& slice, const TSliceViewState& view, int w, int h,
                                  Bitmap& picture) {
    return OpenGLReady && view3D_ &&
           view3D_->GetSlicePicture(slice, view.ox, view.oy, view.zoom, w, h, picture);
  };
  TVolSliceFrm::OpenGLAvailable = [] { return OpenGLReady; };
  TVolSliceFrm::OnWindowClosed = [this](TVolSlice* slice) {
    if (slice == SelectedSlice()) UpdateRadAuxPages();
  };
  connect(this, &QObject::destroyed, [] {
    TVolSlice::MakeWindow = nullptr;
    TVolSliceFrm::Renderer = nullptr;
    TVolSliceFrm::OnWindowClosed = nullptr;
    TVolSliceFrm::OpenGLAvailable = nullptr;
  });
  IconListBox->RowKinds().Set(TTreeRowKind::VolumeSlice, IsSlice);
  openPatients_->AddReferenceObjectKind(IsSlice);

  InstallSliceSectionMenu();
  InstallImageCreateCommands();
}

void TMainForm::InstallSliceSectionMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuSliceSections"));
  menu->addSection(QStringLiteral("Slice Sections"));
  menu->addAction(Action(ActionId::ActionSliceCreateSections));
  menu->addAction(Action(ActionId::ActionSliceClearSections));
  menu->addSeparator();
  menu->addAction(Action(ActionId::ActionSliceCopySections));
}

bool TMainForm::View3DExtent(int32_t& W, int32_t& H, double& h, double& r) const
{
  W = OpenGLPanel3D->width();
  H = std::max(OpenGLPanel3D->height(), 1);
  double x0 = 0, y0 = 0, z0 = 0, x1 = W, y1 = 0, z1 = 0, x2 = 0, y2 = H, z2 = 0;
  view3D_->UnProjectCoords(x0, y0, z0, false);
  view3D_->UnProjectCoords(x1, y1, z1, false);
  view3D_->UnProjectCoords(x2, y2, z2, false);
  h = std::hypot(x1 - x0, y1 - y0, z1 - z0);
  r = std::hypot(x2 - x0, y2 - y0, z2 - z0);
  return W > 0 && h > 0 && r > 0 && std::isfinite(h) && std::isfinite(r);
}

void TMainForm::ImageCreateResolutionEdChange(int32_t tag)
{
  if (OpenGLSetupPending || !view3D_) return;
  TCreatePage& page = *properties_->Pages().TabCreate;
  QLineEdit* const edits[3] = {page.ImageCreateResolutionEd, page.ImageCreateXEd,
                               page.ImageCreateYEd};
  bool integer = false;
  const int32_t value = edits[tag]->text().toInt(&integer);
  if (!integer) return;
  int32_t W = 0, H = 0;
  double h = 0, r = 0;
  if (!View3DExtent(W, H, h, r)) return;
  TImageSizeFields fields{page.ImageCreateXEd->text().toInt(), page.ImageCreateYEd->text().toInt(),
                          page.ImageCreateResolutionEd->text().toInt()};
  fields = ImageSizeFollow(tag, value, fields, W, H, h, r);
  const int32_t values[3] = {fields.resolution, fields.x, fields.y};
  for (int32_t other = 0; other < 3; ++other)
    if (other != tag) edits[other]->setText(QString::number(values[other]));
}

void TMainForm::InstallImageCreateCommands()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  const auto shown = [this] {
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  };
  page.ImageCreateResolutionEd->setText(
      QString::number(std::nearbyint(254.0 / GeneralSettings.bmpScaleX)));
  QLineEdit* const edits[3] = {page.ImageCreateResolutionEd, page.ImageCreateXEd,
                               page.ImageCreateYEd};
  for (int32_t tag = 0; tag < 3; ++tag) {
    connect(edits[tag], &QLineEdit::textEdited, this,
            [this, tag] { ImageCreateResolutionEdChange(tag); });
    connect(edits[tag], &QLineEdit::returnPressed, this,
            [this, tag] { ImageCreateResolutionEdChange(tag); });
  }

  OnAction(ActionId::ActionImageCreateFrom, [this, &page, shown] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient || !view3D_) return;
    int32_t W = 0, H = 0;
    double h = 0, r = 0;
    if (!View3DExtent(W, H, h, r)) return;
    const auto [width, height] = ImageSizeFrom3D(page.ImageCreateXEd->text().toStdString(),
                                                 page.ImageCreateYEd->text().toStdString(), W, H);
    if (width > MaxViewportDims[0] || height > MaxViewportDims[1]) {
      FileQuestions().Message(
          "Image from 3D",
          Format("Specified size is larger than maximum supported by this system (%d x %d).",
                 {MaxViewportDims[0], MaxViewportDims[1]}),
          true);
      return;
    }
    Bitmap picture;
    {
      const TWaitCursor wait;
      if (!view3D_->GetOpenGL3D_OffScreen(picture, width, height,
                                          page.ImageRadAuxAlphaCB->isChecked()))
        return;
    }
    ImageCreateFromPicture(*openPatients_, *patient, picture, h / width,
                           page.ImageCreateNameEd->text().toStdString());
    shown();
  });
  OnAction(ActionId::ActionImageCreateComposite, [this, &page, shown] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    TRawImage* image = nullptr;
    {
      const TWaitCursor wait;
      image = ImageCreateComposite(*openPatients_, *patient,
                                   page.ImageCompositeOptionRG[1]->isChecked(),
                                   page.ImageCreateNameEd->text().toStdString());
    }
    if (!image) {
      PostToConsole("No images found for creating a composite.", 2);
      return;
    }
    shown();
  });
  OnAction(ActionId::ActionImageCreateVolSlice, [this, &page, shown] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    const auto* volume =
        patient ? dynamic_cast<const TRawVolume*>(patient->SelectedChild) : nullptr;
    const int32_t plane = page.ImageVolSlicePlane();
    if (!volume || plane < 0) return;
    ImageCreateVolSlice(*openPatients_, *patient, *volume,
                        volume->sliceTrackPositions[size_t(plane)] - 1, plane,
                        page.ImageCreateNameEd->text().toStdString());
    shown();
  });
  page.ImageCreateFromBut->setDefaultAction(Action(ActionId::ActionImageCreateFrom));
  page.ImageCreateCompositeBut->setDefaultAction(Action(ActionId::ActionImageCreateComposite));
  page.ImageCreateVolSliceBut->setDefaultAction(Action(ActionId::ActionImageCreateVolSlice));
}
