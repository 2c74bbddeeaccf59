// The Image menu's commands on the image selected in the current patient.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <memory>
#include <optional>

#include "app/commands/file_dialogs.h"
#include "app/commands/image_commands.h"
#include "app/commands/image_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/colorize_dlg.h"
#include "image/widgets/con_bright_adj_dlg.h"
#include "image/widgets/fuzzy_histo_hyper_opt_frm.h"
#include "image/widgets/histo_adj_dlg.h"
#include "image/widgets/small_image_dialogs.h"
#include "image/widgets/threshold_dlg.h"
#include "ui/acquire/scanner_acquisition.h"
#include "ui/acquire/twain_form.h"

TRawImage* TMainForm::SelectedImage() const
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  return patient ? dynamic_cast<TRawImage*>(patient->GetSelectedImage()) : nullptr;
}

void TMainForm::RefreshAfterImageCommand()
{
  UpdateIconArea();
  UpdateActionsAndMenus();
  DrawDisplay();
}

void TMainForm::WarnAboutColorDepth()
{
  if (QPixmap::defaultDepth() > 8) return;
  ShowTaskMessage(this, QStringLiteral("Your system does not have enough colour depth."),
                  QStringLiteral("This function may not work properly."), tdiWarning, tcbOk);
}

bool TMainForm::DoImageSave(TRawImage& image)
{
  QString selectedFilter;
  const QString filter = QtFileFilter(ImageSaveFilter());
  const QString proposed = image.fileName.empty() ? Q(ImagePath) : Q(image.fileName);
  const QString chosen =
      QFileDialog::getSaveFileName(this, QString(), proposed, filter, &selectedFilter);
  if (chosen.isEmpty()) return false;
  std::string fileName = chosen.toStdString();
  const TImageFileKind kind =
      ImageSaveKind(fileName, int32_t(filter.split(QStringLiteral(";;")).indexOf(selectedFilter)));
  int quality = 90;
  bool grayscale = false;
  if (kind == TImageFileKind::JPEG) {
    std::unique_ptr<TJPGOptionsDlg> options(CreateForm<TJPGOptionsDlg>(this));
    const auto choice = options->Execute();
    if (!choice) return false;
    quality = choice->quality;
    grayscale = choice->grayscale;
  }
  if (SaveImageAs(image, fileName, kind, quality, grayscale) == 0) {
    RefreshAfterImageCommand();
    return true;
  }
  const std::string title = "Could not save object: " + image.name;
  const std::string reason = kind == TImageFileKind::Unknown
                                 ? "Images are saved as .jpg, .bmp, .png or .pgm files."
                                 : "The file " + fileName + " could not be written.";
  PostToConsole(title, 2);
  ShowTaskMessage(this, Q(title), Q(reason), tdiError, tcbClose, tcbClose);
  return false;
}

void TMainForm::ScannerCapture()
{
  auto record = std::make_unique<TRawImage>();
  int32_t dpiX = 0, dpiY = 0;
  {
    TWaitCursor wait;
    std::unique_ptr<TTwainForm> window(CreateForm<TTwainForm>(this));
    window->theRawImage = record.get();
    window->TwainMemo->clear();
    window->CancelBut->hide();
    window->exec();
    if (!window->theImage) return;
    dpiX = window->theResolutionX;
    dpiY = window->theResolutionY;
  }
  if (!openPatients_->CurrentPatient) CreateNewPatient(false);
  TQXPatient* patient = openPatients_->CurrentPatient;
  if (!patient) return;
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  openPatients_->SetSelected(patient, image);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  // A scanned inch is 254 data units when the scanner tells its resolution.
  if (GeneralSettings.autoDetectResolution && dpiX != 0 && dpiY != 0)
    image->Resize(254.0f / float(dpiX), 254.0f / float(dpiY), 1.0f);
  else
    image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->SetDirty(true, d_ImageScanned, "");
  UpdateActionsAndMenus();
  UpdateIconArea();
  DrawDisplay();
}

void TMainForm::ActionImagePasteExecute()
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  const QImage picture = QApplication::clipboard()->image();
  if (!patient || picture.isNull()) return;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  Bitmap pixels(argb.width(), argb.height());
  for (int row = 0; row < argb.height(); ++row)
    std::memcpy(pixels.ScanLine(row), argb.constScanLine(row), size_t(argb.width()) * 4);
  auto record = std::make_unique<TRawImage>();
  record->GetBitsFromBitmap(&pixels);
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  image->SetDirty(true, d_ImageFromClipboard, "");
  openPatients_->SetSelected(patient, image);
  RefreshAfterImageCommand();
}

void TMainForm::InstallImageCommands()
{
  OnAction(ActionId::ActionImagePaste, [this] { ActionImagePasteExecute(); });
  OnAction(ActionId::ActionAcquire, [this] { ScannerCapture(); });
  OnAction(ActionId::ActionTwainSource, [this] {
    TWaitCursor wait;
    if (!TwainDSMAvailable()) {
      ShowTaskMessage(this, QStringLiteral("Could not load TWAIN Library."), {}, tdiError, tcbClose,
                      tcbClose);
      return;
    }
    TwainSelectSource([this](const std::vector<std::string>& names) {
      QStringList items;
      for (const std::string& name : names) items << Q(name);
      bool ok = false;
      const QString chosen = QInputDialog::getItem(this, QStringLiteral("Select Source"),
                                                   QStringLiteral("Source:"), items, 0, false, &ok);
      return ok ? int(items.indexOf(chosen)) : -1;
    });
  });
  // Runs body on the selected image when there is one, then refreshes.
  auto onImage = [this](ActionId id, auto body) {
    OnAction(id, [this, body] {
      if (TRawImage* image = SelectedImage()) {
        body(*image);
        RefreshAfterImageCommand();
      }
    });
  };
  struct TFilterCommand {
    ActionId action;
    TImageFilter filter;
    bool warn;
  };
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
    onImage(command.action, [this, command](TRawImage& image) {
      if (command.warn) WarnAboutColorDepth();
      TWaitCursor wait;
      const std::string caption = ImageFilterProgressCaption(command.filter);
      std::optional<TGaugeScope> gauge;
      if (!caption.empty()) gauge.emplace(caption, 100);
      RunImageFilter(image, command.filter, gauge ? gauge->Bar() : nullptr);
    });

  onImage(ActionId::ActionImageFuzzyHistoHyper, [this](TRawImage& image) {
    WarnAboutColorDepth();
    std::unique_ptr<TFuzzyHistoHyperOptFrm> options(CreateForm<TFuzzyHistoHyperOptFrm>(this));
    if (!options->Execute()) return;
    int32_t membership = 0;
    double beta = 0, sigmoidGamma = 0, sigmoidX0 = 0, gaussSigma = 0;
    options->ReturnValues(membership, beta, sigmoidGamma, sigmoidX0, gaussSigma);
    TWaitCursor wait;
    FuzzyHyperbolizeImage(image, membership, beta, sigmoidGamma, sigmoidX0, gaussSigma);
  });
  onImage(ActionId::ActionImageReset, [](TRawImage& image) {
    TWaitCursor wait;
    image.ResetImage();
  });
  onImage(ActionId::ActionImageBright, [this](TRawImage& image) {
    WarnAboutColorDepth();
    std::unique_ptr<TConBrightAdjDlg> dialog(CreateForm<TConBrightAdjDlg>(this));
    dialog->Execute(&image);
  });
  onImage(ActionId::ActionImageLevels, [this](TRawImage& image) {
    std::unique_ptr<THistoAdjDlg> dialog(CreateForm<THistoAdjDlg>(this));
    dialog->Execute(&image);
  });
  onImage(ActionId::ActionImageThreshold, [this](TRawImage& image) {
    std::unique_ptr<TThresholdDlg> dialog(CreateForm<TThresholdDlg>(this));
    dialog->Execute(&image);
  });
  onImage(ActionId::ActionImageColorize, [this](TRawImage& image) {
    std::unique_ptr<TColorizeDlg> dialog(CreateForm<TColorizeDlg>(this));
    dialog->Execute(&image);
  });
  onImage(ActionId::ActionImageCopyClipboard, [](TRawImage& image) {
    const Bitmap& bitmap = image.RI_bitmap;
    const QImage picture(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(),
                         bitmap.Height(), QImage::Format_RGB32);
    QApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB888));
  });
  for (ActionId name :
       {ActionId::ActionImageRotLeft, ActionId::ActionImageRotRight, ActionId::ActionImageRot180})
    onImage(name, [this, name](TRawImage& image) {
      TWaitCursor wait;
      RotateImageBy(image, Tag(Action(name)));
    });
  onImage(ActionId::ActionImageFreeRotate, [this](TRawImage& image) {
    if (!image.HasValidData()) return;
    std::unique_ptr<TImageRotateDlg> dialog(CreateForm<TImageRotateDlg>(this));
    if (!dialog->Execute(&image)) return;
    TWaitCursor wait;
    RotateImageFree(image, dialog->RotEd->text().trimmed().toStdString());
  });
  onImage(ActionId::ActionImageDownsample, [this](TRawImage& image) {
    std::unique_ptr<TImageDownForm> dialog(CreateForm<TImageDownForm>(this));
    if (!dialog->Execute(&image)) return;
    const std::string line = DownsampleImage(image, dialog->scalex, dialog->scaley);
    if (!line.empty()) PostToConsole(line, 0);
  });
  onImage(ActionId::ActionImageCrop, [this](TRawImage& image) {
    if (!ImageHasClipBox(image)) {
      PostToConsole("The clipping box holds the whole image: there is nothing to crop.", 1);
      return;
    }
    PostToConsole(CropImage(image), 0);
  });
  onImage(ActionId::ActionImageImageToSelection, [this](TRawImage& image) {
    if (auto* reference = dynamic_cast<TRawImage*>(openPatients_->ReferenceObject))
      image.GetSelectionFromImage(*reference);
  });
  OnAction(ActionId::ActionObjectSave, [this] {
    const TQXPatient* patient = openPatients_->CurrentPatient;
    SaveLinkedObject(patient ? patient->SelectedChild : nullptr);
  });
}
