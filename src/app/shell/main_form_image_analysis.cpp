// Image analysis commands of the main window: non-local means, the SUSAN "Experimental"
// filter, fractal box counting of an image, Create Morph, the interactive morph window
// and alignment to the reference image.

#include <QAction>
#include <QApplication>
#include <cstdio>

#include "app/commands/image_menu_commands.h"
#include "app/commands/image_morph_sources.h"
#include "app/settings/settings_values.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/analysis/box_count_2d.h"
#include "image/record/raw_image.h"
#include "image/widgets/image_align_dlg.h"
#include "image/widgets/morph_cancel_dlg.h"
#include "image/widgets/morph_interactive.h"

namespace {

// A gauge that lets the window process pending events at every step, so that the cancel
// window's button can act while an operation runs on the user-interface thread.
class TPumpingGauge : public TProgressGauge {
public:
  // The inner gauge may be null; position and maximum are then kept in this object's own fields,
  // so the running operation can read back what it set.
  explicit TPumpingGauge(TProgressGauge* inner) : inner_(inner) {}
  int32_t Position() const override { return inner_ ? inner_->Position() : position_; }
  void SetPosition(int32_t p) override
  {
    position_ = p;
    if (inner_) inner_->SetPosition(p);
    // Events are handled in the middle of the operation, so other handlers of the window can run
    // before SetPosition returns.
    QApplication::processEvents();
  }
  int32_t Max() const override { return inner_ ? inner_->Max() : max_; }
  void SetMax(int32_t m) override
  {
    max_ = m;
    if (inner_) inner_->SetMax(m);
  }

private:
  TProgressGauge* inner_;
  int32_t position_ = 0;
  int32_t max_ = 0;
};

// Collects the settings at the moment a morph starts, so a changed quality or parameter applies to
// the next one.
TMorphSettings CurrentMorphSettings()
{
  const TGeneralSettings& g = GeneralSettings;
  return {WarpFunction,  MorphQuality,  g.morphParam1,   g.morphParam2,
          g.morphParam3, g.morphParam4, g.morphBlockSize};
}

}  // namespace

void TMainForm::InstallImageAnalysisCommands()
{
  // The handlers below capture this reference. It names the object behind openPatients_, not the
  // local, so it stays valid after this method returns as long as that object lives.
  TOpenPatients& open = *openPatients_;

  // "Morph Quality": the quality of the morphs made from now on, checked by its rule.
  for (int32_t quality = 0; quality < 3; ++quality)
    OnAction(ActionAfter(ActionId::ActionMorphQuality0, quality), [this, quality] {
      MorphQuality = quality;
      UpdateActionsAndMenus();
    });

  OnAction(ActionId::ActionImageNonLocalMeans, [this] {
    TRawImage* image = SelectedImage();
    if (!image) return;
    ::WarnAboutColorDepth(this);
    // The undo copy has to be taken before the filter overwrites the bitmap.
    image->ImageToUndo(&image->RI_bitmap);
    const std::string caption = " Non-local means de-noising... ";
    // The work is one callable so that both branches below can run it. The result travels in
    // returnType: rtOK when the filter reports success, otherwise rtFatal.
    auto run = [image](TLongProcessStruct& s) {
      TPumpingGauge gauge(s.gauge);
      s.returnType = image->NonLocalMeansDenoise(4, 3, &gauge) ? rtOK : rtFatal;
    };
    TLongProcessStruct params;
    // With the cancel window available the process runs under it; otherwise it runs directly with
    // a gauge. The direct branch clears the stop flag first so that an earlier request does not
    // carry over.
    if (CancelLongProcessForm) {
      params = RunLongProcess(run, params, Q(caption), QStringLiteral("Cancel"));
    } else {
      LongProcessStop = false;
      const TGaugeScope gauge(caption, 9);
      params.gauge = gauge.Bar();
      run(params);
    }
    LongProcessStop = false;
    // The image is marked as changed only after success, while the refresh below runs in either
    // case.
    if (params.returnType == rtOK) image->SetDirty(true, d_ImageNLMDenoise, "");
    RefreshAfterImageCommand();
  });

  OnAction(ActionId::ActionImageExperimental, [this] {
    TRawImage* image = SelectedImage();
    if (!image) return;
    ::WarnAboutColorDepth(this);
    image->ImageToUndo(&image->RI_bitmap);
    {
      // The block ends the wait cursor before the image is marked and the window refreshed.
      const TWaitCursor wait;
      image->ImageExperimental();
    }
    image->SetDirty(true, d_ObjectModified, "");
    RefreshAfterImageCommand();
  });

  // Box counting of an image; meshes and point clouds belong to their own window.
  OnAction(ActionId::ActionImageBoxCount, [this] {
    TRawImage* image = SelectedImage();
    if (!image) return;
    // The box size limit follows the shorter side: an image of 1000 by 800 gives 0.2 * 800 = 160.
    const int32_t smaller = std::min(image->RI_bitmap.Width(), image->RI_bitmap.Height());
    TV2IntegerArray counts;
    image->FractalBoxCount(3, static_cast<int32_t>(std::nearbyint(0.2 * smaller)), 30, 0, true, 127,
                           0, counts);
    std::string lines = "Box counts (side: boxes):";
    // Every pair adds its side and its number of boxes to the same console line; the dimension is
    // then worked out from the same pairs.
    for (const vectori2& c : counts) lines += Format(" %d: %d", {c[0], c[1]});
    PostToConsole(lines, 0);
    PostToConsole(Format("Fractal dimension (box counting): %.4f", {BoxCountDimension(counts)}), 0);
    PostToConsole(Format("%g", {image->EstimateNoise()}), 0);
  });

  OnAction(ActionId::ActionImageMorph, [this, &open] {
    // An empty reason means ready. Otherwise the text is shown and nothing has been added to the
    // patient yet.
    const std::string reason = AreXRaysReadyForMorph(open);
    if (!reason.empty()) {
      ShowTaskMessage(this, QString(), Q("Cannot perform morphing:\r\n" + reason), tdiError,
                      tcbClose, tcbClose);
      return;
    }
    // The source is chosen before the new image is added and selected, so the new image cannot be
    // taken as its own source.
    TRawImage* source = MorphSourceImage(open);
    TQXPatient* patient = open.CurrentPatient;
    if (!source || !patient) return;
    auto* target = static_cast<TRawImage*>(patient->AddChild(&NewRecord<TRawImage>));
    open.SetSelected(patient, target);
    // The new image starts as a copy of the source with its own bitmap, an empty file name and a
    // new name, and the source's bitmap serves as the input of the morph.
    target->CopyData(*source);
    target->RI_bitmap = source->RI_bitmap;
    target->PrepareTexture();
    target->fileName.clear();
    target->name = "Morphed Image";
    target->SetVisible(true);
    // The current dataset gives the end positions and the reference dataset the start positions;
    // swapping them would reverse the morph.
    const TMorphPoints end = CollectMorphLandmarks(open.CurrentRadiograph, *source, true);
    const TMorphPoints start =
        CollectMorphLandmarks(dynamic_cast<TRadiograph*>(open.ReferenceDataset), *source, true);
    open.CurrentRadiograph->TransferTo();
    // Unlike the interactive window, this dialog is made for one run and deleted after it.
    TMorphCancelDlg* dialog = CreateForm<TMorphCancelDlg>(this);
    dialog->Execute(source->RI_bitmap, target, start, end, CurrentMorphSettings());
    delete dialog;
    target->SetDirty(true, d_ImageMorphed, "");
    // The texture made earlier shows the unmorphed copy, so it is prepared again from the result.
    target->PrepareTexture();
    RefreshAfterImageCommand();
  });

  Action(ActionId::ActionImageMInteractive);
  QAction* interactive = Action(ActionId::ActionImageMInteractive);
  interactive->setCheckable(true);
  interactive->setStatusTip(QStringLiteral("Show the interactive morph window."));
  OnAction(ActionId::ActionImageMInteractive, [this, &open, interactive] {
    if (!MorphInteractive) {
      // The callbacks look up images and landmarks whenever the window asks, so it follows later
      // changes of the current and reference datasets. Without a source image they return empty
      // point lists.
      TMorphInteractiveHost host;
      host.readyReason = [&open] { return AreXRaysReadyForMorph(open); };
      host.sourceImage = [&open] { return MorphSourceImage(open); };
      host.startPoints = [&open] {
        const TRawImage* image = MorphSourceImage(open);
        return image ? CollectMorphLandmarks(dynamic_cast<TRadiograph*>(open.ReferenceDataset),
                                             *image, false)
                     : TMorphPoints{};
      };
      host.endPoints = [&open] {
        const TRawImage* image = MorphSourceImage(open);
        if (!image || !open.CurrentRadiograph) return TMorphPoints{};
        TMorphPoints points = CollectMorphLandmarks(open.CurrentRadiograph, *image, false);
        open.CurrentRadiograph->TransferTo();
        return points;
      };
      host.closed = [interactive] { interactive->setChecked(false); };
      MorphInteractive = CreateForm<TMorphInteractive>(std::move(host), this);
      // Registered in the branch that creates the window, so it is added once and the window
      // exists whenever it runs.
      open.AddOpenWindowRefresh([this] { MorphInteractive->Prepare(); });
    }
    // Each click switches between shown and hidden. The check is then set from the real visibility
    // instead of trusting the action's own toggle; closing the window clears it through the closed
    // callback.
    MorphInteractive->setVisible(!MorphInteractive->isVisible());
    interactive->setChecked(MorphInteractive->isVisible());
  });

  OnAction(ActionId::ActionImageAlignImage, [this, &open] {
    TRawImage* moving = SelectedImage();
    TRawImage* fixed = dynamic_cast<TRawImage*>(open.ReferenceObject);
    // Alignment needs two different images: the selected one moves and the reference stays fixed.
    // Otherwise the command does nothing.
    if (!moving || !fixed || moving == fixed) return;
    if (!ImageAlignDlg) {
      TImageAlignHost host;
      host.movingImage = [this] { return SelectedImage(); };
      host.fixedImage = [&open] { return dynamic_cast<TRawImage*>(open.ReferenceObject); };
      host.applyMovement = [this](TRawImage& image, const TMatrix4d& relative) {
        // The movement is built as a generic one and then given the matrix found by the alignment,
        // so it goes through DoTheMovement like the program's other movements.
        std::unique_ptr<TMovement> movement = TMovement::BuildGeneric(mRotAll, nullptr);
        movement->theMatrix = relative;
        // CompileMovements is off for this one movement and then gets its former value back, which
        // may already have been false.
        const bool compile = CompileMovements;
        CompileMovements = false;
        DoTheMovement(*movement, image);
        CompileMovements = compile;
      };
      host.enableMainWindow = [this](bool enabled) { setEnabled(enabled); };
      ImageAlignDlg = CreateForm<TImageAlignDlg>(std::move(host), this);
    }
    ImageAlignDlg->show();
    ImageAlignDlg->raise();
    UpdateActionsAndMenus();
    DrawDisplay();
  });
}
