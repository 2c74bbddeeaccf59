/*
 * Scales the selected record through one command, branching on its runtime type: dataset, image,
 * or anything else. Each branch asks its own dialog for factors, passes them to ScaleAnyChild with
 * the open patients and then redraws the display; a cancelled dialog returns before either step.
 * The dialogs sit in one struct shared with the command handler and are passed down by reference,
 * so a branch can fill its slot at first use and find it again later.
 */
#include "app/objects/object_resize.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/scale_dialogs.h"
#include "app/commands/tracing/object_placement.h"
#include "app/objects/object_commands.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/small_image_dialogs.h"

namespace {

// Side of the whole 2D display in data units (300 mm).
constexpr double WholeDisplay = 3000;

// The resize dialogs, made at their first use.
struct TResizeDialogs {
  std::unique_ptr<TScaleDlg> dataset;
  std::unique_ptr<TImageScaleForm> image;
  std::unique_ptr<TScaleObjectDlg> object;
};

void ResizeDataset(TCommandContext& window, TResizeDialogs& dialogs, TRadiograph& dataset)
{
  if (!dialogs.dataset) dialogs.dataset = std::make_unique<TScaleDlg>(window.DialogParent());
  double f = 1;
  if (!dialogs.dataset->Execute(dataset.Magn, f)) return;
  // A magnification of -100 % has no life size: its factor would spoil every coordinate.
  if (!std::isfinite(f)) return;
  const TRect bounds = dataset.DigBoundsRect();
  // Only the size is tested, not where the tracing lies; abs makes the order of the edges
  // irrelevant. A dataset 2000 units wide is asked about at a factor of 1.6 (3200) but not at 1.5,
  // which gives exactly 3000.
  if (std::abs(bounds.Right - bounds.Left) * f > WholeDisplay ||
      std::abs(bounds.Top - bounds.Bottom) * f > WholeDisplay) {
    const int answer =
        ShowTaskMessage(window.DialogParent(),
                        QStringLiteral("This will result in a tracing exceeding the extents of the "
                                       "Display.\r\n\r\nAre you sure?"),
                        QString(), tdiNone, TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo);
    if (answer != mrYes) return;
  }
  ScaleAnyChild(window.OpenPatients(), &dataset, f, f, f);
  window.DrawDisplay();
}

void ResizeImage(TCommandContext& window, TResizeDialogs& dialogs, TRawImage& image)
{
  if (!dialogs.image) dialogs.image.reset(CreateForm<TImageScaleForm>(window.DialogParent()));
  if (!dialogs.image->Execute(&image, float(GeneralSettings.bmpScaleX),
                                float(GeneralSettings.bmpScaleY)))
    return;
  const float sx = dialogs.image->ScaleX, sy = dialogs.image->ScaleY;
  // Depth follows only when both factors are exactly equal: 2 and 2 scale z by 2 as well, while 2
  // and 3 leave z at 1.
  ScaleAnyChild(window.OpenPatients(), &image, sx, sy, sx == sy ? sx : 1.0f);
  window.DrawDisplay();
}

void ResizeObject(TCommandContext& window, TResizeDialogs& dialogs, TRadChild& record)
{
  if (!dialogs.object) dialogs.object = std::make_unique<TScaleObjectDlg>(window.DialogParent());
  // Only meshes have the sizes the reference options compare.
  if (!dialogs.object->Execute(record.XMLTypeName() == "Mesh")) return;
  switch (dialogs.object->Choice()) {
    case TObjectScaleChoice::Uniform:
    case TObjectScaleChoice::NonUniform: {
      const std::array<float, 3> f = dialogs.object->Factors();
      ScaleAnyChild(window.OpenPatients(), &record, f[0], f[1], f[2]);
      break;
    }
    // As large as the reference mesh; nothing when either size is unknown.
    case TObjectScaleChoice::RefCentroidSize:
    case TObjectScaleChoice::RefVolumeSize:
    case TObjectScaleChoice::RefAreaSize: {
      // The index tells ReferenceSizeFactor which measure to compare: 0 centroid size, 1 volume, 2
      // area.
      const int what = dialogs.object->Choice() == TObjectScaleChoice::RefCentroidSize ? 0
                       : dialogs.object->Choice() == TObjectScaleChoice::RefVolumeSize ? 1
                                                                                        : 2;
      const float f = float(ReferenceSizeFactor(record, window.OpenPatients().ReferenceObject, what));
      // A factor that is zero, negative or NaN fails this test, so the record keeps its size.
      if (f > 0) ScaleAnyChild(window.OpenPatients(), &record, f, f, f);
      break;
    }
  }
  window.DrawDisplay();
}

}  // namespace

void RegisterObjectResizeCommand(TCommandRegistry& commands, TCommandContext& window)
{
  // The handler's copy of the shared pointer keeps the dialogs alive after this function returns;
  // window is held by reference and must outlive the command.
  auto dialogs = std::make_shared<TResizeDialogs>();
  commands.Register(ActionId::ActionObjectResize, [&window, dialogs] {
    TRadChild* selected = SelectedRecord(window);
    if (!selected) return;
    if (auto* dataset = dynamic_cast<TRadiograph*>(selected))
      ResizeDataset(window, *dialogs, *dataset);
    else if (auto* image = dynamic_cast<TRawImage*>(selected))
      ResizeImage(window, *dialogs, *image);
    else
      ResizeObject(window, *dialogs, *selected);
  });
}
