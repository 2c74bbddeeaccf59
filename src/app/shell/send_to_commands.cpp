#include "app/shell/send_to_commands.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

// clang-format off
// Before Qt's widgets, whose keyword macros clash with the kinds table.
#include "document/measure/variable.h"
// clang-format on

#include "app/commands/command_host.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/display_canvas.h"
#include "app/display2d/display_mapping.h"
#include "app/display2d/display_painting.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/files/file_io.h"
#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/io/png_encoder.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_decompose.h"
#include "platform/bitmap.h"
#include "print/office/presentation_file.h"
#include "print/office/sheet_export.h"
#include "print/office/word_document.h"
#include "render/draw_pass.h"
#include "render/shapes2d/shape_canvas.h"

std::function<bool(const std::string& path)> OpenSentDocument = [](const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
};

namespace {

constexpr double Pi = 3.14159265358979323846;

// The document an export writes to and whether it goes on with the active one.
struct TTarget {
  std::string file;
  bool continues = false;
};

// A file as this run of the program wrote it: its size, time and bytes' hash.
struct TWrittenFile {
  std::string file;
  uintmax_t size = 0;
  std::filesystem::file_time_type time{};
  size_t hash = 0;
};

TWrittenFile Stamp(const std::string& file)
{
  TWrittenFile written{file};
  std::error_code ec;
  written.size = std::filesystem::file_size(file, ec);
  written.time = std::filesystem::last_write_time(file, ec);
  try {
    written.hash = std::hash<std::string>{}(ReadWholeFile(file));
  } catch (const EStreamError&) {
    written.file.clear();
  }
  return written;
}

// The documents of this run of the program, each with the file it was written to.
struct TSendToDocuments {
  TWorkbookContent workbook;
  TWrittenFile workbookFile;
  std::vector<std::string> paragraphs;
  TWrittenFile documentFile;
  TPresentationContent presentation;
  TWrittenFile presentationFile;
};

// A new document's file in the temporary folder; empty when none can be made.
std::string NewDocumentFile(const char* stem, const char* extension)
{
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("morvane-%1-XXXXXX.%2").arg(stem, extension)));
  file.setAutoRemove(false);
  if (!file.open()) return {};
  return file.fileName().toStdString();
}

// The file by "start": 0 the active document (a new one when there is none), 1 a new one,
// 2 the named file (a name without a folder lies in the patient-file folder). A named file
// that exists but is not the active one cannot be opened for adding to it: a new document
// takes its place, so that nothing in that file is lost. No file for another start.
std::optional<TTarget> ChooseTarget(int32_t start, const std::string& named,
                                    const std::string& active, const char* stem,
                                    const char* extension)
{
  if (start == 0 && !active.empty()) return TTarget{active, true};
  if (start == 2 && !named.empty()) {
    std::filesystem::path path(named);
    if (!path.has_parent_path()) path = std::filesystem::path(DataFilePath) / path;
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (file == active) return TTarget{active, true};
    if (!std::filesystem::exists(file, ec)) return TTarget{file, false};
  }
  if (start < 0 || start > 2) return std::nullopt;
  return TTarget{NewDocumentFile(stem, extension), false};
}

// The active document's file while it holds what this run wrote there; empty when there is
// none, or when it was changed, moved or removed since (another program saved into it): the
// next export then starts a new document instead of overwriting what the user added.
std::string UnchangedActive(const TWrittenFile& written, TCommandContext& window)
{
  if (written.file.empty()) return {};
  const TWrittenFile now = Stamp(written.file);
  if (now.file == written.file && now.size == written.size && now.time == written.time &&
      now.hash == written.hash)
    return written.file;
  window.PostToConsole(
      written.file + " was changed since it was sent to: a new document is started.", 1);
  return {};
}

// The shown measurements of the current dataset's current analysis in its order, labels
// left out when skipLabels; null without a dataset or analysis.
std::optional<std::vector<TMeasurementLine>> ShownMeasurements(TCommandContext& window,
                                                                bool skipLabels)
{
  TRadiograph* dataset = window.OpenPatients().CurrentRadiograph;
  auto* analysis = dataset ? dynamic_cast<TXRAnalysis*>(dataset->currentAnalysis) : nullptr;
  if (!analysis) {
    window.PostToConsole("No dataset with an analysis is current: nothing was sent.", 1);
    return std::nullopt;
  }
  dataset->TransferTo();
  std::vector<TMeasurementLine> lines;
  for (TXRayElement* element : analysis->points) {
    auto* variable = dynamic_cast<TXRVariable*>(element);
    if (!variable || (variable->displayMode & 4) == 0) continue;
    if (skipLabels && variable->GetVarKind() == vk_Label) continue;
    lines.push_back({variable->name, variable->Text(dataset, 1)});
  }
  return lines;
}

class TSendTo {
public:
  TSendTo(TCommandContext& window, TMainForm& form) : window_(window), form_(form) {}

  void Excel()
  {
    const TOfficeExportSettings& o = OfficeExportSettings;
    const auto lines = ShownMeasurements(window_, o.excelSkipLabels);
    if (!lines) return;
    const auto target =
        ChooseTarget(o.excelStart, o.excelFile, UnchangedActive(documents_.workbookFile, window_),
                     "results", "xlsx");
    if (!target) return;
    if (target->file.empty()) return Failed("The workbook could not be created.", {});
    TWorkbookContent workbook = target->continues ? documents_.workbook : TWorkbookContent{};
    const int32_t row = o.excelActiveCell ? workbook.activeRow : o.excelRow;
    const int32_t column = o.excelActiveCell ? workbook.activeColumn : o.excelCol;
    const TSheetLayout layout{o.excelVarNames, o.excelNormals, o.excelTranspose};
    workbook.Put(SheetCells(*lines, row, column, layout, TryTextToValue));
    const int32_t count = int32_t(lines->size());
    workbook.activeRow = layout.transpose ? row : row + count;
    workbook.activeColumn = layout.transpose ? column + count : column;
    try {
      const TWaitCursor wait;
      WriteWorkbookFile(workbook, target->file);
    } catch (const EStreamError& error) {
      return Failed("The workbook could not be written.", error.what());
    }
    documents_.workbook = std::move(workbook);
    documents_.workbookFile = Stamp(target->file);
    Show(target->file, "Microsoft Excel could not be started.");
  }

  void Word()
  {
    const TOfficeExportSettings& o = OfficeExportSettings;
    const auto lines = ShownMeasurements(window_, o.wordSkipLabels);
    if (!lines) return;
    const auto target =
        ChooseTarget(0, {}, UnchangedActive(documents_.documentFile, window_), "results", "docx");
    if (target->file.empty()) return Failed("The document could not be created.", {});
    std::vector<std::string> paragraphs =
        target->continues ? documents_.paragraphs : std::vector<std::string>{};
    for (const TMeasurementLine& line : *lines)
      paragraphs.push_back(WordParagraph(line, {o.wordVarNames, o.wordNormals}));
    try {
      const TWaitCursor wait;
      WriteFileAtomically(target->file, WordDocumentPackage(paragraphs));
    } catch (const EStreamError& error) {
      return Failed("The document could not be written.", error.what());
    }
    documents_.paragraphs = std::move(paragraphs);
    documents_.documentFile = Stamp(target->file);
    Show(target->file, "Microsoft Word could not be started.");
  }

  void PowerPoint()
  {
    if (form_.Display3DMode()) return;
    const TOfficeExportSettings& o = OfficeExportSettings;
    const auto target =
        ChooseTarget(o.pptStart, o.pptFile, UnchangedActive(documents_.presentationFile, window_),
                     "drawing", "pptx");
    if (!target) return;
    if (target->file.empty()) return Failed("The presentation could not be created.", {});
    TPresentationContent presentation =
        target->continues ? documents_.presentation : TPresentationContent{};
    if (presentation.slides.empty()) presentation.slides.emplace_back();
    if (o.pptSlide > 0 && int32_t(presentation.slides.size()) >= o.pptSlide)
      presentation.shownSlide = o.pptSlide - 1;

    TPresentationSlide slide;
    std::string error;
    bool stopped = false;
    TLongRunOptions options;
    options.message = " Sending to PowerPoint...";
    RunLongProcess(
        [&](TLongProcessStruct& run) {
          try {
            DrawForPPT(slide, run);
          } catch (const EPresentationStopped&) {
            stopped = true;
          } catch (const std::exception& e) {
            error = e.what();
          }
        },
        TLongProcessStruct{}, options);
    if (stopped) {
      window_.PostToConsole("Sending to PowerPoint was stopped: nothing was written.", 1);
      return;
    }
    if (!error.empty()) return Failed("The drawing could not be sent to PowerPoint.", error);

    if (!slide.Shapes.empty()) {
      PlaceDrawing(slide.Shapes, presentation.slideWidth, presentation.slideHeight, o.pptScale,
                   o.pptAlignMiddle);
      presentation.slides[size_t(presentation.shownSlide)].drawings.push_back(
          {std::move(slide.Shapes)});
    }
    try {
      const TWaitCursor wait;
      WriteFileAtomically(target->file, PresentationPackage(presentation));
    } catch (const EStreamError& e) {
      return Failed("The presentation could not be written.", e.what());
    }
    documents_.presentation = std::move(presentation);
    documents_.presentationFile = Stamp(target->file);
    Show(target->file, "Microsoft PowerPoint could not be started.");
  }

private:
  // Counts the shapes, then adds them to slide with the run's bar advancing once each.
  void DrawForPPT(TPresentationSlide& slide, TLongProcessStruct& run)
  {
    TDrawPassScope pass;
    pass->PresentationSlide = &slide;
    pass->PassMode = 0;
    pass->ShapeCount = 0;
    DrawPatientsForPPT();
    if (run.gauge) {
      run.gauge->SetMax(std::max(1, DrawPass.ShapeCount));
      run.gauge->SetPosition(0);
    }
    TProgressGauge* const savedBar = PresentationProgressBar;
    PresentationProgressBar = run.gauge;
    pass->PassMode = 1;
    try {
      DrawPatientsForPPT();
    } catch (...) {
      PresentationProgressBar = savedBar;
      throw;
    }
    PresentationProgressBar = savedBar;
  }

  // One pass: the images of the other visible patients (last slot first), then the
  // current patient's, each patient's last record first; then the grid and the tracings.
  void DrawPatientsForPPT()
  {
    TOpenPatients& open = window_.OpenPatients();
    const auto images = [&](const TQXPatient& patient) {
      for (int32_t i = patient.ChildCount() - 1; i >= 0; --i)
        if (patient.Child(i)->IsImageRecord())
          PresentationShape([&](TPresentationSlide& slide) {
            PasteImageForPPT(slide, *static_cast<TRawImage*>(patient.Child(i)));
          });
    };
    for (int32_t s = TOpenPatients::SlotCount - 1; s >= 0; --s) {
      const TQXPatient* patient = open.Slot(s);
      if (patient && patient != open.CurrentPatient && patient->Visible) images(*patient);
    }
    if (open.CurrentPatient && open.CurrentPatient->Visible) images(*open.CurrentPatient);
    DrawGridAndTracings();
  }

  // The grid (when shown) and the tracings as the display draws them, in its mapping and
  // font, onto a scratch canvas: their drawing code adds the shapes.
  void DrawGridAndTracings()
  {
    TDisplay2D& display = *form_.Display2D;
    display.SetMapping();
    const TDisplayMapping& mapping = display.Mapping();
    const TViewSettings& view = ViewSettings;
    Bitmap scratch(1, 1, 0xFFFFFFFFu);
    TDisplayCanvas surface(scratch, mapping, display.PictureFont());
    if (view.viewGrid) DrawGrid(surface.Canvas(), view.gridDensity, view.gridColor);
    DrawLoaded(window_.OpenPatients(), surface.Canvas(), false, nullptr);
  }

  // The image's display bitmap at its place, size and turn in the 2D display.
  static void PasteImageForPPT(TPresentationSlide& slide, TRawImage& image)
  {
    if (!image.visible() || image.RI_bitmap.Empty()) return;
    const vector3 pixel = image.PixelSize();
    const double w = image.RI_bitmap.Width() * double(pixel[0]);
    const double h = image.RI_bitmap.Height() * double(pixel[1]);
    const TMatrixComponents parts = MatrixDecompose4x4D(image.theMatrix);
    const double tx = parts.translation[0], ty = parts.translation[1], a = parts.angles[2];
    const double cx = tx + (w / 2) * std::cos(a) - (h / 2) * std::sin(a);
    const double cy = ty + (w / 2) * std::sin(a) + (h / 2) * std::cos(a);
    const double f = double(CanvasUnitScale) * PresentationPointsPerUnit;
    slide.AddPicture(EncodePNG(image.RI_bitmap), float((cx - w / 2) * f), float((cy - h / 2) * f),
                     float(w * f), float(h * f), float(a * 180 / Pi));
  }

  void Failed(const char* title, const std::string& detail)
  {
    window_.PostToConsole(detail.empty() ? title : std::string(title) + " " + detail, 2);
    ShowTaskMessage(window_.DialogParent(), QString::fromUtf8(title), QString::fromStdString(detail),
                    tdiError, tcbClose, tcbClose);
  }

  // Hands the written file to the opener; tells the user where it is when no program shows it.
  void Show(const std::string& file, const char* notStarted)
  {
    window_.PostToConsole("Written to " + file + ".", 0);
    if (OpenSentDocument && OpenSentDocument(file)) return;
    ShowTaskMessage(window_.DialogParent(), QString::fromUtf8(notStarted),
                    QStringLiteral("The document was saved as %1.").arg(QString::fromStdString(file)),
                    tdiNone, tcbClose, tcbClose);
  }

  TCommandContext& window_;
  TMainForm& form_;
  TSendToDocuments documents_;
};

}  // namespace

void RegisterSendToCommands(TCommandRegistry& commands, TCommandContext& window, TMainForm& form)
{
  auto sendTo = std::make_shared<TSendTo>(window, form);
  commands.Register(ActionId::ActionExcelConnect, [sendTo] { sendTo->Excel(); });
  commands.Register(ActionId::ActionWordConnect, [sendTo] { sendTo->Word(); });
  commands.Register(ActionId::ActionPPConnect, [sendTo] { sendTo->PowerPoint(); });
}
