/*
 * Binds the Create page's three image commands to the functions that make the images. Each handler
 * checks its preconditions, takes the name from the page when it runs and refreshes the menus,
 * icon area and display only after an image was made. The picture of the 3D view additionally
 * needs the rendering object for the view's extent, the size limit and the drawing itself.
 */
#include "app/objects/image_create_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/image_create.h"
#include "app/objects/object_rendering.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

namespace {

// "Image from 3D": a picture larger than the context draws is refused with a message.
// True when the image was made.
bool ImageFrom3D(TCommandContext& window, TObjectRendering& rendering, TCreatePage& page)
{
  TQXPatient* patient = window.OpenPatients().CurrentPatient;
  if (!patient) return false;
  int32_t W = 0, H = 0;
  double h = 0, r = 0;
  // Without a view extent there is neither an aspect for the size nor a width for the pixel size,
  // so the command stops here.
  if (!rendering.ViewExtent(W, H, h, r)) return false;
  const auto [width, height] = ImageSizeFrom3D(page.ImageCreateXEd->text().toStdString(),
                                               page.ImageCreateYEd->text().toStdString(), W, H);
  const std::array<int32_t, 2> largest = rendering.MaxPictureSize();
  // Checked before drawing, and one side over the limit is enough: with a limit of 4096 x 4096, a
  // picture of 5000 x 100 is refused.
  if (width > largest[0] || height > largest[1]) {
    window.FileQuestions().Message(
        "Image from 3D",
        Format("Specified size is larger than maximum supported by this system (%d x %d).",
               {largest[0], largest[1]}),
        true);
    return false;
  }
  Bitmap picture;
  {
    const TWaitCursor wait;
    // The inner block ends the wait cursor as soon as the picture is drawn. A failed drawing
    // returns before any record is added to the patient.
    if (!rendering.ScenePicture(picture, width, height, page.ImageRadAuxAlphaCB->isChecked()))
      return false;
  }
  // The visible world width is spread over the picture's pixels: 2540 units over 1000 pixels give
  // 2.54 units a pixel, used for both directions.
  ImageCreateFromPicture(window.OpenPatients(), *patient, picture, h / width,
                         page.ImageCreateNameEd->text().toStdString());
  return true;
}

}  // namespace

void RegisterImageCreateCommands(TCommandRegistry& commands, TCommandContext& window,
                                 TObjectRendering& rendering)
{
  TCreatePage& page = *window.Pages().TabCreate;
  const auto shown = [&window] {
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  commands.Register(ActionId::ActionImageCreateFrom, [&window, &rendering, &page, shown] {
    if (ImageFrom3D(window, rendering, page)) shown();
  });
  commands.Register(ActionId::ActionImageCreateComposite, [&window, &page, shown] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    TRawImage* image = nullptr;
    {
      const TWaitCursor wait;
      // The second option button selects the minimum; otherwise the images are averaged.
      image = ImageCreateComposite(window.OpenPatients(), *patient,
                                   page.ImageCompositeOptionRG[1]->isChecked(),
                                   page.ImageCreateNameEd->text().toStdString());
    }
    // Null means that the patient has no visible image. The wait cursor is already gone when this
    // is told.
    if (!image) {
      window.PostToConsole("No images found for creating a composite.", 2);
      return;
    }
    shown();
  });
  commands.Register(ActionId::ActionImageCreateVolSlice, [&window, &page, shown] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    const auto* volume = dynamic_cast<const TRawVolume*>(SelectedRecord(window));
    const int32_t plane = page.ImageVolSlicePlane();
    // A negative plane is turned away here, before it is used as an array index below.
    if (!patient || !volume || plane < 0) return;
    // The track position counts from 1 and the slice index from 0, so position 1 gives slice 0.
    ImageCreateVolSlice(window.OpenPatients(), *patient, *volume,
                        volume->sliceTrackPositions[size_t(plane)] - 1, plane,
                        page.ImageCreateNameEd->text().toStdString());
    shown();
  });
  // The tool buttons take their text and enabling from the actions and trigger them when clicked.
  page.ImageCreateFromBut->setDefaultAction(&commands.Action(ActionId::ActionImageCreateFrom));
  page.ImageCreateCompositeBut->setDefaultAction(
      &commands.Action(ActionId::ActionImageCreateComposite));
  page.ImageCreateVolSliceBut->setDefaultAction(
      &commands.Action(ActionId::ActionImageCreateVolSlice));
}
