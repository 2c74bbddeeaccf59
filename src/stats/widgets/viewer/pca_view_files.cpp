// The PCA viewer's results text, results file and pictures of the 2D drawing.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSvgGenerator>
#include <QTabWidget>
#include <algorithm>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/measure/shape_model_import.h"
#include "document/patient/patient.h"
#include "document/patient/rad_dirty.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/replacing_write.h"
#include "framework/widgets/task_message.h"
#include "render/shapes2d/shape_canvas.h"
#include "stats/shape/pca_results_text.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

std::string LowerExtension(const std::string& fileName)
{
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

int TPCAViewForm::Message(const std::string& title, int icon, unsigned buttons,
                          const std::string& text)
{
  const auto common = static_cast<TTaskDialogCommonButtons>(buttons);
  return ShowTaskMessage(this, Q(title), Q(text), static_cast<TTaskDialogIcon>(icon), common,
                         (common & tcbRetry) ? tcbRetry : static_cast<TTaskDialogCommonButton>(
                                                              common & (~common + 1)));
}

void TPCAViewForm::FillMemo(TXRPCA* m)
{
  if (!m) return;
  std::string title;
  TXRay* dataset = host_.currentDataset ? host_.currentDataset() : nullptr;
  TQXPatient* patient = host_.currentPatient ? host_.currentPatient() : nullptr;
  if (dataset && patient)
    title = patient->Title() + " - " + dataset->Title();
  else if (theXRType)
    title = theXRType->Title();
  bool valid = true;
  const std::vector<std::string> lines = PCAResultsLines(*m, title, ValueFormatSettings, valid);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Memo1->setUpdatesEnabled(false);
  Memo1->setPlainText(Q(text));
  Memo1->setUpdatesEnabled(true);
  InvalidDataLbl->setVisible(!valid);
}

void TPCAViewForm::SavePCAResults(const std::string& fileName)
{
  TXRPCA* m = ActivePCA();
  TSpecimenTable* table = ActiveTable();
  if (!m) return;
  const std::string text =
      PCAResultsFileText(*m, table ? *table : TSpecimenTable{}, ValueFormatSettings);
  for (;;) {
    try {
      WriteFileAtomically(fileName, text);
      return;
    } catch (const EFCreateError&) {
      if (Message(Format("Could not write to file %s. Retry?", {fileName}), tdiNone,
                  tcbRetry | tcbCancel,
                  "File may be in use.\r\nClose the file from any other program "
                  "that may be using it and try again.") != mrRetry)
        return;
    } catch (const std::exception& e) {
      Message("Sorry, an unexpected error occurred", tdiError, tcbClose, e.what());
      return;
    }
  }
}

void TPCAViewForm::ActionSaveDataExecute()
{
  if (!ActivePCA()) return;
  const std::string file = chooseSaveFile ? chooseSaveFile("Text file (*.txt)", "txt")
                                          : QFileDialog::getSaveFileName(
                                                this, QString(), QString(),
                                                QStringLiteral("Text file (*.txt)"))
                                                .toStdString();
  if (!file.empty()) SavePCAResults(LowerExtension(file).empty() ? file + ".txt" : file);
}

void TPCAViewForm::ActionLoadDataExecute()
{
  TXRPCA* m = ActivePCA();
  TSpecimenTable* table = ActiveTable();
  if (!m || !table) return;
  if (m->points.size() < 3) {
    Message("Not enough points: at least 3 points are required", tdiNone, tcbClose);
    return;
  }
  const char* filter = "Text files (*.txt);;Data files (*.dat);;All files (*)";
  const std::string file = chooseOpenFile ? chooseOpenFile(filter)
                                          : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                         QString::fromUtf8(filter))
                                                .toStdString();
  if (file.empty()) return;
  // Read into a copy, so that a failed read leaves the model, its table and the
  // template's changed state as they were.
  TXRPCA trial;
  trial.CopyFrom(m);
  TSpecimenTable read;
  int32_t result = kShapeImportModelFailed;
  std::string why;
  {
    const TWaitCursor wait;
    try {
      result = LoadDataFromFileExtended(trial, file, read.PCScoresData, read.GroupsData,
                                        read.NamesData, read.XData, true);
    } catch (const std::exception& e) {
      result = kShapeImportModelFailed;
      why = e.what();
    }
  }
  // A text without every section of the model reads without error but holds no model.
  if (!trial.dataValid()) result |= kShapeImportModelFailed;
  if (result & (kShapeImportModelFailed | kShapeImportSpecimensFailed)) {
    Message("Error loading Shape file.", tdiNone, tcbClose, why);
    return;
  }
  m->CopyFrom(&trial);
  read.EqualizeLengths();
  read.RecomputeXRange();
  *table = std::move(read);
  theXRType->MarkEdited(d_ChangedPCA, m->name);
  PCAComboChange();
}

void TPCAViewForm::ActionExportImageExecute()
{
  if (exportImage3D && exportImage3D()) return;
  const std::string file = ChooseSaveFile(
      *this, "JPEG files (*.jpg *.jpeg);;Bitmap files (*.bmp);;PNG files (*.png)", "jpg");
  if (file.empty()) return;
  Draw2DDisplay();
  QImage picture = pcaBitmap2D.convertToFormat(QImage::Format_RGB888);
  const std::string ext = LowerExtension(file);
  const char* format = nullptr;
  int quality = -1;
  if (ext == ".bmp") {
    format = "BMP";
  } else if (ext == ".png") {
    format = "PNG";
  } else if (ext == ".jpg" || ext == ".jpeg") {
    format = "JPG";
    const auto choice = AskJPEGOptions(this);
    quality = choice ? choice->quality : 90;
    if (choice && choice->grayscale) picture = picture.convertToFormat(QImage::Format_Grayscale8);
  }
  if (!format) return;
  const TWaitCursor wait;
  const QString failed = SaveImageReplacing(picture, Q(file), format, quality);
  if (!failed.isEmpty())
    Message(Format("File error writing to %s", {file}), tdiError, tcbClose, failed.toStdString());
}

void TPCAViewForm::ActionSaveCopyMetafileExecute(bool toFile)
{
  std::string file;
  if (toFile) {
    file = chooseSaveFile ? chooseSaveFile("SVG picture (*.svg)", "svg")
                          : QFileDialog::getSaveFileName(this, QString(), QString(),
                                                         QStringLiteral("SVG picture (*.svg)"))
                                .toStdString();
    if (file.empty()) return;
    if (LowerExtension(file).empty()) file += ".svg";
  }
  constexpr int kSide = 1000;
  QByteArray svg;
  {
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kSide, kSide));
    generator.setViewBox(QRect(0, 0, kSide, kSide));
    generator.setTitle(QStringLiteral("PCA Viewer"));
    QPainter canvas(&generator);
    Draw2DLayers(canvas, true);
    SetMapping(canvas, kSide, kSide);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::black, 0));
    const double e = 1000.0 * CanvasUnitScale;
    canvas.drawRect(QRectF(-e, -e, 2 * e, 2 * e));
  }
  if (!toFile) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg);
    QApplication::clipboard()->setMimeData(data);
    return;
  }
  const QString failed = WriteReplacing(Q(file), svg);
  if (!failed.isEmpty())
    Message(Format("File error writing to %s", {file}), tdiError, tcbClose, failed.toStdString());
}
