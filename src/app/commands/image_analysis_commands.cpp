/*
 * Connects the image analysis actions to the selected image, the morph source image and the
 * reference object. Commands that change pixels follow one order: store the undo picture, process,
 * mark the image dirty, then refresh the window. The two tool windows are built at first use and
 * receive callbacks that look up the current images and datasets when called, so they follow later
 * changes of selection. Registration ties these together and keeps the windows in the caller's
 * structure.
 */
#include "app/commands/image_analysis_commands.h"

#include <QAction>
#include <cmath>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/image_menu_commands.h"
#include "app/commands/image_morph_sources.h"
#include "app/commands/tool_window_place.h"
#include "app/commands/tracing/object_placement.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "framework/widgets/window_utilities.h"
#include "image/analysis/box_count_2d.h"
#include "image/record/raw_image.h"
#include "image/widgets/image_align_dlg.h"
#include "image/widgets/morph_cancel_dlg.h"
#include "image/widgets/morph_interactive.h"

namespace {

// Gathers the settings at the moment of the call, so a morph quality chosen in the menu takes
// effect with the next morph that asks for them.
TMorphSettings CurrentMorphSettings()
{
  const TGeneralSettings& g = GeneralSettings;
  return {WarpFunction,  MorphQuality,  g.morphParam1,   g.morphParam2,
          g.morphParam3, g.morphParam4, g.morphBlockSize};
}

void Refresh(TCommandContext& window)
{
  window.UpdateIconArea();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

void NonLocalMeans(TCommandContext& window)
{
  TRawImage* image = SelectedImage(window);
  if (!image) return;
  WarnAboutColorDepth(window.DialogParent());
  // The undo picture has to be taken before the filter starts to overwrite the pixels.
  image->ImageToUndo(&image->RI_bitmap);
  // Cancelled, the picture is as it was.
  const TLongProcessStruct params = RunLongProcess(
      [image](TLongProcessStruct& s) {
        // A false result from the filter is turned into rtFatal, which the test below uses to
        // leave the image unmarked.
        s.returnType = image->NonLocalMeansDenoise(4, 3, s.gauge) ? rtOK : rtFatal;
      },
      {}, {.message = " Non-local means de-noising... ", .butCaption = "Cancel"});
  if (params.returnType == rtOK) image->SetDirty(true, d_ImageNLMDenoise, "");
  Refresh(window);
}

void Experimental(TCommandContext& window)
{
  TRawImage* image = SelectedImage(window);
  if (!image) return;
  WarnAboutColorDepth(window.DialogParent());
  image->ImageToUndo(&image->RI_bitmap);
  {
    // The inner block ends the wait cursor before the image is marked and the window redrawn.
    const TWaitCursor wait;
    image->ImageExperimental();
  }
  image->SetDirty(true, d_ObjectModified, "");
  Refresh(window);
}

}  // namespace

// Measures without changing the image: nothing is put on the undo store and nothing is marked
// dirty. Without a selected image it does nothing.
void ImageBoxCount(TCommandContext& window)
{
  TRawImage* image = SelectedImage(window);
  if (!image) return;
  const int32_t smaller = std::min(image->RI_bitmap.Width(), image->RI_bitmap.Height());
  TV2IntegerArray counts;
  // The largest box side is a fifth of the shorter image side, rounded to the nearest whole
  // number. A picture of 1000 x 800 pixels gives 0.2 * 800 = 160.
  image->FractalBoxCount(3, static_cast<int32_t>(std::nearbyint(0.2 * smaller)), 30, 0, true, 127,
                         0, counts);
  std::string lines = "Box counts (side: boxes):";
  // Each entry holds the box side first and the number of boxes second; the same list then yields
  // the dimension.
  for (const vectori2& c : counts) lines += Format(" %d: %d", {c[0], c[1]});
  window.PostToConsole(lines, 0);
  window.PostToConsole(
      Format("Fractal dimension (box counting): %.4f", {BoxCountDimension(counts)}), 0);
  window.PostToConsole(Format("%g", {image->EstimateNoise()}), 0);
}

namespace {

// Builds the morphed image as a new child of the current patient. The checks come first, so a
// refused morph adds no record.
void CreateMorph(TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  // An empty reason means that the datasets are ready; otherwise the text completes the message
  // shown to the user.
  const std::string reason = AreXRaysReadyForMorph(open);
  if (!reason.empty()) {
    ShowTaskMessage(window.DialogParent(), QString(), Q("Cannot perform morphing:\r\n" + reason),
                    tdiError, tcbClose, tcbClose);
    return;
  }
  TRawImage* source = MorphSourceImage(open);
  TQXPatient* patient = open.CurrentPatient;
  if (!source || !patient) return;
  // The cast holds because the factory passed to AddChild creates a TRawImage. The patient keeps
  // the record, and target is a plain pointer to it.
  auto* target = static_cast<TRawImage*>(patient->AddChild(&NewRecord<TRawImage>));
  open.SetSelected(patient, target);
  // The target begins as a copy of the source, with its own name and no file name; these are set
  // after CopyData so that the copy cannot overwrite them.
  target->CopyData(*source);
  target->RI_bitmap = source->RI_bitmap;
  target->PrepareTexture();
  target->fileName.clear();
  target->name = "Morphed Image";
  target->SetVisible(true);
  // The morph runs from the reference dataset's landmarks to the current dataset's, both collected
  // against the same source image.
  const TMorphPoints end = CollectMorphLandmarks(open.CurrentRadiograph, *source, true);
  const TMorphPoints start =
      CollectMorphLandmarks(dynamic_cast<TRadiograph*>(open.ReferenceDataset), *source, true);
  open.CurrentRadiograph->TransferTo();
  // The dialog has a parent, but the unique_ptr deletes it when this function ends; a Qt child
  // deleted early removes itself from its parent.
  const std::unique_ptr<TMorphCancelDlg> dialog(CreateForm<TMorphCancelDlg>(window.DialogParent()));
  dialog->Execute(source->RI_bitmap, target, start, end, CurrentMorphSettings());
  // The texture prepared earlier shows the plain copy, so it is prepared again once the dialog has
  // run.
  target->SetDirty(true, d_ImageMorphed, "");
  target->PrepareTexture();
  Refresh(window);
}

// Makes the interactive morph window. Its callbacks hold references to the open patients and to
// the action, so both must outlive the window.
TMorphInteractive* MakeMorphWindow(TCommandContext& window, QAction& command)
{
  TOpenPatients& open = window.OpenPatients();
  TMorphInteractiveHost host;
  host.readyReason = [&open] { return AreXRaysReadyForMorph(open); };
  host.sourceImage = [&open] { return MorphSourceImage(open); };
  host.startPoints = [&open] {
    const TRawImage* image = MorphSourceImage(open);
    return image ? CollectMorphLandmarks(dynamic_cast<TRadiograph*>(open.ReferenceDataset), *image,
                                         false)
                 : TMorphPoints{};
  };
  host.endPoints = [&open] {
    const TRawImage* image = MorphSourceImage(open);
    // Without a source image or a current radiograph the window gets an empty point list, and the
    // radiograph is not touched.
    if (!image || !open.CurrentRadiograph) return TMorphPoints{};
    TMorphPoints points = CollectMorphLandmarks(open.CurrentRadiograph, *image, false);
    open.CurrentRadiograph->TransferTo();
    return points;
  };
  // Closing the window by its own means also clears the check mark of the menu action.
  host.closed = [&command] { command.setChecked(false); };
  auto* morph = CreateForm<TMorphInteractive>(std::move(host), window.DialogParent());
  KeepToolWindowPlace(*morph, ToolWindowPositions.interactiveMorph);
  // Registers the window for the refresh of open windows, which prepares the morph again through
  // this plain pointer; the window must therefore exist as long as the registration.
  open.AddOpenWindowRefresh(TOpenWindowStep::morphInteractive, [morph] { morph->Prepare(); });
  return morph;
}

TImageAlignDlg* MakeAlignWindow(TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  TImageAlignHost host;
  // The image is looked up at each call, so the window works on what is selected then, not on what
  // was selected when it was made.
  host.movingImage = [&window] { return SelectedImage(window); };
  host.fixedImage = [&open] { return dynamic_cast<TRawImage*>(open.ReferenceObject); };
  host.applyMovement = [&open](TRawImage& image, const TMatrix4d& relative) {
    // The alignment result is applied as an ordinary movement whose matrix is the relative one
    // handed over by the window.
    std::unique_ptr<TMovement> movement = TMovement::BuildGeneric(mRotAll, nullptr);
    movement->theMatrix = relative;
    // Movement compiling is switched off for this one movement and then put back to its former
    // value, which may already have been off.
    const bool compile = CompileMovements;
    CompileMovements = false;
    DoTheMovement(open, *movement, image);
    CompileMovements = compile;
  };
  QWidget* mainWindow = window.DialogParent();
  // Disabling the window itself would disable this tool window with it, and its button is
  // the one way to stop the search.
  host.enableMainWindow = [mainWindow](bool enabled) { EnableOwnParts(*mainWindow, enabled); };
  return CreateForm<TImageAlignDlg>(std::move(host), mainWindow);
}

}  // namespace

// The handlers keep references to window and windows, so both have to live as long as the
// registered commands.
void RegisterImageAnalysisCommands(TCommandRegistry& commands, TCommandContext& window,
                                   TImageAnalysisWindows& windows)
{
  // "Morph Quality": the quality of the morphs made from now on, checked by its rule.
  for (int32_t quality = 0; quality < 3; ++quality)
    commands.Register(ActionAfter(ActionId::ActionMorphQuality0, quality), [&window, quality] {
      MorphQuality = quality;
      window.UpdateActionsAndMenus();
    });
  commands.Register(ActionId::ActionImageNonLocalMeans, [&window] { NonLocalMeans(window); });
  commands.Register(ActionId::ActionImageExperimental, [&window] { Experimental(window); });
  QAction& morph = commands.Action(ActionId::ActionImageMorph);
  const QString morphHint = QStringLiteral(
      "Create an image by morphing the Morph Source Image based on the Morph Source Dataset.");
  morph.setToolTip(morphHint);
  morph.setStatusTip(morphHint);
  commands.Register(ActionId::ActionImageMorph, [&window] { CreateMorph(window); });

  QAction& interactive = commands.Action(ActionId::ActionImageMInteractive);
  interactive.setCheckable(true);
  interactive.setStatusTip(QStringLiteral("Show the interactive morph window."));
  commands.Register(ActionId::ActionImageMInteractive, [&window, &windows, &interactive] {
    // The window is made once and then reused; later calls just toggle its visibility.
    if (!windows.MorphInteractive) windows.MorphInteractive = MakeMorphWindow(window, interactive);
    TMorphInteractive& morph = *windows.MorphInteractive;
    morph.setVisible(!morph.isVisible());
    // A checkable action flips its own mark when triggered, so the mark is set from the window's
    // real state to keep the two in step.
    interactive.setChecked(morph.isVisible());
  });

  QAction& align = commands.Action(ActionId::ActionImageAlignImage);
  align.setToolTip(QStringLiteral("Align to Image"));
  align.setStatusTip(QStringLiteral("Align current image to the reference image."));
  commands.Register(ActionId::ActionImageAlignImage, [&window, &windows] {
    TRawImage* moving = SelectedImage(window);
    TRawImage* fixed = dynamic_cast<TRawImage*>(window.OpenPatients().ReferenceObject);
    // Alignment needs two different images. The reference object may be of another kind, in which
    // case the cast gives null and nothing opens.
    if (!moving || !fixed || moving == fixed) return;
    if (!windows.ImageAlignDlg) windows.ImageAlignDlg = MakeAlignWindow(window);
    windows.ImageAlignDlg->show();
    windows.ImageAlignDlg->raise();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
}
