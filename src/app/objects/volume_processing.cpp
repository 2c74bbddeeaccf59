/*
 * Runs the voxel-changing commands of a volume and binds them to actions, a popup menu and two
 * page buttons. Most commands follow one path: an optional question, the work inside
 * RunLongProcess, then RefreshVolumeRendering and SetDirty. The order matters, because the
 * histograms and the lookup are derived from the voxels and are stale once these change. Results
 * leave the long process through captured locals, which are read as soon as the call returns. The
 * registration function looks the selected volume up at each run, passes the same question
 * callbacks to the commands that ask, and redraws afterwards.
 */
#include "app/objects/volume_processing.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <optional>

#include "app/commands/command_host.h"
#include "app/objects/volume_labels.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_values.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/widgets/colorize_dlg.h"
#include "volume/record/raw_volume.h"

namespace {

// One row for each neighbourhood filter, the row index being the filter number. An empty
// noContrast marks a filter for which no such text is provided.
struct TFilterTexts {
  const char* question;
  const char* caption;
  const char* noMemory;
  const char* noContrast;  // the volume or its filtered sums hold a single value
  const char* done;
};

// The row order must match the switch in VolumeNeighbourhoodFilter and the filters table in
// RegisterVolumeProcessingCommands; moving one row alone would ask about one filter and run
// another.
const std::array<TFilterTexts, 5> FilterTexts{{
    {"This will apply a filter to reduce noise.\r\n\r\nNo Undo is available. Are you sure?",
     " Applying de-noise filter... ", "Not enough memory for De-noise Filter.",
     "Every voxel of the volume has the same value: the De-noise Filter has nothing to smooth. "
     "The volume is unchanged.",
     "De-noise Filter applied to volume. Undo not available."},
    {"This will apply a mean filter.\r\n\r\nNo Undo is available. Are you sure?",
     " Applying mean filter... ", "Not enough memory for mean Filter.", "",
     "Mean Filter applied to volume. Undo not available."},
    {"This will apply a median filter to reduce noise.\r\n\r\nNo Undo is available. Are you sure?",
     " Applying median filter... ", "Not enough memory for median Filter.", "",
     "Median Filter applied to volume. Undo not available."},
    {"This will apply a sharpen filter.\r\n\r\nNo Undo is available. Are you sure?",
     " Applying sharpen filter... ", "Not enough memory for sharpen Filter.", "",
     "Sharpen Filter applied to volume. Undo not available."},
    {"This will apply a filter to enhance edges.\r\n\r\nNo Undo is available. Are you sure?",
     " Applying edges filter... ", "Not enough memory for Edges Filter.",
     "The Edges Filter finds the same response at every voxel (the volume has no edges), so "
     "there is nothing to enhance. The volume is unchanged.",
     "Edges Filter applied to volume. Undo not available."},
}};

// What the user is told when the filter left the volume as it was.
std::string FilterRefusal(const TFilterTexts& texts, int32_t result)
{
  // The caller has already dealt with vf_Done and vf_Stopped, so the default covers any remaining
  // result code.
  switch (result) {
    case vf_NoMemory: return texts.noMemory;
    case vf_NoContrast: return texts.noContrast;
    case vf_NoVoxels: return "The volume has no voxels to filter.";
    default: return "The filter could not be applied. The volume is unchanged.";
  }
}

void PostLine(const std::string& line, uint8_t priority)
{
  // In this file priority 2 goes with failures and 0 with reports of finished work.
  MainServices().PostToConsole(line, priority, -1);
}

bool Confirmed(const TVolumeQuestions& ask, const std::string& question)
{
  // Without an ask callback the answer is Yes, so a caller with no user to ask still gets the
  // operation done.
  return !ask.ask || ask.ask(question, "");
}

std::string Sizes(const std::array<int32_t, 3>& n)
{
  return Format("%d x %d x %d", {n[0], n[1], n[2]});
}

std::array<int32_t, 3> SizesOf(const TRawVolume& v)
{
  return {v.xnum, v.ynum, v.znum};
}

}  // namespace

void RefreshVolumeRendering(TRawVolume& aVol, bool fillEmptyLUT)
{
  const TWaitCursor wait;
  // Runs to its end: a histogram half made is none.
  bool failed = false;
  // The exception is caught inside the operation and carried out as a flag, so it never has to
  // cross RunLongProcess, which is told to work off the thread.
  RunLongProcess(
      [&aVol, &failed](TLongProcessStruct& s) {
        try {
          aVol.CalculateHistogramForTransferFunct(s.gauge);
        } catch (const std::exception&) {
          failed = true;
        }
      },
      {}, {.message = " Calculating histogram... ", .butCaption = "", .offThread = true});
  // A failed histogram does not end the function: the lookup below is still filled, and callers
  // get no sign of the failure beyond this console line.
  if (failed) PostLine("Could not create histogram of the volume. Loading aborted.", 2);
  if (fillEmptyLUT || !TransferWidgets.empty())
    RunLongProcess([&aVol](TLongProcessStruct&) { aVol.FillLUT(); }, {},
                   {.message = " Applying transfer function... ", .butCaption = ""});
}

bool VolumeNeighbourhoodFilter(TRawVolume& aVol, int32_t filter, int32_t r,
                               const TVolumeQuestions& ask)
{
  // The clamp keeps the index inside the table. A filter of 7, for example, reads row 4, in step
  // with the switch below, whose default runs the edges filter.
  const TFilterTexts& texts = FilterTexts[size_t(std::clamp(filter, 0, 4))];
  if (!Confirmed(ask, texts.question)) return false;
  // Held in an optional so that the wait cursor can be dropped before a message box opens, while
  // the other paths keep it until the function returns.
  std::optional<TWaitCursor> wait(std::in_place);
  int32_t result = vf_Done;
  // The lambda writes result by reference, so the code after this call relies on the filter having
  // ended by then.
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        switch (filter) {
          case 0: result = aVol.BilateralFilter25(r, s.gauge); break;
          case 1: result = aVol.MeanFilter(r, s.gauge); break;
          case 2: result = aVol.MedianFilter(r, s.gauge); break;
          case 3: result = aVol.SharpenFilter(r, s.gauge); break;
          default: result = aVol.ZeroCrossingFilter(r, s.gauge); break;
        }
      },
      {}, {.message = texts.caption, .offThread = true});
  // Stopped, the volume is as it was.
  if (result == vf_Stopped) return false;
  // A refusal leaves the voxels alone, so this path skips both the refresh and the dirty mark.
  if (result != vf_Done) {
    wait.reset();
    if (ask.tell) ask.tell(FilterRefusal(texts, result));
    return false;
  }
  // Passing true fills the lookup even when there are no transfer widgets, so no entries computed
  // from the old voxels remain.
  RefreshVolumeRendering(aVol, true);
  PostLine(texts.done, 0);
  aVol.SetDirty(true, d_VoxelsChanged, "");
  return true;
}

void VolumeInvert(TRawVolume& aVol)
{
  const TWaitCursor wait;
  // The empty button caption matches the histogram run, which also goes to its end; that is why no
  // stopped state is checked here, unlike in the neighbourhood filters.
  RunLongProcess([&aVol](TLongProcessStruct& s) { aVol.InvertFilter(s.gauge); }, {},
                 {.message = " Inverting... ", .butCaption = "", .offThread = true});
  RefreshVolumeRendering(aVol, true);
  PostLine("Voxels inverted.", 0);
  aVol.SetDirty(true, d_VoxelsChanged, "");
}

void VolumeSliceFilter(TRawVolume& aVol, bool edges)
{
  // The slice filters take their settings from the struct's integer fields, not from arguments, so
  // both must be set before the run starts.
  TLongProcessStruct params;
  params.int1 = 2;  // slices along z
  params.int2 = 0;  // no margin for the edge filter
  TRawVolume* volume = &aVol;
  // Captures the pointer and the flag by value, so the operation holds no reference to this
  // function's locals.
  const TLongProcedure operation = [volume, edges](TLongProcessStruct& s) {
    if (edges)
      volume->SusanBySlice(s);
    else
      volume->NonLocalMeansBySlice(s);
  };
  RunLongProcess(operation, params,
                 {.message = edges ? " Applying edge enhancing filter... "
                                   : " Applying non-local de-noise filter... ",
                  .offThread = true});
  // Runs after a stop as well, since the slices already filtered have changed the histogram.
  RefreshVolumeRendering(aVol);
  // Stopped or not, the slices done are filtered: the volume has to be saved again.
  aVol.SetDirty(true, d_VoxelsChanged, "");
}

void VolumeClaheByZ(TRawVolume& aVol)
{
  const TWaitCursor wait;
  bool failed = false;
  bool stopped = false;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        try {
          // A negative return means that nothing usable came out, either through an error or a
          // stop; the two are told apart below.
          failed = aVol.ClaheBySlice(2, GeneralSettings.adaptiveSize, GeneralSettings.levelsCutoff,
                                     s.gauge) < 0;
        } catch (const std::exception&) {
          failed = true;
        }
        // A stop also shows up as a failure. Asking LongProcessGoOn while still inside the
        // operation separates them: failed with go-on false is the user's stop, failed with go-on
        // true is a real error.
        stopped = failed && !LongProcessGoOn();
      },
      {}, {.message = " Applying CLAHE filter... ", .offThread = true});
  // Stopped, the volume is as it was.
  if (stopped) return;
  // A real failure is reported but does not return: the rendering is still computed again and the
  // volume still marked changed.
  if (failed) PostLine("Could not apply the filter.", 2);
  RefreshVolumeRendering(aVol);
  aVol.SetDirty(true, d_VoxelsChanged, "");
}

void VolumeMapValues(TRawVolume& aVol, bool toEightBits)
{
  // Both mappings run directly, with no question, no progress window and no way to stop them.
  if (toEightBits)
    aVol.Convert8Bit();
  else
    aVol.ClipVoxels();
  RefreshVolumeRendering(aVol);
  // The voxels changed: the volume has to be saved again.
  aVol.SetDirty(true, d_VoxelsChanged, "");
}

bool VolumeDownsample(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  if (!Confirmed(ask,
                 "This will downsample the volume by half in each dimension.\r\n\r\nNo Undo is "
                 "available. Are "
                 "you sure?"))
    return false;
  std::optional<TWaitCursor> wait(std::in_place);
  // Taken before the work because the volume's own counts are overwritten by it, and the final
  // report needs both.
  const std::array<int32_t, 3> before = SizesOf(aVol);
  // Starts as a failure code, so the success path is entered only when DownsampleHalf has returned
  // EC_NoError.
  TErrorCode code = EC_Unknown;
  RunLongProcess([&aVol, &code](TLongProcessStruct& s) { code = aVol.DownsampleHalf(s.gauge); }, {},
                 {.message = " Downsampling... "});
  // Stopped, the volume is as it was.
  if (code == EC_UserCancelled) return false;
  // Every code other than success and the user's stop is told with the same memory message, in a
  // box when tell is set and on the console otherwise.
  if (code != EC_NoError) {
    wait.reset();
    if (ask.tell)
      ask.tell("Not enough memory for Downsampling.");
    else
      PostLine("Not enough memory for Downsampling.", 2);
    return false;
  }
  RefreshVolumeRendering(aVol, true);
  aVol.SetDirty(true, d_ObjectDownsampled, "");
  // Downsampling and cropping change the voxel counts, and they are the two commands here that
  // also mark the links; the filters, which keep the grid, call SetDirty alone.
  aVol.SetLinkDirty(true, d_ObjectDownsampled, "");
  // The 1/8 is the share that is left: 512 x 512 x 200 voxels become 256 x 256 x 100, half along
  // each of three axes.
  PostLine("Volume downsampled by 1/8 from: " + Sizes(before) + " to: " + Sizes(SizesOf(aVol)) +
           ". Undo not available.",
       0);
  return true;
}

bool VolumeCrop(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  if (!Confirmed(
          ask,
          "This will crop the volume to the extents specified by the clipping box.\r\nAlso, any "
          "segmentation data will be deleted.\r\n\r\nNo Undo is available. Are you sure?"))
    return false;
  const TWaitCursor wait;
  const std::array<int32_t, 3> before = SizesOf(aVol);
  bool cropped = false;
  bool stopped = false;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        cropped = aVol.CropToClipped(s.gauge);
        // CropToClipped returns false for a stop as well as for an error, so the stop is
        // recognised by LongProcessGoOn, asked inside the operation.
        stopped = !cropped && !LongProcessGoOn();
      },
      {}, {.message = " Cropping... "});
  // Stopped, the volume is as it was.
  if (stopped) return false;
  if (!cropped) {
    PostLine("Error in volume crop.", 2);
    return false;
  }
  RefreshVolumeRendering(aVol, true);
  aVol.SetDirty(true, d_ObjectCropped, "");
  aVol.SetLinkDirty(true, d_ObjectCropped, "");
  const std::array<int32_t, 3> after = SizesOf(aVol);
  // Each axis is divided as a double before multiplying. Whole-number division would give 0 for
  // any reduced axis, and a product of counts such as 2048 x 2048 x 1024 would overflow 32 bits.
  // From 200 x 200 x 100 to 100 x 100 x 100 gives 0.5 * 0.5 * 1 * 100 = 25.
  const float percent = float(double(after[0]) / before[0] * (double(after[1]) / before[1]) *
                              (double(after[2]) / before[2]) * 100);
  PostLine(Format("Volume Cropped. Voxels reduced from: %d x %d x %d to: %d x %d x %d (%.0f%% of "
              "original). Undo not "
              "available.",
              {before[0], before[1], before[2], after[0], after[1], after[2], double(percent)}),
       0);
  return true;
}

// The registered handlers keep references to window and to its volume page, so both must outlive
// the registry's use of them. The local helper lambdas are copied into the handlers.
void RegisterVolumeProcessingCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TVolumePage& page = *window.Pages().TabVolume;
  // Evaluated at every run, not at registration. It gives null when the selected record is missing
  // or of another type, and each handler then does nothing.
  const auto volume = [&window] { return dynamic_cast<TRawVolume*>(SelectedRecord(window)); };
  QWidget* parent = window.DialogParent();
  TVolumeQuestions questions;
  questions.ask = [parent](const std::string& question, const std::string& text) {
    // Any answer but mrYes, such as closing the box, counts as No.
    return ShowTaskMessage(parent, QString::fromStdString(question), QString::fromStdString(text),
                           tdiNone,
                           TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
  };
  questions.tell = [parent](const std::string& message) {
    ShowTaskMessage(parent, QString::fromStdString(message), QString(), tdiError, tcbClose,
                    tcbClose);
  };
  // Handlers call this whatever the command returned, so a refused or stopped command also ends in
  // a redraw.
  const auto done = [&window] {
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("PopupMenuVolFilter"));
  menu->addSection(QStringLiteral("Filter"));
  // The position in this table is the filter number handed to VolumeNeighbourhoodFilter, so
  // entries may not be reordered on their own.
  const std::pair<ActionId, const char*> filters[] = {
      {ActionId::ActionVolBilateralFilter25, "De-noise|Apply a filter to reduce noise."},
      {ActionId::ActionVolMeanFilter,
       "Mean Filter|Apply a mean filter to reduce noise and blur data."},
      {ActionId::ActionVolMedianFilter, "Median Filter|Apply a median filter to reduce noise."},
      {ActionId::ActionVolSharpenFilter, "Sharpen Filter|Apply a 3x3x3 sharpen filter."},
      {ActionId::ActionVolLoGFilter,
       "Edges Filter|Apply a Laplacian of Gaussian filter to detect edges."}};
  // Splits at the first bar: "Crop to Clipped|Crop volume to the clip extents." gives the tool tip
  // "Crop to Clipped" and the rest as status tip.
  const auto hint = [](QAction* action, const char* text) {
    const QString both = QString::fromLatin1(text);
    action->setToolTip(both.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(both.section(QLatin1Char('|'), 1));
  };
  for (int32_t filter = 0; filter < 5; ++filter) {
    QAction* action = &commands.Action(filters[filter].first);
    hint(action, filters[filter].second);
    menu->addAction(action);
    // The filter number is copied at registration, whereas the radius is read from the page when
    // the command runs, so a later change of the control takes effect.
    commands.Register(filters[filter].first, [volume, &page, questions, done, filter] {
      if (TRawVolume* v = volume()) {
        VolumeNeighbourhoodFilter(*v, filter, page.FilterRadius(), questions);
        done();
      }
    });
  }
  QAction* invert = &commands.Action(ActionId::ActionVolInvertFilter);
  hint(invert, "Invert Voxels|Invert the values of the voxels.");
  menu->addAction(invert);
  commands.Register(ActionId::ActionVolInvertFilter, [volume, done] {
    if (TRawVolume* v = volume()) {
      VolumeInvert(*v);
      done();
    }
  });
  menu->addSeparator();
  // Shared by the two slice-wise filters. Their handlers update the actions and the display but
  // leave the icon area alone.
  const auto sliceFilter = [&commands, &window, volume, menu](ActionId id, bool edges) {
    QAction* action = &commands.Action(id);
    menu->addAction(action);
    commands.Register(id, [&window, volume, edges] {
      if (TRawVolume* v = volume()) {
        VolumeSliceFilter(*v, edges);
        window.UpdateActionsAndMenus();
        window.DrawDisplay();
      }
    });
  };
  sliceFilter(ActionId::ActionVolFilterNLMDenoise, false);
  for (ActionId mapping : {ActionId::ActionVolClipVoxels, ActionId::ActionVolConvert8bit}) {
    QAction* action = &commands.Action(mapping);
    menu->addAction(action);
    // Reduced to a flag here, so one handler body serves both mappings.
    const bool toEightBits = mapping == ActionId::ActionVolConvert8bit;
    commands.Register(mapping, [volume, done, toEightBits] {
      if (TRawVolume* v = volume()) {
        VolumeMapValues(*v, toEightBits);
        done();
      }
    });
  }
  commands.Action(ActionId::ActionVolConvert8bit).setToolTip(QStringLiteral("Convert to 8 bits"));
  QAction* clahe = &commands.Action(ActionId::ActionVolFilterCLAHE);
  menu->addAction(clahe);
  commands.Register(ActionId::ActionVolFilterCLAHE, [&window, volume] {
    if (TRawVolume* v = volume()) {
      VolumeClaheByZ(*v);
      window.UpdateActionsAndMenus();
      window.DrawDisplay();
    }
  });
  // Registered apart from the other slice filter because the order of these calls is the order of
  // the menu entries.
  sliceFilter(ActionId::ActionVolFilterSusanEnhance, true);

  QAction* downsample = &commands.Action(ActionId::ActionVolDownsampleHalf);
  hint(downsample, "Downsample|Downsample the volume by half in each dimension.");
  commands.Register(ActionId::ActionVolDownsampleHalf, [&window, volume, questions, done] {
    if (TRawVolume* v = volume()) {
      VolumeDownsample(*v, questions);
      // Brings the auxiliary pages up to date before the redraw, a step the other handlers here do
      // not take.
      window.UpdateRadAuxPages();
      done();
    }
  });
  QAction* crop = &commands.Action(ActionId::ActionVolCrop);
  hint(crop, "Crop to Clipped|Crop volume to the clip extents.");
  commands.Register(ActionId::ActionVolCrop, [volume, questions, done] {
    if (TRawVolume* v = volume()) {
      VolumeCrop(*v, questions);
      done();
    }
  });
  RegisterVolumeLabelCommands(commands, window, questions);
  QAction& colourize = commands.Action(ActionId::ActionVolMIPColorize);
  colourize.setToolTip(QStringLiteral("Colourize"));
  colourize.setStatusTip(QStringLiteral("Colourize the slices, MIP and x-ray rendering."));
  page.VolRenderColorizeBut->setDefaultAction(&colourize);
  commands.Register(ActionId::ActionVolMIPColorize, [&window, volume] {
    TRawVolume* v = volume();
    if (!v) return;
    // The dialog receives the address of the volume's own mipLUT, so no table has to be copied
    // back before the redraw.
    KeptForm<TColorizeDlg>(window.DialogParent()).ExecuteVolumeMap(&v->mipLUT);
    window.DrawDisplay();
  });
  // Downsample and crop are not added to the popup menu; these buttons carry them instead.
  page.VolumeDownHalfBut->setDefaultAction(downsample);
  page.VolumeCropClippedBut->setDefaultAction(crop);
}
