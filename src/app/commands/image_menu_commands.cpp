/*
 * Ties the Image menu's actions to the pixel commands and the adjustment dialogs. Most handlers go
 * through the onImage wrapper, which looks up the selected image at the click, does nothing
 * without one, and refreshes icons, actions and display once the body returns, also after a
 * cancelled dialog. The mask command and the blending toggle register themselves directly and do
 * their own refresh. The handlers run long after registration, so they hold the window and the
 * blending action by reference but copy loop values.
 */
#include "app/commands/image_menu_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <memory>
#include <optional>

#include "app/commands/command_host.h"
#include "app/commands/image_commands.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/colorize_dlg.h"
#include "image/widgets/con_bright_adj_dlg.h"
#include "image/widgets/fuzzy_histo_hyper_opt_frm.h"
#include "image/widgets/histo_adj_dlg.h"
#include "image/widgets/small_image_dialogs.h"
#include "image/widgets/threshold_dlg.h"
#include "platform/bitmap.h"

// Gives null without a patient and also when the selected object is of another type, because the
// dynamic_cast then fails. Callers need just the one null test.
TRawImage* SelectedImage(TCommandContext& window)
{
  TQXPatient* patient = window.OpenPatients().CurrentPatient;
  return patient ? dynamic_cast<TRawImage*>(patient->GetSelectedImage()) : nullptr;
}

void WarnAboutColorDepth(QWidget* parent)
{
  // The depth is in bits per pixel, so a screen of 256 colours or fewer gets the warning. The
  // message does not stop the command: callers go on after it is closed.
  if (QPixmap::defaultDepth() > 8) return;
  ShowTaskMessage(parent, QStringLiteral("Your system does not have enough colour depth."),
                  QStringLiteral("This function may not work properly."), tdiWarning, tcbOk);
}

namespace {

// "Convert Selection to Image": the selected image's selection mask as a new grey image of
// the patient, in the same place.
void SelectionToImage(TCommandContext& window)
{
  TQXPatient* patient = window.OpenPatients().CurrentPatient;
  TRawImage* source = SelectedImage(window);
  if (!patient || !source || !source->HasSelection()) return;
  // One grey byte per pixel of the display bitmap, which the mask covers.
  auto mask = std::make_unique<TRawImage>();
  // These fields describe the mask bytes read below: one 8-bit sample per pixel at the display
  // bitmap's size. A bitmap of 640 x 480 needs 307200 bytes.
  mask->SamplesPerPixel = 1;
  mask->BitsPerSample = 8;
  mask->width = source->RI_bitmap.Width();
  mask->height = source->RI_bitmap.Height();
  mask->theMatrix = source->theMatrix;
  mask->GetBitsFromStream(source->selectedPixels);
  mask->DrawToBitmap(&mask->RI_bitmap);
  mask->PrepareTexture();
  // The pointer is kept because mask is empty after the move; from then on the patient owns the
  // image.
  TRawImage* added = mask.get();
  patient->InsertChildLastPos(std::move(mask));
  added->name = source->name + " - Mask";
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();
  window.DrawDisplay();
}

}  // namespace

void RegisterImageMenuCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // Short hint (tool tip) and long hint (status bar) of the adjustment dialogs' commands.
  struct THint {
    ActionId action;
    const char* tip;
    const char* status;
  };
  static constexpr THint hints[] = {
      {ActionId::ActionImageLevels, "Adjust Levels",
       "Adjust the levels from the histogram of the image."},
      {ActionId::ActionImageBright, "Brightness/Contrast/Gamma",
       "Adjust brightness, contrast and gamma."},
  };
  for (const THint& hint : hints) {
    QAction& action = commands.Action(hint.action);
    action.setToolTip(QString::fromLatin1(hint.tip));
    action.setStatusTip(QString::fromLatin1(hint.status));
  }
  commands.Register(ActionId::ActionImageSelectionToImage, [&window] { SelectionToImage(window); });
  // "Blending Mode": the drawn selected image is blended by maximum while checked.
  QAction& blend = commands.Action(ActionId::ActionImBlendMode);
  blend.setCheckable(true);
  // The click has already toggled the checkable action when this runs, so isChecked() gives the
  // state the user wants, not the previous one.
  commands.Register(ActionId::ActionImBlendMode, [&window, &blend] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    auto* image = patient ? dynamic_cast<TRawImage*>(patient->GetSelectedImage()) : nullptr;
    if (!image) {
      blend.setChecked(!blend.isChecked());  // the click's own toggle is taken back
      return;
    }
    image->blendingMode = blend.isChecked() ? tImBlend_Max : tImBlend_Alpha;
    window.DrawDisplay();
  });
  // Runs body on the selected image when there is one, then refreshes.
  auto onImage = [&commands, &window](ActionId id, auto body) {
    // body is copied into the handler, since onImage and its argument are gone when a click
    // arrives. The image is looked up anew at each click, so no pointer to a removed image is
    // kept.
    commands.Register(id, [&window, body] {
      if (TRawImage* image = SelectedImage(window)) {
        body(*image);
        window.UpdateIconArea();
        window.UpdateActionsAndMenus();
        window.DrawDisplay();
      }
    });
  };
  struct TFilterCommand {
    ActionId action;
    TImageFilter filter;
    bool warn;
  };
  // One row per filter command; warn tells whether the colour depth is checked before the filter
  // runs. A new filter needs a row here and, to show progress, a caption from
  // ImageFilterProgressCaption.
  static constexpr TFilterCommand filters[] = {
      {ActionId::ActionImageAutoImprove, TImageFilter::AutoImprove, true},
      {ActionId::ActionImageAdaptHist, TImageFilter::AdaptiveEqualize, true},
      {ActionId::ActionCLAHE, TImageFilter::ContrastLimitedEqualize, true},
      {ActionId::ActionImageAutoLevels, TImageFilter::AutoLevels, true},
      {ActionId::ActionImageAdaptLevels, TImageFilter::AdaptiveLevels, true},
      {ActionId::ActionImageInvert, TImageFilter::Invert, true},
      {ActionId::ActionImageSwapRB, TImageFilter::SwapRedBlue, true},
      {ActionId::ActionImageSmartBlur, TImageFilter::SmartBlur, true},
      {ActionId::ActionImageSmoothEdgePreserv, TImageFilter::EdgePreservingSmoothing, true},
      {ActionId::ActionImageLocalOtsu, TImageFilter::LocalOtsu, false},
      {ActionId::ActionImageLocalSegment, TImageFilter::LocalSegmentation, false},
      {ActionId::ActionImageOpaque, TImageFilter::MakeOpaque, false},
  };
  for (const TFilterCommand& command : filters)
    onImage(command.action, [&window, command](TRawImage& image) {
      if (command.warn) WarnAboutColorDepth(window.DialogParent());
      // The caption chooses the path: an empty one runs the filter directly under a wait cursor
      // without a gauge, any other runs it as a long process.
      const std::string caption = ImageFilterProgressCaption(command.filter);
      if (caption.empty()) {
        TWaitCursor wait;
        RunImageFilter(image, command.filter, nullptr);
        return;
      }
      // The long filters show their progress; they run to their end.
      RunLongProcess(
          [&image, command](TLongProcessStruct& s) {
            // The gauge may be null, which RunImageFilter accepts, so this call alone needs the
            // test. The image is captured by reference, so the process has to finish before the
            // handler returns.
            if (s.gauge) s.gauge->SetMax(100);
            RunImageFilter(image, command.filter, s.gauge);
          },
          {}, {.message = caption, .butCaption = ""});
    });

  onImage(ActionId::ActionImageFuzzyHistoHyper, [&window](TRawImage& image) {
    WarnAboutColorDepth(window.DialogParent());
    TFuzzyHistoHyperOptFrm& options = KeptForm<TFuzzyHistoHyperOptFrm>(window.DialogParent());
    // Cancelling leaves before any pixel is touched.
    if (!options.Execute()) return;
    int32_t membership = 0;
    double beta = 0, sigmoidGamma = 0, sigmoidX0 = 0, gaussSigma = 0;
    options.ReturnValues(membership, beta, sigmoidGamma, sigmoidX0, gaussSigma);
    // The wait cursor starts after the dialog has closed; set earlier, it would also show while
    // the user enters values.
    TWaitCursor wait;
    FuzzyHyperbolizeImage(image, membership, beta, sigmoidGamma, sigmoidX0, gaussSigma);
  });
  onImage(ActionId::ActionImageReset, [](TRawImage& image) {
    TWaitCursor wait;
    image.ResetImage();
  });
  onImage(ActionId::ActionImageBright, [&window](TRawImage& image) {
    WarnAboutColorDepth(window.DialogParent());
    // The dialog gets the image itself and no pixel command follows here, so applying the values
    // is left to the dialog. The levels, threshold and colour map commands below work the same
    // way.
    KeptForm<TConBrightAdjDlg>(window.DialogParent()).Execute(&image);
  });
  onImage(ActionId::ActionImageLevels, [&window](TRawImage& image) {
    KeptForm<THistoAdjDlg>(window.DialogParent()).Execute(&image);
  });
  onImage(ActionId::ActionImageThreshold, [&window](TRawImage& image) {
    KeptForm<TThresholdDlg>(window.DialogParent()).Execute(&image);
  });
  onImage(ActionId::ActionImageColorize, [&window](TRawImage& image) {
    KeptForm<TColorizeDlg>(window.DialogParent()).Execute(&image);
  });
  onImage(ActionId::ActionImageCopyClipboard, [](TRawImage& image) {
    const Bitmap& bitmap = image.RI_bitmap;
    // This QImage does not copy: it reads the bitmap's own memory, which must stay alive and
    // unchanged until the conversion below has made separate pixels. Four bytes per pixel meet
    // QImage's 32-bit row alignment without padding, so a row of 101 pixels takes 404 bytes. RGB32
    // ignores the fourth byte, so transparency does not reach the clipboard.
    const QImage picture(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(),
                         bitmap.Height(), QImage::Format_RGB32);
    QApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB888));
  });
  // The three turns share one body; the angle comes from the tag in the action's entry, which
  // therefore must be one that RotateImageBy takes: -90, 90 or 180.
  for (ActionId name :
       {ActionId::ActionImageRotLeft, ActionId::ActionImageRotRight, ActionId::ActionImageRot180})
    onImage(name, [&window, name](TRawImage& image) {
      TWaitCursor wait;
      RotateImageBy(image, ActionEntry(name).tag);
    });
  onImage(ActionId::ActionImageFreeRotate, [&window](TRawImage& image) {
    if (!image.HasValidData()) return;
    TImageRotateDlg& dialog = KeptForm<TImageRotateDlg>(window.DialogParent());
    if (!dialog.Execute(&image)) return;
    TWaitCursor wait;
    // The text is passed on trimmed but unparsed, because RotateImageFree reads it in the user's
    // number format and leaves the image unchanged when it is no number.
    RotateImageFree(image, dialog.RotEd->text().trimmed().toStdString());
  });
  onImage(ActionId::ActionImageDownsample, [&window](TRawImage& image) {
    TImageDownForm& dialog = KeptForm<TImageDownForm>(window.DialogParent());
    if (!dialog.Execute(&image)) return;
    // The scales are read from the dialog's fields after it was accepted. An empty result means
    // there is nothing to report, so no blank console line is posted.
    const std::string line = DownsampleImage(image, dialog.scalex, dialog.scaley);
    if (!line.empty()) window.PostToConsole(line, 0);
  });
  onImage(ActionId::ActionImageCrop, [&window](TRawImage& image) {
    // Tested before cropping, so that a box that cuts nothing off ends in a console line instead
    // of a needless crop.
    if (!ImageHasClipBox(image)) {
      window.PostToConsole("The clipping box holds the whole image: there is nothing to crop.", 1);
      return;
    }
    window.PostToConsole(CropImage(image), 0);
  });
  onImage(ActionId::ActionImagePolar, [&window](TRawImage& image) {
    WarnAboutColorDepth(window.DialogParent());
    TWaitCursor wait;
    ImageConvertPolar(image);
  });
  onImage(ActionId::ActionImageImageToSelection, [&window](TRawImage& image) {
    // The reference object need not be an image; when the cast fails, the selection stays as it
    // is.
    if (auto* reference = dynamic_cast<TRawImage*>(window.OpenPatients().ReferenceObject))
      image.GetSelectionFromImage(*reference);
  });
}
