#include "app/commands/pca_viewer_exports.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/pdf_file.h"
#include "export/pdf_views.h"
#include "export/scene_names.h"
#include "export/scene_recording.h"
#include "export/u3d_file.h"
#include "framework/files/streams.h"
#include "framework/program/program_folders.h"
#include "framework/status.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/task_message.h"
#include "platform/bitmap.h"
#include "render/recorder/vdraw_canvas.h"
#include "stats/widgets/batch_run.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_display.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/pca_view_movie.h"
#include "ui/export/movie_write_form.h"
#include "ui/export/pdf3d_opt_form.h"
#include "ui/export/save3d_image_opt_form.h"

namespace {

const char* const kU3DError = "Error creating U3D data.";
const char* const kPDFError = "Error creating PDF data.";

// The title over the reason, when there is one.
void Tell(TPCAViewForm& form, const std::string& title, const TStatus& why = {})
{
  ShowTaskMessage(&form, Q(title), Q(why.Message()), tdiNone, tcbClose, tcbClose);
}

// The shape view drawn once into a new recorder, closed, or why it could not be.
TResult<std::unique_ptr<VDrawCanvas>> RecordShapeView(TPCAViewForm& form)
{
  const TWaitCursor wait;
  return RecordScene([&form](Bitmap& picture) {
    return form.ShapeView3D->RenderShape(std::max(1, form.OpenGLPanel3D->width()),
                                         std::max(1, form.OpenGLPanel3D->height()), picture);
  });
}

// The plot page's scene, or the 3D shape view's.
TResult<std::unique_ptr<VDrawCanvas>> RecordShownScene(TPCAViewForm& form)
{
  if (!PlotShown(form)) return RecordShapeView(form);
  const TWaitCursor wait;
  auto canvas = std::make_unique<VDrawCanvas>();
  if (!form.PlotPaintBox->RecordPlot(*canvas))
    return TStatus::Failure("The plot could not be drawn off screen");
  canvas->CloseAll();
  return canvas;
}

const QWidget* ShownPanel(const TPCAViewForm& form)
{
  return PlotShown(form) ? form.PlotPanel : form.OpenGLPanel3D;
}

bool ActionExport3DImageExecute(TPCAViewForm& form)
{
  if (!Is3DExport(form)) return false;
  const bool plot = PlotShown(form);
  const QWidget* panel = ShownPanel(form);
  // The main window's one options dialog, so that the check box keeps its state.
  QWidget* owner = form.parentWidget() ? form.parentWidget()->window() : &form;
  TSave3DImageOptForm* options = &KeptForm<TSave3DImageOptForm>(owner);
  options->defX = panel->width();
  options->defY = panel->height();
  options->CenterInOwner();
  if (options->exec() != QDialog::Accepted) return true;
  const bool transparency = options->TransparencyCB->isChecked();
  const char* filter = transparency
                           ? "PNG files (*.png);;Bitmap files ARGB 32bit format (*.bmp)"
                           : "PNG files (*.png);;JPEG files (*.jpg *.jpeg);;Bitmap files (*.bmp)";
  const std::string file = ChooseSaveFile(form, filter, "png", ImagePath);
  if (file.empty()) return true;
  Bitmap picture;
  {
    const TWaitCursor wait;
    if (!GetOpenGL3D_OffScreen(form, picture, options->userX, options->userY, plot)) return true;
  }
  const std::string ext = LowerExtension(file);
  ImageSaveOptions save;
  save.keepAlpha = transparency;
  ImageFileFormat format = ImageFileFormat::PNG;
  if (ext == ".bmp") {
    format = ImageFileFormat::BMP;
  } else if (ext == ".jpg" || ext == ".jpeg") {
    format = ImageFileFormat::JPEG;
    if (const auto choice = AskJPEGOptions(&form)) {
      save.jpegQuality = choice->quality;
      save.jpegGrayscale = choice->grayscale;
    }
  } else if (ext != ".png") {
    return true;
  }
  const TWaitCursor wait;
  try {
    picture.SaveToFile(file, format, save);
  } catch (const std::exception& e) {
    Tell(form, "File error writing to " + file, TStatus::FromException(e));
  }
  return true;
}

void ActionExportPDF3DExecute(TPCAViewForm& form)
{
  if (!Is3DExport(form)) return;
  TResult<std::unique_ptr<VDrawCanvas>> first = RecordShownScene(form);
  if (!first) return Tell(form, kU3DError, first.Status());
  std::unique_ptr<VDrawCanvas> canvas = std::move(first.Value());
  // The main window's one options dialog, so that what it shows stays from export to export.
  QWidget* owner = form.parentWidget() ? form.parentWidget()->window() : &form;
  TPDF3DOptForm* options = &KeptForm<TPDF3DOptForm>(owner);
  options->DefaultViewOnly = false;
  options->Load(*canvas, {});
  if (options->exec() != QDialog::Accepted) return;

  TResult<std::unique_ptr<VDrawCanvas>> second = RecordShownScene(form);
  if (!second) return Tell(form, kU3DError, second.Status());
  canvas = std::move(second.Value());
  if (TStatus named = CheckPDFObjectNames(canvas->DrawObjects.size()); !named)
    return Tell(form, kU3DError, named);
  // Names given twice would merge nodes in a reader.
  PDFObjectNames = UniqueNames(PDFObjectNames);
  for (size_t i = 0; i < canvas->DrawObjects.size(); ++i)
    canvas->DrawObjects[i]->name = PDFObjectNames[i];
  TU3DFile u3d;
  u3d.viewport = {form.Display->width(), form.Display->height()};
  if (!u3d.CreateStream(*canvas)) return Tell(form, kU3DError, u3d.Status());
  canvas.reset();

  TPDFFile pdf;
  pdf.backColor = form.Host().backgroundColor ? form.Host().backgroundColor() : vector3{1, 1, 1};
  try {
    pdf.SetU3DDataStream(u3d.Bytes());
    const QWidget* panel = ShownPanel(form);
    PDFAspectRatio = double(panel->width()) / std::max(1, panel->height());
    if (PlotShown(form))
      FillPDFViewCameras(form.PlotPaintBox->ModelView(), form.zooms.plotZoom, {});
    else
      FillPDFViewCameras(form.ShapeView3D->LastModelView(), form.zooms.pcaShapeZoom, {});
    pdf.CreateStrings();
    pdf.CreateStream();
  } catch (const std::exception& e) {
    return Tell(form, kPDFError, TStatus::FromException(e));
  }
  std::string file = ChooseSaveFile(form, "PDF files (*.pdf)", "pdf");
  if (file.empty()) return;
  std::filesystem::path path(file);
  if (path.extension().empty()) path += ".pdf";
  bool pdfWritten = true;
  try {
    pdf.SaveToFile(path.string());
  } catch (const std::exception& e) {
    pdfWritten = false;
    Tell(form, "File error writing to " + path.string(), TStatus::FromException(e));
  }
  if (PDFSaveU3D) {
    const std::string u3dFile = std::filesystem::path(path).replace_extension(".u3d").string();
    try {
      MemoryStream(u3d.Bytes()).SaveToFile(u3dFile);
    } catch (const std::exception& e) {
      Tell(form, "File error writing to " + u3dFile, TStatus::FromException(e));
    }
  }
  // An older file of that name must not be shown as this one.
  if (pdfWritten && options->OpenPDFCB->isChecked())
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void ActionCreateMovieExecute(TPCAViewForm& form)
{
  if (!Is3DExport(form) &&
      ShowTaskMessage(&form, QStringLiteral("Movie will be created from the [Graph - 3D] panel.\r\nContinue?"),
                      QString(), tdiNone, tcbYes | tcbNo, tcbYes) != mrYes)
    return;
  const std::string file = ChooseSaveFile(
      form,
      "AVI files (*.avi);;JPEG Image files (*.jpg *.jpeg);;Bitmap files (*.bmp);;"
      "All (*.avi *.jpg *.jpeg *.bmp)",
      "avi", ImagePath);
  if (file.empty()) return;
  auto writer = std::unique_ptr<TMovieWriteFrm>(CreateForm<TMovieWriteFrm>(&form));
  writer->theExt = std::filesystem::path(file).extension().string();
  writer->theFileName = file.substr(0, file.size() - writer->theExt.size());
  if (writer->theExt.empty()) writer->theExt = ".avi";
  const std::string ext = LowerExtension(file);
  writer->saveFormat = ext == ".bmp" ? msfBitmap : ext == ".jpg" || ext == ".jpeg" ? msfJPEG : msfAVI;
  if (writer->saveFormat == msfJPEG) {
    const auto choice = AskJPEGOptions(&form);
    if (!choice) return;
    writer->jpegQuality = choice->quality;
    writer->jpegGray = choice->grayscale;
  } else if (writer->saveFormat == msfAVI) {
    const auto codec = AskAviCodec(&form);
    if (!codec) {
      ShowTaskMessage(&form, QStringLiteral("User aborted or could not use selected codec"), QString(),
                      tdiError, tcbClose, tcbClose);
      return;
    }
    writer->aviCodec = *codec;
  }
  form.movie.CalcMovieFrames();
  const int32_t frames = int32_t(form.movie.MovieFrames.size());
  form.MovieTrackBar->setRange(1, std::max(1, frames));
  form.MovieTrackBar->setEnabled(form.movie.Keyframes.size() >= 2);
  // Back at the first frame; a slider already there shows what it showed.
  if (frames > 0) form.MovieTrackBar->setValue(1);
  const bool plot = PlotShown(form);
  const QWidget* panel = plot ? form.PlotPanel : form.OpenGLPanel3D;
  writer->movieWidth = panel->width();
  writer->movieHeight = panel->height();
  const int32_t count = frames > 0 ? frames : form.movie.MovieFrameCount;
  writer->startFrame = 0;
  writer->endFrame = form.movieSettings.pcaMovieSkipLast ? count - 2 : count - 1;
  writer->renderFrame = [&form, &writer](int32_t f, Bitmap& picture) {
    return SetToMovieFrames(form, picture, f, writer->movieWidth, writer->movieHeight);
  };
  writer->showMessage = [&form](const std::string& title, bool isError) {
    ShowTaskMessage(&form, Q(title), QString(), isError ? tdiError : tdiNone, tcbClose, tcbClose);
  };
  writer->CenterOver(form.parentWidget() ? *form.parentWidget()->window() : *form.window());
  writer->exec();
  writer.reset();
  form.DrawDisplay();
}

}  // namespace

void InstallPCAViewerExports(TPCAViewForm& form)
{
  form.exportImage3D = [&form] { return ActionExport3DImageExecute(form); };
  QObject::connect(form.ActionExportPDF3D, &QAction::triggered, &form,
                   [&form] { ActionExportPDF3DExecute(form); });
  QObject::connect(form.ActionCreateMovie, &QAction::triggered, &form,
                   [&form] { ActionCreateMovieExecute(form); });
}
