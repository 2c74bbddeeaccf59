#include "app/display3d/views/pdf_export_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/captured_views.h"
#include "app/settings/settings_values.h"
#include "app/state/action_catalogue.h"
#include "export/pdf_file.h"
#include "export/pdf_views.h"
#include "export/scene_names.h"
#include "export/scene_recording.h"
#include "export/u3d_file.h"
#include "framework/files/streams.h"
#include "framework/status.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "platform/bitmap.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "ui/export/pdf3d_opt_form.h"

namespace {

const char* const kU3DError = "Error creating U3D data.";
const char* const kPDFError = "Error creating PDF data.";

// The 3D view drawn once into a new recorder, or why it could not be.
TResult<std::unique_ptr<VDrawCanvas>> RecordView(TView3D& view)
{
  const TWaitCursor wait;
  return RecordScene(
      [&view](Bitmap& picture) { return view.GetOpenGL3D_OffScreen(picture, 0, 0); });
}

std::array<TPDFCustomCamera, 8> CustomCameras()
{
  std::array<TPDFCustomCamera, 8> cameras{};
  for (int32_t i = 1; i <= CapturedViewCount3D; ++i) {
    TPDFCustomCamera& c = cameras[static_cast<size_t>(i - 1)];
    c.filled = CapturedView3D(i).set;
    c.matrix = CapturedViewMatrix3D(i);
    // A slot read from the settings has no matrix until it is captured again.
    c.hasMatrix = c.matrix != TMatrix4d{};
    c.zoom = CapturedView3D(i).view.zoomExtent;
  }
  return cameras;
}

class TPdfExport {
public:
  TPdfExport(TCommandContext& window, TView3D& view) : window_(window), view_(view) {}

  void ActionExportPDF3DExecute()
  {
    TFileQuestions& ask = window_.FileQuestions();
    // The title the command gives, over what the recorder or writer said.
    auto error = [&ask](const std::string& title, const TStatus& why) {
      ask.Message(title, why.Message(), true);
    };
    TResult<std::unique_ptr<VDrawCanvas>> first = RecordView(view_);
    if (!first) return error(kU3DError, first.Status());
    std::unique_ptr<VDrawCanvas> canvas = std::move(first.Value());
    // The main window's one options dialog, shared with the shape viewer's export.
    TPDF3DOptForm& options = KeptForm<TPDF3DOptForm>(window_.DialogParent());
    options.DefaultViewOnly = false;
    std::array<bool, 8> filled{};
    const std::array<TPDFCustomCamera, 8> cameras = CustomCameras();
    for (size_t i = 0; i < 8; ++i) filled[i] = cameras[i].filled;
    options.Load(*canvas, filled);
    if (options.exec() != QDialog::Accepted) return;

    TResult<std::unique_ptr<VDrawCanvas>> second = RecordView(view_);
    if (!second) return error(kU3DError, second.Status());
    canvas = std::move(second.Value());
    // The frame the view shows, for readers without 3D.
    Bitmap poster;
    if (!view_.GetOpenGL3D_OffScreen(poster, 0, 0) || poster.Empty())
      return error(kPDFError, TStatus::Failure("The view could not be drawn off screen"));
    if (TStatus named = CheckPDFObjectNames(canvas->DrawObjects.size()); !named)
      return error(kU3DError, named);
    // Names the user gave twice would merge nodes in a reader.
    PDFObjectNames = UniqueNames(PDFObjectNames);
    for (size_t i = 0; i < canvas->DrawObjects.size(); ++i)
      canvas->DrawObjects[i]->name = PDFObjectNames[i];
    TU3DFile u3d;
    const QWidget* box = view_.PaintBox();
    u3d.viewport = {box->width(), box->height()};
    if (!u3d.CreateStream(*canvas)) return error(kU3DError, u3d.Status());
    canvas.reset();

    TPDFFile pdf;
    const tagRGBTRIPLE& back = View3DSettings.backgroundColors[0];
    pdf.backColor = {back.rgbtRed / 255.0f, back.rgbtGreen / 255.0f, back.rgbtBlue / 255.0f};
    try {
      pdf.SetU3DDataStream(u3d.Bytes());
      pdf.SetPoster(poster);
      PDFAspectRatio = double(box->width()) / box->height();
      FillPDFViewCameras(SceneModelView, Zoom3D, cameras);
      pdf.CreateStrings();
      pdf.CreateStream();
    } catch (const std::exception& e) {
      return error(kPDFError, TStatus::FromException(e));
    }

    std::string file = ask.SaveFile("Export as 3D-PDF", folder_, "PDF files (*.pdf)|*.pdf");
    if (file.empty()) return;
    std::filesystem::path path(file);
    if (path.extension().empty()) path += ".pdf";
    std::error_code exists;
    if (std::filesystem::exists(path, exists) &&
        !ask.AskYes("Confirm Save As",
                    path.string() + " already exists.\r\nDo you want to replace it?", false))
      return;
    folder_ = path.parent_path().string();
    bool pdfWritten = true;
    try {
      pdf.SaveToFile(path.string());
    } catch (const std::exception& e) {
      pdfWritten = false;
      error("File error writing to " + path.string(), TStatus::FromException(e));
    }
    if (PDFSaveU3D) {
      const std::string u3dFile = std::filesystem::path(path).replace_extension(".u3d").string();
      try {
        MemoryStream(u3d.Bytes()).SaveToFile(u3dFile);
      } catch (const std::exception& e) {
        error("File error writing to " + u3dFile, TStatus::FromException(e));
      }
    }
    // An older file of that name must not be shown as this one.
    if (pdfWritten && options.OpenPDFCB->isChecked())
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
  }

private:
  TCommandContext& window_;
  TView3D& view_;
  std::string folder_;
};

}  // namespace

void RegisterPdfExportCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  auto exporter = std::make_shared<TPdfExport>(window, view);
  QAction& action = commands.Action(ActionId::ActionExportPDF3D);
  action.setToolTip(QStringLiteral("Export to 3D PDF File"));
  action.setStatusTip(QStringLiteral("Export objects to a 3D PDF file."));
  commands.Register(ActionId::ActionExportPDF3D,
                    [exporter] { exporter->ActionExportPDF3DExecute(); });
}
