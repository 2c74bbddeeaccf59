/*
 * Runs the resize command for the selected object of the current patient. The command picks a path
 * by the object's type, each path asks for factors in its own dialog, and all of them apply the
 * result through ScaleAnyChild before redrawing. Cancelling a dialog leaves both the object and
 * the display untouched.
 */
#include <QAction>
#include <cmath>
#include <cstdlib>

#include "app/commands/image_open.h"
#include "app/commands/scale_dialogs.h"
#include "app/commands/tracing/object_placement.h"
#include "app/objects/object_commands.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/small_image_dialogs.h"

namespace {

// Side of the whole 2D display in data units (300 mm).
constexpr double WholeDisplay = 3000;

}  // namespace

void TMainForm::InstallResizeCommands()
{
  OnAction(ActionId::ActionObjectResize, [this] { ActionObjectResizeExecute(); });
}

void TMainForm::ActionObjectResizeExecute()
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  TRadChild* selected = patient ? patient->SelectedChild : nullptr;
  if (!selected) return;
  if (auto* dataset = dynamic_cast<TRadiograph*>(selected))
    ResizeDataset(*dataset);
  else if (auto* image = dynamic_cast<TRawImage*>(selected))
    ResizeImage(*image);
  else
    ResizeObject(*selected);
}

void TMainForm::ResizeDataset(TRadiograph& dataset)
{
  if (!scaleDlg_) scaleDlg_ = std::make_unique<TScaleDlg>(this);
  double f = 1;
  if (!scaleDlg_->Execute(dataset.Magn, f)) return;
  // A magnification of -100 % has no life size: its factor would spoil every coordinate.
  if (!std::isfinite(f)) return;
  // abs() makes the sizes independent of which edge has the larger coordinate. A width of 2000
  // with f = 1.6 gives 3200 and asks first, while f = 1.5 gives exactly 3000 and passes without a
  // question.
  const TRect bounds = dataset.DigBoundsRect();
  if (std::abs(bounds.Right - bounds.Left) * f > WholeDisplay ||
      std::abs(bounds.Top - bounds.Bottom) * f > WholeDisplay) {
    const int answer =
        ShowTaskMessage(this,
                        QStringLiteral("This will result in a tracing exceeding the extents of the "
                                       "Display.\r\n\r\nAre you sure?"),
                        QString(), tdiNone, TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo);
    // Any answer other than Yes, including closing the message, abandons the resize before
    // anything is scaled.
    if (answer != mrYes) return;
  }
  ScaleAnyChild(*openPatients_, &dataset, f, f, f);
  DrawDisplay();
}

void TMainForm::ResizeImage(TRawImage& image)
{
  if (!imageScaleForm_) imageScaleForm_ = std::make_unique<TImageScaleForm>(this);
  if (!imageScaleForm_->Execute(&image, float(GeneralSettings.bmpScaleX),
                                float(GeneralSettings.bmpScaleY)))
    return;
  const float sx = imageScaleForm_->ScaleX, sy = imageScaleForm_->ScaleY;
  // The third factor follows the other two only when they are equal: 2 and 2 scale by 2, 2, 2, but
  // 2 and 3 scale by 2, 3, 1.
  ScaleAnyChild(*openPatients_, &image, sx, sy, sx == sy ? sx : 1.0f);
  DrawDisplay();
}

void TMainForm::ResizeObject(TRadChild& record)
{
  if (!scaleObjectDlg_) scaleObjectDlg_ = std::make_unique<TScaleObjectDlg>(this);
  // Only meshes have the sizes the reference options compare.
  if (!scaleObjectDlg_->Execute(record.XMLTypeName() == "Mesh")) return;
  switch (scaleObjectDlg_->Choice()) {
    case TObjectScaleChoice::Uniform:
    case TObjectScaleChoice::NonUniform: {
      // Both choices share this path because Factors() supplies three values either way.
      const std::array<float, 3> f = scaleObjectDlg_->Factors();
      ScaleAnyChild(*openPatients_, &record, f[0], f[1], f[2]);
      break;
    }
    // As large as the reference mesh; nothing when either size is unknown.
    case TObjectScaleChoice::RefCentroidSize:
    case TObjectScaleChoice::RefVolumeSize:
    case TObjectScaleChoice::RefAreaSize: {
      // Translates the choice into the selector ReferenceSizeFactor takes: centroid size 0, volume
      // 1, area 2. A new reference choice needs its own case label and its own number here, or it
      // would fall through to 2.
      const int what = scaleObjectDlg_->Choice() == TObjectScaleChoice::RefCentroidSize ? 0
                       : scaleObjectDlg_->Choice() == TObjectScaleChoice::RefVolumeSize ? 1
                                                                                        : 2;
      const float f = float(ReferenceSizeFactor(record, openPatients_->ReferenceObject, what));
      // The test also rejects NaN, since any comparison with it is false, so the record keeps its
      // size. The single factor goes to all three axes, which preserves its proportions.
      if (f > 0) ScaleAnyChild(*openPatients_, &record, f, f, f);
      break;
    }
  }
  // Reached after every accepted choice, even when no usable reference factor was found and
  // nothing was scaled.
  DrawDisplay();
}
