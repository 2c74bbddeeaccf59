/*
 * Registers the shape statistics commands and builds the sets of callbacks through which their
 * dialogs reach the open patients and the window. The dialogs registered here are made at first
 * use, and their pointers sit in shared cells held by the handlers, so a later run shows the same
 * dialog. The callbacks look up the current patient and dataset when called, which lets a kept
 * dialog follow the selection. The PCA viewer borrows its template just for the time it is shown.
 */
#include "app/commands/morphometric_commands.h"

#include <QListWidget>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/exchange/exchange_commands.h"
#include "app/commands/pca_viewer_exports.h"
#include "app/commands/warp_commands.h"
#include "app/commands/tracing/object_placement.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "render/primitives/manipulators.h"
#include "stats/derived/average_dataset.h"
#include "stats/widgets/mean_form.h"
#include "stats/widgets/permute_form.h"
#include "stats/widgets/proc_form.h"
#include "stats/widgets/shape_by_numbers.h"
#include "stats/widgets/shape_form.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/select_one_dlg.h"

namespace {

// The open patients and the browser as the batch dialogs of datasets see them.
TDatasetHost DatasetHost(TCommandContext& window)
{
  TDatasetHost host;
  host.pickRecords = [&window](std::string& file, std::vector<int32_t>& records) {
    return PickPatientRecords(window, file, records);
  };
  // The cast gives null when there is no reference or when it is another kind of record, so users
  // of this callback must expect null.
  host.reference = [&window] { return dynamic_cast<TXRay*>(window.OpenPatients().theReference()); };
  host.currentPatient = [&window] { return window.OpenPatients().CurrentPatient; };
  host.currentDataset = [&window] {
    return dynamic_cast<TXRay*>(window.OpenPatients().CurrentRadiograph);
  };
  host.visibleDatasets = [&window] {
    // A hidden patient leaves out all its datasets, even those visible themselves. The pairs hold
    // plain pointers into the open patients, so the list must not be kept once a patient or
    // dataset may have gone.
    std::vector<std::pair<TQXPatient*, TXRay*>> datasets;
    for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
      TQXPatient* p = window.OpenPatients().Slot(slot);
      if (!p || !p->Visible) continue;
      for (auto& child : p->Children)
        if (auto* x = dynamic_cast<TXRay*>(child.get()); x && x->visible())
          datasets.emplace_back(p, x);
    }
    return datasets;
  };
  host.hasFreeSlot = [&window] { return window.OpenPatients().EmptyPlaceAtBelow(0) >= 0; };
  host.openPatient = [&window](std::unique_ptr<TQXPatient> patient, TRadChild* select) {
    TOpenPatients& open = window.OpenPatients();
    // The plain pointer is taken first, because the unique_ptr may be empty once PlacePatient has
    // taken the patient over, and SetSelected still needs it.
    TQXPatient* placed = patient.get();
    if (!open.PlacePatient(open.EmptyPlaceAtBelow(0), patient)) return;
    open.SetSelected(placed, select);
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  };
  host.addToCurrent = [&window](std::unique_ptr<TXRay> dataset) {
    TQXPatient* current = window.OpenPatients().CurrentPatient;
    // Without a current patient the dataset is freed with the parameter that owns it, and the
    // window is not refreshed.
    if (!current) return;
    AppendNamed(*current, std::move(dataset));
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  };
  return host;
}

// Registers a command that shows a dialog made at its first use and kept; the main
// window owns it as its parent.
template <class TForm, class TMake>
void RegisterDialog(TCommandRegistry& commands, TCommandContext& window, ActionId action, TMake make)
{
  // Copies of the handler share this one cell, so a dialog made through one copy is found by the
  // others. The cell owns the pointer alone; the dialog's lifetime is up to its parent.
  auto form = std::make_shared<TForm*>(nullptr);
  commands.Register(action, [&window, form, make] {
    if (!*form) *form = make();
    (*form)->CenterInOwner();
    (*form)->exec();
  });
}

// The tracing records of the open patients with their patients' titles, for the targets
// taken from another dataset.
std::vector<std::pair<std::string, TRadiograph*>> OpenTracings(TOpenPatients& open)
{
  // Hidden patients and records are included here, unlike in visibleDatasets. A patient with two
  // tracings gives two entries under the same title.
  std::vector<std::pair<std::string, TRadiograph*>> tracings;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot)
    if (TQXPatient* p = open.Slot(slot))
      for (auto& child : p->Children)
        if (auto* r = dynamic_cast<TRadiograph*>(child.get())) tracings.emplace_back(p->Title(), r);
  return tracings;
}

// "Shape from Numbers..." for the current dataset, when its template has analyses.
void ShapeFromNumbers(TCommandContext& window, std::shared_ptr<TShapeByNumbers*> form)
{
  auto* dataset = dynamic_cast<TXRay*>(window.OpenPatients().CurrentRadiograph);
  if (!dataset || !dataset->xRType) return;
  if (dataset->xRType->Analyses.empty()) {
    ShowTaskMessage(window.DialogParent(), QStringLiteral("No Analyses are available."), QString(),
                    tdiNone, tcbClose, tcbClose);
    return;
  }
  // The callbacks are handed over once, when the form is made. The dataset changes between runs
  // and is therefore set again before each showing.
  if (!*form) {
    TShapeNumbersHost host;
    host.openTracings = [&window] { return OpenTracings(window.OpenPatients()); };
    host.keepMovement = [](TMovement& movement, TRadChild& record) { KeepTheMovement(movement, record); };
    host.drawDisplay = [&window] { window.DrawDisplay(); };
    *form = CreateForm<TShapeByNumbers>(std::move(host), window.DialogParent());
  }
  (*form)->theXRay = dataset;
  (*form)->CenterInOwner();
  (*form)->exec();
  // Runs however the dialog was closed, since its result is not looked at.
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

constexpr const char* kNoShapes = "The selected template does not contain any shapes";

bool HasShapes(TXRayType& type)
{
  return !type.ElementList(xrPCA).empty();
}

// "PCA Viewer...": the shapes of the current dataset's template, or of a template chosen
// from the templates folder (read for the viewer alone and freed afterwards).
void ShowPCAViewer(TCommandContext& window, TPCAViewForm& viewer)
{
  QWidget* parent = window.DialogParent();
  // A current template is its own template.
  if (TRadiograph* current = window.OpenPatients().CurrentRadiograph) {
    // A current record without a usable template ends the command here; it does not fall back to
    // the list of template files.
    if (!current->xRType || !HasShapes(*current->xRType)) {
      ShowTaskMessage(parent, QString::fromUtf8(kNoShapes), QString(), tdiNone, tcbClose);
      return;
    }
    if (auto* dataset = dynamic_cast<TXRay*>(current)) {
      const TWaitCursor wait;
      dataset->TransferTo();
    }
    // The viewer is kept between runs but does not own the template. Clearing the pointer after
    // exec keeps it from holding a template that may be freed before the next showing.
    viewer.theXRType = current->xRType;
    viewer.CenterInOwner();
    viewer.exec();
    viewer.theXRType = nullptr;
    return;
  }
  TTemplateFileNameArray files;
  {
    const TWaitCursor wait;
    files = GetTemplates();
  }
  if (files.empty()) {
    ShowTaskMessage(parent,
                    QString::fromStdString(Format("No Template files were found in %s",
                                                  {TemplatesFolderPath()})),
                    QString(), tdiNone, tcbClose);
    return;
  }
  // The list is sorted as it reads, without regard to case.
  const auto line = [](const TTemplateFileName& f) {
    // Without a "/" find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is kept;
    // folder/b.c gives b.c.
    const std::string shortName = f.fileName.substr(f.fileName.find_last_of('/') + 1);
    return QString::fromStdString(f.templateName + " - [" + shortName + "]");
  };
  // Sorts the files themselves rather than their texts, so that a row in the list box is also the
  // index into files when the choice is read back.
  std::stable_sort(files.begin(), files.end(), [&line](const auto& a, const auto& b) {
    return QString::compare(line(a), line(b), Qt::CaseInsensitive) < 0;
  });
  std::unique_ptr<TSelectOneDlg> select(CreateForm<TSelectOneDlg>(parent));
  select->Label1->setText(QStringLiteral("Select a template for the PCA viewer:"));
  for (const TTemplateFileName& f : files) select->ListBox1->addItem(line(f));
  select->ListBox1->setCurrentRow(0);
  select->CenterInOwner();
  // currentRow is -1 when no row is current; the test must come before the conversion to size_t,
  // which would turn -1 into a huge index.
  if (select->exec() != QDialog::Accepted || select->ListBox1->currentRow() < 0) return;
  auto type = std::make_unique<TXRayType>();
  // A file that cannot be read is passed over without a word.
  if (!type->ReadFromFile(files[size_t(select->ListBox1->currentRow())].fileName)) return;
  if (!HasShapes(*type)) {
    ShowTaskMessage(parent, QString::fromUtf8(kNoShapes), QString(), tdiNone, tcbClose);
    return;
  }
  // This template belongs to the local unique_ptr and is freed on return, so the viewer's pointer
  // must be cleared before that.
  viewer.theXRType = type.get();
  viewer.CenterInOwner();
  viewer.exec();
  viewer.theXRType = nullptr;
}

}  // namespace

void RegisterMorphometricCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TPlotRenderPane renderPane)
{
  RegisterDialog<TProcForm>(commands, window, ActionId::ActionProcrustes, [&window] {
    auto* form = CreateForm<TProcForm>(window.DialogParent());
    form->pickRecords = [&window](std::string& file, std::vector<int32_t>& records) {
      return PickPatientRecords(window, file, records);
    };
    return form;
  });
  RegisterDialog<TMeanForm>(commands, window, ActionId::ActionMean, [&window] {
    return CreateForm<TMeanForm>(DatasetHost(window), window.DialogParent());
  });
  RegisterDialog<TShapeForm>(commands, window, ActionId::ActionSortShape, [&window] {
    return CreateForm<TShapeForm>(DatasetHost(window), window.DialogParent());
  });
  RegisterDialog<TPermuteForm>(commands, window, ActionId::ActionPermutations, [&window] {
    return CreateForm<TPermuteForm>(DatasetHost(window), window.DialogParent());
  });
  RegisterWarpCommands(commands, window);
  // Does not go through RegisterDialog, because the dataset and its analyses are checked before
  // the form is made or shown.
  auto shapeByNumbers = std::make_shared<TShapeByNumbers*>(nullptr);
  commands.Register(ActionId::ActionShapeFromNum,
                    [&window, shapeByNumbers] { ShapeFromNumbers(window, shapeByNumbers); });
  auto viewer = std::make_shared<TPCAViewForm*>(nullptr);
  commands.Register(ActionId::ActionPCAViewer, [&window, renderPane, viewer] {
    // The viewer is made before ShowPCAViewer does its checks, so it can exist after a run that
    // ended with just a message.
    if (!*viewer) {
      TPCAViewHost host;
      host.currentDataset = [&window] {
        return dynamic_cast<TXRay*>(window.OpenPatients().CurrentRadiograph);
      };
      host.currentPatient = [&window] { return window.OpenPatients().CurrentPatient; };
      host.renderPane = renderPane;
      host.backgroundColor = [] {
        // Scales colour bytes from 0..255 to 0..1, so 51 becomes 0.2; the float divisor avoids
        // integer division, which would give 0 for values below 255.
        const tagRGBTRIPLE& c = View3DSettings.backgroundColors[0];
        return vector3{c.rgbtRed / 255.0f, c.rgbtGreen / 255.0f, c.rgbtBlue / 255.0f};
      };
      host.drawBackground = [] {
        GLDrawBackground(View3DSettings.backgroundStyle, View3DSettings.backgroundGradientStyle,
                         View3DSettings.backgroundColors[0], View3DSettings.backgroundColors[1],
                         View3DSettings.backgroundColors[2]);
      };
      host.displayFont = [&window] {
        const TSettingsFont& set = ViewSettings.font;
        TCanvasFont font;
        if (!set.name.empty()) font.name = set.name;
        // Rescales the size from 96 dots per inch to the window's own: 10 stays 10 at 96 and
        // becomes 8 at 120.
        font.size = set.size * 96.0 / window.DialogParent()->logicalDpiY();
        font.bold = set.bold;
        font.italic = set.italic;
        return font;
      };
      // Addresses within the settings, not copies: the viewer's camera and extent are those of
      // View3DSettings, which must outlive the viewer.
      host.plotCamera = &View3DSettings.default3DPCAView.pos;
      host.plotExtent = &View3DSettings.default3DPCAView.zoomExtent;
      host.openPatient = [&window](std::unique_ptr<TQXPatient> patient) {
        const int32_t slot = window.OpenPatients().EmptyPlaceAtBelow(0);
        // The slot is tested first, so PlacePatient is not called with a negative one. False tells
        // the viewer that the patient was not opened.
        if (slot < 0 || !window.OpenPatients().PlacePatient(slot, patient)) return false;
        window.UpdateIconArea();
        window.UpdateActionsAndMenus();
        window.DrawDisplay();
        return true;
      };
      *viewer = CreateForm<TPCAViewForm>(std::move(host), window.DialogParent());
      // Stays inside the first-use branch so that the exports are installed once per viewer, not
      // at each showing.
      InstallPCAViewerExports(**viewer);
    }
    ShowPCAViewer(window, **viewer);
  });
}
